#pragma once

#include "../common/HandTable.h"
#include "games/spades/SpadesEngine.h"

// A Spades table with hands set by hand; every seat has the given skill.
struct SpadesTable : game_test::HandTable<CSpadesEngine>
{
    explicit SpadesTable(int skill = 1, int teamPlay = 1) : HandTable(3, skill)
    {
        SpadesRules rules;
        rules.teamPlay = teamPlay;
        engine.ApplyRules(rules);
        engine.StartHand(3);
    }
};

// Offsets in the engine block.
constexpr size_t kBidsAt = 12, kTotalsAt = 28, kHandPointsAt = 44, kTricksAt = 60;
