// Whole seeded games between four computer seats, with the invariants checked after
// every move.
#include <gtest/gtest.h>

#include "../common/SimChecks.h"
#include "characters/Characters.h"
#include "games/ohhell/OhHellEngine.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizer builds run much slower, so they play fewer games.
constexpr int kGames = 400;
#else
constexpr int kGames = 3000;
#endif
// A save and reload after every single move for the first games; after that once per
// hand, continuing the game on the reloaded state.
constexpr int kGamesSavedEveryMove = 20;
// A game goes on while no seat leads alone at the ending size, so the rules set no last hand; this
// limit turns a game without end into a failure.
constexpr int kMaxHands = 200;

using game_test::ExpectCardsOnce;
using game_test::ExpectRoundTrip;

// The winner's card is the highest trump on the trick, or with no trump the highest of
// the led suit.
void ExpectWinnerCard(const CCard trick[4], int leader, int trump, int winner)
{
    const int led = trick[leader].suit;
    // One trump anywhere on the trick makes trump the suit that counts. With trump at -1 no card
    // matches and the led suit stands.
    const int suit = [&] {
        for (int s = 0; s < 4; ++s)
            if (trick[s].suit == trump)
                return trump;
        return led;
    }();
    // best is a seat, not a rank; -1 lets the first card of the right suit in without a
    // comparison.
    int best = -1;
    for (int s = 0; s < 4; ++s)
        if (trick[s].suit == suit && (best < 0 || trick[s].rank > trick[best].rank))
            best = s;
    ASSERT_EQ(winner, best);
}

// Plays one game from its seed to a sole winner, keeping its own account of hand size, dealer,
// cards and totals to hold against the engine. Skill modes 0 to 2 give all four seats that skill,
// and 3 leaves the characters' own. It returns void because the ASSERT macros need that.
void PlayGame(uint64_t seed, int skillMode, bool saveEveryMove)
{
    CRandom random(seed);
    CDeck deck(random);
    COhHellEngine e(deck, random);

    COhHellRules rules;
    // The two sizes are drawn apart, so hands may grow, shrink or stay the same size over a game.
    rules.startingCards = 1 + random.Below(13);
    rules.endingCards = 1 + random.Below(13);
    rules.zeroOptions = random.Below(2);

    // Four distinct characters, seat 0 included.
    COhHellEngine::SeatInfo seats[4];
    game_test::DrawDistinctCharacters(random, seats);
    e.SetupPlayers(seats);
    for (int seat = 0; seat < 4; ++seat) {
        ASSERT_EQ(e.GetPlayer(seat)->GetName(), g_characters[seats[seat].character].name);
        ASSERT_EQ(e.GetPlayer(seat)->GetSkill(), g_characters[seats[seat].character].skill);
        if (skillMode < 3)
            e.GetPlayer(seat)->SetSkill(skillMode);
    }
    e.SetStartingCards(rules.startingCards);
    e.SetEndingCards(rules.endingCards);
    e.SetZeroOptions(rules.zeroOptions);

    int dealer = 0;
    int size = rules.startingCards;
    bool first = true;
    for (int hand = 0;; ++hand) {
        ASSERT_LT(hand, kMaxHands) << "the game does not end";
        size = OhHellNextHandSize(size, rules.startingCards, rules.endingCards, first);
        first = false;
        const CCard turned = e.Deal(dealer);
        const int n = e.GetCardsPerHand();
        ASSERT_EQ(n, size);
        ASSERT_GE(n, 1);
        ASSERT_LE(n, 13);
        // Thirteen cards for four seats use up the 52, so none is left to turn and there is no
        // trump. At five cards 20 are dealt and one of the remaining 32 is turned.
        if (n == 13) {
            ASSERT_TRUE(turned.IsEmpty());
            ASSERT_EQ(e.GetTrump(), -1);
        } else {
            ASSERT_TRUE(turned.IsValid());
            ASSERT_EQ(e.GetTrump(), turned.suit);
        }

        bool dealt[52] = {};
        bool played[52] = {};
        for (int seat = 0; seat < 4; ++seat) {
            ASSERT_EQ(e.GetPlayer(seat)->GetCardCount(), n);
            for (int i = 0; i < 52; ++i)
                if (e.GetPlayer(seat)->HasCard(CCard::FromIndex(i)))
                    dealt[i] = true;
        }
        if (turned.IsValid()) {
            ASSERT_FALSE(dealt[turned.Index()]);
        }
        ASSERT_NO_FATAL_FAILURE(ExpectCardsOnce(e, dealt, played));

        for (int i = 0; i < 4; ++i) {
            const int seat = OhHellBidder(dealer, i);
            const int bid = e.ChooseBid(seat);
            ASSERT_TRUE(OhHellIsAllowedBid(n, bid)) << bid;
            e.SetBid(seat, bid);
            if (saveEveryMove) {
                ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(e, deck, random, false));
            }
        }

        int leader = OhHellFirstBidder(dealer);
        for (int trick = 0; trick < n; ++trick) {
            e.NewTrick(leader);
            for (int i = 0; i < 4; ++i) {
                const int seat = (leader + i) % 4;
                const CCard card = i == 0 ? e.SelectLead(seat) : e.SelectFollow(seat);
                // Validity comes first, because the checks after it and the index into played need
                // a real card.
                ASSERT_TRUE(card.IsValid()) << "seat " << seat << " chose no card";
                ASSERT_TRUE(e.GetPlayer(seat)->HasCard(card));
                ASSERT_TRUE(e.IsLegalPlay(seat, card));
                e.PlayCard(seat, card);
                played[card.Index()] = true;
                ASSERT_NO_FATAL_FAILURE(ExpectCardsOnce(e, dealt, played));
                if (saveEveryMove) {
                    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(e, deck, random, false));
                }
            }
            // TrickWinner also credits the trick to the winner, so the sum has to be taken before
            // the call as well as after it.
            int before = 0;
            for (int seat = 0; seat < 4; ++seat)
                before += e.GetTricks(seat);
            const int winner = e.TrickWinner();
            int after = 0;
            for (int seat = 0; seat < 4; ++seat)
                after += e.GetTricks(seat);
            ASSERT_EQ(after, before + 1);
            ASSERT_NO_FATAL_FAILURE(ExpectWinnerCard(e.GetTrick(), leader, e.GetTrump(), winner));
            leader = winner;
            // With five cards the winner holds 4 - trick cards here, which reaches 0 at trick 4,
            // the last one.
            ASSERT_EQ(OhHellIsHandOver(e.GetPlayer(winner)->GetCardCount()), trick == n - 1);
            // Moves the reload to a different trick as hands go by: with five cards, hand 1
            // reloads after trick 1 and hand 7 after trick 2. The remainder is below n, so each
            // hand gets one.
            if (trick == hand % n) {
                ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(e, deck, random, true));
            }
        }

        int tricks = 0;
        int32_t before[4];
        for (int seat = 0; seat < 4; ++seat) {
            tricks += e.GetTricks(seat);
            before[seat] = e.GetTotal(seat);
            ASSERT_EQ(e.GetPlayer(seat)->GetCardCount(), 0);
        }
        ASSERT_EQ(tricks, n);
        e.ScoreHand();
        int32_t totals[4];
        for (int seat = 0; seat < 4; ++seat) {
            const int score =
                OhHellHandScore(e.GetBid(seat), e.GetTricks(seat), n, rules.zeroOptions);
            ASSERT_EQ(e.GetHandScore(seat), score);
            ASSERT_EQ(e.GetTotal(seat), before[seat] + score);
            totals[seat] = e.GetTotal(seat);
        }
        // The hands are empty by now, so the size of the hand comes from the dealt count. A
        // negative answer means the game goes on with the next dealer.
        const int winner =
            OhHellGameWinner(totals, e.GetPlayer(0)->GetDealtCount(), rules.endingCards);
        if (winner >= 0) {
            ASSERT_EQ(n, rules.endingCards);
            for (int seat = 0; seat < 4; ++seat)
                if (seat != winner) {
                    ASSERT_LT(totals[seat], totals[winner]);
                }
            return;
        }
        dealer = OhHellNextDealer(dealer);
    }
}

