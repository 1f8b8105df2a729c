/*
 * Checks the engine's rules for dealing, playing, drawing and scoring, and the free functions that
 * turn a played card or a pass into what happens next. A Table gives a dealt game, which the tests
 * then bend by replacing hands, playing to the pile or skipping stock cards. The effect functions
 * only report a result; the caller applies the reversal and the draws before asking for the next
 * seat. Seats count from 0, and -1 stands for no seat, no suit or no winner.
 */
#include <gtest/gtest.h>

#include "characters/Characters.h"
#include "crazy8_fixture.h"
#include "games/crazy8/Crazy8Rules.h"

using crazy8_test::Table;

TEST(Crazy8Deal, CardsPerSeatStockAndStarter)
{
    for (int players = 2; players <= 4; ++players) {
        // Two players get seven cards and larger tables five, so the stock after the starter is
        // 37, 36 or 31 cards for two, three or four players.
        const int perSeat = players == 2 ? 7 : 5;
        for (uint64_t seed = 1; seed <= 200; ++seed) {
            Table t(players, seed);
            for (int i = 0; i < players; ++i)
                ASSERT_EQ(t.engine.GetPlayer(i)->GetCardCount(), perSeat);
            ASSERT_EQ(t.engine.GetStockCount(), 52 - players * perSeat - 1);
            const CCard starter = t.engine.GetTopCard();
            ASSERT_TRUE(starter.IsValid());
            ASSERT_NE(starter.rank, kEight);
            ASSERT_EQ(t.engine.GetCurrentSuit(), starter.suit);
        }
    }
}

TEST(Crazy8Deal, EveryEngineResetsAPrunedSharedDeck)
{
    Table t(3);
    t.deck.RemoveRank(0); // another game left the deck pruned
    t.deck.RemoveRank(1);
    // The deal has to restore the full 52 cards itself, because the deck is shared and may arrive
    // without its lowest two ranks. Three hands of five and the starter then leave 36.
    t.engine.Deal(0);
    EXPECT_EQ(t.deck.GetSize(), 52);
    EXPECT_EQ(t.engine.GetStockCount(), 52 - 15 - 1);
}

TEST(Crazy8Play, PlayableAfterAnEight)
{
    Table t(3);
    t.engine.PlayToPile(CCard(kHearts, kEight));
    // From here the named suit counts and the eight's own suit does not: the six of spades may
    // follow, the six of hearts may not, and another eight fits regardless of suit.
    t.engine.SetCurrentSuit(kSpades);
    EXPECT_TRUE(t.engine.IsPlayable(CCard(kSpades, kSix)));
    EXPECT_TRUE(t.engine.IsPlayable(CCard(kClubs, kEight)));
    EXPECT_FALSE(t.engine.IsPlayable(CCard(kHearts, kSix)));
    EXPECT_FALSE(t.engine.IsPlayable(kEmptyCard));
}

TEST(Crazy8Play, NamedSuitOutOfRangeIsIgnored)
{
    Table t(2);
    t.engine.PlayToPile(CCard(kHearts, kEight));
    // Out-of-range suits on both sides are dropped, leaving the suit that the eight brought with
    // it.
    t.engine.SetCurrentSuit(-1);
    EXPECT_EQ(t.engine.GetCurrentSuit(), kHearts);
    t.engine.SetCurrentSuit(7);
    EXPECT_EQ(t.engine.GetCurrentSuit(), kHearts);
}

TEST(Crazy8Play, NextPlayerAndDirection)
{
    Table t(3);
    EXPECT_EQ(t.engine.NextPlayer(0), 1);
    EXPECT_EQ(t.engine.NextPlayer(2), 0);
    // Reversed play steps down and wraps at the bottom, so seat 0 is followed by seat 2 at a table
    // of three.
    t.engine.ToggleDirection();
    EXPECT_EQ(t.engine.NextPlayer(0), 2);
    EXPECT_EQ(t.engine.NextPlayer(1), 0);
}

