/*
 * Binds each game kind to its table class through a factory that builds the table for the frame it
 * is given. No table is made here: that happens when Create is called, which the main window does
 * for each kind in its constructor. A kind without a line here gets a null table.
 */
#include "frame/GameRegistry.h"
#include "frame/SavedGame.h"
#include "games/crazy8/Crazy8Table.h"
#include "games/cribbage/CribbageTable.h"
#include "games/euchre/EuchreTable.h"
#include "games/hearts/HeartsTable.h"
#include "games/ohhell/OhHellTable.h"
#include "games/pinochle/PinochleTable.h"
#include "games/pitch/AuctionPitchTable.h"
#include "games/spades/SpadesTable.h"
#include "games/thirtyone/ThirtyOneTable.h"
#include "games/whist/WhistTable.h"

// Each game's table registers here.
void RegisterBuiltInGameTables(CGameRegistry& registry)
{
    // The order of these lines is free, since each factory is stored under its kind. Registering a
    // kind twice would keep the later factory.
    registry.Register(kGameCrazy8, [](CMainFrame& f) { return std::make_unique<CCrazy8Table>(f); });
    registry.Register(kGameHearts, [](CMainFrame& f) { return std::make_unique<CHeartsTable>(f); });
    registry.Register(kGameAuctionPitch,
                      [](CMainFrame& f) { return std::make_unique<CAuctionPitchTable>(f); });
    registry.Register(kGameWhist, [](CMainFrame& f) { return std::make_unique<CWhistTable>(f); });
    registry.Register(kGameSpades, [](CMainFrame& f) { return std::make_unique<CSpadesTable>(f); });
    registry.Register(kGamePinochle,
                      [](CMainFrame& f) { return std::make_unique<CPinochleTable>(f); });
    registry.Register(kGameEuchre, [](CMainFrame& f) { return std::make_unique<CEuchreTable>(f); });
    registry.Register(kGameOhHell, [](CMainFrame& f) { return std::make_unique<COhHellTable>(f); });
    registry.Register(kGameCribbage,
                      [](CMainFrame& f) { return std::make_unique<CCribbageTable>(f); });
    registry.Register(kGameThirtyOne,
                      [](CMainFrame& f) { return std::make_unique<CThirtyOneTable>(f); });
}
