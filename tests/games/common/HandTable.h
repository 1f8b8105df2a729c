#pragma once

// A four-seat trick-game table whose hands and trick a test sets card by card.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "BlockBytes.h"
#include "Seats.h"
#include "TestCards.h"
#include "cards/Deck.h"
#include "cards/Random.h"

namespace game_test {

template <typename Engine> struct HandTable
{
    HandTable(uint64_t seed, int skill) : random(seed), deck(random), engine(deck, random)
    {
        SeatBySkill(engine, skill);
    }
    void Hand(int seat, const std::string& cards)
    {
        int flags[52];
        HandFlags(cards, flags);
        engine.SetHand(seat, flags);
    }
    // The leader and the cards already on the trick from the leader on.
    void Trick(int leader, std::initializer_list<const char*> cards)
    {
        engine.StartTrick(leader);
        int seat = leader;
        for (const char* c : cards) {
            EXPECT_TRUE(engine.PlayCard(seat, Card(c))) << c;
            seat = (seat + 1) % 4;
        }
    }
    std::vector<uint8_t> Bytes() const { return SaveBytes(engine); }
    // Rewrites 32-bit fields of the engine block and loads it back.
    void Patch(std::initializer_list<std::pair<size_t, int32_t>> fields)
    {
        std::vector<uint8_t> b = Bytes();
        for (const auto& [at, v] : fields)
            PutInt32(b, at, v);
        CBlockReader in(b);
        ASSERT_TRUE(engine.Load(in));
    }

    CRandom random;
    CDeck deck;
    Engine engine;
};

} // namespace game_test
