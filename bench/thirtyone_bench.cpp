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

// One turn of each of the three computer seats on a dealt hand: the knock decision, the
// choice of pickup, the pickup and the discard, as the table's turn loop makes them.
static void BM_ThirtyOneComputerTurns(benchmark::State& state)
{
    CRandom random(7);
    CDeck deck(random);
    CThirtyOneEngine engine(deck, random);
    SeatRecord seats[4] = {{"Tester", 20, 1}, {"", 4, 4}, {"", 8, 8}, {"", 0, 0}};
    engine.SetupPlayers(seats);
    int dealer = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine.Deal(dealer);
        dealer = (dealer + 1) % 4;
        state.ResumeTiming();
        for (int seat = 1; seat < 4; ++seat) {
            benchmark::DoNotOptimize(engine.ShouldKnock(seat));
            if (engine.ShouldTakeUpcard(seat, false))
                engine.TakeUpcard(seat);
            else
                engine.DrawFromStock(seat);
            engine.Discard(seat, engine.ChooseDiscard(seat));
        }
    }
    state.SetItemsProcessed(state.iterations() * 3);
    state.SetLabel("seat turns");
}
BENCHMARK(BM_ThirtyOneComputerTurns);
