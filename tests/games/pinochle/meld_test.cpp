/*
 * Prices melds for a given trump and checks the three things that come out: the value, the meld
 * flags and the card counts shown to the other seats. A table of hands drives one loop, in which
 * seat 0 gets the cards, ComputeMeld returns the value and sets the flags, and ExposeMelds then
 * fills the records that GetKnownHeld reads. The trump has to be set and the other seats evaluated
 * before the melds are exposed. A second test evaluates one hand under two trumps to show that
 * flags do not carry over.
 */
#include <gtest/gtest.h>

#include <utility>

#include "pin_fixture.h"

namespace {

// One row of the table: seat 0's hand and trump, and the results it must give. Values add up
// across melds, so a run (150) with a second royal marriage (40) is written as 190.
struct MeldCase
{
    const char* name;
    int gameType;
    int trump;
    std::vector<const char*> hand;
    int value;
    std::vector<int> flags;                         // every flag set, no other
    std::vector<std::pair<const char*, int>> known; // what the other seats learn
};

TEST(PinochleMeld, Cases)
{
    const MeldCase cases[] = {
        {"run with the second royal marriage",
         kPartnershipAuction,
         kHearts,
         {"AH", "TH", "KH", "QH", "JH", "KH", "QH"},
         190,
         {3, 7},
         {{"KH", 2}, {"QH", 2}, {"AH", 1}, {"TH", 1}, {"JH", 1}}},
        {"double run, no royal marriage",
         kPartnershipAuction,
         kHearts,
         {"AH", "TH", "KH", "QH", "JH", "AH", "TH", "KH", "QH", "JH"},
         1500,
         {2},
         {{"KH", 2}, {"AH", 2}}},
        {"royal marriage, never a plain one",
         kPartnershipAuction,
         kSpades,
         {"KS", "QS", "9C"},
         40,
         {7},
         {{"KS", 1}, {"QS", 1}, {"9C", 0}}},
        {"plain marriages once and twice",
         kPartnershipAuction,
         kSpades,
         {"KC", "QC", "KD", "KD", "QD", "QD"},
         60,
         {20 + kClubs, 16 + kDiamonds},
         {{"KC", 1}, {"KD", 2}, {"QD", 2}}},
        {"kings around with the run's king known once",
         kPartnershipAuction,
         kHearts,
         {"AH", "TH", "KH", "QH", "JH", "KC", "KD", "KS"},
         230,
         {3, 31},
         {{"KH", 1}, {"KC", 1}, {"QH", 1}}},
        {"double aces and a pinochle with dix",
         kPartnershipAuction,
         kClubs,
         {"AC", "AC", "AD", "AD", "AS", "AS", "AH", "AH", "QS", "JD", "9C"},
         1000 + 40 + 10,
         {26, 43, 45},
         {{"AS", 2}, {"QS", 1}, {"JD", 1}, {"9C", 1}}},
        {"double pinochle, two dix",
         kPartnershipAuction,
         kDiamonds,
         {"QS", "QS", "JD", "JD", "9D", "9D"},
         320,
         {42, 44},
         {{"QS", 2}, {"JD", 2}, {"9D", 2}}},
        {"double-pack two runs and two royal marriages beyond",
         kDoublePack,
         kSpades,
         {"KS", "KS", "KS", "KS", "QS", "QS", "QS", "QS", "AS", "AS", "TS", "TS", "JS", "JS"},
         1580,
         {2, 6},
         {{"KS", 4}, {"QS", 4}, {"AS", 2}, {"JS", 2}}},
        {"double-pack triple pinochle",
         kDoublePack,
         kClubs,
         {"QS", "QS", "QS", "JD", "JD", "JD", "JD"},
         450,
         {41},
         {{"QS", 3}, {"JD", 3}}},
        {"double-pack quadruple run, nothing beyond",
         kDoublePack,
         kHearts,
         {"AH", "AH", "AH", "AH", "TH", "TH", "TH", "TH", "KH", "KH",
          "KH", "KH", "QH", "QH", "QH", "QH", "JH", "JH", "JH", "JH"},
         3000,
         {0},
         {{"KH", 4}, {"JH", 4}}},
        {"double-pack arounds three and one times",
         kDoublePack,
         kHearts,
         {"AC", "AC", "AC", "AD", "AD", "AD", "AS", "AS", "AS", "AH", "AH", "AH", "JC", "JD", "JS",
          "JH"},
         1500 + 40,
         {25, 39},
         {{"AC", 3}, {"JH", 1}}},
        {"double-pack marriages by count",
         kDoublePack,
         kHearts,
         {"KC", "KC", "KC", "QC", "QC", "QC", "KD", "QD", "QD"},
         60 + 20,
         {12 + kClubs, 20 + kDiamonds},
         {{"KC", 3}, {"QD", 1}}},
        {"double-pack has no nines, so no dix",
         kDoublePack,
         kHearts,
         {"9H", "9H", "AH"},
         0,
         {},
         {{"9H", 0}, {"AH", 0}}},
    };
    for (const MeldCase& mc : cases) {
        // A new table for each row keeps flags and known cards of the previous hand out of the
        // checks.
        PinTable t(mc.gameType);
        int counts[52] = {};
        for (const char* c : mc.hand)
            ++counts[P(c).Index()];
        t.engine.SetHand(0, counts);
        bool hasRun = false;
        EXPECT_EQ(t.engine.ComputeMeld(0, mc.trump, &hasRun), mc.value) << mc.name;
        bool runFlag = false;
        for (int flag = 0; flag < CPinochleEngine::kMeldFlags; ++flag) {
            const bool want = std::find(mc.flags.begin(), mc.flags.end(), flag) != mc.flags.end();
            EXPECT_EQ(t.engine.GetMeldFlag(0, flag), want) << mc.name << " flag " << flag;
            // Flags 0 to 3 stand for runs, from quadruple (0) to single (3), so hasRun must be
            // true exactly when the row expects one of them.
            runFlag = runFlag || (flag < 4 && want);
        }
        EXPECT_EQ(hasRun, runFlag) << mc.name;

        // ExposeMelds takes no trump argument, so the engine must already hold the same trump that
        // the meld was computed for.
        t.engine.SetTrump(mc.trump);
        for (int seat = 1; seat < 4; ++seat)
            t.engine.EvaluateMeld(seat, mc.trump); // empty hands: nothing to show
        t.engine.ExposeMelds();
        // A card shared by two melds is shown once: the king of hearts in both a run and kings
        // around counts 1. Copies outside a meld stay hidden, so four jacks of diamonds in a
        // triple pinochle show as 3.
        for (const auto& [card, count] : mc.known)
            for (int seat = 0; seat < 4; ++seat)
                EXPECT_EQ(t.engine.GetPlayer(seat)->GetKnownHeld(0, P(card)), count)
                    << mc.name << " " << card << " in the record of seat " << seat;
    }
}

// An evaluation for another trump clears the flags of the last one.
TEST(PinochleMeld, EachEvaluationStartsAfresh)
{
    PinTable t;
    t.Give(0, {"KS", "QS", "KH", "QH"});
    // With spades as trump, KS and QS make the royal marriage (40, flag 7) and KH and QH a plain
    // one (20).
    EXPECT_EQ(t.engine.EvaluateMeld(0, kSpades), 40 + 20);
    EXPECT_TRUE(t.engine.GetMeldFlag(0, 7));
    EXPECT_TRUE(t.engine.GetMeldFlag(0, 20 + kHearts));
    EXPECT_EQ(t.engine.EvaluateMeld(0, kHearts), 40 + 20);
    EXPECT_TRUE(t.engine.GetMeldFlag(0, 20 + kSpades));
    // The total is 60 under both trumps, so a stale flag would not show in the value; this check
    // is what catches it.
    EXPECT_FALSE(t.engine.GetMeldFlag(0, 20 + kHearts));
}

} // namespace
