// Whole seeded games between four computer seats, checking the engine after every move.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../spades/TrickSim.h"
#include "games/hearts/HeartsEngine.h"

namespace {

// Save and load after every move in some games; in the others after the pass, after the
// scoring and at one move picked at random in each hand.
struct Sim : TrickSim<CHeartsEngine>
{
    using TrickSim::TrickSim;

    // Plays one card for the seat and checks it against the state before. Choosing also plays: the
    // card leaves the hand and lands in the seat's slot of the trick, so the legal cards and the
    // card count must be read first. An ASSERT in here returns from Move alone, so the caller has
    // to look for a fatal failure itself.
    void Move(int seat, bool lead)
    {
        CCard legal[13];
        const int n = engine.GetLegalCards(seat, legal);
        ASSERT_GT(n, 0) << "seat " << seat << " has no legal card";
        const int before = engine.GetPlayer(seat)->GetCardCount();
        const CCard c = lead ? engine.ChooseLead(seat) : engine.ChooseFollow(seat);
        ASSERT_TRUE(c.IsValid()) << "empty choice, seat " << seat;
        ASSERT_NE(std::find(legal, legal + n, c), legal + n) << "illegal choice";
        ASSERT_EQ(engine.GetTrick()[seat], c);
        ASSERT_EQ(engine.GetPlayer(seat)->GetCardCount(), before - 1);
        // Marked by card index, so a card that turns up a second time is caught even when the hand
        // held it and it was legal.
        ASSERT_FALSE(played[c.Index()]);
        played[c.Index()] = true;
        CheckCards("after a play");
        // The counter moves on only when everyMove is false, because the left side of the ||
        // decides first.
        if (everyMove || moves++ == checkAt)
            RoundTrip();
    }

