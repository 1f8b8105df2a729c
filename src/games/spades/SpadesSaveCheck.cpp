#include "games/spades/SpadesSaveCheck.h"

#include "games/common/TrickSaveCheck.h"
#include "games/common/TrickTable.h"

bool TrumpTrickSaveConsistent(const CTrumpTrickEngine& e, const CommonTableBlock& c)
{
    if (e.GetPlayerCount() != 4)
        return false;
    TrickHandView view;
    for (int s = 0; s < 4; ++s)
        view.players[s] = e.GetPlayer(s);
    view.trick = e.GetTrick();
    int taken = 0;
    for (int s = 0; s < 4; ++s)
        taken += e.GetTricks(s);
    if (c.passMode)
        return taken == 0 && CountOnTrick(view.trick, 4) == 0 && CheckExchange(view.players, 4, 13);
    for (const CPlayer* p : view.players)
        if (p->GetReceivedCount() != 0)
            return false;
    const int tricksDone = CheckTrickHand(view);
    return tricksDone >= 0 && taken == tricksDone && c.trickCount == CountOnTrick(view.trick, 4);
}
