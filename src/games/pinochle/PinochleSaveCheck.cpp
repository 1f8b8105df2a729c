/*
 * Counts the copies of each card over the four seats and compares held plus played copies with
 * what the deck contains.
 */
#include "games/pinochle/PinochleSaveCheck.h"

#include "games/pinochle/PinochleRules.h"

bool PinochleSaveConsistent(const CPinochleEngine& e, const CommonTableBlock& c)
{
    if (c.passMode || c.pickupMode || !e.HasPlayers() ||
        e.GetMinimumBid() != PinochleMinimumBid(e.GetGameType()))
        return false;
    const int copies = e.GetPlayer(0)->GetCopiesPerCard();
    if (copies != 2 && copies != 4)
        return false;
    const int lowest = copies == 2 ? kNine : kTen;
    for (int i = 0; i < 52; ++i) {
        const CCard card = CCard::FromIndex(i);
        const int played = e.GetPlayer(0)->GetPlayedCount(card);
        int held = 0;
        for (int s = 0; s < 4; ++s) {
            const CPinochlePlayer* p = e.GetPlayer(s);
            if (p->GetCopiesPerCard() != copies || p->GetPlayedCount(card) != played)
                return false;
            held += p->HasCard(card);
        }
        // In a two-copy deck, a nine with one copy held and one played gives 1 + 1 = 2 and passes,
        // while an eight must give 0.
        if (held + played != (card.rank >= lowest ? copies : 0))
            return false;
    }
    return true;
}
