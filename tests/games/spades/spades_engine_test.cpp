/*
 * Exercises the Spades engine's trick play, scoring, saved block and seating, mostly on a
 * SpadesTable whose hands are set card by card. Where a state would take a whole hand of play to
 * reach, the tests write 32-bit fields straight into the saved bytes and load them back, so they
 * depend on the block offsets in the fixture. Comparing the saved bytes before and after a call is
 * also how they prove that a query or a refused load changed nothing.
 */
#include <gtest/gtest.h>

#include "SpadesFixture.h"
#include "TrickSim.h"

TEST(SpadesEngine, TrumpWinsAndQueriesChangeNothing)
{
    SpadesTable t;
    t.Hand(0, "5D 3C");
    t.Hand(1, "2S 3H");
    t.Hand(2, "AD 4C");
    t.Hand(3, "7D 5C");
    // Three cards leave the trick open, so the winner is asked for while seat 3 has still to play.
    // The two of spades beats the ace of diamonds because it is trump.
    t.Trick(0, {"5D", "2S", "AD"});
    EXPECT_TRUE(t.engine.AreSpadesBroken()); // a spade discard breaks spades
    const std::vector<uint8_t> before = t.Bytes();
    EXPECT_EQ(t.engine.TrickWinner(), 1);
    EXPECT_EQ(t.engine.WinningCard(), Card("2S"));
    EXPECT_EQ(t.Bytes(), before);
    t.engine.PlayCard(3, Card("7D"));
    EXPECT_EQ(t.engine.EndTrick(), 1);
    EXPECT_EQ(t.engine.GetTricks(1), 1);
    // Seat 1 put a spade on a diamond lead, and that failure to follow suit is what marks it void.
    EXPECT_TRUE(t.engine.IsVoid(1, kDiamonds));
    EXPECT_TRUE(t.engine.IsAnyoneVoid(kDiamonds));
}

TEST(SpadesEngine, LeadingSpades)
{
    struct Case
    {
        const char* name;
        int spadeOnFirst;
        const char* hand;
        bool legal;
    };
    // The hand's size tells the first trick from later ones: the last two hands hold 13 cards, one
    // spade and twelve diamonds, while the first two are short hands from later in the deal.
    // Holding nothing but spades makes the lead legal without the option.
    const Case cases[] = {
        {"only spades", 0, "2S 3S", true},
        {"other suits held", 0, "2S 3D", false},
        {"first trick with the option", 1, "2S 3D 4D 5D 6D 7D 8D 9D TD JD QD KD AD", true},
        {"first trick without it", 0, "2S 3D 4D 5D 6D 7D 8D 9D TD JD QD KD AD", false},
    };
    for (const Case& c : cases) {
        SpadesTable t;
        t.engine.SetSpadeOnFirst(c.spadeOnFirst);
        t.Hand(0, c.hand);
        t.engine.StartTrick(0);
        EXPECT_EQ(t.engine.IsLegalPlay(0, Card("2S")), c.legal) << c.name;
    }
    // A first-trick spade lead under the option leaves spades unbroken.
    SpadesTable t;
    t.engine.SetSpadeOnFirst(1);
    // Thirteen cards again, so the option allows the two of spades. After it 12 cards are left and
    // the option no longer helps, and seat 1's three of spades is a follow, not a discard, so the
    // four of spades must wait.
    t.Hand(0, "2S 4S 3D 4D 5D 6D 7D 8D 9D TD JD QD KD");
    t.Hand(1, "3S 2C");
    t.Trick(0, {"2S", "3S"});
    EXPECT_FALSE(t.engine.AreSpadesBroken());
    t.engine.StartTrick(0);
    EXPECT_FALSE(t.engine.IsLegalPlay(0, Card("4S")));
    EXPECT_TRUE(t.engine.IsLegalPlay(0, Card("3D")));

    // Following: a card of the led suit, or anything when void.
    SpadesTable f;
    f.Hand(0, "5D");
    f.Hand(1, "6D 2C");
    f.Hand(2, "2H");
    f.Trick(0, {"5D"});
    EXPECT_TRUE(f.engine.IsLegalPlay(1, Card("6D")));
    EXPECT_FALSE(f.engine.IsLegalPlay(1, Card("2C")));
    EXPECT_TRUE(f.engine.IsLegalPlay(2, Card("2H")));
}

