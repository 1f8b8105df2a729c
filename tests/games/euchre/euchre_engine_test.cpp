/*
 * Exercises the euchre engine and the rule functions built on it: deck sizes, the bowers,
 * following suit, lone hands, scoring and the order of bidding. Most tests make hearts trump,
 * replace hands with chosen cards, then start a trick and play into it, since legality depends on
 * the card led. Taking the trick's winner also credits the trick, and scoring the hand turns those
 * credits into points and running totals. Bids are numbered from 0, so 0 to 3 form the first round
 * and 4 to 7 the second.
 */
#include <gtest/gtest.h>

#include <array>

#include "characters/Characters.h"
#include "euchre_fixture.h"

using euchre_test::Table;

namespace {

// Left and right bower for hearts as trump; the left one is printed as a diamond, which is what
// the legality cases turn on.
const CCard kRight(kHearts, kJack), kLeft(kDiamonds, kJack);

} // namespace

TEST(EuchreDeck, TheThreeDeckSizes)
{
    struct Case
    {
        // The lowest rank still in the deck and the cards left after the deal: four hands of five
        // and the turned card take 21, so 32 leaves 11, 28 leaves 7 and 24 leaves 3. Sizes that
        // are not offered, such as 30 or 0, become 32.
        int requested, size, lowest, left;
    };
    const Case cases[] = {{32, 32, kSeven, 11},
                          {28, 28, kEight, 7},
                          {24, 24, kNine, 3},
                          {30, 32, kSeven, 11},
                          {0, 32, kSeven, 11}};
    for (const Case& c : cases) {
        for (int previousKind : {0, 1, 2}) {
            Table t;
            t.deck.SetKind(previousKind); // whatever another game left
            t.engine.SetDeckSize(c.requested);
            EXPECT_EQ(t.engine.GetDeckSize(), c.size);
            t.engine.Deal(0);
            EXPECT_EQ(t.deck.GetSize(), c.size);
            EXPECT_EQ(t.deck.GetRemaining(), c.left) << c.requested;
            for (int seat = 0; seat < 4; ++seat) {
                const CPlayer* p = t.engine.GetPlayer(seat);
                EXPECT_EQ(p->GetCardCount(), 5);
                // Ranks count up from the two at 0, so this loop covers the ranks that the chosen
                // deck must lack.
                for (int r = 0; r < c.lowest; ++r)
                    EXPECT_EQ(p->CountOfRank(r), 0);
            }
            EXPECT_GE(t.engine.GetTurnedCard().rank, c.lowest);
            EXPECT_EQ(t.engine.GetTrump(), t.engine.GetTurnedCard().suit);
        }
    }
}

TEST(EuchreDeck, SizesAfterEachOther)
{
    Table t(1, 24);
    // Changing size must be able to put cards back as well as take them out, so the deck grows
    // here in steps from the smallest.
    t.engine.SetDeckSize(28); // the sevens stay out, the eights come back
    t.engine.Deal(1);
    EXPECT_EQ(t.deck.GetSize(), 28);
    t.engine.SetDeckSize(32);
    t.engine.Deal(1);
    EXPECT_EQ(t.deck.GetSize(), 32);
    // The deck is shared with other games, so giving up the players also restores the full 52
    // cards.
    t.engine.FreePlayers();
    EXPECT_EQ(t.deck.GetSize(), 52);
}

TEST(EuchreBowers, LeftBowerBelongsToTrump)
{
    Table t;
    t.HeartsTrump();
    EXPECT_EQ(t.engine.GetSameColorSuit(), kDiamonds);
    // The left bower counts as trump and not as its printed suit; the rules for following suit and
    // for winning rest on this.
    EXPECT_EQ(t.engine.EffectiveSuit(kLeft), kHearts);
    t.engine.StartTrick(0);
    // The left bower ranks below the right and above the ace of trump.
    EXPECT_TRUE(t.engine.Beats(kRight, kLeft));
    EXPECT_TRUE(t.engine.Beats(kLeft, CCard(kHearts, kAce)));
    EXPECT_FALSE(t.engine.Beats(CCard(kHearts, kAce), kLeft));
}

