#pragma once

#include <QString>
#include <functional>
#include <string>
#include <vector>

#include "cards/SeatRecord.h"
#include "frame/GameTable.h"
#include "frame/TableUi.h"

class CMainFrame;

namespace vantrell_test {

// What the table-level suite needs to know of one game to drive it through its real
// table. Adding a game is one more adapter in GameAdapters.cpp.
struct GameAdapter
{
    const char* name = "";
    int kind = 0;
    QString rulesKey;
    int newCommand = 0;
    // The seats the game plays with (Cribbage: the human and one opponent).
    int seats = 4;
    // The game's shared seam (its TableUi), so the suite can answer every shared dialog.
    std::function<TableUi&(CGameTable&)> ui;
    // Instant answers for the game's own dialogs (score sheet, rules shown, trump card).
    std::function<void(CGameTable&)> installGameUi;
    // Rules that make a game short.
    std::function<void()> writeShortRules;
    // One move of the human when the table waits for one (a card, a pass, a bid); false
    // when the table waits for nothing of the human.
    std::function<bool(CGameTable&, CMainFrame&)> humanStep;
    // The coordinator's frames a guest reads before the table starts (rules, seating),
    // with this guest in coordinator seat `guestSeat`.
    std::function<void(const SeatRecord seats[4], int guestSeat)> queueGuestOpening;
    // The coordinator's deal of the first hand (hands, and the trump card where the game
    // turns one), dealt by coordinator seat 0 to these seats.
    std::function<void(const SeatRecord seats[4])> queueGuestDeal;
    // The seat's player id as the table holds it (-1 with no seats).
    std::function<int(CGameTable&, int seat)> seatPlayerId;
    // The cards a seat may hold when a hand has ended and its score sheet shows (empty:
    // the game's score sheet comes at another moment).
    std::vector<int> handEndCards;
    // A wait of a remote seat the game tells apart from others of its kind (appended to
    // the kind), after setting the table up for it where the deal rarely does; empty for
    // none.
    std::function<std::string(CGameTable&, int seat, const std::string& kind)> waitDetail;
};

// The game's score sheet calls this when it shows, with the table.
void HandEnded(CGameTable& table);
// Set by a test to look at every table whose score sheet shows.
extern std::function<void(CGameTable&)> g_onHandEnd;

const std::vector<GameAdapter>& GameAdapters();

} // namespace vantrell_test
