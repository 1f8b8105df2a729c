#pragma once

#include <cstdint>

#include "cards/Block.h"
#include "cards/Card.h"
#include "cards/Random.h"

class CPlayer;

// The dealing deck. Three kinds: 0 the standard 52, 1 nine to ace twice (48),
// 2 ten to ace four times (80). The owner passes in the random generator.
class CDeck
{
public:
    static constexpr int kMaxOrder = 104;
    static constexpr int kBlockSize = 952;

    explicit CDeck(CRandom& random);

    void SetRandom(CRandom& random) { m_random = &random; }
    CRandom& Random() { return *m_random; }

    void SetKind(int kind);
    int GetKind() const { return m_kind; }
    void Shuffle();

    int Deal(CPlayer* player, int count);
    int DealCards(CPlayer* player, CCard* lastCard, int count);
    CCard DrawCard();
    // Lowers the stock count without drawing; returns how many were skipped.
    int SkipCards(int count);
    // The card becomes the next one drawn. False when the order has no room for it.
    bool ReturnToTop(CCard card);
    // Puts a card back at a random depth below the top card of the stock.
    bool InsertAtRandom(CCard card);
    void RemoveRank(int rank);
    void RestoreAllRanks();

    void Save(CBlockWriter& out) const;
    // Reads a deck block; a short or damaged block changes nothing and returns false.
    bool Load(CBlockReader& in);

    int GetRemaining() const { return m_remaining; }
    int GetNext() const { return m_next; }
    int GetSize() const { return m_size; }
    int GetCopies() const { return m_copies; }
    int GetComposition(CCard card) const
    {
        return card.IsValid() ? m_composition[card.Index()] : 0;
    }
    int GetInStock(CCard card) const { return card.IsValid() ? m_inStock[card.Index()] : 0; }
    CCard GetOrderSlot(int slot) const
    {
        return slot >= 0 && slot < kMaxOrder ? m_order[slot] : kEmptyCard;
    }
    // The card the next DrawCard returns, or the empty card.
    CCard PeekNext() const { return m_remaining > 0 ? m_order[m_next] : kEmptyCard; }

private:
    void FillKind(int kind);

    CRandom* m_random;
    uint8_t m_composition[52];
    uint8_t m_inStock[52];
    CCard m_order[kMaxOrder];
    int32_t m_next = 0;
    int32_t m_remaining = 0;
    int32_t m_size = 52;
    int32_t m_copies = 1;
    int32_t m_kind = 0;
};
