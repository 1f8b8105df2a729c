/*
 * Unpacks the rules message into three values; the outputs are written only on success, so a
 * caller's values survive any other result.
 */
#include "games/ohhell/OhHellRemotePlayer.h"

#include "net/NetMessage.h"

int COhHellRemotePlayer::ReceiveRules(int* startingCards, int* endingCards, int* zeroOptions)
{
    const NetMessage m = Receive();
    if (m.type != MSG_OHHELL_RULES)
        return m.type;
    if (m.rules.size() < 3)
        return MSG_BAD_FRAME;
    *startingCards = m.rules[0];
    *endingCards = m.rules[1];
    *zeroOptions = m.rules[2];
    return 0;
}
