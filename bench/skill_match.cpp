// Duplicate matches between two skills of one game's computer players.
//
//   skill_match GAME SKILL_A SKILL_B [DEALS] [FIRST_SEED] [THREADS]
//
// Each deal seed is played twice: once with A in seats 0 and 2 and B in 1 and 3 (the
// partnerships of the team games), once with the seats swapped. The generator is reseeded
// from the deal seed and the hand number before every hand, so both games of a pair are
// dealt the same cards hand by hand until their paths part. A pair scores A's share of
// its two wins (0, 1/2 or 1); the mean over the pairs is printed with its 95% interval,
// and for the games with a points total, A's points a hand less B's (a seat's average).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "../tests/games/common/Seats.h"
#include "cards/Deck.h"
#include "cards/Random.h"
#include "games/crazy8/Crazy8AutoPlay.h"
#include "games/cribbage/CribbageEngine.h"
#include "games/cribbage/CribbageRules.h"
#include "games/euchre/EuchreAutoPlay.h"
#include "games/hearts/HeartsEngine.h"
#include "games/hearts/HeartsRules.h"
#include "games/ohhell/OhHellEngine.h"
#include "games/ohhell/OhHellRules.h"
#include "games/pinochle/PinochleEngine.h"
#include "games/pinochle/PinochleRules.h"
#include "games/pitch/PitchEngine.h"
#include "games/pitch/PitchRules.h"
#include "games/spades/SpadesEngine.h"
#include "games/spades/SpadesRules.h"
#include "games/thirtyone/ThirtyOneAutoPlay.h"
#include "games/whist/WhistEngine.h"
#include "games/whist/WhistRules.h"

namespace {

// Upper limit for the hands of one game. Each play function tests it in its loop, so a game that
// finds no winner still ends and is reported as undecided.
constexpr int kMaxHands = 2000;

// One game's outcome: the side that won (0 A, 1 B, -1 none within the hand limit), the
// hands it took, and A's points less B's summed over the game (per seat of a side).
struct Outcome
{
    int winner = -1;
    int hands = 0;
    double margin = 0;
    // Stays false for Crazy 8's, Euchre and Thirty-One, whose play functions fill in no margin;
    // main then prints no points line for them.
    bool hasMargin = false;
};

// Seats of even number belong to the side that sits first.
struct Match
{
    uint64_t seed;
    int skill[2]; // by side
    bool swapped; // B in the even seats
    // Members are initialised in the order they are declared, so the generator has to stand above
    // the deck that is built from it.
    CRandom random;
    CDeck deck;

