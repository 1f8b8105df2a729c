#include "games/hearts/HeartsSaveCheck.h"

#include "games/common/TrickSaveCheck.h"
#include "games/common/TrickTable.h"
#include "games/hearts/HeartsRules.h"

namespace {

int CardPoints(CCard c)
{
    return c.suit == kHearts ? 1 : c == CHeartsEngine::kQueenOfSpades ? 13 : 0;
}

// Alone, every computer seat has passed before the table waits for the human's three
// cards, and the human's pass is the one still to come.
bool PassConsistent(const CHeartsEngine& e, int direction, int passesIn)
{
    if (direction < kPassLeft || direction > kPassRight || CountOnTrick(e.GetTrick(), 4) != 0 ||
        passesIn != 3 || !e.IsFirstTrick() || e.IsHeartsBroken())
        return false;
    const CPlayer* players[4];
    bool passed[4];
    int receiver[4];
    for (int s = 0; s < 4; ++s) {
        players[s] = e.GetPlayer(s);
        passed[s] = s != 0;
        receiver[s] = HeartsPassTarget(s, direction);
        if (e.GetHandPoints(s) != 0)
            return false;
    }
    return CheckExchange(players, 4, 13, passed, receiver);
}

} // namespace

bool HeartsSaveConsistent(const CHeartsEngine& e, const CommonTableBlock& c, int passDirection,
                          int passesIn)
{
    if (e.GetPlayerCount() != 4)
        return false;
    if (c.passMode)
        return PassConsistent(e, passDirection, passesIn);
    TrickHandView view;
    for (int s = 0; s < 4; ++s) {
        view.players[s] = e.GetPlayer(s);
        if (view.players[s]->GetReceivedCount() != 0)
            return false;
    }
    view.trick = e.GetTrick();
    view.leader = e.GetLeader();
    const int tricksDone = CheckTrickHand(view);
    // Hearts are broken once one is played, and the first trick lasts until it is taken.
    if (tricksDone < 0 || e.IsHeartsBroken() != AnyPlayedInSuit(view.players, 4, kHearts) ||
        e.IsFirstTrick() != (tricksDone == 0))
        return false;
    // The points of the tricks taken: every card played but those still on the trick.
    int taken = 0;
    for (int i = 0; i < 52; ++i) {
        const CCard card = CCard::FromIndex(i);
        bool played = false;
        for (int s = 0; s < 4 && !played; ++s)
            played = e.GetPlayer(s)->GetPlayedCount(card) != 0;
        bool onTrick = false;
        for (int s = 0; s < 4; ++s)
            onTrick = onTrick || e.GetTrick()[s] == card;
        if (played && !onTrick)
            taken += CardPoints(card);
    }
    int points = 0;
    for (int s = 0; s < 4; ++s)
        points += e.GetHandPoints(s);
    return points == taken;
}
