/*
 * Times the Auction Pitch engine: whole games, the choice of a follow, a lead and a bid, the
 * rating of suits, and saving and loading. Two builders prepare 64 engines each, one with hands
 * just dealt and one with a second trick under way, and the benchmarks step through them. Choices
 * that leave the engine unchanged run on the prepared engine directly, while a bid needs a fresh
 * copy.
 */
#include <benchmark/benchmark.h>

#include <vector>

#include "../tests/games/common/GameBench.h"
#include "games/pitch/PitchEngine.h"

namespace {

using game_test::ComputerSeat;

// Skills go onto the players after the seats are set up, and the default rules come last.
void Setup(CAuctionPitchEngine& e, int skill)
{
    const CAuctionPitchEngine::SeatInfo seats[4] = {ComputerSeat(1), ComputerSeat(5),
                                                    ComputerSeat(10), ComputerSeat(11)};
    e.SetupGame(seats);
    for (int s = 0; s < 4; ++s)
        e.GetPlayer(s)->SetSkill(skill);
    e.SetRules(CPitchRules{});
}

// A plain function with the shape that game_bench::PlayTricks expects for closing a trick and
// naming the next leader.
int EndTrick(CAuctionPitchEngine& e)
{
    return e.EndTrick();
}

// Deals and runs the auction until someone holds the bid; returns the maker.
int Auction(CAuctionPitchEngine& e, int dealer)
{
    // When the bidding closes without a holder, the same dealer deals again, so the function
    // returns only with a valid maker.
    for (;;) {
        e.Deal(dealer);
        CPitchAuction a = CPitchAuction::Start(dealer);
        while (a.GetStatus() == CPitchAuction::kOpen)
            a.Apply(e.DecideBid(a.current));
        if (a.GetStatus() == CPitchAuction::kOver)
            return a.highBidder;
    }
}

// One whole game to the default 7 points; returns the hands played.
int PlayGame(CAuctionPitchEngine& e, int dealer)
{
    for (int hand = 1;; ++hand) {
        // The auction is an argument of the call, so deal and bids are finished before the first
        // trick starts, and the maker leads it.
        game_bench::PlayTricks(e, Auction(e, dealer), kPitchHandSize, EndTrick);
        e.ScoreHand();
        if (e.GetGameWinner() >= 0)
            return hand;
        dealer = PitchNextDealer(dealer, false);
    }
}

void BM_PitchWholeGame(benchmark::State& state)
{
    game_bench::WholeGames<CAuctionPitchEngine>(
        state, Setup, [](CAuctionPitchEngine& e) { return PlayGame(e, 0); });
}
BENCHMARK(BM_PitchWholeGame)->ArgName("skill")->Arg(0)->Arg(1)->Arg(2);

// Positions in the second trick with one or two cards on it.
std::vector<CAuctionPitchEngine> FollowPositions(CDeck& deck, CRandom& random, int skill)
{
    std::vector<CAuctionPitchEngine> positions;
    for (int i = 0; i < 64; ++i) {
        CAuctionPitchEngine e(deck, random);
        Setup(e, skill);
        // One full trick is played first, so its winner leads the position being built.
        const int leader = game_bench::PlayTricks(e, Auction(e, i % 4), 1, EndTrick);
        e.StartTrick(leader);
        e.ChooseLead(leader);
        // Odd positions get a second card on the trick, even ones keep just the lead.
        // BM_PitchFollowChoice relies on this parity.
        if (i % 2)
            e.ChooseFollow((leader + 1) % 4);
        positions.push_back(e);
    }
    return positions;
}

void BM_PitchFollowChoice(benchmark::State& state)
{
    CRandom random(2);
    CDeck deck(random);
    const std::vector<CAuctionPitchEngine> positions =
        FollowPositions(deck, random, static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const CAuctionPitchEngine& e = positions[i % positions.size()];
        // Picks the seat whose turn it is: one after the leader on even positions, two after on
        // odd ones. The counter may be used in place of the index because 64 is even; at i = 65
        // the index is 1 and both are odd.
        const int seat = (e.GetLeader() + 1 + static_cast<int>(i % 2)) % 4;
        ++i;
        benchmark::DoNotOptimize(e.SelectFollow(seat));
    }
}
BENCHMARK(BM_PitchFollowChoice)->ArgName("skill")->Arg(0)->Arg(1)->Arg(2);

void BM_PitchLeadChoice(benchmark::State& state)
{
    CRandom random(3);
    CDeck deck(random);
    const std::vector<CAuctionPitchEngine> positions =
        FollowPositions(deck, random, static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        const CAuctionPitchEngine& e = positions[i++ % positions.size()];
        // Each iteration times two choices together, both for the seat that led and so has already
        // played to this trick.
        benchmark::DoNotOptimize(e.ChooseTrumpLead(e.GetLeader()));
        benchmark::DoNotOptimize(e.ChooseLowCard(e.GetLeader()));
    }
}
BENCHMARK(BM_PitchLeadChoice)->ArgName("skill")->Arg(0)->Arg(1)->Arg(2);

// The bid records itself in the engine, so each one runs on a fresh copy of a dealt
// hand; BM_PitchCopyOnly is that copy alone.
std::vector<CAuctionPitchEngine> Dealt(CDeck& deck, CRandom& random, int skill)
{
    std::vector<CAuctionPitchEngine> hands;
    for (int i = 0; i < 64; ++i) {
        CAuctionPitchEngine e(deck, random);
        Setup(e, skill);
        e.Deal(i % 4);
        hands.push_back(e);
    }
    return hands;
}

void BM_PitchBid(benchmark::State& state)
{
    CRandom random(4);
    CDeck deck(random);
    const std::vector<CAuctionPitchEngine> hands =
        Dealt(deck, random, static_cast<int>(state.range(0)));
    // Built once outside the loop; each iteration assigns a dealt hand to it, so construction is
    // not part of the time.
    CAuctionPitchEngine e(deck, random);
    size_t i = 0;
    for (auto _ : state) {
        e = hands[i % hands.size()];
        // The counter is raised only after both uses, so hand i is asked for seat i % 4, which is
        // its dealer, with no bid made before.
        benchmark::DoNotOptimize(e.DecideBid(static_cast<int>(i++ % 4)));
    }
}
BENCHMARK(BM_PitchBid)->ArgName("skill")->Arg(0)->Arg(1)->Arg(2);

void BM_PitchCopyOnly(benchmark::State& state)
{
    CRandom random(4);
    CDeck deck(random);
    const std::vector<CAuctionPitchEngine> hands = Dealt(deck, random, 1);
    CAuctionPitchEngine e(deck, random);
    size_t i = 0;
    for (auto _ : state) {
        e = hands[i++ % hands.size()];
        benchmark::DoNotOptimize(e.GetHighBid());
    }
}
BENCHMARK(BM_PitchCopyOnly);

void BM_PitchSuitStrength(benchmark::State& state)
{
    CRandom random(6);
    CDeck deck(random);
    const std::vector<CAuctionPitchEngine> hands = Dealt(deck, random, 2);
    size_t i = 0;
    for (auto _ : state) {
        const CAuctionPitchEngine& e = hands[i++ % hands.size()];
        // One iteration rates the four suits, so its time covers four calls. The index has already
        // moved on, so hand 0, dealt by seat 0, is rated for seat 1.
        for (int suit = 0; suit < 4; ++suit)
            benchmark::DoNotOptimize(e.TrumpStrength(static_cast<int>(i % 4), suit));
    }
}
BENCHMARK(BM_PitchSuitStrength);

void BM_PitchSaveLoad(benchmark::State& state)
{
    CRandom random(5);
    CDeck deck(random);
    // Position 0 has one finished trick and a lead on the second, so the block is saved in the
    // middle of a hand.
    std::vector<CAuctionPitchEngine> positions = FollowPositions(deck, random, 1);
    CAuctionPitchEngine& e = positions[0];
    game_bench::SaveAndLoad(state, e);
}
BENCHMARK(BM_PitchSaveLoad);

} // namespace
