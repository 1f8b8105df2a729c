/*
 * Checks that a saved engine block restores a game in mid-hand and that a damaged block is refused
 * without touching the engine. The Saved fixture plays into the second trick and keeps the
 * resulting bytes. The tests then change single fields through the offsets below, load the block,
 * and save the engine again to see whether its state moved.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../common/BlockBytes.h"
#include "pitch_fixture.h"

namespace {

// Offsets of the fields in the engine block.
constexpr size_t kDealer = 0, kLeader = 4, kPlayerCount = 8, kHighBid = 12, kHighBidder = 16,
                 kTotals = 20, kHandPoints = 36, kTrick = 52, kVoids = 84, kPlayers = 148,
                 kTail = kPlayers + 4 * CPlayer::kBlockSize;
// The thirteen values after the player blocks.
enum Tail
{
    // Each name is an index, not an offset: the byte position is kTail + 4 * index, so kSmudge
    // lies 12 bytes into the tail. The order must stay the same as the order in which the engine
    // writes these values.
    kTrump,
    kTrumpPlayed,
    kLowestDealt,
    kSmudge,
    kDealerMatch,
    kMinimumBid,
    kStickDealer,
    kHighSeat,
    kLowSeat,
    kJackSeat,
    kGameSeat,
    kGameWinner,
    kWinningScore
};

using game_test::PutInt32;
using game_test::SaveBytes;

// A game part-way through the second trick of a hand, with some totals on the board.
struct Saved
{
    // The order of these members matters: they are initialised from top to bottom, the deck is
    // built from random, and the engine from both.
    CRandom random{41};
    CDeck deck{random};
    CAuctionPitchEngine e{deck, random};
    std::vector<uint8_t> bytes;

    Saved()
    {
        CAuctionPitchEngine::SeatInfo seats[4];
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = 8 + s;
        e.SetupGame(seats);
        CPitchRules rules;
        // Differs from the default of 7, so a reload that lost the rules would show up. It also
        // makes 12 the first total that is too high.
        rules.winningScore = 11;
        rules.smudge = 1;
        e.SetRules(rules);
        e.Deal(0);
        CPitchAuction a = CPitchAuction::Start(0);
        // DecideBid also records the bid in the engine; the separate auction object just tracks
        // whose turn it is and when to stop.
        while (a.GetStatus() == CPitchAuction::kOpen)
            a.Apply(e.DecideBid(a.current));
        // If all four seats passed, seat 0 is given a bid of 1 so that the hand has a maker to
        // lead the first trick.
        if (e.GetHighBidder() < 0) {
            e.SetBid(0, 1);
        }
        int leader = e.GetHighBidder();
        e.StartTrick(leader);
        for (int i = 0; i < 4; ++i)
            i == 0 ? e.ChooseLead(leader) : e.ChooseFollow((leader + i) % 4);
        leader = e.EndTrick();
        e.StartTrick(leader);
        // Leaves one card on the trick, so the leader holds 4 cards and the others 5. Loading has
        // to accept this difference.
        e.ChooseLead(leader);
        bytes = SaveBytes(e);
    }

    std::vector<uint8_t> Current() const { return SaveBytes(e); }
};

TEST(PitchSave, BlockHasItsSizeAndReadsBackWhole)
{
    Saved s;
    // 148 bytes before the players, 4 player blocks of 1718 bytes and 13 tail values of 4 bytes
    // give 7072.
    ASSERT_EQ(s.bytes.size(), 7072u);
    CRandom random(5);
    CDeck deck(random);
    CAuctionPitchEngine loaded(deck, random);
    CBlockReader in(s.bytes);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(loaded.GetTrump(), s.e.GetTrump());
    EXPECT_EQ(loaded.GetHighBidder(), s.e.GetHighBidder());
    EXPECT_EQ(loaded.CardsOnTrick(), 1);
    EXPECT_EQ(loaded.GetRules(), s.e.GetRules());
    // The next seat's choice depends on the restored hands and trick, so an equal answer tests
    // more than the single fields above.
    const int next = (loaded.GetLeader() + 1) % 4;
    EXPECT_EQ(loaded.SelectFollow(next), s.e.SelectFollow(next));
}

TEST(PitchSave, DamagedBlocksAreRefusedAndChangeNothing)
{
    Saved s;
    const size_t tail = kTail;
    struct Case
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // Each case changes one field of a good block. Some values are wrong only beside the others: a
    // bidder of -1 clashes with the high bid already made, and a trump of -1 clashes with trump
    // having been played.
    const Case cases[] = {
        {"dealer", kDealer, 4},
        {"leader", kLeader, -1},
        {"player count", kPlayerCount, 0},
        {"high bid", kHighBid, 5},
        {"high bid without a bidder", kHighBidder, -1},
        {"high bidder", kHighBidder, 4},
        {"total past the winning score", kTotals + 4, 12},
        {"hand points", kHandPoints, 9},
        {"trick suit", kTrick + 8, -3},
        {"trick rank", kTrick + 4, 20},
        {"void flag", kVoids + 12, 5},
        {"trump", tail + 4 * kTrump, 4},
        {"trump unknown once played", tail + 4 * kTrump, -1},
        {"trump-played flag", tail + 4 * kTrumpPlayed, 3},
        {"trump not played with a card on the trick", tail + 4 * kTrumpPlayed, 0},
        {"high seat", tail + 4 * kHighSeat, 4},
        {"jack seat", tail + 4 * kJackSeat, -2},
        {"game winner", tail + 4 * kGameWinner, 7},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bad = s.bytes;
        PutInt32(bad, c.offset, c.value);
        CBlockReader in(bad);
        // Loads into the engine that made the block, so the comparison of all saved bytes that
        // follows reveals even a partly applied load.
        EXPECT_FALSE(s.e.Load(in)) << c.what;
        EXPECT_EQ(s.Current(), s.bytes) << c.what;
    }
    // The cuts leave nothing, a piece ending inside the high bidder field, everything up to the
    // end of the first player, and a block lacking just its last value.
    for (size_t size : {size_t(0), size_t(19), kPlayers + 1718, s.bytes.size() - 4}) {
        CBlockReader in(s.bytes.data(), size);
        EXPECT_FALSE(s.e.Load(in)) << size;
        EXPECT_EQ(s.Current(), s.bytes) << size;
    }
}

TEST(PitchSave, UnevenHandsAreRefused)
{
    Saved s;
    // One seat with a card more than the others.
    uint8_t hand[52];
    s.e.GetPlayer(2)->GetHandBytes(hand);
    // SetHand is given int flags while GetHandBytes fills bytes, so the hand is copied across
    // before a card is added.
    int flags[52] = {};
    for (int i = 0; i < 52; ++i)
        flags[i] = hand[i];
    for (int i = 0; i < 52; ++i) {
        // The added card must be in no hand and not on the trick. Otherwise the block could be
        // refused for a duplicate card, and the uneven count would go untested.
        bool free = true;
        for (int seat = 0; seat < 4; ++seat)
            free = free && !s.e.GetPlayer(seat)->HasCard(CCard::FromIndex(i));
        for (int seat = 0; seat < 4; ++seat)
            free = free && s.e.GetTrick()[seat] != CCard::FromIndex(i);
        if (free) {
            flags[i] = 1;
            break;
        }
    }
    s.e.SetHand(2, flags);
    CBlockWriter out;
    s.e.Save(out);
    CRandom random(1);
    CDeck deck(random);
    CAuctionPitchEngine fresh(deck, random);
    CBlockReader in(out.Bytes());
    EXPECT_FALSE(fresh.Load(in));
}

TEST(PitchSave, RuleValuesAreNormalisedWhenRead)
{
    Saved s;
    std::vector<uint8_t> bytes = s.bytes;
    PutInt32(bytes, kTail + 4 * kWinningScore, 0); // no game can be won at 0: the default 7
    PutInt32(bytes, kTail + 4 * kDealerMatch, 9);
    // A total above the winning score makes the load fail. Zeros keep the totals valid under the
    // lower score of 7, so just the handling of the rules is tested.
    for (int seat = 0; seat < 4; ++seat)
        PutInt32(bytes, kTotals + 4 * seat, 0);
    CBlockReader in(bytes);
    ASSERT_TRUE(s.e.Load(in));
    EXPECT_EQ(s.e.GetRules().winningScore, 7);
    EXPECT_EQ(s.e.GetRules().dealerMatch, 1);
    EXPECT_EQ(s.e.GetRules().smudge, 1);
}

} // namespace

namespace {

// Random damage anywhere in the block: either refused with nothing changed, or a state
// the engine can play on without reaching outside its tables.
TEST(PitchSave, RandomDamageIsRefusedOrPlayable)
{
    Saved s;
    // Mixes values on both sides of small limits, such as 3 and 4 for a seat, with very large and
    // very negative ones.
    const int32_t values[] = {-1, 0, 1, 2, 3, 4, 6, 12, 52, -100000, 0x7fffffff};
    game_test::ForEachDamagedLoad<CAuctionPitchEngine>(
        s.bytes, 78, 2000, values, [](CAuctionPitchEngine& e, size_t field) {
            for (int seat = 0; seat < 4; ++seat) {
                const CCard lead = e.SelectLead(seat);
                const CCard follow = e.SelectFollow(seat);
                EXPECT_TRUE(lead.IsValid() || e.GetPlayer(seat)->GetCardCount() == 0) << field;
                EXPECT_TRUE(follow.IsValid() || e.GetPlayer(seat)->GetCardCount() == 0) << field;
                // DecideBid changes the engine, so each seat bids on a copy and the following
                // seats still see the state as loaded.
                CAuctionPitchEngine copy = e;
                EXPECT_GE(copy.DecideBid(seat), 0);
            }
            // Nothing is compared here: scoring a damaged but accepted state just has to finish.
            e.ScoreHand();
        });
}

} // namespace
