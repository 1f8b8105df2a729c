/*
 * Pure functions on plain numbers that bring the rule options into range, limit a bid by the
 * partner's, and settle which pair exchanges cards and which way a seat passes.
 */
#include "games/spades/SpadesRules.h"

#include <algorithm>

void SpadesRules::Normalise()
{
    teamPlay = teamPlay != 0 ? 1 : 0;
    if (winningScore < 1 || winningScore > 10000)
        winningScore = SpadesRules{}.winningScore;
    if (minimumBid < 0 || minimumBid > 2)
        minimumBid = 0;
    spadeOnFirst = spadeOnFirst != 0 ? 1 : 0;
    if (nilOptions < 0 || nilOptions > 2)
        nilOptions = 2;
    // Comes last, so an unknown nil option without team play ends as 1, not 2.
    if (nilOptions == 2 && !teamPlay)
        nilOptions = 1;
}

bool IsAllowedSpadesBid(int bid, int minimumBid, int nilOptions, int partnerBid)
{
    if (bid < 0 || bid > 13)
        return false;
    if (bid == 0 && nilOptions != 0)
        return true;
    partnerBid = std::clamp(partnerBid, 0, 13);
    // Beside a partner's 13, a seat that may go nil keeps 1 as well: nil is no bid of tricks.
    if (bid == 1 && partnerBid == 13 && minimumBid == 0 && nilOptions != 0)
        return true;
    // With a partner's 12 and a minimum of 2, top is 2 instead of 1, so a bid remains.
    const int top = std::max(13 - partnerBid, minimumBid);
    return bid >= minimumBid && bid <= top;
}

bool SpadesPairExchanges(int bidA, int bidB, int nilOptions)
{
    return nilOptions == 2 && ((bidA == 0) != (bidB == 0));
}

bool SpadesNilPassesHigh(int seat, int ownBid)
{
    if (seat == 2)
        return ownBid == 0;
    return ownBid != 0;
}
