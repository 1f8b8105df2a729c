/*
 * Pins down how the computer player values a hand, bids, discards, leads and follows at euchre.
 * Hands are mostly placed card by card, so the expected strength or card is exact; where a choice
 * involves a draw, it is repeated over many seeds and counted instead. Skill is set on the player
 * object and the same question is asked at different levels. The last test lets the engine play
 * out dealt hands, feeding each trick's winner back as the next leader.
 */
#include <gtest/gtest.h>

#include "euchre_fixture.h"

using euchre_test::Table;

namespace {

// These are the two top trumps only while hearts is trump, so the tests using them either make
// hearts trump or turn up a heart.
const CCard kRight(kHearts, kJack), kLeft(kDiamonds, kJack);

} // namespace

TEST(EuchreStrength, HandValues)
{
    // Each hand is given to the same seat in turn and replaces the one before it, so a single
    // table serves for the three values.
    Table t;
    t.HeartsTrump(3);
    t.Hand(1, {kRight, kLeft, CCard(kHearts, kAce), CCard(kClubs, kAce), CCard(kSpades, kAce)});
    EXPECT_EQ(t.engine.EvaluateHand(1, kHearts), 130);
    t.Hand(1, {kRight, CCard(kHearts, kKing), CCard(kHearts, kNine), CCard(kClubs, kAce),
               CCard(kSpades, kTen)});
    EXPECT_EQ(t.engine.EvaluateHand(1, kHearts), 95);
    t.Hand(1, {CCard(kHearts, kQueen), CCard(kHearts, kNine), CCard(kClubs, kAce),
               CCard(kSpades, kSeven), CCard(kDiamonds, kEight)});
    EXPECT_EQ(t.engine.EvaluateHand(1, kHearts), 40);
}

TEST(EuchreBidding, FirstRound)
{
    struct Case
    {
        const char* what;
        int teamPlay;
        int winningScore;
        CCard turned;
        std::initializer_list<CCard> hand;
        // The expected answer and the expected solo flag are separate, because a hand can be
        // strong enough to order up and still not be allowed to go alone.
        bool orders, alone;
    };
    const std::initializer_list<CCard> strong = {kRight, kLeft, CCard(kHearts, kAce),
                                                 CCard(kClubs, kAce), CCard(kSpades, kAce)};
    // Worth 40 with hearts as trump, as HandValues shows, which is too little to order up. The
    // partner's 30 for a turned jack lifts it to 70, which is enough.
    const std::initializer_list<CCard> forty = {CCard(kHearts, kQueen), CCard(kHearts, kNine),
                                                CCard(kClubs, kAce), CCard(kSpades, kSeven),
                                                CCard(kDiamonds, kEight)};
    const Case cases[] = {
        {"130 alone", 1, 10, CCard(kHearts, kNine), strong, true, true},
        {"130, too close to the end to go alone", 1, 2, CCard(kHearts, kNine), strong, true, false},
        {"130 individual: never alone", 0, 10, CCard(kHearts, kNine), strong, true, false},
        // Seat 1 is the dealer's partner (seat 3 deals): a turned jack adds 30.
        {"partner's bonus for a jack", 1, 10, kRight, forty, true, false},
        {"no bonus for a nine", 1, 10, CCard(kHearts, kNine), forty, false, false},
        {"individual: no partner", 0, 10, kRight, forty, false, false},
    };
    for (const Case& c : cases) {
        Table t(1, 32, c.teamPlay);
        t.engine.SetWinningScore(c.winningScore);
        t.engine.StartHand(3);
        t.engine.SetTurnedCard(c.turned);
        t.Hand(1, c.hand);
        // DecideOrderUp acts as well as answers: on a yes the seat is already the maker, perhaps
        // alone, when the call returns, and on a no the maker stays -1. The engine's state is
        // therefore read after the call.
        EXPECT_EQ(t.engine.DecideOrderUp(1), c.orders) << c.what;
        EXPECT_EQ(t.engine.GetMaker(), c.orders ? 1 : -1) << c.what;
        EXPECT_EQ(t.engine.IsAlone(), c.alone) << c.what;
    }
}