    Match(uint64_t s, int a, int b, bool swap)
        : seed(s), skill{a, b}, swapped(swap), random(s), deck(random)
    {
    }
    // Unswapped, seat 0 compares true with false and gets side 0 (A), while seat 1 compares false
    // with false and gets side 1 (B). With swapped set, both results turn round.
    int SideOf(int seat) const { return (seat % 2 == 0) == swapped ? 1 : 0; }
    int SkillOf(int seat) const { return skill[SideOf(seat)]; }
    void BeforeHand(int hand)
    {
        // Makes the cards depend only on the deal seed and the hand number, not on how many random
        // numbers earlier hands used up. Hand numbers stay below kMaxHands, far under the
        // multiplier, so neighbouring deal seeds do not share generator seeds. It has to run
        // before the deal.
        random.Seed(seed * 0x100000001B3ull + static_cast<uint64_t>(hand));
    }
    // A winner given as a team (0: seats 0 and 2) or a seat: the side it belongs to.
    int Side(int seatOrTeam) const { return seatOrTeam < 0 ? -1 : SideOf(seatOrTeam); }
    template <typename Total> double Margin(Total total, int seats = 4) const
    {
        // Adds A's seats, subtracts B's and divides by the seats of one side, so the number of
        // seats must be even. Totals of 30, 10, 20 and 16 with A in the even seats give 24 / 2 =
        // 12, which is A's average of 25 less B's 13.
        double m = 0;
        for (int s = 0; s < seats; ++s)
            m += (SideOf(s) == 0 ? 1.0 : -1.0) * total(s);
        return m / (seats / 2);
    }
};

// Gives each seat the skill of its side. It has to follow the seating, which creates the common
// skill 1 that some callers start from, and it must not ask for more seats than the game has.
template <typename Engine> void SetSkills(Match& m, Engine& e, int seats = 4)
{
    for (int s = 0; s < seats; ++s)
        e.GetPlayer(s)->SetSkill(m.SkillOf(s));
}

Outcome PlayHearts(Match& m)
{
    CHeartsEngine e(m.deck, m.random);
    game_test::SeatBySkill(e, 1);
    SetSkills(m, e);
    HeartsRules rules;
    e.ApplyRules(rules);
    e.ResetTotals();
    Outcome out;
    int dealer = 0, direction = kPassNotYet;
    while (out.hands < kMaxHands) {
        // The reseed gets the number before the increment, so the first hand is number 0 while
        // out.hands already counts it.
        m.BeforeHand(out.hands++);
        e.Deal(dealer);
        // The direction is carried from hand to hand, because the next one is worked out from the
        // last.
        direction = NextHeartsPassDirection(rules.passOptions, direction);
        if (direction != kPassNone) {
            // Passing is done in two rounds, choose and then take, so that no seat can hand on a
            // card it was just given.
            for (int s = 0; s < 4; ++s)
                e.ChoosePass(s, HeartsPassTarget(s, direction));
            for (int s = 0; s < 4; ++s)
                e.GetPlayer(s)->TakeReceivedCards();
        }
        int leader = HeartsFirstLeader(dealer, rules.deuceLead, e.FindTwoOfClubs());
        for (;;) {
            e.StartTrick(leader);
            e.ChooseLead(leader);
            for (int k = 1; k < 4; ++k)
                e.ChooseFollow((leader + k) % 4);
            leader = e.TrickWinner();
            if (HeartsHandOver(e.GetPlayer(leader)->GetCardCount(), rules.quitAfterPoints,
                               e.AllPointsTaken()))
                break;
        }
        e.ScoreHand();
        int32_t totals[4];
        for (int s = 0; s < 4; ++s)
            totals[s] = e.GetTotal(s);
        const int winner = HeartsGameWinner(totals, rules.winningScore);
        if (winner >= 0) {
            out.winner = m.Side(winner);
            break;
        }
        dealer = HeartsNextDealer(dealer);
    }
    // Taken after the loop, so the last scored hand is included whether the game was won or ran
    // into the limit. Points count against a player in Hearts, so a negative margin speaks for A.
    out.margin = m.Margin([&](int s) { return e.GetTotal(s); });
    out.hasMargin = true;
    return out;
}

// The game loop that Spades and Whist share. The bid callback does whatever lies between the deal
// and the first lead, and returns the seat that leads first.
template <typename Engine, typename Bid>
Outcome PlayTrumpTricks(Match& m, Engine& e, bool teamPlay, int winningScore, Bid bid)
{
    e.ResetTotals();
    Outcome out;
    int dealer = 0;
    while (out.hands < kMaxHands) {
        m.BeforeHand(out.hands++);
        e.Deal(dealer);
        const int first = bid(dealer);
        int leader = first;
        // Four seats share 52 cards, so a hand has 13 tricks. The winner of each one leads the
        // next.
        for (int trick = 0; trick < 13; ++trick) {
            e.StartTrick(leader);
            e.ChooseLead(leader);
            for (int k = 1; k < 4; ++k)
                e.ChooseFollow((leader + k) % 4);
            leader = e.EndTrick();
        }
        e.ScoreHand();
        int32_t totals[4];
        for (int s = 0; s < 4; ++s)
            totals[s] = e.GetTotal(s);
        // With team play the result is a team, otherwise a seat. Match::Side takes either, since
        // team 0 holds the even seats and team 1 the odd ones.
        const int winner = TrickGameWinner(totals, teamPlay, winningScore);
        if (winner >= 0) {
            out.winner = m.Side(winner);
            break;
        }
        dealer = TrickNextDealer(dealer);
    }
    out.margin = m.Margin([&](int s) { return e.GetTotal(s); });
    out.hasMargin = true;
    return out;
}

Outcome PlaySpades(Match& m, bool nil)
{
    CSpadesEngine e(m.deck, m.random);
    game_test::SeatBySkill(e, 1);
    SetSkills(m, e);
    SpadesRules rules;
    // The options must be changed before ApplyRules passes them to the engine; the lambda below
    // reads the same rules object when it decides on an exchange.
    if (nil) {
        // Nil with passing and no minimum, so the computer seats bid nil.
        rules.nilOptions = 2;
        rules.minimumBid = 0;
    }
    e.ApplyRules(rules);
    return PlayTrumpTricks(m, e, rules.teamPlay, rules.winningScore, [&](int dealer) {
        const int first = SpadesFirstSeat(dealer);
        // The bids are made one after another from the first seat, and the exchange below can only
        // be decided once both partners have bid.
        for (int k = 0; k < 4; ++k)
            e.ComputeBid((first + k) % 4);
        // Each number is the lower seat of a partnership: 1 stands for seats 1 and 3, 0 for seats
        // 0 and 2.
        for (int pair : {1, 0}) {
            if (!SpadesPairExchanges(e.GetBid(pair), e.GetBid(pair + 2), rules.nilOptions))
                continue;
            CCard cards[3];
            // Both partners choose before either takes, so the cards received cannot be passed
            // straight back.
            for (int s : {pair, pair + 2})
                e.ChoosePassCards(s, SpadesNilPassesHigh(s, e.GetBid(s)), cards);
            for (int s : {pair, pair + 2})
                e.GetPlayer(s)->TakeReceivedCards();
        }
        return first;
    });
}

Outcome PlayWhist(Match& m)
{
    CWhistEngine e(m.deck, m.random);
    game_test::SeatBySkill(e, 1);
    SetSkills(m, e);
    WhistRules rules;
    e.ApplyRules(rules);
    // Whist has no bidding, so the callback only names the first leader.
    return PlayTrumpTricks(m, e, rules.teamPlay, rules.winningScore,
                           [](int dealer) { return WhistFirstLeader(dealer); });
}

Outcome PlayOhHell(Match& m)
{
    COhHellEngine e(m.deck, m.random);
    const COhHellEngine::SeatInfo seats[4] = {
        game_test::ComputerSeat(0), game_test::ComputerSeat(4), game_test::ComputerSeat(8),
        game_test::ComputerSeat(9)};
    e.SetupPlayers(seats);
    SetSkills(m, e);
    e.SetRules(COhHellRules{});
    Outcome out;
    int dealer = 0;
    // Declared outside the loop because the margin is computed from totals after the loop has
    // ended.
    int32_t scores[4] = {}, totals[4] = {};
    while (out.hands < kMaxHands) {
        m.BeforeHand(out.hands++);
        e.Deal(dealer);
        for (int i = 0; i < 4; ++i) {
            const int seat = OhHellBidder(dealer, i);
            e.SetBid(seat, e.ChooseBid(seat));
        }
        int leader = OhHellFirstBidder(dealer);
        for (int trick = 0; trick < e.GetCardsPerHand(); ++trick) {
            e.NewTrick(leader);
            e.ChooseLead(leader);
            for (int i = 1; i < 4; ++i)
                e.ChooseFollow((leader + i) % 4);
            leader = e.TrickWinner();
        }
        e.ScoreHand();
        e.GetScores(scores, totals);
        const int winner = OhHellGameWinner(totals, e.GetCardsPerHand(), e.GetEndingCards());
        if (winner >= 0) {
            out.winner = m.Side(winner);
            break;
        }
        dealer = OhHellNextDealer(dealer);
    }
    out.margin = m.Margin([&](int s) { return totals[s]; });
    out.hasMargin = true;
    return out;
}

Outcome PlayPitch(Match& m)
{
    CAuctionPitchEngine e(m.deck, m.random);
    const CAuctionPitchEngine::SeatInfo seats[4] = {
        game_test::ComputerSeat(1), game_test::ComputerSeat(5), game_test::ComputerSeat(10),
        game_test::ComputerSeat(11)};
    e.SetupGame(seats);
    SetSkills(m, e);
    e.SetRules(CPitchRules{});
    Outcome out;
    int dealer = 0;
    while (out.hands < kMaxHands) {
        int maker = -1;
        // Deals until someone holds the bid. Each redeal takes a new hand number: with the old one
        // the generator would be reseeded alike and bring the same cards again. It also counts
        // towards the hand limit.
        while (maker < 0 && out.hands < kMaxHands) {
            m.BeforeHand(out.hands++);
            e.Deal(dealer);
            CPitchAuction a = CPitchAuction::Start(dealer);
            while (a.GetStatus() == CPitchAuction::kOpen)
                a.Apply(e.DecideBid(a.current));
            if (a.GetStatus() == CPitchAuction::kOver)
                maker = a.highBidder;
        }
        // The limit was reached without a maker, so there is nobody to lead and the game ends
        // undecided.
        if (maker < 0)
            break;
        int leader = maker;
        for (int trick = 0; trick < kPitchHandSize; ++trick) {
            e.StartTrick(leader);
            e.ChooseLead(leader);
            for (int k = 1; k < 4; ++k)
                e.ChooseFollow((leader + k) % 4);
            leader = e.EndTrick();
        }
        e.ScoreHand();
        if (e.GetGameWinner() >= 0) {
            out.winner = m.Side(e.GetGameWinner());
            break;
        }
        dealer = PitchNextDealer(dealer, false);
    }
    out.margin = m.Margin([&](int s) { return e.GetTotal(s); });
    out.hasMargin = true;
    return out;
}

Outcome PlayPinochle(Match& m)
{
    CPinochleEngine e(m.deck, m.random);
    SeatRecord seats[4];
    for (int s = 0; s < 4; ++s)
        seats[s].playerId = seats[s].character = 8 + s;
    e.SetupGame(seats);
    SetSkills(m, e);
    PinochleApplyRules(e, PinochleRules{});
    Outcome out;
    int dealer = 0;
    while (out.hands < kMaxHands) {
        m.BeforeHand(out.hands++);
        e.Deal(dealer);
        int current = PinochleNextSeat(dealer), passes = 0, turns = 0;
        while (!PinochleAuctionOver(passes, turns))
            if (!PinochleSkipPassedSeat(e, current, turns))
                PinochleRecordBid(e, current, e.DecideBid(current), passes, turns);
        // After a passed-out deal the same dealer deals again, but under the next hand number, so
        // the cards differ. As the number has gone up, a row of such deals still runs into the
        // limit.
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
        const int winner = PinochleGameWinner(e);
        if (winner >= 0) {
            out.winner = m.Side(winner);
            break;
        }
        dealer = PinochleNextDealer(dealer);
    }
    // A partnership's score, once for each of its two seats.
    out.margin = m.Margin([&](int s) { return PinochleTeamScore(e, s % 2) / 2.0; });
    out.hasMargin = true;
    return out;
}

Outcome PlayCribbage(Match& m)
{
    CCribbageEngine e(m.deck, m.random);
    SeatRecord seats[2];
    seats[0].playerId = seats[0].character = 8;
    seats[1].playerId = seats[1].character = 9;
    e.SetupPlayers(seats);
    for (int s = 0; s < 2; ++s)
        e.GetHand(s)->SetSkill(m.SkillOf(s));
    Outcome out;
    int dealer = 0;
    // Records the winning side and tells whether the game is over. It is called after each step
    // that may score, so the first seat to get there wins and nothing is added afterwards.
    auto done = [&]() {
        const int winner = CribbageWinner(e);
        if (winner >= 0)
            out.winner = m.Side(winner);
        return winner >= 0;
    };
    while (out.hands < kMaxHands) {
        m.BeforeHand(out.hands++);
        e.Deal(dealer);
        e.ChooseDiscards(0);
        e.ChooseDiscards(1);
        e.CutStarter();
        if (done())
            break;
        e.ResetSequence();
        int current = 1 - dealer;
        // A break inside the pegging or the count leaves only the inner loop; this flag carries
        // the end of the game to the hand loop.
        bool over = false;
        while (!over && !CribbagePeggingDone(e)) {
            if (CribbageNobodyCanPlay(e)) {
                current = CribbageCloseSequence(e, current).next;
            } else if (!e.CanPlay(current)) {
                current = CribbageSayGo(e, current);
            } else {
                e.ChoosePlay(current);
                if (done()) {
                    over = true;
                    break;
                }
                current = CribbageAfterPlay(e, current).next;
            }
            // Closing a sequence or saying go is followed by a check too, not only a played card.
            over = done();
        }
        if (over)
            break;
        for (int who : CribbageCountOrder(dealer)) {
            int breakdown[kCribBreakdownSize];
            e.AddScore(CribbageCountOwner(who, dealer),
                       e.CountHand(who, e.GetStarter(), breakdown));
            // The assignment inside the condition is meant: over keeps the result for the test
            // after the loop.
            if ((over = done()))
                break;
        }
        if (over)
            break;
        dealer = 1 - dealer;
    }
    // There are two seats, one a side, so the margin is simply A's score less B's.
    out.margin = m.Margin([&](int s) { return e.GetScore(s); }, 2);
    out.hasMargin = true;
    return out;
}

Outcome PlayCrazy8(Match& m, int players)
{
    CCrazy8Engine e(m.deck, m.random);
    SeatRecord seats[4];
    for (int i = 0; i < players; ++i)
        seats[i] = game_test::ComputerSeat(4 * i % 12);
    e.SetupPlayers(seats);
    // Only the seats in play get a skill. With three players the even side holds seats 0 and 2 and
    // the odd side seat 1 alone, so the swapped game of the pair is what gives each skill both
    // arrangements.
    SetSkills(m, e, players);
    Crazy8Rules rules;
    rules.ApplyTo(e);
    CCrazy8AutoPlay play(e, rules);
    Outcome out;
    int dealer = 0;
    while (out.hands < kMaxHands) {
        m.BeforeHand(out.hands++);
        // PlayHand is called without a separate deal, so the reseed above has to come directly
        // before it.
        play.PlayHand(dealer);
        const int winner = Crazy8MatchWinner(e, rules.winningScore);
        if (winner >= 0) {
            out.winner = m.Side(winner);
            break;
        }
        dealer = Crazy8NextDealer(dealer, e.GetPlayerCount());
    }
    return out;
}

Outcome PlayEuchre(Match& m)
{
    CEuchreEngine e(m.deck, m.random);
    SeatRecord seats[4];
    for (int i = 0; i < 4; ++i)
        seats[i] = game_test::ComputerSeat(4 * i % 12 + 1);
    e.SetupPlayers(seats);
    SetSkills(m, e);
    EuchreRules rules;
    rules.ApplyTo(e);
    CEuchreAutoPlay play(e, rules);
    Outcome out;
    int dealer = 0;
    while (out.hands < kMaxHands) {
        m.BeforeHand(out.hands++);
        // The winner is looked up only when PlayHand reports true. In either case the hand has
        // been counted and the deal moves on.
        if (play.PlayHand(dealer)) {
            const int winner = EuchreGameWinner(e);
            if (winner >= 0) {
                out.winner = m.Side(winner);
                break;
            }
        }
        dealer = EuchreNextDealer(dealer);
    }
    return out;
}

Outcome PlayThirtyOne(Match& m)
{
    CThirtyOneEngine e(m.deck, m.random);
    SeatRecord seats[4];
    for (int i = 0; i < 4; ++i)
        seats[i] = game_test::ComputerSeat(4 * i % 12 + 2);
    ThirtyOneRules rules;
    e.SetStartingAmount(rules.startingPoints);
    e.SetupPlayers(seats);
    SetSkills(m, e);
    CThirtyOneAutoPlay play(e, rules);
    e.ResetAmounts();
    Outcome out;
    int dealer = 0;
    while (out.hands < kMaxHands) {
        m.BeforeHand(out.hands++);
        // The deal is a call of its own in this game; PlayHand carries on from the dealt cards.
        e.Deal(dealer);
        // If PlayHand gives up, the game ends at once with no winner and main counts it as
        // undecided.
        if (!play.PlayHand(100000))
            break;
        if (ThirtyOneGameOver(e)) {
            out.winner = m.Side(ThirtyOneWinner(e));
            break;
        }
        dealer = ThirtyOneNextDealer(e, dealer);
    }
    return out;
}

struct Game
{
    const char* name;
    // A plain function pointer, so the lambdas in the table must stay without captures to convert
    // to it.
    Outcome (*play)(Match&);
};

const Game kGames[] = {
    {"hearts", PlayHearts},
    {"spades", [](Match& m) { return PlaySpades(m, false); }},
    {"spades-nil", [](Match& m) { return PlaySpades(m, true); }},
    {"whist", PlayWhist},
    {"ohhell", PlayOhHell},
    {"pitch", PlayPitch},
    {"pinochle", PlayPinochle},
    {"cribbage", PlayCribbage},
    {"crazy8", [](Match& m) { return PlayCrazy8(m, 4); }},
    {"crazy8-2", [](Match& m) { return PlayCrazy8(m, 2); }},
    {"crazy8-3", [](Match& m) { return PlayCrazy8(m, 3); }},
    {"euchre", PlayEuchre},
    {"thirtyone", PlayThirtyOne},
};

// Running sums from which main derives means and intervals. The squares are kept for the variance,
// so no single result has to be stored. Despite its name, marginHands counts pairs that have a
// margin, not hands. Each thread fills its own object, and Add merges them.
struct Sums
{
    int64_t pairs = 0, unfinished = 0, hands = 0, marginHands = 0;
    double share = 0, share2 = 0, margin = 0, margin2 = 0;
    void Add(const Sums& o)
    {
        pairs += o.pairs;
        unfinished += o.unfinished;
        hands += o.hands;
        marginHands += o.marginHands;
        share += o.share;
        share2 += o.share2;
        margin += o.margin;
        margin2 += o.margin2;
    }
};

void Usage()
{
    std::fprintf(stderr, "usage: skill_match GAME SKILL_A SKILL_B [DEALS] [FIRST_SEED] [THREADS]\n"
                         "games:");
    for (const Game& g : kGames)
        std::fprintf(stderr, " %s", g.name);
    std::fprintf(stderr, "\nskills 0 Beginner, 1 Intermediate, 2 Expert\n");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        Usage();
        return 2;
    }
    const Game* game = nullptr;
    for (const Game& g : kGames)
        if (std::strcmp(g.name, argv[1]) == 0)
            game = &g;
    const int a = std::atoi(argv[2]), b = std::atoi(argv[3]);
    const int64_t deals = argc > 4 ? std::atoll(argv[4]) : 2000;
    const uint64_t first = argc > 5 ? std::strtoull(argv[5], nullptr, 10) : 1;
    // At least one thread is needed: with none no deal would be played, and the count is also the
    // step of the deal loop.
    const int threads = argc > 6 ? std::max(1, std::atoi(argv[6])) : 1;
    // Two deals are the minimum because the interval divides by the number of pairs less one.
    if (!game || a < 0 || a > 2 || b < 0 || b > 2 || deals < 2) {
        Usage();
        return 2;
    }

