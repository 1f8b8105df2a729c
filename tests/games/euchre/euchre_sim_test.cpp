// Whole games of Euchre between computer seats, checked after every step.
#include <gtest/gtest.h>

#include "euchre_fixture.h"
#include "games/euchre/EuchreAutoPlay.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
// Deck size repeats every 3 games, team play every 4 and winning score every 5, so 60 games cover
// each combination of the three once.
constexpr int kGames = 60;
#else
constexpr int kGames = 2000;
#endif

// Plays one game and checks it from outside the engine. Check runs as the observer after each step
// and compares the engine with what the harness recorded itself: the hands before the step, the
// cards played this hand and the totals. A second engine with its own deck and random source takes
// the saved blocks, so loading never disturbs the game in progress.
class Harness
{
public:
    Harness(uint64_t seed, const EuchreRules& rules, bool everyMove)
        : m_everyMove(everyMove), m_random(seed), m_deck(m_random), m_engine(m_deck, m_random),
          m_rules(rules), m_loadRandom(seed + 3), m_loadDeck(m_loadRandom),
          m_loaded(m_loadDeck, m_loadRandom)
    {
        SeatRecord seats[4];
        euchre_test::MakeSeats(seats);
        seats[0] = SeatRecord{"", 11, 11}; // seat 0 a character too
        // Seat 2 takes characters 0 to 11 in turn as the seed rises.
        seats[2] = SeatRecord{"", static_cast<int>(seed % 12), static_cast<int>(seed % 12)};
        m_engine.SetupPlayers(seats);
        m_rules.ApplyTo(m_engine);
    }

    int Run()
    {
        CEuchreAutoPlay play(m_engine, m_rules);
        play.SetObserver([this](const CEuchreEngine& e, const EuchreMove& m) { Check(e, m); });
        const int winner = play.PlayGame(static_cast<int>(m_random.Below(4)), 1000);
        EXPECT_EQ(m_engine.GetChoiceFallbacks(), 0);
        return winner;
    }

private:
    int Effective(const CEuchreEngine& e, CCard c) const { return e.EffectiveSuit(c); }

