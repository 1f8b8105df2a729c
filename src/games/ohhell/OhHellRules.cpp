#include "games/ohhell/OhHellRules.h"

#include <algorithm>

void COhHellRules::Normalise()
{
    startingCards = std::clamp(startingCards, 1, kOhHellMaxCards);
    endingCards = std::clamp(endingCards, 1, kOhHellMaxCards);
    zeroOptions = zeroOptions != 0 ? 1 : 0;
}

int OhHellNextHandSize(int cardsPerHand, int startingCards, int endingCards, bool firstHand)
{
    if (firstHand)
        return startingCards;
    // Stepping toward the ending size (rather than by the sign of ending - starting, the
    // same thing for any size between the two) keeps even a damaged size inside 1..13.
    if (cardsPerHand < endingCards)
        return std::max(cardsPerHand + 1, 1);
    if (cardsPerHand > endingCards)
        return std::min(cardsPerHand - 1, kOhHellMaxCards);
    return cardsPerHand;
}

int OhHellHandScore(int bid, int tricks, int cardsPerHand, int zeroOptions)
{
    if (tricks != bid)
        return 0;
    if (bid > 0)
        return bid + 10;
    return zeroOptions == 1 ? cardsPerHand + 5 : 10;
}

int OhHellGameWinner(const int32_t totals[kOhHellSeats], int handSize, int endingCards)
{
    if (handSize != endingCards)
        return -1;
    int leader = 0;
    bool tie = false;
    for (int seat = 1; seat < kOhHellSeats; ++seat) {
        if (totals[seat] > totals[leader]) {
            leader = seat;
            tie = false;
        } else if (totals[seat] == totals[leader]) {
            tie = true;
        }
    }
    return tie ? -1 : leader;
}
