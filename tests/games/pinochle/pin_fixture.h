#pragma once

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "games/pinochle/PinochleEngine.h"
#include "games/pinochle/PinochleRules.h"

// Cards as players write them: "AS", "TH", "9C".
inline CCard P(const char* text)
{
    const std::string t(text);
    const std::string ranks = "23456789TJQKA";
    const std::string suits = "CDSH";
    return CCard(static_cast<int>(suits.find(t[1])), static_cast<int>(ranks.find(t[0])));
}

// An engine with its own deck and generator and four seats, hands given by hand.
struct PinTable
{
    CRandom random{11};
    CDeck deck{random};
    CPinochleEngine engine{deck, random};

    explicit PinTable(int gameType = kPartnershipAuction, int count = 1, int skill = 2)
    {
        SeatRecord seats[4];
        for (int s = 0; s < 4; ++s) {
            seats[s].name = std::string("Seat ") + char('0' + s);
            seats[s].playerId = 20 + s;
        }
        engine.SetupGame(seats);
        PinochleRules rules;
        rules.gameType = gameType;
        rules.count = count;
        PinochleApplyRules(engine, rules);
        for (int s = 0; s < 4; ++s)
            engine.GetPlayer(s)->SetSkill(skill);
        engine.StartHand(3);
    }

    void Give(int seat, std::initializer_list<const char*> cards)
    {
        int counts[52] = {};
        for (const char* c : cards)
            ++counts[P(c).Index()];
        engine.SetHand(seat, counts);
    }

    // Plays the cards in the order given, seat after seat from the leader.
    ::testing::AssertionResult Play(int leader, std::initializer_list<const char*> cards)
    {
        engine.StartTrick(leader);
        int seat = leader;
        for (const char* c : cards) {
            if (!engine.PlayCard(seat, P(c)))
                return ::testing::AssertionFailure() << "seat " << seat << " may not play " << c;
            seat = (seat + 1) % 4;
        }
        return ::testing::AssertionSuccess();
    }
};
