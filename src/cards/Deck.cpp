#include "cards/Deck.h"

#include <algorithm>
#include <cstring>

#include "cards/Player.h"

namespace {

int KindCopies(int kind)
{
    return kind == 0 ? 1 : kind == 1 ? 2 : 4;
}

int KindLowestRank(int kind)
{
    return kind == 0 ? kTwo : kind == 1 ? kNine : kTen;
}

} // namespace

CDeck::CDeck(CRandom& random) : m_random(&random)
{
    std::fill(std::begin(m_order), std::end(m_order), kEmptyCard);
    std::fill(std::begin(m_composition), std::end(m_composition), 1);
    std::fill(std::begin(m_inStock), std::end(m_inStock), 0);
    SetKind(0);
}

void CDeck::FillKind(int kind)
{
    m_kind = (kind == 0 || kind == 1) ? kind : 2;
    m_copies = KindCopies(m_kind);
    const int lowest = KindLowestRank(m_kind);
    m_size = 0;
    for (int i = 0; i < 52; ++i) {
        const bool belongs = (i % 13) >= lowest;
        m_composition[i] = belongs ? static_cast<uint8_t>(m_copies) : 0;
        m_inStock[i] = m_composition[i];
        if (belongs)
            m_size += m_copies;
    }
}

void CDeck::SetKind(int kind)
{
    FillKind(kind);
    Shuffle();
}

void CDeck::Shuffle()
{
    // Deal out every copy of every card that belongs to the deck, in a uniformly random
    // order (Fisher-Yates over the eligible copies), so a shuffle always ends.
    CCard pool[kMaxOrder];
    int count = 0;
    for (int i = 0; i < 52; ++i) {
        if (m_composition[i] == 0)
            continue;
        for (int c = 0; c < m_copies && count < kMaxOrder; ++c)
            pool[count++] = CCard::FromIndex(i);
    }
    for (int i = count - 1; i > 0; --i)
        std::swap(pool[i], pool[m_random->Below(i + 1)]);

    std::fill(std::begin(m_inStock), std::end(m_inStock), 0);
    m_size = count;
    for (int i = 0; i < count; ++i) {
        m_order[i] = pool[i];
        ++m_inStock[pool[i].Index()];
    }
    m_remaining = m_size;
    m_next = 0;
}

int CDeck::Deal(CPlayer* player, int count)
{
    CCard scratch;
    return DealCards(player, &scratch, count);
}

int CDeck::DealCards(CPlayer* player, CCard* lastCard, int count)
{
    CCard last;
    int dealt = 0;
    while (count > 0 && m_remaining > 0) {
        const CCard card = DrawCard();
        last = card;
        if (player)
            player->AddCard(card);
        ++dealt;
        --count;
    }
    if (lastCard)
        *lastCard = last;
    return dealt;
}

CCard CDeck::DrawCard()
{
    if (m_remaining <= 0 || m_next < 0 || m_next >= kMaxOrder)
        return kEmptyCard;
    const CCard card = m_order[m_next];
    ++m_next;
    --m_remaining;
    if (card.IsValid() && m_inStock[card.Index()] > 0)
        --m_inStock[card.Index()];
    return card;
}

int CDeck::SkipCards(int count)
{
    if (count <= 0)
        return 0;
    const int skipped = std::min(count, m_remaining);
    m_remaining -= skipped;
    return skipped;
}

bool CDeck::ReturnToTop(CCard card)
{
    if (!card.IsValid())
        return false;
    if (m_next > 0) {
        --m_next;
    } else {
        // Nothing taken yet: make room by moving the stock one slot up.
        if (m_remaining >= kMaxOrder)
            return false;
        for (int i = m_remaining; i > 0; --i)
            m_order[i] = m_order[i - 1];
    }
    m_order[m_next] = card;
    ++m_remaining;
    ++m_inStock[card.Index()];
    return true;
}

bool CDeck::InsertAtRandom(CCard card)
{
    // The depth is drawn against the stock as it was before the card came back: 1 to
    // remaining - next cards above it. A caller that took more cards than remain
    // gets a depth anywhere below the top instead.
    const int span = m_remaining > m_next ? m_remaining - m_next : m_remaining;
    if (!ReturnToTop(card))
        return false;
    if (span <= 0)
        return true; // the stock held nothing else, so the card is the stock
    // The card now sits on top; move it down under 1..span cards.
    const int depth = 1 + m_random->Below(span);
    for (int i = 0; i < depth; ++i)
        m_order[m_next + i] = m_order[m_next + i + 1];
    m_order[m_next + depth] = card;
    return true;
}

void CDeck::RemoveRank(int rank)
{
    if (rank >= 0 && rank < 13) {
        for (int suit = 0; suit < 4; ++suit) {
            uint8_t& entry = m_composition[suit * 13 + rank];
            if (entry != 0) {
                entry = 0;
                m_size -= m_copies;
            }
        }
    }
    Shuffle();
}

void CDeck::RestoreAllRanks()
{
    // Back to the full deck of the current kind (for the 52-card deck: every card once).
    FillKind(m_kind);
    Shuffle();
}

void CDeck::Save(CBlockWriter& out) const
{
    out.PutBytes(m_composition, 52);
    out.PutBytes(m_inStock, 52);
    for (const CCard& card : m_order)
        out.PutCard(card);
    out.PutInt32(m_next);
    out.PutInt32(m_remaining);
    out.PutInt32(m_size);
    out.PutInt32(m_copies);
}

bool CDeck::Load(CBlockReader& in)
{
    uint8_t composition[52];
    uint8_t inStock[52];
    CCard order[kMaxOrder];
    in.Bytes(composition, 52);
    in.Bytes(inStock, 52);
    for (CCard& card : order)
        card = in.Card();
    const int32_t next = in.Int32();
    const int32_t remaining = in.Int32();
    const int32_t size = in.Int32();
    const int32_t copies = in.Int32();
    if (!in.Ok())
        return false;

    bool ok = (copies == 1 || copies == 2 || copies == 4) && size >= 0 && size <= kMaxOrder &&
              next >= 0 && remaining >= 0 && next <= kMaxOrder && remaining <= kMaxOrder - next;
    for (int i = 0; ok && i < 52; ++i)
        ok = composition[i] <= copies && inStock[i] <= copies;
    for (int i = 0; ok && i < kMaxOrder; ++i)
        ok = IsValidOrEmpty(order[i]);
    for (int i = next; ok && i < next + remaining; ++i)
        ok = order[i].IsValid();
    if (!ok) {
        in.Fail();
        return false;
    }

    std::memcpy(m_composition, composition, 52);
    std::memcpy(m_inStock, inStock, 52);
    std::copy(std::begin(order), std::end(order), m_order);
    m_next = next;
    m_remaining = remaining;
    m_size = size;
    m_copies = copies;
    return true;
}
