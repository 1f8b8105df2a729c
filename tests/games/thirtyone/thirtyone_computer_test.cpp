#include <gtest/gtest.h>

#include "thirtyone_fixture.h"

using thirtyone_test::Table;

TEST(ThirtyOneKnock, NoKnockWhenTheUpcardMakes31)
{
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Table t(seed);
        t.engine.GetPlayer(1)->SetSkill(static_cast<int>(seed % 3));
        t.Hand(1, {CCard(kHearts, kAce), CCard(kHearts, kKing), CCard(kClubs, kTwo)});
        t.engine.PopTop();
        t.engine.Push(CCard(kHearts, kTen));
        EXPECT_FALSE(t.engine.ShouldKnock(1));
        t.Hand(1, {CCard(kHearts, kAce), CCard(kHearts, kKing), CCard(kHearts, kQueen)});
        EXPECT_TRUE(t.engine.ShouldKnock(1)); // 31 always knocks
    }
}

TEST(ThirtyOneKnock, IntermediateThresholdOnTheFirstTurn)
{
    // Four seats in: 20 or 21 depending on the random bit; two seats in: 23 or 24.
    struct Case
    {
        int seatsOut;
        int value;
        int knocks; // 0 never, 1 sometimes, 2 always
    };
    const Case cases[] = {{0, 19, 0}, {0, 20, 1}, {0, 21, 2}, {2, 22, 0}, {2, 23, 1}, {2, 24, 2}};
    for (const Case& c : cases) {
        int knocked = 0;
        for (uint64_t seed = 1; seed <= 60; ++seed) {
            Table t(seed, 1);
            for (int i = 0; i < c.seatsOut; ++i) {
                // Seats 2 and 3 go out.
                for (int s = 0; s < 4; ++s)
                    t.Hand(s, s == 2 + i ? std::initializer_list<CCard>{CCard(kSpades, kTwo)}
                                         : std::initializer_list<CCard>{CCard(kSpades, kAce)});
                t.engine.DecideLosers(0, true);
                t.engine.ChargeLosers();
                t.engine.DecideLosers(0, true);
                t.engine.ChargeLosers();
                t.engine.MarkOutPlayers();
            }
            ASSERT_EQ(t.engine.CountActive(), 4 - c.seatsOut);
            t.engine.GetPlayer(1)->SetSkill(1);
            // The ten of clubs and one or two more clubs that make the value.
            const CCard ten(kClubs, kTen), jack(kClubs, kJack);
            if (c.value <= 21)
                t.Hand(1, {ten,
                           c.value == 21   ? CCard(kClubs, kAce)
                           : c.value == 20 ? jack
                                           : CCard(kClubs, c.value - 12),
                           CCard(kDiamonds, kTwo)});
            else
                t.Hand(1, {ten, jack, CCard(kClubs, c.value - 22)});
            t.engine.PopTop();
            t.engine.Push(CCard(kSpades, kFour));
            ASSERT_EQ(t.engine.HandValue(1), c.value);
            knocked += t.engine.ShouldKnock(1);
        }
        if (c.knocks == 0)
            EXPECT_EQ(knocked, 0) << c.value;
        else if (c.knocks == 2)
            EXPECT_EQ(knocked, 60) << c.value;
        else
            EXPECT_TRUE(knocked > 0 && knocked < 60) << c.value;
    }
}

TEST(ThirtyOneKnock, AComputerSeatKnocksOnceAHandHasGoneOnFarTooLong)
{
    // A hand worth 11 is far below every threshold, until the seat has played the turns
    // of a hand that would otherwise never end.
    for (uint64_t seed = 1; seed <= 30; ++seed)
        for (int skill = 0; skill < 3; ++skill)
            for (int turns :
                 {CThirtyOneEngine::kLongHandTurns - 1, CThirtyOneEngine::kLongHandTurns}) {
                Table t(seed);
                CPlayer* p = t.engine.GetPlayer(1);
                p->SetSkill(skill);
                t.Hand(1, {CCard(kClubs, kTwo), CCard(kHearts, kFive), CCard(kDiamonds, kNine)});
                for (int i = 0; i < turns; ++i) {
                    const CCard spent(kSpades, i % 13);
                    p->AddCard(spent);
                    p->PlayCard(spent);
                }
                ASSERT_EQ(p->GetTurnsPlayed(), turns);
                EXPECT_EQ(t.engine.ShouldKnock(1), turns >= CThirtyOneEngine::kLongHandTurns)
                    << "skill " << skill << " turns " << turns << " seed " << seed;
            }
}