    Sums total;
    std::mutex lock;
    std::vector<std::thread> pool;
    // Each worker gets its own copy of t, since the loop variable changes while the threads start;
    // the rest is captured by reference and stays alive until the joins below.
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([&, t] {
            Sums sums;
            // Deals are handed out in strides. With 3 threads and 8 deals, thread 0 plays 0, 3 and
            // 6, thread 1 plays 1, 4 and 7, and thread 2 plays 2 and 5. No deal is played twice,
            // and the seeds do not depend on the thread count.
            for (int64_t i = t; i < deals; i += threads) {
                const uint64_t seed = first + static_cast<uint64_t>(i);
                double share = 0, margin = 0;
                bool hasMargin = false;
                for (bool swapped : {false, true}) {
                    // A new Match for each game gives it its own generator and deck, so the
                    // threads share none and the second game starts from the same seed as the
                    // first.
                    Match m(seed, a, b, swapped);
                    const Outcome o = game->play(m);
                    // Each game is worth half of the pair: 0.5 for a win by A, 0.25 if undecided,
                    // 0 for a loss. A win and an undecided game make 0.75.
                    share += o.winner == 0 ? 0.5 : o.winner < 0 ? 0.25 : 0;
                    sums.unfinished += o.winner < 0;
                    sums.hands += o.hands;
                    if (o.hasMargin && o.hands > 0) {
                        // Turns the game's margin into points a hand, then halves it so that the
                        // two games add up to their mean. A margin of 12 over 6 hands adds 12 / 6
                        // / 2 = 1.
                        margin += o.margin / o.hands / 2;
                        hasMargin = true;
                    }
                }
                ++sums.pairs;
                sums.share += share;
                // The square is taken of the pair's share, not of single games. The two games are
                // dealt from the same seeds and so are not independent; the pair is the sample.
                sums.share2 += share * share;
                if (hasMargin) {
                    ++sums.marginHands;
                    sums.margin += margin;
                    sums.margin2 += margin * margin;
                }
            }
            // The lock is needed only here, once a thread, because the sums above are local to it.
            std::lock_guard<std::mutex> guard(lock);
            total.Add(sums);
        });
    // The totals are read without the lock below, which is sound only after the last thread has
    // been joined.
    for (std::thread& t : pool)
        t.join();

