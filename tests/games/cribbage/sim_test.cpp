// Whole games between two computer seats, checked after every move.
#include <gtest/gtest.h>

#include <vector>

#include "../common/SimChecks.h"
#include "characters/Characters.h"
#include "crib_fixture.h"
#include "games/cribbage/CribbageRules.h"

namespace {

// Pegging points of the last card, worked out afresh from the sequence.
int ExpectedPegPoints(const CCribbageEngine& e)
{
    // The 2 points for 31 are left out, because CribbageAfterPlay adds them later.
    const CCard* seq = e.GetSequence();
    const int n = e.GetSequenceLength();
    int points = e.GetCount() == 15 ? 2 : 0;
    int same = 0;
    // Counts the cards just before the last one that share its rank, stopping at the first that
    // differs: 5 5 5 gives 2, worth 6 points.
    for (int i = n - 2; i >= 0 && seq[i].rank == seq[n - 1].rank; --i)
        ++same;
    points += same == 1 ? 2 : same == 2 ? 6 : same >= 3 ? 12 : 0;
    // Tries the longest tail first and stops at the first run, so a run of four does not also
    // score as three. Different places spanning len - 1 make a run in any order: 7 8 7 6 fails on
    // the repeated seven, then 8 7 6 has 8 - 6 = 2 and scores 3.
    for (int len = n; len >= 3; --len) {
        bool place[14] = {};
        int low = 14, high = 0;
        bool distinct = true;
        for (int i = n - len; i < n; ++i) {
            const int p = CCribbageEngine::RunPlace(seq[i]);
            distinct = distinct && !place[p];
            place[p] = true;
            low = std::min(low, p);
            high = std::max(high, p);
        }
        if (distinct && high - low == len - 1) {
            points += len;
            break;
        }
    }
    return points;
}

class CribbageGame
{
public:
    // The seed settles the shuffles, the characters and the length: seed 30 seats characters 6 and
    // (2 + 5) % 12 = 7 and, being divisible by 3, plays the short game.
    explicit CribbageGame(uint64_t seed)
        : m_random(seed), m_deck(m_random), m_engine(m_deck, m_random)
    {
        SeatRecord seats[2];
        seats[0].playerId = seats[0].character = static_cast<int>(seed % 12);
        seats[1].playerId = seats[1].character = static_cast<int>((seed / 12 + 5) % 12);
        m_engine.SetupPlayers(seats);
        m_engine.SetGameLength(static_cast<int>(seed % 3 == 0));
    }

    // Plays to the end; returns the number of hands dealt.
    int Play()
    {
        // The seats were given no names, so these must come from the character table.
        EXPECT_EQ(m_engine.GetHand(0)->GetName(),
                  g_characters[m_engine.GetHand(0)->GetCharacter()].name);
        int dealer = 0;
        for (int hand = 1; hand <= 200; ++hand) {
            if (PlayHand(dealer))
                return hand;
            // A failed ASSERT in Check leaves only Check itself, so the game has to be stopped
            // here.
            if (::testing::Test::HasFatalFailure())
                return hand;
            dealer = 1 - dealer;
        }
        ADD_FAILURE() << "no winner after 200 hands";
        return 200;
    }

private:
    // Returns true when the game is over.
    bool PlayHand(int dealer)
    {
        m_engine.Deal(dealer);
        EXPECT_EQ(m_engine.GetHand(0)->GetCardCount(), 6);
        EXPECT_EQ(m_engine.GetHand(1)->GetCardCount(), 6);
        Check();
        for (int p = 0; p < 2; ++p)
            EXPECT_TRUE(m_engine.ChooseDiscards(p));
        EXPECT_EQ(m_engine.GetCrib().GetCardCount(), 4);
        Check();

        // Each scoring step is bracketed by Snapshot before and ExpectGain after; a missing
        // Snapshot would mix in points from an earlier step.
        Snapshot();
        m_engine.CutStarter();
        const bool heels = m_engine.GetStarter().rank == kJack;
        ExpectGain(dealer, heels ? 2 : 0);
        if (Over())
            return true;
        Check();

        m_engine.ResetSequence();
        int current = 1 - dealer;
        while (!CribbagePeggingDone(m_engine)) {
            if (CribbageNobodyCanPlay(m_engine)) {
                // Read before closing, which clears the marker. Without a go the sequence ended on
                // 31 and closing pays nothing; otherwise the player who did not say go gets 1.
                const int go = m_engine.GetGoMarker();
                Snapshot();
                const CribbageStuck stuck = CribbageCloseSequence(m_engine, current);
                if (go == -1) {
                    ExpectGain(0, 0);
                    ExpectGain(1, 0);
                } else {
                    ExpectGain(1 - go, 1);
                }
                // The new lead must fall to a player who still has a card.
                EXPECT_TRUE(m_engine.CanPlay(stuck.next));
                current = stuck.next;
                if (Over())
                    return true;
                Check();
                continue;
            }
            if (!m_engine.CanPlay(current)) {
                current = CribbageSayGo(m_engine, current);
                continue;
            }
            Snapshot();
            const CCard card = m_engine.ChoosePlay(current);
            // A seat that can play always gets a held card that fits.
            if (!card.IsValid()) {
                ADD_FAILURE() << "computer said go while it could play";
                return true;
            }
            // Checked against the snapshot, since the card has left the hand and the count has
            // already grown.
            EXPECT_TRUE(m_before.hands[current].HasCard(card));
            EXPECT_LE(m_before.count + CCribbageEngine::CardValue(card), 31);
            ExpectGain(current, ExpectedPegPoints(m_engine));
            ExpectGain(1 - current, 0);
            if (Over())
                return true;
            // A second snapshot separates the points for 31 and the last card from those the card
            // scored when laid.
            Snapshot();
            const CribbageAfterCard after = CribbageAfterPlay(m_engine, current);
            ExpectGain(current, after.thirtyOne + after.lastCard);
            EXPECT_EQ(after.thirtyOne, m_engine.GetCount() == 31 ? 2 : 0);
            current = after.next;
            if (Over())
                return true;
            Check();
        }

        // The order decides close games: the non-dealer counts first and can win before the
        // dealer's hand and crib are added.
        for (int who : CribbageCountOrder(dealer)) {
            int breakdown[kCribBreakdownSize];
            const int points = m_engine.CountHand(who, m_engine.GetStarter(), breakdown);
            EXPECT_GE(points, 0);
            // 29 is the highest score a cribbage hand can have.
            EXPECT_LE(points, 29);
            Snapshot();
            const int owner = CribbageCountOwner(who, dealer);
            m_engine.AddScore(owner, points);
            ExpectGain(owner, points);
            if (Over())
                return true;
        }
        Check();
        return false;
    }

