#include "games/cribbage/CribbageSaveCheck.h"

bool CribbageSaveConsistent(const CCribbageEngine& e, const CDeck& deck, const CommonTableBlock& c)
{
    if (c.pickMode && c.passMode)
        return false;
    if (deck.GetKind() != 0 || deck.GetSize() != 52 || deck.GetRemaining() < 0 ||
        deck.GetNext() < 0 || deck.GetNext() + deck.GetRemaining() > CDeck::kMaxOrder)
        return false;
    int where[52] = {};
    const CPlayer* places[3] = {e.GetHand(0), e.GetHand(1), &e.GetCrib()};
    for (const CPlayer* p : places) {
        if (!p)
            return false;
        for (int i = 0; i < 52; ++i) {
            const CCard card = CCard::FromIndex(i);
            where[i] += p->HasCard(card) ? 1 : 0;
        }
    }
    // A pegged card is in the played set of the hand that played it, seen from one place;
    // the starter is noted there too when it is cut.
    const CCard starter = e.GetStarter();
    for (int i = 0; i < 52; ++i) {
        const CCard card = CCard::FromIndex(i);
        if (card != starter &&
            (e.GetHand(0)->GetPlayedCount(card) || e.GetHand(1)->GetPlayedCount(card)))
            ++where[i];
    }
    if (starter.IsValid())
        ++where[starter.Index()];
    else if (!starter.IsEmpty())
        return false;
    for (int k = 0; k < deck.GetRemaining(); ++k) {
        const CCard card = deck.GetOrderSlot(deck.GetNext() + k);
        if (!card.IsValid())
            return false;
        ++where[card.Index()];
    }
    for (int w : where)
        if (w != 1)
            return false;
    // The cards of the count in progress were pegged in this hand.
    for (int k = 0; k < e.GetSequenceLength(); ++k) {
        const CCard card = e.GetSequence()[k];
        if (!card.IsValid() || card == starter ||
            !(e.GetHand(0)->GetPlayedCount(card) || e.GetHand(1)->GetPlayedCount(card)))
            return false;
    }
    return true;
}
