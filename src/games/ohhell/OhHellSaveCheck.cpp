/*
 * Cross-checks a restored engine with the common table block: turned card, trump, hands and trick
 * counts must all fit one moment of a hand.
 */
#include "games/ohhell/OhHellSaveCheck.h"

#include "games/common/TrickSaveCheck.h"
#include "games/common/TrickTable.h"
#include "games/ohhell/OhHellRules.h"

bool OhHellSaveConsistent(const COhHellEngine& e, const CommonTableBlock& c)
{
    if (e.GetPlayerCount() != 4)
        return false;
    TrickHandView view;
    for (int s = 0; s < 4; ++s) {
        view.players[s] = e.GetPlayer(s);
        if (!view.players[s] || view.players[s]->GetReceivedCount() != 0)
            return false;
    }
    // The deal turns a card, whose suit is trump, unless every card was dealt.
    const CCard turned = e.GetTurnedCard();
    // Equality is the mismatch here: a turned card at 13 cards, or none at 12.
    if (turned.IsValid() == OhHellIsNoTrumpHand(e.GetCardsPerHand()) ||
        e.GetTrump() != (turned.IsValid() ? turned.suit : -1))
        return false;
    view.trick = e.GetTrick();
    view.leader = e.GetLeader();
    view.handSize = e.GetCardsPerHand();
    view.apart[0] = e.GetTurnedCard();
    const int tricksDone = CheckTrickHand(view);
    int taken = 0;
    for (int s = 0; s < 4; ++s)
        taken += e.GetTricks(s);
    // A negative tricksDone means the hand check failed; otherwise the seats' tricks must add up
    // to it.
    return tricksDone >= 0 && taken == tricksDone && c.trickCount == CountOnTrick(view.trick, 4);
}
