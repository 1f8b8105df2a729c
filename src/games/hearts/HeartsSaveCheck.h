#pragma once

#include "frame/SavedGame.h"
#include "games/hearts/HeartsEngine.h"

// Whether a loaded Hearts hand agrees with itself before the table takes it. During the
// pass every computer seat has passed, the human not yet, every card lies once in a hand
// or among the cards passed, and each seat received what its giver passed; in play every
// card lies once in a hand or among those played, the hands as large as the tricks leave
// them, the hand points those of the cards taken, hearts broken once one was played and
// the first trick over once a trick was taken.
bool HeartsSaveConsistent(const CHeartsEngine& engine, const CommonTableBlock& common,
                          int passDirection, int passesIn);
