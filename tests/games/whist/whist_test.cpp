/*
 * Checks the Whist engine on hand-built positions: the deal, trump play, scoring, the computer's
 * choice of cards, and saving and loading. Most tests build a table with a chosen skill,
 * partnership mode and trump, give seats their cards, start a trick and then ask the engine for a
 * verdict or a card. States that would take long to reach by play are written straight into the
 * bytes of a saved block, which is then loaded again. Those tests therefore depend on the exact
 * layout of the block.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../common/HandTable.h"
#include "../spades/TrickSim.h"
#include "games/whist/WhistEngine.h"

namespace {

// A table ready for play without a deal. The rules are applied before the hand starts, and the
// trump is set by hand because no dealer's card is turned up here. Tests then fill only the seats
// they need.
struct WhistTable : game_test::HandTable<CWhistEngine>
{
    explicit WhistTable(int skill = 1, int teamPlay = 1, int trump = kHearts) : HandTable(5, skill)
    {
        WhistRules rules;
        rules.teamPlay = teamPlay;
        engine.ApplyRules(rules);
        engine.StartHand(3);
        engine.SetTrump(trump);
    }
};

// Byte offsets into a saved block, where each seat has a 32-bit integer. Tricks of seat s are at
// 44 + 4 * s, so seat 2 is at 52. A change in the block's layout has to be followed here.
constexpr size_t kTotalsAt = 12, kTricksAt = 44;

} // namespace

TEST(WhistEngine, DealTurnsTheDealersLastCard)
{
    WhistTable t;
    // All four deals run on the same table, so each one must also clear the hands of the deal
    // before, or the counts would pass 13.
    for (int dealer = 0; dealer < 4; ++dealer) {
        const CCard trump = t.engine.Deal(dealer);
        ASSERT_TRUE(trump.IsValid());
        EXPECT_EQ(t.engine.GetTrump(), trump.suit);
        EXPECT_TRUE(t.engine.GetPlayer(dealer)->HasCard(trump));
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(t.engine.GetPlayer(s)->GetCardCount(), 13);
    }
    // The seat after the dealer leads, and after seat 3 the count wraps round to seat 0.
    EXPECT_EQ(WhistFirstLeader(3), 0);
}

TEST(WhistEngine, TrumpBeatsTheLedSuitAndMayBeLedAnyTime)
{
    WhistTable t(1, 1, kClubs);
    // The ace of diamonds gives seat 0 another suit to lead, so the trump lead is not legal merely
    // for want of anything else.
    t.Hand(0, "AD 2C 3C 4C 5C 6C 7C 8C 9C TC JC QC KC");
    t.Hand(1, "2C 5H");
    t.engine.StartTrick(0);
    EXPECT_TRUE(t.engine.IsLegalPlay(0, Card("2C"))); // trump lead on the first trick
    WhistTable u(1, 1, kClubs);
    u.Hand(0, "AD");
    // Seat 1 has no diamond and is free to trump. Its two, the lowest club, must beat the led ace,
    // while seat 2 still follows with its diamond in the unfinished trick.
    u.Hand(1, "2C 5H");
    u.Hand(2, "3D");
    u.Trick(0, {"AD", "2C"});
    EXPECT_EQ(u.engine.TrickWinner(), 1);
    EXPECT_TRUE(u.engine.IsLegalPlay(2, Card("3D")));
}

TEST(WhistEngine, ScoringTable)
{
    struct Case
    {
        const char* name;
        int team;
        int32_t tricks[4];
        int32_t gained[4];
    };
    // A side scores its tricks above six, a solo seat those above three. In "seven against six"
    // seats 0 and 2 hold 3 + 4 = 7 tricks, so seat 0 gains 1 and seat 2, its partner, shows 0.
    const Case cases[] = {
        {"team takes all 13", 1, {7, 0, 6, 0}, {7, 0, 0, 0}},
        {"seven against six", 1, {3, 3, 4, 3}, {1, 0, 0, 0}},
        {"team 2 wins", 1, {2, 5, 2, 4}, {0, 3, 0, 0}},
        {"solo", 0, {4, 4, 3, 2}, {1, 1, 0, 0}},
        {"solo big hand", 0, {9, 2, 1, 1}, {6, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        WhistTable t(1, c.team);
        // The trick counts go in through a saved block, which spares playing 13 tricks. The totals
        // of a new table must be zero, since the gain is compared with the whole total.
        std::vector<uint8_t> b = t.Bytes();
        for (int s = 0; s < 4; ++s)
            game_test::PutInt32(b, kTricksAt + 4 * s, c.tricks[s]);
        CBlockReader in(b);
        ASSERT_TRUE(t.engine.Load(in));
        t.engine.ScoreHand();
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(t.engine.GetTotal(s), c.gained[s]) << c.name << " seat " << s;
    }
    // Solo totals 7, 7, 5, 3 to 7: shared highest, play on. Team 7 at once ends a game.
    const int32_t shared[4] = {7, 7, 5, 3};
    EXPECT_EQ(TrickGameWinner(shared, false, 7), -1);
    const int32_t team[4] = {7, 0, 0, 0};
    EXPECT_EQ(TrickGameWinner(team, true, 7), 0);
}

TEST(WhistPlay, TrumpLead)
{
    // An Expert with the ace and king among five trumps leads the ace.
    WhistTable t(2, 1, kHearts);
    t.Hand(0, "AH KH 5H 4H 3H 2C 3C 4C 2D 3D 4D 2S 3S");
    t.engine.StartTrick(0);
    EXPECT_EQ(t.engine.ChooseTrumpLead(0), Card("AH"));
    EXPECT_EQ(t.engine.ChooseLead(0), Card("AH"));

    // Four trumps, nothing in danger: the share of 4 needs five, so no trump lead, and the
    // seat cashes a side master instead.
    WhistTable four(2, 1, kHearts);
    four.Hand(0, "AH KH 5H 4H AC 3C 4C 2D 3D 4D 2S 3S 4S");
    four.engine.StartTrick(0);
    EXPECT_TRUE(four.engine.ChooseTrumpLead(0).IsEmpty());
    EXPECT_EQ(four.engine.ChooseLead(0), Card("AC"));

    // Both opponents known void in trump: no trump lead.
    WhistTable v(2, 1, kHearts);
    v.Hand(0, "AH KH 5H 4H 3H 2C 3C 4C 2D 3D 4D 2S");
    v.Hand(1, "5C");
    v.Hand(3, "6C");
    v.Hand(2, "7C");
    v.Trick(2, {"7C"});
    // The known voids form a table of four seats by four suits, 4 bytes an entry, starting at byte
    // 60. Seat 1's row begins at 60 + 16 = 76 and seat 3's at 60 + 48 = 108.
    v.Patch({{60 + 4 * (1 * 4 + kHearts), 1}, {60 + 4 * (3 * 4 + kHearts), 1}});
    v.engine.StartTrick(0);
    EXPECT_TRUE(v.engine.ChooseTrumpLead(0).IsEmpty());

    // A Beginner may cash a master trump in the suit loop; higher skills skip trump there.
    WhistTable b(0, 1, kHearts);
    b.Hand(0, "AH 5C");
    b.engine.StartTrick(0);
    EXPECT_EQ(b.engine.ChooseLead(0), Card("AH"));
    WhistTable i(1, 1, kHearts);
    i.Hand(0, "AH 5C");
    i.engine.StartTrick(0);
    EXPECT_EQ(i.engine.ChooseLead(0), Card("5C"));
}

TEST(WhistPlay, PartnerWinningLastSeatDiscards)
{
    WhistTable t(2, 1, kSpades);
    t.Hand(0, "4D");
    t.Hand(1, "KD");
    t.Hand(2, "5D");
    t.Hand(3, "AD 3D");
    t.Trick(0, {"4D", "KD", "5D"});
    // Seat 1, the partner, already wins with the king and nobody plays after seat 3, so the ace is
    // kept and the three goes.
    EXPECT_EQ(t.engine.ChooseFollow(3), Card("3D"));
}

TEST(WhistEngine, BlockRoundTripAndRefusals)
{
    WhistTable t;
    t.engine.Deal(1);
    t.engine.StartTrick(2);
    ASSERT_TRUE(t.engine.ChooseLead(2).IsValid());
    const std::vector<uint8_t> bytes = t.Bytes();
    ASSERT_EQ(bytes.size(), 7040u);
    WhistTable other;
    CBlockReader in(bytes);
    ASSERT_TRUE(other.engine.Load(in));
    EXPECT_EQ(other.Bytes(), bytes);
    const std::vector<uint8_t> before = other.Bytes();
    const size_t trumpAt = bytes.size() - 4;
    // Each value lies outside its field's range: suits 4 and -2, negative numbers, and 14 tricks
    // in a hand of 13. A refused load must leave the engine byte for byte as it was, so a
    // half-applied block fails here too.
    for (const auto& [at, value] : std::vector<std::pair<size_t, int32_t>>{
             {trumpAt, 4}, {trumpAt, -2}, {0, -1}, {kTotalsAt, -3}, {kTricksAt, 14}}) {
        std::vector<uint8_t> b = bytes;
        game_test::PutInt32(b, at, value);
        CBlockReader r(b);
        EXPECT_FALSE(other.engine.Load(r)) << at << " = " << value;
        EXPECT_EQ(other.Bytes(), before);
    }
    // The two integers before the trump are set to 0 and 3, and the engine must still report a
    // winning score of 7 and team play as 1.
    t.Patch({{trumpAt - 8, 0}, {trumpAt - 4, 3}});
    EXPECT_EQ(t.engine.GetWinningScore(), 7);
    EXPECT_EQ(t.engine.GetTeamPlay(), 1);
}

TEST(WhistEngine, DamagedBlocksAreRefusedOrPlayable)
{
    CheckDamagedBlocks<CWhistEngine>(13, SanitizerScaled(3000));
}
