#pragma once

#include "frame/SavedGame.h"
#include "games/hearts/HeartsEngine.h"

// Whether a loaded Hearts hand agrees with itself before the table takes it. During the
// pass every card lies once in a hand or among the cards a computer seat has passed, and
// each seat received what its giver passed; in play every card lies once in a hand or
// among those played, the hands as large as the tricks leave them, and the hand points
// are those of the cards taken.
bool HeartsSaveConsistent(const CHeartsEngine& engine, const CommonTableBlock& common,
                          int passDirection, int passesIn);