TEST(Crazy8Play, DrawingSetsOnlyTheLackFlagOfTheSuitToFollow)
{
    Table t(3);
    t.engine.PlayToPile(CCard(kClubs, kFour));
    t.engine.DrawCard(1);
    EXPECT_TRUE(t.engine.IsLacking(1, kClubs));
    t.engine.PlayToPile(CCard(kHearts, kFour));
    // The second draw happens with hearts to follow. It sets the hearts flag and clears the clubs
    // flag from the first draw, so old flags don't pile up.
    t.engine.DrawCard(1);
    EXPECT_TRUE(t.engine.IsLacking(1, kHearts));
    EXPECT_FALSE(t.engine.IsLacking(1, kClubs));
}

TEST(Crazy8Play, DrawBeforeAnySuitToFollowIndexesNothing)
{
    // The engine is built by hand because a Table deals in its constructor, and a deal would set a
    // suit. Without one the current suit is -1, which must not be used as an index into the lack
    // flags, though the draw itself still yields a card.
    CRandom random(3);
    CDeck deck(random);
    CCrazy8Engine engine(deck, random);
    SeatRecord seats[4];
    crazy8_test::MakeSeats(seats, 2);
    engine.SetupPlayers(seats);
    ASSERT_EQ(engine.GetCurrentSuit(), -1);
    EXPECT_TRUE(engine.DrawCard(0).IsValid());
    for (int s = 0; s < 4; ++s)
        EXPECT_FALSE(engine.IsLacking(0, s));
    // This fails only if a seat with no cards claims to have something to play.
    EXPECT_FALSE(engine.CanPlay(1) && engine.GetPlayer(1)->GetCardCount() == 0);
}

TEST(Crazy8Scoring, CardPointsFollowTheRules)
{
    Table two(2);
    two.engine.SetChangeDirections(1);
    EXPECT_EQ(two.engine.CardPoints(kKing), 10); // no reversing with two players
    Table three(3);
    // These are the plain values with the special rules off; switching a rule on raises its card
    // to 25, while eights stay at 50.
    EXPECT_EQ(three.engine.CardPoints(kTwo), 2);
    EXPECT_EQ(three.engine.CardPoints(kJack), 10);
    three.engine.SetDrawTwo(1);
    three.engine.SetSkipNext(1);
    three.engine.SetChangeDirections(1);
    EXPECT_EQ(three.engine.CardPoints(kTwo), 25);
    EXPECT_EQ(three.engine.CardPoints(kJack), 25);
    EXPECT_EQ(three.engine.CardPoints(kKing), 25);
    EXPECT_EQ(three.engine.CardPoints(kEight), 50);
    EXPECT_EQ(three.engine.CardPoints(kAce), 1);
    EXPECT_EQ(three.engine.CardPoints(kSeven), 7);
    // Ranks run from 0 to 12, so -1 and 13 are the nearest values outside and count nothing.
    EXPECT_EQ(three.engine.CardPoints(-1), 0);
    EXPECT_EQ(three.engine.CardPoints(13), 0);
}

TEST(Crazy8Scoring, Examples)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<CCard>> hands;
        std::vector<int> held;
        std::vector<int> scores;
    };
    const CCard tenC(kClubs, kTen), tenD(kDiamonds, kTen), tenS(kSpades, kTen), tenH(kHearts, kTen);
    // The lowest holder scores the other seats' points less its own: 10 + 20 - 3 = 27 in the
    // blocked hand. Winners who tie subtract the low value once and split the rest, so 4, 4 and 30
    // give (30 - 4) / 2 = 13 each. If the whole table ties, nobody scores.
    const std::vector<Case> cases = {
        {"a seat went out",
         {{}, {tenC, CCard(kClubs, kFive)}, {tenD, tenS, tenH, CCard(kHearts, kQueen)}},
         {0, 15, 40},
         {55, 0, 0}},
        {"two winners share",
         {{CCard(kClubs, kFour)}, {CCard(kDiamonds, kFour)}, {tenC, tenD, tenS}},
         {4, 4, 30},
         {13, 13, 0}},
        {"everyone ties",
         {{tenC, CCard(kClubs, kTwo)}, {tenD, CCard(kDiamonds, kTwo)}},
         {12, 12},
         {0, 0}},
        {"blocked hand", {{CCard(kClubs, kThree)}, {tenC}, {tenD, tenH}}, {3, 10, 20}, {27, 0, 0}},
    };
    for (const Case& c : cases) {
        const int n = static_cast<int>(c.hands.size());
        Table t(n);
        // The hands are all replaced before scoring, since one seat's score depends on what the
        // others hold.
        for (int i = 0; i < n; ++i) {
            int flags[52] = {};
            for (const CCard& card : c.hands[i])
                flags[card.Index()] = 1;
            t.engine.SetHand(i, flags);
        }
        t.engine.ScoreHand();
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(t.engine.GetHeldPoints(i), c.held[i]) << c.what << " seat " << i;
            EXPECT_EQ(t.engine.GetHandScore(i), c.scores[i]) << c.what << " seat " << i;
            // This is the first hand scored at a fresh table, so the total equals the hand score.
            EXPECT_EQ(t.engine.GetTotal(i), c.scores[i]) << c.what << " seat " << i;
        }
    }
}