TEST(EuchreBowers, Legality)
{
    // Each case leads one card from seat 0 and asks about one card of seat 1. The pairs with the
    // same lead and hand show both what is allowed and what is refused.
    struct Case
    {
        const char* what;
        CCard lead;
        std::initializer_list<CCard> hand;
        CCard card;
        bool legal;
    };
    const CCard nineD(kDiamonds, kNine), aceC(kClubs, kAce), kingS(kSpades, kKing),
        tenH(kHearts, kTen);
    const Case cases[] = {
        {"diamonds led, only diamond the left bower: any card", nineD, {kLeft, aceC}, aceC, true},
        {"diamonds led, only diamond the left bower: the bower", nineD, {kLeft, aceC}, kLeft, true},
        {"diamonds led, a real diamond held: the bower is not a diamond",
         nineD,
         {kLeft, CCard(kDiamonds, kTen), aceC},
         kLeft,
         false},
        {"diamonds led, a real diamond held: no other suit",
         nineD,
         {kLeft, CCard(kDiamonds, kTen), aceC},
         aceC,
         false},
        {"hearts led, only trump the left bower: must play it", tenH, {kLeft, aceC}, aceC, false},
        {"hearts led, only trump the left bower", tenH, {kLeft, aceC}, kLeft, true},
        {"hearts led, no trump: anything", tenH, {aceC, kingS}, kingS, true},
        {"clubs led, two clubs: the bower may not be played",
         CCard(kClubs, kNine),
         {kLeft, aceC, CCard(kClubs, kTen)},
         kLeft,
         false},
        {"clubs led, one club: the bower may not be played",
         CCard(kClubs, kNine),
         {kLeft, aceC},
         kLeft,
         false},
        {"clubs led, no club: the bower trumps", CCard(kClubs, kNine), {kLeft, kingS}, kLeft, true},
        {"a card not held", CCard(kClubs, kNine), {kLeft, kingS}, aceC, false},
    };
    for (const Case& c : cases) {
        Table t;
        t.HeartsTrump();
        t.Hand(0, {c.lead});
        t.Hand(1, c.hand);
        t.engine.StartTrick(0);
        // The lead must really be played first, because it sets the suit that seat 1 has to
        // follow.
        ASSERT_TRUE(t.engine.PlayCard(0, c.lead));
        EXPECT_EQ(t.engine.IsLegalPlay(1, c.card), c.legal) << c.what;
        // Whatever the hand, some card is legal.
        bool any = false;
        // Guards against a hand that could not move at all, for example if the bower were refused
        // both as a diamond and as a trump.
        for (const CCard& h : c.hand)
            any = any || t.engine.IsLegalPlay(1, h);
        EXPECT_TRUE(any) << c.what;
        // Comes last because a successful play changes the hand and the trick. PlayCard must apply
        // the same rule as IsLegalPlay and refuse what that refuses.
        EXPECT_EQ(t.engine.PlayCard(1, c.card), c.legal) << c.what;
    }
}

TEST(EuchreBowers, LedLeftBowerMakesTrumpTheLedSuit)
{
    Table t;
    t.HeartsTrump();
    t.Hand(0, {kLeft});
    t.Hand(1, {CCard(kDiamonds, kAce), CCard(kHearts, kTen)});
    t.engine.StartTrick(0);
    t.engine.PlayCard(0, kLeft);
    // The led suit is taken from the effective suit, so a seat holding the ace of diamonds and the
    // ten of hearts has to play the heart.
    EXPECT_EQ(t.engine.GetLedSuit(), kHearts);
    EXPECT_FALSE(t.engine.IsLegalPlay(1, CCard(kDiamonds, kAce)));
    EXPECT_TRUE(t.engine.PlayCard(1, CCard(kHearts, kTen)));
    EXPECT_EQ(t.engine.WinningSeat(), 0);
}

TEST(EuchreTricks, VoidFlagsAndWinner)
{
    Table t;
    t.HeartsTrump();
    t.Hand(0, {CCard(kClubs, kNine)});
    t.Hand(1, {CCard(kSpades, kAce)});
    t.Hand(2, {CCard(kHearts, kNine)});
    t.Hand(3, {CCard(kClubs, kAce)});
    t.engine.StartTrick(0);
    for (int s = 0; s < 4; ++s) {
        const CPlayer* p = t.engine.GetPlayer(s);
        CCard card;
        // Each seat holds a single card, so the search through the 52 indexes finds just that one.
        for (int i = 0; i < 52; ++i)
            if (p->HasCard(CCard::FromIndex(i)))
                card = CCard::FromIndex(i);
        ASSERT_TRUE(t.engine.PlayCard(s, card));
    }
    // A seat is marked void when it fails to follow: seat 1 threw a spade and seat 2 a trump on
    // the club lead, while seat 3 followed with the ace.
    EXPECT_TRUE(t.engine.IsVoid(1, kClubs));
    EXPECT_TRUE(t.engine.IsVoid(2, kClubs));
    EXPECT_FALSE(t.engine.IsVoid(3, kClubs));
    EXPECT_TRUE(t.engine.IsAnyoneVoid(kClubs));
    EXPECT_EQ(t.engine.TrickWinner(), 2); // the only trump
    EXPECT_EQ(t.engine.GetTricks(2), 1);
}

