#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "cards/Player.h"

namespace vantrell_test {

// The first card a seat holds, or the empty card.
inline CCard AnyHeldCard(const CPlayer& p)
{
    for (int i = 0; i < 52; ++i)
        if (p.HasCard(CCard::FromIndex(i)))
            return CCard::FromIndex(i);
    return kEmptyCard;
}

// The file with the int32 at `at` replaced.
inline std::vector<uint8_t> WithInt32(std::vector<uint8_t> b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
}

// Damage to the cards themselves, each of which a field-by-field check lets through.
inline void DropACard(CPlayer& p)
{
    p.RemoveCard(AnyHeldCard(p));
}
inline void MoveACard(CPlayer& from, CPlayer& to)
{
    const CCard c = AnyHeldCard(from);
    from.RemoveCard(c);
    to.AddCard(c);
}
inline void MarkAHeldCardPlayed(CPlayer& p)
{
    p.NoteCardPlayed(AnyHeldCard(p));
}

} // namespace vantrell_test

namespace vantrell_test {

// A card no seat holds or has seen played, other than `besides`: one left in the stock.
template <class Engine> CCard CardNobodyHas(const Engine& e, CCard besides = kEmptyCard)
{
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        bool used = c == besides;
        for (int s = 0; s < 4 && !used; ++s)
            used = e.GetPlayer(s)->HasCard(c) || e.GetPlayer(s)->GetPlayedCount(c);
        if (!used)
            return c;
    }
    return kEmptyCard;
}

// The file with a card written at `at` (suit, then rank).
inline std::vector<uint8_t> WithCard(const std::vector<uint8_t>& b, size_t at, CCard c)
{
    return WithInt32(WithInt32(b, at, c.suit), at + 4, c.rank);
}

} // namespace vantrell_test

#include <gtest/gtest.h>

#include "cards/Deck.h"
#include "cards/Random.h"
#include "frame/SavedGame.h"

namespace vantrell_test {

// What a sweep of damaged variants found.
struct VariantSweep
{
    int variants = 0;
    int accepted = 0;
    int playedOut = 0;
};

// Every int32 of a good file's engine and common blocks set to its neighbours and to 0 and
// 1 in turn. Each variant the game's whole-state check takes must play on to the end of the
// hand: `play` (engine, common block, the bytes after it) gives false when it has nothing
// to play from that phase and fails the test where the hand cannot end.
template <class Engine, class Check, class Play>
VariantSweep SweepDamagedVariants(const std::vector<uint8_t>& good, int kind, Check check,
                                  Play play)
{
    VariantSweep sweep;
    const size_t end = good.size() >= 4 ? good.size() - 3 : 0;
    for (size_t at = 9; at < end; at += 4) {
        int32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<int32_t>(static_cast<uint32_t>(good[at + static_cast<size_t>(i)])
                                      << (8 * i));
        for (int32_t to : {v + 1, v - 1, 0, 1}) {
            if (to == v)
                continue;
            const std::vector<uint8_t> bytes = WithInt32(good, at, to);
            ++sweep.variants;
            CBlockReader in(bytes);
            CRandom random(1);
            CDeck deck(random);
            Engine engine(deck, random);
            CommonTableBlock common;
            if (!ReadSavedGameHeader(in, kind) || !engine.Load(in) ||
                !ReadCommonBlock(in, common) || !check(engine, deck, common, in))
                continue;
            ++sweep.accepted;
            SCOPED_TRACE(testing::Message() << "int32 at " << at << " set to " << to);
            if (play(engine, common))
                ++sweep.playedOut;
            if (testing::Test::HasFailure())
                return sweep;
        }
    }
    return sweep;
}

} // namespace vantrell_test
