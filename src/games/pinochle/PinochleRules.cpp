/*
 * Checks rule values before they reach the engine, and carries out the auction, the naming of
 * trump and the partnership totals on an engine it is given. The seat to bid and the counters stay
 * with the caller and are updated by reference. Partnerships follow from the seat number: even
 * seats against odd ones.
 */
#include "games/pinochle/PinochleRules.h"

#include <initializer_list>

void PinochleRules::Normalise()
{
    const PinochleRules defaults;
    if (gameType != kPartnershipAuction && gameType != kDoublePack)
        gameType = defaults.gameType;
    if (!PinochleIsValidWinningScore(auctionScore))
        auctionScore = defaults.auctionScore;
    if (!PinochleIsValidWinningScore(doublePackScore))
        doublePackScore = defaults.doublePackScore;
    count = count != 0 ? 1 : 0;
}

int PinochleRules::MinimumBid() const
{
    return PinochleMinimumBid(gameType);
}

int PinochleMinimumBid(int gameType)
{
    return gameType == kDoublePack ? 500 : 150;
}

void PinochleApplyRules(CPinochleEngine& engine, const PinochleRules& given)
{
    PinochleRules rules = given;
    // Must come first, since the minimum bid and winning score are both picked by game type.
    rules.Normalise();
    engine.SetGameType(rules.gameType);
    engine.SetMinimumBid(rules.MinimumBid());
    engine.SetWinningScore(rules.WinningScore());
    engine.SetCount(rules.count);
}

std::vector<int> PinochleBidList(int highBid, int gameType)
{
    std::vector<int> list;
    if (highBid >= kPinochleHighestListedBid)
        return list;
    // A high bid of 200 starts the list at 210; one of 0 gives 10, which is raised to the minimum.
    int first = highBid + 10;
    if (first < PinochleMinimumBid(gameType))
        first = PinochleMinimumBid(gameType);
    for (int bid = first; bid <= kPinochleHighestListedBid; bid += 10)
        list.push_back(bid);
    return list;
}

bool PinochleIsValidBid(int bid, int highBid, int minimumBid)
{
    return bid == 0 || (bid > 0 && bid <= kPinochleHighestBid && bid % 10 == 0 &&
                        bid >= minimumBid && bid > highBid);
}

// The pass itself was counted when it was recorded, so only the turn counter moves.
bool PinochleSkipPassedSeat(const CPinochleEngine& engine, int& current, int& bidTurns)
{
    if (!engine.HasPassed(current))
        return false;
    ++bidTurns;
    current = PinochleNextSeat(current);
    return true;
}

int PinochleRecordBid(CPinochleEngine& engine, int& current, int bid, int& passes, int& bidTurns)
{
    // With 200 already bid, another 200 becomes 0 before it is stored, so the seat counts as
    // passed.
    if (!PinochleIsValidBid(bid, engine.GetHighBid(), engine.GetMinimumBid()))
        bid = 0;
    engine.SetBid(current, bid);
    if (bid == 0)
        ++passes;
    ++bidTurns;
    current = PinochleNextSeat(current);
    return bid;
}

int PinochleTeamScore(const CPinochleEngine& engine, int team)
{
    const int t = team == 1 ? 1 : 0;
    return engine.GetScore(t) + engine.GetScore(t + 2);
}

int PinochleGameWinner(const CPinochleEngine& engine)
{
    const bool a = PinochleTeamScore(engine, 0) >= engine.GetWinningScore();
    const bool b = PinochleTeamScore(engine, 1) >= engine.GetWinningScore();
    // The bidder's seat gives the partnership: seat 3 gives 3 % 2 = 1.
    if (a && b) {
        const int bidder = engine.GetHighBidder();
        return bidder >= 0 ? bidder % 2 : -1;
    }
    return a ? 0 : b ? 1 : -1;
}

void PinochleNameTrump(CPinochleEngine& engine, int suit)
{
    if (suit < 0 || suit > 3)
        return;
    engine.SetTrump(suit);
    // All four melds are evaluated for the named suit first, because ExposeMelds reads the flags
    // this leaves behind.
    for (int seat = 0; seat < 4; ++seat)
        engine.SetMeld(seat, engine.ComputeMeld(seat, suit));
    engine.ExposeMelds();
}

int PinochleTeamMeldCounted(const CPinochleEngine& engine, int team)
{
    const int t = team == 1 ? 1 : 0;
    int meld = 0;
    for (int seat : {t, t + 2})
        if (engine.TeamTookPoints(seat))
            meld += engine.GetMeld(seat);
    return meld;
}
