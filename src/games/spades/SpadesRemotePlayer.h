#pragma once

#include "net/RemotePlayer.h"

// The Spades reader of a guest: the coordinator's rules.
class CSpadesRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the five values; otherwise the type that came instead.
    int ReceiveRules(int* winningScore, int* teamPlay, int* minimumBid, int* spadeOnFirst,
                     int* nilOptions);
};

// Reads the guest's inbound queue.
extern CSpadesRemotePlayer g_spadesRemotePlayer;
