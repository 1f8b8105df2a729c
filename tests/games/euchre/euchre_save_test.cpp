/*
 * Saves a Euchre engine to a block of bytes and checks that reading it back restores the same
 * state, corrects odd rules values, or refuses a damaged block without side effects. Each test
 * starts from a dealt Table, takes its bytes through SaveBlock, overwrites fields at fixed offsets
 * with PutInt32 where needed, and loads the result into an engine. An engine works on a deck it
 * does not own, so the tests check the deck's size as well as the engine.
 */
#include <gtest/gtest.h>

#include "../common/BlockBytes.h"

#include <functional>

#include "euchre_fixture.h"

using euchre_test::Table;

namespace {

std::vector<uint8_t> SaveBlock(const CEuchreEngine& engine)
{
    return game_test::SaveBytes(engine);
}

using game_test::PutInt32;

// The rules fields start at byte 7032, as 4 * 1718 is 6872. The turned card's rank at kRules + 32
// is the last field and ends the block at 7068.
constexpr size_t kRules = 160 + 4 * 1718; // winning score, trump, same colour, maker ...

} // namespace

TEST(EuchreSave, RoundTripPrunesTheDeckAgain)
{
    for (int size : {24, 28, 32}) {
        Table t(7, size);
        const std::vector<uint8_t> bytes = SaveBlock(t.engine);
        EXPECT_EQ(bytes.size(), 7068u);
        // The loading engine's deck starts untouched, as another game's deck, or already cut down,
        // so Load must rebuild it and not just remove ranks.
        for (int previous : {0, 1, 24}) {
            CRandom random(2);
            CDeck deck(random);
            if (previous == 1) {
                deck.SetKind(1); // Pinochle's deck
            } else if (previous == 24) {
                for (int r = kTwo; r < kNine; ++r)
                    deck.RemoveRank(r); // a 24-card Euchre deck left behind
            }
            CEuchreEngine loaded(deck, random);
            CBlockReader in(bytes);
            ASSERT_TRUE(loaded.Load(in));
            EXPECT_TRUE(in.AtEnd());
            EXPECT_EQ(SaveBlock(loaded), bytes);
            EXPECT_EQ(deck.GetSize(), size) << "from " << previous;
            loaded.Deal(0);
            // Four hands of five and the turned card use 21 cards, so a 24-card deck keeps 3.
            EXPECT_EQ(deck.GetRemaining(), size - 21);
        }
    }
}

TEST(EuchreSave, RulesValuesAreNormalisedWhenRead)
{
    Table t(3);
    std::vector<uint8_t> bytes = SaveBlock(t.engine);
    PutInt32(bytes, kRules, 0);       // winning score
    PutInt32(bytes, kRules + 20, 5);  // team play
    PutInt32(bytes, kRules + 24, 30); // deck size
    CEuchreEngine loaded(t.deck, t.random);
    CBlockReader in(bytes);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetWinningScore(), 10);
    EXPECT_EQ(loaded.GetTeamPlay(), 1);
    EXPECT_EQ(loaded.GetDeckSize(), 32);
    EXPECT_EQ(t.deck.GetSize(), 32);
}

TEST(EuchreSave, DamagedBlocksAreRefusedAndChangeNothing)
{
    Table source(9, 24);
    const std::vector<uint8_t> good = SaveBlock(source.engine);
    // The first card found in seat 2's hand, used below to put one card in two places.
    CCard held;
    for (int c = 0; c < 52 && !held.IsValid(); ++c)
        if (source.engine.GetPlayer(2)->HasCard(CCard::FromIndex(c)))
            held = CCard::FromIndex(c);
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"short", [](auto& b) { b.resize(b.size() - 4); }},
        {"dealer 5", [](auto& b) { PutInt32(b, 0, 5); }},
        {"three players", [](auto& b) { PutInt32(b, 8, 3); }},
        {"six tricks", [](auto& b) { PutInt32(b, 44, 6); }},
        {"void flag 3", [](auto& b) { PutInt32(b, 60, 3); }},
        {"trump 4", [](auto& b) { PutInt32(b, kRules + 4, 4); }},
        {"same colour wrong", [&](auto& b) { PutInt32(b, kRules + 8, source.engine.GetTrump()); }},
        {"maker 4", [](auto& b) { PutInt32(b, kRules + 12, 4); }},
        {"alone without a maker",
         [](auto& b) {
             PutInt32(b, kRules + 12, -1);
             PutInt32(b, kRules + 16, 1);
         }},
        {"turned card below the deck", [](auto& b) { PutInt32(b, kRules + 32, kTwo); }},
        {"trick card held too",
         [&](auto& b) {
             PutInt32(b, 128, held.suit);
             PutInt32(b, 132, held.rank);
         }},
        {"trick card not in a 24-card deck",
         [](auto& b) {
             PutInt32(b, 128, kClubs);
             PutInt32(b, 132, kSeven);
         }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        // The target has 28 cards and the source 24, so a refused Load that had already changed
        // the deck would show.
        Table target(4, 28);
        const std::vector<uint8_t> before = SaveBlock(target.engine);
        CBlockReader in(bad);
        EXPECT_FALSE(target.engine.Load(in)) << c.what;
        EXPECT_EQ(SaveBlock(target.engine), before) << c.what;
        EXPECT_EQ(target.deck.GetSize(), 28) << c.what;
    }
}
