#pragma once

#include <cstdint>
#include <vector>

#include "games/pinochle/PinochleEngine.h"

// The rule values of the registry key "Pinochle", as the running game keeps them.
struct PinochleRules
{
    int32_t gameType = kPartnershipAuction;
    int32_t auctionScore = 1000;
    int32_t doublePackScore = 5000;
    int32_t count = 1; // 0 "Original", 1 "Simplified"

    // A game type but 1 and 2 is the default type, a winning score outside 100..100000
    // the default score, any nonzero count the simplified one.
    void Normalise();
    int WinningScore() const { return gameType == kDoublePack ? doublePackScore : auctionScore; }
    int MinimumBid() const;
    bool operator==(const PinochleRules&) const = default;
};

constexpr int kPinochleLowestScore = 100;
constexpr int kPinochleHighestScore = 100000;
constexpr int kPinochleHighestListedBid = 2000;
// No hand is worth more than the highest winning score: a bid above it is no bid.
constexpr int kPinochleHighestBid = kPinochleHighestScore;

inline bool PinochleIsValidWinningScore(int score)
{
    return score >= kPinochleLowestScore && score <= kPinochleHighestScore;
}
int PinochleMinimumBid(int gameType);
// Sets up the engine for a new game from the rules (type, minimum bid, goal, count).
void PinochleApplyRules(CPinochleEngine& engine, const PinochleRules& rules);

// The bids the human may choose: from the high bid + 10 (at least the minimum) up to 2000.
std::vector<int> PinochleBidList(int highBid, int gameType);
// A pass (0), or a multiple of 10 of at least the minimum above the high bid, up to the
// highest bid.
bool PinochleIsValidBid(int bid, int highBid, int minimumBid);

// The auction. The counters are the table's: passes, turns (skipped turns of passed
// seats included) and the seat to bid.
inline int PinochleNextSeat(int seat)
{
    return (seat + 1) % 4;
}
// Over when three seats have passed and every seat had a turn, or all four passed.
inline bool PinochleAuctionOver(int passes, int bidTurns)
{
    return (passes >= 3 && bidTurns >= 4) || passes >= 4;
}
// A seat that has passed is skipped; its turn still counts. True when it was skipped.
bool PinochleSkipPassedSeat(const CPinochleEngine& engine, int& current, int& bidTurns);
// Records the current seat's bid and moves the turn on. A bid that breaks the rules
// (a peer's or a damaged one) counts as a pass. Returns the bid recorded.
int PinochleRecordBid(CPinochleEngine& engine, int& current, int bid, int& passes, int& bidTurns);
// After the auction: no seat bid, so the same dealer deals again.
inline bool PinochlePassedOut(const CPinochleEngine& engine)
{
    return engine.GetHighBidder() < 0;
}

// Trump is named: every seat's meld is valued and stored for it, and the meld cards
// become known to every seat. An out-of-range suit names nothing.
void PinochleNameTrump(CPinochleEngine& engine, int suit);
// The meld that counts for a partnership on the score sheet: each seat's meld when
// its partnership took counters, else 0.
int PinochleTeamMeldCounted(const CPinochleEngine& engine, int team);

// The seat to play after `seat` in a trick, and the next dealer.
inline int PinochleNextDealer(int dealer)
{
    return (dealer + 1) % 4;
}
// The sum of a partnership's seats (0: seats 0 and 2, 1: seats 1 and 3).
int PinochleTeamScore(const CPinochleEngine& engine, int team);
// After a scored hand: the winning partnership (0 or 1), or -1 to deal another hand.
// When both reach the goal the bidding partnership wins.
int PinochleGameWinner(const CPinochleEngine& engine);
