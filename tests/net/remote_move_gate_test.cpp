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
