#include <gtest/gtest.h>

#include "SpadesFixture.h"

TEST(SpadesPlay, SpadeTrickEstimates)
{
    struct Case
    {
        int skill;
        const char* hand;
        int tricks;
    };
    const Case cases[] = {
        // Expert with the three top spades and one more, nothing long: S - 1.
        {2, "AS KS QS 2S 2C 3C 4C 2D 3D 4D 2H 3H 4H", 3},
        // Only the three top spades, ten small side cards: 3 at every skill.
        {0, "AS KS QS 2C 3C 4C 5C 2D 3D 4D 2H 3H 4H", 3},
        {1, "AS KS QS 2C 3C 4C 5C 2D 3D 4D 2H 3H 4H", 3},
        {2, "AS KS QS 2C 3C 4C 5C 2D 3D 4D 2H 3H 4H", 3},
        // A void lets an Intermediate count small spades to ruff with.
        {1, "KS 3S 2S 2C 3C 4C 5C 6C 2D 3D 4D 5D 6D", 2}, // all spades counted: one less
        {0, "KS 3S 2S 2C 3C 4C 5C 6C 2D 3D 4D 5D 6D", 1},
    };
    for (const Case& c : cases) {
        SpadesTable t(c.skill);
        t.Hand(1, c.hand);
        EXPECT_EQ(t.engine.CountSpadeTricks(1), c.tricks) << c.hand << " skill " << c.skill;
    }
}

TEST(SpadesPlay, BidsStayInRange)
{
    // Partner bid 12, estimate 4, minimum 2: the cap gives 1 and the minimum lifts it to 2.
    SpadesTable t(1);
    t.engine.SetMinimumBid(2);
    t.engine.SetBid(2, 12);
    EXPECT_EQ(t.engine.CapBidForScore(0, 4), 1);
    t.Hand(0, "AS KS QS JS 2C 3C 4C 2D 3D 4D 2H 3H 4H");
    EXPECT_EQ(t.engine.ComputeBid(0), 2);

    // A seat far past the winning score would be capped below zero: it bids 0..13.
    SpadesTable solo(2, 0);
    solo.Patch({{kTotalsAt, 600}});
    EXPECT_EQ(solo.engine.CapBidForScore(0, 5), 0);
    EXPECT_EQ(solo.engine.CapBidForScore(0, 20), 0);
    SpadesTable big(0, 0);
    EXPECT_EQ(big.engine.CapBidForScore(0, 20), 13);

    // Nil on, no minimum, an estimate of 0 with the king of spades: not safe, so 1.
    SpadesTable n(1);
    n.engine.SetNilOptions(1);
    n.engine.SetMinimumBid(0);
    n.Hand(0, "KS 2C 3C 4C 5C 6C 2D 3D 4D 5D 2H 3H 4H");
    EXPECT_FALSE(n.engine.IsNilSafe(0));
    EXPECT_EQ(n.engine.ComputeBid(0), 1);
    SpadesTable safe(1);
    safe.engine.SetNilOptions(1);
    safe.engine.SetMinimumBid(0);
    safe.Hand(0, "2S 2C 3C 4C 5C 2D 3D 4D 5D 2H 3H 4H 5H");
    EXPECT_TRUE(safe.engine.IsNilSafe(0));
    EXPECT_EQ(safe.engine.ComputeBid(0), 0);
}

TEST(SpadesPlay, NilAndPartnerFollows)
{
    // A nil bidder last in a heart trick won by the ten, holding the nine and the king.
    SpadesTable t(1);
    t.engine.SetNilOptions(1);
    t.engine.SetBid(3, 0);
    t.Hand(0, "4H");
    t.Hand(1, "TH");
    t.Hand(2, "5H");
    t.Hand(3, "9H KH");
    t.Trick(0, {"4H", "TH", "5H"});
    EXPECT_EQ(t.engine.ChooseFollow(3), Card("9H"));

    // Last to play while the partner wins: the low discard, not an overtake.
    SpadesTable p(2);
    p.Hand(0, "4D");
    p.Hand(1, "KD");
    p.Hand(2, "5D");
    p.Hand(3, "AD 3D");
    p.Trick(0, {"4D", "KD", "5D"});
    // Seat 3's partner is seat 1, which wins with the king.
    EXPECT_EQ(p.engine.ChooseFollow(3), Card("3D"));
}