    // Plays one game from the seating to a winner in the order deal, pass, thirteen tricks at
    // most, scoring. Points are counted here a second time from the cards on the table, so the
    // engine's own sums are compared with an independent result after each trick and after the
    // scoring.
    void PlayGame(const HeartsRules& rules)
    {
        SeatRecord seats[4];
        for (int s = 0; s < 4; ++s) {
            seats[s].playerId = seats[s].character = random.Below(12);
        }
        engine.SetupPlayers(seats);
        engine.ApplyRules(rules);
        int dealer = 0, direction = kPassNotYet;
        for (int hand = 0;; ++hand) {
            // A shared lowest total, or a total sent back to 0, can prolong a game, so the loop
            // needs a bound to fail instead of running on.
            ASSERT_LT(hand, 200) << "game does not end";
            engine.Deal(dealer);
            NewHand();
            CheckCards("after the deal");
            direction = NextHeartsPassDirection(rules.passOptions, direction);
            if (direction != kPassNone) {
                // All four seats choose before anyone takes up cards, otherwise a seat could pass
                // on a card it had just received.
                for (int s = 0; s < 4; ++s) {
                    engine.ChoosePass(s, HeartsPassTarget(s, direction));
                    ASSERT_EQ(engine.GetPlayer(s)->GetPassedCount(), 3);
                }
                // Saved here while each seat has 10 cards in hand and 3 received cards still lying
                // apart, a state that no later save in the hand meets.
                RoundTrip();
                for (int s = 0; s < 4; ++s)
                    engine.GetPlayer(s)->TakeReceivedCards();
                for (int s = 0; s < 4; ++s)
                    ASSERT_EQ(engine.GetPlayer(s)->GetCardCount(), 13);
                CheckCards("after the pass");
            }
            // The deuce is looked up after the pass, since it may have changed hands.
            int leader = HeartsFirstLeader(dealer, rules.deuceLead, engine.FindTwoOfClubs());
            engine.StartTrick(leader);
            int taken = 0;
            for (int trick = 0;; ++trick) {
                ASSERT_LT(trick, 13);
                for (int k = 0; k < 4; ++k) {
                    Move((leader + k) % 4, k == 0);
                    if (::testing::Test::HasFatalFailure())
                        return;
                }
                if (trick == 0 && rules.deuceLead) {
                    ASSERT_EQ(engine.GetTrick()[leader], CHeartsEngine::kTwoOfClubs);
                }
                int trickPoints = 0;
                // A heart counts 1 and the other point card 13, so a trick of three hearts and
                // that card gives 16.
                for (int s = 0; s < 4; ++s)
                    trickPoints += CHeartsEngine::IsPointCard(engine.GetTrick()[s])
                                       ? (engine.GetTrick()[s].suit == kHearts ? 1 : 13)
                                       : 0;
                // Read before TrickWinner settles the trick, then compared with the card in the
                // winner's slot, which is still there afterwards.
                const CCard winning = engine.WinningCard();
                const int winner = engine.TrickWinner();
                ASSERT_EQ(engine.GetTrick()[winner], winning);
                ASSERT_EQ(winning.suit, engine.GetTrick()[leader].suit);
                taken += trickPoints;
                int sum = 0;
                // TrickWinner has already credited this trick, so the four hand points must add up
                // to everything taken so far.
                for (int s = 0; s < 4; ++s)
                    sum += engine.GetHandPoints(s);
                ASSERT_EQ(sum, taken);
                // After a full trick all seats hold equally many cards, so the winner's count
                // stands for all of them.
                if (HeartsHandOver(engine.GetPlayer(winner)->GetCardCount(), rules.quitAfterPoints,
                                   engine.AllPointsTaken()))
                    break;
                engine.StartTrick(winner);
                leader = winner;
            }
            // Thirteen hearts and the 13 point card make 26, which must also hold when the hand
            // stopped early.
            ASSERT_EQ(taken, 26);
            int before[4], hp[4], after[4];
            // The totals are kept from before the scoring; the second call then fills hp again, so
            // the hand points must still be readable after ScoreHand.
            engine.GetScores(hp, before);
            engine.ScoreHand();
            engine.GetScores(hp, after);
            int shooter = -1;
            for (int s = 0; s < 4; ++s)
                if (hp[s] == 26)
                    shooter = s;
            for (int s = 0; s < 4; ++s) {
                // With a shot moon and 40 points before, the shooter stays at 40 and the others go
                // to 66 under the add rule; otherwise the shooter drops to 14 and the others stay.
                int expect = before[s] + hp[s];
                if (shooter >= 0)
                    expect = before[s] + (rules.shootingAdd26 ? (s == shooter ? 0 : 26)
                                                              : (s == shooter ? -26 : 0));
                // Only an exact hit goes back to 0, and it is tested after the moon is settled:
                // with a limit of 100, a total of 100 becomes 0 and 101 stays.
                if (rules.goTo0 && expect == rules.winningScore)
                    expect = 0;
                ASSERT_EQ(after[s], expect) << "seat " << s;
            }
            RoundTrip();
            const int winner = HeartsGameWinner(after, rules.winningScore);
            if (winner >= 0) {
                for (int s = 0; s < 4; ++s)
                    ASSERT_LE(after[winner], after[s]);
                return;
            }
            dealer = HeartsNextDealer(dealer);
        }
    }
};

} // namespace

// The seed is 1000 plus the game number, so a failing game can be played again from the number in
// its message. The rules and the seats are drawn from the same generator, so one more draw changes
// what follows in every game.
TEST(HeartsSimulation, SeededGamesKeepEveryInvariant)
{
    const int games = SimGameCount();
    for (int g = 0; g < games; ++g) {
        Sim sim(1000 + g);
        // Games 0, 200, 400 and so on save after every move; doing so in all of them would cost
        // far more time.
        sim.everyMove = g % 200 == 0;
        HeartsRules rules;
        rules.winningScore = 25 + sim.random.Below(100);
        rules.deuceLead = sim.random.Below(2);
        rules.heartsBrokenBeforeLed = sim.random.Below(4) != 0;
        rules.passOptions = sim.random.Below(4);
        rules.goTo0 = sim.random.Below(2);
        rules.shootingAdd26 = sim.random.Below(2);
        rules.pointCardsOnFirstTrick = sim.random.Below(2);
        rules.quitAfterPoints = sim.random.Below(2);
        sim.PlayGame(rules);
        // A failed ASSERT in PlayGame only returns to this loop, so the test has to stop here
        // itself.
        ASSERT_FALSE(HasFatalFailure()) << "game " << g;
    }
}
