#pragma once

#include "frame/SavedGame.h"
#include "games/pinochle/PinochleEngine.h"

// Whether a loaded Pinochle hand agrees with itself before the table takes it: every copy
// of every card of the deck once, in a hand or played (each seat having seen the same
// plays), no card outside the deck, the minimum bid the one the game type has (no rules
// dialog sets another), and the table waiting in no mode a Pinochle hand never uses.
bool PinochleSaveConsistent(const CPinochleEngine& engine, const CommonTableBlock& common);
