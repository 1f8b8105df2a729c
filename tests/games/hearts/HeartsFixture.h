#pragma once

#include "../common/HandTable.h"
#include "games/hearts/HeartsEngine.h"

// A Hearts table with hands set by hand. Skill 0, 1 or 2 for every seat.
struct HeartsTable : game_test::HandTable<CHeartsEngine>
{
    explicit HeartsTable(int skill = 1) : HandTable(7, skill) { engine.StartHand(3); }
};
