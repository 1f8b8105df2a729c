/*
 * Saves an engine to a byte block, loads it into another engine and compares the two, then damages
 * blocks on purpose to see them refused. The block holds the player count, the players, the lack
 * flags, the totals, the pile, six values starting with the current suit, and the deck. Since the
 * players and the pile vary in size, the tests work out the later offsets from the counts. A
 * refused load must leave the target engine as it was.
 */
#include <gtest/gtest.h>

#include "../common/BlockBytes.h"

#include <cstring>
#include <functional>

#include "crazy8_fixture.h"
#include "games/crazy8/Crazy8AutoPlay.h"

using crazy8_test::Table;

namespace {

std::vector<uint8_t> SaveBlock(const CCrazy8Engine& engine)
{
    return game_test::SaveBytes(engine);
}

using game_test::PutInt32;

// Puts four bytes together with the lowest first. Nothing checks the range, so at least four bytes
// must follow the offset.
int32_t GetInt(const std::vector<uint8_t>& bytes, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
    return static_cast<int32_t>(v);
}

} // namespace

TEST(Crazy8Save, BlockLayoutAndRoundTrip)
{
    Table t(2, 11);
    const std::vector<uint8_t> bytes = SaveBlock(t.engine);
    // The whole file of a two-player game with only the starter is 4769 bytes; the
    // engine's block is all of it but magic, version, table block, rules and draw count.
    EXPECT_EQ(bytes.size(), 4769u - 5 - 4 - 220 - 20 - 4);
    EXPECT_EQ(GetInt(bytes, 0), 2);

    CRandom otherRandom(99);
    CDeck otherDeck(otherRandom);
    otherDeck.SetKind(1); // the shared deck as Pinochle left it
    CCrazy8Engine loaded(otherDeck, otherRandom);
    CBlockReader in(bytes);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(SaveBlock(loaded), bytes);
    EXPECT_EQ(otherDeck.GetKind(), 0);
    EXPECT_EQ(loaded.GetTopCard(), t.engine.GetTopCard());
    // Equal draws show that the stock's order and position were restored, although the second deck
    // was built from a different seed.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(loaded.DrawCard(0), t.engine.DrawCard(0));
}

TEST(Crazy8Save, ThreePlayersSevenOnThePile)
{
    // A three-player file with 7 cards on the pile is 6547 bytes.
    Table t(3, 5);
    // The six cards come from the stock, so each card still exists once, as loading requires. With
    // the starter that makes 7, and at 8 bytes a card the pile grows by 48.
    for (int i = 0; i < 6; ++i)
        t.engine.PushDiscard(t.deck.DrawCard());
    EXPECT_EQ(SaveBlock(t.engine).size(), 6547u - 5 - 4 - 220 - 20 - 4);
    CCrazy8Engine loaded(t.deck, t.random);
    // The bytes are taken before loading, because both engines share one deck and the load writes
    // to it.
    const auto bytes = SaveBlock(t.engine);
    CBlockReader in(bytes);
    EXPECT_TRUE(loaded.Load(in));
}

TEST(Crazy8Save, DamagedBlocksAreRefusedAndChangeNothing)
{
    Table source(3, 21);
    const std::vector<uint8_t> good = SaveBlock(source.engine);
    const int n = 3;
    // Sections follow one another, so each offset builds on the last. With three players the flags
    // start at 5158, the totals at 5222 and the pile at 5258; one pile card puts the values at
    // 5270 and the deck at 5294.
    const size_t lack = 4 + 1718 * n;
    const size_t totals = lack + 64;
    const size_t pile = totals + 12 * n;
    const int pileCount = GetInt(good, pile);
    const size_t values = pile + 4 + 8 * pileCount;
    const size_t deck = values + 24;
    // Finds the first card in seat 0's hand, to be written onto the pile as a duplicate below.
    CCard held;
    for (int i = 0; i < 52 && !held.IsValid(); ++i)
        if (source.engine.GetPlayer(0)->HasCard(CCard::FromIndex(i)))
            held = CCard::FromIndex(i);

    struct Case
    {
        const char* what;
        std::function<void(std::vector<uint8_t>&)> damage;
    };
    const Case cases[] = {
        {"one player", [](auto& b) { PutInt32(b, 0, 1); }},
        {"five players", [](auto& b) { PutInt32(b, 0, 5); }},
        {"ends in the players", [](auto& b) { b.resize(1000); }},
        {"ends in the deck", [](auto& b) { b.resize(b.size() - 10); }},
        {"lack flag 2", [&](auto& b) { PutInt32(b, lack + 4, 2); }},
        {"negative total", [&](auto& b) { PutInt32(b, totals, -5); }},
        {"current suit 4", [&](auto& b) { PutInt32(b, values, 4); }},
        {"pile card not a card", [&](auto& b) { PutInt32(b, pile + 4, 9); }},
        {"pile card held too",
         [&](auto& b) {
             PutInt32(b, pile + 4, held.suit);
             PutInt32(b, pile + 8, held.rank);
         }},
        {"a stock card missing",
         [&](auto& b) {
             const int next = GetInt(b, deck + 936);
             PutInt32(b, deck + 936, next + 1); // one card gone from the stock
         }},
        {"pruned deck",
         [&](auto& b) {
             b[deck + 0] = 0; // the two of clubs not in the deck
         }},
        {"skill 7", [](auto& b) { PutInt32(b, 4 + 1664, 7); }},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = good;
        c.damage(bad);
        // The target has another player count and seed than the source, so a load that stopped
        // halfway would show up in the bytes.
        Table target(2, 77);
        const std::vector<uint8_t> before = SaveBlock(target.engine);
        CBlockReader in(bad);
        EXPECT_FALSE(target.engine.Load(in)) << c.what;
        EXPECT_EQ(SaveBlock(target.engine), before) << c.what;
    }
}

TEST(Crazy8Save, RuleFlagsAreNormalisedWhenRead)
{
    Table t(2, 4);
    std::vector<uint8_t> bytes = SaveBlock(t.engine);
    const size_t pile = 4 + 1718 * 2 + 64 + 24;
    const size_t values = pile + 4 + 8 * GetInt(bytes, pile);
    // These two values are the DrawTwo flag and the direction. Unlike a lack flag of 2, which
    // makes the block invalid, they are accepted and turned into 1.
    PutInt32(bytes, values + 4, 5);
    PutInt32(bytes, values + 20, -1);
    CCrazy8Engine loaded(t.deck, t.random);
    CBlockReader in(bytes);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetDrawTwo(), 1);
    EXPECT_EQ(loaded.IsReversed(), 1);
}
