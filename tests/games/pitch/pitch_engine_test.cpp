/*
 * Pins down the pitch engine's rules with exact values: seating, dealing, how trump is named,
 * which plays are legal, and how a hand is counted and scored. The first two tests build a deck
 * and engine themselves; the others use Table and give the hands card by card. To count points,
 * captured cards are put in place with AddWonCard instead of being won in tricks, but a card is
 * still played first so that trump is named.
 */
#include <gtest/gtest.h>

#include "characters/Characters.h"
#include "pitch_fixture.h"

namespace {

using pitch_test::C;
using pitch_test::Table;

TEST(PitchEngine, SeatsTakeTheirCharactersNameAndSkill)
{
    CRandom random(3);
    CDeck deck(random);
    CAuctionPitchEngine e(deck, random);
    CAuctionPitchEngine::SeatInfo seats[4] = {
        {"Robin", 31, -1}, {"", 2, 2}, {"", 6, 6}, {"", 10, 10}};
    EXPECT_EQ(e.SetupGame(seats), 4);
    EXPECT_EQ(e.GetPlayer(0)->GetName(), "Robin");
    // The loop starts at 1 because seat 0 brings its own name, while seats 1 to 3 take name and
    // skill from entries 2, 6 and 10 of g_characters.
    for (int s = 1; s < 4; ++s) {
        EXPECT_EQ(e.GetPlayer(s)->GetName(), g_characters[seats[s].character].name);
        EXPECT_EQ(e.GetPlayer(s)->GetSkill(), g_characters[seats[s].character].skill);
    }
}

TEST(PitchEngine, DealsThreeAndThreeFromTheDealersLeft)
{
    CRandom random(17);
    CDeck deck(random);
    // Start from another kind, so that the check for kind 0 below proves Deal sets it.
    deck.SetKind(1);
    CAuctionPitchEngine e(deck, random);
    CAuctionPitchEngine::SeatInfo seats[4];
    e.SetupGame(seats);
    e.Deal(2);
    EXPECT_EQ(deck.GetKind(), 0);
    EXPECT_EQ(deck.GetRemaining(), 28);
    // Three slots in a row go to one seat. With dealer 2, slots 0 to 2 go to seat 3 and slots 3 to
    // 5 to seat 0; slot 12 gives (3 + 4) % 4 = 3, so the second round starts at seat 3 again.
    for (int slot = 0; slot < 24; ++slot)
        EXPECT_TRUE(e.GetPlayer((3 + slot / 3) % 4)->HasCard(deck.GetOrderSlot(slot))) << slot;
    EXPECT_EQ(e.GetDealer(), 2);
    EXPECT_EQ(e.GetHighBid(), 0);
    EXPECT_EQ(e.GetHighBidder(), -1);
    EXPECT_EQ(e.GetTrump(), -1);
}

TEST(PitchEngine, TheMakersFirstCardNamesTrump)
{
    Table t;
    t.Give(1, {C(kSpades, kSix), C(kHearts, kAce)});
    t.e.SetBid(1, 2);
    EXPECT_EQ(t.e.GetHighBidder(), 1);
    t.e.StartTrick(1);
    EXPECT_EQ(t.e.GetTrump(), -1);
    t.e.PlayCard(1, C(kSpades, kSix));
    EXPECT_EQ(t.e.GetTrump(), kSpades);
    EXPECT_TRUE(t.e.IsTrumpPlayed());
}

TEST(PitchEngine, FollowSuitOrTrumpAtAnyTime)
{
    Table t;
    t.Give(0, {C(kHearts, kAce), C(kClubs, kSeven)});
    t.Give(1, {C(kClubs, kTwo), C(kHearts, kKing), C(kDiamonds, kThree)});
    t.Give(2, {C(kHearts, kFour), C(kDiamonds, kFive)});
    t.e.StartTrick(0);
    t.e.PlayCard(0, C(kHearts, kAce)); // hearts are trump
    t.e.StartTrick(0);
    t.e.PlayCard(0, C(kClubs, kSeven));
    struct Case
    {
        int seat;
        CCard card;
        bool legal;
    };
    const Case cases[] = {
        {1, C(kClubs, kTwo), true},       {1, C(kHearts, kKing), true},   // trump always
        {1, C(kDiamonds, kThree), false}, {2, C(kDiamonds, kFive), true}, // no clubs
        {2, C(kHearts, kFour), true},     {2, C(kSpades, kAce), false},   // not held
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.e.IsLegalPlay(c.seat, c.card), c.legal) << c.seat;

    t.e.PlayCard(1, C(kHearts, kKing));
    t.e.PlayCard(2, C(kDiamonds, kFive));
    EXPECT_FALSE(t.e.IsVoid(1, kClubs)); // trumping is no sign of a void
    EXPECT_TRUE(t.e.IsVoid(2, kClubs));
    EXPECT_EQ(t.e.TrickWinner(), 1);
    // The ace tops the clubs led, but the king of hearts is trump, so seat 1 still takes the
    // trick, this ace included.
    t.e.PlayCard(3, C(kClubs, kAce));
    EXPECT_EQ(t.e.EndTrick(), 1);
    EXPECT_TRUE(t.e.GetPlayer(1)->HasWon(C(kClubs, kAce)));
    EXPECT_TRUE(t.e.GetPlayer(1)->HasWon(C(kDiamonds, kFive)));
}

TEST(PitchEngine, PointsOfAHand)
{
    for (int lowestDealt : {0, 1}) {
        CPitchRules rules;
        rules.lowestDealt = lowestDealt;
        Table t(1, rules);
        // Give also settles who was dealt the two. With lowestDealt 1 Low stays with seat 0; with
        // 0 it goes to seat 1, which captured the card.
        t.Give(0, {C(kHearts, kTwo), C(kHearts, kAce)});
        t.Give(1, {C(kClubs, kTen)});
        t.e.StartTrick(0);
        t.e.PlayCard(0, C(kHearts, kAce));
        // Seat 1 captured seat 0's two of trump; the jack was never dealt.
        t.e.GetPlayer(0)->AddWonCard(C(kHearts, kAce));
        t.e.GetPlayer(1)->AddWonCard(C(kHearts, kTwo));
        t.e.GetPlayer(1)->AddWonCard(C(kClubs, kTen));
        const CPitchPoints p = t.e.CountPoints();
        EXPECT_EQ(p.high, 0);
        EXPECT_EQ(p.low, lowestDealt ? 0 : 1);
        EXPECT_EQ(p.jack, -1);
        EXPECT_EQ(p.game, 1); // 10 against 4
    }
    // Game points of 10, 10, 4 and 0: nobody takes Game.
    Table t;
    t.Give(0, {C(kSpades, kNine)});
    t.e.StartTrick(0);
    t.e.PlayCard(0, C(kSpades, kNine));
    // Spades are trump here, so these tens and the ace show that Game counts side suits too.
    t.e.GetPlayer(0)->AddWonCard(C(kClubs, kTen));
    t.e.GetPlayer(1)->AddWonCard(C(kDiamonds, kTen));
    t.e.GetPlayer(2)->AddWonCard(C(kHearts, kAce));
    t.e.GetPlayer(3)->AddWonCard(C(kSpades, kNine));
    EXPECT_EQ(t.e.CountPoints().game, -1);
}

TEST(PitchEngine, ScoreHandAppliesThePointsAndTheWinner)
{
    Table t;
    t.e.SetWinningScore(5);
    t.Give(2, {C(kHearts, kJack), C(kHearts, kTwo)});
    t.e.SetBid(2, 2);
    t.e.StartTrick(2);
    t.e.PlayCard(2, C(kHearts, kJack));
    for (CCard c : {C(kHearts, kJack), C(kHearts, kTwo), C(kHearts, kKing), C(kClubs, kTen)})
        t.e.GetPlayer(2)->AddWonCard(c);
    t.e.ScoreHand();
    int32_t points[4], totals[4];
    int high, low, jack, game;
    // The last four values are seats, not points: 2 means that seat 2 took it, and -1 would mean
    // nobody.
    t.e.GetScores(points, totals, &high, &low, &jack, &game);
    EXPECT_EQ(high, 2);
    EXPECT_EQ(low, 2);
    EXPECT_EQ(jack, 2);
    EXPECT_EQ(game, 2);
    EXPECT_EQ(points[2], 4);
    EXPECT_EQ(totals[2], 4);
    EXPECT_EQ(t.e.GetGameWinner(), -1);
    t.e.ScoreHand(); // 4 + 4 passes 5: the maker wins at exactly 5
    EXPECT_EQ(t.e.GetTotal(2), 5);
    // The hand's points are cut along with the total: 5 - 4 leaves 1.
    EXPECT_EQ(t.e.GetHandPoints(2), 1);
    EXPECT_EQ(t.e.GetGameWinner(), 2);
    t.e.ResetTotals();
    EXPECT_EQ(t.e.GetTotal(2), 0);
}

} // namespace
