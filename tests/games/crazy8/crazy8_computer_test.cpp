/*
 * Sets up seats with known hands and a known pile, then checks which card or suit the engine picks
 * for a computer seat. The beginner rule is tested from fixed hands, and the skilled rules are
 * tested against it or against what a seat has seen of the cards. An invalid card as the answer
 * means that the seat draws. The later tests run the full computer move, which also takes the card
 * out of the hand, and try it on many seeded positions.
 */
#include <gtest/gtest.h>

#include "crazy8_fixture.h"

using crazy8_test::Table;

namespace {

// A table whose seat 1 chooses with the given skill against the pile top and suit.
Table& Prepare(Table& t, int skill, CCard top, int suit)
{
    t.engine.GetPlayer(1)->SetSkill(skill);
    t.engine.PlayToPile(top);
    // Playing a card to the pile makes that card's own suit current, so the named suit has to be
    // set afterwards or it would be overwritten.
    t.engine.SetCurrentSuit(suit);
    return t;
}

} // namespace

TEST(Crazy8Basic, SpecialCardsFirstThenHighestThenAce)
{
    struct Case
    {
        const char* what;
        int drawTwo, skipNext;
        std::initializer_list<CCard> hand;
        CCard expected;
    };
    const CCard jack(kSpades, kJack), two(kSpades, kTwo);
    // Pile top and suit are the nine of spades, so the four of hearts is unplayable filler. With
    // both flags on the jack goes before the two; with DrawTwo alone the two goes even though the
    // jack ranks higher.
    const Case cases[] = {
        {"jack with SkipNext", 1, 1, {jack, two, CCard(kHearts, kFour)}, jack},
        {"two with DrawTwo alone", 1, 0, {jack, two, CCard(kHearts, kFour)}, two},
        {"jack as the highest", 0, 0, {jack, two, CCard(kHearts, kFour)}, jack},
        {"ace last", 0, 0, {CCard(kSpades, kAce), CCard(kSpades, kThree)}, CCard(kSpades, kThree)},
        {"the suit's eight alone: an eight, clubs first",
         0,
         0,
         {CCard(kSpades, kEight), CCard(kClubs, kEight), CCard(kHearts, kTwo)},
         CCard(kClubs, kEight)},
        {"top rank in the lowest suit",
         0,
         0,
         {CCard(kHearts, kNine), CCard(kDiamonds, kNine)},
         CCard(kDiamonds, kNine)},
        {"nothing to play", 0, 0, {CCard(kHearts, kTwo)}, kEmptyCard},
    };
    for (const Case& c : cases) {
        Table t(3);
        t.engine.SetDrawTwo(c.drawTwo);
        t.engine.SetSkipNext(c.skipNext);
        Prepare(t, 0, CCard(kSpades, kNine), kSpades);
        t.Hand(1, c.hand);
        EXPECT_EQ(t.engine.ChooseBasic(1), c.expected) << c.what;
    }
}

TEST(Crazy8Skilled, TopEightInThreePlayerGameChoosesLikeABeginner)
{
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        Table t(3, seed);
        Prepare(t, 1, CCard(kHearts, kEight), kClubs);
        t.Hand(1, {CCard(kClubs, kThree), CCard(kClubs, kKing), CCard(kHearts, kEight),
                   CCard(kDiamonds, kFive)});
        EXPECT_EQ(t.engine.ChooseSkilled(1), t.engine.ChooseBasic(1));
    }
}

TEST(Crazy8Skilled, ExpertKeepsItsEightWhileTheSuitIsLikelyInTheStock)
{
    struct Case
    {
        int seenSpades; // besides the nine on the pile
        int shortHand;  // cards in seat 2's hand
        bool draws;
    };
    // One step separates the cases. With two spades noted plus the nine, 13 - 3 = 10 are unseen
    // and the expert draws; a third noted spade leaves 9 and the eight is played. Seat 2 down to
    // three cards also brings out the eight, whatever the count.
    const Case cases[] = {{2, 10, true}, {3, 10, false}, {2, 3, false}, {3, 3, false}};
    for (const Case& c : cases) {
        Table t(3);
        t.engine.GetPlayer(0)->SetSkill(2);
        t.Hand(0, {CCard(kClubs, kEight), CCard(kDiamonds, kTwo), CCard(kDiamonds, kThree)});
        t.engine.PlayToPile(CCard(kSpades, kNine));
        for (int r = 0; r < c.seenSpades; ++r)
            t.engine.GetPlayer(0)->NoteCardPlayed(CCard(kSpades, r));
        // Seat 1 holds ten cards, seat 2 ten or a short hand, the stock 20.
        int flags[52] = {};
        for (int r = 0; r < 10; ++r)
            flags[CCard(kHearts, r).Index()] = 1;
        t.engine.SetHand(1, flags);
        int other[52] = {};
        for (int r = 0; r < c.shortHand; ++r)
            other[CCard(kClubs, r).Index()] = 1;
        t.engine.SetHand(2, other);
        t.deck.SkipCards(t.engine.GetStockCount() - 20);
        const int unseen = 13 - t.engine.GetPlayer(0)->CountKnownInSuit(kSpades);
        ASSERT_EQ(unseen, 10 - (c.seenSpades - 2));
        const CCard choice = t.engine.ChooseSkilled(0);
        if (c.draws)
            EXPECT_FALSE(choice.IsValid()) << c.seenSpades << " " << c.shortHand;
        else
            EXPECT_EQ(choice, CCard(kClubs, kEight)) << c.seenSpades << " " << c.shortHand;
    }
}

