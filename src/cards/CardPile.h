#pragma once

#include <vector>

#include "cards/Block.h"
#include "cards/Card.h"

// An ordered stack of cards, bottom first: a discard pile.
class CCardPile
{
public:
    static constexpr int kMaxCards = 104;

    void Push(CCard card) { m_cards.push_back(card); }
    CCard PeekTop() const { return m_cards.empty() ? kEmptyCard : m_cards.back(); }
    CCard PopTop();
    void Clear() { m_cards.clear(); }
    int GetCount() const { return static_cast<int>(m_cards.size()); }
    bool IsEmpty() const { return m_cards.empty(); }
    // 0 is the bottom card.
    CCard GetAt(int index) const
    {
        return index >= 0 && index < GetCount() ? m_cards[index] : kEmptyCard;
    }

    void Save(CBlockWriter& out) const;
    // Replaces the pile with the block's cards; a damaged block changes nothing.
    bool Load(CBlockReader& in);

private:
    std::vector<CCard> m_cards;
};
