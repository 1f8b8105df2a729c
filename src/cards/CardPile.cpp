/*
 * Takes cards off a pile and stores it as a count followed by its cards.
 */
#include "cards/CardPile.h"

CCard CCardPile::PopTop()
{
    if (m_cards.empty())
        return kEmptyCard;
    const CCard top = m_cards.back();
    m_cards.pop_back();
    return top;
}

void CCardPile::Save(CBlockWriter& out) const
{
    out.PutInt32(GetCount());
    for (const CCard& card : m_cards)
        out.PutCard(card);
}

bool CCardPile::Load(CBlockReader& in)
{
    const int32_t count = in.Int32();
    // The count must pass before it sizes the vector, or a negative number would ask for a huge
    // one.
    if (!in.Ok() || !in.Check(count >= 0 && count <= kMaxCards))
        return false;
    std::vector<CCard> cards(count);
    for (CCard& card : cards) {
        card = in.Card();
        if (!in.Ok() || !in.Check(card.IsValid()))
            return false;
    }
    m_cards = std::move(cards);
    return true;
}
