/*
 * Builds each shared object on its first call, the generator before the deck.
 */
#include "app/TheDeck.h"

#include <chrono>

CRandom& theRandom()
{
    static CRandom random(
        static_cast<uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    return random;
}

CDeck& theDeck()
{
    static CDeck deck(theRandom());
    return deck;
}
