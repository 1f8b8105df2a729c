#pragma once

#include <initializer_list>
#include <string>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "games/cribbage/CribbageEngine.h"

// Cards written the way players say them: "5H", "TS", "JD", "AC".
inline CCard C(const char* text)
{
    const std::string t(text);
    const std::string ranks = "23456789TJQKA";
    const std::string suits = "CDSH";
    return CCard(static_cast<int>(suits.find(t[1])), static_cast<int>(ranks.find(t[0])));
}

// An engine with its own deck and generator, two players set up.
struct CribTable
{
    CRandom random{7};
    CDeck deck{random};
    CCribbageEngine engine{deck, random};

    explicit CribTable(int skill0 = 2, int skill1 = 2)
    {
        SeatRecord seats[2];
        seats[0].name = "Pat";
        seats[0].playerId = 20;
        seats[1].name = "Lee";
        seats[1].playerId = 21;
        engine.SetupPlayers(seats);
        engine.GetHand(0)->SetSkill(skill0);
        engine.GetHand(1)->SetSkill(skill1);
    }

    void Give(int player, std::initializer_list<const char*> cards)
    {
        int flags[52] = {};
        for (const char* c : cards)
            flags[C(c).Index()] = 1;
        engine.SetHand(player, flags);
    }
};
