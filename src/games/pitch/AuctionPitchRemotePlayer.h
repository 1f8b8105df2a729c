#pragma once

#include "net/RemotePlayer.h"

// The Auction Pitch reader of a guest: the coordinator's rules.
class CAuctionPitchRemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the six values in the order of the rules message; otherwise minus the type
    // that came instead.
    int ReceiveRules(int* winningScore, int* lowestDealt, int* smudge, int* dealerMatch,
                     int* minimumBid, int* stickDealer);
};
