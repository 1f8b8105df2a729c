/*
 * Keeps one table factory per game kind and makes tables on request, with one shared registry that
 * is filled on first use.
 */
#include "frame/GameRegistry.h"

#include "frame/Commands.h"
#include "frame/SavedGame.h"

void CGameRegistry::Register(int kind, GameTableFactory factory)
{
    if (IsGameKind(kind))
        m_factories[kind] = std::move(factory);
}

bool CGameRegistry::Has(int kind) const
{
    return IsGameKind(kind) && static_cast<bool>(m_factories[kind]);
}

std::unique_ptr<CGameTable> CGameRegistry::Create(int kind, CMainFrame& frame) const
{
    return Has(kind) ? m_factories[kind](frame) : nullptr;
}

CGameRegistry& GameRegistry()
{
    static CGameRegistry registry = [] {
        CGameRegistry r;
        RegisterBuiltInGameTables(r);
        return r;
    }();
    return registry;
}

// The kind is the position plus one: an id found at table[3] gives 4, and 0 means no game has it.
int GameOfCommand(const int (&table)[10], int id)
{
    for (int i = 0; i < 10; ++i)
        if (table[i] == id)
            return i + 1;
    return 0;
}