TEST(OhHellSimulation, SeededGamesKeepEveryInvariant)
{
    for (int game = 0; game < kGames; ++game) {
        SCOPED_TRACE(game);
        PlayGame(1000 + game, game % 4, game < kGamesSavedEveryMove);
        // A failed ASSERT leaves only PlayGame, so the loop has to look for it and stop.
        if (HasFatalFailure())
            return;
    }
}

// The same seed gives the same game: nothing in the engine depends on anything but the
// generator it is given.
TEST(OhHellSimulation, GamesSideBySideAreIndependent)
{
    auto setup = [](COhHellEngine& e) {
        COhHellEngine::SeatInfo seats[4];
        for (int s = 0; s < 4; ++s)
            seats[s].playerId = seats[s].character = s * 3;
        e.SetupPlayers(seats);
        e.SetRules(COhHellRules{});
    };
    // a and b share a seed but not a generator; c has a generator of its own and would disturb b
    // if they had state in common.
    CRandom r1(7), r2(7), r3(99);
    CDeck d1(r1), d2(r2), d3(r3);
    COhHellEngine a(d1, r1), b(d2, r2), c(d3, r3);
    setup(a);
    setup(b);
    setup(c);
    for (int hand = 0; hand < 5; ++hand) {
        a.Deal(hand % 4);
        c.Deal(hand % 4); // draws on another generator in between change nothing
        b.Deal(hand % 4);
        CBlockWriter wa, wb;
        a.Save(wa);
        b.Save(wb);
        // The whole block is compared after each deal, so a difference in hands, turned card or
        // trump would show.
        ASSERT_EQ(wa.Bytes(), wb.Bytes());
    }
}

} // namespace
