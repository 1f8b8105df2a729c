#pragma once

// Time passing on the table. A game's flow runs inside an event handler and pauses with
// WaitSeconds / WaitMilliseconds: a nested event loop ended by a timer on the steady
// clock (no polling, no CPU while waiting). Paint, timers and other windows (chat,
// balloons) are served meanwhile; input to the table and network moves are held until
// the flow is back in the main loop, so a click never starts a second flow inside the
// first.
//
// How the frame uses it:
// - Game, Quit is ignored while g_busy is nonzero; balloons stay up while g_animating.
// - The table view holds its own mouse input (gfx/TableView.h). Handlers of network
//   moves and other events that must not run inside a flow check IsInputHeld() and, when
//   held, pass themselves to RunWhenInputReleased(), which runs them from the main loop.
// - A modal dialog shown in the middle of a flow can be wrapped in a CInputHold.
// - On closing the window the frame calls AbortAllWaits(): every running wait returns
//   false at once and so does every later one, so the flows unwind to the main loop.
// - Tests call SetInstantWaits(true): waits return at once (after serving the events
//   already queued), so a whole game plays in a fraction of a second.

#include <cstdint>
#include <functional>

// Depth of the waits that are running (a count: an inner wait ending does not clear the
// outer one). Read it as a flag.
extern int g_busy;
// Depth of the card flights that are running.
extern int g_animating;

// True when the time has passed; false when the waits were aborted (the window closes)
// or the application is quitting.
bool WaitSeconds(int seconds);
bool WaitMilliseconds(int ms);

// The waits' clock in milliseconds (steady, not the wall clock).
int64_t SteadyMilliseconds();

void SetInstantWaits(bool instant);
bool InstantWaits();

// Ends every running wait and makes later ones return false at once.
void AbortAllWaits();
bool WaitsAborted();
// Lets waits run again after an abort (tests; a new window).
void ResetWaitAbort();

// Holding of table input while a flow runs (waits and flights hold it themselves).
bool IsInputHeld();
class CInputHold
{
public:
    CInputHold();
    ~CInputHold();
    CInputHold(const CInputHold&) = delete;
    CInputHold& operator=(const CInputHold&) = delete;
};
// Runs fn now when nothing holds input, else from the main loop once the last hold
// ends, in the order given.
void RunWhenInputReleased(std::function<void()> fn);

// A card flight lets only timers through: commands chosen meanwhile (a redraw would be
// undone by the background the flight saved) wait for its end. CFlightScope raises
// g_animating for a flight; RunWhenNoFlight runs fn now when no card flies and no modal
// box is up, else from the event loop once the last flight has ended and the boxes are
// closed, in the order given.
class CFlightScope
{
public:
    CFlightScope();
    ~CFlightScope();
    CFlightScope(const CFlightScope&) = delete;
    CFlightScope& operator=(const CFlightScope&) = delete;
};
void RunWhenNoFlight(std::function<void()> fn);
// A modal dialog or box is open (the flow's notice, a question, a file dialog).
bool IsModalBoxUp();