TEST(Crazy8Scoring, MatchEnd)
{
    // Totals are built by scoring hands where seat w holds nothing and the others
    // hold tens.
    Table t(3);
    // Empties one seat and gives the other two the same number of tens, so the empty seat earns 20
    // per ten. The loop index serves as the suit, which limits the number to four.
    auto give = [&](int seat, int tens) {
        int flags[52] = {};
        for (int i = 0; i < 3; ++i) {
            int f[52] = {};
            if (i != seat)
                for (int k = 0; k < tens; ++k)
                    f[CCard(k, kTen).Index()] = 1;
            t.engine.SetHand(i, i == seat ? flags : f);
        }
        t.engine.ScoreHand();
    };
    give(0, 1); // seat 0 gets 20
    EXPECT_EQ(t.engine.GetTotal(0), 20);
    EXPECT_EQ(Crazy8MatchWinner(t.engine, 20), 0);
    EXPECT_EQ(Crazy8MatchWinner(t.engine, 21), -1);
    // Reaching the target is not enough: with 20 against 20 there is no single leader, so the
    // match goes on.
    give(1, 1); // seat 1 gets 20 too: a tie at the top
    EXPECT_EQ(Crazy8MatchWinner(t.engine, 20), -1);
    // Now seat 1 leads with 40 to 20, and that settles the match.
    give(1, 1); // seat 1 ahead
    EXPECT_EQ(Crazy8MatchWinner(t.engine, 20), 1);
}

