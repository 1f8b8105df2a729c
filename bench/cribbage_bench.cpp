/*
 * Times the Cribbage engine at three sizes: a whole two-seat game, the count of one hand, and the
 * rating of one seat's discards. The game benchmark follows the table's order of deal, discards,
 * cut, pegging and count, and looks for a winner after each step that can score. The two smaller
 * ones prepare one position outside the timed loop and ask the same question of it again and
 * again.
 */
#include <benchmark/benchmark.h>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "games/cribbage/CribbageEngine.h"
#include "games/cribbage/CribbageRules.h"

namespace {

// One whole game between two computer seats, through the referee as the table runs it.
int PlayGame(CCribbageEngine& e)
{
    SeatRecord seats[2];
    seats[0].playerId = seats[0].character = 8;
    seats[1].playerId = seats[1].character = 9;
    e.SetupPlayers(seats);
    int dealer = 0;
    // There is no hand limit: the loop ends only through one of the winner checks, which can stop
    // a game in the middle of a hand.
    for (int hand = 1;; ++hand) {
        e.Deal(dealer);
        e.ChooseDiscards(0);
        e.ChooseDiscards(1);
        e.CutStarter();
        if (CribbageWinner(e) >= 0)
            return hand;
        e.ResetSequence();
        // The seat that did not deal opens the pegging.
        int current = 1 - dealer;
        while (!CribbagePeggingDone(e)) {
            // This test comes first because when neither seat can play, the current one cannot
            // either, and the go branch below would take the turn instead of closing the sequence.
            if (CribbageNobodyCanPlay(e)) {
                current = CribbageCloseSequence(e, current).next;
            } else if (!e.CanPlay(current)) {
                current = CribbageSayGo(e, current);
            } else {
                e.ChoosePlay(current);
                if (CribbageWinner(e) >= 0)
                    return hand;
                current = CribbageAfterPlay(e, current).next;
            }
            if (CribbageWinner(e) >= 0)
                return hand;
        }
        // The winner is looked up after each single count, so a hand counted earlier can end the
        // game before a later one adds its points.
        for (int who : CribbageCountOrder(dealer)) {
            int breakdown[kCribBreakdownSize];
            e.AddScore(CribbageCountOwner(who, dealer),
                       e.CountHand(who, e.GetStarter(), breakdown));
            if (CribbageWinner(e) >= 0)
                return hand;
        }
        dealer = 1 - dealer;
    }
}

void BM_CribbageGame(benchmark::State& state)
{
    CRandom random(1);
    CDeck deck(random);
    CCribbageEngine e(deck, random);
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayGame(e));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CribbageGame);

void BM_CribbageCountHand(benchmark::State& state)
{
    CRandom random(2);
    CDeck deck(random);
    CCribbageEngine e(deck, random);
    SeatRecord seats[2];
    e.SetupPlayers(seats);
    e.Deal(0);
    e.ChooseDiscards(0);
    e.ChooseDiscards(1);
    e.CutStarter();
    int breakdown[kCribBreakdownSize];
    for (auto _ : state)
        benchmark::DoNotOptimize(e.CountHand(0, e.GetStarter(), breakdown));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CribbageCountHand);

// The computer's crib choice: all 15 splits of a six-card hand rated.
void BM_CribbageEvaluateSplits(benchmark::State& state)
{
    CRandom random(3);
    CDeck deck(random);
    CCribbageEngine e(deck, random);
    SeatRecord seats[2];
    e.SetupPlayers(seats);
    e.GetHand(0)->SetSkill(2);
    e.Deal(0);
    for (auto _ : state) {
        double best = -10.0;
        // Two cards out of six can be chosen in 6 * 5 / 2 = 15 ways, so split runs from 0 to 14.
        for (int split = 0; split < 15; ++split)
            best = std::max(best, e.EvaluateSplit(0, split));
        benchmark::DoNotOptimize(best);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CribbageEvaluateSplits);

} // namespace