TEST(EuchreLoneHands, PartnerSitsOut)
{
    // Seat 2 makes trump alone with seat 3 dealing: seat 0 sits out, so seat 1 leads
    // and tricks have three cards.
    Table t;
    t.HeartsTrump(3);
    ASSERT_TRUE(EuchreApplyBid(t.engine, 2, kEuchreAlone, -1, 2));
    EXPECT_TRUE(t.engine.IsSittingOut(0));
    EXPECT_FALSE(t.engine.IsSittingOut(2));
    // The lead would fall to seat 0, left of the dealer, but that seat sits out, so it passes on
    // to seat 1. The step from seat 3 below skips it in the same way.
    EXPECT_EQ(EuchreFirstLeader(t.engine), 1);
    EXPECT_EQ(EuchreTrickSize(t.engine), 3);
    EXPECT_EQ(EuchreNextSeat(t.engine, 3), 1);
    EXPECT_TRUE(EuchreDealerSwaps(t.engine, 3));

    // The first bidder alone with its partner dealing: the dealer takes nothing up.
    Table u;
    u.HeartsTrump(3);
    ASSERT_TRUE(EuchreApplyBid(u.engine, 1, kEuchreAlone, -1, 1));
    EXPECT_TRUE(u.engine.IsSittingOut(3));
    // The dealer is the partner sitting out here, so a swap would give the turned card to a hand
    // that is not played.
    EXPECT_FALSE(EuchreDealerSwaps(u.engine, 1));
    EXPECT_EQ(EuchreFirstLeader(u.engine), 0);

    // Trump made in the second round: no swap either.
    Table v;
    v.HeartsTrump(3);
    // A refused bid must leave the bidding open: after the turned suit and then no suit at all are
    // rejected, the same seat can still name spades with the same bid number.
    EXPECT_FALSE(EuchreApplyBid(v.engine, 1, kEuchreMake, kHearts, 5)); // the turned suit
    EXPECT_FALSE(EuchreApplyBid(v.engine, 1, kEuchreMake, -1, 5));
    ASSERT_TRUE(EuchreApplyBid(v.engine, 1, kEuchreMake, kSpades, 5));
    EXPECT_EQ(v.engine.GetTrump(), kSpades);
    // The left bower moves with trump: with spades it is the jack of clubs and no longer the jack
    // of diamonds.
    EXPECT_EQ(v.engine.GetSameColorSuit(), kClubs);
    EXPECT_FALSE(EuchreDealerSwaps(v.engine, 6));

    // Going alone needs partners.
    Table w(1, 32, 0);
    w.HeartsTrump(3);
    // The bid itself is accepted, but in individual play it counts as an ordinary one and nobody
    // sits out.
    ASSERT_TRUE(EuchreApplyBid(w.engine, 0, kEuchreAlone, -1, 0));
    EXPECT_FALSE(w.engine.IsAlone());
}

TEST(EuchreLoneHands, DealerSwap)
{
    Table t;
    t.HeartsTrump(3);
    t.Hand(3, {CCard(kClubs, kNine), CCard(kSpades, kTen), CCard(kSpades, kAce),
               CCard(kHearts, kTen), CCard(kDiamonds, kKing)});
    // A card the dealer does not hold is refused, and the swap that follows still succeeds with
    // the hand as it was.
    EXPECT_FALSE(t.engine.DealerSwap(3, CCard(kClubs, kAce)));
    ASSERT_TRUE(t.engine.DealerSwap(3, CCard(kClubs, kNine)));
    const CPlayer* p = t.engine.GetPlayer(3);
    EXPECT_EQ(p->GetCardCount(), 5);
    EXPECT_TRUE(p->HasCard(CCard(kHearts, kNine)));
    EXPECT_FALSE(p->HasCard(CCard(kClubs, kNine)));
    // The discard is kept as a passed card, so it can still be found after leaving the hand, while
    // the hand stays at five with the nine of hearts taken in.
    EXPECT_EQ(p->GetPassedCards()[0], CCard(kClubs, kNine));
    EXPECT_TRUE(t.engine.IsPickedUp());
}

