/*
 * Times whole four-seat Pinochle games and the meld computation alone, each for two game types. A
 * game runs through auction, trump, tricks and scoring until a winner is found. The meld benchmark
 * deals once and then asks about the same hand in each suit in turn.
 */
#include <benchmark/benchmark.h>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "games/pinochle/PinochleEngine.h"
#include "games/pinochle/PinochleRules.h"

namespace {

void SetUp(CPinochleEngine& e, int gameType)
{
    SeatRecord seats[4];
    for (int s = 0; s < 4; ++s)
        seats[s].playerId = seats[s].character = 8 + s;
    e.SetupGame(seats);
    PinochleRules rules;
    rules.gameType = gameType;
    PinochleApplyRules(e, rules);
}

// One whole game between four computer seats; returns the deals it took.
int PlayGame(CPinochleEngine& e, int gameType)
{
    // The engine is shared by the games of a run, so seats and rules are set up again before each
    // one.
    SetUp(e, gameType);
    int dealer = 0;
    for (int deal = 1;; ++deal) {
        e.Deal(dealer);
        // The two auction helpers move the current seat and the counters on; the loop has no other
        // step that would bring it to an end.
        int current = PinochleNextSeat(dealer), passes = 0, turns = 0;
        while (!PinochleAuctionOver(passes, turns))
            if (!PinochleSkipPassedSeat(e, current, turns))
                PinochleRecordBid(e, current, e.DecideBid(current), passes, turns);
        // A passed-out deal goes round again with the same dealer, because continue skips the
        // change of dealer below. It still counts as a deal through the loop header.
        if (PinochlePassedOut(e))
            continue;
        const int bidder = e.GetHighBidder();
        PinochleNameTrump(e, e.DecideTrump(bidder));
        int leader = bidder;
        for (int trick = 0; trick < e.GetHandSize(); ++trick) {
            e.StartTrick(leader);
            for (int i = 0; i < 4; ++i) {
                const int seat = (leader + i) % 4;
                e.PlayCard(seat, e.ChooseCard(seat));
            }
            leader = e.EndTrick();
        }
        e.ScoreHand();
        if (PinochleGameWinner(e) >= 0)
            return deal;
        dealer = PinochleNextDealer(dealer);
    }
}

void BM_PinochleGame(benchmark::State& state)
{
    CRandom random(1);
    CDeck deck(random);
    CPinochleEngine e(deck, random);
    const int gameType = static_cast<int>(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(PlayGame(e, gameType));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PinochleGame)
    ->Arg(kPartnershipAuction)
    ->Arg(kDoublePack)
    ->Unit(benchmark::kMillisecond);

void BM_PinochleComputeMeld(benchmark::State& state)
{
    CRandom random(2);
    CDeck deck(random);
    CPinochleEngine e(deck, random);
    const int gameType = static_cast<int>(state.range(0));
    SetUp(e, gameType);
    e.Deal(0);
    int suit = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(e.ComputeMeld(1, suit));
        // The mask keeps the suit within 0 to 3: after 3 comes 4 & 3 = 0.
        suit = (suit + 1) & 3;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PinochleComputeMeld)->Arg(kPartnershipAuction)->Arg(kDoublePack);

} // namespace
