/*
 * Checks the lookup that turns an error number into a description and a resolution for the user. A
 * table of codes and expected descriptions is run through LookupNetError, then the resolutions of
 * a few codes are compared. System errno values and the modem codes go through the same int
 * parameter, so the last checks make sure that one range is not taken for the other.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <string>

#include "net/NetErrors.h"

namespace {

struct Case
{
    int code;
    const char* description;
};

TEST(NetErrors, SystemAndModemCodesGetTheirTexts)
{
    // Texts are compared letter by letter, and two of them are nearly alike. "has occurred"
    // belongs to codes with an entry, while "occured" is the fallback for codes without one, such
    // as 0, so the wording tells which path the lookup took.
    const Case cases[] = {
        {ECONNREFUSED, "The connection was refused."},
        {ETIMEDOUT, "Timed out trying to establish a connection."},
        {ENETUNREACH, "The network subsystem has failed."},
        {EHOSTUNREACH, "The network subsystem has failed."},
        {ENETDOWN, "The network subsystem has failed."},
        {EMFILE, "No more file descriptors are available."},
        {ENFILE, "No more file descriptors are available."},
        {ENOBUFS, "No buffer space is available."},
        {EAFNOSUPPORT, "The specified protocol is not supported."},
        {EPROTONOSUPPORT, "The specified protocol is not supported."},
        {EINPROGRESS, "An internal network error has occurred."},
        {EPROTOTYPE, "An internal network error has occurred."},
        // A second listener on one computer cannot bind the port: no entry of its own.
        {EADDRINUSE, "An internal network error occured."},
        {EPROTO, "An internal network error occured."},
        {0, "An internal network error occured."},
        {kLineErrInUse, "The modem is not available to make a call."},
        {kLineErrResourceUnavail, "The modem is not available to make a call."},
        {kLineErrDialDialtone, "There is no dial tone."},
        {kLineErrNoDriver, "TAPI is not available on this system."},
        {kNetErrNoTelephony, "TAPI is not available on this system."},
        {kLineErrNoMem, "TAPI was unable to allocate memory."},
        {kNetErrModemInUse, "You are currently connected to a remote player via modem."},
        {kNetErrSyncFailed, "Modem Syncronization process failed."},
    };
    // Several codes share one text, so the code is added to the failure message to tell which row
    // failed.
    for (const Case& c : cases)
        EXPECT_STREQ(LookupNetError(c.code).description, c.description) << "code " << c.code;
}

TEST(NetErrors, ResolutionsMatchTheirDescriptions)
{
    EXPECT_STREQ(LookupNetError(ECONNREFUSED).resolution,
                 "Verify that the player you are trying to connect to did not cancel.");
    EXPECT_STREQ(LookupNetError(ENETUNREACH).resolution,
                 "Verify that no cables have been disconnected, and retry the operation.");
    // This code has no entry, so the resolution checked here is the one that goes with the
    // fallback description.
    EXPECT_STREQ(LookupNetError(EADDRINUSE).resolution,
                 "Write down the Return Code.  If this problem persists, contact technical "
                 "support.");
    EXPECT_STREQ(LookupNetError(kNetErrModemInUse).resolution,
                 "Vantrell only support one connection at a time via modem.");
    // The modem codes have the high bit set and must not alias a small errno value.
    EXPECT_LT(kLineErrBearerModeUnavail, 0);
    // The mask drops the sign and the high bits and leaves a value from 0 to 255. It must be
    // looked up as a plain small number, with the same description as 3, and not be recognized as
    // the modem code.
    EXPECT_STREQ(LookupNetError(kLineErrBearerModeUnavail & 0xFF).description,
                 LookupNetError(3).description);
}

} // namespace
