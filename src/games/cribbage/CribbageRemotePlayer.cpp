/*
 * Receives one message and writes both outputs only when it is a rules message carrying at least
 * two values.
 */
#include "games/cribbage/CribbageRemotePlayer.h"

#include "net/NetMessage.h"

int CCribbageRemotePlayer::ReceiveRules(int* boardOption, int* cribbageOptions)
{
    const NetMessage m = Receive();
    if (m.type != MSG_CRIBBAGE_RULES)
        return m.type;
    if (m.rules.size() < 2)
        return MSG_BAD_FRAME;
    *boardOption = m.rules[0];
    *cribbageOptions = m.rules[1];
    return 0;
}
