/*
 * Reads one message and fills the three values only from a complete rules message; otherwise they
 * stay untouched.
 */
#include "games/euchre/EuchreRemotePlayer.h"

#include "net/NetMessage.h"

int CEuchreRemotePlayer::ReceiveRules(int* winningScore, int* teamPlay, int* deckSize)
{
    const NetMessage m = Receive();
    if (m.type != MSG_EUCHRE_RULES)
        return m.type;
    if (m.rules.size() < 3)
        return MSG_BAD_FRAME;
    *winningScore = m.rules[0];
    *teamPlay = m.rules[1];
    *deckSize = m.rules[2];
    return 0;
}
