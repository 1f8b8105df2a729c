/*
 * Gives pitch tests an engine whose hands are set directly, so neither shuffle nor deal decides
 * the cards.
 */
#pragma once

#include <initializer_list>

#include "games/pitch/PitchEngine.h"

namespace pitch_test {

inline CCard C(int suit, int rank)
{
    return CCard(suit, rank);
}

// An engine with four seats whose hands the test sets card by card; seat 3 deals.
struct Table
{
    // Keep this order: deck is built from random, and e from both.
    CRandom random{1};
    CDeck deck{random};
    CAuctionPitchEngine e{deck, random};

    explicit Table(int skill = 1, CPitchRules rules = {})
    {
        CAuctionPitchEngine::SeatInfo seats[4];
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = 4 + s;
        e.SetupGame(seats);
        e.SetRules(rules);
        e.ResetHand(3);
        // Comes after SetupGame, which gives seats their character's skill and would overwrite
        // this one.
        for (int s = 0; s < 4; ++s)
            e.GetPlayer(s)->SetSkill(skill);
    }

    void Give(int seat, std::initializer_list<CCard> cards)
    {
        int flags[52] = {};
        for (const CCard& c : cards)
            flags[c.Index()] = 1;
        e.SetHand(seat, flags);
    }
};

} // namespace pitch_test
