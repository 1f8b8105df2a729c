/*
 * Checks the decisions of the computer's pinochle seat: whether to bid, which trump to name and
 * which card to play. Each test puts a fresh PinTable straight into the state it needs, with
 * hands, bids and trump set by hand, then asks DecideBid, DecideTrump or ChooseCard for one exact
 * answer. Card tests set trump and hands first, then start the trick and play the earlier seats in
 * turn, because the choice depends on what already lies on the table.
 */
#include <gtest/gtest.h>

#include "pin_fixture.h"

namespace {

// Skill 0: four aces (not around) give 120 for every suit, a nine the dix for its suit:
// best 130 + the allowance 20 = 150.
constexpr std::initializer_list<const char*> kHandWorth150 = {"AC", "AC", "AD", "AD", "JC", "9C",
                                                              "JD", "TS", "9S", "JS", "9H", "QH"};

TEST(PinochleComputer, OpensAtTheMinimumOnlyWhenWorthIt)
{
    // A minimum equal to the hand's worth is still bid; at 160 the worth of 150 falls short and
    // the answer is 0, a pass.
    for (int minimum : {150, 160}) {
        PinTable t(kPartnershipAuction, 1, 0);
        t.Give(1, kHandWorth150);
        t.engine.SetMinimumBid(minimum);
        EXPECT_EQ(t.engine.DecideBid(1), minimum == 150 ? 150 : 0) << minimum;
    }
}

TEST(PinochleComputer, RaisesOverOpponentsButNotOverThePartnerAlone)
{
    // A strong hand without a run: a raise while an opponent bids, a pass when only
    // the partner does.
    const std::initializer_list<const char*> strong = {"AC", "AC", "AD", "AD", "AS", "AS",
                                                       "AH", "AH", "TC", "TD", "TS", "TH"};
    {
        PinTable t;
        t.Give(0, strong);
        t.engine.SetBid(1, 200);
        // One step of 10 over the opponent's 200.
        EXPECT_EQ(t.engine.DecideBid(0), 210);
    }
    {
        PinTable t;
        t.Give(0, strong);
        // Bids of 0 stand for passes by both opponents, seats 1 and 3, so the partner in seat 2 is
        // the only one left to raise.
        t.engine.SetBid(1, 0);
        t.engine.SetBid(3, 0);
        t.engine.SetBid(2, 200);
        EXPECT_EQ(t.engine.DecideBid(0), 0);
    }
    {
        // With a run in the best suit it raises its partner too.
        PinTable t;
        t.Give(0, {"AH", "TH", "KH", "QH", "JH", "AC", "AD", "AS", "AH", "TC", "TD", "TS"});
        t.engine.SetBid(1, 0);
        t.engine.SetBid(3, 0);
        t.engine.SetBid(2, 200);
        EXPECT_EQ(t.engine.DecideBid(0), 210);
    }
}

TEST(PinochleComputer, ABidOf2000CanBeRaised)
{
    PinTable t(kDoublePack);
    // Four each of the ace, ten, king, queen and jack of hearts: 20 cards, strong enough that only
    // a ceiling at 2000 could stop the raise.
    t.Give(0, {"AH", "AH", "AH", "AH", "TH", "TH", "TH", "TH", "KH", "KH",
               "KH", "KH", "QH", "QH", "QH", "QH", "JH", "JH", "JH", "JH"});
    t.engine.SetBid(1, 2000);
    EXPECT_EQ(t.engine.DecideBid(0), 2010);
    EXPECT_EQ(t.engine.DecideTrump(0), kHearts);
}

TEST(PinochleComputer, TrumpForAHandThatScoresNothingIsItsLongestSuit)
{
    // No meld, no ace and no ten: every suit is worth 0.
    PinTable u(kDoublePack, 1, 2);
    // Six diamonds against three clubs and one spade.
    u.Give(0, {"JC", "JC", "QC", "JD", "QD", "QD", "JD", "JD", "QD", "JS"});
    EXPECT_EQ(u.engine.DecideTrump(0), kDiamonds);
}

struct FollowCase
{
    const char* name;
    int leader;
    // Seats follow upwards and wrap after 3, so three cards from leader 1 come from seats 1, 2 and
    // 3, with seat 0 last.
    std::vector<const char*> trick; // from the leader on
    std::vector<const char*> hand;  // of seat 0
    const char* expected;
};

TEST(PinochleComputer, Follows)
{
    // Hearts are trumps throughout and seat 2 is the partner. In the trump case the partner's AH
    // already beats both 9H and KH, so the cheaper one goes.
    const FollowCase cases[] = {
        {"last, partner winning: the king goes to the partner",
         1,
         {"JS", "AS", "9S"},
         {"KS", "9S", "QC"},
         "KS"},
        {"last, winning with the king rather than the ace",
         1,
         {"QS", "JS", "9S"},
         {"AS", "KS"},
         "KS"},
        {"second, ace and king, nothing known: the ace", 3, {"QS"}, {"AS", "KS", "9C"}, "AS"},
        {"void with trumps under a higher trump: the lowest trump",
         1,
         {"AS", "AH", "9S"},
         {"9H", "KH", "QC"},
         "9H"},
        {"void in both, partner winning: a king", 1, {"9S", "AS", "TS"}, {"AC", "KD", "9C"}, "KD"},
        {"void in both, opponent winning: the nine",
         1,
         {"AS", "9S", "TS"},
         {"AC", "KD", "9C"},
         "9C"},
    };
    for (const FollowCase& fc : cases) {
        PinTable t;
        t.engine.SetTrump(kHearts);
        int seat = fc.leader;
        for (const char* c : fc.trick) {
            // Each earlier seat holds just the card it is about to play, so following suit can't
            // rule that card out.
            int counts[52] = {};
            ++counts[P(c).Index()];
            t.engine.SetHand(seat, counts);
            seat = (seat + 1) % 4;
        }
        int counts[52] = {};
        for (const char* c : fc.hand)
            ++counts[P(c).Index()];
        t.engine.SetHand(0, counts);
        ASSERT_TRUE(t.Play(fc.leader, {})) << fc.name;
        seat = fc.leader;
        for (const char* c : fc.trick) {
            ASSERT_TRUE(t.engine.PlayCard(seat, P(c))) << fc.name;
            seat = (seat + 1) % 4;
        }
        EXPECT_EQ(t.engine.ChooseCard(0), P(fc.expected)) << fc.name;
    }
}

TEST(PinochleComputer, SecondHandKingOnlyWhenTheLeftCannotHoldAceOrTen)
{
    PinTable t;
    t.engine.SetTrump(kHearts);
    t.Give(3, {"QS"});
    t.Give(0, {"AS", "KS", "9C"});
    t.engine.StartTrick(3);
    ASSERT_TRUE(t.engine.PlayCard(3, P("QS")));
    CPinochlePlayer& me = *t.engine.GetPlayer(0);
    // The note is kept on seat 0's own player: it is what seat 0 knows about seat 1, the next to
    // play. In spades only the ace and the ten beat the king, so both must be ruled out before the
    // king is enough.
    me.SetCannotHold(1, P("AS"));
    EXPECT_EQ(t.engine.ChooseCard(0), P("AS")) << "the left may still hold the ten";
    me.SetCannotHold(1, P("TS"));
    EXPECT_EQ(t.engine.ChooseCard(0), P("KS"));
}

TEST(PinochleComputer, OnlyAnIntermediateOrExpertLeadsTheTrumpAce)
{
    for (int skill : {0, 1}) {
        PinTable t(kPartnershipAuction, 1, skill);
        t.engine.SetTrump(kHearts);
        // Makes the leading seat the one that bid.
        t.engine.SetBid(0, 150);
        t.Give(0, {"AH", "9C", "JC", "9D"});
        t.engine.StartTrick(0);
        const CCard lead = t.engine.ChooseCard(0);
        EXPECT_EQ(lead, P(skill == 0 ? "9D" : "AH")) << skill;
    }
}

} // namespace
