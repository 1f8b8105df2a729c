#pragma once

#include <cstdint>

// The Oh Hell rules as plain functions, so the engine, the table flow and the tests
// share one copy of each.

constexpr int kOhHellSeats = 4;
constexpr int kOhHellMaxCards = 13;

// The three rule values of a game, as the registry, the rules message and the saved game
// carry them.
struct COhHellRules
{
    int32_t startingCards = 1;
    int32_t endingCards = 13;
    int32_t zeroOptions = 0; // 0: a made zero bid scores 10; 1: cards per hand + 5

    // Values read from outside may be anything: sizes are pulled into 1..13 and any
    // nonzero zero option means the second choice, as the rules dialog shows it.
    void Normalise();
    bool operator==(const COhHellRules&) const = default;
};

inline int OhHellNextSeat(int seat)
{
    return (seat + 1) % kOhHellSeats;
}

// The dealer moves one seat on after every hand and for every new game.
inline int OhHellNextDealer(int dealer)
{
    return OhHellNextSeat(dealer);
}

// Bidding and the first lead start at the dealer's left and end with the dealer.
inline int OhHellFirstBidder(int dealer)
{
    return OhHellNextSeat(dealer);
}
inline int OhHellBidder(int dealer, int bidsMade)
{
    return (dealer + 1 + bidsMade) % kOhHellSeats;
}

// Any bid from 0 to the cards per hand, for every seat the dealer included; the bids may
// add up to anything.
inline bool OhHellIsAllowedBid(int cardsPerHand, int bid)
{
    return bid >= 0 && bid <= cardsPerHand;
}

// The size of the next hand: the first hand of a game keeps the starting size, then the
// size moves one card per hand toward the ending size and stays there.
int OhHellNextHandSize(int cardsPerHand, int startingCards, int endingCards, bool firstHand);

// A hand of all 52 cards has nothing left to turn up.
inline bool OhHellIsNoTrumpHand(int cardsPerHand)
{
    return cardsPerHand >= kOhHellMaxCards;
}

// Points of one seat for one hand; a missed bid scores nothing, there is no penalty.
int OhHellHandScore(int bid, int tricks, int cardsPerHand, int zeroOptions);

// The hand is over when the seat that won the last trick has no card left.
inline bool OhHellIsHandOver(int cardsLeftWithWinner)
{
    return cardsLeftWithWinner <= 0;
}

// After a scored hand: the seat that alone holds the highest total wins once the hand
// had the ending size; -1 (play on) before that or on any tie for the top, four
// totals of 0 included.
int OhHellGameWinner(const int32_t totals[kOhHellSeats], int handSize, int endingCards);
