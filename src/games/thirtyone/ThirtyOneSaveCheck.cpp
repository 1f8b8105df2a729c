/*
 * Tests whether a loaded hand fits the turn loop, by holding the engine, the common block and the
 * knock against each other. It changes nothing.
 */
#include "games/thirtyone/ThirtyOneSaveCheck.h"

bool ThirtyOneSaveConsistent(const CThirtyOneEngine& engine, const CommonTableBlock& common,
                             const ThirtyOneKnock& knock)
{
    const int seat = common.currentSeat;
    // The count of four comes first: the loop below uses GetPlayer without a null check.
    if (engine.GetPlayerCount() != 4 || common.dealer != engine.GetDealer() || common.passMode ||
        seat < 0 || seat > 3 || !engine.IsActive(seat) || engine.CountActive() < 2 ||
        (common.pickMode && common.pickupMode))
        return false;
    // With three seats in, 0 to 2 turns pass; without a knock only 0 does.
    if (knock.knocked ? knock.turnsSinceKnock < 0 || knock.turnsSinceKnock >= engine.CountActive()
                      : knock.turnsSinceKnock != 0)
        return false;
    for (int s = 0; s < 4; ++s) {
        const int count = engine.GetPlayer(s)->GetCardCount();
        const bool four = common.pickMode && s == seat;
        // In a turn a seat without lives has been put out and holds nothing.
        if (engine.IsActive(s) ? count != (four ? 4 : 3) : count != 0)
            return false;
    }
    return !((common.pickMode || common.pickupMode) && seat != 0);
}