    auto interval = [](double sum, double sum2, int64_t n, double* mean) {
        *mean = sum / static_cast<double>(n);
        // Sample variance from the sums. Shares of 1, 0.5, 0.5 and 0 give sum 2, squares 1.5 and
        // mean 0.5, so the variance is (1.5 - 1) / 3 = 0.167 and the half width 1.96 * sqrt(0.167
        // / 4) = 0.40. Rounding can push the variance of equal results just below zero, which the
        // max keeps out of the square root.
        const double var = (sum2 - sum * *mean) / static_cast<double>(n - 1);
        return 1.96 * std::sqrt(std::max(var, 0.0) / static_cast<double>(n));
    };
    double share = 0;
    const double shareHalf = interval(total.share, total.share2, total.pairs, &share);
    std::printf(
        "%s: skill %d (A) against skill %d (B), %lld deals, %lld games, %.1f hands a game\n",
        game->name, a, b, static_cast<long long>(total.pairs),
        static_cast<long long>(2 * total.pairs),
        static_cast<double>(total.hands) / static_cast<double>(2 * total.pairs));
    std::printf("  A wins %.2f%% +- %.2f (95%%)\n", 100 * share, 100 * shareHalf);
    // Two pairs with a margin are needed for the same division by n - 1.
    if (total.marginHands > 1) {
        double margin = 0;
        const double marginHalf = interval(total.margin, total.margin2, total.marginHands, &margin);
        std::printf("  A's points a hand less B's (a seat): %+.3f +- %.3f (95%%)\n", margin,
                    marginHalf);
    }
    // Counts games, not pairs. Those that stopped early without a winner are included, along with
    // those that reached the limit.
    if (total.unfinished > 0)
        std::printf("  %lld games not decided within %d hands (counted as half)\n",
                    static_cast<long long>(total.unfinished), kMaxHands);
    return 0;
}