TEST(ThirtyOneDiscard, Examples)
{
    Table t;
    t.engine.GetPlayer(1)->SetSkill(1);
    // Every three cards that keep the king are worth 10: the two, lowest, goes.
    EXPECT_EQ(t.engine.PickDiscard(CCard(kClubs, kTwo), CCard(kHearts, kFive),
                                   CCard(kDiamonds, kNine), CCard(kSpades, kKing), 1),
              CCard(kClubs, kTwo));
    // The ace is tried first (30 left), then the queen, whose removal leaves 31.
    EXPECT_EQ(t.engine.PickDiscard(CCard(kHearts, kTen), CCard(kHearts, kJack),
                                   CCard(kHearts, kQueen), CCard(kHearts, kAce), 1),
              CCard(kHearts, kQueen));
}

TEST(ThirtyOneDiscard, DoesNotFeedTheNextSeatItsSuit)
{
    Table t;
    t.engine.GetPlayer(1)->SetSkill(1);
    // Seat 2 picked up the king of spades from the pile this hand.
    t.Hand(2, {});
    t.engine.Push(CCard(kSpades, kKing));
    t.engine.TakeUpcard(2);
    // Seat 1: clubs ace and king, the two of spades, the three of diamonds. Giving up the
    // two of spades would feed seat 2; the three of diamonds goes instead.
    t.Hand(1, {CCard(kClubs, kAce), CCard(kClubs, kKing), CCard(kSpades, kTwo),
               CCard(kDiamonds, kThree)});
    EXPECT_EQ(t.engine.ChooseDiscard(1), CCard(kDiamonds, kThree));
    t.engine.GetPlayer(1)->SetSkill(0); // one pass: no second thought
    EXPECT_EQ(t.engine.ChooseDiscard(1), CCard(kSpades, kTwo));
}

TEST(ThirtyOneUpcard, ExpertTakesATenValuedUpcardThatHelps)
{
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Table t(seed);
        t.engine.GetPlayer(1)->SetSkill(2);
        t.Hand(1, {CCard(kClubs, kTwo), CCard(kHearts, kThree), CCard(kSpades, kFive)});
        t.engine.PopTop();
        t.engine.Push(CCard(kHearts, kQueen));
        EXPECT_TRUE(t.engine.ShouldTakeUpcard(1, false)) << seed;
        // An upcard that the discard would give straight back is never taken.
        t.engine.PopTop();
        t.engine.Push(CCard(kDiamonds, kTwo));
        EXPECT_FALSE(t.engine.ShouldTakeUpcard(1, false)) << seed;
    }
}

TEST(ThirtyOneUpcard, AfterAKnockASmallGainNeedsLuck)
{
    int taken = 0;
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Table t(seed);
        t.engine.GetPlayer(1)->SetSkill(1);
        // 20 in diamonds; the five for the four makes 21.
        t.Hand(1, {CCard(kDiamonds, kFour), CCard(kDiamonds, kSix), CCard(kDiamonds, kTen)});
        t.engine.PopTop();
        t.engine.Push(CCard(kDiamonds, kFive));
        taken += t.engine.ShouldTakeUpcard(1, true);
    }
    EXPECT_GT(taken, 50);
    EXPECT_LT(taken, 300);
}

TEST(ThirtyOneQuit, SimulateRestLeavesOneSeat)
{
    for (uint64_t seed = 1; seed <= 50; ++seed) {
        Table t(seed, 3);
        // Seat 0 goes out first.
        for (int k = 0; k < 4; ++k) {
            for (int s = 0; s < 4; ++s)
                t.Hand(s, s == 0 ? std::initializer_list<CCard>{CCard(kSpades, kTwo)}
                                 : std::initializer_list<CCard>{CCard(kSpades, kAce)});
            t.engine.DecideLosers(0, true);
            t.engine.ChargeLosers();
        }
        t.engine.MarkOutPlayers();
        t.engine.SimulateRest();
        EXPECT_EQ(t.engine.CountActive(), 1);
        EXPECT_FALSE(t.engine.IsActive(0));
    }
}

TEST(ThirtyOneComputer, ChoicesAreHeldCards)
{
    for (uint64_t seed = 1; seed <= 300; ++seed) {
        Table t(seed);
        const int seat = 1 + static_cast<int>(seed % 3);
        t.engine.DrawFromStock(seat);
        const CCard c = t.engine.ChooseDiscard(seat);
        EXPECT_TRUE(t.engine.GetPlayer(seat)->HasCard(c));
    }
}
