#pragma once

#include <string>
#include <vector>

#include "TestCards.h"
#include "games/spades/SpadesEngine.h"

// A Spades table with hands set by hand; every seat has the given skill.
struct SpadesTable
{
    explicit SpadesTable(int skill = 1, int teamPlay = 1)
    {
        SeatRecord seats[4];
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = skill * 4 + s;
        engine.SetupPlayers(seats);
        SpadesRules rules;
        rules.teamPlay = teamPlay;
        engine.ApplyRules(rules);
        engine.StartHand(3);
    }
    void Hand(int seat, const std::string& cards)
    {
        int flags[52];
        HandFlags(cards, flags);
        engine.SetHand(seat, flags);
    }
    void Trick(int leader, std::initializer_list<const char*> cards)
    {
        engine.StartTrick(leader);
        int seat = leader;
        for (const char* c : cards) {
            EXPECT_TRUE(engine.PlayCard(seat, Card(c))) << c;
            seat = (seat + 1) % 4;
        }
    }
    std::vector<uint8_t> Bytes() const
    {
        CBlockWriter w;
        engine.Save(w);
        return w.Bytes();
    }
    // Rewrites 32-bit fields of the engine block and loads it back.
    void Patch(std::initializer_list<std::pair<size_t, int32_t>> fields)
    {
        std::vector<uint8_t> b = Bytes();
        for (const auto& [at, v] : fields)
            for (int k = 0; k < 4; ++k)
                b[at + k] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k));
        CBlockReader in(b);
        ASSERT_TRUE(engine.Load(in));
    }

    CRandom random{3};
    CDeck deck{random};
    CSpadesEngine engine{deck, random};
};

// Offsets in the engine block.
constexpr size_t kBidsAt = 12, kTotalsAt = 28, kHandPointsAt = 44, kTricksAt = 60;
