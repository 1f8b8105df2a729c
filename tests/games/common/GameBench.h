#pragma once

// Pieces the game benchmarks share: whole-game counters, the save and load round and
// tricks played out by the computer seats.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "Seats.h"
#include "cards/Block.h"
#include "cards/Deck.h"
#include "cards/Random.h"

namespace game_bench {

using game_test::SeatBySkill;

// Whole games a second and the hands a game took on average.
inline void CountGames(benchmark::State& state, int64_t hands)
{
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["hands/game"] =
        static_cast<double>(hands) / static_cast<double>(state.iterations());
}

// One item a game, and the hands played a second.
inline void CountHands(benchmark::State& state, int64_t hands)
{
    state.SetItemsProcessed(state.iterations());
    state.counters["hands/s"] =
        benchmark::Counter(static_cast<double>(hands), benchmark::Counter::kIsRate);
}

// Whole games on one engine: setup(e, skill) before each, play(e) plays it and gives the
// hands it took. The skill is the benchmark's argument.
template <typename Engine, typename Setup, typename Play>
void WholeGames(benchmark::State& state, Setup setup, Play play)
{
    CRandom random(1);
    CDeck deck(random);
    Engine e(deck, random);
    const int skill = static_cast<int>(state.range(0));
    int64_t hands = 0;
    for (auto _ : state) {
        setup(e, skill);
        hands += play(e);
    }
    CountGames(state, hands);
}

// Writes the engine's block and reads it straight back in, once an iteration.
template <typename Engine> void SaveAndLoad(benchmark::State& state, Engine& e)
{
    for (auto _ : state) {
        CBlockWriter out;
        e.Save(out);
        CBlockReader in(out.Bytes());
        benchmark::DoNotOptimize(e.Load(in));
    }
    state.SetBytesProcessed(state.iterations() * Engine::kBlockSize);
}

// The computer seats play whole tricks from the leader; endTrick closes each one and
// gives its winner, who leads the next. Returns the last winner.
template <typename Engine, typename EndTrick>
int PlayTricks(Engine& e, int leader, int tricks, EndTrick endTrick)
{
    for (int trick = 0; trick < tricks; ++trick) {
        e.StartTrick(leader);
        e.ChooseLead(leader);
        for (int k = 1; k < 4; ++k)
            e.ChooseFollow((leader + k) % 4);
        leader = endTrick(e);
    }
    return leader;
}

} // namespace game_bench
