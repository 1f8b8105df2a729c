// Whole matches between computer seats, checked after every move.
#include <gtest/gtest.h>

#include "crazy8_fixture.h"
#include "games/crazy8/Crazy8AutoPlay.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Address checking slows the run down a lot, so such builds play fewer matches.
constexpr int kGamesPerCount = 25;
#else
constexpr int kGamesPerCount = 1000;
#endif

// Works out card points separately from the engine, so that its scoring is not compared with
// itself. Ranks start at 0 for the two, so up to the nine the value is rank + 2: a seven has rank
// 5 and counts 7. The ten and the queen fall through to 10.
int Points(const Crazy8Rules& r, int players, int rank)
{
    switch (rank) {
    case kTwo:
        return r.drawTwo ? 25 : 2;
    case kEight:
        return 50;
    case kJack:
        return r.skipNext ? 25 : 10;
    case kKing:
        return r.changeDirections && players > 2 ? 25 : 10;
    case kAce:
        return 1;
    default:
        return rank <= kNine ? rank + 2 : 10;
    }
}

// Plays one match between computer seats and compares the engine after each move with its own
// record of hands and totals. A second engine with its own deck and random generator takes the
// saved blocks, so loading doesn't disturb the match.
class Harness
{
public:
    Harness(int players, uint64_t seed, const Crazy8Rules& rules, bool everyMove)
        : m_everyMove(everyMove), m_random(seed), m_deck(m_random), m_engine(m_deck, m_random),
          m_rules(rules), m_loadRandom(seed + 1), m_loadDeck(m_loadRandom),
          m_loaded(m_loadDeck, m_loadRandom)
    {
        SeatRecord seats[4];
        crazy8_test::MakeSeats(seats, players);
        seats[0].playerId = 9; // seat 0 a character too
        seats[0].character = 9;
        m_engine.SetupPlayers(seats);
        m_rules.ApplyTo(m_engine);
        m_players = players;
    }

    int Run(int maxHands)
    {
        CCrazy8AutoPlay play(m_engine, m_rules);
        // The observer must be in place before the match starts, because the first deal fills the
        // hands that later moves are checked against.
        play.SetObserver([this](const CCrazy8Engine& e, const Crazy8Move& m) { Check(e, m); });
        const int winner = play.PlayMatch(static_cast<int>(m_random.Below(m_players)), maxHands);
        m_hands = play.GetHandsPlayed();
        return winner;
    }

