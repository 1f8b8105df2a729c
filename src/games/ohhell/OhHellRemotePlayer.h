#pragma once

#include "net/RemotePlayer.h"

// The Oh Hell reader of a guest: the coordinator's rules.
class COhHellRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the three values in the order of the rules message; otherwise the type that
    // came instead.
    int ReceiveRules(int* startingCards, int* endingCards, int* zeroOptions);
};
