// Simulated games of Euchre per second, every seat a computer seat.
#include <benchmark/benchmark.h>

#include "games/euchre/EuchreAutoPlay.h"

static void BM_EuchreGame(benchmark::State& state)
{
    // The rules are filled in once from the arguments, deck size first and team play second, and
    // applied to the new engine of each iteration.
    EuchreRules rules;
    rules.deckSize = static_cast<int>(state.range(0));
    rules.teamPlay = static_cast<int>(state.range(1));
    uint64_t seed = 1;
    for (auto _ : state) {
        CRandom random(seed++);
        CDeck deck(random);
        CEuchreEngine engine(deck, random);
        SeatRecord seats[4];
        for (int i = 0; i < 4; ++i) {
            // The seed has already been raised, so the first game uses 2 and the seats get ids 2,
            // 6, 10 and 14 % 12 = 2; later games shift the ids by one.
            seats[i].playerId = (4 * i + static_cast<int>(seed)) % 12;
            seats[i].character = seats[i].playerId;
        }
        engine.SetupPlayers(seats);
        rules.ApplyTo(engine);
        CEuchreAutoPlay play(engine, rules);
        benchmark::DoNotOptimize(play.PlayGame(0, 1000));
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("games");
}
BENCHMARK(BM_EuchreGame)->Args({32, 1})->Args({24, 1})->Args({32, 0});
