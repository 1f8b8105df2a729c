/*
 * Finds candidate modem ports by walking the kernel's tty class folder, and separately folds a
 * link's error code into the smaller set of results that the connection commands report.
 */
#include "net/ModemDevices.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "net/ModemLink.h"
#include "net/NetErrors.h"

namespace fs = std::filesystem;

namespace {

bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// An on-board port node exists whether or not a UART is behind it; its type says.
bool HasUart(const fs::path& entry)
{
    // A missing or unreadable type file makes the extraction fail, which counts as no UART.
    std::ifstream in(entry / "type");
    int type = 0;
    return static_cast<bool>(in >> type) && type != 0;
}

} // namespace

int ListDataModems(std::vector<std::string>& names, const std::string& sysClassTty,
                   const std::string& devFolder)
{
    names.clear();
    std::error_code ec;
    std::vector<std::string> found;
    // The error_code forms keep the walk from throwing; a folder that cannot be opened simply
    // yields an empty list.
    for (fs::directory_iterator it(sysClassTty, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const bool usb = StartsWith(name, "ttyUSB") || StartsWith(name, "ttyACM");
        if (!usb && !(StartsWith(name, "ttyS") && HasUart(it->path())))
            continue;
        const std::string path = devFolder + "/" + name;
        // A longer path is left out rather than shortened, since a cut path would name another
        // device.
        if (path.size() <= 99)
            found.push_back(path);
    }
    // Directory order is unspecified. The sort is by text, so ttyUSB10 comes before ttyUSB2.
    std::sort(found.begin(), found.end());
    names = std::move(found);
    return static_cast<int>(names.size());
}

int ModemCallResult(int linkError, bool inHandshake)
{
    switch (linkError) {
    case kModemErrBusy:
        return kModemResultBusy;
    case kModemErrNoCarrier:
    case kModemErrNoAnswer:
        return kModemResultDisconnected;
    case 0:
    case kModemErrCancelled:
        // A link that ended without an error, or was cancelled, counts as a failed handshake only
        // if the handshake had begun.
        return inHandshake ? kNetErrSyncFailed : kModemResultDisconnected;
    default:
        break;
    }
    if (inHandshake && linkError == kNetErrSyncFailed)
        return kNetErrSyncFailed;
    // A system error number: the port could not be opened or used.
    if (linkError > 0)
        return kLineErrResourceUnavail;
    return linkError;
}
