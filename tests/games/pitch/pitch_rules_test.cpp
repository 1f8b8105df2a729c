/*
 * Checks the pure rule functions of Pitch with literal values, without an engine, deck or player.
 * Most tests walk a table of cases whose expected results were worked out by hand, from a single
 * bid through a whole auction to the scoring of a hand. Seats are numbers from 0 to 3, a bid of 0
 * is a pass, and -1 stands for nobody.
 */
#include <gtest/gtest.h>

#include <vector>

#include "games/pitch/PitchRules.h"

namespace {

// Sets just the three options that affect bidding; the other fields keep their defaults. The
// arguments are plain ints in the order match, minimum, stick, so Rules(0, 1, 1) is a stuck dealer
// under the minimum bid.
CPitchRules Rules(int dealerMatch, int minimumBid, int stickDealer)
{
    CPitchRules r;
    r.dealerMatch = dealerMatch;
    r.minimumBid = minimumBid;
    r.stickDealer = stickDealer;
    return r;
}

// The bids offered: pass first, then 1 to 4.
std::vector<int> Offered(const CPitchRules& rules, int highBid, bool isDealer)
{
    std::vector<int> bids;
    // Trying the bids in rising order keeps the result sorted, so it can be compared directly with
    // the literal lists. Values outside 0 to 4 never get here and are checked separately in the
    // test.
    for (int bid = 0; bid <= 4; ++bid)
        if (PitchIsAllowedBid(rules, highBid, isDealer, bid))
            bids.push_back(bid);
    return bids;
}

TEST(PitchRules, AllowedBids)
{
    struct Case
    {
        CPitchRules rules;
        int highBid;
        bool dealer;
        std::vector<int> bids;
    };
    const Case cases[] = {
        {Rules(0, 0, 0), 0, false, {0, 1, 2, 3, 4}},
        {Rules(0, 0, 0), 2, false, {0, 3, 4}},
        {Rules(0, 0, 0), 2, true, {0, 3, 4}}, // no matching without the option
        {Rules(1, 0, 0), 2, true, {0, 2, 3, 4}},
        {Rules(1, 0, 0), 0, true, {0, 1, 2, 3, 4}},
        {Rules(1, 0, 0), 2, false, {0, 3, 4}}, // only the dealer matches
        {Rules(0, 1, 0), 0, false, {0, 2, 3, 4}},
        {Rules(0, 1, 1), 0, true, {2, 3, 4}}, // stuck: no pass and no 1
        {Rules(0, 0, 1), 0, true, {1, 2, 3, 4}},
        {Rules(0, 0, 1), 1, true, {0, 2, 3, 4}}, // someone bid: the dealer may pass
        {Rules(1, 1, 0), 1, true, {0, 2, 3, 4}},
        {Rules(0, 0, 0), 4, false, {0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Offered(c.rules, c.highBid, c.dealer), c.bids)
            << "high " << c.highBid << " dealer " << c.dealer << " match " << c.rules.dealerMatch
            << " min " << c.rules.minimumBid << " stick " << c.rules.stickDealer;
    // Both values lie just outside the range of bids, so they are refused even with no high bid to
    // beat.
    EXPECT_FALSE(PitchIsAllowedBid(CPitchRules{}, 0, false, 5));
    EXPECT_FALSE(PitchIsAllowedBid(CPitchRules{}, 0, false, -1));
    // The minimum bid option is a flag and not the bid itself: 1 raises the lowest bid to 2, 0
    // leaves it at 1.
    EXPECT_EQ(PitchLowestBid(Rules(0, 1, 0)), 2);
    EXPECT_EQ(PitchLowestBid(CPitchRules{}), 1);
}

TEST(PitchRules, WhichBidsTakeOverTheHighBid)
{
    // The arguments are the high bid, whether the bidder is the dealer, and the new bid. No rules
    // are passed, so a dealer's equal bid counts as a takeover here; whether matching is permitted
    // at all is up to PitchIsAllowedBid.
    EXPECT_TRUE(PitchBidRaises(2, false, 3));
    EXPECT_FALSE(PitchBidRaises(3, false, 3));
    EXPECT_TRUE(PitchBidRaises(3, true, 3));  // the dealer's match
    EXPECT_FALSE(PitchBidRaises(0, true, 0)); // a dealer's pass is never a bid
    EXPECT_FALSE(PitchBidRaises(2, true, 1));
}

TEST(PitchRules, AuctionSequences)
{
    struct Case
    {
        int dealer;
        // In order of turn, starting with the seat after the dealer, not indexed by seat. With
        // dealer 1 the list {0, 0, 3, 3} means seats 2 and 3 pass, seat 0 bids 3 and the dealer
        // matches it.
        std::vector<int> bids;
        CPitchAuction::Status status;
        int highBid, highBidder, bidsMade;
    };
    const Case cases[] = {
        {3, {0, 0, 0, 0}, CPitchAuction::kPassedOut, 0, -1, 4},
        {3, {2, 0, 3, 0}, CPitchAuction::kOver, 3, 2, 4},
        {0, {1, 4}, CPitchAuction::kOver, 4, 2, 2},       // a 4 ends it: the others never bid
        {1, {0, 0, 3, 3}, CPitchAuction::kOver, 3, 1, 4}, // the dealer matches
        {1, {0, 3, 2, 0}, CPitchAuction::kOver, 3, 3, 4}, // a lower bid changes nothing
        {2, {0, 2}, CPitchAuction::kOpen, 2, 0, 2},
    };
    for (const Case& c : cases) {
        CPitchAuction a = CPitchAuction::Start(c.dealer);
        // The modulo wraps the turn: with dealer 3 the first bidder is seat 0.
        EXPECT_EQ(a.current, (c.dealer + 1) % 4);
        for (int bid : c.bids)
            a.Apply(bid);
        EXPECT_EQ(a.GetStatus(), c.status) << "dealer " << c.dealer;
        EXPECT_EQ(a.highBid, c.highBid);
        EXPECT_EQ(a.highBidder, c.highBidder);
        EXPECT_EQ(a.bidsMade, c.bidsMade);
    }
    // Further bids after the end change nothing.
    CPitchAuction a = CPitchAuction::Start(0);
    // Seat 1 bids first after dealer 0 and ends the auction with a 4. If the second 4 were
    // counted, bidsMade would be 2.
    a.Apply(4);
    EXPECT_EQ(a.Apply(4), CPitchAuction::kOver);
    EXPECT_EQ(a.highBidder, 1);
    EXPECT_EQ(a.bidsMade, 1);
}

TEST(PitchRules, DealerAndResumePhase)
{
    EXPECT_EQ(PitchNextDealer(3, false), 0);
    EXPECT_EQ(PitchNextDealer(3, true), 3); // passed out: the same dealer again
    EXPECT_TRUE(PitchIsAuctionOpen(-1, 0, 0));
    EXPECT_TRUE(PitchIsAuctionOpen(1, 2, 3));
    EXPECT_FALSE(PitchIsAuctionOpen(1, 2, 4)); // a 4 ended it early
    EXPECT_FALSE(PitchIsAuctionOpen(2, 4, 2));
    // The argument is the number of cards left in a hand.
    EXPECT_TRUE(PitchIsHandOver(0));
    EXPECT_FALSE(PitchIsHandOver(2));
}

TEST(PitchRules, GameValues)
{
    // Indexed by rank, from 0 for the two to 12 for the ace. The ten at index 8 is worth 10, and
    // jack, queen, king and ace are worth 1 to 4.
    const int values[13] = {0, 0, 0, 0, 0, 0, 0, 0, 10, 1, 2, 3, 4};
    for (int rank = 0; rank < 13; ++rank)
        EXPECT_EQ(PitchGameValue(rank), values[rank]) << rank;
}

TEST(PitchRules, HandScoring)
{
    struct Case
    {
        const char* what;
        // Each value is the seat that took the point, or -1 if nobody did.
        CPitchPoints points; // high, low, jack, game
        int maker, bid;
        int32_t before[4];
        int smudge;
        int32_t handPoints[4];
        int32_t totals[4];
        int winner;
    };
    // Points are awarded one at a time, the maker's first, and stop once somebody wins. In
    // "exactly 7 wins" seat 1 goes from 5 to 7 with High and Jack; its Game point is dropped, and
    // seat 2 stays at 6 although it took Low. A maker who misses the bid loses the whole bid: with
    // 2 points on a bid of 3, a total of 1 becomes -2.
    const Case cases[] = {
        {"made 2 with High and Jack",
         {0, 1, 0, 2},
         0,
         2,
         {0, 0, 0, 0},
         0,
         {2, 1, 1, 0},
         {2, 1, 1, 0},
         -1},
        {"set back 3 below zero",
         {0, 1, 0, 2},
         0,
         3,
         {1, 0, 0, 0},
         0,
         {-3, 1, 1, 0},
         {-2, 1, 1, 0},
         -1},
        {"exactly 7 wins before others score",
         {1, 2, 1, 1},
         1,
         3,
         {0, 5, 6, 0},
         0,
         {0, 2, 0, 0},
         {0, 7, 6, 0},
         1},
        // Passing the winning score wins as well, cut back to it.
        {"overshoot still wins",
         {3, 3, 3, 0},
         3,
         2,
         {0, 0, 6, 6},
         0,
         {0, 0, 0, 1},
         {0, 0, 6, 7},
         3},
        {"smudge from 0", {2, 2, 2, 2}, 2, 4, {0, 0, 0, 0}, 1, {0, 0, 4, 0}, {0, 0, 7, 0}, 2},
        {"no smudge from -2", {2, 2, 2, 2}, 2, 4, {0, 0, -2, 0}, 1, {0, 0, 4, 0}, {0, 0, 2, 0}, -1},
        {"no smudge without the option",
         {2, 2, 2, 2},
         2,
         4,
         {0, 0, 0, 0},
         0,
         {0, 0, 4, 0},
         {0, 0, 4, 0},
         -1},
        {"High wins it: nothing more awarded",
         {1, 2, 3, -1},
         0,
         2,
         {0, 6, 6, 6},
         0,
         {-2, 1, 0, 0},
         {-2, 7, 6, 6},
         1},
        {"nobody took Jack or Game",
         {1, 1, -1, -1},
         1,
         2,
         {0, 0, 0, 0},
         0,
         {0, 2, 0, 0},
         {0, 2, 0, 0},
         -1},
    };
    for (const Case& c : cases) {
        // The default winning score of 7 is what the expected totals and winners rest on.
        CPitchRules rules;
        rules.smudge = c.smudge;
        // handPoints and totals are checked separately because a smudge moves them apart: from 0
        // the hand shows 4 points while the total jumps to 7. From -2 there is no jump, and the
        // total is 2.
        const CPitchScore s = PitchScoreHand(c.points, c.maker, c.bid, c.before, rules);
        for (int seat = 0; seat < 4; ++seat) {
            EXPECT_EQ(s.handPoints[seat], c.handPoints[seat]) << c.what << " seat " << seat;
            EXPECT_EQ(s.totals[seat], c.totals[seat]) << c.what << " seat " << seat;
        }
        EXPECT_EQ(s.winner, c.winner) << c.what;
    }
}

TEST(PitchRules, OutsideValuesAreNormalised)
{
    // The values fill the fields in declaration order, with the winning score first. Any option
    // other than 0 becomes 1, so 5, -1 and 2 all end as 1, and the score of 0 falls back to 7.
    CPitchRules r{0, 5, -1, 1, 2, 0};
    r.Normalise();
    EXPECT_EQ(r, (CPitchRules{7, 1, 1, 1, 1, 0}));
    CPitchRules negative{-15, 0, 0, 0, 0, 0};
    negative.Normalise();
    EXPECT_EQ(negative.winningScore, 7);
    CPitchRules odd{8, 0, 0, 0, 0, 0}; // not on the dialog's list, but a sound score
    odd.Normalise();
    EXPECT_EQ(odd.winningScore, 8);
}

} // namespace
