#include <gtest/gtest.h>

#include "HeartsFixture.h"

namespace {

// The three cards the seat passed, in the order passed.
std::vector<CCard> Passed(HeartsTable& t, int seat)
{
    const CPlayer* p = t.engine.GetPlayer(seat);
    return std::vector<CCard>(p->GetPassedCards(), p->GetPassedCards() + p->GetPassedCount());
}

} // namespace

TEST(HeartsPlay, PassingCases)
{
    struct Case
    {
        const char* name;
        int skill;
        const char* hand;
        std::vector<const char*> passed;
    };
    const Case cases[] = {
        {"queen and ace of spades go first",
         1,
         "AS KS QS 2S 9H 8H 7H 4D 5D 6D 2C 3C 4C",
         {"QS", "AS"}},
        // All three side suits rate alike, so clubs come first, rated again each time.
        {"five spades keep their honours",
         0,
         "AS KS QS 3S 2S 9H 8H 7H 4D 5D 6D 2C 3C",
         {"3C", "2C", "6D"}},
        {"A Q goes the queen", 1, "AD QD 2S 3S 4S 5S 6S 2C 3C 4C 2H 3H 4H", {"QD"}},
        {"A 6 goes the ace", 1, "AD 6D 2S 3S 4S 5S 6S 2C 3C 4C 2H 3H 4H", {"AD"}},
    };
    for (const Case& c : cases) {
        HeartsTable t(c.skill);
        t.Hand(0, c.hand);
        t.engine.ChoosePass(0, 1);
        const std::vector<CCard> passed = Passed(t, 0);
        ASSERT_EQ(passed.size(), 3u) << c.name;
        for (size_t k = 0; k < c.passed.size(); ++k)
            EXPECT_EQ(passed[k], Card(c.passed[k])) << c.name << " card " << k;
        EXPECT_EQ(t.engine.GetPlayer(1)->GetReceivedCount(), 3);
    }
}

TEST(HeartsPlay, PassingEndsForHandsTheRulesCannotServe)
{
    // Eleven spades and more leave nothing outside spades after the first step; an
    // Expert with all other cards in one suit runs out of suits to take a second card
    // from. Each must still pass three cards and stop.
    const char* hands[] = {
        "2S 3S 4S 5S 6S 7S 8S 9S TS JS QS 2H 3H",
        "2S 3S 4S 5S 6S 7S 8S 9S TS JS QS KS AS",
        "2S 3S 4S 5S 6S 7S 8S 9S TS JS 2C 3C 4C",
        "2H 3H 4H 5H 6H 7H 8H 9H TH JH QH KH 2S",
    };
    for (int skill = 0; skill < 3; ++skill)
        for (const char* hand : hands) {
            HeartsTable t(skill);
            t.Hand(0, hand);
            t.engine.ChoosePass(0, 2);
            EXPECT_EQ(t.engine.GetPlayer(0)->GetPassedCount(), 3) << hand << " skill " << skill;
            EXPECT_EQ(t.engine.GetPlayer(0)->GetCardCount(), 10);
        }
}

TEST(HeartsPlay, LeadsAndFollows)
{
    // With the deuce rule, the two of clubs is led.
    {
        HeartsTable t;
        t.Hand(1, "2C AS 5H");
        t.engine.StartTrick(1);
        EXPECT_EQ(t.engine.ChooseLead(1), Card("2C"));
    }
    // Last to play on a clean trick with only led-suit cards above the winner: the
    // highest of them, never the queen of spades nor an off-suit card.
    {
        HeartsTable t;
        t.engine.SetDeuceLead(0);
        t.Hand(0, "4D");
        t.Hand(1, "5D");
        t.Hand(2, "6D");
        t.Hand(3, "9D KD 2C 3C");
        t.Trick(0, {"4D", "5D", "6D"});
        EXPECT_EQ(t.engine.ChooseFollow(3), Card("KD"));
    }
    // Spades led and won by the king: the holder of the queen drops it.
    {
        HeartsTable t;
        t.engine.SetDeuceLead(0);
        t.Hand(0, "KS 2C");
        t.Hand(1, "QS 4S");
        t.Hand(2, "3D");
        t.Hand(3, "4D");
        t.Trick(0, {"2C"});
        t.engine.TrickWinner();
        t.Trick(0, {"KS"});
        EXPECT_EQ(t.engine.ChooseFollow(1), Card("QS"));
    }
}

TEST(HeartsPlay, MoonDefence)
{
    // Seat 3 has every point so far and wins this heart trick; an Expert with the lead
    // suit overtakes with its highest heart.
    HeartsTable t(2);
    t.engine.SetDeuceLead(0);
    t.Hand(0, "2H 3C");
    t.Hand(1, "KH 4H 9C");
    t.Hand(2, "5C 6C");
    t.Hand(3, "TH QH AC");
    t.Trick(3, {"QH", "2H"});
    // Give seat 3 more than 8 points by replaying a finished trick's result.
    {
        CBlockWriter w;
        t.engine.Save(w);
        std::vector<uint8_t> b = w.Bytes();
        b[28 + 12] = 12; // hand points of seat 3
        CBlockReader in(b);
        ASSERT_TRUE(t.engine.Load(in));
    }
    EXPECT_EQ(t.engine.ChooseMoonDefence(1), Card("KH"));
    EXPECT_EQ(t.engine.ChooseFollow(1), Card("KH"));

    // A seat that already took a point never defends.
    HeartsTable u(2);
    u.Hand(1, "KH 4H");
    u.Hand(3, "QH");
    u.Hand(0, "2H");
    u.Trick(3, {"QH", "2H"});
    CBlockWriter w;
    u.engine.Save(w);
    std::vector<uint8_t> b = w.Bytes();
    b[28 + 4] = 1;
    b[28 + 12] = 12;
    CBlockReader in(b);
    ASSERT_TRUE(u.engine.Load(in));
    EXPECT_TRUE(u.engine.ChooseMoonDefence(1).IsEmpty());
}

TEST(HeartsPlay, EveryChoiceIsHeldAndLegalAtEverySkill)
{
    // Random deals into random mid-hand positions: the computer's card for every seat to
    // play is one it holds and may play.
    for (int skill = 0; skill < 3; ++skill)
        for (int seed = 0; seed < 300; ++seed) {
            HeartsTable t(skill);
            t.random.Seed(seed);
            t.engine.SetPointCardsOnFirstTrick(seed % 2);
            t.engine.SetDeuceLead(seed % 3 == 0);
            t.engine.Deal(seed % 4);
            int leader = HeartsFirstLeader(seed % 4, seed % 3 == 0, t.engine.FindTwoOfClubs());
            const int tricks = seed % 13;
            for (int trick = 0; trick <= tricks; ++trick) {
                t.engine.StartTrick(leader);
                for (int k = 0; k < 4; ++k) {
                    const int seat = (leader + k) % 4;
                    CCard legal[13];
                    const int n = t.engine.GetLegalCards(seat, legal);
                    ASSERT_GT(n, 0);
                    const CCard c =
                        k == 0 ? t.engine.ChooseLead(seat) : t.engine.ChooseFollow(seat);
                    ASSERT_NE(std::find(legal, legal + n, c), legal + n)
                        << "skill " << skill << " seed " << seed;
                }
                leader = t.engine.TrickWinner();
            }
        }
}