TEST(SpadesEngine, ScoringTable)
{
    // The arrays run by seat, with seats 0 and 2 against 1 and 3 in team play. A team's score is
    // kept at its lower seat, which is why seats 2 and 3 stay at 0 in those rows; in solo play
    // each seat has its own.
    struct Case
    {
        const char* name;
        int team, nil;
        int32_t bids[4];
        int32_t tricks[4];
        int32_t gained[4];
    };
    // A made bid earns 10 a trick bid plus 1 for each trick over: bids of 4 and 3 with 9 tricks
    // give 70 + 2 = 72. A nil adds or takes 100. In the nil set row seat 2 earns 42 and the nil
    // costs 100, giving -58, so the nil bidder's own trick does not count as one over.
    const Case cases[] = {
        {"team makes 7 with 2 over", 1, 0, {4, 1, 3, 1}, {5, 0, 4, 4}, {72, 22, 0, 0}},
        {"team set", 1, 0, {4, 1, 3, 1}, {3, 4, 3, 3}, {-70, 25, 0, 0}},
        {"nil made beside 4 taking 6", 1, 1, {0, 3, 4, 3}, {0, 4, 6, 3}, {142, 61, 0, 0}},
        {"nil set beside 4 taking 6", 1, 1, {0, 3, 4, 3}, {1, 3, 6, 3}, {-58, 60, 0, 0}},
        {"no nil: 0 and 5 bid as one", 1, 0, {5, 3, 0, 3}, {4, 3, 2, 4}, {51, 61, 0, 0}},
        {"solo ordinary 0", 0, 0, {0, 3, 4, 5}, {2, 3, 3, 5}, {2, 30, -40, 50}},
        {"solo nil", 0, 1, {0, 3, 4, 5}, {0, 4, 4, 5}, {100, 31, 40, 50}},
    };
    for (const Case& c : cases) {
        SpadesTable t(1, c.team);
        // The options are set before the bytes are taken, so they are part of the block and come
        // back with the load.
        t.engine.SetNilOptions(c.nil);
        t.engine.SetMinimumBid(0);
        std::vector<std::pair<size_t, int32_t>> fields;
        for (int s = 0; s < 4; ++s) {
            fields.push_back({kBidsAt + 4 * s, c.bids[s]});
            fields.push_back({kTricksAt + 4 * s, c.tricks[s]});
            // With the totals at zero, each total after scoring is exactly what the hand gained.
            fields.push_back({kTotalsAt + 4 * s, 0});
        }
        std::vector<uint8_t> b = t.Bytes();
        for (const auto& [at, v] : fields)
            game_test::PutInt32(b, at, v);
        CBlockReader in(b);
        // This must stop the test, since after a refused load the scoring would run on the table's
        // old bids and tricks.
        ASSERT_TRUE(t.engine.Load(in)) << c.name;
        t.engine.ScoreHand();
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(t.engine.GetTotal(s), c.gained[s]) << c.name << " seat " << s;
    }
}

