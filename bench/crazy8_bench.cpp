// Simulated Crazy 8's matches per second, every seat a computer seat.
#include <benchmark/benchmark.h>

#include "games/crazy8/Crazy8AutoPlay.h"

static void BM_Crazy8Match(benchmark::State& state)
{
    // The seats array holds four entries, so the registered player counts must not go above 4;
    // entries past the count keep their defaults.
    const int players = static_cast<int>(state.range(0));
    uint64_t seed = 1;
    for (auto _ : state) {
        CRandom random(seed++);
        CDeck deck(random);
        CCrazy8Engine engine(deck, random);
        SeatRecord seats[4];
        for (int i = 0; i < players; ++i) {
            seats[i].playerId = 4 * i % 12;
            seats[i].character = seats[i].playerId;
        }
        engine.SetupPlayers(seats);
        Crazy8Rules rules;
        // The seed has already moved on by one here, so the first match shuffles from 1 but takes
        // its rules from 2: drawTwo 0, skipNext 1, changeDirections 0. The three low bits walk
        // through the eight rule mixes in eight iterations, so the average covers them evenly.
        rules.drawTwo = seed & 1;
        rules.skipNext = (seed >> 1) & 1;
        rules.changeDirections = (seed >> 2) & 1;
        rules.ApplyTo(engine);
        CCrazy8AutoPlay play(engine, rules);
        benchmark::DoNotOptimize(play.PlayMatch(0, 200));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("matches");
}
BENCHMARK(BM_Crazy8Match)->Arg(2)->Arg(3)->Arg(4);

// One hand, deal to score, every seat a computer seat: what the table's computer turns
// cost without the waits and the flights.
static void BM_Crazy8Hand(benchmark::State& state)
{
    const int players = static_cast<int>(state.range(0));
    CRandom random(7);
    CDeck deck(random);
    CCrazy8Engine engine(deck, random);
    SeatRecord seats[4];
    for (int i = 0; i < players; ++i) {
        seats[i].playerId = 4 * i % 12;
        seats[i].character = seats[i].playerId;
    }
    engine.SetupPlayers(seats);
    Crazy8Rules rules;
    rules.drawTwo = rules.skipNext = rules.changeDirections = 1;
    rules.ApplyTo(engine);
    CCrazy8AutoPlay play(engine, rules);
    int dealer = 0;
    for (auto _ : state) {
        play.PlayHand(dealer);
        dealer = (dealer + 1) % players;
        // One engine serves the whole run, so the totals are cleared after each hand; otherwise
        // later hands would start from scores that grow with the iteration count.
        engine.ResetTotals();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("hands");
}
BENCHMARK(BM_Crazy8Hand)->Arg(2)->Arg(3)->Arg(4);
