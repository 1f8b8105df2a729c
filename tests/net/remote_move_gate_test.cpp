#include <gtest/gtest.h>

#include "net/RemoteMoveGate.h"

namespace {

TEST(RemoteMoveGate, OnlyTheAwaitedSeatAndKindGetThrough)
{
    RemoteWaitState play;
    play.remoteSeat[1] = play.remoteSeat[2] = true;
    play.waitRemotePlay = true;
    play.currentSeat = 2;

    RemoteWaitState bid = play;
    bid.waitRemotePlay = false;
    bid.waitRemoteBid = true;

    RemoteWaitState pass;
    pass.remoteSeat[1] = pass.remoteSeat[2] = pass.remoteSeat[3] = true;
    pass.waitRemotePass = true;
    pass.passPending[1] = pass.passPending[3] = true; // seat 2 has passed already

    RemoteWaitState idle;
    idle.remoteSeat[1] = true;
    idle.currentSeat = 1;

    struct Case
    {
        const char* what;
        const RemoteWaitState& state;
        int seat;
        RemoteMove move;
        bool expected;
    };
    const Case cases[] = {
        {"card from the seat to play", play, 2, RemoteMove::Card, true},
        {"card from another guest", play, 1, RemoteMove::Card, false},
        {"card from a seat no guest holds", play, 3, RemoteMove::Card, false},
        {"card claiming seat 0", play, 0, RemoteMove::Card, false},
        {"card from seat 7", play, 7, RemoteMove::Card, false},
        {"bid while a card is awaited", play, 2, RemoteMove::Choice, false},
        {"bid from the bidder", bid, 2, RemoteMove::Choice, true},
        {"card while a bid is awaited", bid, 2, RemoteMove::Card, false},
        {"pass from a seat still to pass", pass, 3, RemoteMove::ThreeCards, true},
        {"second pass from the same seat", pass, 2, RemoteMove::ThreeCards, false},
        {"pass while playing", play, 2, RemoteMove::ThreeCards, false},
        {"anything while the table waits for nobody", idle, 1, RemoteMove::Card, false},
        {"draw request while nobody waits", idle, 1, RemoteMove::Ready, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRemoteMoveExpected(c.state, c.seat, c.move), c.expected) << c.what;
}

RemoteWaitState WaitingForCardFrom(int seat)
{
    RemoteWaitState wait;
    wait.remoteSeat[1] = wait.remoteSeat[2] = true;
    wait.passPending[1] = wait.passPending[2] = true;
    wait.waitRemotePlay = true;
    wait.currentSeat = seat;
    return wait;
}

// The wait that counts is the one current when the move arrives: a card sent before the
// seat's turn is not played once the turn comes, and a card sent twice is played once.
TEST(RemoteMoveGate, MovesAreJudgedByTheWaitCurrentWhenTheyArrive)
{
    using V = CRemoteMoveGate::Verdict;
    CRemoteMoveGate gate;
    RemoteMoveTicket ticket;
    const RemoteWaitState seat1 = WaitingForCardFrom(1), seat2 = WaitingForCardFrom(2);

    // Seat 2 plays while the flow still serves seat 1: dropped, even though by the time
    // the flow is back it is seat 2's turn.
    EXPECT_EQ(gate.Arrive(seat1, 2, RemoteMove::Card, true, ticket), V::Drop);
    // Its turn: taken while a flow runs, handed on when the flow is back.
    ASSERT_EQ(gate.Arrive(seat2, 2, RemoteMove::Card, true, ticket), V::Take);
    // The same card again before the first is handed on: one move waits per seat.
    RemoteMoveTicket again;
    EXPECT_EQ(gate.Arrive(seat2, 2, RemoteMove::Card, true, again), V::Drop);
    EXPECT_TRUE(gate.Hand(seat2, ticket));
    // Handed on, its wait is over: the same ticket never counts twice.
    EXPECT_FALSE(gate.Hand(seat2, ticket));

    // A move taken while awaited but handed on after the wait ended goes nowhere.
    ASSERT_EQ(gate.Arrive(seat1, 1, RemoteMove::Card, true, ticket), V::Take);
    EXPECT_FALSE(gate.Hand(seat2, ticket));
    // ... and it left nothing pending behind.
    ASSERT_EQ(gate.Arrive(seat1, 1, RemoteMove::Card, false, ticket), V::Take);
    EXPECT_TRUE(gate.Hand(seat1, ticket));

    // A move of a link that is gone is not played for the guest who takes the seat next.
    ASSERT_EQ(gate.Arrive(seat1, 1, RemoteMove::Card, true, ticket), V::Take);
    gate.Forget(1);
    EXPECT_FALSE(gate.Hand(seat1, ticket));
}

// Passed cards answer the deal, not a turn message: one that comes while the flow before
// the passing runs is kept, and judged when handed on.
TEST(RemoteMoveGate, APassDuringTheFlowBeforeThePassingIsJudgedWhenHandedOn)
{
    using V = CRemoteMoveGate::Verdict;
    CRemoteMoveGate gate;
    RemoteMoveTicket ticket;
    RemoteWaitState dealing;
    dealing.remoteSeat[1] = true;
    dealing.passPending[1] = true;
    RemoteWaitState passing = dealing;
    passing.waitRemotePass = true;

    ASSERT_EQ(gate.Arrive(dealing, 1, RemoteMove::ThreeCards, true, ticket), V::Take);
    EXPECT_TRUE(gate.Hand(passing, ticket));
    // Held into the trick play instead: dropped there.
    ASSERT_EQ(gate.Arrive(dealing, 1, RemoteMove::ThreeCards, true, ticket), V::Take);
    EXPECT_FALSE(gate.Hand(WaitingForCardFrom(1), ticket));
    // With no flow running nothing excuses it.
    EXPECT_EQ(gate.Arrive(dealing, 1, RemoteMove::ThreeCards, false, ticket), V::Drop);
}

TEST(RemoteMoveGate, ARunOfStrayMovesBreaksTheLinkAndATakenMoveEndsTheRun)
{
    using V = CRemoteMoveGate::Verdict;
    CRemoteMoveGate gate;
    RemoteMoveTicket ticket;
    const RemoteWaitState idle = WaitingForCardFrom(-1), turn = WaitingForCardFrom(1);

    for (int i = 1; i < kMaxStrayMoveRun; ++i)
        ASSERT_EQ(i % 2 ? gate.Arrive(idle, 1, RemoteMove::Card, false, ticket) : gate.Refuse(1),
                  V::Drop)
            << i;
    // A move the table took ends the run.
    ASSERT_EQ(gate.Arrive(turn, 1, RemoteMove::Card, false, ticket), V::Take);
    ASSERT_TRUE(gate.Hand(turn, ticket));
    for (int i = 1; i < kMaxStrayMoveRun; ++i)
        ASSERT_EQ(gate.Arrive(idle, 1, RemoteMove::Choice, false, ticket), V::Drop) << i;
    EXPECT_EQ(gate.Arrive(idle, 1, RemoteMove::Ready, false, ticket), V::Break);
    // Another guest's run is its own.
    EXPECT_EQ(gate.Arrive(idle, 2, RemoteMove::Card, false, ticket), V::Drop);

    // One log line a link: the first drop of each, again after the link is gone.
    EXPECT_TRUE(gate.FirstDrop(1));
    EXPECT_FALSE(gate.FirstDrop(1));
    EXPECT_TRUE(gate.FirstDrop(2));
    gate.Forget(1);
    EXPECT_TRUE(gate.FirstDrop(1));
    EXPECT_EQ(gate.Arrive(idle, 1, RemoteMove::Card, false, ticket), V::Drop);
}

TEST(RemoteMoveGate, PassedCardsMustBeRealAndDistinct)
{
    const CCard good[3] = {CCard(0, 0), CCard(0, 1), CCard(3, 12)};
    const CCard twice[3] = {CCard(0, 0), CCard(0, 1), CCard(0, 0)};
    const CCard empty[3] = {CCard(0, 0), kEmptyCard, CCard(3, 12)};
    EXPECT_TRUE(AreDistinctRealCards(good));
    EXPECT_FALSE(AreDistinctRealCards(twice));
    EXPECT_FALSE(AreDistinctRealCards(empty));
}

} // namespace
