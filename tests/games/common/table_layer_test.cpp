// What every game's table must do the same way, run over every game moved onto the
// shared table layer: one row per game in GameAdapters.cpp.
#include <QTimer>
#include <array>

#include "GameAdapters.h"
#include "TableFixture.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"

using namespace vantrell_test;

namespace {

class TableLayerTest : public TableTest, public ::testing::WithParamInterface<GameAdapter>
{
protected:
    TableLayerTest() : TableTest(GetParam().kind, GetParam().rulesKey) {}

    void SetUp() override
    {
        g_guestQueue.Reset();
        TableTest::SetUp();
        GetParam().writeShortRules();
    }

    void TearDown() override
    {
        m_frame->m_guest = false;
        m_frame->m_coordinator = false;
        TableTest::TearDown();
        g_guestQueue.Reset();
    }

    void InstallGameUi(CGameTable& table) override
    {
        InstallInstantUi(GetParam().ui(table));
        GetParam().installGameUi(table);
    }

    CGameTable& Table() { return *m_frame->Table(GetParam().kind); }

    // Moves for the human until the game ends or `until` holds.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 50000)
    {
        CMainFrame& f = *m_frame;
        for (int step = 0; step < maxSteps && f.GameKind() == GetParam().kind; ++step) {
            if (until && until())
                return;
            if (!GetParam().humanStep(Table(), f))
                QCoreApplication::processEvents();
        }
    }
};

TEST_P(TableLayerTest, AWholeGameAloneEndsWithARecordForEverySeatAndSeatZeroUnderTheLocalId)
{
    CMainFrame& f = *m_frame;
    const int localId = f.m_localPlayer.playerId;
    f.OnCommand(GetParam().newCommand);
    ASSERT_EQ(f.GameKind(), GetParam().kind);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    ASSERT_EQ(records.size(), static_cast<size_t>(GetParam().seats));
    EXPECT_EQ(records[0].first, localId);
    // The computer seats, each under its character's id.
    for (int s = 1; s < GetParam().seats; ++s)
        EXPECT_EQ(records[s].first, s + 2);
    int winners = 0;
    for (const auto& r : records)
        winners += r.second ? 1 : 0;
    EXPECT_GE(winners, 1);
    EXPECT_EQ(humanWon, records[0].second);
    EXPECT_EQ(recordsShown, 1);
}

// The coordinator's own id for our seat means another roster entry here: the guest's
// results must go to the local player.
TEST_P(TableLayerTest, OnAGuestSeatZeroIsTheLocalPlayersRosterEntry)
{
    CMainFrame& f = *m_frame;
    const int localId = f.m_localPlayer.playerId;
    const SeatRecord seats[4] = {
        {"Host", localId + 40, 4}, {"Ann", localId + 41, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    GetParam().queueGuestOpening(seats, 1);
    // The hands never come; the guest is left waiting for them and quits.
    QTimer::singleShot(0, [&] {
        EXPECT_EQ(f.GameKind(), GetParam().kind);
        EXPECT_EQ(GetParam().seatPlayerId(Table(), 0), localId);
        // The other human gets an id of our own roster, not the coordinator's.
        EXPECT_NE(GetParam().seatPlayerId(Table(), GetParam().seats - 1), localId + 40);
        AnswerNextBox(Qt::Key_Return);
        f.OnCommand(ID_GAME_QUIT);
        // What the link's reader writes once Quit closed it.
        g_guestQueue.Put(EncodeNetMessage(MakeEmpty(MSG_CLOSED_LOCALLY)).data());
    });
    f.m_guest = true;
    f.OnCommand(GetParam().newCommand);
    EXPECT_EQ(f.GameKind(), 0);
}

// Quitting while waiting for the coordinator is the normal moment to quit: a frame
// already on its way must find the table gone, not touch its freed seats. Once at the
// first read after the table started (the hands), once in the play.
TEST_P(TableLayerTest, QuitOnAGuestWithACoordinatorFrameQueuedReturnsToTheTitle)
{
    CMainFrame& f = *m_frame;
    const SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    for (const bool inPlay : {false, true}) {
        SCOPED_TRACE(inPlay ? "in the play" : "at the deal");
        g_guestQueue.Reset();
        f.m_guest = true;
        GetParam().queueGuestOpening(seats, 2);
        if (inPlay)
            GetParam().queueGuestDeal(seats);
        bool quitAsked = false;
        QTimer::singleShot(0, [&] {
            ASSERT_EQ(f.GameKind(), GetParam().kind);
            // The coordinator's next frame arrives just as the user confirms Quit: the
            // turn when it is ours, else a card for the seat awaited.
            const NetMessage next = !inPlay ? MakeHand(1, std::array<uint8_t, 52>{1, 1, 1}.data())
                                    : f.m_currentSeat == 0 ? MakeEmpty(MSG_GO)
                                                           : MakeCard(MSG_CARD, CCard(0, 5), -1);
            g_guestQueue.Put(EncodeNetMessage(next).data());
            AnswerNextBox(Qt::Key_Return);
            f.OnCommand(ID_GAME_QUIT);
            g_guestQueue.Put(EncodeNetMessage(MakeEmpty(MSG_CLOSED_LOCALLY)).data());
            quitAsked = true;
        });
        f.OnCommand(GetParam().newCommand);
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_TRUE(quitAsked);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_FALSE(f.m_guest);
        EXPECT_TRUE(messages.empty());
    }
}

// A coordinator whose guest in seat 1 leaves: the computer takes the seat over where it
// stood and the game goes on to its end; while the seat was awaited nothing could be saved.
TEST_P(TableLayerTest, ALostRemoteSeatIsPlayedOnByTheComputerAndSaveWaitsForIt)
{
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[1] = true;
    f.m_seats[1] = {"Bob", 30, -1};
    f.OnCommand(GetParam().newCommand);
    ASSERT_EQ(f.GameKind(), GetParam().kind);
    PlayOn([&] {
        return f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
               f.m_waitRemotePickup;
    });
    ASSERT_TRUE(f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
                f.m_waitRemotePickup);
    {
        CBlockWriter out;
        EXPECT_FALSE(Table().SaveGame(out));
        // Not even once the link is gone but the wait is still up.
        f.m_coordinator = false;
        EXPECT_FALSE(Table().SaveGame(out));
        f.m_coordinator = true;
    }
    Table().OnSeatLost(1);
    EXPECT_FALSE(f.m_remoteSeat[1]);
    PlayOn([&] {
        return f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
               f.m_waitRemotePickup;
    });
    EXPECT_FALSE(f.m_waitRemotePlay || f.m_waitRemotePass || f.m_waitRemoteBid ||
                 f.m_waitRemotePickup);
    EXPECT_EQ(f.GameKind(), 0);
    ASSERT_EQ(records.size(), static_cast<size_t>(GetParam().seats));
    EXPECT_EQ(records[1].first, 30);
}

INSTANTIATE_TEST_SUITE_P(Games, TableLayerTest, ::testing::ValuesIn(GameAdapters()),
                         [](const ::testing::TestParamInfo<GameAdapter>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
