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

// Moves in a row from one guest that the table was not waiting for, after which its link
// counts as broken: a guest that keeps playing out of turn is not playing this game.
constexpr int kMaxStrayMoveRun = 8;

// A move let in on arrival, to be handed to the game now or once the flow that runs ends.
struct RemoteMoveTicket
{
    int seat = -1;
    RemoteMove move = RemoteMove::Card;
    unsigned serial = 0;
};

// Judges each move from a guest's link against the wait that is current when it arrives,
// not the one current when a running flow gets round to it: a card sent before the seat's
// turn is dropped, never played when the turn comes. Passed cards are the exception: they
// answer the deal, not a turn message, so one may come while the flow that leads to the
// passing still runs; it is judged when handed on. A seat has at most one move waiting to
// be handed on, and each hand-over starts a new wait for the seat, so a move sent twice is
// played once.
class CRemoteMoveGate
{
public:
    enum class Verdict
    {
        Take,  // hand it on (now, or when the flow ends) through Hand
        Drop,  // nobody waits for it
        Break, // the seat has sent kMaxStrayMoveRun moves nobody waited for: end its link
    };

    // A move from seat arrives; flowRunning when it cannot be handed on at once.
    Verdict Arrive(const RemoteWaitState& wait, int seat, RemoteMove move, bool flowRunning,
                   RemoteMoveTicket& ticket);
    // A taken move's turn has come: true when it goes to the game.
    bool Hand(const RemoteWaitState& wait, const RemoteMoveTicket& ticket);
    // A move from seat refused before it got here (cards that are no pass) counts as stray.
    Verdict Refuse(int seat);
    // The seat's link is gone (lost, or a new guest takes it): nothing of it is pending.
    void Forget(int seat);
    // True for the first dropped move of a link only, so a flood writes one log line.
    bool FirstDrop(int seat);

private:
    struct SeatState
    {
        unsigned serial = 0;
        bool pending = false;
        int strayRun = 0;
        bool dropNoted = false;
    };
    Verdict Stray(int seat);

    SeatState m_seats[4];
};

// Three passed cards are acceptable as cards: real, distinct.
bool AreDistinctRealCards(const CCard cards[3]);
// A Cribbage crib: two real, different cards and an empty third.
bool AreDistinctCribCards(const CCard cards[3]);
// Three cards a seat may pass: real, different and all in its hand.
bool IsSoundPass(const CPlayer& giver, const CCard cards[3]);