TEST(EuchreBidding, SecondRound)
{
    const std::initializer_list<CCard> spades88 = {CCard(kSpades, kJack), CCard(kSpades, kAce),
                                                   CCard(kClubs, kAce), CCard(kDiamonds, kKing),
                                                   CCard(kHearts, kSeven)};
    // Differs from the hand above only in the seven of diamonds for the king, which costs 8
    // points. That puts the two on either side of the limit for individual play, while partners
    // accept 80.
    const std::initializer_list<CCard> spades80 = {CCard(kSpades, kJack), CCard(kSpades, kAce),
                                                   CCard(kClubs, kAce), CCard(kDiamonds, kSeven),
                                                   CCard(kHearts, kSeven)};
    struct Case
    {
        int teamPlay;
        std::initializer_list<CCard> hand;
        int strength;
        int suit;
    };
    const Case cases[] = {
        {0, spades88, 88, kSpades}, {0, spades80, 80, -1}, {1, spades80, 80, kSpades}};
    for (const Case& c : cases) {
        Table t(1, 32, c.teamPlay);
        // Hearts is the turned suit here, so spades is open to be named in the second round.
        t.HeartsTrump(3);
        t.Hand(1, c.hand);
        EXPECT_EQ(t.engine.EvaluateHand(1, kSpades), c.strength);
        // Returns the named suit, or -1 for a pass. Naming also switches trump in the engine, and
        // with it the suit whose jack becomes the left bower.
        EXPECT_EQ(t.engine.DecideTrump(1), c.suit);
        if (c.suit >= 0) {
            EXPECT_EQ(t.engine.GetTrump(), kSpades);
            EXPECT_EQ(t.engine.GetSameColorSuit(), kClubs);
        }
    }
}

TEST(EuchreDiscard, LoneShortCardOrLowestSideCard)
{
    for (int skill : {0, 1}) {
        Table t;
        t.HeartsTrump(3);
        t.Hand(3, {CCard(kClubs, kTen), CCard(kSpades, kNine), CCard(kSpades, kTen),
                   CCard(kHearts, kQueen), CCard(kHearts, kKing)});
        t.engine.GetPlayer(3)->SetSkill(skill);
        // At skill 1 the only club goes, which leaves the dealer void in clubs. At skill 0 the
        // lowest card outside trump goes, though another spade remains.
        EXPECT_EQ(t.engine.ChooseDiscard(3), skill ? CCard(kClubs, kTen) : CCard(kSpades, kNine));
    }
    Table t;
    t.HeartsTrump(3);
    t.Hand(3, {kRight, kLeft, CCard(kHearts, kAce), CCard(kHearts, kKing), CCard(kHearts, kTen)});
    EXPECT_EQ(t.engine.ChooseDiscard(3), CCard(kHearts, kTen)); // only trumps: the lowest
}

TEST(EuchreCheapCard, OnlyTheTwoBowersFollowingTrump)
{
    int right = 0;
    // One seed gives one draw, so the skill 1 choice is sampled 200 times, while skill 0 must give
    // the left bower each time.
    for (uint64_t seed = 1; seed <= 200; ++seed)
        for (int skill : {0, 1}) {
            Table t(seed);
            t.HeartsTrump(3);
            t.Hand(0, {CCard(kHearts, kAce)});
            t.Hand(1, {kRight, kLeft});
            t.engine.GetPlayer(1)->SetSkill(skill);
            t.engine.StartTrick(0);
            t.engine.PlayCard(0, CCard(kHearts, kAce));
            const CCard c = t.engine.ChooseLowCard(1);
            if (skill == 0)
                EXPECT_EQ(c, kLeft);
            else
                right += c == kRight;
        }
    // The right bower with the draw that succeeds 64 times in 100.
    EXPECT_GT(right, 100);
    // 64 in 100 over 200 seeds gives about 128 right bowers. The bounds lie some four standard
    // deviations away, so they catch a changed chance without depending on the exact random
    // sequence.
    EXPECT_LT(right, 160);
}

