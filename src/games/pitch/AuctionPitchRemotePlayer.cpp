/*
 * Takes one message from the queue and unpacks the coordinator's Auction Pitch rules from it.
 */
#include "games/pitch/AuctionPitchRemotePlayer.h"

#include "net/NetMessage.h"

int CAuctionPitchRemotePlayer::ReceiveRules(int* winningScore, int* lowestDealt, int* smudge,
                                            int* dealerMatch, int* minimumBid, int* stickDealer)
{
    const NetMessage m = Receive();
    if (m.type != MSG_AUCTION_PITCH_RULES)
        return -m.type;
    if (m.rules.size() < 6)
        return -MSG_BAD_FRAME;
    // Reached only with at least six values, so after a failure no output has been touched.
    int* out[6] = {winningScore, lowestDealt, smudge, dealerMatch, minimumBid, stickDealer};
    for (int i = 0; i < 6; ++i)
        *out[i] = m.rules[static_cast<size_t>(i)];
    return 0;
}
