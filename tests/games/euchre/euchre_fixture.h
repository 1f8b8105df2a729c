#pragma once

#include <initializer_list>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "games/euchre/EuchreEngine.h"
#include "games/euchre/EuchreRules.h"

namespace euchre_test {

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
    explicit Table(uint64_t seed = 1, int deckSize = 32, int teamPlay = 1)
        : random(seed), deck(random), engine(deck, random)
    {
        SeatRecord seats[4];
        MakeSeats(seats);
        engine.SetupPlayers(seats);
        EuchreRules rules;
        rules.deckSize = deckSize;
        rules.teamPlay = teamPlay;
        rules.ApplyTo(engine);
        engine.Deal(3);
    }

    void Hand(int seat, std::initializer_list<CCard> cards)
    {
        int flags[52] = {};
        for (const CCard& c : cards)
            flags[c.Index()] = 1;
        engine.SetHand(seat, flags);
    }

    // Trump hearts (turned card the nine of hearts), the seat after the dealer leading.
    void HeartsTrump(int dealer = 3)
    {
        engine.StartHand(dealer);
        engine.SetTurnedCard(CCard(kHearts, kNine));
    }

    CRandom random;
    CDeck deck;
    CEuchreEngine engine;
};

} // namespace euchre_test
