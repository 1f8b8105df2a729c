#pragma once

#include "net/RemotePlayer.h"

// The Hearts reader of a guest: the coordinator's rules.
class CHeartsRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the eight values in the order of the rules message; otherwise the type that
    // came instead.
    int ReceiveRules(int* winningScore, int* deuceLead, int* heartsBrokenBeforeLed,
                     int* passOptions, int* goTo0, int* shootingAdd26, int* pointCardsOnFirstTrick,
                     int* quitAfterPoints);
};
