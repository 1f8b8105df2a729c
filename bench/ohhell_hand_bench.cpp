// The computer seats' moves of one hand of Oh Hell at the table's pace without its waits:
// the deal, four bids and every card, for hands of 1, 7 and 13 cards.
#include <benchmark/benchmark.h>

#include "games/ohhell/OhHellEngine.h"

static void BM_OhHellHand(benchmark::State& state)
{
    const int size = static_cast<int>(state.range(0));
    CRandom random(7);
    CDeck deck(random);
    COhHellEngine engine(deck, random);
    SeatRecord seats[4];
    for (int i = 0; i < 4; ++i)
        seats[i].playerId = seats[i].character = 3 * i;
    engine.SetupPlayers(seats);
    engine.SetRules(COhHellRules{size, size, 0});
    int dealer = 0;
    for (auto _ : state) {
        engine.Deal(dealer);
        for (int i = 0; i < 4; ++i) {
            const int seat = OhHellBidder(dealer, i);
            engine.SetBid(seat, engine.ChooseBid(seat));
        }
        int leader = OhHellFirstBidder(dealer);
        for (int trick = 0; trick < size; ++trick) {
            engine.NewTrick(leader);
            engine.ChooseLead(leader);
            for (int i = 1; i < 4; ++i)
                engine.ChooseFollow((leader + i) % 4);
            leader = engine.TrickWinner();
        }
        engine.ScoreHand();
        benchmark::DoNotOptimize(engine.GetTotal(0));
        dealer = OhHellNextDealer(dealer);
    }
    state.SetItemsProcessed(state.iterations());
    state.SetLabel("hands");
}
BENCHMARK(BM_OhHellHand)->ArgName("cards")->Arg(1)->Arg(7)->Arg(13);
