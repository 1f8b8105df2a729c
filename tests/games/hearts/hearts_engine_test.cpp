/*
 * Checks the Hearts engine's rules, scoring, saved block and choice of cards. Some tests set the
 * hands card by card, play part of a trick and ask the engine about the next card. Others save the
 * engine to bytes, overwrite single 32-bit fields by offset and load the result, either to reach
 * an exact state or to see that a bad block is refused. ChooseLead and ChooseFollow put the chosen
 * card on the trick themselves, so TrickWinner can follow them with no PlayCard between.
 */
#include <gtest/gtest.h>

#include "../spades/TrickSim.h"
#include "HeartsFixture.h"

using game_test::PutInt32;
using game_test::SaveBytes;

TEST(HeartsEngine, SetupTakesCharacterNamesAndSkills)
{
    HeartsTable t;
    SeatRecord seats[4];
    seats[0].name = "Pat";
    seats[0].playerId = 20;
    seats[0].character = 3;
    // Seats 1 to 3 get characters 8, 9 and 10, and no name is written to their records, so the
    // name expected for seat 1 goes with character 8.
    for (int s = 1; s < 4; ++s)
        seats[s].playerId = seats[s].character = 7 + s;
    t.engine.SetupPlayers(seats);
    EXPECT_EQ(t.engine.GetPlayer(0)->GetName(), "Pat");
    EXPECT_EQ(t.engine.GetPlayer(0)->GetSkill(), 1);
    EXPECT_EQ(t.engine.GetPlayer(1)->GetName(), "Grandpa Abe");
    EXPECT_EQ(t.engine.GetPlayer(1)->GetSkill(), 2);
}

TEST(HeartsEngine, DealGivesThirteenEachAndTheFirstCardToTheDealersLeft)
{
    HeartsTable t;
    t.engine.Deal(2);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(t.engine.GetPlayer(s)->GetCardCount(), 13);
    EXPECT_TRUE(t.engine.IsFirstTrick());
    EXPECT_FALSE(t.engine.IsHeartsBroken());
    // Four hands of 13 use up all 52 cards, so some seat must hold the two of clubs.
    EXPECT_GE(t.engine.FindTwoOfClubs(), 0);
}

TEST(HeartsEngine, LegalityCases)
{
    struct Case
    {
        const char* name;
        // Rule switches, 1 for on: the two of clubs must open the hand, points are allowed on the
        // first trick, hearts must be broken before they are led.
        int deuce, pointsFirst, brokenRule;
        bool firstTrick, broken;
        const char* hand; // seat 1's hand; seat 0 leads the given card
        const char* led;
        const char* card;
        bool legal;
    };
    // The first-trick ban and the heart-lead ban both give way when they would leave nothing to
    // play. On the 5D lead KH is refused from 3C KH, since 3C is free, but allowed from QS KH,
    // where both cards score.
    const Case cases[] = {
        {"deuce holder plays only the deuce", 1, 1, 1, true, false, "2C 3C AH", nullptr, "3C",
         false},
        {"deuce holder leads it", 1, 1, 1, true, false, "2C 3C AH", nullptr, "2C", true},
        {"no points on the first trick", 0, 0, 1, true, false, "3C KH", "5D", "KH", false},
        {"void discard on the first trick", 0, 0, 1, true, false, "3C KH", "5D", "3C", true},
        {"only point cards may be played", 0, 0, 1, true, false, "QS KH", "5D", "KH", true},
        {"points after the first trick", 0, 0, 1, false, false, "3C KH", "5D", "KH", true},
        {"follow suit", 0, 1, 1, false, false, "3C KH 4D", "5D", "3C", false},
        {"heart lead before broken", 0, 1, 1, false, false, "3C KH", nullptr, "KH", false},
        {"heart lead with only hearts", 0, 1, 1, false, false, "2H KH", nullptr, "KH", true},
        {"heart lead once broken", 0, 1, 1, false, true, "3C KH", nullptr, "KH", true},
        {"heart lead with the rule off", 0, 1, 0, false, false, "3C KH", nullptr, "KH", true},
    };
    for (const Case& c : cases) {
        HeartsTable t;
        t.engine.SetDeuceLead(c.deuce);
        t.engine.SetPointCardsOnFirstTrick(c.pointsFirst);
        t.engine.SetHeartsBrokenBeforeLed(c.brokenRule);
        // Seat 0 holds a card for each use below: 2H to break hearts, TC to use up the first trick
        // and 5D to lead.
        t.Hand(0, "5D 2H AS TC");
        t.Hand(1, c.hand);
        t.Hand(2, "6D 7D");
        t.Hand(3, "8D 9D");
        if (c.broken) {
            t.Trick(0, {"2H"});
        }
        if (!c.firstTrick) {
            t.Trick(0, {"TC"});
            // TrickWinner is what ends the first trick, and one card on the table is enough for
            // it.
            t.engine.TrickWinner();
        }
        if (c.led) {
            t.Trick(0, {c.led});
            EXPECT_EQ(t.engine.IsLegalPlay(1, Card(c.card)), c.legal) << c.name;
        } else {
            t.engine.StartTrick(1);
            EXPECT_EQ(t.engine.IsLegalPlay(1, Card(c.card)), c.legal) << c.name;
        }
    }
}

