#pragma once

#include "net/RemotePlayer.h"

// The Pinochle reader of a guest: the coordinator's rules and the hands, whose bytes
// are copy counts (every card is in the deck two or four times).
class CPinochleRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the game type, the winning score of that type and the count; otherwise the
    // type that came instead.
    int ReceiveRules(int* gameType, int* winningScore, int* count);
    // The local seat whose hand came, with the copies of each card (0..copies); minus the
    // type that came instead, or minus MSG_BAD_FRAME for a count above copies.
    int ReceiveHandCounts(int hand[52], int copies);
};
