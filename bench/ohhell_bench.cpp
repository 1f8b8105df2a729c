/*
 * Times the Oh Hell engine: whole games, single decisions, and saving and loading. Whole games run
 * the cycle of deal, bids, tricks and score until there is a winner. The decision benchmarks draw
 * on 64 prepared positions and step through them in turn, so one lucky or costly hand does not set
 * the result. They call const methods, so the positions can be reused without copying.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/games/common/GameBench.h"
#include "games/ohhell/OhHellEngine.h"

namespace {

using game_test::ComputerSeat;

// Seats the players before setting their skill, since the skill is stored on the player objects
// that the engine hands out.
void Setup(COhHellEngine& e, int skill)
{
    const COhHellEngine::SeatInfo seats[4] = {ComputerSeat(0), ComputerSeat(4), ComputerSeat(8),
                                              ComputerSeat(9)};
    e.SetupPlayers(seats);
    for (int s = 0; s < 4; ++s)
        e.GetPlayer(s)->SetSkill(skill);
    e.SetRules(COhHellRules{});
}

// One whole game of 1 to 13 cards and on until one seat leads; returns the hands played.
int PlayGame(COhHellEngine& e, int dealer)
{
    for (int hand = 1;; ++hand) {
        e.Deal(dealer);
        for (int i = 0; i < 4; ++i) {
            const int seat = OhHellBidder(dealer, i);
            e.SetBid(seat, e.ChooseBid(seat));
        }
        int leader = OhHellFirstBidder(dealer);
        // The hand size is read from the engine after the deal because it changes from hand to
        // hand.
        for (int trick = 0; trick < e.GetCardsPerHand(); ++trick) {
            e.NewTrick(leader);
            e.ChooseLead(leader);
            for (int i = 1; i < 4; ++i)
                e.ChooseFollow((leader + i) % 4);
            leader = e.TrickWinner();
        }
        e.ScoreHand();
        int32_t scores[4], totals[4];
        e.GetScores(scores, totals);
        // The winner test also takes the current and the ending hand size, so the totals alone do
        // not decide when the game stops.
        if (OhHellGameWinner(totals, e.GetCardsPerHand(), e.GetEndingCards()) >= 0)
            return hand;
        dealer = OhHellNextDealer(dealer);
    }
}

void BM_OhHellWholeGame(benchmark::State& state)
{
    game_bench::WholeGames<COhHellEngine>(state, Setup,
                                          [](COhHellEngine& e) { return PlayGame(e, 0); });
}
BENCHMARK(BM_OhHellWholeGame)->ArgName("skill")->Arg(0)->Arg(1)->Arg(2);

// Positions with two cards on the trick, in hands of every size.
std::vector<COhHellEngine> FollowPositions(CDeck& deck, CRandom& random, int skill)
{
    std::vector<COhHellEngine> positions;
    for (int i = 0; i < 64; ++i) {
        COhHellEngine e(deck, random);
        Setup(e, skill);
        // Sizes run from 2 to 13 and start over: i = 0 gives 2, i = 11 gives 13, i = 12 gives 2
        // again. With at least two cards, even the seats that have played to the trick still hold
        // one.
        const int n = 2 + i % 12;
        // Start and end are set to the same size, which pins the deal to n cards.
        e.SetStartingCards(n);
        e.SetEndingCards(n);
        e.Deal(i % 4);
        for (int s = 0; s < 4; ++s)
            e.SetBid(s, e.ChooseBid(s));
        // The seat after the dealer leads, as i % 4 dealt the hand.
        const int leader = (i + 1) % 4;
        e.NewTrick(leader);
        e.ChooseLead(leader);
        e.ChooseFollow((leader + 1) % 4);
        positions.push_back(e);
    }
    return positions;
}

void BM_OhHellFollowChoice(benchmark::State& state)
{
    CRandom random(2);
    CDeck deck(random);
    const std::vector<COhHellEngine> positions =
        FollowPositions(deck, random, static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const COhHellEngine& e = positions[i++ % positions.size()];
        // Two cards are on the trick, so the seat two places after the leader is next to play.
        benchmark::DoNotOptimize(e.SelectFollow((e.GetLeader() + 2) % 4));
    }
}
BENCHMARK(BM_OhHellFollowChoice)->ArgName("skill")->Arg(0)->Arg(1)->Arg(2);

void BM_OhHellLeadChoice(benchmark::State& state)
{
    CRandom random(3);
    CDeck deck(random);
    const std::vector<COhHellEngine> positions =
        FollowPositions(deck, random, static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const COhHellEngine& e = positions[i++ % positions.size()];
        // The seat three places after the leader has not played yet, so it chooses a lead from its
        // full hand.
        benchmark::DoNotOptimize(e.SelectLead((e.GetLeader() + 3) % 4));
    }
}
BENCHMARK(BM_OhHellLeadChoice)->ArgName("skill")->Arg(0)->Arg(1)->Arg(2);

void BM_OhHellBid(benchmark::State& state)
{
    CRandom random(4);
    CDeck deck(random);
    const std::vector<COhHellEngine> positions = FollowPositions(deck, random, 2);
    size_t i = 0;
    for (auto _ : state) {
        const COhHellEngine& e = positions[i++ % positions.size()];
        // The index was raised on the line above, so position 0 is asked for seat 1 and position 1
        // for seat 2: the seat after that position's dealer.
        benchmark::DoNotOptimize(e.ChooseBid(static_cast<int>(i % 4)));
    }
}
BENCHMARK(BM_OhHellBid);

void BM_OhHellSaveLoad(benchmark::State& state)
{
    CRandom random(5);
    CDeck deck(random);
    std::vector<COhHellEngine> positions = FollowPositions(deck, random, 1);
    // Position 0 is a two-card hand with two cards already on the trick, so the saved state
    // includes a trick in progress.
    COhHellEngine& e = positions[0];
    game_bench::SaveAndLoad(state, e);
}
BENCHMARK(BM_OhHellSaveLoad);

} // namespace
