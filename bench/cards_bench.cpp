/*
 * Times a shuffle with a full deal to four seats, and the save and load of one player block and
 * one deck block. Each benchmark builds its generator, deck and players before the timed loop, so
 * that setup is not measured, and the fixed seeds make the run repeatable.
 */
#include <benchmark/benchmark.h>

#include "cards/Deck.h"
#include "cards/Player.h"

namespace {

void BM_ShuffleAndDeal(benchmark::State& state)
{
    CRandom random(1);
    CDeck deck(random);
    deck.SetKind(static_cast<int>(state.range(0)));
    CPlayer seats[4];
    for (auto _ : state) {
        deck.Shuffle();
        // The seats outlive an iteration, so the last round's cards have to go before the next
        // deal is handed out.
        for (CPlayer& seat : seats)
            seat.ClearCards();
        int seat = 0;
        while (deck.GetRemaining() > 0)
            deck.Deal(&seats[seat++ % 4], 1);
        benchmark::DoNotOptimize(seats[0].GetCardCount());
    }
}
BENCHMARK(BM_ShuffleAndDeal)->Arg(0)->Arg(1)->Arg(2);

void BM_PlayerBlockSaveLoad(benchmark::State& state)
{
    CRandom random(2);
    CDeck deck(random);
    CPlayer player("Benchmark");
    deck.Deal(&player, 13);
    CPlayer copy;
    for (auto _ : state) {
        CBlockWriter out;
        player.Save(out);
        CBlockReader in(out.Bytes());
        benchmark::DoNotOptimize(copy.Load(in));
    }
    // Counts one block an iteration, though the block is both written and read in it.
    state.SetBytesProcessed(state.iterations() * CPlayer::kBlockSize);
}
BENCHMARK(BM_PlayerBlockSaveLoad);

void BM_DeckBlockSaveLoad(benchmark::State& state)
{
    CRandom random(3);
    CDeck deck(random);
    CDeck copy(random);
    for (auto _ : state) {
        CBlockWriter out;
        deck.Save(out);
        CBlockReader in(out.Bytes());
        benchmark::DoNotOptimize(copy.Load(in));
    }
    state.SetBytesProcessed(state.iterations() * CDeck::kBlockSize);
}
BENCHMARK(BM_DeckBlockSaveLoad);

} // namespace
