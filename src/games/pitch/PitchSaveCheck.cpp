/*
 * Refuses a loaded game unless it has four seats without received cards, then passes the hands,
 * trick and leader to CheckTrickHand, whose negative results also mean refusal.
 */
#include "games/pitch/PitchSaveCheck.h"

#include "games/common/TrickSaveCheck.h"
#include "games/common/TrickTable.h"

bool AuctionPitchSaveConsistent(const CAuctionPitchEngine& e, const CommonTableBlock& c)
{
    if (e.GetPlayerCount() != kPitchSeats)
        return false;
    TrickHandView view;
    for (int s = 0; s < kPitchSeats; ++s) {
        view.players[s] = e.GetPlayer(s);
        if (!view.players[s] || view.players[s]->GetReceivedCount() != 0)
            return false;
    }
    view.trick = e.GetTrick();
    view.leader = e.GetLeader();
    view.handSize = kPitchHandSize;
    view.wholeTrickAllowed = !c.pickMode;
    return CheckTrickHand(view) >= 0;
}
