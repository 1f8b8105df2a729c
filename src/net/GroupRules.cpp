/*
 * Stateless seat and text rules: the seat functions read only entries 1 to 3 of the table and
 * leave marking a seat taken to the caller.
 */
#include "net/GroupRules.h"

bool GroupIsFull(const bool remoteSeat[4])
{
    return remoteSeat[1] && remoteSeat[2] && remoteSeat[3];
}

bool NeedsPartnerQuestion(const bool remoteSeat[4])
{
    return !remoteSeat[2];
}

namespace {

int FirstFree(const bool remoteSeat[4])
{
    for (int seat = 1; seat <= 3; ++seat)
        if (!remoteSeat[seat])
            return seat;
    return -1;
}

} // namespace

int ChooseGuestSeat(const bool remoteSeat[4], bool wantsPartner, bool viaModem)
{
    if (GroupIsFull(remoteSeat))
        return -1;
    if (!NeedsPartnerQuestion(remoteSeat))
        return FirstFree(remoteSeat);
    if (wantsPartner)
        return 2;
    if (viaModem)
        return FirstFree(remoteSeat);
    if (!remoteSeat[1])
        return 1;
    if (!remoteSeat[3])
        return 3;
    // Seat 2 is still free here, because a held one already took the FirstFree path.
    return 2;
}

std::string CutUtf8(const std::string& text, size_t maxBytes)
{
    if (text.size() <= maxBytes)
        return text;
    // text[end] is the first byte dropped. Cutting 61 C3 A9 at 2 finds A9, steps back to C3 and
    // keeps only 61.
    size_t end = maxBytes;
    // Step back over continuation bytes to the lead byte of the sequence that was split.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}
