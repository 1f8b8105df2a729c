// Whole computer games and single computer decisions of Hearts.
#include <benchmark/benchmark.h>

#include "../tests/games/common/GameBench.h"
#include "games/hearts/HeartsEngine.h"

namespace {

// Seats four computer players of the given skill and applies the default rules, so an engine is
// ready to deal afterwards.
void Seat(CHeartsEngine& e, int skill)
{
    game_bench::SeatBySkill(e, skill);
    e.ApplyRules(HeartsRules{});
}

// A free function around the member call, so that it can be handed to game_bench::PlayTricks as
// the step that closes a trick.
int TrickWinner(CHeartsEngine& e)
{
    return e.TrickWinner();
}

// Plays one game to the end; returns the number of hands.
int PlayGame(CHeartsEngine& e, const HeartsRules& rules)
{
    // The caller plays game after game on one engine, so the totals must be cleared before the
    // first deal.
    e.ResetTotals();
    int dealer = 0, direction = kPassNotYet, hands = 0;
    for (;;) {
        ++hands;
        e.Deal(dealer);
        direction = NextHeartsPassDirection(rules.passOptions, direction);
        if (direction != kPassNone) {
            // The four seats choose first and take their cards in a second loop. In a single loop
            // a seat could pass on cards it had only just received.
            for (int s = 0; s < 4; ++s)
                e.ChoosePass(s, HeartsPassTarget(s, direction));
            for (int s = 0; s < 4; ++s)
                e.GetPlayer(s)->TakeReceivedCards();
        }
        int leader = HeartsFirstLeader(dealer, rules.deuceLead, e.FindTwoOfClubs());
        for (;;) {
            e.StartTrick(leader);
            for (int k = 0; k < 4; ++k) {
                const int seat = (leader + k) % 4;
                if (k == 0)
                    e.ChooseLead(seat);
                else
                    e.ChooseFollow(seat);
            }
            leader = e.TrickWinner();
            // After a full trick the four hands are equally long, so the leader's card count
            // stands for the others.
            if (HeartsHandOver(e.GetPlayer(leader)->GetCardCount(), rules.quitAfterPoints,
                               e.AllPointsTaken()))
                break;
        }
        e.ScoreHand();
        int32_t totals[4];
        for (int s = 0; s < 4; ++s)
            totals[s] = e.GetTotal(s);
        // The limit stops a game that finds no winner: the check fails at hand 500 and returns 501
        // after the next one.
        if (HeartsGameWinner(totals, rules.winningScore) >= 0 || hands > 500)
            return hands;
        dealer = HeartsNextDealer(dealer);
    }
}

void BM_HeartsGame(benchmark::State& state)
{
    CRandom random(1);
    CDeck deck(random);
    CHeartsEngine e(deck, random);
    Seat(e, static_cast<int>(state.range(0)));
    const HeartsRules rules;
    int64_t hands = 0;
    for (auto _ : state)
        hands += PlayGame(e, rules);
    // Reports hands, not games, since games differ in length.
    game_bench::CountHands(state, hands);
}
BENCHMARK(BM_HeartsGame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

// A position in the middle of a hand: five tricks played, two cards on the sixth.
CHeartsEngine MidHand(CDeck& deck, CRandom& random, int skill, int& seat)
{
    CHeartsEngine e(deck, random);
    Seat(e, skill);
    e.Deal(0);
    // The five tricks use 20 cards and the lead and one follow make 22, so 30 are still held: 7
    // each by the two seats that have played and 8 each by the other two. The third seat to play
    // is passed back through the seat parameter.
    const int leader =
        game_bench::PlayTricks(e, HeartsFirstLeader(0, true, e.FindTwoOfClubs()), 5, TrickWinner);
    e.StartTrick(leader);
    e.ChooseLead(leader);
    e.ChooseFollow((leader + 1) % 4);
    seat = (leader + 2) % 4;
    return e;
}

// The copy of the engine each decision starts from, measured on its own.
void BM_HeartsCopyPosition(benchmark::State& state)
{
    CRandom random(2);
    CDeck deck(random);
    int seat = 0;
    const CHeartsEngine position = MidHand(deck, random, 2, seat);
    for (auto _ : state) {
        CHeartsEngine e = position;
        benchmark::DoNotOptimize(e.GetTrick());
    }
}
BENCHMARK(BM_HeartsCopyPosition);

void BM_HeartsChooseFollow(benchmark::State& state)
{
    CRandom random(2);
    CDeck deck(random);
    int seat = 0;
    const CHeartsEngine position = MidHand(deck, random, static_cast<int>(state.range(0)), seat);
    for (auto _ : state) {
        // Choosing a card also plays it, so each iteration needs its own copy of the position.
        // BM_HeartsCopyPosition gives the share of the time that belongs to the copy.
        CHeartsEngine e = position;
        benchmark::DoNotOptimize(e.ChooseFollow(seat));
    }
}
BENCHMARK(BM_HeartsChooseFollow)->Arg(0)->Arg(1)->Arg(2);

void BM_HeartsChoosePass(benchmark::State& state)
{
    CRandom random(3);
    CDeck deck(random);
    CHeartsEngine position(deck, random);
    Seat(position, static_cast<int>(state.range(0)));
    position.Deal(0);
    for (auto _ : state) {
        CHeartsEngine e = position;
        // Seat 1 passes to seat 2. The pass changes the engine, hence the fresh copy.
        e.ChoosePass(1, 2);
        benchmark::DoNotOptimize(e.GetPlayer(1)->GetPassedCount());
    }
}
BENCHMARK(BM_HeartsChoosePass)->Arg(0)->Arg(1)->Arg(2);

} // namespace
