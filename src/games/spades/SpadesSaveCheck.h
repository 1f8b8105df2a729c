#pragma once

#include "frame/SavedGame.h"
#include "games/spades/TrumpTrickEngine.h"

// Whether a loaded Spades or Whist hand agrees with itself before the table takes it:
// while partners exchange cards every card once in a hand or on its way; otherwise every
// card once in a hand or among those played, the hands as large as the tricks leave them,
// the tricks taken those played, and the cards on the trick the table's count of them.
bool TrumpTrickSaveConsistent(const CTrumpTrickEngine& engine, const CommonTableBlock& common);
