/*
 * Covers the rules around the play: limits on the settings, the list of bids on offer, the turn
 * order of the auction and the choice of the winner. The auction tests carry current, passes and
 * turns through successive PinochleRecordBid calls, which update all three, so the order of the
 * calls is the order of the seats. The winner test plays two full tricks per table and scores them
 * before asking who won.
 */
#include <gtest/gtest.h>

#include "pin_fixture.h"

namespace {

TEST(PinochleRules, ValuesAreNormalised)
{
    struct Case
    {
        // The values are given in the order game type, auction score, Double-Pack score, count. A
        // value out of range goes back to its default and is not clamped: 99 becomes 1000, not
        // 100, while the limits 100 and 100000 are kept.
        PinochleRules given, want;
    } cases[] = {
        {{1, 1000, 5000, 1}, {1, 1000, 5000, 1}},
        {{2, 100, 100000, 0}, {2, 100, 100000, 0}},
        {{3, 99, 100001, 7}, {1, 1000, 5000, 1}},
        {{0, -5, 0, -1}, {1, 1000, 5000, 1}},
    };
    for (const Case& c : cases) {
        PinochleRules r = c.given;
        r.Normalise();
        EXPECT_EQ(r.gameType, c.want.gameType);
        EXPECT_EQ(r.auctionScore, c.want.auctionScore);
        EXPECT_EQ(r.doublePackScore, c.want.doublePackScore);
        EXPECT_EQ(r.count, c.want.count);
    }
    PinochleRules doublePack{2, 1000, 7000, 1};
    EXPECT_EQ(doublePack.WinningScore(), 7000);
    EXPECT_EQ(doublePack.MinimumBid(), 500);
}

TEST(PinochleRules, BidList)
{
    // A high bid of -1 means that nobody has bid yet, so the list starts at the minimum.
    EXPECT_EQ(PinochleBidList(-1, kPartnershipAuction).front(), 150);
    EXPECT_EQ(PinochleBidList(-1, kDoublePack).front(), 500);
    EXPECT_EQ(PinochleBidList(500, kDoublePack).front(), 510);
    EXPECT_EQ(PinochleBidList(1990, kDoublePack), std::vector<int>{2000});
    // 2000 is the top bid, so nothing can follow it.
    EXPECT_TRUE(PinochleBidList(2000, kPartnershipAuction).empty());
    EXPECT_EQ(PinochleBidList(-1, kPartnershipAuction).back(), 2000);
}

TEST(PinochleRules, BidsThatBreakTheRulesArePasses)
{
    PinTable t;
    // Seat 1 opens, as it would with seat 0 dealing.
    int current = 1, passes = 0, turns = 0;
    EXPECT_EQ(PinochleRecordBid(t.engine, current, 140, passes, turns), 0) << "below the minimum";
    EXPECT_EQ(PinochleRecordBid(t.engine, current, 155, passes, turns), 0)
        << "not a multiple of 10";
    EXPECT_EQ(PinochleRecordBid(t.engine, current, 150, passes, turns), 150);
    EXPECT_EQ(PinochleRecordBid(t.engine, current, 150, passes, turns), 0)
        << "not above the high bid";
    // The three refused bids count as passes of seats 1, 2 and 0; only seat 3's 150 stands, and
    // the turn comes back to seat 1.
    EXPECT_EQ(passes, 3);
    EXPECT_EQ(turns, 4);
    EXPECT_EQ(current, 1);
    EXPECT_TRUE(PinochleAuctionOver(passes, turns));
    EXPECT_EQ(t.engine.GetHighBidder(), 3);
}

// The auction as the table runs it: the three after the dealer pass, the dealer is still asked.
TEST(PinochleRules, AuctionTurns)
{
    PinTable t;
    int current = 1, passes = 0, turns = 0;
    for (int i = 0; i < 3; ++i)
        PinochleRecordBid(t.engine, current, 0, passes, turns);
    // Three passes alone do not end the auction; with three turns taken, the fourth seat must
    // still get its chance.
    EXPECT_FALSE(PinochleAuctionOver(passes, turns)) << "the dealer has not bid";
    PinochleRecordBid(t.engine, current, 0, passes, turns);
    EXPECT_TRUE(PinochleAuctionOver(passes, turns));
    EXPECT_TRUE(PinochlePassedOut(t.engine));

    PinTable u;
    current = 1, passes = 0, turns = 0;
    PinochleRecordBid(u.engine, current, 150, passes, turns); // seat 1
    PinochleRecordBid(u.engine, current, 0, passes, turns);   // seat 2 passes
    PinochleRecordBid(u.engine, current, 160, passes, turns); // seat 3
    PinochleRecordBid(u.engine, current, 0, passes, turns);   // seat 0 passes
    PinochleRecordBid(u.engine, current, 170, passes, turns); // seat 1
    // Seat 2 passed in the first round, so the call moves current on to seat 3 and returns true.
    EXPECT_TRUE(PinochleSkipPassedSeat(u.engine, current, turns)) << "seat 2 is never asked again";
    EXPECT_EQ(current, 3);
    // Seat 3 bid 160 and has not passed, so it stays in turn.
    EXPECT_FALSE(PinochleSkipPassedSeat(u.engine, current, turns));
    PinochleRecordBid(u.engine, current, 0, passes, turns); // seat 3 passes
    EXPECT_TRUE(PinochleAuctionOver(passes, turns));
    EXPECT_EQ(u.engine.GetHighBidder(), 1);
    EXPECT_EQ(u.engine.GetHighBid(), 170);
    EXPECT_EQ(PinochleNextDealer(3), 0);
}

TEST(PinochleRules, BothPartnershipsAtTheGoalTheBiddersWin)
{
    PinTable t(kPartnershipAuction, 1);
    // A goal of 100 lets a single hand bring a side home.
    t.engine.SetWinningScore(100);
    t.engine.SetTrump(kHearts);
    // Seat 1 bids and makes it with its meld; seat 0's side gets more but did not bid.
    t.Give(0, {"AS", "AC"});
    t.Give(1, {"9S", "KC"});
    t.Give(2, {"TS", "9C"});
    t.Give(3, {"9S", "9C"});
    t.engine.SetBid(1, 150);
    t.engine.SetBid(0, 0);
    t.engine.SetBid(2, 0);
    t.engine.SetBid(3, 0);
    t.engine.SetMeld(0, 500);
    t.engine.SetMeld(1, 300);
    ASSERT_TRUE(t.Play(0, {"AS", "9S", "TS", "9S"}));
    t.engine.EndTrick();
    ASSERT_TRUE(t.Play(0, {"AC", "KC", "9C", "9C"}));
    t.engine.EndTrick();
    t.engine.ScoreHand();
    // Seat 1's side took no counter: its bid is lost, so only seat 0's side is at the goal.
    EXPECT_EQ(PinochleGameWinner(t.engine), 0);

    PinTable u(kPartnershipAuction, 1);
    u.engine.SetWinningScore(100);
    u.engine.SetTrump(kHearts);
    u.Give(0, {"AS", "9C"});
    u.Give(1, {"9S", "AC"});
    u.Give(2, {"TS", "9C"});
    u.Give(3, {"9S", "KC"});
    u.engine.SetBid(1, 150);
    u.engine.SetMeld(0, 500);
    u.engine.SetMeld(1, 300);
    ASSERT_TRUE(u.Play(0, {"AS", "9S", "TS", "9S"}));
    u.engine.EndTrick();
    ASSERT_TRUE(u.Play(0, {"9C", "AC", "9C", "KC"}));
    u.engine.EndTrick();
    u.engine.ScoreHand();
    ASSERT_GE(PinochleTeamScore(u.engine, 0), 100);
    ASSERT_GE(PinochleTeamScore(u.engine, 1), 100);
    // Seat 0's side has 20 + 500 = 520 and seat 1's side 30 + 300 = 330. The bidders still win, so
    // the higher score does not decide when both are at the goal.
    EXPECT_GT(PinochleTeamScore(u.engine, 0), PinochleTeamScore(u.engine, 1));
    EXPECT_EQ(PinochleGameWinner(u.engine), 1);
}

} // namespace
