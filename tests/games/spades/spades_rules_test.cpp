/*
 * Checks the Spades rule functions on plain values, with no engine or window: which bids a seat
 * may make, how bad settings are repaired, who exchanges cards, the seat order and who has won.
 * Bids and game ends run through tables of cases, and Offered turns each set of bids into one
 * string, so a missing bid and an extra one both show in a failure.
 */
#include <gtest/gtest.h>

#include "games/spades/SpadesRules.h"
#include "games/spades/TrumpTrickEngine.h"

namespace {

// The bids offered, as "n" for nil followed by the numbers.
std::string Offered(int minimumBid, int nilOptions, int partnerBid)
{
    std::string out;
    for (int b = 0; b <= 13; ++b)
        if (IsAllowedSpadesBid(b, minimumBid, nilOptions, partnerBid))
            out += (b == 0 && nilOptions ? std::string("n") : std::to_string(b)) + " ";
    return out;
}

} // namespace

TEST(SpadesRules, BidsOffered)
{
    struct Case
    {
        int minimumBid, nilOptions, partnerBid;
        const char* offered;
    };
    const Case cases[] = {
        {1, 0, 0, "1 2 3 4 5 6 7 8 9 10 11 12 13 "},
        {0, 0, 0, "0 1 2 3 4 5 6 7 8 9 10 11 12 13 "},
        {2, 1, 0, "n 2 3 4 5 6 7 8 9 10 11 12 13 "}, // "1" stays off
        {2, 2, 12, "n 2 "},                          // partner 12, minimum 2
        {2, 0, 12, "2 "},
        {0, 0, 13, "0 "}, // partner 13, no minimum, no nil
        {1, 0, 13, "1 "},
        {1, 1, 4, "n 1 2 3 4 5 6 7 8 9 "},
        {0, 1, 13, "n 1 "}, // nil on: "1" stays beside it
        {0, 2, 12, "n 1 "},
        {2, 1, 13, "n 2 "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Offered(c.minimumBid, c.nilOptions, c.partnerBid), c.offered)
            << c.minimumBid << "/" << c.nilOptions << "/" << c.partnerBid;
    EXPECT_FALSE(IsAllowedSpadesBid(14, 0, 0, 0));
    EXPECT_FALSE(IsAllowedSpadesBid(-1, 0, 1, 0));
}

TEST(SpadesRules, NormaliseAndPairs)
{
    SpadesRules r;
    r.teamPlay = 0;
    r.nilOptions = 2; // nil with passing needs partners
    // Values out of range are replaced by a fixed one, not moved to the nearest limit: -5 becomes
    // 500 and 9 becomes 0.
    r.winningScore = -5;
    r.minimumBid = 9;
    r.Normalise();
    EXPECT_EQ(r.nilOptions, 1);
    EXPECT_EQ(r.winningScore, 500);
    EXPECT_EQ(r.minimumBid, 0);
    SpadesRules t;
    t.nilOptions = 6;
    t.Normalise();
    EXPECT_EQ(t.nilOptions, 2);

    // One nil in the pair and nilOptions 2 are both needed; two nils exchange nothing.
    EXPECT_TRUE(SpadesPairExchanges(0, 4, 2));
    EXPECT_FALSE(SpadesPairExchanges(0, 0, 2));
    EXPECT_FALSE(SpadesPairExchanges(0, 4, 1));
    // The seat counts as well as the bid: a nil gives false for seat 1 but true for seat 2.
    EXPECT_FALSE(SpadesNilPassesHigh(1, 0));
    EXPECT_TRUE(SpadesNilPassesHigh(3, 5));
    EXPECT_TRUE(SpadesNilPassesHigh(2, 0));
    EXPECT_FALSE(SpadesNilPassesHigh(2, 4));
    EXPECT_EQ(SpadesFirstSeat(3), 0);
    EXPECT_EQ(SpadesFirstSeat(1), 2);
    EXPECT_EQ(SpadesBidSeat(2, 0), 3);
    EXPECT_EQ(SpadesBidSeat(2, 3), 2); // the dealer bids last
}

TEST(SpadesRules, GameEnd)
{
    struct Case
    {
        int32_t totals[4];
        bool team;
        int winner;
    };
    // A tie for the lead gives -1 even past 500, so play goes on.
    const Case cases[] = {
        {{510, 510, 0, 0}, true, -1},     {{510, 490, 0, 0}, true, 0},
        {{400, 520, 0, 0}, true, 1},      {{480, 520, 520, 300}, false, -1},
        {{480, 530, 520, 300}, false, 1}, {{480, 499, 20, 300}, false, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TrickGameWinner(c.totals, c.team, 500), c.winner);
}
