/*
 * Unpacks a rules message by position, in the order CSpadesTable::SendRulesToGuests lists the
 * values, and reports a different or short message by its code.
 */
#include "games/spades/SpadesRemotePlayer.h"

#include "net/NetMessage.h"
#include "net/QueuePump.h"

CSpadesRemotePlayer g_spadesRemotePlayer(&g_guestQueue);

int CSpadesRemotePlayer::ReceiveRules(int* winningScore, int* teamPlay, int* minimumBid,
                                      int* spadeOnFirst, int* nilOptions)
{
    const NetMessage m = Receive();
    if (m.type != MSG_SPADES_RULES)
        return m.type;
    // Tested before the copy, so a short message leaves the caller's values untouched.
    if (m.rules.size() < 5)
        return MSG_BAD_FRAME;
    int* out[5] = {winningScore, teamPlay, minimumBid, spadeOnFirst, nilOptions};
    for (int i = 0; i < 5; ++i)
        *out[i] = m.rules[static_cast<size_t>(i)];
    return 0;
}
