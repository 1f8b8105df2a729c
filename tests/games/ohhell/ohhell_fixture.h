#pragma once

#include <initializer_list>

#include "games/ohhell/OhHellEngine.h"

namespace ohhell_test {

inline CCard C(int suit, int rank)
{
    return CCard(suit, rank);
}

// An engine with four seats and a hand of the given size already under way, whose hands
// the test sets card by card.
struct Table
{
    CRandom random{1};
    CDeck deck{random};
    COhHellEngine e{deck, random};

    explicit Table(int cardsPerHand, int trump, int skill = 2)
    {
        COhHellEngine::SeatInfo seats[4];
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = 8 + s;
        e.SetupPlayers(seats);
        e.SetStartingCards(cardsPerHand);
        e.SetEndingCards(cardsPerHand);
        e.ClearHand(3); // seat 0 bids first
        e.SetTrump(trump);
        for (int s = 0; s < 4; ++s)
            e.GetPlayer(s)->SetSkill(skill);
        e.NewTrick(0);
    }

    void Give(int seat, std::initializer_list<CCard> cards)
    {
        int flags[52] = {};
        for (const CCard& c : cards)
            flags[c.Index()] = 1;
        e.SetHand(seat, flags);
    }
};

} // namespace ohhell_test
