#pragma once

#include <cstdint>
#include <vector>

#include "cards/Block.h"
#include "cards/Card.h"

class CMainFrame;

// One game's table logic as the frame reaches it. The frame holds one object per game
// kind for the whole run and dispatches every event on the running game's kind; a hook a
// game does not override does nothing. Hand indexes k count from the right-most card.
class CGameTable
{
public:
    explicit CGameTable(CMainFrame& frame) : m_frame(frame) {}
    virtual ~CGameTable() = default;
    CGameTable(const CGameTable&) = delete;
    CGameTable& operator=(const CGameTable&) = delete;

    CMainFrame& Frame() const { return m_frame; }

    // Game menu, title buttons and the title popup.
    virtual void NewGame() {}
    virtual void ChangeRules() {}

    // The human at the table.
    virtual void OnCardClick(int /*k*/) {}
    virtual bool IsCardPlayable(int /*k*/) { return false; }
    // Targets beside the hand (the Crazy 8's deck, 31's stock and discard pile): the
    // number of the target under the point, 0 for none.
    virtual int TargetAt(int /*x*/, int /*y*/) { return 0; }
    virtual void OnTargetClick(int /*target*/) {}
    virtual void OnPassButton() {}
    virtual void AutoMouse() {}

    // Draws the whole table into the back buffer (after an option change).
    virtual void DrawTable() {}
    // Draws a seat's panel again (after seat 0's hand was painted over it in pass mode).
    virtual void DrawSeatPanel(int /*seat*/) {}

    // Writes the whole saved file, from its magic. False when the game cannot be saved.
    virtual bool SaveGame(CBlockWriter& /*out*/) { return false; }
    // Reads a saved file (from its magic) into temporaries, checks every value and only
    // then takes it over and continues the game. False: refused, nothing has changed.
    virtual bool ResumeGame(const std::vector<uint8_t>& /*file*/) { return false; }
    // Ends the running game and returns to the title screen.
    virtual void EndGame() {}

    // Moves of remote seats (posted by the reader threads).
    virtual void OnRemoteCard(int /*seat*/, CCard /*card*/) {}
    virtual void OnRemoteDraw(int /*seat*/) {}
    virtual void OnRemotePass(int /*seat*/, const CCard (&/*cards*/)[3]) {}
    virtual void OnRemoteChoice(int /*seat*/, int /*value*/) {}
    // With the second word of the move: the suit named with a Crazy 8's eight, the suit of a
    // Euchre second-round bid. Games that need it override these.
    virtual void OnRemoteCardValue(int seat, CCard card, int /*value*/)
    {
        OnRemoteCard(seat, card);
    }
    virtual void OnRemoteChoicePair(int seat, int value, int /*second*/)
    {
        OnRemoteChoice(seat, value);
    }
    virtual void OnSeatLost(int /*seat*/) {}
    // The human who held the seat has left: from now on the seat holds no player id, so no
    // record of this game or a later one with these seats goes to him.
    virtual void ForgetSeatPlayer(int /*seat*/) {}
    // The seat whose remote move the table now waits for, when that is not the frame's
    // current seat (a dealer's swap, a guest's count in another seat); -1 for the current
    // seat. The frame's gate drops a move from any other seat.
    virtual int AwaitedRemoteSeat() const { return -1; }

private:
    CMainFrame& m_frame;
};
