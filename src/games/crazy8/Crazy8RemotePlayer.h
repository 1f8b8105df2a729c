#pragma once

#include "net/RemotePlayer.h"

// The Crazy 8's reader of a guest: the coordinator's rules and the moves of the seats.
class CCrazy8RemotePlayer : public CRemotePlayer
{
public:
    using CRemotePlayer::CRemotePlayer;
    // 0 with the five values in the order of the rules message; otherwise the type that
    // came instead, the outputs untouched.
    int ReceiveRules(int* winningScore, int* drawTwo, int* skipNext, int* changeDirections,
                     int* onlyDrawOne);
    // MSG_CARD with the card and the suit named with it, MSG_DRAW with the drawn card (the
    // empty card: the seat passes; the suit untouched), or any other type with the empty
    // card.
    int ReceiveMove(CCard* card, int* suit);
};
