#pragma once

#include <functional>
#include <memory>

#include "frame/GameTable.h"

using GameTableFactory = std::function<std::unique_ptr<CGameTable>(CMainFrame&)>;

// Which game kinds have a table, and how to make it.
class CGameRegistry
{
public:
    void Register(int kind, GameTableFactory factory);
    bool Has(int kind) const;
    std::unique_ptr<CGameTable> Create(int kind, CMainFrame& frame) const;

private:
    GameTableFactory m_factories[11];
};

// The program's registry, holding every game built into it.
CGameRegistry& GameRegistry();

// Adds each game of the program (one line per game, in GameTables.cpp).
void RegisterBuiltInGameTables(CGameRegistry& registry);
