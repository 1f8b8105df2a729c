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
