/*
 * Checks the computer player's cribbage decisions on fixed hands: what it throws into the crib,
 * how it rates discards and run threats, and which card it plays. Each test clears the hand with a
 * chosen dealer, gives exact cards to the seats and then asks the engine for a rating or a move.
 * ChooseDiscards and ChoosePlay also carry out their choice, so the tests check the hands, crib
 * and count afterwards.
 */
#include <gtest/gtest.h>

#include "crib_fixture.h"

namespace {

// Split 9 keeps 0 3 4 5 and throws 1 2: here the two Fives.
constexpr int kThrowFives = 9;

// Seat 0 is always the one rated, so dealer 0 makes the crib its own and dealer 1 makes it the
// opponent's. The cards kept are 2C, 7D, KS and 9H in each call, so two results differ only by
// what the crib adds or costs.
double Rate(int skill, int dealer)
{
    CribTable t(skill, skill);
    t.engine.ClearHand(dealer);
    t.Give(0, {"2C", "5C", "5D", "7D", "KS", "9H"});
    return t.engine.EvaluateSplit(0, kThrowFives);
}

TEST(CribbageComputer, ThrowingTwoFivesIntoTheCrib)
{
    // A Beginner's own crib adds nothing to the kept cards' value.
    const double kept = Rate(0, 0);
    for (int skill = 0; skill <= 2; ++skill)
        EXPECT_DOUBLE_EQ(Rate(skill, 1), kept - 13.0) << "opponent's crib, skill " << skill;
    // Starts at skill 1 because skill 0 with its own crib is the baseline itself.
    for (int skill = 1; skill <= 2; ++skill)
        EXPECT_DOUBLE_EQ(Rate(skill, 0), kept + 5.0) << "own crib, skill " << skill;
}

TEST(CribbageComputer, DiscardsMoveTwoCardsToTheCrib)
{
    CribTable t;
    t.engine.ClearHand(0);
    t.Give(0, {"5C", "5D", "5S", "JH", "KC", "2D"});
    ASSERT_TRUE(t.engine.ChooseDiscards(0));
    EXPECT_EQ(t.engine.GetHand(0)->GetCardCount(), 4);
    EXPECT_EQ(t.engine.GetCrib().GetCardCount(), 2);
    // The three Fives with a ten-card are worth far more than anything else; the
    // King and the Jack rate the same, and the lower split (keeping the King) wins.
    for (const char* c : {"5C", "5D", "5S", "KC"})
        EXPECT_TRUE(t.engine.GetHand(0)->HasCard(C(c))) << c;
}

// Neighbouring ranks rate 2, ranks with one gap rate 1 and wider pairs 0, in either order. Aces
// are low only, so King and Ace rate 0, while Ace-Two and Queen-King still get the full 2 at the
// ends of the ranks.
TEST(CribbageComputer, RunChanceOfTwoDiscards)
{
    struct Case
    {
        const char *a, *b;
        int chance;
    } cases[] = {{"5C", "6D", 2}, {"5C", "7D", 1}, {"AC", "2D", 2}, {"3C", "AD", 1},
                 {"AC", "4D", 0}, {"5C", "9D", 0}, {"KC", "AD", 0}, {"QC", "KD", 2}};
    for (const Case& c : cases)
        EXPECT_EQ(CCribbageEngine::DiscardRunChance(C(c.a), C(c.b)), c.chance) << c.a << " " << c.b;
}

TEST(CribbageComputer, RunThreatNamesTheMissingCard)
{
    CribTable t;
    t.engine.ClearHand(0);
    t.Give(1, {"3C"});
    ASSERT_TRUE(t.engine.PlayCard(1, C("3C")));
    int need = 0;
    // With a Three on the table, a Five leaves room for a Four, which would complete a run of
    // three.
    EXPECT_EQ(t.engine.RunThreat(C("5D"), &need), 3);
    EXPECT_EQ(need, 4);
    EXPECT_EQ(t.engine.RunThreat(C("KD"), &need), 0);
}

TEST(CribbageComputer, AnExpertNeverLeadsAFiveFromFiveFiveKingQueen)
{
    CribTable t;
    t.engine.ClearHand(1);
    t.Give(0, {"5C", "5D", "KS", "QH"});
    // Seat 1 deals, so seat 0 leads. A led Five lets any ten-card make fifteen.
    const CCard led = t.engine.ChoosePlay(0);
    ASSERT_TRUE(led.IsValid());
    EXPECT_NE(led.rank, kFive);
    EXPECT_EQ(t.engine.GetSequenceLength(), 1);
}

struct ReplyCase
{
    const char* name;
    std::vector<const char*> opponentPlays;
    std::vector<const char*> hand;
    const char* expected; // nullptr: go
};

TEST(CribbageComputer, Replies)
{
    // King, King and Six count 26, so a Six would reach 32 and is not allowed, while a Five makes
    // exactly 31.
    const ReplyCase cases[] = {
        {"fifteen with a five", {"KD"}, {"5C", "9S", "QH"}, "5C"},
        {"26 and only a six says go", {"KD", "KH", "6S"}, {"6C"}, nullptr},
        {"26 and a five makes 31", {"KD", "KH", "6S"}, {"5C"}, "5C"},
        {"nothing fits", {"KD", "KH", "6S"}, {"6C", "7C", "9H"}, nullptr},
    };
    for (const ReplyCase& rc : cases) {
        CribTable t;
        t.engine.ClearHand(0);
        // The flags are indexed by card. Seat 1 gets just the cards it then lays down one after
        // another, which PlayCard accepts without a turn by seat 0.
        int flags[52] = {};
        for (const char* c : rc.opponentPlays)
            flags[C(c).Index()] = 1;
        t.engine.SetHand(1, flags);
        for (const char* c : rc.opponentPlays)
            ASSERT_TRUE(t.engine.PlayCard(1, C(c)));
        int mine[52] = {};
        for (const char* c : rc.hand)
            mine[C(c).Index()] = 1;
        t.engine.SetHand(0, mine);
        // Saved before the choice, to show that a go leaves the count alone.
        const int count = t.engine.GetCount();
        const CCard chosen = t.engine.ChoosePlay(0);
        if (rc.expected) {
            EXPECT_EQ(chosen, C(rc.expected)) << rc.name;
            EXPECT_FALSE(t.engine.GetHand(0)->HasCard(chosen)) << rc.name;
        } else {
            EXPECT_TRUE(chosen.IsEmpty()) << rc.name;
            EXPECT_EQ(t.engine.GetCount(), count) << rc.name;
            EXPECT_EQ(t.engine.GetHand(0)->GetCardCount(), static_cast<int>(rc.hand.size()))
                << rc.name;
        }
    }
}

} // namespace
