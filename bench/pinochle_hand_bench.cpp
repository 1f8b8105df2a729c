/*
 * Times one hand of Pinochle as four computer seats decide it, for two game types. The engine, the
 * seats and the rules are set up once, and each iteration deals, bids, plays and scores one hand.
 * The dealer moves on and the scores are cleared between hands.
 */
#include <benchmark/benchmark.h>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "games/pinochle/PinochleEngine.h"
#include "games/pinochle/PinochleRules.h"

namespace {

// What the computer seats decide in one hand at the table, without the table's pauses:
// the deal, every bid, trump, the meld of all four seats and every card.
void BM_PinochleComputerHand(benchmark::State& state)
{
    CRandom random(3);
    CDeck deck(random);
    CPinochleEngine e(deck, random);
    SeatRecord seats[4];
    for (int s = 0; s < 4; ++s)
        seats[s].playerId = seats[s].character = 4 + s;
    e.SetupGame(seats);
    PinochleRules rules;
    rules.gameType = static_cast<int>(state.range(0));
    PinochleApplyRules(e, rules);
    int dealer = 0;
    for (auto _ : state) {
        e.Deal(dealer);
        int current = PinochleNextSeat(dealer), passes = 0, turns = 0;
        while (!PinochleAuctionOver(passes, turns))
            if (!PinochleSkipPassedSeat(e, current, turns))
                PinochleRecordBid(e, current, e.DecideBid(current), passes, turns);
        // The dealer moves on before the test below, so a passed-out hand also passes the deal to
        // the next seat.
        dealer = PinochleNextDealer(dealer);
        // An iteration that ends here is a short one, yet it counts as a processed item, so the
        // reported rate mixes such hands with played ones.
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
        // Without this the scores would pile up over the run and later hands would be bid and
        // scored at a different standing.
        e.ResetScores();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PinochleComputerHand)
    ->Arg(kPartnershipAuction)
    ->Arg(kDoublePack)
    ->Unit(benchmark::kMicrosecond);

} // namespace