TEST(Crazy8Skilled, SuitCallAimsAtTheOpponentsLastDrawnSuit)
{
    for (uint64_t seed = 1; seed <= 30; ++seed) {
        Table t(2, seed);
        t.engine.GetPlayer(0)->SetSkill(1);
        t.engine.PlayToPile(CCard(kDiamonds, kFour));
        // The draw marks seat 1 as lacking diamonds. Seat 0 holds nothing but hearts, so an answer
        // of diamonds can't come from its own longest suit.
        t.engine.DrawCard(1); // the opponent drew while diamonds was to follow
        t.Hand(1, {CCard(kClubs, kKing)});
        t.Hand(0, {CCard(kHearts, kTwo), CCard(kHearts, kThree)});
        EXPECT_EQ(t.engine.ChooseSuit(0), kDiamonds);
        EXPECT_EQ(t.engine.GetCurrentSuit(), kDiamonds);
    }
}

TEST(Crazy8Skilled, SuitCallNamesTheLongestSuit)
{
    Table t(3);
    t.engine.GetPlayer(1)->SetSkill(0);
    t.Hand(1, {CCard(kSpades, kTwo), CCard(kSpades, kThree), CCard(kHearts, kTwo),
               CCard(kHearts, kFour), CCard(kClubs, kNine)});
    EXPECT_EQ(t.engine.ChooseSuit(1), kSpades); // spades and hearts tie: the lower suit
    int counts[4], suits[4];
    // Both arrays come back in rank order, longest suit first, and a suit with no cards still gets
    // a place, with count 0.
    t.engine.RankSuits(1, counts, suits);
    EXPECT_EQ(suits[0], kSpades);
    EXPECT_EQ(suits[1], kHearts);
    EXPECT_EQ(suits[2], kClubs);
    EXPECT_EQ(suits[3], kDiamonds);
    EXPECT_EQ(counts[3], 0);
}

TEST(Crazy8Computer, PlayTakesTheCardAndSetsTheSuit)
{
    Table t(3);
    Prepare(t, 0, CCard(kSpades, kNine), kSpades);
    t.Hand(1, {CCard(kSpades, kFour), CCard(kHearts, kTwo)});
    const CCard played = t.engine.ComputerPlay(1);
    EXPECT_EQ(played, CCard(kSpades, kFour));
    EXPECT_FALSE(t.engine.GetPlayer(1)->HasCard(played));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(t.engine.GetPlayer(i)->IsKnown(played));
    // The computer's move removes the card from the hand and makes it known to the three seats,
    // but putting it on the pile is a separate step for the caller.
    t.engine.PushDiscard(played);
    EXPECT_EQ(t.engine.GetTopCard(), played);
}

TEST(Crazy8Computer, ChoicesAreAlwaysHeldAndPlayable)
{
    // Random positions for every skill: whatever comes back is a held, playable card,
    // or a draw only when the seat may draw.
    for (uint64_t seed = 1; seed <= 400; ++seed) {
        // The seed's remainders and bits pick the position. Seed 5 gives four players, skill 2,
        // DrawTwo on, SkipNext off, ChangeDirections on and, as a multiple of 5, an empty stock.
        Table t(2 + static_cast<int>(seed % 3), seed);
        const int seat = 1;
        t.engine.GetPlayer(seat)->SetSkill(static_cast<int>(seed % 3));
        t.engine.SetDrawTwo(seed & 1);
        t.engine.SetSkipNext((seed >> 1) & 1);
        t.engine.SetChangeDirections((seed >> 2) & 1);
        if (seed % 5 == 0)
            t.deck.SkipCards(t.engine.GetStockCount());
        // Top, suit and playability are read before the move, because the move changes the hand
        // and can name a new suit.
        const CCard top = t.engine.GetTopCard();
        const int suit = t.engine.GetCurrentSuit();
        const bool couldPlay = t.engine.CanPlay(seat);
        const CCard c = t.engine.ComputerPlay(seat);
        if (c.IsValid()) {
            // The card has already left the hand, so the test asks whether it was dealt to the
            // seat, not whether the seat holds it.
            EXPECT_TRUE(t.engine.GetPlayer(seat)->WasDealt(c));
            EXPECT_TRUE(c.suit == suit || c.rank == top.rank || c.rank == kEight);
        } else if (t.engine.GetStockCount() == 0) {
            EXPECT_FALSE(couldPlay) << "seed " << seed;
        }
    }
}
