/*
 * Checks a loaded game by counting where each of the 52 cards lies and comparing the counts with
 * the deck's composition, so a missing or doubled card fails it.
 */
#include "games/crazy8/Crazy8SaveCheck.h"

bool Crazy8SaveConsistent(const CCrazy8Engine& e, const CDeck& deck, const CommonTableBlock& c)
{
    if (c.passMode || c.pickupMode || c.selectedCount != 0)
        return false;
    const int n = e.GetPlayerCount();
    // The stock is read below from slots GetNext() to GetNext() + GetRemaining() - 1, so that
    // range has to lie inside the order.
    if (n < 2 || n > 4 || deck.GetRemaining() < 0 || deck.GetNext() < 0 ||
        deck.GetNext() + deck.GetRemaining() > CDeck::kMaxOrder)
        return false;
    int where[52] = {};
    for (int s = 0; s < n; ++s) {
        const CPlayer* p = e.GetPlayer(s);
        if (!p)
            return false;
        for (int i = 0; i < 52; ++i)
            where[i] += p->HasCard(CCard::FromIndex(i)) ? 1 : 0;
    }
    const CCardPile& pile = e.GetDiscardPile();
    if (pile.IsEmpty())
        return false;
    for (int k = 0; k < pile.GetCount(); ++k) {
        const CCard card = pile.GetAt(k);
        // Tested before Index() addresses the 52 counters.
        if (!card.IsValid())
            return false;
        ++where[card.Index()];
    }
    for (int k = 0; k < deck.GetRemaining(); ++k) {
        const CCard card = deck.GetOrderSlot(deck.GetNext() + k);
        if (!card.IsValid())
            return false;
        ++where[card.Index()];
    }
    // With a composition of 1, a card both held and discarded counts 2 and fails.
    for (int i = 0; i < 52; ++i)
        if (where[i] != deck.GetComposition(CCard::FromIndex(i)))
            return false;
    // Cards leave the discard pile only with a new deal, so a card seen played lies there.
    bool onPile[52] = {};
    for (int k = 0; k < pile.GetCount(); ++k)
        onPile[pile.GetAt(k).Index()] = true;
    for (int s = 0; s < n; ++s)
        for (int i = 0; i < 52; ++i)
            if (e.GetPlayer(s)->GetPlayedCount(CCard::FromIndex(i)) && !onPile[i])
                return false;
    return true;
}
