#pragma once

#include <string>

#include "../spades/TestCards.h"
#include "games/hearts/HeartsEngine.h"

// A Hearts table with hands set by hand. Skill 0, 1 or 2 for every seat.
struct HeartsTable
{
    explicit HeartsTable(int skill = 1)
    {
        SeatRecord seats[4];
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = skill * 4 + s;
        engine.SetupPlayers(seats);
        engine.StartHand(3);
    }
    void Hand(int seat, const std::string& cards)
    {
        int flags[52];
        HandFlags(cards, flags);
        engine.SetHand(seat, flags);
    }
    // The four hands, the leader and the cards already on the trick from the leader on.
    void Trick(int leader, std::initializer_list<const char*> cards)
    {
        engine.StartTrick(leader);
        int seat = leader;
        for (const char* c : cards) {
            EXPECT_TRUE(engine.PlayCard(seat, Card(c))) << c;
            seat = (seat + 1) % 4;
        }
    }

    CRandom random{7};
    CDeck deck{random};
    CHeartsEngine engine{deck, random};
};
