// Whole seeded games between four computer seats, checking the engine after every move.
#include "../spades/TrickSim.h"
#include "games/whist/WhistEngine.h"

TEST(WhistSimulation, SeededGamesKeepEveryInvariant)
{
    // The number of games comes from SimGameCount(), and each one gets fresh rules and seats.
    const int games = SimGameCount();
    for (int g = 0; g < games; ++g) {
        // The seed depends on g alone, so the game number in a failure message is enough to find
        // it: game 12 runs on seed 9012.
        TrickSim<CWhistEngine> sim(9000 + g);
        sim.everyMove = g % 200 == 0;
        CWhistEngine& e = sim.engine;
        WhistRules rules;
        rules.teamPlay = sim.random.Below(2);
        rules.winningScore = 1 + sim.random.Below(12);
        SeatRecord seats[4];
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = sim.random.Below(12);
        e.SetupPlayers(seats);
        e.ApplyRules(rules);
        int dealer = 0;
        for (int hand = 0;; ++hand) {
            // An endless game would hang the run, so the 200 hands are a cap that turns it into a
            // failure.
            ASSERT_LT(hand, 200) << "game " << g << " does not end";
            const CCard trump = e.Deal(dealer);
            ASSERT_TRUE(e.GetPlayer(dealer)->HasCard(trump));
            ASSERT_EQ(e.GetTrump(), trump.suit);
            sim.NewHand();
            sim.CheckCards();
            sim.PlayTricks(WhistFirstLeader(dealer), trump.suit);
            // A fatal assertion inside a helper returns from that helper only, so the test has to
            // look for it here and stop before scoring a broken hand.
            ASSERT_FALSE(HasFatalFailure()) << "game " << g;
            int before[4], hp[4], after[4];
            e.GetScores(hp, before);
            e.ScoreHand();
            e.GetScores(hp, after);
            for (int s = 0; s < 4; ++s) {
                int expect = 0;
                if (rules.teamPlay) {
                    // Partners sit two seats apart, and only seats 0 and 1 carry a team's points.
                    // With 5 and 4 tricks in seats 0 and 2, seat 0 gains 9 - 6 = 3 and seat 2
                    // gains 0.
                    const int mine = e.GetTricks(s) + e.GetTricks((s + 2) % 4);
                    expect = s < 2 && mine > 6 ? mine - 6 : 0;
                } else {
                    expect = e.GetTricks(s) > 3 ? e.GetTricks(s) - 3 : 0;
                }
                ASSERT_EQ(after[s] - before[s], expect) << "seat " << s;
            }
            sim.RoundTrip();
            if (TrickGameWinner(after, rules.teamPlay, rules.winningScore) >= 0)
                break;
            dealer = TrickNextDealer(dealer);
        }
    }
}