TEST(EuchreScoring, HandPoints)
{
    struct Case
    {
        int teamPlay, maker, alone;
        std::array<int, 4> tricks;
        // With partners, index 0 stands for seats 0 and 2 and index 1 for seats 1 and 3, and the
        // other two entries are unused. In individual play each seat has its own entry, so a
        // euchred maker gives 2 points to each of the other three.
        std::array<int, 4> points;
    };
    const Case cases[] = {
        {1, 1, 1, {0, 5, 0, 0}, {0, 4, 0, 0}}, // march alone
        {1, 1, 0, {0, 3, 0, 2}, {0, 2, 0, 0}}, // march with the partner's tricks
        {1, 0, 0, {1, 1, 2, 1}, {1, 0, 0, 0}}, // made it
        {1, 2, 0, {1, 2, 1, 1}, {0, 2, 0, 0}}, // euchred
        {0, 2, 0, {0, 0, 5, 0}, {0, 0, 4, 0}}, {0, 2, 0, {0, 1, 4, 0}, {0, 0, 1, 0}},
        {0, 2, 0, {1, 2, 2, 0}, {2, 2, 0, 2}},
    };
    for (const Case& c : cases) {
        Table t(1, 32, c.teamPlay);
        t.HeartsTrump();
        // Maker and solo flag have to be in place before ScoreHand, which judges the tricks
        // against them: five tricks give 4 points alone but 2 when shared with the partner.
        t.engine.SetMaker(c.maker, -1);
        if (c.alone)
            t.engine.SetAlone();
        // Win the tricks by playing one-card tricks that the seat takes.
        for (int seat = 0; seat < 4; ++seat)
            for (int k = 0; k < c.tricks[seat]; ++k) {
                // The same ace can be dealt again for each trick because the hand is replaced each
                // time. As the only card played, it wins, and TrickWinner then credits the seat.
                t.Hand(seat, {CCard(kHearts, kAce)});
                t.engine.StartTrick(seat);
                t.engine.PlayCard(seat, CCard(kHearts, kAce));
                t.engine.TrickWinner();
            }
        t.engine.ScoreHand();
        int points[4] = {}, totals[4] = {};
        const int n = t.engine.GetScores(points, totals);
        EXPECT_EQ(n, c.teamPlay ? 2 : 4);
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(points[i], c.points[i]) << "case maker " << c.maker << " index " << i;
            // One hand has been scored, so the running totals must equal the points of that hand.
            EXPECT_EQ(totals[i], c.points[i]);
        }
    }
}

TEST(EuchreScoring, GameEnd)
{
    struct Case
    {
        // A winner needs at least 10 and must be ahead: 10 to 8 wins, 10 to 10 and 11 to 11 play
        // on with -1, and 9 against 8 is still short.
        int teamPlay;
        std::array<int, 4> totals;
        int winner;
    };
    // Totals are reached by hands in which one seat or team scores.
    const Case cases[] = {
        {1, {10, 10, 0, 0}, -1}, {1, {10, 8, 0, 0}, 0},  {1, {9, 12, 0, 0}, 1},
        {0, {11, 11, 7, 3}, -1}, {0, {12, 11, 7, 3}, 0}, {0, {8, 9, 7, 3}, -1},
        {0, {8, 11, 7, 3}, 1},
    };
    for (const Case& c : cases) {
        Table t(1, 32, c.teamPlay);
        const int n = c.teamPlay ? 2 : 4;
        for (int i = 0; i < n; ++i)
            while (t.engine.GetTotal(i) < c.totals[i]) {
                // A made bid by seat i scores it one point.
                t.HeartsTrump();
                // Index and seat can be the same number in both modes, since seats 0 and 1 belong
                // to different teams. Three tricks make the bid without a march, so the total
                // rises by exactly 1 and cannot jump past the wanted value.
                t.engine.SetMaker(i, -1);
                for (int k = 0; k < 3; ++k) {
                    t.Hand(i, {CCard(kHearts, kAce)});
                    t.engine.StartTrick(i);
                    t.engine.PlayCard(i, CCard(kHearts, kAce));
                    t.engine.TrickWinner();
                }
                t.engine.ScoreHand();
            }
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(t.engine.GetTotal(i), c.totals[i]);
        EXPECT_EQ(EuchreGameWinner(t.engine), c.winner);
    }
}

