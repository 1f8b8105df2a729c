#pragma once

#include "cards/Deck.h"
#include "cards/Random.h"

// The program's one random generator and deck, seeded from the time of day at first use.
// Pure code never reaches these: the table flows pass them to the engines.
CRandom& theRandom();
CDeck& theDeck();
