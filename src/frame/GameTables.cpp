#include "frame/GameRegistry.h"

// Each game's table registers here once it exists, for example
//     registry.Register(kGameHearts, [](CMainFrame& f) { return std::make_unique<CHeartsTable>(f);
//     });
// A title button whose game is not registered yet says so in the status bar.
void RegisterBuiltInGameTables(CGameRegistry& /*registry*/)
{
}
