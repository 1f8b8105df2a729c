#pragma once

#include <cstdint>

// Codes of our own that travel the same way as the system's error numbers.
constexpr int kNetErrSyncFailed = -1;
constexpr int kNetErrNoTelephony = -50;
constexpr int kNetErrModemInUse = -75;

// Telephony codes the modem layer reports (high bit set, shown as negative ints).
constexpr int kLineErrBearerModeUnavail = static_cast<int>(0x80000003u);
constexpr int kLineErrCallUnavail = static_cast<int>(0x80000005u);
constexpr int kLineErrDialDialtone = static_cast<int>(0x80000009u);
constexpr int kLineErrInUse = static_cast<int>(0x8000000Fu);
constexpr int kLineErrNoDriver = static_cast<int>(0x80000043u);
constexpr int kLineErrNoMem = static_cast<int>(0x80000044u);
constexpr int kLineErrResourceUnavail = static_cast<int>(0x8000004Bu);

struct NetErrorText
{
    const char* description;
    const char* resolution;
};

// What the Network Error dialog says for a code: a system error number (errno) from a
// socket call, or one of the codes above.
NetErrorText LookupNetError(int code);
