/*
 * Checks the Oh Hell rule functions on plain numbers, with no deck or engine: hand sizes, trump,
 * scores, bidding order, the end of the game and the clean-up of settings. Most tests walk a table
 * of cases and print the inputs of a failing one. Only the hand size schedule carries a value from
 * call to call, since each size is worked out from the one before.
 */
#include <gtest/gtest.h>

#include <vector>

#include "games/ohhell/OhHellRules.h"

namespace {

std::vector<int> Schedule(int starting, int ending, int hands)
{
    std::vector<int> sizes;
    int size = starting;
    for (int i = 0; i < hands; ++i) {
        // The last argument is true only for the first hand, which must give the starting size
        // itself instead of a step away from it. From 3 to 6 the calls give 3, 4, 5, 6 and then 6
        // again.
        size = OhHellNextHandSize(size, starting, ending, i == 0);
        sizes.push_back(size);
    }
    return sizes;
}

TEST(OhHellRules, HandSizeRunsFromStartingToEndingThenStays)
{
    struct Case
    {
        int starting, ending;
        std::vector<int> sizes;
    };
    const Case cases[] = {
        {1, 13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 13, 13}},
        {13, 1, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 1}},
        {5, 5, {5, 5, 5}},
        {3, 6, {3, 4, 5, 6, 6}},
        {9, 7, {9, 8, 7, 7}},
    };
    // The length of the expected list decides how many hands are run, so the repeated sizes at its
    // end prove that the schedule stays put.
    for (const Case& c : cases)
        EXPECT_EQ(Schedule(c.starting, c.ending, static_cast<int>(c.sizes.size())), c.sizes)
            << c.starting << " to " << c.ending;
    // A damaged size never leaves 1..13.
    EXPECT_EQ(OhHellNextHandSize(20, 1, 13, false), 13);
    EXPECT_EQ(OhHellNextHandSize(-3, 13, 1, false), 1);
}

TEST(OhHellRules, OnlyTheFullDeckHandHasNoTrump)
{
    // Thirteen cards for four seats use all 52, leaving none to turn up, while twelve each still
    // leave four.
    EXPECT_TRUE(OhHellIsNoTrumpHand(13));
    for (int n = 1; n < 13; ++n)
        EXPECT_FALSE(OhHellIsNoTrumpHand(n)) << n;
}

TEST(OhHellRules, HandScores)
{
    struct Case
    {
        int bid, tricks, cards, zeroOptions, score;
    };
    const Case cases[] = {
        {0, 0, 7, 0, 10},                                        // a made zero: ten points
        {0, 0, 7, 1, 12},                                        // or five plus the cards per hand
        {0, 0, 1, 1, 6},     {0, 1, 7, 0, 0},                    // a missed zero scores nothing
        {0, 1, 7, 1, 0},     {3, 3, 5, 0, 13}, {3, 3, 5, 1, 13}, // a made bid: bid + 10
        {13, 13, 13, 0, 23}, {2, 3, 5, 0, 0}, // one over is a miss, no penalty below 0
        {4, 1, 5, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OhHellHandScore(c.bid, c.tricks, c.cards, c.zeroOptions), c.score)
            << c.bid << "/" << c.tricks << " with " << c.cards << " cards, option "
            << c.zeroOptions;
}

TEST(OhHellRules, BidsAnyNumberUpToTheHandSizeInOrderFromTheDealersLeft)
{
    EXPECT_EQ(OhHellFirstBidder(3), 0);
    const int order[4] = {OhHellBidder(1, 0), OhHellBidder(1, 1), OhHellBidder(1, 2),
                          OhHellBidder(1, 3)};
    // Seat 1 deals, so bidding starts at seat 2, wraps past seat 3 to seat 0 and ends with the
    // dealer.
    EXPECT_EQ(std::vector<int>(order, order + 4), (std::vector<int>{2, 3, 0, 1}));
    // No hook rule: 2 + 2 + 0 + 1 adds up to the five cards and every bid stands.
    for (int bid : {2, 2, 0, 1})
        EXPECT_TRUE(OhHellIsAllowedBid(5, bid));
    EXPECT_TRUE(OhHellIsAllowedBid(1, 1));
    EXPECT_FALSE(OhHellIsAllowedBid(1, 2));
    EXPECT_FALSE(OhHellIsAllowedBid(5, -1));
    EXPECT_EQ(OhHellNextDealer(3), 0);
}

TEST(OhHellRules, GameEndsAfterTheEndingSizeWithOneLeader)
{
    struct Case
    {
        int32_t totals[4];
        int handSize, endingCards, winner;
    };
    // A winner needs both the ending hand size and a single highest total, and -1 means the game
    // goes on. Totals of 10, 25, 25 and 3 share the lead, so nobody has won yet.
    const Case cases[] = {
        {{30, 20, 10, 0}, 13, 13, 0},  {{5, 7, 9, 40}, 1, 1, 3},
        {{0, 0, 0, 0}, 13, 13, -1}, // four totals of 0 are a tie: play on
        {{10, 25, 25, 3}, 5, 5, -1},   {{25, 10, 3, 25}, 5, 5, -1},
        {{30, 20, 10, 0}, 12, 13, -1}, // not yet the last planned hand
    };
    for (const Case& c : cases)
        EXPECT_EQ(OhHellGameWinner(c.totals, c.handSize, c.endingCards), c.winner);
    EXPECT_TRUE(OhHellIsHandOver(0));
    EXPECT_FALSE(OhHellIsHandOver(1));
}

TEST(OhHellRules, OutsideValuesAreNormalised)
{
    struct Case
    {
        COhHellRules in, out;
    };
    // Card counts move to the nearest end of 1 to 13, so 0 becomes 1 and 99 becomes 13. The zero
    // option is not clamped that way: both 2 and -1 become 1.
    const Case cases[] = {
        {{1, 13, 0}, {1, 13, 0}},   {{13, 1, 1}, {13, 1, 1}}, {{0, 14, 2}, {1, 13, 1}},
        {{-5, 99, -1}, {1, 13, 1}}, {{7, 7, 0}, {7, 7, 0}},
    };
    for (const Case& c : cases) {
        // Works on a copy so that a failure message can still show the values before they were
        // normalised.
        COhHellRules r = c.in;
        r.Normalise();
        EXPECT_EQ(r, c.out) << c.in.startingCards << " " << c.in.endingCards << " "
                            << c.in.zeroOptions;
    }
    EXPECT_EQ(COhHellRules{}, (COhHellRules{1, 13, 0}));
}

} // namespace
