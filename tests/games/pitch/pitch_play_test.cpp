#include <gtest/gtest.h>

#include "pitch_fixture.h"

namespace {

using pitch_test::C;
using pitch_test::Table;

CPitchRules Rules(int dealerMatch, int minimumBid, int stickDealer, int lowestDealt = 0)
{
    CPitchRules r;
    r.dealerMatch = dealerMatch;
    r.minimumBid = minimumBid;
    r.stickDealer = stickDealer;
    r.lowestDealt = lowestDealt;
    return r;
}

TEST(PitchPlay, SuitStrengthAndTheBidItMakes)
{
    Table t(1);
    t.Give(0, {C(kHearts, kAce), C(kHearts, kKing), C(kHearts, kTwo), C(kClubs, kFour),
               C(kClubs, kFive), C(kClubs, kSix)});
    EXPECT_EQ(t.e.TrumpStrength(0, kHearts), 48); // 20 + 20 + (20 - 20) + 8
    EXPECT_EQ(t.e.TrumpStrength(0, kClubs), 17);  // 8 + 5 + 4
    t.e.SetBid(1, 1);
    EXPECT_EQ(t.e.DecideBid(0), 2);
    EXPECT_EQ(t.e.GetHighBidder(), 0);
    EXPECT_EQ(t.e.GetNamedTrump(), kHearts);
    EXPECT_EQ(t.e.GetTrump(), -1); // not shown until it is played

    struct Case
    {
        int skill;
        std::initializer_list<CCard> hand;
        int suit, strength;
    };
    const Case cases[] = {
        {2, {C(kSpades, kKing), C(kSpades, kJack), C(kSpades, kFive)}, kSpades, 15 + 20 + 8},
        {0, {C(kSpades, kKing), C(kSpades, kJack)}, kSpades, 20 + 20},
        {1, {C(kSpades, kThree), C(kSpades, kNine)}, kSpades, 10},
        {1, {C(kSpades, kTwo), C(kSpades, kJack)}, kSpades, 20},
        {1,
         {C(kSpades, kTen), C(kSpades, kNine), C(kSpades, kEight), C(kSpades, kTwo)},
         kSpades,
         20 + 12 + 8},
        {0, {C(kSpades, kTen), C(kSpades, kNine), C(kSpades, kEight)}, kSpades, 8},
        {2, {C(kClubs, kQueen), C(kClubs, kJack), C(kDiamonds, kAce)}, kHearts, 5 + 3 + 2},
        {1, {C(kClubs, kQueen), C(kClubs, kJack), C(kDiamonds, kAce)}, kHearts, 5},
    };
    for (const Case& c : cases) {
        Table s(c.skill);
        s.Give(0, c.hand);
        EXPECT_EQ(s.e.TrumpStrength(0, c.suit), c.strength) << "skill " << c.skill;
    }
}

// A level 4 hand: 20 + 20 (jack) + 20 (two) + 0 + 15 (length) + 8 (ten) = 83.
constexpr std::initializer_list<CCard> kLevelFour = {CCard(kHearts, kAce),   CCard(kHearts, kKing),
                                                     CCard(kHearts, kJack),  CCard(kHearts, kTen),
                                                     CCard(kHearts, kThree), CCard(kHearts, kTwo)};

TEST(PitchPlay, TheDealerBidsOnlyWhatItNeeds)
{
    struct Case
    {
        CPitchRules rules;
        int highBid;
        int bid;
    };
    const Case cases[] = {
        {Rules(0, 0, 0), 2, 3}, {Rules(1, 0, 0), 2, 2}, // matching with the option
        {Rules(0, 0, 0), 0, 1}, {Rules(1, 0, 0), 0, 1}, // nobody bid: as without it
        {Rules(0, 1, 0), 0, 4},                         // no bid of 1: it keeps its level
    };
    for (const Case& c : cases) {
        Table t(1, c.rules);
        t.Give(3, kLevelFour);
        if (c.highBid > 0)
            t.e.SetBid(1, c.highBid);
        EXPECT_EQ(t.e.DecideBid(3), c.bid) << "high " << c.highBid;
        EXPECT_EQ(t.e.GetHighBidder(), 3);
        EXPECT_EQ(t.e.GetHighBid(), c.bid);
    }
    // Not the dealer: its full level.
    Table t(1);
    t.Give(0, kLevelFour);
    t.e.SetBid(2, 2);
    EXPECT_EQ(t.e.DecideBid(0), 4);
}

TEST(PitchPlay, AStuckDealerBidsTheLeastInItsStrongestSuit)
{
    Table t(1, Rules(0, 1, 1));
    t.Give(3, {C(kDiamonds, kThree), C(kDiamonds, kNine), C(kClubs, kFour), C(kClubs, kFive),
               C(kSpades, kSix), C(kHearts, kSeven)});
    EXPECT_EQ(t.e.DecideBid(3), 2);
    EXPECT_EQ(t.e.GetNamedTrump(), kDiamonds); // 10 for the three, level 0
    // Not stuck: it passes.
    Table free(1, Rules(0, 1, 0));
    free.Give(3, {C(kDiamonds, kThree), C(kDiamonds, kNine), C(kClubs, kFour)});
    EXPECT_EQ(free.e.DecideBid(3), 0);
    EXPECT_EQ(free.e.GetHighBidder(), -1);

    // With nothing at all it still names a suit it holds, so it has a card to pitch.
    Table weak(1, Rules(0, 0, 1));
    weak.Give(3, {C(kClubs, kFour), C(kClubs, kFive), C(kDiamonds, kSix), C(kSpades, kSeven),
                  C(kHearts, kEight), C(kDiamonds, kNine)});
    EXPECT_EQ(weak.e.DecideBid(3), 1);
    EXPECT_GT(weak.e.GetPlayer(3)->CountInSuit(weak.e.GetNamedTrump()), 0);
    weak.e.StartTrick(3);
    const CCard pitch = weak.e.ChooseLead(3);
    EXPECT_EQ(pitch.suit, weak.e.GetNamedTrump());
    EXPECT_EQ(weak.e.GetTrump(), pitch.suit);
}

TEST(PitchPlay, TheMakersPitch)
{
    struct Case
    {
        std::initializer_list<CCard> trumps;
        int lowestDealt;
        CCard pitch;
    };
    const Case cases[] = {
        {{C(kHearts, kAce), C(kHearts, kTwo)}, 0, C(kHearts, kAce)},
        {{C(kHearts, kKing), C(kHearts, kFive), C(kHearts, kTwo)}, 0, C(kHearts, kKing)},
        {{C(kHearts, kSeven), C(kHearts, kFive), C(kHearts, kTwo)}, 0, C(kHearts, kFive)},
        {{C(kHearts, kSeven), C(kHearts, kFive), C(kHearts, kTwo)}, 1, C(kHearts, kTwo)},
        // The jack is never the card above the low one.
        {{C(kHearts, kJack), C(kHearts, kThree), C(kHearts, kQueen)}, 0, C(kHearts, kQueen)},
        {{C(kHearts, kNine), C(kHearts, kSix), C(kHearts, kJack)}, 0, C(kHearts, kSix)},
    };
    for (const Case& c : cases) {
        Table t(1, Rules(0, 0, 0, c.lowestDealt));
        int flags[52] = {};
        for (const CCard& card : c.trumps)
            flags[card.Index()] = 1;
        for (CCard side : {C(kClubs, kFour), C(kDiamonds, kSix), C(kSpades, kEight)})
            flags[side.Index()] = 1;
        t.e.SetHand(0, flags);
        ASSERT_GT(t.e.DecideBid(0), 0);
        ASSERT_EQ(t.e.GetNamedTrump(), kHearts);
        t.e.StartTrick(0);
        EXPECT_EQ(t.e.SelectLead(0), c.pitch);
    }
    // A human maker's seat taken over by the computer has named nothing: it pitches
    // its strongest suit, and that card names trump.
    Table t(1);
    t.Give(0, {C(kClubs, kAce), C(kClubs, kKing), C(kHearts, kFour)});
    t.e.SetBid(0, 2);
    t.e.StartTrick(0);
    EXPECT_EQ(t.e.ChooseLead(0), C(kClubs, kAce));
    EXPECT_EQ(t.e.GetTrump(), kClubs);
}

TEST(PitchPlay, LaterLeads)
{
    // Trump hearts already played; seat 0 leads again.
    auto table = [](std::initializer_list<CCard> hand) {
        auto t = std::make_unique<Table>(1);
        t->Give(0, {C(kHearts, kFive)});
        t->e.StartTrick(0);
        t->e.PlayCard(0, C(kHearts, kFive));
        t->Give(0, hand);
        t->e.StartTrick(0);
        return t;
    };
    // The jack is out: draw it with a high trump.
    auto t = table({C(kHearts, kKing), C(kHearts, kNine), C(kClubs, kTwo)});
    EXPECT_EQ(t->e.SelectLead(0), C(kHearts, kKing));
    // Holding the two of trump: no trump lead; the ace of a side suit is a sure winner.
    t = table({C(kHearts, kTwo), C(kSpades, kAce), C(kClubs, kThree)});
    EXPECT_EQ(t->e.SelectLead(0), C(kSpades, kAce));
    // Nothing sure: a card with at most three unseen cards above it.
    t = table({C(kHearts, kTwo), C(kSpades, kJack), C(kClubs, kThree)});
    EXPECT_EQ(t->e.SelectLead(0), C(kSpades, kJack));
    // Nothing likely: the cheapest card, tens kept.
    t = table({C(kHearts, kTwo), C(kSpades, kTen), C(kClubs, kThree), C(kDiamonds, kFive)});
    EXPECT_EQ(t->e.SelectLead(0), C(kClubs, kThree));
}

TEST(PitchPlay, LastToPlayTakesLowWithTheTwo)
{
    for (int lowestDealt : {0, 1}) {
        Table t(1, Rules(0, 0, 0, lowestDealt));
        t.Give(0, {C(kHearts, kAce), C(kClubs, kKing)});
        t.Give(1, {C(kClubs, kQueen)});
        t.Give(2, {C(kClubs, kFive)});
        t.Give(3, {C(kHearts, kTwo), C(kDiamonds, kNine), C(kClubs, kSeven)});
        t.e.StartTrick(0);
        t.e.PlayCard(0, C(kHearts, kAce)); // hearts trump
        t.e.StartTrick(0);
        t.e.PlayCard(0, C(kClubs, kKing));
        t.e.PlayCard(1, C(kClubs, kQueen));
        t.e.PlayCard(2, C(kClubs, kFive));
        // With Low going to whoever was dealt it there is nothing to gain.
        EXPECT_EQ(t.e.ChooseFollow(3), lowestDealt ? C(kClubs, kSeven) : C(kHearts, kTwo));
    }
}

TEST(PitchPlay, FollowingEarlierInTheTrick)
{
    Table t(1);
    t.Give(0, {C(kHearts, kAce), C(kClubs, kAce)});
    t.Give(1, {C(kClubs, kTen), C(kClubs, kTwo), C(kHearts, kThree)});
    t.e.StartTrick(0);
    t.e.PlayCard(0, C(kHearts, kAce)); // hearts trump
    t.e.StartTrick(0);
    t.e.PlayCard(0, C(kClubs, kAce));
    // Points on the trick but it cannot be won in clubs: the cheapest club, ten kept.
    EXPECT_EQ(t.e.SelectFollow(1), C(kClubs, kTwo));
    EXPECT_TRUE(t.e.IsLegalPlay(1, t.e.SelectFollow(1)));
}

TEST(PitchPlay, EveryChoiceIsAHeldLegalCardAtEverySkill)
{
    for (int round = 0; round < 600; ++round) {
        CRandom random(round);
        CDeck deck(random);
        CAuctionPitchEngine e(deck, random);
        CAuctionPitchEngine::SeatInfo seats[4];
        e.SetupGame(seats);
        CPitchRules rules;
        rules.lowestDealt = random.Below(2);
        e.SetRules(rules);
        e.Deal(round % 4);
        for (int s = 0; s < 4; ++s)
            e.GetPlayer(s)->SetSkill(random.Below(3));
        const int maker = random.Below(4);
        if (random.Percent(50))
            e.SetBid(maker, 1 + random.Below(4)); // a human maker: no suit named
        else
            e.DecideBid(maker);
        int leader = maker;
        const int tricks = random.Below(6);
        for (int trick = 0; trick <= tricks; ++trick) {
            e.StartTrick(leader);
            const int cards = trick == tricks ? random.Below(4) : 4;
            for (int i = 0; i < 4; ++i) {
                const int seat = (leader + i) % 4;
                const CCard card = i == 0 ? e.SelectLead(seat) : e.SelectFollow(seat);
                ASSERT_TRUE(e.IsLegalPlay(seat, card)) << "round " << round << " seat " << seat;
                if (i >= cards)
                    break;
                e.PlayCard(seat, card);
            }
            if (cards == 4)
                leader = e.EndTrick();
        }
    }
}

} // namespace
