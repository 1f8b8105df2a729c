/*
 * Turns each message taken from the guest's queue into the rules or a move of 31, returning 0 when
 * the outputs are filled and otherwise the received type or MSG_BAD_FRAME.
 */
#include "games/thirtyone/ThirtyOneRemotePlayer.h"

#include "net/NetMessage.h"
#include "net/QueuePump.h"

CThirtyOneRemotePlayer g_thirtyOneRemotePlayer(&g_guestQueue);

int CThirtyOneRemotePlayer::ReceiveRules(int* startingPoints, int* blitzOption)
{
    const NetMessage m = Receive();
    if (m.type != MSG_THIRTYONE_RULES)
        return m.type;
    if (m.rules.size() < 2)
        return MSG_BAD_FRAME;
    *startingPoints = m.rules[0];
    *blitzOption = m.rules[1];
    return 0;
}

// Only MSG_CARD writes value; for the other moves it keeps what the caller put there.
int CThirtyOneRemotePlayer::ReceiveMove(CCard* card, int* value, bool* tookUpcard)
{
    *tookUpcard = false;
    const NetMessage m = Receive();
    switch (m.type) {
    case MSG_CARD:
        *card = m.card;
        *value = m.value;
        return 0;
    case MSG_DRAW:
        *card = m.card;
        return 0;
    case MSG_TAKE_DISCARD:
        *card = m.card;
        *tookUpcard = true;
        return 0;
    case MSG_KNOCK:
        *card = kEmptyCard;
        return 0;
    default:
        return m.type;
    }
}
