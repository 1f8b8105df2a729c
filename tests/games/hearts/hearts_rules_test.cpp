/*
 * Checks the plain decisions of Hearts without an engine, a deck or a window: the functions take
 * what they need as arguments, and the answers are compared with fixed ones. The pass direction
 * forms a chain, since the result for one hand goes back in as the previous direction of the next.
 * Normalise edits a HeartsRules in place, so one object can be spoilt and normalised again.
 */
#include <gtest/gtest.h>

#include "games/hearts/HeartsRules.h"

TEST(HeartsRules, PassCyclesOfEachOption)
{
    struct Case
    {
        int options;
        int sequence[7];
    };
    const Case cases[] = {
        {0, {kPassLeft, kPassLeft, kPassLeft, kPassLeft, kPassLeft, kPassLeft, kPassLeft}},
        {1, {kPassLeft, kPassRight, kPassAcross, kPassLeft, kPassRight, kPassAcross, kPassLeft}},
        {2, {kPassLeft, kPassRight, kPassAcross, kPassNone, kPassLeft, kPassRight, kPassAcross}},
        {3, {kPassNone, kPassNone, kPassNone, kPassNone, kPassNone, kPassNone, kPassNone}},
        {7, {kPassLeft, kPassRight, kPassAcross, kPassNone, kPassLeft, kPassRight, kPassAcross}},
    };
    for (const Case& c : cases) {
        int direction = kPassNotYet;
        for (int hand = 0; hand < 7; ++hand) {
            direction = NextHeartsPassDirection(c.options, direction);
            EXPECT_EQ(direction, c.sequence[hand]) << "options " << c.options << " hand " << hand;
        }
    }
    // Play again starts the cycle over with left.
    EXPECT_EQ(NextHeartsPassDirection(2, kPassNotYet), kPassLeft);
}

TEST(HeartsRules, PassTargetsAndFirstLeader)
{
    // Left is one seat up and wraps, so 3 gives 0; across is two up, so 1 gives 3; right is one
    // seat down.
    EXPECT_EQ(HeartsPassTarget(0, kPassLeft), 1);
    EXPECT_EQ(HeartsPassTarget(3, kPassLeft), 0);
    EXPECT_EQ(HeartsPassTarget(1, kPassAcross), 3);
    EXPECT_EQ(HeartsPassTarget(1, kPassRight), 0);
    EXPECT_EQ(HeartsPassTarget(2, kPassNone), 1);

    // Without the deuce rule the seat after the dealer leads, 3 giving 0, and the holder in seat 2
    // is ignored.
    EXPECT_EQ(HeartsFirstLeader(3, false, 2), 0);
    EXPECT_EQ(HeartsFirstLeader(3, true, 2), 2);
    EXPECT_EQ(HeartsFirstLeader(1, true, -1), 2); // nobody holds the deuce
    EXPECT_EQ(HeartsNextDealer(3), 0);
}

TEST(HeartsRules, HandAndGameEnd)
{
    // An empty hand ends the deal whatever the rule says; with 4 cards left it takes both the quit
    // rule and all points taken.
    EXPECT_TRUE(HeartsHandOver(0, false, false));
    EXPECT_FALSE(HeartsHandOver(4, false, true));
    EXPECT_TRUE(HeartsHandOver(4, true, true));
    EXPECT_FALSE(HeartsHandOver(4, true, false));

    struct Case
    {
        int32_t totals[4];
        int winner;
    };
    // A winner needs some total at 100 or more and one single lowest total, which may itself be
    // over the limit, as seat 3 with 100 is.
    const Case cases[] = {
        {{40, 100, 40, 70}, -1}, // lowest shared: another hand
        {{40, 100, 55, 70}, 0},    {{10, 20, 30, 99}, -1},
        {{120, 101, 130, 100}, 3}, {{-26, 100, 0, 0}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeartsGameWinner(c.totals, 100), c.winner);
}

TEST(HeartsRules, NormaliseBringsStoredValuesIntoRange)
{
    HeartsRules r;
    r.winningScore = 0;
    r.passOptions = 7;
    r.deuceLead = 5;
    r.goTo0 = -1;
    r.Normalise();
    EXPECT_EQ(r.winningScore, 100);
    EXPECT_EQ(r.passOptions, 2); // the cycle an unknown option plays
    EXPECT_EQ(r.deuceLead, 1);
    EXPECT_EQ(r.goTo0, 1);

    HeartsRules kept;
    kept.winningScore = 10000;
    kept.passOptions = 2;
    kept.Normalise();
    EXPECT_EQ(kept.winningScore, 10000);
    EXPECT_EQ(kept.passOptions, 2);
    // 10000 is the last score kept; one above it falls back to 100 and is not cut down to 10000.
    r.winningScore = 10001;
    r.Normalise();
    EXPECT_EQ(r.winningScore, 100);
}
