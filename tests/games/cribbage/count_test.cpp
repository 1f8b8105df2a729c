/*
 * Checks the scoring of cribbage hands in three ways: totals over all deals against the known
 * distribution, point-by-point breakdowns of named hands, and a count made after cards have been
 * pegged. The first test calls the counting function directly, while the others go through the
 * engine, which finds the cards of a seat or the crib itself.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>

#include "crib_fixture.h"

namespace {

// Every four-card hand with every one of the 48 starters left, counted as a hand.
// Under the sanitizers the hands are sampled so the suite stays quick there.
TEST(CribbageCount, DistributionOverEveryHandAndStarter)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // There are 270725 four-card hands, so a step of 13 keeps 20825 of them, or 999600 counts with
    // 48 starters each.
    const int step = 13;
#else
    const int step = 1;
#endif
    // One slot for each score from 0 to 29. The range assertions in the loop come before the
    // increment, so a wrong score cannot write outside the array.
    std::array<int64_t, 30> histogram{};
    int64_t cases = 0;
    int64_t total = 0;
    int handNumber = 0;
    CCard hand[4];
    int breakdown[kCribBreakdownSize];
    for (int a = 0; a < 52; ++a)
        for (int b = a + 1; b < 52; ++b)
            for (int c = b + 1; c < 52; ++c)
                for (int d = c + 1; d < 52; ++d) {
                    // The number goes up for skipped hands as well, which spreads the sample
                    // evenly over the whole enumeration.
                    if (handNumber++ % step != 0)
                        continue;
                    hand[0] = CCard::FromIndex(a);
                    hand[1] = CCard::FromIndex(b);
                    hand[2] = CCard::FromIndex(c);
                    hand[3] = CCard::FromIndex(d);
                    for (int s = 0; s < 52; ++s) {
                        if (s == a || s == b || s == c || s == d)
                            continue;
                        const int points =
                            CribbageCountCards(hand, 4, CCard::FromIndex(s), false, breakdown);
                        ASSERT_GE(points, 0);
                        ASSERT_LE(points, 29);
                        ++histogram[points];
                        total += points;
                        ++cases;
                    }
                }

    // No cribbage hand can score these totals, so the check holds for a sample as well as for the
    // full run.
    for (int impossible : {19, 25, 26, 27})
        EXPECT_EQ(histogram[impossible], 0) << impossible;
    const double mean = static_cast<double>(total) / static_cast<double>(cases);
    if (step == 1) {
        // The well-known distribution of cribbage hands.
        const std::array<int64_t, 30> known = {
            1009008, 99792, 2813796, 505008, 2855676, 697508, 1800268, 751324, 1137236, 361224,
            388740,  51680, 317340,  19656,  90100,   9168,   58248,   11196,  2708,    0,
            8068,    2496,  444,     356,    3680,    0,      0,       0,      76,      4};
        // 270725 hands times 48 starters.
        EXPECT_EQ(cases, 12994800);
        for (int i = 0; i < 30; ++i)
            EXPECT_EQ(histogram[i], known[i]) << "hands scoring " << i;
        EXPECT_NEAR(mean, 4.7692, 0.0001);
    } else {
        // A sample only comes near the true mean, so the tolerance is wider and the exact
        // histogram is not compared.
        EXPECT_NEAR(mean, 4.77, 0.1);
    }
}

struct NamedHand
{
    const char* name;
    int who; // 0 a hand, -1 the crib
    std::array<const char*, 4> cards;
    const char* starter;
    std::array<int, kCribBreakdownSize> breakdown; // nobs, pairs, runs, flush, fifteens
};

TEST(CribbageCount, NamedHandsThroughTheRecords)
{
    // In the 29 hand the Jack matches the starter's suit for 1, four Fives make six pairs for 12,
    // and eight fifteens give 16. The triple run has three Threes for 6, three runs of three for
    // 9, and three fifteens, each leaving out one Three, for 6. Four cards of a suit score in a
    // hand but not in the crib, which needs the starter to match too.
    const NamedHand cases[] = {
        {"the 29 hand", 0, {"5C", "5D", "5S", "JH"}, "5H", {1, 12, 0, 0, 16}},
        {"double-double run", 0, {"3C", "4D", "4S", "5H"}, "5C", {0, 4, 12, 0, 0}},
        {"four-card flush in a hand", 0, {"2H", "6H", "8H", "QH"}, "KS", {0, 0, 0, 4, 0}},
        {"four-card flush in the crib", -1, {"2H", "6H", "8H", "QH"}, "KS", {0, 0, 0, 0, 0}},
        {"five-card flush in the crib", -1, {"2H", "6H", "8H", "QH"}, "KH", {0, 0, 0, 5, 0}},
        {"nobs", 0, {"JS", "2C", "4D", "9H"}, "KS", {1, 0, 0, 0, 2}},
        {"jack of another suit is no nobs", 0, {"JS", "2C", "4D", "9H"}, "KD", {0, 0, 0, 0, 2}},
        {"ace low run", 0, {"AC", "2D", "3S", "8H"}, "KD", {0, 0, 3, 0, 2}},
        {"queen king ace is no run", 0, {"QC", "KD", "AS", "8H"}, "2D", {0, 0, 0, 0, 0}},
        {"triple run", 0, {"3C", "3D", "3S", "4H"}, "5D", {0, 6, 9, 0, 6}},
        {"nothing at all", 0, {"2C", "4D", "6S", "8H"}, "KD", {0, 0, 0, 0, 0}},
    };
    for (const NamedHand& h : cases) {
        CribTable t;
        t.engine.ClearHand(1);
        // The crib is filled directly, without any discards, and CountHand is told to read it by
        // the same -1.
        if (h.who == -1) {
            for (const char* c : h.cards)
                t.engine.GetCrib().AddCard(C(c));
        } else {
            t.Give(0, {h.cards[0], h.cards[1], h.cards[2], h.cards[3]});
        }
        int breakdown[kCribBreakdownSize];
        const int total = t.engine.CountHand(h.who, C(h.starter), breakdown);
        int sum = 0;
        for (int i = 0; i < kCribBreakdownSize; ++i) {
            EXPECT_EQ(breakdown[i], h.breakdown[i]) << h.name << " field " << i;
            sum += h.breakdown[i];
        }
        // The total must be the sum of the fields, so points cannot be added without appearing in
        // the breakdown.
        EXPECT_EQ(total, sum) << h.name;
    }
}

// Cards pegged away still count: the count reads the dealt cards, not the held ones.
TEST(CribbageCount, PeggedCardsStillCount)
{
    CribTable t;
    t.engine.ClearHand(1);
    t.Give(0, {"5C", "5D", "5S", "JH"});
    t.Give(1, {"KC", "KD", "KS", "KH"});
    // The table's starter differs from the one passed to CountHand on purpose. With 2C the hand
    // would score 14; the expected 29 needs the 5H argument.
    t.engine.SetStarter(C("2C"));
    // After these two plays only 5D and 5S are still held. Counting those with the 5H starter
    // would give 8, so 29 shows that the played cards are included.
    ASSERT_TRUE(t.engine.PlayCard(0, C("5C")));
    ASSERT_TRUE(t.engine.PlayCard(0, C("JH")));
    int breakdown[kCribBreakdownSize];
    EXPECT_EQ(t.engine.CountHand(0, C("5H"), breakdown), 29);
}

} // namespace
