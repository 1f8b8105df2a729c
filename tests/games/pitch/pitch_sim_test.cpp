// Whole seeded games between four computer seats, with the invariants checked after
// every move.
#include <gtest/gtest.h>

#include "../common/SimChecks.h"
#include "characters/Characters.h"
#include "games/pitch/PitchEngine.h"

namespace {

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
// Sanitizers slow the code down considerably, so these builds play a tenth of the games.
constexpr int kGames = 400;
#else
constexpr int kGames = 4000;
#endif
// A save and reload after every single move for the first games; after that once per
// hand, continuing the game on the reloaded state.
constexpr int kGamesSavedEveryMove = 20;
// The hand loop in PlayGame has no limit of its own; this turns an endless game into a failure.
// Deals that are passed out don't count towards it and have their own limit.
constexpr int kMaxHands = 400;
constexpr int kMaxPassOutsInARow = 50;

using game_test::ExpectCardsOnce;
using game_test::ExpectRoundTrip;

// The points of a hand worked out from the deal and the tricks alone.
CPitchPoints PointsAsDealt(int trump, const int dealtTo[52], const int wonBy[52], bool lowestDealt)
{
    CPitchPoints p;
    // A card's index is suit * 13 + rank, so the top card of suit 2 is 38. The loop goes down from
    // the top trump and stops at the first one somebody won, which needs p.high to start below 0.
    for (int rank = 12; rank >= 0 && p.high < 0; --rank)
        p.high = wonBy[trump * 13 + rank];
    // Every dealt card is also won by the end of the hand, so both rules find the same lowest
    // trump; the option decides only whether its first holder or its winner gets the point.
    for (int rank = 0; rank <= 12 && p.low < 0; ++rank)
        p.low = lowestDealt ? dealtTo[trump * 13 + rank] : wonBy[trump * 13 + rank];
    p.jack = wonBy[trump * 13 + kJack];
    int value[4] = {};
    for (int i = 0; i < 52; ++i)
        if (wonBy[i] >= 0)
            value[wonBy[i]] += PitchGameValue(i % 13);
    int best = 0;
    for (int s = 1; s < 4; ++s)
        if (value[s] > value[best])
            best = s;
    // A tie for the most card points gives Game to nobody: with 20, 20, 5 and 0, two seats are at
    // the best value and the result is -1. The same happens when all four have 0.
    int atBest = 0;
    for (int s = 0; s < 4; ++s)
        atBest += value[s] == value[best] ? 1 : 0;
    p.game = atBest == 1 ? best : -1;
    return p;
}

// Modes 0 to 2 give all four seats that skill; mode 3 leaves each character its own.
void PlayGame(uint64_t seed, int skillMode, bool saveEveryMove)
{
    CRandom random(seed);
    CDeck deck(random);
    CAuctionPitchEngine e(deck, random);

    CPitchRules rules;
    const int scores[6] = {5, 7, 9, 11, 13, 15};
    // The rules, the characters and the deck all draw from the same generator, so the seed fixes
    // the whole game. An extra draw anywhere shifts everything after it.
    rules.winningScore = scores[random.Below(6)];
    rules.lowestDealt = random.Below(2);
    rules.smudge = random.Below(2);
    rules.dealerMatch = random.Below(2);
    rules.minimumBid = random.Below(2);
    rules.stickDealer = random.Below(2);

    CAuctionPitchEngine::SeatInfo seats[4];
    game_test::DrawDistinctCharacters(random, seats);
    ASSERT_EQ(e.SetupGame(seats), 4);
    for (int seat = 0; seat < 4; ++seat) {
        ASSERT_EQ(e.GetPlayer(seat)->GetName(), g_characters[seats[seat].character].name);
        ASSERT_EQ(e.GetPlayer(seat)->GetSkill(), g_characters[seats[seat].character].skill);
        if (skillMode < 3)
            e.GetPlayer(seat)->SetSkill(skillMode);
    }
    e.SetRules(rules);

    int dealer = 0;
    int passOuts = 0;
    for (int hand = 0;; ++hand) {
        ASSERT_LT(hand, kMaxHands) << "the game does not end";
        e.Deal(dealer);
        bool dealt[52] = {};
        bool played[52] = {};
        int dealtTo[52];
        int wonBy[52];
        for (int i = 0; i < 52; ++i) {
            // Only 24 of the 52 cards are dealt; the rest keep -1 in both arrays for the whole
            // hand.
            dealtTo[i] = wonBy[i] = -1;
            for (int seat = 0; seat < 4; ++seat)
                if (e.GetPlayer(seat)->HasCard(CCard::FromIndex(i)))
                    dealtTo[i] = seat;
            dealt[i] = dealtTo[i] >= 0;
        }
        for (int seat = 0; seat < 4; ++seat) {
            ASSERT_EQ(e.GetPlayer(seat)->GetCardCount(), 6);
        }
        // A failed ASSERT in a called function leaves only that function. The macro passes the
        // stop on to this one.
        ASSERT_NO_FATAL_FAILURE(ExpectCardsOnce(e, dealt, played));

        // The auction, the table's way: one round from the dealer's left.
        CPitchAuction auction = CPitchAuction::Start(dealer);
        while (auction.GetStatus() == CPitchAuction::kOpen) {
            const int seat = auction.current;
            // Read before DecideBid, which replaces the engine's high bid. The check below needs
            // the bid this seat had to beat.
            const int highBid = e.GetHighBid();
            const int bid = e.DecideBid(seat);
            ASSERT_TRUE(PitchIsAllowedBid(rules, highBid, auction.IsDealerTurn(), bid))
                << "seat " << seat << " bid " << bid << " over " << highBid;
            auction.Apply(bid);
            // The engine and the auction object keep the high bid separately, so they are compared
            // after every bid.
            ASSERT_EQ(e.GetHighBid(), auction.highBid);
            ASSERT_EQ(e.GetHighBidder(), auction.highBidder);
            if (saveEveryMove) {
                ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(e, deck, random, false));
            }
        }
        if (auction.GetStatus() == CPitchAuction::kPassedOut) {
            // Only possible when the dealer may pass.
            ASSERT_FALSE(rules.stickDealer);
            ASSERT_LT(++passOuts, kMaxPassOutsInARow);
            dealer = PitchNextDealer(dealer, true);
            // Cancels the loop's increment, so the same hand number is dealt again.
            --hand;
            continue;
        }
        passOuts = 0;
        const int maker = auction.highBidder;
        const int bid = auction.highBid;
        ASSERT_GE(bid, PitchLowestBid(rules));

        int leader = maker;
        for (int trick = 0; trick < 6; ++trick) {
            e.StartTrick(leader);
            for (int i = 0; i < 4; ++i) {
                const int seat = (leader + i) % 4;
                // Selecting only names a card. The hand stays unchanged until PlayCard, which lets
                // the ownership and legality checks run first.
                const CCard card = i == 0 ? e.SelectLead(seat) : e.SelectFollow(seat);
                ASSERT_TRUE(card.IsValid()) << "seat " << seat << " chose no card";
                ASSERT_TRUE(e.GetPlayer(seat)->HasCard(card));
                ASSERT_TRUE(e.IsLegalPlay(seat, card));
                e.PlayCard(seat, card);
                // The maker's first lead sets trump for the hand.
                if (trick == 0 && i == 0) {
                    ASSERT_EQ(e.GetTrump(), card.suit);
                }
                played[card.Index()] = true;
                ASSERT_NO_FATAL_FAILURE(ExpectCardsOnce(e, dealt, played));
                if (saveEveryMove) {
                    ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(e, deck, random, false));
                }
            }
            // Indexed by seat. The pointer is taken before EndTrick but read after it, so this
            // relies on EndTrick leaving the four cards in place.
            const CCard* t = e.GetTrick();
            const int winner = e.EndTrick();
            ASSERT_GE(winner, 0);
            for (int s = 0; s < 4; ++s)
                wonBy[t[s].Index()] = winner;
            leader = winner;
            ASSERT_EQ(PitchIsHandOver(e.GetPlayer(winner)->GetCardCount()), trick == 5);
            // Moves the reload to a different trick from hand to hand: hand 8 reloads after trick
            // 2, counted from 0.
            if (trick == hand % 6) {
                ASSERT_NO_FATAL_FAILURE(ExpectRoundTrip(e, deck, random, true));
            }
        }