    // A failed ASSERT leaves only this function, and the game plays on with m_hand not refreshed.
    // Later failures in the same game may therefore just follow from the first one.
    void Check(const CEuchreEngine& e, const EuchreMove& m)
    {
        const int lowest = CEuchreEngine::LowestRank(m_rules.deckSize);
        switch (m.kind) {
        case EuchreMove::kDeal:
            ASSERT_EQ(m_deck.GetSize(), m_rules.deckSize);
            for (bool& p : m_played)
                p = false;
            m_cardsInTrick = 0;
            for (int i = 0; i < 4; ++i)
                m_totals[i] = e.GetTotal(i);
            break;
        case EuchreMove::kBid:
            if (m.bid == kEuchreAlone) {
                ASSERT_TRUE(m_rules.teamPlay);
            }
            // A negative suit means the bid names none; a named suit may not be the one turned up.
            if (m.suit >= 0) {
                ASSERT_NE(m.suit, e.GetTurnedCard().suit);
            }
            break;
        case EuchreMove::kSwap:
            // m_hand still shows the hand before the swap, while the engine already shows it
            // afterwards, with the turned card in it.
            ASSERT_TRUE(m_hand[m.seat][m.card.Index()]);
            ASSERT_TRUE(e.GetPlayer(m.seat)->HasCard(e.GetTurnedCard()));
            break;
        case EuchreMove::kPlay: {
            ASSERT_TRUE(m.card.IsValid()) << "no card played";
            ASSERT_TRUE(m_hand[m.seat][m.card.Index()]) << "played a card it did not hold";
            ASSERT_FALSE(e.IsSittingOut(m.seat));
            ++m_cardsInTrick;
            // The count already includes this card, so 1 is the lead, which may be of any suit.
            if (m_cardsInTrick > 1) {
                // Follow the led suit when the hand held one, the left bower as trump.
                const int led = e.GetLedSuit();
                // With hearts led as trump, a seat holding the jack of diamonds must follow,
                // because that jack counts as a heart.
                bool couldFollow = false;
                for (int c = 0; c < 52; ++c)
                    couldFollow = couldFollow ||
                                  (m_hand[m.seat][c] && Effective(e, CCard::FromIndex(c)) == led);
                if (couldFollow) {
                    ASSERT_EQ(Effective(e, m.card), led) << "did not follow suit";
                }
            }
            m_played[m.card.Index()] = true;
            break;
        }
        case EuchreMove::kTrick:
            // A lone maker's partner sits out, leaving three cards to a trick.
            ASSERT_EQ(m_cardsInTrick, e.IsAlone() ? 3 : 4);
            m_cardsInTrick = 0;
            break;
        case EuchreMove::kPassedOut:
            ASSERT_EQ(e.GetMaker(), -1);
            break;
        case EuchreMove::kHandScored: {
            int tricks = 0;
            for (int i = 0; i < 4; ++i) {
                tricks += e.GetTricks(i);
                ASSERT_EQ(e.GetPlayer(i)->GetCardCount(), e.IsSittingOut(i) ? 5 : 0);
            }
            ASSERT_EQ(tricks, 5);
            const int maker = e.GetMaker();
            int expected[4] = {};
            if (m_rules.teamPlay) {
                // Partners sit two seats apart and their score is kept at index 0 or 1. With maker
                // 3 and tricks {1, 2, 1, 1}, made is 1 + 2 = 3, so expected[1] is 1; with two
                // tricks or fewer, expected[0] would be 2.
                const int made = e.GetTricks(maker) + e.GetTricks((maker + 2) % 4);
                if (made == 5)
                    expected[maker % 2] = e.IsAlone() ? 4 : 2;
                else if (made >= 3)
                    expected[maker % 2] = 1;
                else
                    expected[1 - maker % 2] = 2;
            } else {
                const int made = e.GetTricks(maker);
                // Without teams a maker with all five tricks gets 4 points, and one with fewer
                // than three gives 2 to each of the other seats.
                for (int i = 0; i < 4; ++i)
                    expected[i] = made == 5   ? (i == maker ? 4 : 0)
                                  : made >= 3 ? (i == maker ? 1 : 0)
                                              : (i == maker ? 0 : 2);
            }
            for (int i = 0; i < 4; ++i) {
                ASSERT_EQ(e.GetTotal(i), m_totals[i] + expected[i]);
                m_totals[i] = e.GetTotal(i);
            }
            break;
        }
        }
        for (int i = 0; i < 4; ++i)
            ASSERT_EQ(e.GetTotal(i), m_totals[i]) << "score changed outside scoring";

        // Every card of the deck in exactly one place: a hand, the current trick, the
        // tricks played before, the dealer's discard, the turned card left on the table,
        // or the cards never dealt. No card from outside the deck anywhere.
        int count[52] = {};
        for (int i = 0; i < 4; ++i) {
            const CPlayer* p = e.GetPlayer(i);
            for (int c = 0; c < 52; ++c)
                count[c] += p->HasCard(CCard::FromIndex(c));
            for (int k = 0; k < p->GetPassedCount(); ++k)
                ++count[p->GetPassedCards()[k].Index()];
        }
        // m_played is cleared only at the deal, so it covers the current trick and the earlier
        // ones.
        for (int c = 0; c < 52; ++c)
            count[c] += m_played[c];
        // Once picked up, the turned card is already counted in a hand or among the played cards.
        if (!e.IsPickedUp())
            ++count[e.GetTurnedCard().Index()];
        for (int s = m_deck.GetNext(); s < m_deck.GetNext() + m_deck.GetRemaining(); ++s)
            ++count[m_deck.GetOrderSlot(s).Index()];
        for (int c = 0; c < 52; ++c) {
            // An index is suit times 13 plus rank, so the remainder is the rank; 24 cards leave
            // the top six ranks of each suit.
            const bool inDeck = c % 13 >= lowest;
            ASSERT_EQ(count[c], inDeck ? 1 : 0) << "card " << c << " move " << m.kind;
        }

        ++m_moves;
        // Saving and loading at every step is kept for some games; the others do it at each deal
        // and every sixteenth step.
        if (m_everyMove || m.kind == EuchreMove::kDeal || m_moves % 16 == 0) {
            m_first.Bytes().clear();
            e.Save(m_first);
            CBlockReader in(m_first.Bytes());
            ASSERT_TRUE(m_loaded.Load(in)) << "move kind " << m.kind;
            ASSERT_TRUE(in.AtEnd());
            m_second.Bytes().clear();
            m_loaded.Save(m_second);
            ASSERT_TRUE(m_first.Bytes() == m_second.Bytes());
            ASSERT_EQ(m_loadDeck.GetSize(), m_rules.deckSize);
        }
        // This must come last: the checks above need the hands as they were before the step.
        for (int i = 0; i < 4; ++i)
            for (int c = 0; c < 52; ++c)
                m_hand[i][c] = e.GetPlayer(i)->HasCard(CCard::FromIndex(c));
    }

    bool m_everyMove;
    int m_moves = 0;
    // Members are built in this order, so each random source must stand before its deck, and each
    // deck before its engine.
    CRandom m_random;
    CDeck m_deck;
    CEuchreEngine m_engine;
    EuchreRules m_rules;
    CRandom m_loadRandom;
    CDeck m_loadDeck;
    CEuchreEngine m_loaded;
    CBlockWriter m_first;
    CBlockWriter m_second;
    bool m_hand[4][52] = {};
    bool m_played[52] = {};
    int m_cardsInTrick = 0;
    int m_totals[4] = {};
};

} // namespace

TEST(EuchreSimulation, SeededGamesKeepEveryRule)
{
    const int sizes[3] = {24, 28, 32};
    for (int g = 0; g < kGames; ++g) {
        EuchreRules rules;
        rules.deckSize = sizes[g % 3];
        rules.teamPlay = (g >> 1) & 1;
        rules.winningScore = g % 5 == 0 ? 5 : 10;
        const uint64_t seed = 9000u + g;
        Harness h(seed, rules, g % 8 == 0);
        const int winner = h.Run();
        // Check's assertions cannot end this loop themselves, so their failures are picked up
        // here, with the seed that replays the game.
        ASSERT_FALSE(::testing::Test::HasFatalFailure()) << "seed " << seed;
        ASSERT_GE(winner, 0) << "game did not end, seed " << seed;
    }
}
