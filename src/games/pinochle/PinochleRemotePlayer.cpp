/*
 * Takes one message per call and turns it into rules or a hand, filling the outputs only once the
 * message has passed its checks.
 */
#include "games/pinochle/PinochleRemotePlayer.h"

#include "net/NetMessage.h"

int CPinochleRemotePlayer::ReceiveRules(int* gameType, int* winningScore, int* count)
{
    const NetMessage m = Receive();
    if (m.type != MSG_PINOCHLE_RULES)
        return m.type;
    if (m.rules.size() < 3)
        return MSG_BAD_FRAME;
    *gameType = m.rules[0];
    *winningScore = m.rules[1];
    *count = m.rules[2];
    return 0;
}

int CPinochleRemotePlayer::ReceiveHandCounts(int hand[52], int copies)
{
    const NetMessage m = Receive();
    // Negated because results from 0 up are seats here, whereas ReceiveRules keeps 0 for success.
    if (m.type != MSG_HAND)
        return -m.type;
    const int seat = ToLocalSeat(m.value);
    if (seat < 0)
        return -MSG_BAD_FRAME;
    for (uint8_t b : m.hand)
        if (b > copies)
            return -MSG_BAD_FRAME;
    for (int i = 0; i < 52; ++i)
        hand[i] = m.hand[static_cast<size_t>(i)];
    return seat;
}