TEST(HeartsEngine, SeatWithOnlyPointCardsOfTheLedSuitStillHasALegalCard)
{
    // First trick, no points allowed, spades led: the queen is the seat's only spade.
    HeartsTable t;
    t.engine.SetDeuceLead(0);
    t.engine.SetPointCardsOnFirstTrick(0);
    t.Hand(0, "2S");
    t.Hand(1, "QS 3C 4D");
    t.Hand(2, "3S");
    t.Hand(3, "4S");
    t.Trick(0, {"2S"});
    CCard legal[13];
    ASSERT_EQ(t.engine.GetLegalCards(1, legal), 1);
    EXPECT_EQ(legal[0], Card("QS")); // following suit outranks the first-trick rule
    EXPECT_EQ(t.engine.ChooseFollow(1), Card("QS"));

    // Hearts led by a leader holding only point cards; the follower's hearts are its only
    // cards of the suit.
    HeartsTable h;
    h.engine.SetDeuceLead(0);
    h.engine.SetPointCardsOnFirstTrick(0);
    h.Hand(0, "2H QS");
    h.Hand(1, "5H 3C");
    h.Hand(2, "3S");
    h.Hand(3, "4S");
    h.Trick(0, {"2H"});
    EXPECT_TRUE(h.engine.IsLegalPlay(1, Card("5H")));
    EXPECT_FALSE(h.engine.IsLegalPlay(1, Card("3C")));
    EXPECT_EQ(h.engine.ChooseFollow(1), Card("5H"));
}

TEST(HeartsEngine, TricksPointsAndBreaking)
{
    HeartsTable t;
    t.Hand(0, "5C 2D");
    t.Hand(1, "QS 3D");
    t.Hand(2, "AH 4D");
    t.Hand(3, "9C 5D");
    t.Trick(0, {"5C", "QS"});
    EXPECT_FALSE(t.engine.IsHeartsBroken()); // the queen breaks nothing
    // Playing a spade on a club lead showed that seat 1 has no clubs, and the engine remembers it.
    EXPECT_TRUE(t.engine.IsVoid(1, kClubs));
    t.engine.PlayCard(2, Card("AH"));
    EXPECT_TRUE(t.engine.IsHeartsBroken()); // a heart discard does
    t.engine.PlayCard(3, Card("9C"));
    // Clubs were led, so 9C beats 5C, while QS and AH cannot win despite their higher ranks.
    EXPECT_EQ(t.engine.WinningCard(), Card("9C"));
    EXPECT_EQ(t.engine.TrickWinner(), 3);
    // 13 for the queen of spades and 1 for the heart.
    EXPECT_EQ(t.engine.GetHandPoints(3), 14);
    EXPECT_FALSE(t.engine.IsFirstTrick());
    EXPECT_FALSE(t.engine.PlayCard(0, Card("9C"))) << "a card not held is refused";
}

