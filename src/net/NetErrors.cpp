/*
 * Turns one error code into the description and resolution shown to the player. Socket error
 * numbers and the modem codes share a single int: the modem codes are negative, so they do not
 * collide with the positive errno values. The texts are constants, and one switch picks among
 * them, so several codes can share a text. The result holds pointers to string literals, which
 * stay valid for the whole run and must not be freed. No state is kept, so any thread may ask.
 */
#include "net/NetErrors.h"

#include <cerrno>

namespace {

constexpr NetErrorText kInternal = {
    "An internal network error has occurred.",
    "Write down the Return Code.  If this problem persists, contact technical support."};
// The fallback text, for a code that no case names. It asks for the Return Code because the text
// alone does not tell such codes apart.
constexpr NetErrorText kOther = {
    "An internal network error occured.",
    "Write down the Return Code.  If this problem persists, contact technical support."};
constexpr NetErrorText kNoFiles = {"No more file descriptors are available.",
                                   "Close down other applications, and try again."};
constexpr NetErrorText kNoProtocol = {
    "The specified protocol is not supported.",
    "Vantrell requires TCP/IP for network play.  Install TCP/IP from the networks icon in "
    "the control panel settings."};
constexpr NetErrorText kNetDown = {
    "The network subsystem has failed.",
    "Verify that no cables have been disconnected, and retry the operation."};
constexpr NetErrorText kNoBuffers = {"No buffer space is available.",
                                     "Close down other applications, and try again."};
constexpr NetErrorText kTimedOut = {
    "Timed out trying to establish a connection.",
    "Verify that the player you are trying to connect to did not cancel."};
constexpr NetErrorText kRefused = {
    "The connection was refused.",
    "Verify that the player you are trying to connect to did not cancel."};
constexpr NetErrorText kModemBusy = {
    "The modem is not available to make a call.",
    "Be sure no other application is using the modem.  If none are, you may need to reboot."};
constexpr NetErrorText kNoDialTone = {"There is no dial tone.",
                                      "Make sure that the phone line is properly connected to "
                                      "an outlet and the line port on your modem."};
constexpr NetErrorText kNoTelephony = {
    "TAPI is not available on this system.",
    "This support is currently available on Windows 95, and will be available on Windows NT "
    "in the future."};
constexpr NetErrorText kTelephonyNoMem = {"TAPI was unable to allocate memory.",
                                          "Close other applications, and try again."};
constexpr NetErrorText kModemInUse = {"You are currently connected to a remote player via modem.",
                                      "Vantrell only support one connection at a time via modem."};
constexpr NetErrorText kSyncFailed = {
    "Modem Syncronization process failed.",
    "Try again.  If this problem persists, you may not have a clean line between the two "
    "machines."};

} // namespace

NetErrorText LookupNetError(int code)
{
    // Case labels must differ in value. Two errno names that are the same number on a platform
    // cannot both be listed here.
    switch (code) {
    // EMFILE is the limit of this process and ENFILE that of the whole system; closing other
    // programs is the advice for both.
    case EMFILE:
    case ENFILE:
        return kNoFiles;
    // A call made at the wrong moment or on the wrong kind of socket: our own fault.
    case EINPROGRESS:
    case EALREADY:
    case EPROTOTYPE:
    case ESOCKTNOSUPPORT:
    case ENOTSOCK:
        return kInternal;
    case EPROTONOSUPPORT:
    case EAFNOSUPPORT:
        return kNoProtocol;
    // No way onto the network from here: a cable, a route or an interface is missing.
    case ENETDOWN:
    case ENETUNREACH:
    case EHOSTUNREACH:
    case EHOSTDOWN:
        return kNetDown;
    case ENOBUFS:
    case ENOMEM:
        return kNoBuffers;
    case ETIMEDOUT:
        return kTimedOut;
    case ECONNREFUSED:
        return kRefused;
    // These compare as negative ints: 0x80000005, for example, arrives as -2147483643.
    case kLineErrBearerModeUnavail:
    case kLineErrCallUnavail:
    case kLineErrInUse:
    case kLineErrResourceUnavail:
        return kModemBusy;
    case kLineErrDialDialtone:
        return kNoDialTone;
    case kLineErrNoDriver:
    // A missing driver and our own code -50 read the same to the player.
    case kNetErrNoTelephony:
        return kNoTelephony;
    case kLineErrNoMem:
        return kTelephonyNoMem;
    case kNetErrModemInUse:
        return kModemInUse;
    case kNetErrSyncFailed:
        return kSyncFailed;
    // Zero and unlisted errors such as ECONNRESET end here, so the caller gets a text for whatever
    // code it passes.
    default:
        return kOther;
    }
}
