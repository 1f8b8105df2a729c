/*
 * Cross-checks the card records of several players against one another and against the cards on
 * the table. The trick check tallies which cards are held and played, then tests the cards apart,
 * the trick and its order, and last the hand sizes; each stage relies on what the earlier ones
 * have ruled out. The exchange check covers the time before play, when passed cards are counted
 * with their receivers. Nothing is changed by either check.
 */
#include "games/common/TrickSaveCheck.h"

int CheckTrickHand(const TrickHandView& v)
{
    // These limits protect what follows: the view's arrays have four entries, and trickSize is
    // later a divisor.
    if (v.seats < 2 || v.seats > 4 || !v.trick || v.trickSize < 1 || v.handSize < 0)
        return -1;
    int held[52] = {};
    bool played[52] = {};
    int playedCount = 0;
    for (int s = 0; s < v.seats; ++s) {
        const CPlayer* p = v.players[s];
        if (!p)
            return -1;
        for (int i = 0; i < 52; ++i) {
            const CCard c = CCard::FromIndex(i);
            held[i] += p->HasCard(c) ? 1 : 0;
            // Several seats may report the same played card, so it is counted once however many
            // do.
            if (p->GetPlayedCount(c) && !played[i]) {
                played[i] = true;
                ++playedCount;
            }
        }
    }
    for (int i = 0; i < 52; ++i) {
        const bool used = held[i] > 0 || played[i];
        if (held[i] > 1 || (held[i] && played[i]) || (used && v.inDeck && !v.inDeck[i]))
            return -1;
    }
    for (const CCard& c : v.apart)
        if (c.IsValid() &&
            (held[c.Index()] || played[c.Index()] || (v.inDeck && !v.inDeck[c.Index()])))
            return -1;
    if (v.apart[0].IsValid() && v.apart[0] == v.apart[1])
        return -1;
    int onTrick = 0;
    bool onTrickSeen[52] = {};
    for (int s = 0; s < v.seats; ++s) {
        const CCard c = v.trick[s];
        if (c.IsEmpty())
            continue;
        // A card on the trick must already be among the played ones, and only once. This also
        // keeps playedCount - onTrick from going negative below.
        if (!c.IsValid() || !played[c.Index()] || onTrickSeen[c.Index()] || v.sittingOut[s])
            return -1;
        onTrickSeen[c.Index()] = true;
        ++onTrick;
    }
    if (onTrick > v.trickSize || (onTrick == v.trickSize && !v.wholeTrickAllowed))
        return -1;
    // The range check must precede the modulo walk below. A leader who sits out is refused only
    // once a card lies on the trick.
    if (v.leader < 0 || v.leader >= v.seats || (onTrick && v.sittingOut[v.leader]))
        return -1;
    bool gap = false;
    for (int k = 0; k < v.seats; ++k) {
        const int s = (v.leader + k) % v.seats;
        if (v.sittingOut[s])
            continue;
        const bool empty = v.trick[s].IsEmpty();
        if (gap && !empty)
            return -1;
        gap = gap || empty;
    }
    // The cards on the table, a whole trick too, are not yet among the tricks done.
    const int before = playedCount - onTrick;
    if (before % v.trickSize != 0)
        return -1;
    // With 22 cards played, 2 of them on the trick and tricks of 4, before is 20 and 5 tricks are
    // done. From a hand of 13, a seat with a card on the trick must hold 7 and the other playing
    // seats 8.
    const int tricksDone = before / v.trickSize;
    for (int s = 0; s < v.seats; ++s) {
        const int expected =
            v.sittingOut[s] ? v.handSize : v.handSize - tricksDone - (v.trick[s].IsValid() ? 1 : 0);
        if (expected < 0 || v.players[s]->GetCardCount() != expected)
            return -1;
    }
    return tricksDone;
}

// Needs at most four seats, the size of owed, and passes only when all 52 cards are accounted for.
// Cards passed are counted through the receiver's list, not the giver's, or they would appear
// twice.
bool CheckExchange(const CPlayer* const players[], int seats, int handSize, const bool passed[],
                   const int receiver[])
{
    int where[52] = {};
    int owed[4] = {};
    for (int s = 0; s < seats; ++s) {
        const CPlayer* p = players[s];
        if (!p || p->GetCardCount() + p->GetPassedCount() != handSize ||
            p->GetPassedCount() != (passed[s] ? 3 : 0) || receiver[s] < 0 || receiver[s] >= seats ||
            receiver[s] == s)
            return false;
        if (passed[s])
            owed[receiver[s]] += 3;
        for (int i = 0; i < 52; ++i) {
            const CCard c = CCard::FromIndex(i);
            where[i] += p->HasCard(c) ? 1 : 0;
            if (p->GetPlayedCount(c))
                return false;
        }
        for (int k = 0; k < p->GetReceivedCount(); ++k)
            ++where[p->GetReceivedCards()[k].Index()];
    }
    for (int w : where)
        if (w != 1)
            return false;
    // Each pass lies with its receiver, and a receiver holds only what was passed to it.
    for (int s = 0; s < seats; ++s) {
        // The counts must match as well as the cards: a seat that two others pass to must hold
        // exactly 6, which rules out a received card that nobody gave.
        if (players[s]->GetReceivedCount() != owed[s])
            return false;
        if (!passed[s])
            continue;
        const CPlayer* to = players[receiver[s]];
        for (int k = 0; k < 3; ++k) {
            const CCard c = players[s]->GetPassedCards()[k];
            bool found = false;
            for (int j = 0; j < to->GetReceivedCount() && !found; ++j)
                found = to->GetReceivedCards()[j] == c;
            if (!found)
                return false;
        }
    }
    return true;
}

bool AnyPlayedInSuit(const CPlayer* const players[], int seats, int suit)
{
    for (int s = 0; s < seats; ++s)
        if (players[s] && players[s]->CountPlayedInSuit(suit) != 0)
            return true;
    return false;
}
