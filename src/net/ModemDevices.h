#pragma once

#include <string>
#include <vector>

// The serial devices a data modem can sit on, by their device path ("/dev/ttyUSB0"), in
// name order: USB and ACM modems, and on-board ports whose hardware the kernel found.
// Each name is at most 99 characters. Returns how many were found.
int ListDataModems(std::vector<std::string>& names,
                   const std::string& sysClassTty = "/sys/class/tty",
                   const std::string& devFolder = "/dev");

// What a call that did not connect ended with, as the connection commands tell it: the
// line busy, the line dropped (no carrier, no answer), a failed handshake (-1), a port that
// cannot be used, or the link's own code.
constexpr int kModemResultIdle = 1;
constexpr int kModemResultBusy = 64;
constexpr int kModemResultDisconnected = 0x4000;
int ModemCallResult(int linkError, bool inHandshake);