TEST(Crazy8Effects, CardEffects)
{
    struct Case
    {
        const char* what;
        int players;
        CCard card;
        bool lastCard;
        int stock;
        int drawSeat, drawCount, skipped;
        bool reverse;
        int nextSeat; // from seat 1
    };
    // Seat 1 plays in each case. A two played as the last card still makes seat 2 draw, but the
    // next seat is -1 because the hand is over. A last jack or king has no effect. The number of
    // cards to draw is cut to what the stock holds, and with an empty stock there is no drawing
    // seat at all.
    const Case cases[] = {
        {"two, full stock", 3, CCard(kClubs, kTwo), false, 30, 2, 2, -1, false, 2},
        {"two, one card left", 3, CCard(kClubs, kTwo), false, 1, 2, 1, -1, false, 2},
        {"two, empty stock", 3, CCard(kClubs, kTwo), false, 0, -1, 0, -1, false, 2},
        {"two as last card", 3, CCard(kClubs, kTwo), true, 30, 2, 2, -1, false, -1},
        {"jack skips", 3, CCard(kClubs, kJack), false, 30, -1, 0, 2, false, 0},
        {"jack as last card", 3, CCard(kClubs, kJack), true, 30, -1, 0, -1, false, -1},
        {"king reverses", 3, CCard(kClubs, kKing), false, 30, -1, 0, -1, true, 0},
        {"king, two players", 2, CCard(kClubs, kKing), false, 30, -1, 0, -1, false, 0},
        {"king as last card", 4, CCard(kClubs, kKing), true, 30, -1, 0, -1, false, -1},
        {"plain card", 4, CCard(kClubs, kNine), false, 30, -1, 0, -1, false, 2},
    };
    for (const Case& c : cases) {
        Table t(c.players);
        t.engine.SetDrawTwo(1);
        t.engine.SetSkipNext(1);
        t.engine.SetChangeDirections(1);
        // The effect is worked out after the card has left the hand, so an empty hand is what
        // marks it as the last card.
        if (c.lastCard)
            t.Hand(1, {});
        else
            t.Hand(1, {CCard(kHearts, kNine)});
        // Cards are skipped until the wanted number is left: a table of three starts with 36, so 6
        // go to leave 30.
        t.deck.SkipCards(t.engine.GetStockCount() - c.stock);
        ASSERT_EQ(t.engine.GetStockCount(), c.stock);
        t.engine.PlayToPile(c.card);
        const Crazy8Effect e = Crazy8CardEffect(t.engine, 1, c.card);
        EXPECT_EQ(e.drawSeat, c.drawSeat) << c.what;
        EXPECT_EQ(e.drawCount, c.drawCount) << c.what;
        EXPECT_EQ(e.skippedSeat, c.skipped) << c.what;
        EXPECT_EQ(e.reverse, c.reverse) << c.what;
        // The direction has to change before the next seat is asked for, because that answer
        // follows the current direction. After a king at a table of three, play goes from seat 1
        // back to seat 0.
        if (e.reverse)
            t.engine.ToggleDirection();
        EXPECT_EQ(Crazy8SeatAfterPlay(t.engine, 1, e), c.nextSeat) << c.what;
    }
}

TEST(Crazy8Effects, JackBySeatTwoSkipsTheHuman)
{
    Table t(3);
    t.engine.SetSkipNext(1);
    // Seat 2 needs a card left, or the jack would count as its last and skip nobody. The skip then
    // wraps past seat 0 to seat 1.
    t.Hand(2, {CCard(kHearts, kNine)});
    const Crazy8Effect e = Crazy8CardEffect(t.engine, 2, CCard(kSpades, kJack));
    EXPECT_EQ(e.skippedSeat, 0);
    EXPECT_EQ(Crazy8SeatAfterPlay(t.engine, 2, e), 1);
}

TEST(Crazy8Effects, DrawTwoWithOneCardLeftDrawsWhatThereIs)
{
    Table t(2);
    t.engine.SetDrawTwo(1);
    t.deck.SkipCards(t.engine.GetStockCount() - 1);
    const Crazy8Effect e = Crazy8CardEffect(t.engine, 0, CCard(kClubs, kTwo));
    ASSERT_EQ(e.drawCount, 1);
    const int before = t.engine.GetPlayer(1)->GetCardCount();
    for (int i = 0; i < e.drawCount; ++i)
        EXPECT_TRUE(t.engine.DrawCard(e.drawSeat).IsValid());
    EXPECT_EQ(t.engine.GetPlayer(1)->GetCardCount(), before + 1);
    EXPECT_EQ(t.engine.GetStockCount(), 0);
    // Drawing from an empty stock returns an invalid card instead of failing.
    EXPECT_FALSE(t.engine.DrawCard(1).IsValid());
}

TEST(Crazy8Passes, WhichPassesCountAndWhenTheHandEnds)
{
    EXPECT_TRUE(Crazy8PassCounts(Crazy8Pass::NoPlayStockEmpty));
    EXPECT_TRUE(Crazy8PassCounts(Crazy8Pass::StockRanDry));
    EXPECT_FALSE(Crazy8PassCounts(Crazy8Pass::AfterDraw));
    EXPECT_FALSE(Crazy8PassCounts(Crazy8Pass::OnlyDrawOneSpent));
    Table t(3);
    // The second argument is the number of counted passes. The hand ends when it reaches the
    // number of seats, here 3.
    EXPECT_FALSE(Crazy8HandOver(t.engine, 2));
    EXPECT_TRUE(Crazy8HandOver(t.engine, 3));
    t.Hand(2, {});
    EXPECT_EQ(Crazy8SeatOut(t.engine), 2);
    // An empty hand ends play on its own, with no passes counted.
    EXPECT_TRUE(Crazy8HandOver(t.engine, 0));
}

