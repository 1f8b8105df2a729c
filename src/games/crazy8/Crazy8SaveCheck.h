#pragma once

#include "cards/Deck.h"
#include "frame/SavedGame.h"
#include "games/crazy8/Crazy8Engine.h"

// Whether a loaded Crazy 8's game agrees with itself before the table takes it: every card
// of the deck once, in a hand, on the discard pile or in the stock, every card a seat saw
// played on the discard pile, and the table waiting in the one mode a Crazy 8's turn has
// (never the pass or pickup mode of other games). `deck` is the stock the engine was
// loaded with.
bool Crazy8SaveConsistent(const CCrazy8Engine& engine, const CDeck& deck,
                          const CommonTableBlock& common);
