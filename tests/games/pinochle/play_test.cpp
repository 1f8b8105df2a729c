/*
 * Plays short, hand-built tricks and checks who wins, which cards are legal, what each seat learns
 * from a play, and what the points come to. PinTable supplies the engine; the tests set trump,
 * deal one or two cards per seat and then drive StartTrick, PlayCard and EndTrick in that order.
 * The inference tests read the seats' records after the plays, while the scoring tests add bids
 * and melds and finish with ScoreHand. Tiny hands are enough because legality depends on what a
 * seat holds at that moment.
 */
#include <gtest/gtest.h>

#include "pin_fixture.h"

namespace {

TEST(PinochleTricks, IdenticalCardsTheFirstPlayedWins)
{
    PinTable t;
    t.engine.SetTrump(kHearts);
    t.Give(0, {"AS"});
    t.Give(1, {"AS"});
    t.Give(2, {"9S"});
    t.Give(3, {"9S"});
    ASSERT_TRUE(t.Play(0, {"AS", "AS", "9S", "9S"}));
    // The two aces compare as equal, so rank cannot settle the trick; the order of play does, and
    // seat 0 led.
    EXPECT_EQ(t.engine.CompareCards(P("AS"), P("AS")), 0);
    EXPECT_EQ(t.engine.TrickWinner(), 0);
}

struct LegalCase
{
    const char* name;
    std::vector<const char*> trick; // played from seat 0 on
    std::vector<const char*> hand;  // of the next seat
    std::vector<const char*> legal; // the cards of the hand that may be played
};

// Hearts are trump in each row. The expected cards follow one chain: follow suit and head the
// trick if possible, else trump and over-trump if possible, else play anything.
TEST(PinochleTricks, LegalPlays)
{
    const LegalCase cases[] = {
        {"must head the trick", {"KS"}, {"AS", "QS", "9C", "AH"}, {"AS"}},
        {"any card of the suit when none heads it", {"AS"}, {"KS", "QS", "AH"}, {"KS", "QS"}},
        {"a trumped trick need not be headed", {"KS", "9H"}, {"AS", "QS", "AH"}, {"AS", "QS"}},
        {"void with trumps must trump", {"KS"}, {"9H", "AC", "TD"}, {"9H"}},
        {"over-trump when it can", {"KS", "JH"}, {"QH", "9H", "AC"}, {"QH"}},
        {"any trump when it cannot over-trump", {"KS", "AH"}, {"QH", "9H", "AC"}, {"QH", "9H"}},
        {"any trump over a plain winner", {"KS"}, {"9H", "AH", "AC"}, {"9H", "AH"}},
        {"void in both: anything", {"KS"}, {"AC", "9D"}, {"AC", "9D"}},
        {"trump led must be headed", {"QH"}, {"KH", "9H", "AS"}, {"KH"}},
        {"the lead is free", {}, {"KH", "9S", "AC"}, {"KH", "9S", "AC"}},
    };
    for (const LegalCase& lc : cases) {
        PinTable t;
        t.engine.SetTrump(kHearts);
        // The length of the trick gives the seat to move: two cards played means seat 2 is next,
        // and an empty trick makes seat 0 the leader.
        const int seat = static_cast<int>(lc.trick.size());
        for (int s = 0; s < seat; ++s) {
            int counts[52] = {};
            // Each earlier seat holds just the card it will play. That makes a trump on a spade
            // lead legal, since the seat has no spade to follow with.
            ++counts[P(lc.trick[s]).Index()];
            t.engine.SetHand(s, counts);
        }
        int counts[52] = {};
        for (const char* c : lc.hand)
            ++counts[P(c).Index()];
        t.engine.SetHand(seat, counts);
        t.engine.StartTrick(0);
        for (int s = 0; s < seat; ++s)
            ASSERT_TRUE(t.engine.PlayCard(s, P(lc.trick[s]))) << lc.name;
        for (const char* c : lc.hand) {
            // The texts are turned into cards before comparing, because == on two const char*
            // would compare addresses and not the letters.
            const bool want = std::find_if(lc.legal.begin(), lc.legal.end(), [&](const char* l) {
                                  return P(l) == P(c);
                              }) != lc.legal.end();
            EXPECT_EQ(t.engine.IsLegalPlay(seat, P(c)), want) << lc.name << ": " << c;
        }
        // No row's hand contains the ten of clubs, which a new row must keep true for this check
        // to hold.
        EXPECT_FALSE(t.engine.IsLegalPlay(seat, P("TC"))) << lc.name << ": not held";
        // Whatever the computer picks is one of them.
        const CCard chosen = t.engine.ChooseCard(seat);
        EXPECT_TRUE(t.engine.IsLegalPlay(seat, chosen)) << lc.name;
    }
}

TEST(PinochleTricks, APlayedCardTellsEverySeatWhatItLacks)
{
    PinTable t;
    t.engine.SetTrump(kHearts);
    t.Give(0, {"KS", "9D"});
    t.Give(1, {"QS", "9C"});
    t.Give(2, {"AC", "9D"});
    t.Give(3, {"TC", "JS"});
    // Seat 1 has only the queen for a spade, and seat 2 has neither spade nor heart, so both plays
    // are legal and give something away.
    ASSERT_TRUE(t.Play(0, {"KS", "QS", "AC", "JS"}));
    const CPinochlePlayer& r = *t.engine.GetPlayer(3);
    // Seat 1 followed low under the king: it holds no ace or ten of spades.
    EXPECT_TRUE(r.GetCannotHold(1, P("AS")));
    EXPECT_TRUE(r.GetCannotHold(1, P("TS")));
    // Playing one queen of spades does not rule out the second copy.
    EXPECT_FALSE(r.GetCannotHold(1, P("QS")));
    // Seat 2 showed out of spades without trumping: void in spades and in trump.
    EXPECT_TRUE(r.IsKnownVoid(2, kSpades));
    EXPECT_TRUE(r.IsKnownVoid(2, kHearts));
    EXPECT_FALSE(r.IsKnownVoid(2, kClubs));
}

TEST(PinochleTricks, FollowingATrumpedTrickTellsNothing)
{
    PinTable t;
    t.engine.SetTrump(kHearts);
    t.Give(0, {"KS"});
    t.Give(1, {"9H"});
    // Seat 2 really holds the ace of spades. The nine of hearts has already trumped the king, so
    // playing the queen instead is legal and must not mark the ace as missing.
    t.Give(2, {"QS", "AS"});
    t.Give(3, {"9S"});
    t.engine.StartTrick(0);
    ASSERT_TRUE(t.engine.PlayCard(0, P("KS")));
    ASSERT_TRUE(t.engine.PlayCard(1, P("9H")));
    ASSERT_TRUE(t.engine.PlayCard(2, P("QS")));
    for (int seat = 0; seat < 4; ++seat)
        EXPECT_FALSE(t.engine.GetPlayer(seat)->GetCannotHold(2, P("AS"))) << seat;
}

// All of a suit accounted for marks the other seats void, never the record's own seat.
TEST(PinochleTricks, InferenceNeverMarksItsOwnSeatVoid)
{
    PinTable t;
    // Both copies of all six spade ranks, so no spade is left for another seat.
    t.Give(0, {"AS", "AS", "TS", "TS", "KS", "KS", "QS", "QS", "JS", "JS", "9S", "9S"});
    CPinochlePlayer& own = *t.engine.GetPlayer(0);
    own.InferCards(0);
    EXPECT_FALSE(own.IsKnownVoid(0, kSpades));
    EXPECT_FALSE(own.GetCannotHold(0, P("AS")));
    for (int seat = 1; seat < 4; ++seat)
        EXPECT_TRUE(own.IsKnownVoid(seat, kSpades)) << seat;
}

TEST(PinochleTricks, DoublePackRecordsRuleOutEveryNine)
{
    PinTable t(kDoublePack);
    for (int seat = 0; seat < 4; ++seat) {
        CPinochlePlayer& r = *t.engine.GetPlayer(seat);
        // Nothing has been played or shown after the reset, so the nines must be ruled out by
        // ClearCards itself, in the seat's own row as well.
        r.ClearCards();
        for (int other = 0; other < 4; ++other)
            for (int suit = 0; suit < 4; ++suit)
                EXPECT_TRUE(r.GetCannotHold(other, CCard(suit, kNine)));
    }
}

// Each column adds up to 30 per suit and copy. Two copies of four suits give 240, and four copies
// give 480, before the last trick's bonus.
TEST(PinochleTricks, CounterValues)
{
    struct Case
    {
        int gameType, count;
        std::array<int, 6> values; // ace, ten, king, queen, jack, nine
    } cases[] = {{kPartnershipAuction, 0, {11, 10, 4, 3, 2, 0}},
                 {kPartnershipAuction, 1, {10, 10, 10, 0, 0, 0}},
                 {kDoublePack, 0, {10, 10, 10, 0, 0, 0}}};
    // Same order as the values array, since both are read with the same index.
    const int ranks[6] = {kAce, kTen, kKing, kQueen, kJack, kNine};
    for (const Case& c : cases) {
        PinTable t(c.gameType, c.count);
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(t.engine.CounterValue(ranks[i]), c.values[i]) << c.gameType << c.count << i;
    }
}

TEST(PinochleTricks, TheLastTrickCarriesTheBonus)
{
    for (int gameType : {kPartnershipAuction, kDoublePack}) {
        PinTable t(gameType, 1);
        t.engine.SetTrump(kHearts);
        t.Give(0, {"KS", "AC"});
        t.Give(1, {"AS", "TC"});
        t.Give(2, {"QS", "KC"});
        t.Give(3, {"JS", "QC"});
        ASSERT_TRUE(t.Play(0, {"KS", "AS", "QS", "JS"}));
        EXPECT_EQ(t.engine.EndTrick(), 1);
        // The king and ace of spades count 10 each, the queen and jack nothing, and no bonus is
        // due yet because each seat still holds a card.
        EXPECT_EQ(t.engine.GetPoints(1), 20);
        ASSERT_TRUE(t.Play(1, {"TC", "KC", "QC", "AC"}));
        EXPECT_EQ(t.engine.EndTrick(), 0);
        // Ten, king and ace of clubs make 30; the bonus is 10 in the auction game and 20 in
        // Double-Pack.
        EXPECT_EQ(t.engine.GetPoints(0), 30 + (gameType == kDoublePack ? 20 : 10));
        EXPECT_EQ(t.engine.GetCardsWon(0), 4);
    }
}

struct ScoreCase
{
    const char* name;
    int gameType;
    std::array<int, 4> meld;
    // Two tricks: the first led by seat 0, the second by its winner.
    std::array<const char*, 4> first, second; // by seat
    std::array<int, 4> scores;
};

// The bidding side's total is its points plus both melds, but the melds count only if the side
// took a counter. In the second row 20 + 50 + 20 = 90 falls short of 150, so seat 0 loses the bid.
// In the fourth, 20 + 400 + 80 = 500 just makes it.
TEST(PinochleScoring, Hands)
{
    // Seat 0 bids 150 (500 in Double-Pack); Simplified count.
    const ScoreCase cases[] = {
        // Team 0 takes both tricks: 20, then 20 and the last trick's 10.
        {"made: the whole total to the bidder",
         kPartnershipAuction,
         {100, 1, 20, 30},
         {"AS", "9S", "TS", "9S"},
         {"AC", "KC", "9C", "9C"},
         {50 + 120, 0, 0, 0}},
        {"short of the bid with meld: the bidder loses it",
         kPartnershipAuction,
         {50, 40, 20, 30},
         {"AS", "9S", "TS", "9S"},
         {"9C", "AC", "KC", "9C"},
         {-150, 20 + 10 + 40, 0, 30}},
        {"no counter at all: meld lost, bid lost",
         kPartnershipAuction,
         {500, 40, 20, 30},
         {"QS", "9S", "JS", "9S"},
         {"9C", "AC", "KC", "9C"},
         {-150, 30 + 40, 0, 30}},
        {"double-pack made: each seat its own",
         kDoublePack,
         {400, 60, 80, 30},
         {"AS", "QS", "TS", "JS"},
         {"JC", "AC", "QC", "KC"},
         {400 + 20, 40 + 60, 80, 0}},
        {"double-pack defender without a trick loses its meld",
         kDoublePack,
         {400, 60, 80, 30},
         {"QS", "AS", "TS", "JS"},
         {"JC", "AC", "KC", "QC"},
         {-500, 20 + 40 + 60, 0, 0}},
    };
    for (const ScoreCase& sc : cases) {
        PinTable t(sc.gameType, 1);
        t.engine.SetTrump(kHearts);
        for (int seat = 0; seat < 4; ++seat) {
            int counts[52] = {};
            ++counts[P(sc.first[seat]).Index()];
            ++counts[P(sc.second[seat]).Index()];
            t.engine.SetHand(seat, counts);
            t.engine.SetMeld(seat, sc.meld[seat]);
            t.engine.SetBid(seat, seat == 0 ? t.engine.GetMinimumBid() : 0);
        }
        t.engine.StartTrick(0);
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(t.engine.PlayCard(i, P(sc.first[i]))) << sc.name;
        const int w = t.engine.EndTrick();
        t.engine.StartTrick(w);
        for (int i = 0; i < 4; ++i) {
            // The cards are listed by seat but played from the winner on: with w = 1 the order is
            // seats 1, 2, 3, 0.
            const int seat = (w + i) % 4;
            ASSERT_TRUE(t.engine.PlayCard(seat, P(sc.second[seat]))) << sc.name;
        }
        // The second trick must be closed before scoring, or its points and the bonus would be
        // missing.
        t.engine.EndTrick();
        t.engine.ScoreHand();
        for (int seat = 0; seat < 4; ++seat)
            EXPECT_EQ(t.engine.GetScore(seat), sc.scores[seat]) << sc.name << " seat " << seat;
        // The score sheet's meld column counts a side's meld only when it took counters.
        for (int team = 0; team < 2; ++team) {
            // The column goes by side, not by seat: in the last row team 1 shows 60 + 30 = 90,
            // although seat 3 scores none of its 30.
            const bool took = t.engine.TeamTookPoints(team);
            EXPECT_EQ(PinochleTeamMeldCounted(t.engine, team),
                      took ? sc.meld[team] + sc.meld[team + 2] : 0)
                << sc.name << " team " << team;
        }
    }
}

} // namespace