TEST(SpadesPlay, NilExchangePasses)
{
    const char* hand = "AS 2S 3S KH QH 2H 4C 5C AD 3D 4D 5D 6D";
    struct Case
    {
        bool high;
        const char* cards[3];
    };
    const Case cases[] = {{true, {"AS", "3S", "2S"}}, {false, {"2H", "3D", "4C"}}};
    for (const Case& c : cases) {
        SpadesTable t;
        t.Hand(1, hand);
        CCard out[3];
        t.engine.ChoosePassCards(1, c.high, out);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(out[k], Card(c.cards[k]));
            EXPECT_FALSE(t.engine.GetPlayer(1)->HasCard(out[k]));
            EXPECT_EQ(t.engine.GetPlayer(3)->GetReceivedCards()[k], out[k]);
        }
        EXPECT_EQ(t.engine.GetPlayer(3)->GetCardCount(), 0) << "received cards wait";
    }
}

TEST(SpadesPlay, EveryChoiceIsHeldAndLegalAtEverySkill)
{
    for (int skill = 0; skill < 3; ++skill)
        for (int seed = 0; seed < 300; ++seed) {
            SpadesTable t(skill, seed % 3 != 0);
            t.random.Seed(seed);
            t.engine.SetNilOptions(seed % 3);
            t.engine.SetMinimumBid(seed % 2 ? 0 : 1);
            t.engine.SetSpadeOnFirst(seed % 5 == 0);
            t.engine.Deal(seed % 4);
            int leader = SpadesFirstSeat(seed % 4);
            for (int k = 0; k < 4; ++k)
                t.engine.ComputeBid((leader + k) % 4);
            for (int trick = 0; trick < 13; ++trick) {
                t.engine.StartTrick(leader);
                for (int k = 0; k < 4; ++k) {
                    const int seat = (leader + k) % 4;
                    bool any = false;
                    for (int i = 0; i < 52; ++i)
                        any = any || (t.engine.GetPlayer(seat)->HasCard(CCard::FromIndex(i)) &&
                                      t.engine.IsLegalPlay(seat, CCard::FromIndex(i)));
                    ASSERT_TRUE(any);
                    const CPlayer before = *t.engine.GetPlayer(seat);
                    const CCard c =
                        k == 0 ? t.engine.ChooseLead(seat) : t.engine.ChooseFollow(seat);
                    ASSERT_TRUE(before.HasCard(c)) << "skill " << skill << " seed " << seed;
                    ASSERT_EQ(t.engine.GetTrick()[seat], c);
                }
                leader = t.engine.EndTrick();
            }
        }
}

TEST(SpadesPlay, NilLeadSuitRatings)
{
    // Nothing seen but the seat's own hearts; the rest of the hand is clubs.
    const struct
    {
        const char* hearts;
        int rating;
    } cases[] = {
        {"", 0},          {"2H 3H", 50}, // two cards with nothing unseen below
        {"2H", 45},                      // the only card, and nothing below it
        {"2H 5H", 40},                   // bottom one, the five still low
        {"2H KH", 35},                   // bottom one, the king far from low
        {"AH KH 9H", 5},                 // one card that is not top among three
        {"9H", 5},                       // a singleton that is not top
        {"AH KH", 4},                    // every card top
        {"AH", 4},                       // a top singleton
        {"AH 9H 8H", 10},                // two cards below the top
    };
    for (const auto& c : cases) {
        SpadesTable t(2);
        std::string hand = c.hearts;
        static const char* const clubs[] = {"AC", "KC", "QC", "JC", "TC", "9C",
                                            "8C", "7C", "6C", "5C", "4C", "3C"};
        int n = 0;
        for (const char* h = c.hearts; *h; ++h)
            n += *h == 'H';
        for (int i = 0; i < 13 - n && i < 12; ++i)
            hand += (hand.empty() ? "" : " ") + std::string(clubs[i]);
        t.Hand(0, hand);
        EXPECT_EQ(t.engine.RateNilLeadSuit(0, kHearts), c.rating) << c.hearts;
    }
}

TEST(SpadesPlay, TrumpLeadSharesOutTheSpadesNotSeen)
{
    // Unlike Whist, the share counts the seat's own spades as seen: with the ace and king
    // among four spades and none played, the share is (13 - 4) / 3 = 3, so four leads the
    // ace; with three spades the share is 3 too and three is not enough.
    const struct
    {
        const char* hand;
        const char* lead;
    } cases[] = {
        {"AS KS 5S 4S 2C 3C 4C 5C 2D 3D 4D 5D 2H", "AS"},
        {"AS KS 5S 2C 3C 4C 5C 6C 2D 3D 4D 5D 2H", ""},
    };
    for (const auto& c : cases) {
        SpadesTable t(2);
        SpadesRules rules;
        rules.spadeOnFirst = 1; // spades may lead from a full hand, broken or not
        t.engine.ApplyRules(rules);
        t.Hand(0, c.hand);
        t.engine.StartTrick(0);
        const CCard lead = t.engine.ChooseTrumpLead(0);
        if (*c.lead)
            EXPECT_EQ(lead, Card(c.lead)) << c.hand;
        else
            EXPECT_TRUE(lead.IsEmpty()) << c.hand;
    }
}