TEST(SpadesEngine, BlockRoundTripAndRefusals)
{
    SpadesTable t;
    t.engine.Deal(2);
    t.engine.ComputeBid(3);
    t.engine.StartTrick(3);
    // The lead leaves a card on the table, so the block is saved in the middle of a trick.
    ASSERT_TRUE(t.engine.ChooseLead(3).IsValid());
    const std::vector<uint8_t> bytes = t.Bytes();
    ASSERT_EQ(bytes.size(), 7068u);

    SpadesTable other;
    CBlockReader in(bytes);
    ASSERT_TRUE(other.engine.Load(in));
    EXPECT_EQ(other.Bytes(), bytes);

    const std::vector<uint8_t> before = other.Bytes();
    const size_t tail = bytes.size() - 24;
    struct Damage
    {
        const char* name;
        size_t at;
        int32_t value;
    };
    const Damage damages[] = {
        {"dealer 4", 0, 4},
        {"bid 14", kBidsAt, 14},
        {"bid -2", kBidsAt + 4, -2},
        {"tricks 14", kTricksAt, 14},
        {"tricks over 13 in all", kTricksAt + 8, 13},
        {"players 3", 8, 3},
        {"spades broken 2", tail + 4, 2},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> b = bytes;
        game_test::PutInt32(b, d.at, d.value);
        // Thirteen tricks for seat 2 are in range alone; one more for seat 0 makes 14 in all, so
        // only the check on the sum can refuse this block.
        if (std::string(d.name) == "tricks over 13 in all")
            b[kTricksAt] = 1;
        CBlockReader r(b);
        EXPECT_FALSE(other.engine.Load(r)) << d.name;
        // A refused load must leave the engine as it was, which also lets one table serve for all
        // the damages in turn.
        EXPECT_EQ(other.Bytes(), before) << d.name;
    }
    // Rules out of range are brought into range: no team play turns nil with passing into
    // nil without, a winning score of 0 becomes the default.
    t.Patch({{tail, 0}, {tail + 8, 0}, {tail + 20, 2}});
    EXPECT_EQ(t.engine.GetWinningScore(), 500);
    EXPECT_EQ(t.engine.GetNilOptions(), 1);
}

TEST(SpadesEngine, DamagedBlocksAreRefusedOrPlayable)
{
    // The seed is fixed, so a failing round can be repeated. An address sanitizer build runs 200
    // rounds instead of 3000.
    CheckDamagedBlocks<CSpadesEngine>(11, SanitizerScaled(3000));
}

TEST(SpadesEngine, SeatsTakeCharactersOrTheirOwnNames)
{
    SpadesTable t;
    SeatRecord seats[4];
    seats[0].name = "Pat";
    seats[0].playerId = 21;
    seats[1].playerId = seats[1].character = 9;
    seats[2].name = "Empty"; // an empty seat record must not reach the character table
    seats[3].playerId = seats[3].character = 2;
    t.engine.SetupPlayers(seats);
    EXPECT_EQ(t.engine.GetPlayer(0)->GetName(), "Pat");
    EXPECT_EQ(t.engine.GetPlayer(1)->GetName(), "Mina Kim");
    // The table was built with skill 1 for every seat, so the 2 here and the 0 for seat 3 can only
    // have come from the characters seated afterwards.
    EXPECT_EQ(t.engine.GetPlayer(1)->GetSkill(), 2);
    EXPECT_EQ(t.engine.GetPlayer(2)->GetName(), "Empty");
    EXPECT_EQ(t.engine.GetPlayer(3)->GetSkill(), 0);
    EXPECT_EQ(t.engine.GetPlayerCount(), 4);
}

TEST(SpadesEngine, NothingToChooseBeforeTheSeatsAreSet)
{
    CRandom random(1);
    CDeck deck(random);
    // The engine is built directly because a SpadesTable would already have seated its players.
    CSpadesEngine e(deck, random);
    EXPECT_TRUE(e.ChooseLead(1).IsEmpty());
    EXPECT_EQ(e.ComputeBid(1), -1);
    EXPECT_FALSE(e.IsLegalPlay(1, Card("2S")));
    CBlockWriter w;
    // Saving without seats still writes a block of full size, so the refusal below comes from its
    // contents and not from its length.
    e.Save(w);
    EXPECT_EQ(w.Size(), static_cast<size_t>(CSpadesEngine::kBlockSize));
    CBlockReader in(w.Bytes());
    EXPECT_FALSE(e.Load(in)) << "a block without seats is not a game";
}
