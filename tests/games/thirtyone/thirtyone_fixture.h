/*
 * Gives the tests a thirty-one table ready for play: building a Table seats four players, sets
 * their starting amount and deals, after which Hand replaces one seat's cards.
 */
#pragma once

#include <initializer_list>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "games/thirtyone/ThirtyOneEngine.h"

namespace thirtyone_test {

// Seat 0 a human, seats 1..3 characters 4, 8 and 0 (one of each skill).
inline void MakeSeats(SeatRecord seats[4])
{
    const int characters[4] = {-1, 4, 8, 0};
    seats[0] = SeatRecord{"Tester", 20, 1};
    for (int i = 1; i < 4; ++i)
        seats[i] = SeatRecord{"", characters[i], characters[i]};
}

struct Table
{
    explicit Table(uint64_t seed = 1, int amount = 3)
        : random(seed), deck(random), engine(deck, random)
    {
        SeatRecord seats[4];
        MakeSeats(seats);
        engine.SetStartingAmount(amount);
        engine.SetupPlayers(seats);
        engine.Deal(0);
    }

    // SetHand wants one flag per card index, so a card listed twice counts once.
    void Hand(int seat, std::initializer_list<CCard> cards)
    {
        int flags[52] = {};
        for (const CCard& c : cards)
            flags[c.Index()] = 1;
        engine.SetHand(seat, flags);
    }

    // The order matters: the deck is built from random, and the engine from both.
    CRandom random;
    CDeck deck;
    CThirtyOneEngine engine;
};

} // namespace thirtyone_test
