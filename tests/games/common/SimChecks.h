#pragma once

// Checks the seeded whole-game runs of the four-seat games make after their moves.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Seats.h"
#include "cards/Block.h"
#include "cards/Deck.h"
#include "cards/Random.h"

namespace game_test {

// Save then load gives the same state: the block read back writes the same bytes. In
// place, the game then goes on from the loaded state, so anything the block leaves out
// shows up in the later checks.
template <typename Engine>
void ExpectRoundTrip(Engine& e, CDeck& deck, CRandom& random, bool reloadInPlace)
{
    CBlockWriter out;
    e.Save(out);
    ASSERT_EQ(out.Size(), static_cast<size_t>(Engine::kBlockSize));
    Engine scratch(deck, random);
    Engine& target = reloadInPlace ? e : scratch;
    CBlockReader in(out.Bytes());
    ASSERT_TRUE(target.Load(in));
    ASSERT_TRUE(in.AtEnd());
    CBlockWriter again;
    target.Save(again);
    ASSERT_EQ(out.Bytes(), again.Bytes());
}

// An engine of its own, on a deck of its own, reads the block back and writes the same
// bytes.
template <typename Engine> void ExpectLoadsBack(const Engine& e)
{
    CBlockWriter w;
    e.Save(w);
    CRandom random(0);
    CDeck deck(random);
    Engine copy(deck, random);
    CBlockReader in(w.Bytes());
    ASSERT_TRUE(copy.Load(in));
    CBlockWriter again;
    copy.Save(again);
    EXPECT_EQ(again.Bytes(), w.Bytes());
}

// Every dealt card is in exactly one hand or has been played; nothing else is held.
template <typename Engine>
void ExpectCardsOnce(const Engine& e, const bool dealt[52], const bool played[52])
{
    uint8_t hands[4][52];
    for (int seat = 0; seat < 4; ++seat)
        e.GetPlayer(seat)->GetHandBytes(hands[seat]);
    for (int i = 0; i < 52; ++i) {
        const int holders = hands[0][i] + hands[1][i] + hands[2][i] + hands[3][i];
        if (dealt[i]) {
            ASSERT_EQ(holders + (played[i] ? 1 : 0), 1) << "card " << i;
        } else {
            ASSERT_TRUE(holders == 0 && !played[i]) << "card " << i;
        }
    }
}

} // namespace game_test
