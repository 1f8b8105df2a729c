#pragma once

#include "frame/SavedGame.h"
#include "games/thirtyone/ThirtyOneEngine.h"
#include "games/thirtyone/ThirtyOneRules.h"

// Whether a loaded 31 hand (the engine's own check passed) is at a turn the table can play
// on from: the seat to act in the game, two seats or more still in, each seat in the game
// holding three cards (four for the local player between its pickup and its discard), a
// seat without lives holding none, and the knock's count of turns less than the seats in.
bool ThirtyOneSaveConsistent(const CThirtyOneEngine& engine, const CommonTableBlock& common,
                             const ThirtyOneKnock& knock);
