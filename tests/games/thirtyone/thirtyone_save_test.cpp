/*
 * Round-trips the engine's state through a byte block and damages such blocks to see that Load
 * turns them down. Two states are compared by saving both and matching the bytes, which covers the
 * deck as well because it is part of the block. A refused Load must leave its target saving
 * exactly what it saved before.
 */
#include <gtest/gtest.h>

#include "../common/BlockBytes.h"

#include <functional>

#include "thirtyone_fixture.h"

using thirtyone_test::Table;

namespace {

std::vector<uint8_t> SaveBlock(const CThirtyOneEngine& engine)
{
    return game_test::SaveBytes(engine);
}

using game_test::PutInt32;

} // namespace

TEST(ThirtyOneSave, RoundTripIntoAnotherDeck)
{
    Table t(12);
    t.engine.DrawFromStock(1); // seat 1 between pickup and discard
    const std::vector<uint8_t> bytes = SaveBlock(t.engine);
    // pile (4 + 8), dealer, reserved, count, values, amounts, start, players, refills, deck
    EXPECT_EQ(bytes.size(), 12u + 12 + 16 + 16 + 4 + 4 * 1718 + 4 + 952);

    CRandom random(3);
    CDeck deck(random);
    // With a rank gone, this deck can meet the size and kind checks below only if Load puts the
    // full 52 cards back.
    deck.RemoveRank(0); // as Euchre leaves it
    CThirtyOneEngine loaded(deck, random);
    CBlockReader in(bytes);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(SaveBlock(loaded), bytes);
    EXPECT_EQ(deck.GetSize(), 52);
    EXPECT_EQ(deck.GetKind(), 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(loaded.DrawFromStock(2), t.engine.DrawFromStock(2));
}

TEST(ThirtyOneSave, DamagedBlocksAreRefusedAndChangeNothing)
{
    Table source(31);
    const std::vector<uint8_t> good = SaveBlock(source.engine);
    // These offsets hold for a pile of one card: 4 bytes of count and 8 of card put the dealer at
    // 12. A second pile card would shift all of them by 8.
    const size_t dealer = 12, count = 20, values = 24, amounts = 40, players = 60;
    const size_t deck = players + 4 * 1718 + 4;
    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"short", [](auto& b) { b.resize(b.size() - 1); }},
        {"dealer 4", [&](auto& b) { PutInt32(b, dealer, 4); }},
        {"three players", [&](auto& b) { PutInt32(b, count, 3); }},
        {"value 32", [&](auto& b) { PutInt32(b, values, 32); }},
        {"amount -5", [&](auto& b) { PutInt32(b, amounts + 4, -5); }},
        {"long out but playing", [&](auto& b) { PutInt32(b, amounts + 4, -10); }},
        // Lives only ever go down from the starting amount.
        {"lives beyond the starting amount", [&](auto& b) { PutInt32(b, amounts + 4, 131); }},
        {"pile card twice",
         [&](auto& b) {
             // the pile's card becomes a card seat 0 holds
             for (int c = 0; c < 52; ++c)
                 if (source.engine.GetPlayer(0)->HasCard(CCard::FromIndex(c))) {
                     // Suit and rank are separate values behind the pile count: index 30 is
                     // written as suit 2, rank 4.
                     PutInt32(b, 4, c / 13);
                     PutInt32(b, 8, c % 13);
                     break;
                 }
         }},
        {"stock short by one", [&](auto& b) { PutInt32(b, deck + 940, 38); }},
        {"pruned deck", [&](auto& b) { b[deck + 12] = 0; }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        // Seeded differently from the source, so state taken over from the block would show in the
        // comparison.
        Table target(5);
        const std::vector<uint8_t> before = SaveBlock(target.engine);
        CBlockReader in(bad);
        EXPECT_FALSE(target.engine.Load(in)) << c.what;
        EXPECT_EQ(SaveBlock(target.engine), before) << c.what;
    }
}

TEST(ThirtyOneSave, StartingAmountIsNormalisedWhenRead)
{
    Table t(2);
    std::vector<uint8_t> bytes = SaveBlock(t.engine);
    // The four amounts fill bytes 40 to 55, so 56 is the starting amount; a stored 0 is accepted
    // and reads back as 3.
    PutInt32(bytes, 56, 0);
    CThirtyOneEngine loaded(t.deck, t.random);
    CBlockReader in(bytes);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetStartingAmount(), 3);
}
