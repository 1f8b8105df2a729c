/*
 * Judges a guest's move twice, on arrival and again when it is handed on. Arrive marks the seat
 * pending and stamps a ticket with the seat's serial; Hand compares that serial, clears the mark
 * and tests the move against the wait of that moment. Moves refused on arrival for seats 1 to 3
 * lengthen the seat's stray run, and a successful hand-over sets it back to zero. The functions at
 * the end check passed cards and keep no state.
 */
#include "net/RemoteMoveGate.h"

bool IsRemoteMoveExpected(const RemoteWaitState& wait, int seat, RemoteMove move)
{
    if (seat < 1 || seat > 3 || !wait.remoteSeat[seat])
        return false;
    const bool theirTurn = wait.currentSeat == seat;
    switch (move) {
    case RemoteMove::Card:
        // A Pinochle high bidder names trump with a card of that suit.
        return theirTurn && (wait.waitRemotePlay || wait.waitRemotePickup || wait.waitRemoteTrump);
    case RemoteMove::Ready:
        return theirTurn && (wait.waitRemotePlay || wait.waitRemotePickup);
    case RemoteMove::Choice:
        return theirTurn && (wait.waitRemoteBid || wait.waitRemoteTrump || wait.waitRemotePickup);
    case RemoteMove::ThreeCards:
        return wait.waitRemotePass && wait.passPending[seat];
    }
    return false;
}

CRemoteMoveGate::Verdict CRemoteMoveGate::Stray(int seat)
{
    // The count rises before the test, so with a limit of 8 the first seven strays in a row are
    // dropped and the eighth gives Break.
    return ++m_seats[seat].strayRun >= kMaxStrayMoveRun ? Verdict::Break : Verdict::Drop;
}

CRemoteMoveGate::Verdict CRemoteMoveGate::Arrive(const RemoteWaitState& wait, int seat,
                                                 RemoteMove move, bool flowRunning,
                                                 RemoteMoveTicket& ticket)
{
    if (seat < 1 || seat > 3)
        return Verdict::Drop;
    SeatState& s = m_seats[seat];
    const bool earlyPass = move == RemoteMove::ThreeCards && flowRunning && wait.remoteSeat[seat];
    // A seat with a move still pending gets a stray for the next one, even if the table waits for
    // that kind.
    if (s.pending || !(earlyPass || IsRemoteMoveExpected(wait, seat, move)))
        return Stray(seat);
    s.pending = true;
    ticket = {seat, move, s.serial};
    return Verdict::Take;
}

bool CRemoteMoveGate::Hand(const RemoteWaitState& wait, const RemoteMoveTicket& ticket)
{
    if (ticket.seat < 1 || ticket.seat > 3)
        return false;
    SeatState& s = m_seats[ticket.seat];
    if (ticket.serial != s.serial)
        return false; // from a link that is gone
    // Cleared before the move is judged, so a refusal here still frees the seat for another move.
    s.pending = false;
    if (!IsRemoteMoveExpected(wait, ticket.seat, ticket.move))
        return false;
    // Uses the ticket up: handing it on again fails the serial test above.
    ++s.serial;
    s.strayRun = 0;
    return true;
}

CRemoteMoveGate::Verdict CRemoteMoveGate::Refuse(int seat)
{
    return seat >= 1 && seat <= 3 ? Stray(seat) : Verdict::Drop;
}

void CRemoteMoveGate::Forget(int seat)
{
    if (seat < 1 || seat > 3)
        return;
    SeatState& s = m_seats[seat];
    // The serial is carried over and raised, so tickets of the old link no longer match; the other
    // fields return to their defaults.
    s = SeatState{s.serial + 1};
}

bool CRemoteMoveGate::FirstDrop(int seat)
{
    if (seat < 1 || seat > 3 || m_seats[seat].dropNoted)
        return false;
    m_seats[seat].dropNoted = true;
    return true;
}

bool AreDistinctRealCards(const CCard cards[3])
{
    return cards[0].IsValid() && cards[1].IsValid() && cards[2].IsValid() && cards[0] != cards[1] &&
           cards[0] != cards[2] && cards[1] != cards[2];
}

bool AreDistinctCribCards(const CCard cards[3])
{
    return cards[0].IsValid() && cards[1].IsValid() && cards[0] != cards[1] && cards[2].IsEmpty();
}

bool IsSoundPass(const CPlayer& giver, const CCard cards[3])
{
    return AreDistinctRealCards(cards) && giver.HasCard(cards[0]) && giver.HasCard(cards[1]) &&
           giver.HasCard(cards[2]);
}
