/*
 * Takes one message from the guest's queue and unpacks the Whist rules, leaving both outputs
 * untouched unless the message is complete.
 */
#include "games/whist/WhistRemotePlayer.h"

#include "net/NetMessage.h"
#include "net/QueuePump.h"

CWhistRemotePlayer g_whistRemotePlayer(&g_guestQueue);

int CWhistRemotePlayer::ReceiveRules(int* winningScore, int* teamPlay)
{
    const NetMessage m = Receive();
    if (m.type != MSG_WHIST_RULES)
        return m.type;
    if (m.rules.size() < 2)
        return MSG_BAD_FRAME;
    *winningScore = m.rules[0];
    *teamPlay = m.rules[1];
    return 0;
}
