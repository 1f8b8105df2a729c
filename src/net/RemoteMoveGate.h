#pragma once

#include "cards/Card.h"
#include "cards/Player.h"

// Which kind of move a guest's link may bring (the frame's events 5000..5003).
enum class RemoteMove
{
    Card,
    Ready,
    ThreeCards,
    Choice
};

// What the coordinator's table is waiting for right now.
struct RemoteWaitState
{
    bool remoteSeat[4] = {};
    bool waitRemotePlay = false;
    bool waitRemoteBid = false;
    bool waitRemotePass = false;
    bool waitRemotePickup = false;
    bool waitRemoteTrump = false;
    // The seat the table awaits a move from: its current seat unless the table says
    // otherwise (CGameTable::AwaitedRemoteSeat).
    int currentSeat = -1;
    // Seats whose passed cards are still awaited (Hearts, Spades, Cribbage).
    bool passPending[4] = {};
};

// True only when the table waits for this kind of move from exactly this seat, and the seat
// is held by a guest. Everything else (a wrong seat, a move out of turn, a second pass)
// is dropped by the frame before any game sees it; the game then checks the move itself
// (the card held and legal, the bid in range).
bool IsRemoteMoveExpected(const RemoteWaitState& wait, int seat, RemoteMove move);

// Three passed cards are acceptable as cards: real, distinct.
bool AreDistinctRealCards(const CCard cards[3]);
// A Cribbage crib: two real, different cards and an empty third.
bool AreDistinctCribCards(const CCard cards[3]);
// Three cards a seat may pass: real, different and all in its hand.
bool IsSoundPass(const CPlayer& giver, const CCard cards[3]);
