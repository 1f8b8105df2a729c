// Whole computer games and single computer decisions of Spades and Whist.
#include <benchmark/benchmark.h>

#include "../tests/games/common/GameBench.h"
#include "games/spades/SpadesEngine.h"
#include "games/whist/WhistEngine.h"

namespace {

using game_bench::SeatBySkill;

// Plays Spades and Whist with computer players in all four seats and times it at two scales. The
// game drivers loop over deal, play and scoring on one engine until a side wins, and hand back the
// number of hands. The decision benchmarks instead prepare one position before timing and repeat a
// single choice on it. Random seeds are fixed, and the benchmark argument is the skill given to
// SeatBySkill.
int EndTrick(CTrumpTrickEngine& e)
{
    return e.EndTrick();
}

// Returns the number of hands played. Totals are cleared first because the caller reuses one
// engine for game after game.
int PlaySpadesGame(CSpadesEngine& e, const SpadesRules& rules)
{
    e.ResetTotals();
    int dealer = 0, hands = 0;
    for (;;) {
        ++hands;
        e.Deal(dealer);
        const int first = SpadesFirstSeat(dealer);
        // Bids go round the table from the first seat: with first = 3 the order is 3, 0, 1, 2. All
        // four must be in before the exchange test below reads them.
        for (int k = 0; k < 4; ++k)
            e.ComputeBid((first + k) % 4);
        for (int pair : {1, 0}) {
            if (!SpadesPairExchanges(e.GetBid(pair), e.GetBid(pair + 2), rules.nilOptions))
                continue;
            CCard out[3];
            // Both partners choose before either takes in received cards, so a card just passed
            // cannot be chosen and sent back.
            for (int s : {pair, pair + 2})
                e.ChoosePassCards(s, SpadesNilPassesHigh(s, e.GetBid(s)), out);
            for (int s : {pair, pair + 2})
                e.GetPlayer(s)->TakeReceivedCards();
        }
        game_bench::PlayTricks(e, first, 13, EndTrick);
        e.ScoreHand();
        int32_t totals[4];
        for (int s = 0; s < 4; ++s)
            totals[s] = e.GetTotal(s);
        // A negative winner means play goes on. The cap ends a game nobody wins: at the latest it
        // returns after hand 501.
        if (TrickGameWinner(totals, rules.teamPlay, rules.winningScore) >= 0 || hands > 500)
            return hands;
        dealer = TrickNextDealer(dealer);
    }
}

void BM_SpadesGame(benchmark::State& state)
{
    CRandom random(1);
    CDeck deck(random);
    CSpadesEngine e(deck, random);
    SeatBySkill(e, static_cast<int>(state.range(0)));
    SpadesRules rules;
    rules.nilOptions = 2;
    rules.minimumBid = 0;
    // The engine and PlaySpadesGame each consult the rules, so both must be given the same values.
    e.ApplyRules(rules);
    int64_t hands = 0;
    for (auto _ : state)
        hands += PlaySpadesGame(e, rules);
    game_bench::CountHands(state, hands);
}
BENCHMARK(BM_SpadesGame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

int PlayWhistGame(CWhistEngine& e, const WhistRules& rules)
{
    e.ResetTotals();
    int dealer = 0, hands = 0;
    for (;;) {
        ++hands;
        e.Deal(dealer);
        game_bench::PlayTricks(e, WhistFirstLeader(dealer), 13, EndTrick);
        e.ScoreHand();
        int32_t totals[4];
        for (int s = 0; s < 4; ++s)
            totals[s] = e.GetTotal(s);
        if (TrickGameWinner(totals, rules.teamPlay, rules.winningScore) >= 0 || hands > 500)
            return hands;
        dealer = TrickNextDealer(dealer);
    }
}

void BM_WhistGame(benchmark::State& state)
{
    CRandom random(1);
    CDeck deck(random);
    CWhistEngine e(deck, random);
    SeatBySkill(e, static_cast<int>(state.range(0)));
    const WhistRules rules;
    e.ApplyRules(rules);
    int64_t hands = 0;
    for (auto _ : state)
        hands += PlayWhistGame(e, rules);
    game_bench::CountHands(state, hands);
}
BENCHMARK(BM_WhistGame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_SpadesComputeBid(benchmark::State& state)
{
    CRandom random(4);
    CDeck deck(random);
    CSpadesEngine e(deck, random);
    SeatBySkill(e, static_cast<int>(state.range(0)));
    e.ApplyRules(SpadesRules{});
    e.Deal(0);
    e.SetBid(1, 4);
    for (auto _ : state) {
        // ComputeBid stores its result in the engine, so the bid is put back to -1 to give each
        // iteration the same starting state.
        e.SetBid(2, -1);
        benchmark::DoNotOptimize(e.ComputeBid(2));
    }
}
BENCHMARK(BM_SpadesComputeBid)->Arg(0)->Arg(1)->Arg(2);

// Five tricks played and two cards on the sixth; seat is the third to play.
template <typename Engine> Engine MidHand(CDeck& deck, CRandom& random, int skill, int& seat)
{
    Engine e(deck, random);
    SeatBySkill(e, skill);
    e.Deal(0);
    // The branch is discarded at compile time for Whist, whose engine therefore needs no
    // ComputeBid.
    if constexpr (std::is_same_v<Engine, CSpadesEngine>)
        for (int s = 0; s < 4; ++s)
            e.ComputeBid(s);
    const int leader = game_bench::PlayTricks(e, 1, 5, EndTrick);
    e.StartTrick(leader);
    e.ChooseLead(leader);
    e.ChooseFollow((leader + 1) % 4);
    // If seat 3 leads, seat 0 has followed and seat 1 is handed back as next to play.
    seat = (leader + 2) % 4;
    return e;
}

void BM_SpadesCopyPosition(benchmark::State& state)
{
    CRandom random(5);
    CDeck deck(random);
    int seat = 0;
    const CSpadesEngine position = MidHand<CSpadesEngine>(deck, random, 2, seat);
    for (auto _ : state) {
        CSpadesEngine e = position;
        benchmark::DoNotOptimize(e.GetTrick());
    }
}
BENCHMARK(BM_SpadesCopyPosition);

template <typename Engine> void BM_ChooseFollow(benchmark::State& state)
{
    CRandom random(5);
    CDeck deck(random);
    int seat = 0;
    const Engine position = MidHand<Engine>(deck, random, static_cast<int>(state.range(0)), seat);
    for (auto _ : state) {
        // ChooseFollow changes the trick, so each iteration works on a fresh copy. The copy is
        // inside the timing; BM_SpadesCopyPosition shows its cost for Spades.
        Engine e = position;
        benchmark::DoNotOptimize(e.ChooseFollow(seat));
    }
}
BENCHMARK_TEMPLATE(BM_ChooseFollow, CSpadesEngine)->Arg(0)->Arg(1)->Arg(2);
BENCHMARK_TEMPLATE(BM_ChooseFollow, CWhistEngine)->Arg(0)->Arg(1)->Arg(2);

} // namespace
