#include "games/spades/SpadesSaveCheck.h"

#include "games/common/TrickSaveCheck.h"
#include "games/common/TrickTable.h"
#include "games/spades/SpadesRules.h"

namespace {

bool CheckTrumpTrick(const CTrumpTrickEngine& e, const CommonTableBlock& c, const bool passed[4])
{
    if (e.GetPlayerCount() != 4)
        return false;
    TrickHandView view;
    for (int s = 0; s < 4; ++s)
        view.players[s] = e.GetPlayer(s);
    view.trick = e.GetTrick();
    view.leader = e.GetLeader();
    int taken = 0;
    for (int s = 0; s < 4; ++s)
        taken += e.GetTricks(s);
    if (c.passMode) {
        // Partners pass to one another.
        const int receiver[4] = {2, 3, 0, 1};
        return passed && taken == 0 && CountOnTrick(view.trick, 4) == 0 &&
               CheckExchange(view.players, 4, 13, passed, receiver);
    }
    for (const CPlayer* p : view.players)
        if (p->GetReceivedCount() != 0)
            return false;
    const int tricksDone = CheckTrickHand(view);
    return tricksDone >= 0 && taken == tricksDone && c.trickCount == CountOnTrick(view.trick, 4);
}

} // namespace

bool TrumpTrickSaveConsistent(const CTrumpTrickEngine& e, const CommonTableBlock& c)
{
    // Whist has no exchange.
    return CheckTrumpTrick(e, c, nullptr);
}

bool SpadesSaveConsistent(const CSpadesEngine& e, const CommonTableBlock& c)
{
    if (e.GetPlayerCount() != 4)
        return false;
    // The human chooses its three cards only when its pair's bids call for an exchange;
    // by then seats 1 and 3 have made theirs when their bids call for one, and seat 2
    // passes only after the human.
    const bool pair02 = SpadesPairExchanges(e.GetBid(0), e.GetBid(2), e.GetNilOptions());
    const bool pair13 = SpadesPairExchanges(e.GetBid(1), e.GetBid(3), e.GetNilOptions());
    if (c.passMode && !pair02)
        return false;
    const bool passed[4] = {false, pair13, false, pair13};
    if (!CheckTrumpTrick(e, c, passed))
        return false;
    const CPlayer* players[4] = {e.GetPlayer(0), e.GetPlayer(1), e.GetPlayer(2), e.GetPlayer(3)};
    // Spades are never broken before one is played.
    return !e.AreSpadesBroken() || AnyPlayedInSuit(players, 4, kSpades);
}
