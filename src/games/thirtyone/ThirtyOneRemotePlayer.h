#pragma once

#include "net/RemotePlayer.h"

// The 31 reader of a guest: the coordinator's rules and its reports of the other seats'
// pickups and knocks.
class CThirtyOneRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the starting points and blitz option; otherwise the type that came instead.
    int ReceiveRules(int* startingPoints, int* blitzOption);
    // 0 for a discard or a drawn card (MSG_CARD, MSG_DRAW), a taken upcard
    // (MSG_TAKE_DISCARD, tookUpcard set) or a knock or stand (MSG_KNOCK, the empty card);
    // otherwise the type that came instead.
    int ReceiveMove(CCard* card, int* value, bool* tookUpcard);
};

// Reads the guest's inbound queue.
extern CThirtyOneRemotePlayer g_thirtyOneRemotePlayer;
