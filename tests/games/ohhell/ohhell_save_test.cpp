/*
 * Saves the Oh Hell engine to a block of bytes and checks what happens when that block, whole or
 * damaged, is loaded again. Saved builds an engine stopped two cards into a trick and keeps its
 * block; most tests patch a copy at the offsets below and load it. A refused load must leave the
 * engine as it was, which is seen by saving it again and comparing bytes. Rule values are the
 * exception: out of range they are corrected and the load succeeds.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "../common/BlockBytes.h"
#include "ohhell_fixture.h"

namespace {

using ohhell_test::C;

// Offsets of the fields in the engine block.
constexpr size_t kDealer = 0, kLeader = 4, kPlayerCount = 8, kCardsPerHand = 12, kBids = 16,
                 kTotals = 32, kHandScores = 48, kTricks = 64, kVoids = 80, kTrick = 144,
                 kPlayers = 176, kTrump = kPlayers + 4 * CPlayer::kBlockSize + 4,
                 kTurned = kTrump + 4, kStarting = kTurned + 8, kEnding = kStarting + 4,
                 kZero = kEnding + 4, kFirstHand = kZero + 4;

using game_test::PutInt32;
using game_test::SaveBytes;

// A game part-way through a trick of a five-card hand.
struct Saved
{
    // The order of these members matters: the deck is built on the generator and the engine on
    // both, and members are constructed in the order they are declared.
    CRandom random{21};
    CDeck deck{random};
    COhHellEngine e{deck, random};
    std::vector<uint8_t> bytes;

    Saved()
    {
        COhHellEngine::SeatInfo seats[4];
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = s;
        e.SetupPlayers(seats);
        e.SetRules(COhHellRules{5, 9, 1});
        // The rules have to be in place before the deal, which takes its hand size from them. Seat
        // 1 deals and seat 2 leads, so after two cards seats 2 and 3 have played while 0 and 1
        // have not.
        e.Deal(1);
        for (int s = 0; s < 4; ++s)
            e.SetBid(s, e.ChooseBid(s));
        e.NewTrick(2);
        e.ChooseLead(2);
        e.ChooseFollow(3);
        bytes = SaveBytes(e);
    }

    std::vector<uint8_t> Current() const { return SaveBytes(e); }
};

TEST(OhHellSave, BlockHasItsSizeAndReadsBackWhole)
{
    Saved s;
    ASSERT_EQ(s.bytes.size(), static_cast<size_t>(COhHellEngine::kBlockSize));
    // 176 bytes stand before the players and 32 after them, which makes the 208; the four player
    // blocks add 1718 each, 7080 in all.
    ASSERT_EQ(s.bytes.size(), 208u + 4 * 1718u);
    // Another seed than the saved engine's, so matching cards have to come from the block.
    CRandom random(5);
    CDeck deck(random);
    COhHellEngine loaded(deck, random);
    CBlockReader in(s.bytes);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.GetLeader(), 2);
    EXPECT_EQ(loaded.CardsOnTrick(), 2);
    EXPECT_EQ(loaded.GetTrick()[2], s.e.GetTrick()[2]);
    EXPECT_EQ(loaded.GetTrump(), s.e.GetTrump());
    EXPECT_EQ(loaded.GetRules(), (COhHellRules{5, 9, 1}));
    // The loaded game plays on exactly as the saved one does.
    EXPECT_EQ(loaded.SelectFollow(0), s.e.SelectFollow(0));
}

TEST(OhHellSave, DamagedBlocksAreRefusedAndChangeNothing)
{
    Saved s;
    const CCard held = [&] {
        for (int i = 0; i < 52; ++i)
            if (s.e.GetPlayer(0)->HasCard(CCard::FromIndex(i)))
                return CCard::FromIndex(i);
        return kEmptyCard;
    }();
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // The hand has five cards, so 6 is the first bid or trick count too high. Ten is a possible
    // hand size, but not on the way from 5 to 9. Trick entries take eight bytes a seat, suit then
    // rank, and seat 2 has a card there.
    const Case cases[] = {
        {"dealer", kDealer, 4},
        {"leader", kLeader, -1},
        {"player count", kPlayerCount, 3},
        {"cards per hand 0", kCardsPerHand, 0},
        {"cards per hand 14", kCardsPerHand, 14},
        {"cards per hand outside the schedule", kCardsPerHand, 10},
        {"bid above the hand", kBids + 4, 6},
        {"bid below -1", kBids, -2},
        {"negative total", kTotals + 8, -1},
        {"hand score", kHandScores, 99},
        {"tricks above the hand", kTricks + 12, 6},
        {"void flag", kVoids + 20, 2},
        {"trick suit", kTrick + 2 * 8, 4},
        {"trick rank", kTrick + 2 * 8 + 4, 13},
        {"a held card on the trick", kTrick + 0 * 8, held.suit},
        {"trump", kTrump, 4},
        {"trump below -1", kTrump, -2},
        {"turned card", kTurned, 7},
        {"first-hand flag", kFirstHand, 2},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = s.bytes;
        PutInt32(bad, c.offset, c.value);
        // A duplicate card needs its suit and rank together, and the table row carries only the
        // suit.
        if (std::strcmp(c.what, "a held card on the trick") == 0)
            PutInt32(bad, c.offset + 4, held.rank);
        CBlockReader in(bad);
        EXPECT_FALSE(s.e.Load(in)) << c.what;
        EXPECT_FALSE(in.Ok()) << c.what;
        EXPECT_EQ(s.Current(), s.bytes) << c.what;
    }
    // Cut short anywhere: refused.
    for (size_t size : {size_t(0), size_t(15), kPlayers + 100, s.bytes.size() - 1}) {
        // The lengths end before the first field, one byte short in the fourth, 100 bytes into the
        // player blocks, and one byte before the end.
        CBlockReader in(s.bytes.data(), size);
        EXPECT_FALSE(s.e.Load(in)) << size;
        EXPECT_EQ(s.Current(), s.bytes) << size;
    }
}

TEST(OhHellSave, ACardInTwoHandsIsRefused)
{
    Saved s;
    // Give seat 1 one of seat 0's cards in place of one of its own.
    int flags[52] = {};
    uint8_t hand0[52], hand1[52];
    s.e.GetPlayer(0)->GetHandBytes(hand0);
    s.e.GetPlayer(1)->GetHandBytes(hand1);
    bool swapped = false;
    for (int i = 0; i < 52; ++i)
        flags[i] = hand1[i];
    for (int i = 0; i < 52 && !swapped; ++i)
        if (hand0[i]) {
            // One card leaves seat 1 before the new one comes in, so the hand keeps its five cards
            // and the duplicate is the only thing wrong.
            for (int j = 0; j < 52; ++j)
                if (flags[j]) {
                    flags[j] = 0;
                    break;
                }
            flags[i] = 1;
            swapped = true;
        }
    s.e.SetHand(1, flags);
    CBlockWriter out;
    s.e.Save(out);
    CRandom random(1);
    CDeck deck(random);
    COhHellEngine fresh(deck, random);
    CBlockReader in(out.Bytes());
    EXPECT_FALSE(fresh.Load(in));
}

TEST(OhHellSave, RuleValuesAreNormalisedWhenRead)
{
    Saved s;
    std::vector<uint8_t> bytes = s.bytes;
    PutInt32(bytes, kEnding, 40); // pulled to 13: the size 5 is still on the way there
    PutInt32(bytes, kZero, 7);
    CBlockReader in(bytes);
    ASSERT_TRUE(s.e.Load(in));
    EXPECT_EQ(s.e.GetRules(), (COhHellRules{5, 13, 1}));
}

} // namespace

namespace {

// Random damage anywhere in the block: either refused with nothing changed, or a state
// the engine can play on without reaching outside its tables.
TEST(OhHellSave, RandomDamageIsRefusedOrPlayable)
{
    Saved s;
    const int32_t values[] = {-1, 0, 1, 2, 3, 4, 13, 14, 52, -100000, 0x7fffffff};
    game_test::ForEachDamagedLoad<COhHellEngine>(
        s.bytes, 77, 2000, values, [](COhHellEngine& e, size_t field) {
            for (int seat = 0; seat < 4; ++seat) {
                const CCard lead = e.SelectLead(seat);
                const CCard follow = e.SelectFollow(seat);
                // A load that succeeds may leave a seat with no cards, and only then may the
                // choice be invalid.
                EXPECT_TRUE(lead.IsValid() || e.GetPlayer(seat)->GetCardCount() == 0) << field;
                EXPECT_TRUE(follow.IsValid() || e.GetPlayer(seat)->GetCardCount() == 0) << field;
                EXPECT_GE(e.ChooseBid(seat), 0);
            }
        });
}

} // namespace