TEST(EuchreRules, NormaliseAndBiddingRounds)
{
    EuchreRules r;
    // Values out of range fall back to a usable one: the score to 10, the team flag to 1 and the
    // deck to 32. Valid values are kept, even a winning score as high as 10000.
    r.winningScore = -3;
    r.teamPlay = 7;
    r.deckSize = 26;
    r.Normalise();
    EXPECT_EQ(r.winningScore, 10);
    EXPECT_EQ(r.teamPlay, 1);
    EXPECT_EQ(r.deckSize, 32);
    r.deckSize = 28;
    r.winningScore = 10000;
    r.Normalise();
    EXPECT_EQ(r.deckSize, 28);
    EXPECT_EQ(r.winningScore, 10000);

    Table t;
    t.HeartsTrump();
    EXPECT_FALSE(EuchreInSecondRound(3));
    EXPECT_TRUE(EuchreInSecondRound(4));
    // With no maker yet, seven bids leave one seat still to speak; only after the eighth is the
    // hand passed out.
    EXPECT_FALSE(EuchreBiddingOver(t.engine, 7));
    EXPECT_TRUE(EuchrePassedOut(t.engine, 8));
    // False means that no trump was made, so a pass gives the same answer as a refused bid and
    // leaves the maker at -1.
    EXPECT_FALSE(EuchreApplyBid(t.engine, 0, kEuchrePass, -1, 0));
    EXPECT_EQ(t.engine.GetMaker(), -1);
    // In the first round the turned suit is the only choice, so the spades passed in are ignored
    // and hearts stays trump.
    ASSERT_TRUE(EuchreApplyBid(t.engine, 0, kEuchreMake, kSpades, 2)); // first round: no suit
    EXPECT_EQ(t.engine.GetTrump(), kHearts);
    // A maker ends the bidding at once, whatever the number of bids, and a hand with a maker is
    // never passed out, even at eight.
    EXPECT_TRUE(EuchreBiddingOver(t.engine, 3));
    EXPECT_FALSE(EuchrePassedOut(t.engine, 8));
    EXPECT_EQ(EuchreNextDealer(3), 0);
}

TEST(EuchreSetup, SeatsFromTheSeatRecordsAndTheDeckBack)
{
    Table t;
    EXPECT_EQ(t.engine.GetPlayer(0)->GetName(), "Tester");
    EXPECT_EQ(t.engine.GetPlayer(2)->GetName(), g_characters[8].name);
    // Skill comes from the seat record and differs from seat to seat, so the computer tests can
    // rely on the value being stored for each player.
    EXPECT_EQ(t.engine.GetPlayer(2)->GetSkill(), 2);
    EXPECT_EQ(t.engine.GetPlayer(3)->GetSkill(), 0);
    EXPECT_EQ(t.deck.GetSize(), 32);
    t.engine.FreePlayers();
    EXPECT_EQ(t.engine.GetPlayerCount(), 0);
    EXPECT_EQ(t.deck.GetSize(), 52);
}

TEST(EuchreRules, FirstRoundBidNames)
{
    for (int teamPlay : {1, 0}) {
        Table t(1, 32, teamPlay);
        t.HeartsTrump(3);
        EXPECT_EQ(EuchreFirstRoundBidKind(t.engine, 3), EuchreFirstRoundBid::kTakeUp);
        EXPECT_EQ(EuchreFirstRoundBidKind(t.engine, 0), EuchreFirstRoundBid::kOrderUp);
        EXPECT_EQ(EuchreFirstRoundBidKind(t.engine, 2), EuchreFirstRoundBid::kOrderUp);
        // Seat 1 sits opposite the dealer in seat 3, so its bid is an assist, but only with
        // partners; in individual play it orders up like the others.
        EXPECT_EQ(EuchreFirstRoundBidKind(t.engine, 1),
                  teamPlay ? EuchreFirstRoundBid::kAssist : EuchreFirstRoundBid::kOrderUp);
    }
}