TEST(HeartsEngine, ScoringTable)
{
    struct Case
    {
        int32_t points[4];
        int add26, goTo0;
        int32_t before[4];
        int32_t after[4];
    };
    // With add26 on, the shooter stays at 10 and the others gain 26; with it off, the shooter
    // drops to 10 - 26 = -16. goTo0 resets a total that lands exactly on the ending score: 126 -
    // 26 = 100 and 80 + 20 = 100 become 0, while 95 + 6 = 101 stands.
    const Case cases[] = {
        {{5, 8, 13, 0}, 0, 0, {10, 10, 10, 10}, {15, 18, 23, 10}},
        {{26, 0, 0, 0}, 1, 0, {10, 10, 10, 10}, {10, 36, 36, 36}},
        {{0, 0, 26, 0}, 0, 0, {10, 10, 10, 10}, {10, 10, -16, 10}},
        {{0, 0, 0, 26}, 0, 1, {10, 10, 10, 126}, {10, 10, 10, 0}},
        {{20, 6, 0, 0}, 0, 1, {80, 95, 0, 0}, {0, 101, 0, 0}},
    };
    for (const Case& c : cases) {
        HeartsTable t;
        t.engine.SetShootingAdd26(c.add26);
        t.engine.SetGoTo0(c.goTo0);
        // The rules are set before the save, since the block holds the ending score and goTo0 and
        // Load would put older values back.
        t.engine.SetEndingScore(100);
        // Build the state through a block so totals and points are exact.
        std::vector<uint8_t> b = SaveBytes(t.engine);
        auto put = [&](size_t at, int32_t v) { PutInt32(b, at, v); };
        for (int s = 0; s < 4; ++s) {
            // Totals fill bytes 12 to 27 and hand points 28 to 43, four bytes a seat, so seat 3
            // has 24 and 40.
            put(12 + 4 * s, c.before[s]);
            put(28 + 4 * s, c.points[s]);
        }
        CBlockReader in(b);
        ASSERT_TRUE(t.engine.Load(in));
        t.engine.ScoreHand();
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(t.engine.GetTotal(s), c.after[s]) << "seat " << s;
    }
}

TEST(HeartsEngine, BlockRoundTripAndRefusals)
{
    HeartsTable t;
    // 75 differs from the 100 that Load falls back on, so the check on the copy shows that the
    // value was carried over.
    t.engine.SetEndingScore(75);
    t.engine.Deal(1);
    t.engine.StartTrick(2);
    // The lead leaves one card on the trick, so the block is saved in the middle of play, with
    // seat 3 yet to follow.
    const CCard lead = t.engine.ChooseLead(2);
    ASSERT_TRUE(lead.IsValid());
    const std::vector<uint8_t> bytes = SaveBytes(t.engine);
    ASSERT_EQ(bytes.size(), static_cast<size_t>(CHeartsEngine::kBlockSize));

    HeartsTable other;
    CBlockReader in(bytes);
    ASSERT_TRUE(other.engine.Load(in));
    EXPECT_EQ(SaveBytes(other.engine), bytes);
    EXPECT_EQ(other.engine.GetEndingScore(), 75);

    struct Damage
    {
        const char* name;
        size_t at;
        int32_t value;
    };
    // Each entry spoils one field of a good block, so a refusal can only come from that field.
    const Damage damages[] = {
        {"dealer out of range", 0, 4},
        {"leader negative", 4, -1},
        {"no players", 8, 0},
        {"hand points over 26", 28, 27},
        {"trick suit out of range", 120, 9},
        {"void flag not a switch", 56, 2},
    };
    // Load has to take all of a block or none of it; the refusals below are compared with this
    // copy.
    const std::vector<uint8_t> before = SaveBytes(other.engine);
    for (const Damage& d : damages) {
        std::vector<uint8_t> b = bytes;
        PutInt32(b, d.at, d.value);
        CBlockReader r(b);
        EXPECT_FALSE(other.engine.Load(r)) << d.name;
        EXPECT_EQ(SaveBytes(other.engine), before) << d.name << " changed the engine";
    }
    {
        // Seat 3's trick card is one that seat 1 still holds.
        CCard held;
        for (int i = 0; i < 52 && held.IsEmpty(); ++i)
            if (other.engine.GetPlayer(1)->HasCard(CCard::FromIndex(i)))
                held = CCard::FromIndex(i);
        std::vector<uint8_t> b = bytes;
        // Trick cards start at byte 120 with four bytes each for suit and rank, so seat 3 is at
        // 120 + 3 * 8 = 144 and its rank at 148. Both values are in range; only the duplicate is
        // wrong.
        PutInt32(b, 144, held.suit);
        PutInt32(b, 148, held.rank);
        CBlockReader r(b);
        EXPECT_FALSE(other.engine.Load(r)) << "card in two places";
        EXPECT_EQ(SaveBytes(other.engine), before);
    }
    // One 32-bit field short.
    std::vector<uint8_t> shortBlock(bytes.begin(), bytes.end() - 4);
    CBlockReader r(shortBlock);
    EXPECT_FALSE(other.engine.Load(r));
    EXPECT_EQ(SaveBytes(other.engine), before);

    // Out-of-range rule values are brought into range rather than refused.
    std::vector<uint8_t> b = bytes;
    // An ending score of 0 comes back as 100. The 9 below only has to be accepted; what it becomes
    // is not checked.
    PutInt32(b, 44, 0);                // ending score
    PutInt32(b, bytes.size() - 16, 9); // goTo0
    CBlockReader n(b);
    ASSERT_TRUE(other.engine.Load(n));
    EXPECT_EQ(other.engine.GetEndingScore(), 100);
}

