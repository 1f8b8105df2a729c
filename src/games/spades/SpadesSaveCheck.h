#pragma once

#include "frame/SavedGame.h"
#include "games/spades/SpadesEngine.h"
#include "games/spades/TrumpTrickEngine.h"

// Whether a loaded Whist hand agrees with itself before the table takes it: every card
// once in a hand or among those played, the hands as large as the tricks leave them, the
// tricks taken those played, and the cards on the trick the table's count of them.
bool TrumpTrickSaveConsistent(const CTrumpTrickEngine& engine, const CommonTableBlock& common);

// The same for Spades, where the exchange of a nil bid may be in progress: then every card
// lies once in a hand or on its way to the partner, and the seats that have passed are
// those the bids call on to pass before the human does. Spades are broken only once one
// was played.
bool SpadesSaveConsistent(const CSpadesEngine& engine, const CommonTableBlock& common);
