// Simulated games of 31 per second, every seat a computer seat.
#include <benchmark/benchmark.h>

#include "games/thirtyone/ThirtyOneAutoPlay.h"

static void BM_ThirtyOneGame(benchmark::State& state)
{
    ThirtyOneRules rules;
    rules.startingPoints = static_cast<int>(state.range(0));
    uint64_t seed = 1;
    for (auto _ : state) {
        CRandom random(seed++);
        CDeck deck(random);
        CThirtyOneEngine engine(deck, random);
        SeatRecord seats[4];
        for (int i = 0; i < 4; ++i) {
            seats[i].playerId = (4 * i + static_cast<int>(seed)) % 12;
            seats[i].character = seats[i].playerId;
        }
        engine.SetStartingAmount(rules.startingPoints);
        engine.SetupPlayers(seats);
        CThirtyOneAutoPlay play(engine, rules);
        benchmark::DoNotOptimize(play.PlayGame(0, 500));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("games");
}
BENCHMARK(BM_ThirtyOneGame)->Arg(3)->Arg(5);
