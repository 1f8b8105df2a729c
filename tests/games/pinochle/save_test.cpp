/*
 * Saves a game in mid-trick and checks that the block loads back unchanged, that a damaged block
 * is refused without touching the engine or deck, and that randomly damaged blocks which do load
 * can still be played on. InPlay builds the state, SaveBytes turns it into bytes, and the tests
 * overwrite fields at fixed offsets before calling Load. The offsets are worked out by hand, so a
 * change to the layout must be followed here.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../common/BlockBytes.h"
#include "pin_fixture.h"

namespace {

using game_test::PutInt32;
using game_test::SaveBytes;

// A byte offset, not a number of seats: the first player block starts after the four-byte player
// count.
constexpr size_t kPlayers = 4;
constexpr size_t kPlayerSize = CPinochlePlayer::kBlockSize;
// The 32 bytes just before this offset hold the trick, which is where the damaged trick card is
// written.
constexpr size_t kTail = kPlayers + 4 * kPlayerSize + 6 * 16 + 32; // leader
constexpr size_t kGameType = kTail + 16;
constexpr size_t kCopies = kPlayerSize - 4; // inside a player block

// A hand in play: dealt, bid, trump named, melds shown, one trick under way.
struct InPlay : PinTable
{
    explicit InPlay(int gameType = kPartnershipAuction) : PinTable(gameType, 0)
    {
        engine.Deal(1);
        // Seat 1 deals, so seat 2 speaks first and takes the bid; the other three pass in turn.
        engine.SetBid(2, engine.GetMinimumBid());
        for (int s : {3, 0, 1})
            engine.SetBid(s, 0);
        engine.SetTrump(engine.DecideTrump(2));
        // Melds depend on the trump, so they are computed after it is named and before they are
        // exposed.
        for (int s = 0; s < 4; ++s)
            engine.SetMeld(s, engine.ComputeMeld(s, engine.GetTrump()));
        engine.ExposeMelds();
        engine.StartTrick(2);
        engine.PlayCard(2, engine.ChooseCard(2));
        // Stopping after two cards leaves the trick half full, so the block holds both played and
        // open places.
        engine.PlayCard(3, engine.ChooseCard(3));
    }
};

TEST(PinochleSave, BlockRoundTripsAndSetsTheDeck)
{
    for (int gameType : {kPartnershipAuction, kDoublePack}) {
        InPlay g(gameType);
        g.engine.GetPlayer(1)->SetName("A name that is well over thirty characters long");
        const std::vector<uint8_t> bytes = SaveBytes(g.engine);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(CPinochleEngine::kBlockSize));
        // The literal pins the format: a changed kBlockSize would still agree with the saver but
        // fail here.
        ASSERT_EQ(bytes.size(), 13748u);

        CRandom random(1);
        CDeck deck(random);
        CPinochleEngine copy(deck, random);
        CBlockReader in(bytes);
        ASSERT_TRUE(copy.Load(in));
        EXPECT_TRUE(in.AtEnd());
        // Saving the copy again compares all stored fields at once, without a getter for each.
        EXPECT_EQ(SaveBytes(copy), bytes);
        EXPECT_EQ(deck.GetKind(), gameType);
        // The stored name is cut to 29 characters.
        EXPECT_EQ(copy.GetPlayer(1)->GetName(), "A name that is well over thir");
        EXPECT_EQ(copy.GetPlayer(1)->GetName().size(), 29u);
        EXPECT_EQ(copy.GetTrick()[2], g.engine.GetTrick()[2]);
        EXPECT_EQ(copy.GetMeld(0), g.engine.GetMeld(0));
    }
}

TEST(PinochleSave, DamagedBlocksAreRefusedAndChangeNothing)
{
    InPlay g;
    const std::vector<uint8_t> good = SaveBytes(g.engine);
    struct Damage
    {
        const char* name;
        // Changes one thing in a good block, so a refusal can be traced to that field.
        std::function<void(std::vector<uint8_t>&)> apply;
    } cases[] = {
        {"three players", [](auto& b) { PutInt32(b, 0, 3); }},
        {"no players", [](auto& b) { PutInt32(b, 0, 0); }},
        {"game type 3", [](auto& b) { PutInt32(b, kGameType, 3); }},
        {"game type 0", [](auto& b) { PutInt32(b, kGameType, 0); }},
        {"copies of the other game type", [](auto& b) { PutInt32(b, kPlayers + kCopies, 4); }},
        {"three copies held", [](auto& b) { PutInt32(b, kPlayers + 4 * P("AS").Index(), 3); }},
        {"a two in the hand", [](auto& b) { PutInt32(b, kPlayers, 1); }},
        {"leader 4", [](auto& b) { PutInt32(b, kTail, 4); }},
        {"trump 4", [](auto& b) { PutInt32(b, kTail + 4, 4); }},
        {"winning score 99", [](auto& b) { PutInt32(b, kTail + 8, 99); }},
        {"count 2", [](auto& b) { PutInt32(b, kTail + 12, 2); }},
        {"a trick card not a card", [](auto& b) { PutInt32(b, kTail - 32, 9); }},
        {"skill 5", [](auto& b) { PutInt32(b, kPlayers + 1656 + 4, 5); }},
        {"cut short", [](auto& b) { b.resize(b.size() - 1); }},
    };
    for (const Damage& d : cases) {
        std::vector<uint8_t> bad = good;
        d.apply(bad);
        // The target plays the other game type, so a load that stopped halfway would show in its
        // bytes.
        InPlay other(kDoublePack);
        const std::vector<uint8_t> before = SaveBytes(other.engine);
        CBlockReader in(bad);
        EXPECT_FALSE(other.engine.Load(in)) << d.name;
        EXPECT_EQ(SaveBytes(other.engine), before) << d.name;
        // The deck is a separate object and is checked on its own, since Load also sets its kind.
        EXPECT_EQ(other.deck.GetKind(), kDoublePack) << d.name;
    }
}

} // namespace

namespace {

// Random damage: the block is either refused with nothing changed, or every choice
// made from what it holds is still a held, legal card.
TEST(PinochleSave, RandomDamageIsRefusedOrStaysPlayable)
{
    CRandom damage(77);
    int accepted = 0;
    for (int round = 0; round < 300; ++round) {
        InPlay g(round % 2 ? kDoublePack : kPartnershipAuction);
        std::vector<uint8_t> bytes = SaveBytes(g.engine);
        // Mostly the small fields around the tail, sometimes anywhere.
        game_test::FlipBytes(bytes, damage, kTail - 96, 96 + 32 + 24);
        InPlay other;
        const std::vector<uint8_t> before = SaveBytes(other.engine);
        CBlockReader in(bytes);
        if (!other.engine.Load(in)) {
            EXPECT_EQ(SaveBytes(other.engine), before) << round;
            continue;
        }
        ++accepted;
        CPinochleEngine& e = other.engine;
        for (int seat = 0; seat < 4; ++seat) {
            const CCard c = e.ChooseCard(seat);
            // Damage can leave a seat with nothing to choose, so an invalid card is accepted here.
            if (c.IsValid()) {
                EXPECT_TRUE(e.IsLegalPlay(seat, c)) << round;
            }
            e.DecideBid(seat);
            e.DecideTrump(seat);
            // The seat number doubles as the trump, which covers all four suits; the results are
            // not checked.
            e.ComputeMeld(seat, seat);
        }
        e.ExposeMelds();
        e.ScoreHand();
        PinochleGameWinner(e);
    }
    // If all blocks were refused, the checks above would never run and the test would prove
    // nothing.
    EXPECT_GT(accepted, 0);
}

} // namespace
