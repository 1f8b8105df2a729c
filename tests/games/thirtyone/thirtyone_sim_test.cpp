// Whole games of 31 between computer seats, checked after every move.
#include <gtest/gtest.h>

#include "games/thirtyone/ThirtyOneAutoPlay.h"
#include "thirtyone_fixture.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr int kGames = 100;
#else
constexpr int kGames = 2000;
#endif

// Plays one game and checks the engine from the observer after each reported move. It keeps the
// hands and amounts as they stood after the previous move, so a move is judged against the state
// before it, and a second engine with its own deck takes the save round trips.
class Harness
{
public:
    Harness(uint64_t seed, const ThirtyOneRules& rules, bool everyMove)
        : m_everyMove(everyMove), m_random(seed), m_deck(m_random), m_engine(m_deck, m_random),
          m_rules(rules), m_loadRandom(seed + 7), m_loadDeck(m_loadRandom),
          m_loaded(m_loadDeck, m_loadRandom)
    {
        SeatRecord seats[4];
        thirtyone_test::MakeSeats(seats);
        seats[0] = SeatRecord{"", 10, 10}; // seat 0 a character too
        seats[2] = SeatRecord{"", static_cast<int>(seed % 12), static_cast<int>(seed % 12)};
        m_engine.SetStartingAmount(rules.startingPoints);
        m_engine.SetupPlayers(seats);
    }

    int Run()
    {
        CThirtyOneAutoPlay play(m_engine, m_rules);
        play.SetObserver(
            [this](const CThirtyOneEngine& e, const ThirtyOneMove& m) { Check(e, m); });
        const int winner = play.PlayGame(static_cast<int>(m_random.Below(4)), 500);
        m_knock = play.GetKnock();
        return winner;
    }

private:
    // A failed ASSERT returns from this method only: the game plays on with the snapshots below
    // not updated, so the first failure is the one to read. The caller looks for fatal failures
    // once the game is over.
    void Check(const CThirtyOneEngine& e, const ThirtyOneMove& m)
    {
        int count[52] = {};
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 52; ++c)
                count[c] += e.GetPlayer(i)->HasCard(CCard::FromIndex(c));
        // The stock is the run of order slots that starts at GetNext() and is GetRemaining() long;
        // slots outside it are not counted.
        for (int s = m_deck.GetNext(); s < m_deck.GetNext() + m_deck.GetRemaining(); ++s)
            ++count[m_deck.GetOrderSlot(s).Index()];
        for (int i = 0; i < e.GetPileCount(); ++i)
            ++count[e.GetAt(i).Index()];
        for (int c = 0; c < 52; ++c)
            ASSERT_EQ(count[c], 1) << "card " << c;
        ASSERT_GT(e.GetStockCount(), 0) << "the stock must never stay empty";

