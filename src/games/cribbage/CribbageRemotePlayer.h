#pragma once

#include "net/RemotePlayer.h"

// The Cribbage reader of a guest: the coordinator's rules.
class CCribbageRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the board and the game length of the rules message; otherwise the type that
    // came instead.
    int ReceiveRules(int* boardOption, int* cribbageOptions);
};