TEST(EuchreCheapCard, OneBowerAndNothingToFollowWith)
{
    // With one card in hand there is nothing to weigh, so neither the skill nor the seed may
    // change the answer, even though the bower cannot follow clubs.
    for (uint64_t seed = 1; seed <= 20; ++seed)
        for (int skill : {0, 1, 2}) {
            Table t(seed);
            t.HeartsTrump(3);
            t.Hand(0, {CCard(kClubs, kAce)});
            t.Hand(1, {kLeft});
            t.engine.GetPlayer(1)->SetSkill(skill);
            t.engine.StartTrick(0);
            t.engine.PlayCard(0, CCard(kClubs, kAce));
            EXPECT_EQ(t.engine.ChooseLowCard(1), kLeft);
        }
}

TEST(EuchreWinners, LikelyWinnerDependsOnTheDeck)
{
    // The 32-card deck leaves 11 cards undealt after the turned card and the 24-card deck only 3,
    // so an unseen ace is far more likely to be out of play in the larger one.
    for (int deckSize : {24, 32}) {
        Table t(1, deckSize);
        t.HeartsTrump(3); // the turned card stays buried: nobody took it up
        t.Hand(1, {CCard(kClubs, kKing), CCard(kSpades, kNine)});
        // With the ace of clubs unseen, the king is one higher card short of sure.
        EXPECT_EQ(t.engine.LikelyWinner(1, kClubs).IsValid(), deckSize != 24);
        // What a seat knows of earlier cards is kept in its own player object. Once the ace is
        // noted there, the king is both likely and sure, whatever the deck size.
        t.engine.GetPlayer(1)->NoteCardPlayed(CCard(kClubs, kAce));
        EXPECT_EQ(t.engine.LikelyWinner(1, kClubs), CCard(kClubs, kKing));
        EXPECT_EQ(t.engine.SureWinner(1, kClubs), CCard(kClubs, kKing));
    }
}

TEST(EuchreWinners, SureWinnerInTrump)
{
    Table t;
    t.HeartsTrump(3);
    t.Hand(1, {kRight, CCard(kHearts, kTen)});
    EXPECT_EQ(t.engine.SureWinner(1, kHearts), kRight);
    t.Hand(1, {kLeft, CCard(kHearts, kTen)});
    EXPECT_FALSE(t.engine.SureWinner(1, kHearts).IsValid()); // the right bower is out
    t.engine.GetPlayer(1)->NoteCardPlayed(kRight);
    EXPECT_EQ(t.engine.SureWinner(1, kHearts), kLeft);
    EXPECT_EQ(t.engine.CountHigherOut(1, kLeft, false), 0);
    // Of the three trumps above the king, the right bower has been noted as played and the left is
    // in the seat's own hand, so one is left.
    EXPECT_EQ(t.engine.CountHigherOut(1, CCard(kHearts, kKing), false), 1); // the ace
}

TEST(EuchreComputer, LeadsAndFollowsAreLegal)
{
    // Random deals, every seat choosing in turn: every card comes back legal and held.
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        // The seed also picks the deck and the mode: 3 gives 24 cards, 4 gives 28 and 5 gives 32,
        // and odd seeds play with partners.
        Table t(seed, seed % 3 == 0 ? 24 : seed % 3 == 1 ? 28 : 32, static_cast<int>(seed & 1));
        for (int s = 0; s < 4; ++s)
            t.engine.GetPlayer(s)->SetSkill(static_cast<int>((seed + s) % 3));
        t.engine.SetMaker(static_cast<int>(seed % 4), -1);
        int leader = 0;
        for (int trick = 0; trick < 5; ++trick) {
            t.engine.StartTrick(leader);
            for (int k = 0; k < 4; ++k) {
                const int seat = (leader + k) % 4;
                // A copy is needed because choosing also plays the card: by the time the call
                // returns, the card is in the trick and the live hand can no longer show that it
                // was held.
                const CPlayer before = *t.engine.GetPlayer(seat);
                const CCard c = k == 0 ? t.engine.ChooseLead(seat) : t.engine.ChooseFollow(seat);
                ASSERT_TRUE(before.HasCard(c)) << seed;
                ASSERT_EQ(t.engine.GetTrick()[seat], c);
            }
            leader = t.engine.TrickWinner();
        }
        // A fallback would still yield a legal card and so pass the checks above; the counter
        // shows whether the normal choice ever came up empty.
        EXPECT_EQ(t.engine.GetChoiceFallbacks(), 0) << seed;
    }
}
