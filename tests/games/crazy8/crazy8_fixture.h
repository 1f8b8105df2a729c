#pragma once

#include <initializer_list>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "games/crazy8/Crazy8Engine.h"

namespace crazy8_test {

// Seats 0..n-1 filled: seat 0 a human, the others characters 4, 8, 0 (one of each skill).
inline void MakeSeats(SeatRecord seats[4], int players)
{
    const int characters[4] = {-1, 4, 8, 0};
    for (int i = 0; i < 4; ++i)
        seats[i] = SeatRecord{};
    seats[0].name = "Tester";
    seats[0].playerId = 20;
    seats[0].character = 1;
    for (int i = 1; i < players; ++i) {
        seats[i].playerId = characters[i];
        seats[i].character = characters[i];
    }
}

struct Table
{
    explicit Table(int players, uint64_t seed = 1)
        : random(seed), deck(random), engine(deck, random)
    {
        SeatRecord seats[4];
        MakeSeats(seats, players);
        engine.SetupPlayers(seats);
        engine.Deal(players - 1);
    }

    // Replaces a seat's hand with exactly these cards.
    void Hand(int seat, std::initializer_list<CCard> cards)
    {
        int flags[52] = {};
        for (const CCard& c : cards)
            flags[c.Index()] = 1;
        engine.SetHand(seat, flags);
    }

    CRandom random;
    CDeck deck;
    CCrazy8Engine engine;
};

} // namespace crazy8_test