        int32_t before[4];
        // ScoreHand changes the totals, so the old ones have to be kept first.
        for (int seat = 0; seat < 4; ++seat)
            before[seat] = e.GetTotal(seat);
        e.ScoreHand();
        int32_t points[4], totals[4];
        int high, low, jack, game;
        e.GetScores(points, totals, &high, &low, &jack, &game);
        const CPitchPoints expected =
            PointsAsDealt(e.GetTrump(), dealtTo, wonBy, rules.lowestDealt != 0);
        ASSERT_EQ(high, expected.high);
        ASSERT_EQ(low, expected.low);
        ASSERT_EQ(jack, expected.jack);
        ASSERT_EQ(game, expected.game);
        // The maker's first lead is a trump, so at least one trump is always won and High and Low
        // always have an owner. Jack and Game may be -1.
        ASSERT_GE(high, 0);
        ASSERT_GE(low, 0);

        const CPitchScore score = PitchScoreHand(expected, maker, bid, before, rules);
        for (int seat = 0; seat < 4; ++seat) {
            ASSERT_EQ(totals[seat], score.totals[seat]);
            ASSERT_EQ(points[seat], score.handPoints[seat]);
            // A smudge jumps the total to the winning score; the hand shows the 4 points.
            const bool smudged = rules.smudge && seat == score.winner && seat == maker && bid == 4;
            // For a smudge with a winning score of 11 and an old total of 3, the total rises by 8
            // while the hand shows 4, so the difference can't be compared.
            if (!smudged) {
                ASSERT_EQ(totals[seat] - before[seat], points[seat]) << "seat " << seat;
            }
            ASSERT_LE(totals[seat], rules.winningScore);
        }
        ASSERT_EQ(e.GetGameWinner(), score.winner);
        if (e.GetGameWinner() >= 0) {
            // Winning totals are cut back to the winning score, so the winner stands exactly on
            // it.
            ASSERT_EQ(totals[e.GetGameWinner()], rules.winningScore);
            return;
        }
        dealer = PitchNextDealer(dealer, false);
    }
}

TEST(PitchSimulation, SeededGamesKeepEveryInvariant)
{
    for (int game = 0; game < kGames; ++game) {
        SCOPED_TRACE(game);
        // Seed and skill mode both follow from the game number, so the number in a failure's trace
        // is enough to replay that game.
        PlayGame(5000 + game, game % 4, game < kGamesSavedEveryMove);
        if (HasFatalFailure())
            return;
    }
}

} // namespace