TEST(HeartsEngine, DamagedBlocksAreRefusedOrPlayable)
{
    HeartsTable t(2);
    t.engine.SetDeuceLead(0);
    t.engine.Deal(1);
    // Seat 2 sits to the left of dealer 1; each later trick is led by the winner of the one
    // before.
    int leader = 2;
    for (int trick = 0; trick < 4; ++trick) {
        t.engine.StartTrick(leader);
        t.engine.ChooseLead(leader);
        for (int k = 1; k < 4; ++k)
            t.engine.ChooseFollow((leader + k) % 4);
        leader = t.engine.TrickWinner();
    }
    // The saved position has four finished tricks and a fifth with just its lead, so the hands are
    // uneven: 8 cards for the leader and 9 for the others.
    t.engine.StartTrick(leader);
    t.engine.ChooseLead(leader);
    const std::vector<uint8_t> good = SaveBytes(t.engine);
    // Values at and just past the limits of fields, such as 3 and 4 for a seat or 26 for hand
    // points, so a damaged block can still look plausible.
    const int32_t values[] = {-2, -1, 0, 1, 2, 3, 4, 12, 13, 14, 26, 100000};
    for (int round = 0; round < SanitizerScaled(3000); ++round) {
        std::vector<uint8_t> b = good;
        for (int f = 1 + t.random.Below(3); f > 0; --f)
            game_test::PokeRandomField(b, t.random, values);
        // A fresh engine each round keeps one damaged block from affecting the next.
        HeartsTable copy(1);
        const std::vector<uint8_t> before = SaveBytes(copy.engine);
        CBlockReader in(b);
        // A refusal is a good outcome as long as it leaves the engine as it was.
        if (!copy.engine.Load(in)) {
            ASSERT_EQ(SaveBytes(copy.engine), before);
            continue;
        }
        // A block that loads must be playable, starting from its own leader and a trick that may
        // be partly filled.
        int lead = copy.engine.GetLeader();
        for (int trick = 0; trick < 13 && copy.engine.GetPlayer(lead)->GetCardCount() > 0;
             ++trick) {
            for (int k = 0; k < 4; ++k) {
                const int seat = (lead + k) % 4;
                // Passes over seats that have already played to the loaded trick and seats out of
                // cards, which have no legal card to find.
                if (!copy.engine.GetTrick()[seat].IsEmpty() ||
                    copy.engine.GetPlayer(seat)->GetCardCount() == 0)
                    continue;
                CCard legal[13];
                // The legal list is taken before the choice, because choosing plays the card and
                // changes the hand.
                const int n = copy.engine.GetLegalCards(seat, legal);
                ASSERT_GT(n, 0);
                // Worked out anew for each seat: true until the leader's card is down, then false
                // for those who follow.
                const bool leads = copy.engine.GetTrick()[lead].IsEmpty();
                const CCard c =
                    leads ? copy.engine.ChooseLead(seat) : copy.engine.ChooseFollow(seat);
                ASSERT_NE(std::find(legal, legal + n, c), legal + n) << "round " << round;
            }
            lead = copy.engine.TrickWinner();
            // Empties the trick; otherwise the skip above would pass over the seats that have just
            // played.
            copy.engine.StartTrick(lead);
        }
    }
}

TEST(HeartsEngine, NothingToChooseBeforeTheSeatsAreSet)
{
    CRandom random(1);
    CDeck deck(random);
    // Built without HeartsTable, so no players are set up and no hand is started before the calls
    // below.
    CHeartsEngine e(deck, random);
    EXPECT_TRUE(e.ChooseLead(1).IsEmpty());
    EXPECT_TRUE(e.ChooseFollow(1).IsEmpty());
    // Gives no result to check; it only has to return.
    e.ChoosePass(1, 2);
    EXPECT_EQ(e.FindTwoOfClubs(), -1);
    EXPECT_EQ(SaveBytes(e).size(), static_cast<size_t>(CHeartsEngine::kBlockSize));
}
