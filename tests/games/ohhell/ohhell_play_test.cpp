#include <gtest/gtest.h>

#include "ohhell_fixture.h"

namespace {

using ohhell_test::C;
using ohhell_test::Table;

TEST(OhHellPlay, TrumpTricksFollowTheBandOfTheHandSize)
{
    struct Case
    {
        int n;
        std::initializer_list<CCard> trumps;
        int tricks;
    };
    const Case cases[] = {
        {1, {C(kHearts, kFour)}, 1},
        {2, {C(kHearts, kThree)}, 0}, // a Three needs a second trump
        {2, {C(kHearts, kThree), C(kHearts, kTwo)}, 2},
        {4, {C(kHearts, kJack), C(kHearts, kTen)}, 2},
        {4, {C(kHearts, kFive), C(kHearts, kTwo)}, 0},
        {5, {C(kHearts, kFive), C(kHearts, kTwo), C(kHearts, kNine)}, 3},
        {8, {C(kHearts, kQueen), C(kHearts, kFour)}, 1},
        {8,
         {C(kHearts, kFour), C(kHearts, kFive), C(kHearts, kSix), C(kHearts, kSeven),
          C(kHearts, kEight)},
         5},
        {12, {C(kHearts, kKing), C(kHearts, kQueen)}, 2},
        {12, {C(kHearts, kSix), C(kHearts, kSeven), C(kHearts, kEight)}, 2},
        {12, {C(kHearts, kTwo), C(kHearts, kFive), C(kHearts, kSix), C(kHearts, kSeven)}, 3},
    };
    for (const Case& c : cases) {
        Table t(c.n, kHearts);
        t.Give(1, c.trumps);
        EXPECT_EQ(t.e.EstimateTrumpTricks(1), c.tricks) << "n " << c.n;
    }
    Table nt(13, -1);
    nt.Give(1, {C(kHearts, kAce)});
    EXPECT_EQ(nt.e.EstimateTrumpTricks(1), 0);
}

TEST(OhHellPlay, OneCardBids)
{
    // Seat 0 bids first (seat 3 deals).
    Table t(1, kHearts);
    t.Give(0, {C(kHearts, kKing)});
    t.Give(1, {C(kHearts, kKing)});
    EXPECT_EQ(t.e.ChooseBid(0), 1);
    EXPECT_EQ(t.e.ChooseBid(1), 1); // T = 1 whoever bids
    t.Give(0, {C(kSpades, kKing)});
    t.Give(1, {C(kSpades, kKing)});
    EXPECT_EQ(t.e.ChooseBid(0), 1); // side cards count only for the first bidder
    EXPECT_EQ(t.e.ChooseBid(1), 0);
}

TEST(OhHellPlay, BidFallsBackToTrumpTricksWhenTheTableIsFull)
{
    Table t(5, kHearts);
    t.e.SetBid(0, 2);
    t.e.SetBid(1, 2);
    t.e.SetBid(2, 1);
    // T = 1 (Ace of hearts), S = 1 (Ace of clubs): 5 + 2 > 5, so only the trump.
    t.Give(3, {C(kHearts, kAce), C(kClubs, kAce), C(kClubs, kThree), C(kDiamonds, kFour),
               C(kSpades, kSix)});
    EXPECT_EQ(t.e.ChooseBid(3), 1);
    t.e.SetBid(0, 0);
    EXPECT_EQ(t.e.ChooseBid(3), 2);
}

TEST(OhHellPlay, SideTricksByHandSize)
{
    struct Case
    {
        int n, trump;
        std::initializer_list<CCard> hand;
        int bid;
    };
    const Case cases[] = {
        // 13 cards, no trump: the held cards among a suit's top L ranks.
        {13,
         -1,
         {C(kClubs, kAce), C(kClubs, kQueen), C(kClubs, kTwo), C(kSpades, kKing),
          C(kDiamonds, kAce)},
         3},
        // 2 to 5: Aces and Kings only with a trump trick (seat 1 is not first).
        {3, kHearts, {C(kClubs, kAce), C(kSpades, kKing), C(kHearts, kTwo)}, 0},
        {3, kHearts, {C(kClubs, kAce), C(kSpades, kKing), C(kHearts, kAce)}, 3},
        // 6 to 9: the Queen needs a second card of its suit and a trump trick.
        {7, kHearts, {C(kClubs, kQueen), C(kClubs, kTwo), C(kHearts, kAce)}, 2},
        {7, kHearts, {C(kClubs, kQueen), C(kClubs, kTwo), C(kHearts, kTwo)}, 0},
        // 10 to 12: a King needs two cards of its suit, a Queen three.
        {11, kHearts, {C(kClubs, kKing), C(kSpades, kKing), C(kSpades, kTwo)}, 1},
        {11, kHearts, {C(kClubs, kQueen), C(kClubs, kThree), C(kClubs, kTwo)}, 1},
    };
    for (const Case& c : cases) {
        Table t(c.n, c.trump);
        t.Give(1, c.hand);
        EXPECT_EQ(t.e.ChooseBid(1), c.bid) << "n " << c.n;
    }
}

TEST(OhHellPlay, WhenToPlayToLose)
{
    struct Case
    {
        int skill, bid, tricks, cardsHeld;
        bool avoid;
    };
    // Seat 1 holds only low side cards: T = 0 and E = 0.
    const Case cases[] = {
        {0, 0, 0, 3, true},  {1, 0, 0, 3, true},  {2, 0, 0, 3, true}, // made: lose the rest
        {0, 2, 1, 3, false}, {1, 2, 0, 3, false}, // below Expert: win until made
        {2, 2, 0, 2, false},                      // exactly bid cards left: every one must win
        {2, 2, 1, 3, false}, // T + tricks = 1 < 2 and 2 >= E + tricks = 1: keep winning
        {2, 1, 0, 3, false},
    };
    for (const Case& c : cases) {
        Table t(5, kHearts, c.skill);
        if (c.cardsHeld == 3)
            t.Give(1, {C(kClubs, kTwo), C(kClubs, kThree), C(kDiamonds, kFour)});
        else
            t.Give(1, {C(kClubs, kTwo), C(kClubs, kThree)});
        t.e.SetBid(1, c.bid);
        for (int i = 0; i < c.tricks; ++i) {
            t.e.NewTrick(1);
            t.e.PlayCard(1, C(kSpades, kAce));
            t.e.TrickWinner();
        }
        EXPECT_EQ(t.e.ShouldAvoidTricks(1), c.avoid)
            << "skill " << c.skill << " bid " << c.bid << " tricks " << c.tricks;
    }
    // An Expert with a trump trick in hand that covers the bid starts shedding.
    Table t(5, kHearts, 2);
    t.Give(1, {C(kHearts, kAce), C(kClubs, kTwo), C(kClubs, kThree)});
    t.e.SetBid(1, 1);
    EXPECT_TRUE(t.e.ShouldAvoidTricks(1));
    t.e.GetPlayer(1)->SetSkill(1);
    EXPECT_FALSE(t.e.ShouldAvoidTricks(1));
}

TEST(OhHellPlay, LeadsItsHighestCardWhenPlayingToWin)
{
    Table t(5, kHearts, 0);
    t.Give(0, {C(kClubs, kKing), C(kSpades, kAce), C(kDiamonds, kAce), C(kHearts, kTwo)});
    t.e.SetBid(0, 3);
    EXPECT_EQ(t.e.ChooseLead(0), C(kDiamonds, kAce)); // Aces first, suit order
    EXPECT_EQ(t.e.GetTrick()[0], C(kDiamonds, kAce));
    EXPECT_FALSE(t.e.GetPlayer(0)->HasCard(C(kDiamonds, kAce)));
}

TEST(OhHellPlay, LosingLeadPrefersALowCardOfAFreshSuit)
{
    Table t(5, kHearts);
    t.Give(0, {C(kClubs, kNine), C(kDiamonds, kSix), C(kDiamonds, kThree), C(kSpades, kTwo)});
    t.e.SetBid(0, 0);
    EXPECT_EQ(t.e.SelectLead(0), C(kDiamonds, kThree));
    // Two diamonds gone: the next fresh suit with a low card.
    t.e.GetPlayer(0)->NoteCardPlayed(C(kDiamonds, kAce));
    t.e.GetPlayer(0)->NoteCardPlayed(C(kDiamonds, kKing));
    EXPECT_EQ(t.e.SelectLead(0), C(kSpades, kTwo));
}

TEST(OhHellPlay, FollowingToWinOrToLose)
{
    struct Case
    {
        int bid;
        std::initializer_list<CCard> hand;
        CCard expected;
    };
    // Seat 0 led the Ten of clubs, seat 1 the Queen; seat 2 follows. Trump hearts.
    const Case cases[] = {
        {3, {C(kClubs, kAce), C(kClubs, kTwo)}, C(kClubs, kAce)},  // its top card wins
        {3, {C(kClubs, kJack), C(kClubs, kTwo)}, C(kClubs, kTwo)}, // can't win: lowest
        {3, {C(kHearts, kFive), C(kHearts, kNine), C(kSpades, kTwo)}, C(kHearts, kFive)},
        {3, {C(kSpades, kNine), C(kDiamonds, kTwo)}, C(kDiamonds, kTwo)},
        // Bid made: the highest card below the winner, else the lowest above it.
        {0, {C(kClubs, kAce), C(kClubs, kJack), C(kClubs, kTwo)}, C(kClubs, kJack)},
        {0, {C(kClubs, kAce), C(kClubs, kKing)}, C(kClubs, kKing)},
        // Void and no trump to hide under: shed the side suit with most chances later.
        {0, {C(kSpades, kKing), C(kSpades, kThree), C(kDiamonds, kTwo)}, C(kSpades, kKing)},
    };
    for (const Case& c : cases) {
        Table t(5, kHearts, 1);
        t.Give(2, c.hand);
        t.e.SetBid(2, c.bid);
        t.e.NewTrick(0);
        t.e.PlayCard(0, C(kClubs, kTen));
        t.e.PlayCard(1, C(kClubs, kQueen));
        const CCard got = t.e.ChooseFollow(2);
        EXPECT_EQ(got, c.expected) << "bid " << c.bid;
        EXPECT_EQ(t.e.GetTrick()[2], c.expected);
    }
}

TEST(OhHellPlay, LosingFollowUnderATrumpedTrick)
{
    // Hearts led and trumped with the Jack of spades; seat 2 holds only trumps.
    struct Case
    {
        std::initializer_list<CCard> hand;
        CCard expected;
    };
    const Case cases[] = {
        {{C(kSpades, kQueen), C(kSpades, kAce)}, C(kSpades, kQueen)}, // all above: lowest
        {{C(kSpades, kTwo), C(kSpades, kFive), C(kSpades, kAce)}, C(kSpades, kFive)},
        {{C(kSpades, kThree)}, C(kSpades, kThree)}, // a single trump below is safe too
        {{C(kSpades, kThree), C(kSpades, kKing), C(kClubs, kNine)}, C(kClubs, kNine)},
    };
    for (const Case& c : cases) {
        Table t(5, kSpades);
        t.Give(2, c.hand);
        t.e.SetBid(2, 0);
        t.e.PlayCard(0, C(kHearts, kTen));
        t.e.PlayCard(1, C(kSpades, kJack));
        EXPECT_EQ(t.e.ChooseLosingFollow(2), c.expected);
    }
}

// The discard's best rating used to start at 0, so a hand whose held cards had no
// unseen card below them found no suit at all, and a no-trump hand then had no card.
TEST(OhHellPlay, LosingDiscardInANoTrumpHandAlwaysFindsACard)
{
    Table t(13, -1);
    // Nothing unseen below any of them: every rating is 0, and the suit still counts.
    t.Give(1, {C(kDiamonds, kTwo), C(kDiamonds, kThree), C(kDiamonds, kFour)});
    t.e.SetBid(1, 0);
    t.e.PlayCard(0, C(kHearts, kAce));
    const CCard card = t.e.ChooseLosingFollow(1);
    EXPECT_EQ(card, C(kDiamonds, kFour));
    EXPECT_EQ(t.e.SelectFollow(1), card);
    EXPECT_TRUE(t.e.IsLegalPlay(1, card));
}

TEST(OhHellPlay, EveryChoiceIsAHeldLegalCardAtEverySkill)
{
    // Random positions part-way through hands of every size, every seat to play, every
    // skill and a spread of bids.
    for (int round = 0; round < 300; ++round) {
        CRandom random(round);
        CDeck deck(random);
        COhHellEngine e(deck, random);
        COhHellEngine::SeatInfo seats[4];
        e.SetupPlayers(seats);
        const int n = 1 + round % 13;
        e.SetStartingCards(n);
        e.SetEndingCards(n);
        e.Deal(round % 4);
        for (int s = 0; s < 4; ++s) {
            e.SetBid(s, random.Below(n + 1));
            e.GetPlayer(s)->SetSkill(random.Below(3));
        }
        int leader = random.Below(4);
        const int tricks = random.Below(n);
        for (int trick = 0; trick <= tricks; ++trick) {
            e.NewTrick(leader);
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
                leader = e.TrickWinner();
        }
    }
}

} // namespace
