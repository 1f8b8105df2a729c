/*
 * Takes the next message off the queue and unpacks it into plain outputs, so callers branch on a
 * returned type instead of handling messages themselves.
 */
#include "games/crazy8/Crazy8RemotePlayer.h"

#include "net/NetMessage.h"

int CCrazy8RemotePlayer::ReceiveRules(int* winningScore, int* drawTwo, int* skipNext,
                                      int* changeDirections, int* onlyDrawOne)
{
    const NetMessage m = Receive();
    if (m.type != MSG_CRAZY8_RULES)
        return m.type;
    // Checked before the loop, so a short message leaves the outputs unwritten.
    if (m.rules.size() < 5)
        return MSG_BAD_FRAME;
    int* out[5] = {winningScore, drawTwo, skipNext, changeDirections, onlyDrawOne};
    for (int i = 0; i < 5; ++i)
        *out[i] = m.rules[static_cast<size_t>(i)];
    return 0;
}

int CCrazy8RemotePlayer::ReceiveMove(CCard* card, int* suit)
{
    const NetMessage m = Receive();
    switch (m.type) {
    case MSG_CARD:
        *card = m.card;
        *suit = m.value;
        return MSG_CARD;
    case MSG_DRAW:
        *card = m.card;
        return MSG_DRAW;
    // Emptying the card keeps one from an earlier read out of use.
    default:
        *card = kEmptyCard;
        return m.type;
    }
}
