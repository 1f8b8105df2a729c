#pragma once

#include "frame/SavedGame.h"
#include "games/ohhell/OhHellEngine.h"

// Whether a loaded Oh Hell hand agrees with itself before the table takes it: every card
// once in a hand, among those played or as the turned trump card, the hands as large as
// the tricks leave them, the tricks taken those played, and the trump the suit of the
// turned card (no card turned and no trump in a hand of all 52 cards).
bool OhHellSaveConsistent(const COhHellEngine& engine, const CommonTableBlock& common);
