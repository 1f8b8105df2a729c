/*
 * Copies the seats, the trick, the deck's cards and the one card lying apart from play into a
 * TrickHandView, and lets CheckTrickHand count the finished tricks from it. That count, negative
 * for a hand that does not add up, is then held against the engine's trick totals and the table's
 * own counters. The view points at the local inDeck array, so it must not outlive the call.
 */
#include "games/euchre/EuchreSaveCheck.h"

#include "games/common/TrickSaveCheck.h"
#include "games/euchre/EuchreRules.h"

bool EuchreSaveConsistent(const CEuchreEngine& e, const CommonTableBlock& c)
{
    // The loops below index seats 0 to 3, so any other count ends the check first.
    if (e.GetPlayerCount() != 4)
        return false;
    TrickHandView view;
    bool inDeck[52];
    for (int i = 0; i < 52; ++i)
        inDeck[i] = e.IsInDeck(CCard::FromIndex(i));
    view.inDeck = inDeck;
    for (int s = 0; s < 4; ++s) {
        view.players[s] = e.GetPlayer(s);
        view.sittingOut[s] = e.IsSittingOut(s);
    }
    view.trick = e.GetTrick();
    view.leader = e.GetLeader();
    view.trickSize = EuchreTrickSize(e);
    view.handSize = 5;
    const CCard turned = e.GetTurnedCard();
    if (!turned.IsValid())
        return false;
    const CPlayer* dealer = e.GetPlayer(e.GetDealer());
    if (!dealer)
        return false;
    if (e.IsPickedUp()) {
        // The dealer took the turned card and buried one of the five dealt.
        if (dealer->GetPassedCount() != 1 || dealer->GetReceivedCount() != 0)
            return false;
        const CCard buried = dealer->GetPassedCards()[0];
        if (buried == turned)
            return false;
        // The buried card is the one in no hand and no trick; without a pick-up the turned card
        // takes that place.
        view.apart[0] = buried;
        bool taken = false;
        for (int s = 0; s < 4; ++s)
            taken =
                taken || e.GetPlayer(s)->HasCard(turned) || e.GetPlayer(s)->GetPlayedCount(turned);
        if (!taken || (!dealer->HasCard(turned) && !dealer->GetPlayedCount(turned)))
            return false;
    } else {
        view.apart[0] = turned;
    }
    for (int s = 0; s < 4; ++s)
        if (s != e.GetDealer() || !e.IsPickedUp())
            if (e.GetPlayer(s)->GetPassedCount() != 0 || e.GetPlayer(s)->GetReceivedCount() != 0)
                return false;
    const int tricksDone = CheckTrickHand(view);
    // Five finished tricks would be a hand already over, so four is the most.
    if (tricksDone < 0 || tricksDone > 4)
        return false;
    int taken = 0;
    for (int s = 0; s < 4; ++s)
        taken += e.GetTricks(s);
    if (taken != tricksDone || c.trickCount != e.CardsInTrick())
        return false;
    // Before the first lead nothing lies on the table.
    if (e.GetMaker() < 0 || c.passMode)
        return tricksDone == 0 && c.trickCount == 0;
    return true;
}
