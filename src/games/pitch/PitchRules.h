#pragma once

#include <cstdint>

// The Auction Pitch rules as plain functions, so the engine, the table flow and the
// tests share one copy of each.

constexpr int kPitchSeats = 4;
constexpr int kPitchHandSize = 6;
constexpr int kPitchMaxBid = 4;

// The rule values of a game, as the registry, the rules message and the saved game carry
// them.
struct CPitchRules
{
    int32_t winningScore = 7;
    int32_t lowestDealt = 0; // Low goes to the seat dealt the lowest trump, not the winner
    int32_t smudge = 0;      // a bid of 4 that takes all four points wins the game
    int32_t dealerMatch = 0; // the dealer may take the bid by matching it
    int32_t minimumBid = 0;  // no bid of 1
    int32_t stickDealer = 0; // the dealer may not pass when all others passed

    // Values read from outside may be anything: a winning score below 1 takes the
    // default, and every option is on or off as its check box shows it.
    void Normalise();
    bool operator==(const CPitchRules&) const = default;
};

inline int PitchNextSeat(int seat)
{
    return (seat + 1) % kPitchSeats;
}

// After a played hand the next seat deals; after a pass-out the same dealer deals again.
inline int PitchNextDealer(int dealer, bool passedOut)
{
    return passedOut ? dealer : PitchNextSeat(dealer);
}

// Game values of the cards a seat took: ten 10, ace 4, king 3, queen 2, jack 1.
int PitchGameValue(int rank);

// The lowest bid a seat may make.
inline int PitchLowestBid(const CPitchRules& rules)
{
    return rules.minimumBid ? 2 : 1;
}

// Whether a bid (0 a pass, 1 to 4) is one the seat may make now, as the bid dialog offers
// them: a bid must beat the high bid, the dealer may match it with the dealer's match,
// there is no bid of 1 with the minimum bid, and a dealer stuck with three passes may not
// pass.
bool PitchIsAllowedBid(const CPitchRules& rules, int highBid, bool isDealer, int bid);

// Whether a bid takes over the high bid: it is higher, or it is the dealer matching a
// high bid that is not 0. Anything else, a pass included, changes nothing.
inline bool PitchBidRaises(int highBid, bool isDealer, int bid)
{
    return bid > highBid || (isDealer && highBid != 0 && bid == highBid);
}

// One round of bidding from the dealer's left to the dealer. A bid of 4 ends it at once;
// when all four pass the hand is passed out and the same dealer deals again.
struct CPitchAuction
{
    enum Status
    {
        kOpen,
        kOver,
        kPassedOut
    };

    int32_t dealer = 0;
    int32_t current = 1;
    int32_t bidsMade = 0;
    int32_t highBid = 0;
    int32_t highBidder = -1;

    static CPitchAuction Start(int dealer);
    bool IsDealerTurn() const { return current == dealer; }
    // Records the bid of the current seat and moves on.
    Status Apply(int bid);
    Status GetStatus() const;
};

// Whether a resumed game is still in the auction: nobody holds the bid yet, or fewer than
// four bids were made and the bid is below 4.
inline bool PitchIsAuctionOpen(int highBidder, int bidsMade, int highBid)
{
    return highBidder < 0 || (bidsMade < kPitchSeats && highBid < kPitchMaxBid);
}

// The hand is over when the seat that won the last trick has no card left.
inline bool PitchIsHandOver(int cardsLeftWithWinner)
{
    return cardsLeftWithWinner <= 0;
}

// The seats that took the four points of a hand; -1 where nobody took one.
struct CPitchPoints
{
    int32_t high = -1;
    int32_t low = -1;
    int32_t jack = -1;
    int32_t game = -1;
};

// The outcome of scoring one hand.
struct CPitchScore
{
    int32_t handPoints[kPitchSeats] = {};
    int32_t totals[kPitchSeats] = {};
    int32_t winner = -1;
};

// Scores a hand: the maker gains what it took when that makes its bid and loses the bid
// otherwise; reaching the winning score (or a smudge) ends the game with the maker; then
// the other seats get their points one at a time, High, Low, Jack, Game, and the first
// to reach the winning score wins with the rest not awarded.
CPitchScore PitchScoreHand(const CPitchPoints& points, int maker, int bid,
                           const int32_t totals[kPitchSeats], const CPitchRules& rules);
