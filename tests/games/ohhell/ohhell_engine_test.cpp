/*
 * Drives the Oh Hell engine through seating, dealing, legal plays, trick taking and scoring,
 * checking the state it reports after each step. The first two tests build an engine on a seeded
 * random source and a deck, while the others use the Table fixture, which starts a hand of a
 * chosen size and trump without dealing. Within a trick the calls run NewTrick, then PlayCard for
 * each seat, then TrickWinner, and ScoreHand comes after the last trick. Expected cards are read
 * back from the deck's own order, so the deal test does not depend on what the seed produces.
 */
#include <gtest/gtest.h>

#include "characters/Characters.h"
#include "ohhell_fixture.h"

namespace {

using ohhell_test::C;
using ohhell_test::Table;

TEST(OhHellEngine, SeatsTakeTheirCharactersNameAndSkill)
{
    CRandom random(3);
    CDeck deck(random);
    COhHellEngine e(deck, random);
    COhHellEngine::SeatInfo seats[4];
    seats[0] = {"Robin", 25, -1}; // a human keeps the seat record's name
    seats[1] = {"", 0, 0};
    seats[2] = {"", 9, 9};
    seats[3] = {"", 11, 11};
    e.SetupPlayers(seats);
    EXPECT_EQ(e.GetPlayer(0)->GetName(), "Robin");
    EXPECT_EQ(e.GetPlayer(0)->GetPlayerId(), 25);
    // Starts at seat 1 because seat 0 has character -1, which is no index into g_characters.
    for (int s = 1; s < 4; ++s) {
        EXPECT_EQ(e.GetPlayer(s)->GetName(), g_characters[seats[s].character].name);
        EXPECT_EQ(e.GetPlayer(s)->GetSkill(), g_characters[seats[s].character].skill);
        EXPECT_EQ(e.GetPlayer(s)->GetCharacter(), seats[s].character);
    }
    EXPECT_EQ(e.GetPlayerCount(), 4);
}

TEST(OhHellEngine, DealsFromTheDealersLeftAndTurnsUpTrump)
{
    CRandom random(11);
    CDeck deck(random);
    deck.SetKind(2); // left behind by another game: Oh Hell still deals all 52
    COhHellEngine e(deck, random);
    COhHellEngine::SeatInfo seats[4];
    e.SetupPlayers(seats);
    e.SetStartingCards(3);
    e.SetEndingCards(13);
    // Seat 2 deals, so seat 3 gets the first card. Three cards for four seats use order slots 0 to
    // 11, which leaves slot 12 as the turn-up.
    const CCard turned = e.Deal(2);
    EXPECT_EQ(deck.GetKind(), 0);
    EXPECT_EQ(e.GetCardsPerHand(), 3);
    // One card at a time round the table, seat 3 first; then the turn-up.
    for (int slot = 0; slot < 12; ++slot)
        EXPECT_TRUE(e.GetPlayer((3 + slot) % 4)->HasCard(deck.GetOrderSlot(slot))) << slot;
    EXPECT_EQ(turned, deck.GetOrderSlot(12));
    EXPECT_EQ(e.GetTrump(), turned.suit);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(e.GetBid(s), -1);

    // Then one card more per hand up to 13, which has nothing to turn up.
    for (int n = 4; n <= 13; ++n) {
        const CCard t = e.Deal((2 + n) % 4);
        EXPECT_EQ(e.GetCardsPerHand(), n);
        EXPECT_EQ(t.IsEmpty(), n == 13);
    }
    EXPECT_EQ(e.GetTrump(), -1);
    // One more deal after the ending size must stay at 13, and only ResetGame brings the next deal
    // back to the starting 3.
    e.Deal(0);
    EXPECT_EQ(e.GetCardsPerHand(), 13);
    e.ResetGame();
    e.Deal(1);
    EXPECT_EQ(e.GetCardsPerHand(), 3);
}

TEST(OhHellEngine, FollowSuitWhenAble)
{
    Table t(5, kSpades);
    t.Give(0, {C(kHearts, kTen)});
    t.Give(1, {C(kHearts, kTwo), C(kClubs, kAce), C(kSpades, kThree)});
    t.Give(2, {C(kClubs, kTwo), C(kSpades, kAce)});
    struct Case
    {
        int seat;
        CCard card;
        bool legal;
    };
    // Anything leads; there is no rule on leading trumps.
    EXPECT_TRUE(t.e.IsLegalPlay(0, C(kHearts, kTen)));
    EXPECT_FALSE(t.e.IsLegalPlay(0, C(kClubs, kKing))); // not held
    // Until this lead there is no suit to follow. Hearts now bind seat 1, which holds the Two, but
    // not seat 2, which has none.
    t.e.PlayCard(0, C(kHearts, kTen));
    const Case cases[] = {
        {1, C(kHearts, kTwo), true},    {1, C(kClubs, kAce), false},
        {1, C(kSpades, kThree), false}, // a trump is no way out of following
        {2, C(kClubs, kTwo), true},     {2, C(kSpades, kAce), true},
        {2, kEmptyCard, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(t.e.IsLegalPlay(c.seat, c.card), c.legal)
            << "seat " << c.seat << " card " << c.card.suit << "/" << c.card.rank;
}

TEST(OhHellEngine, TrumpTakesTheTrickUnlessAHigherTrumpFollows)
{
    // No hand is given to any seat, so the test picks each card freely and only the trick logic is
    // exercised.
    Table t(1, kSpades);
    t.e.NewTrick(0);
    t.e.PlayCard(0, C(kHearts, kAce));
    t.e.PlayCard(1, C(kClubs, kKing)); // discards: void in hearts from now on
    EXPECT_TRUE(t.e.GetVoid(1, kHearts));
    EXPECT_FALSE(t.e.GetVoid(1, kClubs));
    EXPECT_EQ(t.e.WinningSeat(), 0);
    t.e.PlayCard(2, C(kSpades, kFour));
    EXPECT_EQ(t.e.WinningCard(), C(kSpades, kFour));
    t.e.PlayCard(3, C(kSpades, kNine));
    EXPECT_EQ(t.e.LedSuit(), kHearts);
    // TrickWinner comes before GetTricks because the trick has to be settled before it shows in
    // seat 3's count.
    EXPECT_EQ(t.e.TrickWinner(), 3);
    EXPECT_EQ(t.e.GetTricks(3), 1);
    EXPECT_TRUE(t.e.GetVoid(2, kHearts));

    // Without trumps the highest card of the led suit wins.
    Table nt(13, -1);
    nt.e.NewTrick(2);
    nt.e.PlayCard(2, C(kDiamonds, kFive));
    nt.e.PlayCard(3, C(kSpades, kAce));
    nt.e.PlayCard(0, C(kDiamonds, kKing));
    nt.e.PlayCard(1, C(kDiamonds, kQueen));
    // The Ace of spades is off suit and cannot win, so the King of diamonds from seat 0 beats the
    // Five and the Queen.
    EXPECT_EQ(nt.e.TrickWinner(), 0);
}

TEST(OhHellEngine, CardBeatsRanksTrumpThenLedSuitThenRank)
{
    Table t(5, kHearts);
    t.e.PlayCard(0, C(kClubs, kSeven)); // clubs led
    struct Case
    {
        // A sign of 1 means b beats a, and -1 means a holds. With clubs led and hearts trump, the
        // Two of hearts beats the Ace of clubs, and the Two of clubs beats the Ace of spades.
        CCard a, b;
        int sign;
    };
    const Case cases[] = {
        {C(kClubs, kAce), C(kHearts, kTwo), 1},      {C(kHearts, kTwo), C(kClubs, kAce), -1},
        {C(kSpades, kAce), C(kClubs, kTwo), 1},      {C(kClubs, kTwo), C(kSpades, kAce), -1},
        {C(kClubs, kNine), C(kClubs, kJack), 1},     {C(kHearts, kJack), C(kHearts, kNine), -1},
        {C(kClubs, kNine), C(kDiamonds, kNine), -1},
    };
    for (const Case& c : cases) {
        const int r = t.e.CardBeats(c.a, c.b);
        // Only the sign of the result matters, and a result of 0 would count as a not being
        // beaten.
        EXPECT_EQ(r > 0 ? 1 : -1, c.sign)
            << c.a.suit << "/" << c.a.rank << " vs " << c.b.suit << "/" << c.b.rank;
    }
}

TEST(OhHellEngine, ScoreHandAddsEachSeatsPointsToItsTotal)
{
    for (int zero : {0, 1}) {
        Table t(7, kClubs);
        t.e.SetZeroOptions(zero);
        const int bids[4] = {0, 0, 3, 4};
        for (int s = 0; s < 4; ++s)
            t.e.SetBid(s, bids[s]);
        // Seat 0 makes its zero, seat 1 misses it, seat 2 makes 3, seat 3 takes 4 of 4.
        const int winners[7] = {2, 1, 2, 2, 3, 3, 3};
        // Each trick holds a single card, so its leader wins it. That lets the winners list set
        // the trick counts directly: none for seat 0, one for seat 1 and three each for seats 2
        // and 3.
        for (int w : winners) {
            t.e.NewTrick(w);
            t.e.PlayCard(w, C(kDiamonds, kAce));
            t.e.TrickWinner();
        }
        t.e.ScoreHand();
        int32_t hand[4], totals[4];
        t.e.GetScores(hand, totals);
        // With seven cards per hand, a made zero is worth 5 + 7 = 12 under option 1 and a flat 10
        // under option 0.
        EXPECT_EQ(hand[0], zero ? 12 : 10);
        EXPECT_EQ(hand[1], 0);
        EXPECT_EQ(hand[2], 13);
        EXPECT_EQ(hand[3], 0); // three of four: a miss
        // This is the table's first scored hand, so the total equals the hand score of 3 + 10.
        EXPECT_EQ(totals[2], 13);
    }
}

} // namespace
