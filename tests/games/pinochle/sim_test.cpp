// Whole games between four computer seats, checked after every move.
#include <gtest/gtest.h>

#include "../common/SimChecks.h"
#include "characters/Characters.h"
#include "pin_fixture.h"

namespace {

// Runs one seeded game from the first deal to a winner with the engine choosing each bid, trump
// and card. Play repeats PlayHand, which checks the cards and the seats' records after each play,
// the points and a save and load after each trick, and the scores at the end of the hand.
class PinochleGame
{
public:
    PinochleGame(uint64_t seed, int gameType, int count)
        : m_random(seed), m_deck(m_random), m_engine(m_deck, m_random)
    {
        SeatRecord seats[4];
        // The steps of 5 modulo 12 give four different characters: seed 1 seats 7, 0, 5 and 10.
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = static_cast<int>((seed * 7 + s * 5) % 12);
        m_engine.SetupGame(seats);
        PinochleRules rules;
        rules.gameType = gameType;
        rules.count = count;
        PinochleApplyRules(m_engine, rules);
        m_copies = m_engine.GetCopies();
        // The lowest rank in the pack by the deck's own order, where the ten stands below the
        // jack, and not by its strength in a trick.
        m_lowest = gameType == kDoublePack ? kTen : kNine;
    }

    // Plays to the end; returns the number of deals (passed-out deals included).
    int Play()
    {
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(m_engine.GetPlayer(s)->GetName(),
                      g_characters[m_engine.GetPlayer(s)->GetCharacter()].name);
        int dealer = 0;
        // The limit turns a game that never finishes into a failure instead of a hang.
        for (int deal = 1; deal <= 300; ++deal) {
            const int result = PlayHand(dealer);
            // A failed ASSERT in a helper leaves just that helper, so the failure has to be looked
            // for here before the next deal.
            if (::testing::Test::HasFailure())
                return deal;
            if (result == kOver)
                return deal;
            // After a passed-out hand the same dealer deals again.
            if (result == kPlayed)
                dealer = PinochleNextDealer(dealer);
        }
        ADD_FAILURE() << "no winner after 300 deals";
        return 300;
    }

private:
    enum
    {
        kPassedOut,
        kPlayed,
        kOver
    };

    // Plays one deal and tells Play how it ended. kOver is also returned when the auction or a
    // play goes wrong, which stops the game as a win would.
    int PlayHand(int dealer)
    {
        m_engine.Deal(dealer);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(m_engine.GetPlayer(s)->GetCardCount(), m_engine.GetHandSize());
        CheckCards();

        int current = PinochleNextSeat(dealer), passes = 0, turns = 0;
        while (!PinochleAuctionOver(passes, turns)) {
            // A seat that has passed is stepped over without being asked, and the loop then tests
            // again whether the auction is over.
            if (PinochleSkipPassedSeat(m_engine, current, turns))
                continue;
            const int high = m_engine.GetHighBid();
            const int bid = m_engine.DecideBid(current);
            EXPECT_TRUE(PinochleIsValidBid(bid, high, m_engine.GetMinimumBid())) << bid;
            // A bid against the rules would be recorded as 0, so getting the same number back
            // shows that it was accepted as made.
            EXPECT_EQ(PinochleRecordBid(m_engine, current, bid, passes, turns), bid);
            EXPECT_LE(turns, 400) << "the auction must end";
            // EXPECT_LE reports but does not stop, so the loop needs its own way out.
            if (turns > 400)
                return kOver;
        }
        if (PinochlePassedOut(m_engine))
            return kPassedOut;

        const int bidder = m_engine.GetHighBidder();
        PinochleNameTrump(m_engine, m_engine.DecideTrump(bidder));
        EXPECT_GE(m_engine.GetTrump(), 0);
        CheckKnowledge();

        int leader = bidder;
        int counters = 0;
        for (int trick = 0; trick < m_engine.GetHandSize(); ++trick) {
            m_engine.StartTrick(leader);
            for (int i = 0; i < 4; ++i) {
                const int seat = (leader + i) % 4;
                int legal = 0;
                // All 52 cards are tried, not just those in the hand, to prove that the seat has
                // at least one legal move.
                for (int c = 0; c < 52; ++c)
                    legal += m_engine.IsLegalPlay(seat, CCard::FromIndex(c)) ? 1 : 0;
                EXPECT_GT(legal, 0) << "seat " << seat << " has no legal card";
                const CCard card = m_engine.ChooseCard(seat);
                EXPECT_TRUE(m_engine.IsLegalPlay(seat, card));
                // Going on after a refused card would leave a gap in the trick and bury the first
                // failure under later ones.
                if (!m_engine.PlayCard(seat, card))
                    return kOver;
                CheckCards();
                CheckKnowledge();
            }
            int before[4];
            // EndTrick adds to the points, so the old totals are kept to measure what this trick
            // alone brought.
            for (int s = 0; s < 4; ++s)
                before[s] = m_engine.GetPoints(s);
            int value = 0;
            for (int s = 0; s < 4; ++s)
                value += m_engine.CounterValue(m_engine.GetTrick()[s].rank);
            const int w = m_engine.EndTrick();
            // The trick must still be readable after EndTrick, up to the next StartTrick.
            EXPECT_EQ(w, m_engine.TrickWinner());
            const bool last = trick == m_engine.GetHandSize() - 1;
            if (last)
                value += m_engine.GetGameType() == kDoublePack ? 20 : 10;
            // The winner gets the whole value and the other seats, its partner included, get
            // nothing.
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(m_engine.GetPoints(s) - before[s], s == w ? value : 0);
            counters += value;
            leader = w;
            CheckSaveLoad();
        }
        // Counters come to 30 per suit and copy: 2 x 4 x 30 + 10 = 250 in the auction game, and 4
        // x 4 x 30 + 20 = 500 in Double-Pack.
        EXPECT_EQ(counters, m_engine.GetGameType() == kDoublePack ? 500 : 250);
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(m_engine.GetPlayer(s)->GetCardCount(), 0);

        int expected[4];
        // Must run before ScoreHand, because it starts from the scores as they stood before the
        // hand.
        ExpectedScores(expected);
        m_engine.ScoreHand();
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(m_engine.GetScore(s), expected[s]) << "seat " << s;
        return PinochleGameWinner(m_engine) >= 0 ? kOver : kPlayed;
    }