        switch (m.kind) {
        case ThirtyOneMove::kDeal:
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(e.GetPlayer(i)->GetCardCount(), e.IsActive(i) ? 3 : 0);
                // The deal sets the baseline that the amount check after the switch uses until the
                // next charge.
                m_amounts[i] = e.GetAmountLeft(i);
            }
            break;
        case ThirtyOneMove::kDraw:
        case ThirtyOneMove::kTakeUp:
            ASSERT_TRUE(m.card.IsValid());
            // m_hand still holds the hands from before this move, so a drawn card must be absent
            // from it and, below, a discarded one present.
            ASSERT_FALSE(m_hand[m.seat][m.card.Index()]);
            ASSERT_EQ(e.GetPlayer(m.seat)->GetCardCount(), 4);
            break;
        case ThirtyOneMove::kDiscard:
            ASSERT_TRUE(m.card.IsValid());
            ASSERT_TRUE(m_hand[m.seat][m.card.Index()]) << "discarded a card it did not hold";
            ASSERT_EQ(e.GetUpcard(), m.card);
            ASSERT_EQ(e.GetPlayer(m.seat)->GetCardCount(), 3);
            break;
        case ThirtyOneMove::kStand:
            ASSERT_EQ(e.HandValue(m.seat), 31);
            break;
        case ThirtyOneMove::kKnock:
        case ThirtyOneMove::kHandOver:
            break;
        case ThirtyOneMove::kCharged: {
            int survivors = 0;
            for (int i = 0; i < 4; ++i) {
                // A hand costs each loser exactly one, whatever the rules: a loser at 3 must now
                // be at 2, and the others keep their amount.
                const int lost = e.IsLoser(i) ? 1 : 0;
                ASSERT_EQ(e.GetAmountLeft(i), m_amounts[i] - lost);
                if (m.blitz && i == m.seat) {
                    ASSERT_EQ(lost, 0) << "the blitzing seat lost";
                }
                survivors += e.IsActive(i);
                m_amounts[i] = e.GetAmountLeft(i);
            }
            ASSERT_GE(survivors, 1);
            break;
        }
        }
        // Runs after every kind of move. A deal and a charge have just refreshed m_amounts, so
        // this catches a draw, discard, knock or stand that alters an amount.
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(e.GetAmountLeft(i), m_amounts[i]) << "amount changed outside a charge";

        ++m_moves;
        // The round trip is costly, so most games do it on deals and on every 32nd move only.
        // m_loaded is reused throughout, so each Load also has to replace everything left from the
        // one before.
        if (m_everyMove || m.kind == ThirtyOneMove::kDeal || m_moves % 32 == 0) {
            // The writers are reused as well; without clearing, the bytes of earlier saves would
            // stay in front of the new block.
            m_first.Bytes().clear();
            e.Save(m_first);
            CBlockReader in(m_first.Bytes());
            ASSERT_TRUE(m_loaded.Load(in)) << "move kind " << m.kind;
            ASSERT_TRUE(in.AtEnd());
            m_second.Bytes().clear();
            m_loaded.Save(m_second);
            ASSERT_TRUE(m_first.Bytes() == m_second.Bytes());
        }
        // Must stay last, since the checks above need the hands from before the move.
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 52; ++c)
                m_hand[i][c] = e.GetPlayer(i)->HasCard(CCard::FromIndex(c));
    }

    bool m_everyMove;
    int m_moves = 0;
    // Declaration order matters here: members are initialised in this order, and each deck is
    // built from its random source and each engine from both.
    CRandom m_random;
    CDeck m_deck;
    CThirtyOneEngine m_engine;
    ThirtyOneRules m_rules;
    CRandom m_loadRandom;
    CDeck m_loadDeck;
    CThirtyOneEngine m_loaded;
    CBlockWriter m_first;
    CBlockWriter m_second;
    ThirtyOneKnock m_knock;
    bool m_hand[4][52] = {};
    int m_amounts[4] = {};
};

} // namespace

TEST(ThirtyOneSimulation, SeededGamesKeepEveryRule)
{
    for (int g = 0; g < kGames; ++g) {
        ThirtyOneRules rules;
        // Starting points run from 1 to 5 and the blitz option flips every four games, so 40 games
        // cover all ten pairs. Game 7 gets 1 + 2 = 3 points and (7 >> 2) & 1 = 1.
        rules.startingPoints = 1 + g % 5;
        rules.blitzOption = (g >> 2) & 1;
        const uint64_t seed = 5000u + g;
        Harness h(seed, rules, g % 8 == 0);
        const int winner = h.Run();
        // Tested before the winner, because a failure inside the observer does not stop Run() from
        // returning a normal result.
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed;
        ASSERT_GE(winner, 0) << "game did not end, seed " << seed;
    }
}

