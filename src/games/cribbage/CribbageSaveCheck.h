#pragma once

#include "cards/Deck.h"
#include "frame/SavedGame.h"
#include "games/cribbage/CribbageEngine.h"

// Whether a loaded Cribbage hand agrees with itself before the table takes it: every card
// of the deck once, in a hand, in the crib, pegged, as the starter or in the stock (a
// stock with cards missing is refused), and the table waiting in one mode only. `deck` is
// the stock the engine was loaded with.
bool CribbageSaveConsistent(const CCribbageEngine& engine, const CDeck& deck,
                            const CommonTableBlock& common);
