#pragma once

#include "frame/SavedGame.h"
#include "games/pitch/PitchEngine.h"

// Whether a loaded Auction Pitch hand agrees with itself before the table takes it: every
// card once in a hand or among those played (a card on the trick among them), and the
// hands as large as the tricks leave them.
bool AuctionPitchSaveConsistent(const CAuctionPitchEngine& engine, const CommonTableBlock& common);