    int Hands() const { return m_hands; }

private:
    // Runs after the engine has made the move, while m_hand still shows the hands before it. A
    // failed assertion leaves this function only, so the match plays on and the test looks for the
    // failure afterwards.
    void Check(const CCrazy8Engine& e, const Crazy8Move& m)
    {
        // Every card exactly once across the hands, the stock and the pile.
        int count[52] = {};
        for (int i = 0; i < m_players; ++i)
            for (int c = 0; c < 52; ++c)
                count[c] += e.GetPlayer(i)->HasCard(CCard::FromIndex(c));
        // The stock is the part of the deck order from the next card on; slots before it have been
        // dealt or drawn and are counted in a hand or on the pile.
        for (int s = m_deck.GetNext(); s < m_deck.GetNext() + m_deck.GetRemaining(); ++s)
            ++count[m_deck.GetOrderSlot(s).Index()];
        for (int i = 0; i < e.GetDiscardPile().GetCount(); ++i)
            ++count[e.GetDiscardPile().GetAt(i).Index()];
        for (int c = 0; c < 52; ++c)
            ASSERT_EQ(count[c], 1) << "card " << c;

        switch (m.kind) {
        case Crazy8Move::kDeal:
            ASSERT_NE(e.GetTopCard().rank, kEight);
            for (int i = 0; i < m_players; ++i)
                ASSERT_EQ(e.GetTotal(i), m_totals[i]);
            break;
        case Crazy8Move::kPlay:
            ASSERT_TRUE(m.card.IsValid());
            // The engine has already taken the card away, so holding it is checked against the
            // remembered hand.
            ASSERT_TRUE(m_hand[m.seat][m.card.Index()]) << "played a card it did not hold";
            ASSERT_TRUE(m.card.suit == m.suitBefore || m.card.rank == m.topBefore.rank ||
                        m.card.rank == kEight)
                << "illegal play";
            ASSERT_EQ(e.GetTopCard(), m.card);
            // A negative named suit means that none was called, and the card's own suit is then
            // the one to follow.
            if (m.namedSuit >= 0) {
                ASSERT_EQ(e.GetCurrentSuit(), m.namedSuit);
            } else {
                ASSERT_EQ(e.GetCurrentSuit(), m.card.suit);
            }
            ++m_plays;
            break;
        case Crazy8Move::kDraw:
            ASSERT_TRUE(m.card.IsValid());
            ASSERT_FALSE(m_hand[m.seat][m.card.Index()]);
            ASSERT_TRUE(e.GetPlayer(m.seat)->HasCard(m.card));
            break;
        case Crazy8Move::kPass:
            // A counted pass claims that the seat had nothing to play. Other passes, such as one
            // after a draw, may leave a playable card in the hand.
            if (m.counted) {
                ASSERT_FALSE(e.CanPlay(m.seat));
            }
            break;
        case Crazy8Move::kHandScored: {
            int held[4] = {};
            int lowest = 30000, winners = 0, sum = 0;
            bool out = false;
            for (int i = 0; i < m_players; ++i) {
                // Card indexes run through 13 ranks per suit, so the remainder is the rank.
                for (int c = 0; c < 52; ++c)
                    if (m_hand[i][c])
                        held[i] += Points(m_rules, m_players, c % 13);
                ASSERT_EQ(e.GetHeldPoints(i), held[i]);
                sum += held[i];
                lowest = std::min(lowest, held[i]);
                out = out || e.GetPlayer(i)->GetCardCount() == 0;
            }
            for (int i = 0; i < m_players; ++i)
                winners += held[i] == lowest;
            // The losers' points less the low value, split among the winners with the remainder
            // dropped. For 5, 5, 12 and 20 that is (42 - 3 * 5) / 2 = 13. A tie of the whole table
            // gives 0 and avoids paying anyone.
            const int share = winners == m_players ? 0 : (sum - (winners + 1) * lowest) / winners;
            if (out) {
                ASSERT_EQ(lowest, 0);
            }
            for (int i = 0; i < m_players; ++i) {
                const int expected = held[i] == lowest ? share : 0;
                ASSERT_EQ(e.GetHandScore(i), expected);
                ASSERT_EQ(e.GetTotal(i), m_totals[i] + expected);
                // The expected totals change here and nowhere else, so the check below catches a
                // score that moves at another time.
                m_totals[i] += expected;
            }
            break;
        }
        }
        if (m.kind != Crazy8Move::kHandScored) {
            for (int i = 0; i < m_players; ++i)
                ASSERT_EQ(e.GetTotal(i), m_totals[i]) << "score changed outside scoring";
        }

        // Save, load into another engine and deck, save again: the same block. Every
        // move of every fourth match; the others at deals, scores and every 16th move.
        ++m_moves;
        // Skipping the save still has to remember the hands, or the next move would be compared
        // with an outdated position.
        if (!m_everyMove && m.kind != Crazy8Move::kDeal && m.kind != Crazy8Move::kHandScored &&
            m_moves % 16 != 0)
            return RememberHands(e);
        // The writers are reused between moves, so the old bytes must go first or the new block
        // would be appended to them.
        m_first.Bytes().clear();
        e.Save(m_first);
        CBlockReader in(m_first.Bytes());
        ASSERT_TRUE(m_loaded.Load(in)) << "move kind " << m.kind << " seat " << m.seat;
        ASSERT_TRUE(in.AtEnd());
        m_second.Bytes().clear();
        m_loaded.Save(m_second);
        ASSERT_TRUE(m_first.Bytes() == m_second.Bytes());
        RememberHands(e);
    }

    void RememberHands(const CCrazy8Engine& e)
    {
        for (int i = 0; i < m_players; ++i)
            for (int c = 0; c < 52; ++c)
                m_hand[i][c] = e.GetPlayer(i)->HasCard(CCard::FromIndex(c));
    }

    bool m_everyMove;
    int m_moves = 0;
    // Members are constructed in the order they are declared: the generator has to come before the
    // deck that takes it, and the deck before the engine.
    CRandom m_random;
    CDeck m_deck;
    CCrazy8Engine m_engine;
    Crazy8Rules m_rules;
    CRandom m_loadRandom;
    CDeck m_loadDeck;
    CCrazy8Engine m_loaded;
    CBlockWriter m_first;
    CBlockWriter m_second;
    int m_players = 0;
    // Hands as they stood after the previous move.
    bool m_hand[4][52] = {};
    int m_totals[4] = {};
    int m_plays = 0;
    int m_hands = 0;
};

} // namespace

TEST(Crazy8Simulation, SeededMatchesKeepEveryRule)
{
    int hands = 0;
    for (int players = 2; players <= 4; ++players)
        for (int g = 0; g < kGamesPerCount; ++g) {
            Crazy8Rules rules;
            // The low four bits of the match number switch the four rules, so 16 matches in a row
            // cover the combinations. Match 13 has DrawTwo, ChangeDirections and OnlyDrawOne on
            // and SkipNext off.
            rules.drawTwo = g & 1;
            rules.skipNext = (g >> 1) & 1;
            rules.changeDirections = (g >> 2) & 1;
            rules.onlyDrawOne = (g >> 3) & 1;
            // At most 1000 matches are played per player count, so the seed ranges don't overlap,
            // and a reported seed identifies both the table size and the match.
            const uint64_t seed = 1000u * players + g;
            Harness h(players, seed, rules, g % 4 == 0);
            const int winner = h.Run(200);
            // Checked before the winner, because a broken rule is the more useful message.
            ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed;
            ASSERT_GE(winner, 0) << "no winner within 200 hands, seed " << seed;
            hands += h.Hands();
        }
    // A match takes at least one hand, so the strict comparison asks that some matches needed
    // more.
    EXPECT_GT(hands, 3 * kGamesPerCount);
}
