#pragma once

#include "net/RemotePlayer.h"

// The Whist reader of a guest: the coordinator's rules.
class CWhistRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the winning score and team play; otherwise the type that came instead.
    int ReceiveRules(int* winningScore, int* teamPlay);
};

// Reads the guest's inbound queue.
extern CWhistRemotePlayer g_whistRemotePlayer;
