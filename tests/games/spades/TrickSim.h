#pragma once

// Checks shared by the seeded whole-game runs of the trump trick games.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "../common/BlockBytes.h"
#include "cards/Block.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "games/spades/TrumpTrickEngine.h"

// Sanitizer builds run a fifteenth of the seeded work so each program stays well within its
// time; VANTRELL_SIM_GAMES sets the number of whole games by hand.
inline int SanitizerScaled(int count)
{
#if defined(__SANITIZE_ADDRESS__)
    return std::max(1, count / 15);
#else
    return count;
#endif
}

inline int SimGameCount()
{
    if (const char* env = std::getenv("VANTRELL_SIM_GAMES"))
        return std::max(1, std::atoi(env));
    return SanitizerScaled(3000);
}

template <typename Engine> struct TrickSim
{
    explicit TrickSim(uint64_t seed) : random(seed), deck(random), engine(deck, random) {}

    CRandom random;
    CDeck deck;
    Engine engine;
    bool played[52] = {};
    bool everyMove = false;
    int checkAt = 0;
    int moves = 0;

    static std::vector<uint8_t> SaveBytes(const Engine& e) { return game_test::SaveBytes(e); }

    void NewHand()
    {
        std::fill(std::begin(played), std::end(played), false);
        moves = 0;
        checkAt = random.Below(52);
    }

    // Every card is in exactly one hand or already played this hand.
    void CheckCards(const char* where = nullptr)
    {
        for (int i = 0; i < 52; ++i) {
            const CCard c = CCard::FromIndex(i);
            int n = played[i] ? 1 : 0;
            for (int s = 0; s < 4; ++s)
                n += engine.GetPlayer(s)->HasCard(c) ? 1 : 0;
            if (n != 1)
                FAIL() << (where ? std::string(where) + ": " : std::string()) << "card " << i
                       << " held " << n << " times";
        }
    }

    // Swaps in a copy that went through save and load, so play goes on from it.
    void RoundTrip()
    {
        const std::vector<uint8_t> bytes = SaveBytes(engine);
        ASSERT_EQ(bytes.size(), static_cast<size_t>(Engine::kBlockSize));
        Engine copy(deck, random);
        CBlockReader in(bytes);
        ASSERT_TRUE(copy.Load(in));
        ASSERT_TRUE(in.AtEnd());
        ASSERT_EQ(SaveBytes(copy), bytes);
        engine = copy;
    }

    void Move(int seat, bool lead)
    {
        std::vector<CCard> legal;
        for (int i = 0; i < 52; ++i) {
            const CCard c = CCard::FromIndex(i);
            if (engine.GetPlayer(seat)->HasCard(c) && engine.IsLegalPlay(seat, c))
                legal.push_back(c);
        }
        ASSERT_FALSE(legal.empty()) << "seat " << seat << " has no legal card";
        const CCard c = lead ? engine.ChooseLead(seat) : engine.ChooseFollow(seat);
        ASSERT_TRUE(c.IsValid()) << "empty choice, seat " << seat;
        ASSERT_NE(std::find(legal.begin(), legal.end(), c), legal.end()) << "illegal choice";
        ASSERT_EQ(engine.GetTrick()[seat], c);
        ASSERT_FALSE(played[c.Index()]);
        played[c.Index()] = true;
        CheckCards();
        if (everyMove || moves++ == checkAt)
            RoundTrip();
    }

    // Plays the thirteen tricks from the first leader; checks who won each one.
    void PlayTricks(int leader, int trump)
    {
        engine.StartTrick(leader);
        for (int trick = 0; trick < 13; ++trick) {
            for (int k = 0; k < 4; ++k) {
                Move((leader + k) % 4, k == 0);
                if (::testing::Test::HasFatalFailure())
                    return;
            }
            // The highest trump wins, else the highest card of the led suit.
            const CCard* t = engine.GetTrick();
            int best = leader;
            for (int k = 1; k < 4; ++k) {
                const int s = (leader + k) % 4;
                const bool beats = (t[s].suit == t[best].suit && t[s].rank > t[best].rank) ||
                                   (t[s].suit == trump && t[best].suit != trump);
                if (beats)
                    best = s;
            }
            const int before = engine.GetTricks(best);
            ASSERT_EQ(engine.TrickWinner(), best);
            ASSERT_EQ(engine.EndTrick(), best);
            ASSERT_EQ(engine.GetTricks(best), before + 1);
            leader = best;
            ASSERT_EQ(TrickHandOver(engine.GetPlayer(leader)->GetCardCount()), trick == 12);
            if (trick < 12)
                engine.StartTrick(leader);
        }
        int sum = 0;
        for (int s = 0; s < 4; ++s) {
            sum += engine.GetTricks(s);
            ASSERT_EQ(engine.GetPlayer(s)->GetCardCount(), 0);
        }
        ASSERT_EQ(sum, 13);
    }
};

// Damaged copies of a mid-hand block: each is refused without a change, or loads into a
// state from which the computer seats still play only held, legal cards.
template <typename Engine> void CheckDamagedBlocks(uint64_t seed, int rounds)
{
    TrickSim<Engine> sim(seed);
    Engine& e = sim.engine;
    SeatRecord seats[4];
    for (int s = 0; s < 4; ++s)
        seats[s].playerId = seats[s].character = 4 * s % 12 + s % 3;
    e.SetupPlayers(seats);
    e.Deal(1);
    int leader = 2;
    for (int trick = 0; trick < 4; ++trick) {
        e.StartTrick(leader);
        e.ChooseLead(leader);
        for (int k = 1; k < 4; ++k)
            e.ChooseFollow((leader + k) % 4);
        leader = e.EndTrick();
    }
    e.StartTrick(leader);
    e.ChooseLead(leader);
    const std::vector<uint8_t> good = TrickSim<Engine>::SaveBytes(e);
    const int32_t values[] = {-2, -1, 0, 1, 2, 3, 4, 12, 13, 14, 100000};
    for (int round = 0; round < rounds; ++round) {
        std::vector<uint8_t> b = good;
        const int fields = 1 + sim.random.Below(3);
        for (int f = 0; f < fields; ++f)
            game_test::PokeRandomField(b, sim.random, values);
        Engine copy(sim.deck, sim.random);
        copy.SetupPlayers(seats);
        const std::vector<uint8_t> before = TrickSim<Engine>::SaveBytes(copy);
        CBlockReader in(b);
        if (!copy.Load(in)) {
            ASSERT_EQ(TrickSim<Engine>::SaveBytes(copy), before);
            continue;
        }
        // Play out what the loaded state allows.
        int lead = copy.GetLeader();
        for (int trick = 0; trick < 13 && copy.GetPlayer(lead)->GetCardCount() > 0; ++trick) {
            for (int k = 0; k < 4; ++k) {
                const int seat = (lead + k) % 4;
                if (!copy.GetTrick()[seat].IsEmpty() || copy.GetPlayer(seat)->GetCardCount() == 0)
                    continue;
                const CPlayer held = *copy.GetPlayer(seat);
                const bool leads = copy.GetTrick()[lead].IsEmpty();
                const CCard c = leads ? copy.ChooseLead(seat) : copy.ChooseFollow(seat);
                ASSERT_TRUE(held.HasCard(c)) << "round " << round;
            }
            lead = copy.EndTrick();
            copy.StartTrick(lead);
        }
    }
}