TEST(ThirtyOneSimulation, EveryHandEndsAtEveryMixOfSkills)
{
    // Every one of the 81 mixes of skills, whole hands from fresh deals with amounts that
    // keep all four seats in. The seat that first reaches the long-hand count knocks on its
    // next turn (one more when it first takes an upcard for 31), and the others each have
    // their last turn: no hand may take more turns than that.
    constexpr int kBound = 4 * CThirtyOneEngine::kLongHandTurns + 8;
#if defined(__SANITIZE_ADDRESS__)
    constexpr int kHandsPerMix = 20;
#else
    constexpr int kHandsPerMix = 150;
#endif
    int longest = 0;
    for (int mix = 0; mix < 81; ++mix) {
        CRandom random(90000u + static_cast<uint64_t>(mix));
        CDeck deck(random);
        CThirtyOneEngine engine(deck, random);
        SeatRecord seats[4];
        for (SeatRecord& s : seats)
            s = SeatRecord{"Seat", 20, 1};
        engine.SetStartingAmount(CThirtyOneEngine::kMaxAmount);
        engine.SetupPlayers(seats);
        // Reads the mix as four base-three digits, lowest first: mix 5 gives seat 0 skill 2, seat
        // 1 skill 1 and the other two skill 0.
        for (int i = 0, m = mix; i < 4; ++i, m /= 3)
            engine.GetPlayer(i)->SetSkill(m % 3);
        ThirtyOneRules rules;
        rules.blitzOption = mix & 1;
        CThirtyOneAutoPlay play(engine, rules);
        int turns = 0;
        play.SetObserver([&](const CThirtyOneEngine&, const ThirtyOneMove& m) {
            // Counts the move that closes a turn, so a draw followed by a discard is one turn and
            // not two.
            turns += m.kind == ThirtyOneMove::kDiscard || m.kind == ThirtyOneMove::kKnock ||
                     m.kind == ThirtyOneMove::kStand;
        });
        for (int h = 0; h < kHandsPerMix; ++h) {
            engine.Deal(h % 4);
            turns = 0;
            // The limit is far above kBound, so a hand that is merely too long still finishes and
            // fails on its turn count, with the number shown.
            ASSERT_TRUE(play.PlayHand(100 * kBound)) << "mix " << mix << " hand " << h;
            ASSERT_LE(turns, kBound) << "mix " << mix << " hand " << h;
            longest = std::max(longest, turns);
        }
    }
    // Goes into the test report for information; nothing is asserted on it.
    RecordProperty("LongestHand", longest);
}

TEST(ThirtyOneSimulation, HandsThatOnceCycledForEverNowEnd)
{
    // Deals found by a search in which no threshold was ever reached and the unshuffled
    // refills brought the same draws round again: all Intermediates, and two Intermediates
    // with two Experts with the blitz on.
    const struct
    {
        uint64_t seed;
        int skills[4];
        int blitzOption;
    } cases[] = {{3575616u, {1, 1, 1, 1}, 0}, {3853813u, {2, 1, 2, 1}, 1}};
    for (const auto& c : cases) {
        // The seeds stand for these hands only while the same random numbers are used in the same
        // order from here to the deal. An extra draw during setup would give other cards.
        CRandom random(c.seed);
        CDeck deck(random);
        CThirtyOneEngine engine(deck, random);
        SeatRecord seats[4];
        for (SeatRecord& s : seats)
            s = SeatRecord{"Seat", 20, 1};
        engine.SetStartingAmount(3);
        engine.SetupPlayers(seats);
        for (int i = 0; i < 4; ++i)
            engine.GetPlayer(i)->SetSkill(c.skills[i]);
        ThirtyOneRules rules;
        rules.blitzOption = c.blitzOption;
        CThirtyOneAutoPlay play(engine, rules);
        int turns = 0;
        play.SetObserver([&](const CThirtyOneEngine&, const ThirtyOneMove& m) {
            turns += m.kind == ThirtyOneMove::kDiscard || m.kind == ThirtyOneMove::kKnock ||
                     m.kind == ThirtyOneMove::kStand;
        });
        // The dealer comes from the seed too: seat 0 for the first case and seat 1 for the second.
        engine.Deal(static_cast<int>(c.seed % 4));
        ASSERT_TRUE(play.PlayHand(100000)) << "seed " << c.seed;
        EXPECT_LE(turns, 4 * CThirtyOneEngine::kLongHandTurns + 8) << "seed " << c.seed;
        // The lower bound shows that the hand really ran up to the long-hand count. If a change
        // made the seed deal an ordinary short hand, the test would fail here and not pass without
        // testing anything. With a count of 10, for example, the turns would have to lie between
        // 37 and 48.
        EXPECT_GT(turns, 4 * (CThirtyOneEngine::kLongHandTurns - 1)) << "seed " << c.seed;
    }
}
