/*
 * Plays hand-built cribbage positions card by card and checks the score, count, go marker and next
 * player. Hands are filled directly, so no result depends on a shuffle. PlayCard lays a card and
 * scores fifteens, pairs and runs at once; CribbageAfterPlay then adds the points for 31 or the
 * last card and names the next player. CribbageCloseSequence settles a sequence nobody can
 * continue and puts the count back to 0. The last tests cover the score cap, option values and the
 * order of counting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "crib_fixture.h"
#include "games/cribbage/CribbageRules.h"

namespace {

struct PegCase
{
    const char* name;
    std::vector<const char*> cards;
    std::vector<int> points; // for each card: its pegging points plus a 31
};

// One player pegs the whole sequence (the other holds a card it never plays, so no
// last-card point gets in the way); each card's points are its score change.
TEST(CribbagePegging, PointsPerCard)
{
    // Points add up when one card does several things: the third five brings the count to 15 (2)
    // and makes three of a kind (6), so 8. In the run of seven, the five makes 15 and a run of
    // five, so 2 + 5 = 7. After 4 6 6 a five scores nothing: the last three cards are 6 6 5, and
    // the last four hold two sixes.
    const PegCase cases[] = {
        {"four fives", {"5C", "5D", "5S", "5H"}, {0, 2, 8, 12}},
        {"fifteen and a run of three", {"4C", "6D", "5S"}, {0, 0, 5}},
        {"a repeated six breaks the run", {"4C", "6D", "6S", "5H"}, {0, 0, 2, 0}},
        {"runs out of order", {"3C", "5D", "4S", "2H"}, {0, 0, 3, 4}},
        {"ace two three", {"AC", "2D", "3S"}, {0, 0, 3}},
        {"queen king ace is no run", {"QC", "KD", "AS"}, {0, 0, 0}},
        {"a pair making 31", {"5C", "KD", "8S", "8H"}, {0, 2, 0, 4}},
        {"a run of seven", {"AC", "2D", "3S", "4H", "5C", "6D", "7S"}, {0, 0, 3, 4, 7, 6, 7}},
        {"a run broken then rebuilt", {"7C", "8D", "7S", "6H"}, {0, 2, 0, 3}},
    };
    for (const PegCase& pc : cases) {
        CribTable t;
        t.engine.ClearHand(0);
        int flags[52] = {};
        for (const char* c : pc.cards)
            flags[C(c).Index()] = 1;
        flags[C("KC").Index()] = 1; // kept back
        t.engine.SetHand(0, flags);
        t.Give(1, {"QH"});
        for (size_t i = 0; i < pc.cards.size(); ++i) {
            const int before = t.engine.GetScore(0);
            // PlayCard does not check whose turn it is, which lets player 0 lay the whole sequence
            // alone.
            ASSERT_TRUE(t.engine.PlayCard(0, C(pc.cards[i]))) << pc.name << " card " << i;
            // The score is read after this call because the 2 points for 31 come from it: 8H on 5C
            // KD 8S earns 2 for the pair and 2 here.
            CribbageAfterPlay(t.engine, 0);
            EXPECT_EQ(t.engine.GetScore(0) - before, pc.points[i]) << pc.name << " card " << i;
        }
    }
}

TEST(CribbagePegging, IfPlayedMatchesPlaying)
{
    CribTable t;
    t.engine.ClearHand(0);
    t.Give(0, {"4C", "6D", "6S", "5H", "5C"});
    ASSERT_TRUE(t.engine.PlayCard(0, C("4C")));
    ASSERT_TRUE(t.engine.PlayCard(0, C("6D")));
    // 4 6 5 is a run although out of order, so 3; the 2 points for reaching 15 are not part of
    // this result.
    EXPECT_EQ(t.engine.RunIfPlayed(C("5H")), 3);
    EXPECT_EQ(t.engine.PairsIfPlayed(C("6S")), 2);
    ASSERT_TRUE(t.engine.PlayCard(0, C("6S")));
    EXPECT_EQ(t.engine.RunIfPlayed(C("5H")), 0);
    EXPECT_EQ(t.engine.PeggingPairs(), 2);
}

// A card that does not fit, a card not held and a ninth card are all refused.
TEST(CribbagePegging, RefusedPlaysChangeNothing)
{
    CribTable t;
    t.engine.ClearHand(0);
    t.Give(0, {"AC", "AD", "AS", "AH", "2C", "2D", "2S", "2H", "3C", "KD", "KH", "KS"});
    // A nine would fit the count of 0, so not holding it is the reason for the refusal.
    EXPECT_FALSE(t.engine.PlayCard(0, C("9C"))) << "not held";
    for (const char* c : {"KD", "KH", "KS"})
        ASSERT_TRUE(t.engine.PlayCard(0, C(c)));
    EXPECT_FALSE(t.engine.PlayCard(0, C("2C"))) << "32 does not fit";
    EXPECT_EQ(t.engine.GetCount(), 30);

    t.engine.ResetSequence();
    // These eight cards add up to 4 * 1 + 4 * 2 = 12, so the sequence fills up far below 31 and
    // the hand is left with just the 3C.
    for (const char* c : {"AC", "AD", "AS", "AH", "2C", "2D", "2S", "2H"})
        ASSERT_TRUE(t.engine.PlayCard(0, C(c)));
    EXPECT_EQ(t.engine.GetSequenceLength(), CCribbageEngine::kSequenceSlots);
    // The three would fit the count (15) but the sequence has no ninth place.
    EXPECT_FALSE(t.engine.CanPlay(0));
    EXPECT_FALSE(t.engine.PlayCard(0, C("3C")));
    EXPECT_EQ(t.engine.GetSequenceLength(), CCribbageEngine::kSequenceSlots);
    EXPECT_EQ(t.engine.GetCount(), 12);
}

TEST(CribbagePegging, CribTakesOnlyWhatTheHandGaveUp)
{
    CribTable t;
    t.engine.ClearHand(0);
    t.Give(0, {"AC", "2D", "3S", "4H", "5C", "6D"});
    EXPECT_FALSE(t.engine.DiscardToCrib(0, C("KH"))) << "not in the hand";
    // Suits run from 0 to 3, so suit 7 names no card.
    EXPECT_FALSE(t.engine.DiscardToCrib(0, CCard(7, 2))) << "not a card";
    EXPECT_EQ(t.engine.GetCrib().GetCardCount(), 0);
    EXPECT_TRUE(t.engine.DiscardToCrib(0, C("AC")));
    EXPECT_FALSE(t.engine.DiscardToCrib(0, C("AC"))) << "already given";
    EXPECT_EQ(t.engine.GetCrib().GetCardCount(), 1);
    // A discard also takes back the hand's dealt mark, so the card counts as the crib's and not as
    // both.
    EXPECT_FALSE(t.engine.GetHand(0)->WasDealt(C("AC")));
    EXPECT_TRUE(t.engine.GetCrib().WasDealt(C("AC")));
}

// The go: the other player keeps playing, then the go point and the new lead.
TEST(CribbageReferee, AfterAGoTheOtherKeepsPlaying)
{
    CribTable t;
    t.engine.ClearHand(0);
    t.Give(0, {"KC", "QC", "3D", "4D"});
    t.Give(1, {"KD", "9H", "8H", "2S"});
    ASSERT_TRUE(t.engine.PlayCard(1, C("KD")));
    EXPECT_EQ(CribbageAfterPlay(t.engine, 1).next, 0);
    ASSERT_TRUE(t.engine.PlayCard(0, C("KC")));
    EXPECT_EQ(CribbageAfterPlay(t.engine, 0).next, 1);
    ASSERT_TRUE(t.engine.PlayCard(1, C("9H"))); // 29: nothing of player 0 fits
    CribbageAfterCard after = CribbageAfterPlay(t.engine, 1);
    EXPECT_TRUE(after.otherSaysGo);
    EXPECT_EQ(after.next, 1);
    // The marker holds the player who said go, and -1 when no go stands.
    EXPECT_EQ(t.engine.GetGoMarker(), 0);
    EXPECT_FALSE(CribbageNobodyCanPlay(t.engine));
    // While the go stands the player stays on; a 31 then clears it.
    ASSERT_TRUE(t.engine.PlayCard(1, C("2S")));
    after = CribbageAfterPlay(t.engine, 1);
    EXPECT_EQ(after.thirtyOne, 2);
    EXPECT_EQ(after.next, 0);
    EXPECT_EQ(t.engine.GetGoMarker(), -1);
}

TEST(CribbageReferee, StuckScoresTheGoAndTheGoSayerLeads)
{
    CribTable t;
    t.engine.ClearHand(0);
    t.Give(0, {"KC", "QC"});
    t.Give(1, {"KD", "9H", "3S"});
    ASSERT_TRUE(t.engine.PlayCard(1, C("KD")));
    ASSERT_TRUE(t.engine.PlayCard(0, C("KC")));
    ASSERT_TRUE(t.engine.PlayCard(1, C("9H"))); // 29
    CribbageAfterCard after = CribbageAfterPlay(t.engine, 1);
    ASSERT_TRUE(after.otherSaysGo);
    ASSERT_TRUE(CribbageNobodyCanPlay(t.engine));
    // Read after CribbageAfterPlay, so the difference below is the go point alone.
    const int before = t.engine.GetScore(1);
    const CribbageStuck stuck = CribbageCloseSequence(t.engine, after.next);
    EXPECT_EQ(stuck.goScorer, 1);
    EXPECT_EQ(t.engine.GetScore(1) - before, 1);
    EXPECT_EQ(stuck.next, 0) << "the go-sayer leads";
    EXPECT_EQ(t.engine.GetCount(), 0);
    EXPECT_EQ(t.engine.GetGoMarker(), -1);
}

TEST(CribbageReferee, ThirtyOneClearsTheGoAndTheOtherLeadsWithoutAPoint)
{
    CribTable t;
    t.engine.ClearHand(0);
    t.Give(0, {"KC", "AC", "5D"});
    t.Give(1, {"KD", "KH", "2S"});
    ASSERT_TRUE(t.engine.PlayCard(0, C("KC")));
    CribbageAfterPlay(t.engine, 0);
    ASSERT_TRUE(t.engine.PlayCard(1, C("KD")));
    CribbageAfterPlay(t.engine, 1);
    ASSERT_TRUE(t.engine.PlayCard(0, C("AC")));
    CribbageAfterPlay(t.engine, 0);
    // Read here to leave out the pair of kings player 1 has already scored.
    const int before = t.engine.GetScore(1);
    ASSERT_TRUE(t.engine.PlayCard(1, C("KH"))); // 31
    const CribbageAfterCard after = CribbageAfterPlay(t.engine, 1);
    EXPECT_EQ(after.thirtyOne, 2);
    EXPECT_EQ(after.next, 0);
    EXPECT_EQ(t.engine.GetScore(1) - before, 2);
    // The count stays at 31 until the sequence is closed, so neither the 5D nor the 2S fits.
    ASSERT_TRUE(CribbageNobodyCanPlay(t.engine));
    const int total = t.engine.GetScore(0) + t.engine.GetScore(1);
    const CribbageStuck stuck = CribbageCloseSequence(t.engine, after.next);
    // With no go standing, closing pays nobody: the 31 has already earned its 2 points.
    EXPECT_EQ(stuck.goScorer, -1);
    EXPECT_EQ(t.engine.GetScore(0) + t.engine.GetScore(1), total);
    EXPECT_EQ(stuck.next, 0);
}

TEST(CribbageReferee, LastCardScoresOneUnlessItMadeThirtyOne)
{
    for (bool thirtyOne : {false, true}) {
        // K K 5 makes 25, so the six reaches 31 and the ace stops at 26.
        const char* last = thirtyOne ? "6H" : "AH";
        CribTable t;
        t.engine.ClearHand(0);
        t.Give(0, {"KC", "5C"});
        t.Give(1, {"KD", last});
        for (const auto& [player, card] :
             std::vector<std::pair<int, const char*>>{{0, "KC"}, {1, "KD"}, {0, "5C"}}) {
            ASSERT_TRUE(t.engine.PlayCard(player, C(card)));
            CribbageAfterPlay(t.engine, player);
        }
        const int before = t.engine.GetScore(1);
        ASSERT_TRUE(t.engine.PlayCard(1, C(last)));
        const CribbageAfterCard after = CribbageAfterPlay(t.engine, 1);
        EXPECT_TRUE(CribbagePeggingDone(t.engine));
        EXPECT_EQ(after.lastCard, thirtyOne ? 0 : 1);
        EXPECT_EQ(after.thirtyOne, thirtyOne ? 2 : 0);
        EXPECT_EQ(t.engine.GetScore(1) - before, thirtyOne ? 2 : 1);
    }
}

TEST(CribbageRules, ScoresStopAtTheCap)
{
    CribTable t;
    t.engine.ClearHand(1);
    // One point short of the cap, so the jack's 2 points count as 1.
    t.engine.AddScore(1, 120);
    t.engine.SetStarter(C("JS")); // his heels for the dealer
    EXPECT_EQ(t.engine.GetScore(1), 121);
    EXPECT_EQ(CribbageWinner(t.engine), 1);

    CribTable s;
    s.engine.SetGameLength(1);
    s.engine.AddScore(0, 55);
    // 55 + 12 = 67 is held at 61, the cap of the short game.
    s.engine.AddScore(0, 12);
    EXPECT_EQ(s.engine.GetScore(0), 61);
    EXPECT_EQ(CribbageWinner(s.engine), 0);
    EXPECT_EQ(CribbageNextGameDealer(0), 1);
}

TEST(CribbageRules, OptionsAreNormalised)
{
    struct Case
    {
        // Values out of range on either side become the highest option, not the nearest: board -1
        // turns into 2, not 0.
        int board, options, wantBoard, wantOptions;
    } cases[] = {{0, 0, 0, 0}, {1, 1, 1, 1}, {2, 0, 2, 0}, {7, 5, 2, 1}, {-1, -3, 2, 1}};
    for (const Case& c : cases) {
        CribbageRules r{c.board, c.options};
        r.Normalise();
        EXPECT_EQ(r.boardOption, c.wantBoard) << c.board;
        EXPECT_EQ(r.cribbageOptions, c.wantOptions) << c.options;
    }
    CribTable t;
    t.engine.SetGameLength(9);
    EXPECT_EQ(t.engine.GetGameLength(), 1);
    EXPECT_EQ(t.engine.GetScoreCap(), 61);
}

TEST(CribbageRules, CountingOrderIsPoneDealerCrib)
{
    // -1 stands for the crib, whose points go to the dealer.
    EXPECT_EQ(CribbageCountOrder(0), (std::array<int, 3>{1, 0, -1}));
    EXPECT_EQ(CribbageCountOrder(1), (std::array<int, 3>{0, 1, -1}));
    EXPECT_EQ(CribbageCountOwner(-1, 1), 1);
    EXPECT_EQ(CribbageCountOwner(0, 1), 0);
}

} // namespace
