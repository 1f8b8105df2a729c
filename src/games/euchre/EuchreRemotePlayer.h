#pragma once

#include "net/RemotePlayer.h"

// The Euchre reader of a guest: the coordinator's rules.
class CEuchreRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the three values in the order of the rules message; otherwise the type that
    // came instead.
    int ReceiveRules(int* winningScore, int* teamPlay, int* deckSize);
};