TEST(Crazy8Passes, MovesLeftToASeat)
{
    Table t(2);
    t.engine.PlayToPile(CCard(kClubs, kFour));
    t.Hand(0, {CCard(kHearts, kNine)});         // nothing playable
    EXPECT_TRUE(Crazy8HasMove(t.engine, 0, 0)); // may draw
    t.engine.SetOnlyDrawOne(1);
    EXPECT_TRUE(Crazy8HasMove(t.engine, 0, 0));
    EXPECT_FALSE(Crazy8HasMove(t.engine, 0, 1)); // drew its one card: must pass
    // Without the one-card limit, having drawn already doesn't stop a seat from drawing again.
    t.engine.SetOnlyDrawOne(0);
    EXPECT_TRUE(Crazy8HasMove(t.engine, 0, 1));
    // With the stock gone a playable card is the only move left, so the nine of hearts on the four
    // of clubs has none and an eight does.
    t.deck.SkipCards(t.engine.GetStockCount());
    EXPECT_FALSE(Crazy8HasMove(t.engine, 0, 0));
    t.Hand(0, {CCard(kHearts, kEight)});
    EXPECT_TRUE(Crazy8HasMove(t.engine, 0, 0));
}

TEST(Crazy8Rules, NormaliseAndRotation)
{
    Crazy8Rules r;
    r.winningScore = 0;
    // A flag that is not zero becomes 1, negative values included, while a winning score out of
    // range falls back to 100 and is not clamped to the nearest limit.
    r.drawTwo = 5;
    r.onlyDrawOne = -1;
    r.Normalise();
    EXPECT_EQ(r.winningScore, 100);
    EXPECT_EQ(r.drawTwo, 1);
    EXPECT_EQ(r.onlyDrawOne, 1);
    EXPECT_EQ(r.skipNext, 0);
    r.winningScore = 10001;
    r.Normalise();
    EXPECT_EQ(r.winningScore, 100);
    // The upper limit itself is allowed.
    r.winningScore = 10000;
    r.Normalise();
    EXPECT_EQ(r.winningScore, 10000);
    // Play starts with the seat after the dealer, and the deal passes on the same way, both
    // wrapping at the number of players.
    EXPECT_EQ(Crazy8FirstSeat(2, 3), 0);
    EXPECT_EQ(Crazy8NextDealer(3, 4), 0);
    EXPECT_EQ(Crazy8NextDealer(0, 2), 1);
}

TEST(Crazy8Setup, SeatsFromTheSeatRecords)
{
    struct Case
    {
        int lastSeatFilled;
        int players;
    };
    // Seats are filled from 1 upward without gaps, so the player count is the last filled seat
    // plus one.
    for (const Case& c : {Case{1, 2}, Case{2, 3}, Case{3, 4}}) {
        CRandom random(1);
        CDeck deck(random);
        CCrazy8Engine engine(deck, random);
        SeatRecord seats[4];
        seats[0] = SeatRecord{"Tester", 20, 3};
        for (int i = 1; i <= c.lastSeatFilled; ++i)
            seats[i] = SeatRecord{"", 8, 8};
        engine.SetupPlayers(seats);
        EXPECT_EQ(engine.GetPlayerCount(), c.players);
        EXPECT_EQ(engine.GetPlayer(0)->GetName(), "Tester");
        EXPECT_EQ(engine.GetPlayer(0)->GetSkill(), 1);
        EXPECT_EQ(engine.GetPlayer(0)->GetCharacter(), 3);
        // An opponent takes its name and skill from its entry in the character table, while the
        // human keeps the name in the record and gets skill 1.
        EXPECT_EQ(engine.GetPlayer(1)->GetName(), g_characters[8].name);
        EXPECT_EQ(engine.GetPlayer(1)->GetSkill(), g_characters[8].skill);
        EXPECT_EQ(engine.GetPlayer(1)->GetPlayerId(), 8);
    }
}
