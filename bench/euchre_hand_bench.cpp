// The computer seats' moves of one hand of Euchre: bids, the dealer's swap, every card.
#include <benchmark/benchmark.h>

#include "games/euchre/EuchreAutoPlay.h"

static void BM_EuchreHand(benchmark::State& state)
{
    EuchreRules rules;
    rules.teamPlay = static_cast<int>(state.range(0));
    CRandom random(7);
    CDeck deck(random);
    CEuchreEngine engine(deck, random);
    SeatRecord seats[4];
    for (int i = 0; i < 4; ++i)
        seats[i].playerId = seats[i].character = 3 * i;
    engine.SetupPlayers(seats);
    rules.ApplyTo(engine);
    // Engine and player driver are built once, so an iteration costs only the hand itself.
    CEuchreAutoPlay play(engine, rules);
    int dealer = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(play.PlayHand(dealer));
        dealer = (dealer + 1) % 4;
        // Totals are cleared between hands so that no score carries over from one iteration to the
        // next, while the deal moves round the four seats.
        engine.ResetTotals();
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("hands");
}
BENCHMARK(BM_EuchreHand)->Arg(1)->Arg(0);
