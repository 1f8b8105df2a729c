// Whole seeded games between four computer seats, checking the engine after every move.
#include "TrickSim.h"
#include "games/spades/SpadesEngine.h"

namespace {

using Sim = TrickSim<CSpadesEngine>;

// Points for one bidder or one joined pair, worked out apart from the engine. A bid of 4 with 6
// tricks gives 40 + 2 = 42, with 3 tricks -40; a nil gives 100 or -100.
int Unit(int bid, int tricks, bool nil)
{
    if (nil)
        return tricks == 0 ? 100 : -100;
    return tricks >= bid ? 10 * bid + tricks - bid : -10 * bid;
}

void PlayGame(Sim& sim, const SpadesRules& rules)
{
    CSpadesEngine& e = sim.engine;
    SeatRecord seats[4];
    for (int s = 0; s < 4; ++s)
        seats[s].playerId = seats[s].character = sim.random.Below(12);
    e.SetupPlayers(seats);
    e.ApplyRules(rules);
    int dealer = 0;
    // The limit of 300 hands turns a game that finds no winner into a failure instead of a hang.
    for (int hand = 0;; ++hand) {
        ASSERT_LT(hand, 300) << "game does not end";
        e.Deal(dealer);
        sim.NewHand();
        sim.CheckCards();
        const int first = SpadesFirstSeat(dealer);
        ASSERT_GE(first, 0);
        ASSERT_LT(first, 4);
        for (int k = 0; k < 4; ++k) {
            const int seat = SpadesBidSeat(dealer, k);
            // ComputeBid also stores the bid, so the partner's later turn finds it through GetBid.
            const int bid = e.ComputeBid(seat);
            ASSERT_GE(bid, 0);
            ASSERT_LE(bid, 13);
            ASSERT_EQ(e.GetBid(seat), bid);
            // What the computer bids is what the bid dialog would offer the seat.
            int partner = rules.teamPlay ? e.GetBid((seat + 2) % 4) : 0;
            // A partner still to bid reads -1, which is raised to 0 so that it puts no limit on
            // this seat.
            ASSERT_TRUE(
                IsAllowedSpadesBid(bid, rules.minimumBid, rules.nilOptions, std::max(partner, 0)))
                << "bid " << bid << " partner " << partner;
        }
        // Nil exchange: both partners choose before either receives.
        bool exchanged = false;
        for (int pair : {1, 0}) {
            const int a = pair, b = pair + 2;
            if (!rules.teamPlay || !SpadesPairExchanges(e.GetBid(a), e.GetBid(b), rules.nilOptions))
                continue;
            exchanged = true;
            CCard out[3];
            for (int s : {a, b}) {
                e.ChoosePassCards(s, SpadesNilPassesHigh(s, e.GetBid(s)), out);
                for (const CCard& c : out)
                    ASSERT_TRUE(c.IsValid());
            }
            // Three cards went out of each hand, so a count of thirteen shows that three came in.
            for (int s : {a, b}) {
                e.GetPlayer(s)->TakeReceivedCards();
                ASSERT_EQ(e.GetPlayer(s)->GetCardCount(), 13);
            }
        }
        if (exchanged) {
            sim.CheckCards();
            sim.RoundTrip();
        }
        sim.PlayTricks(first, kSpades);
        // A failed ASSERT inside PlayTricks leaves only that function, so the game has to stop
        // here before a half-played hand is scored.
        if (::testing::Test::HasFatalFailure())
            return;

        int before[4], hp[4], after[4];
        e.GetScores(hp, before);
        e.ScoreHand();
        e.GetScores(hp, after);
        const bool nilOn = rules.nilOptions != 0;
        if (rules.teamPlay) {
            for (int t = 0; t < 2; ++t) {
                const int a = t, b = t + 2;
                const int ba = e.GetBid(a), bb = e.GetBid(b);
                int expect;
                // A nil splits the pair: nil without a trick beside a bid of 4 with 5 tricks is
                // 100 + 41 = 141. Otherwise both are joined, so bids of 3 and 4 with 9 tricks give
                // 72.
                if (nilOn && (ba == 0 || bb == 0))
                    expect = Unit(ba, e.GetTricks(a), ba == 0) + Unit(bb, e.GetTricks(b), bb == 0);
                else
                    expect = Unit(ba + bb, e.GetTricks(a) + e.GetTricks(b), false);
                ASSERT_EQ(after[t] - before[t], expect) << "team " << t;
            }
            // Team totals use the first two places, and the other two must stay zero.
            ASSERT_EQ(after[2], 0);
            ASSERT_EQ(after[3], 0);
        } else {
            for (int s = 0; s < 4; ++s)
                ASSERT_EQ(after[s] - before[s],
                          Unit(e.GetBid(s), e.GetTricks(s), nilOn && e.GetBid(s) == 0));
        }
        sim.RoundTrip();
        const int winner = TrickGameWinner(after, rules.teamPlay, rules.winningScore);
        if (winner >= 0)
            return;
        dealer = TrickNextDealer(dealer);
    }
}

} // namespace

TEST(SpadesSimulation, SeededGamesKeepEveryInvariant)
{
    const int games = SimGameCount();
    for (int g = 0; g < games; ++g) {
        // The seed follows from the game number, so a failing game can be repeated from the number
        // it reports.
        Sim sim(5000 + g);
        sim.everyMove = g % 200 == 0;
        SpadesRules rules;
        rules.teamPlay = sim.random.Below(3) != 0;
        rules.winningScore = 100 + sim.random.Below(400);
        rules.minimumBid = sim.random.Below(3);
        rules.spadeOnFirst = sim.random.Below(2);
        rules.nilOptions = sim.random.Below(3);
        // Has to come before PlayGame, which takes its expected bids and scores from these fields:
        // nilOptions 2 drawn without team play becomes 1 here.
        rules.Normalise();
        PlayGame(sim, rules);
        ASSERT_FALSE(HasFatalFailure()) << "game " << g;
    }
}
