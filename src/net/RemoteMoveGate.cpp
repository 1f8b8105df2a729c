#include "net/RemoteMoveGate.h"

bool IsRemoteMoveExpected(const RemoteWaitState& wait, int seat, RemoteMove move)
{
    if (seat < 1 || seat > 3 || !wait.remoteSeat[seat])
        return false;
    const bool theirTurn = wait.currentSeat == seat;
    switch (move) {
    case RemoteMove::Card:
        // A Pinochle high bidder names trump with a card of that suit.
        return theirTurn && (wait.waitRemotePlay || wait.waitRemotePickup || wait.waitRemoteTrump);
    case RemoteMove::Ready:
        return theirTurn && (wait.waitRemotePlay || wait.waitRemotePickup);
    case RemoteMove::Choice:
        return theirTurn && (wait.waitRemoteBid || wait.waitRemoteTrump || wait.waitRemotePickup);
    case RemoteMove::ThreeCards:
        return wait.waitRemotePass && wait.passPending[seat];
    }
    return false;
}

bool AreDistinctRealCards(const CCard cards[3])
{
    return cards[0].IsValid() && cards[1].IsValid() && cards[2].IsValid() && cards[0] != cards[1] &&
           cards[0] != cards[2] && cards[1] != cards[2];
}

bool AreDistinctCribCards(const CCard cards[3])
{
    return cards[0].IsValid() && cards[1].IsValid() && cards[0] != cards[1] && cards[2].IsEmpty();
}

bool IsSoundPass(const CPlayer& giver, const CCard cards[3])
{
    return AreDistinctRealCards(cards) && giver.HasCard(cards[0]) && giver.HasCard(cards[1]) &&
           giver.HasCard(cards[2]);
}