    // What the hand should add, worked out from the totals.
    void ExpectedScores(int out[4]) const
    {
        const int b = m_engine.GetHighBidder();
        // Partners sit two apart, so the side is the seat modulo 2 and its seats are t and t + 2.
        const int t = b % 2;
        const int bid = m_engine.GetHighBid();
        for (int s = 0; s < 4; ++s)
            out[s] = m_engine.GetScore(s);
        auto points = [&](int s) { return m_engine.GetPoints(s); };
        auto meld = [&](int s) { return m_engine.GetMeld(s); };
        const bool took = points(t) + points(t + 2) > 0;
        // Without a single counter the bidding side's melds are worth nothing, however large they
        // are.
        const int total = points(t) + points(t + 2) + (took ? meld(t) + meld(t + 2) : 0);
        const bool doublePack = m_engine.GetGameType() == kDoublePack;
        if (total < bid)
            out[b] -= bid;
        else if (doublePack) {
            out[t] += meld(t) + points(t);
            out[t + 2] += meld(t + 2) + points(t + 2);
        } else
            out[b] += total;
        // The other side's two seats: 1 and 3 when t is 0, 0 and 2 when t is 1.
        const int d0 = 1 - t, d1 = 3 - t;
        const bool defendersTook = points(d0) + points(d1) > 0;
        for (int d : {d0, d1}) {
            // In Double-Pack a defender needs a trick of its own to keep its meld; in the auction
            // game one counter taken by either partner is enough for both.
            const bool keepsMeld = doublePack ? m_engine.GetCardsWon(d) > 0 : defendersTook;
            out[d] += points(d) + (keepsMeld ? meld(d) : 0);
        }
    }

    // Every copy of every card is in a hand, on the trick or in a seat's tricks.
    void CheckCards()
    {
        for (int c = 0; c < 52; ++c) {
            const CCard card = CCard::FromIndex(c);
            int copies = 0;
            for (int s = 0; s < 4; ++s) {
                copies += m_engine.GetPlayer(s)->HasCard(card);
                copies += m_engine.GetPlayer(s)->GetWonCount(card);
                copies += m_engine.GetTrick()[s] == card ? 1 : 0;
            }
            // Ranks below the lowest must not turn up at all. The sum holds during a trick; once a
            // trick is ended its cards could be found both on the table and among those won, so
            // the check is made after the deal and after each play.
            ASSERT_EQ(copies, card.rank >= m_lowest ? m_copies : 0) << "card " << c;
        }
    }

    // What a record has worked out never contradicts the real hands.
    void CheckKnowledge()
    {
        for (int o = 0; o < 4; ++o) {
            const CPinochlePlayer& r = *m_engine.GetPlayer(o);
            for (int t = 0; t < 4; ++t) {
                const CPinochlePlayer& real = *m_engine.GetPlayer(t);
                for (int c = 0; c < 52; ++c) {
                    const CCard card = CCard::FromIndex(c);
                    if (r.GetCannotHold(t, card)) {
                        // Ruling out a card is a firm claim: the seat must hold no copy of it.
                        ASSERT_EQ(real.HasCard(card), 0)
                            << "seat " << o << " thinks seat " << t << " lacks card " << c;
                    }
                    if (t != o) {
                        // A record may know less than the truth but not more: knowing one of two
                        // held kings is fine, knowing two when one is left is not.
                        ASSERT_LE(r.GetKnownHeld(t, card), real.HasCard(card))
                            << "seat " << o << " over-counts seat " << t << " card " << c;
                    }
                }
            }
        }
    }

    void CheckSaveLoad() { game_test::ExpectLoadsBack(m_engine); }

    // Members are built in the order declared, and the deck needs the generator and the engine
    // needs both, so these three must stay in this order.
    CRandom m_random;
    CDeck m_deck;
    CPinochleEngine m_engine;
    int m_copies = 2;
    int m_lowest = kNine;
};

TEST(PinochleSimulation, SeededGamesPlayToTheEnd)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    // Instrumented code runs much slower, so fewer seeds are played.
    const int games = 10;
#else
    const int games = 100;
#endif
    for (int seed = 1; seed <= games; ++seed) {
        for (int gameType : {kPartnershipAuction, kDoublePack}) {
            SCOPED_TRACE(::testing::Message() << "seed " << seed << " type " << gameType);
            // Odd seeds use count 1 and even seeds count 0, so both ways of counting are played
            // with both game types.
            PinochleGame game(static_cast<uint64_t>(seed), gameType, seed % 2);
            game.Play();
            if (HasFailure())
                return;
        }
    }
}

} // namespace
