#pragma once

#include "frame/SavedGame.h"
#include "games/euchre/EuchreEngine.h"

// Whether a loaded Euchre hand agrees with itself before the table takes it: every card of
// the deck in one place (a hand, the tricks, the turned card while it lies up, the
// dealer's buried discard once the turned card was taken), the tricks taken those played,
// the hands as large as the tricks leave them, and the cards on the trick the table's
// count of them.
bool EuchreSaveConsistent(const CEuchreEngine& engine, const CommonTableBlock& common);
