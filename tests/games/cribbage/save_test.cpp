/*
 * Saves a game halfway through the pegging, loads it into another engine and checks that the state
 * survives. Damaged copies of the same block must be refused with the receiving engine left as it
 * was. Fixed offsets into the block let a test spoil one field at a time, while the random test
 * flips bytes and plays on from whatever Load accepts.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "../common/BlockBytes.h"
#include "crib_fixture.h"
#include "games/cribbage/CribbageRules.h"

namespace {

using game_test::PutInt32;
using game_test::SaveBytes;

// Offsets of the saved fields. The dealer is at 0, the number of players at 4 and the scores at 8
// and 12; three player blocks start at 24. The starter is a suit and a rank of 4 bytes each, the
// count is followed by the go marker, and the sequence has 8 places of 8 bytes. A change to the
// block layout must be repeated here.
constexpr size_t kPlayers = 24;
constexpr size_t kStarter = kPlayers + 3 * CPlayer::kBlockSize;
constexpr size_t kCount = kStarter + 8;
constexpr size_t kSequence = kCount + 8;
constexpr size_t kSequenceLength = kSequence + 64;
constexpr size_t kGameLength = kSequenceLength + 4;
constexpr size_t kDeck = kGameLength + 4;

// A game in the middle of the pegging: crib laid, starter cut, two cards pegged.
struct MidGame : CribTable
{
    // Player 0 deals, so player 1 leads. CribbageAfterPlay can be left out: two cards count 20 at
    // most, so there is no 31 and any card still fits.
    MidGame()
    {
        random.Seed(99);
        engine.Deal(0);
        engine.ChooseDiscards(0);
        engine.ChooseDiscards(1);
        engine.CutStarter();
        engine.ResetSequence();
        engine.ChoosePlay(1);
        engine.ChoosePlay(0);
    }
};

TEST(CribbageSave, BlockRoundTrips)
{
    MidGame g;
    const std::vector<uint8_t> bytes = SaveBytes(g.engine);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(CCribbageEngine::kBlockSize));

    CRandom random(1);
    CDeck deck(random);
    deck.SetKind(2); // whatever the last game left, the load brings the standard deck back
    CCribbageEngine copy(deck, random);
    CBlockReader in(bytes);
    ASSERT_TRUE(copy.Load(in));
    EXPECT_TRUE(in.AtEnd());
    // Comparing a second save covers the whole block, including fields not read one by one below.
    EXPECT_EQ(SaveBytes(copy), bytes);
    EXPECT_EQ(deck.GetKind(), 0);
    EXPECT_EQ(copy.GetHand(1)->GetName(), "Lee");
    EXPECT_EQ(copy.GetStarter(), g.engine.GetStarter());
    // The game goes on the same way from the copy (the stock is the same).
    EXPECT_EQ(deck.PeekNext(), g.deck.PeekNext());
}

TEST(CribbageSave, DamagedBlocksAreRefusedAndChangeNothing)
{
    MidGame g;
    const std::vector<uint8_t> good = SaveBytes(g.engine);
    // A card player 0 still holds, as suit * 13 + rank; index 17 is written back below as suit 1,
    // rank 4.
    const int32_t heldCard = [&] {
        for (int i = 0; i < 52; ++i)
            if (g.engine.GetHand(0)->HasCard(CCard::FromIndex(i)))
                return i;
        return 0;
    }();
    struct Damage
    {
        const char* name;
        std::function<void(std::vector<uint8_t>&)> apply;
    } cases[] = {
        {"dealer 2", [](auto& b) { PutInt32(b, 0, 2); }},
        {"three players", [](auto& b) { PutInt32(b, 4, 3); }},
        {"score above the cap", [](auto& b) { PutInt32(b, 8, 122); }},
        {"negative score", [](auto& b) { PutInt32(b, 12, -1); }},
        {"starter also in a hand",
         [&](auto& b) {
             PutInt32(b, kStarter, heldCard / 13);
             PutInt32(b, kStarter + 4, heldCard % 13);
         }},
        {"starter not a card", [](auto& b) { PutInt32(b, kStarter, 4); }},
        {"count not the sum of the sequence", [](auto& b) { PutInt32(b, kCount, 30); }},
        {"go marker 2", [](auto& b) { PutInt32(b, kCount + 4, 2); }},
        {"nine cards in the sequence", [](auto& b) { PutInt32(b, kSequenceLength, 9); }},
        {"sequence shorter than its cards", [](auto& b) { PutInt32(b, kSequenceLength, 1); }},
        {"game length 3", [](auto& b) { PutInt32(b, kGameLength, 3); }},
        {"deck of two copies", [](auto& b) { PutInt32(b, kDeck + 948, 2); }},
        {"deck missing a card", [](auto& b) { b[kDeck + 5] = 0; }},
        {"player block flag 2", [](auto& b) { PutInt32(b, kPlayers, 2); }},
        {"cut short", [](auto& b) { b.pop_back(); }},
        {"empty", [](auto& b) { b.clear(); }},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> bad = good;
        d.apply(bad);
        // The receiving game is dealt differently from the saved one, so a load that failed
        // halfway would show up as changed bytes.
        MidGame other;
        other.random.Seed(3);
        other.engine.Deal(1);
        const std::vector<uint8_t> before = SaveBytes(other.engine);
        CBlockReader in(bad);
        EXPECT_FALSE(other.engine.Load(in)) << d.name;
        EXPECT_FALSE(in.Ok()) << d.name;
        EXPECT_EQ(SaveBytes(other.engine), before) << d.name;
    }
}

} // namespace

namespace {

// Random damage: the block is either refused with nothing changed, or what it holds
// plays on safely to the end of the hand.
TEST(CribbageSave, RandomDamageIsRefusedOrPlaysOn)
{
    CRandom damage(2024);
    int accepted = 0;
    for (int round = 0; round < 400; ++round) {
        MidGame g;
        g.random.Seed(static_cast<uint64_t>(round));
        std::vector<uint8_t> bytes = SaveBytes(g.engine);
        // Mostly the small fields around the sequence, sometimes anywhere.
        game_test::FlipBytes(bytes, damage, kStarter, 92);
        MidGame other;
        const std::vector<uint8_t> before = SaveBytes(other.engine);
        CBlockReader in(bytes);
        if (!other.engine.Load(in)) {
            EXPECT_EQ(SaveBytes(other.engine), before) << round;
            continue;
        }
        ++accepted;
        CCribbageEngine& e = other.engine;
        // If player 0 has said go, player 1 is to move; otherwise player 0 starts, and passes
        // below if no card fits.
        int current = e.GetGoMarker() == 0 ? 1 : 0;
        for (int step = 0; step < 100 && !CribbagePeggingDone(e); ++step) {
            // Tested before a single player's go, because two stuck players would otherwise pass
            // the turn back and forth until the steps run out.
            if (CribbageNobodyCanPlay(e)) {
                current = CribbageCloseSequence(e, current).next;
            } else if (!e.CanPlay(current)) {
                current = CribbageSayGo(e, current);
            } else {
                ASSERT_TRUE(e.ChoosePlay(current).IsValid()) << round;
                current = CribbageAfterPlay(e, current).next;
            }
            ASSERT_LE(e.GetCount(), 31);
            ASSERT_LE(e.GetSequenceLength(), CCribbageEngine::kSequenceSlots);
        }
        EXPECT_TRUE(CribbagePeggingDone(e)) << round;
    }
    // If every block were refused, the playing part would go untested.
    EXPECT_GT(accepted, 0);
}

} // namespace
