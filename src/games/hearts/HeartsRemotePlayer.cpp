/*
 * Takes one message from the guest's queue and unpacks the coordinator's eight Hearts rules into
 * the caller's variables, or returns a nonzero type when something else or a short message came.
 */
#include "games/hearts/HeartsRemotePlayer.h"

#include "net/NetMessage.h"

int CHeartsRemotePlayer::ReceiveRules(int* winningScore, int* deuceLead, int* heartsBrokenBeforeLed,
                                      int* passOptions, int* goTo0, int* shootingAdd26,
                                      int* pointCardsOnFirstTrick, int* quitAfterPoints)
{
    const NetMessage m = Receive();
    if (m.type != MSG_HEARTS_RULES)
        return m.type;
    // Tested before anything is written, so a short message leaves all eight variables as they
    // were. Values beyond the eighth are ignored.
    if (m.rules.size() < 8)
        return MSG_BAD_FRAME;
    int* out[8] = {winningScore, deuceLead,     heartsBrokenBeforeLed,  passOptions,
                   goTo0,        shootingAdd26, pointCardsOnFirstTrick, quitAfterPoints};
    for (int i = 0; i < 8; ++i)
        *out[i] = m.rules[static_cast<size_t>(i)];
    return 0;
}