    // Copies of the hands, scores and count, so later moves do not alter what is compared.
    struct Before
    {
        CPlayer hands[2];
        int scores[2];
        int count;
    };

    void Snapshot()
    {
        for (int p = 0; p < 2; ++p) {
            m_before.hands[p] = *m_engine.GetHand(p);
            m_before.scores[p] = m_engine.GetScore(p);
        }
        m_before.count = m_engine.GetCount();
    }

    // The score moves by exactly the points the rules give, short of the cap.
    void ExpectGain(int player, int points)
    {
        // At 118 with a cap of 121, a gain of 5 is expected to end at 121.
        const int want = std::min(m_before.scores[player] + points, m_engine.GetScoreCap());
        EXPECT_EQ(m_engine.GetScore(player), want) << "player " << player;
    }

    bool Over()
    {
        const int winner = CribbageWinner(m_engine);
        // Callers ask after each scoring step, so the winner stands exactly on the cap and the
        // other player is still below it.
        if (winner >= 0) {
            EXPECT_EQ(m_engine.GetScore(winner), m_engine.GetScoreCap());
            EXPECT_LT(m_engine.GetScore(1 - winner), m_engine.GetScoreCap());
        }
        return winner >= 0;
    }

    void Check()
    {
        // Every card exactly once: a hand, pegged from a hand, the crib, the starter or the stock.
        int where[52] = {};
        // WasDealt also covers cards already pegged, so they stay with their hand. After the cut
        // the total is 4 + 4 in the hands, 4 in the crib, 1 starter and 39 in the stock.
        for (int p = 0; p < 2; ++p)
            for (int i = 0; i < 52; ++i)
                if (m_engine.GetHand(p)->WasDealt(CCard::FromIndex(i)))
                    ++where[i];
        for (int i = 0; i < 52; ++i)
            if (m_engine.GetCrib().HasCard(CCard::FromIndex(i)))
                ++where[i];
        if (m_engine.GetStarter().IsValid())
            ++where[m_engine.GetStarter().Index()];
        for (int i = 0; i < m_deck.GetRemaining(); ++i)
            ++where[m_deck.GetOrderSlot(m_deck.GetNext() + i).Index()];
        for (int i = 0; i < 52; ++i)
            ASSERT_EQ(where[i], 1) << "card " << i;

        int sum = 0;
        // Fatal, because the loop below reads that many places of the sequence.
        ASSERT_LE(m_engine.GetSequenceLength(), CCribbageEngine::kSequenceSlots);
        for (int i = 0; i < m_engine.GetSequenceLength(); ++i)
            sum += CCribbageEngine::CardValue(m_engine.GetSequence()[i]);
        EXPECT_EQ(sum, m_engine.GetCount());
        EXPECT_LE(m_engine.GetCount(), 31);

        // Save then load gives the same state.
        game_test::ExpectLoadsBack(m_engine);
    }

    // Members are built in this order: the deck needs the generator, and the engine needs both.
    CRandom m_random;
    CDeck m_deck;
    CCribbageEngine m_engine;
    Before m_before;
};

TEST(CribbageSimulation, SeededGamesPlayToTheEnd)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Sanitizer builds run much slower, so they play fewer games.
    const int games = 30;
#else
    const int games = 300;
#endif
    int hands = 0;
    for (int seed = 1; seed <= games; ++seed) {
        SCOPED_TRACE(seed);
        CribbageGame game(static_cast<uint64_t>(seed));
        hands += game.Play();
        if (HasFatalFailure())
            return;
    }
    // An average above three hands a game shows that games are not ending too early.
    EXPECT_GT(hands, games * 3);
}

} // namespace
