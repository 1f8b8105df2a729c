#include <gtest/gtest.h>

#include "net/NetEvents.h"

#include <QPushButton>
#include <QTest>

#include "cards/Player.h"
#include "dialogs/PlayerNameDlg.h"
#include "frame/Commands.h"
#include "frame_fixture.h"
#include "gfx/TableView.h"
#include "platform/Waits.h"

using namespace vantrell_test;

namespace {

class TableInputTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_programFolder = FixtureProgramFolder();
        DeleteRegKey(kPrefs);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        m_frame = std::make_unique<CMainFrame>(FakeRegistry());
        ASSERT_TRUE(m_frame->StartUp({640}));
        for (int rank = 0; rank < 13; ++rank)
            m_hand.AddCard(CCard(kHearts, rank));
    }

    // A point on card k (from the right) of seat 0's 13-card hand at 640 x 480: the cards
    // step 30 pixels from 110, the right-most ends at 522.
    QPoint Card(int k, int raise = 0) const { return QPoint(522 - 52 + 5 - 30 * k, 340 - raise); }

    std::unique_ptr<CMainFrame> m_frame;
    CPlayer m_hand;
};

TEST_F(TableInputTest, PickModeClicksReachTheGameWithTheIndexFromTheRight)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    f.m_handLayout = f.LayoutHand(0, 13);
    f.m_handCount = 13;
    f.OnTableMousePress(Qt::LeftButton, Card(0), Card(0));
    EXPECT_TRUE(Fake(f, kGameHearts)->clicks.empty()); // not waiting for a card yet
    f.m_pickMode = true;
    f.OnTableMousePress(Qt::LeftButton, Card(0), Card(0));
    f.OnTableMousePress(Qt::LeftButton, QPoint(112, 340), QPoint());
    f.OnTableMousePress(Qt::LeftButton, QPoint(100, 340), QPoint()); // left of the hand
    EXPECT_EQ(Fake(f, kGameHearts)->clicks, (std::vector<int>{0, 12}));
    f.OnTableMouseMove(Card(3), Qt::NoButton);
    EXPECT_TRUE(f.m_handCursor);
    f.OnTableMouseMove(QPoint(300, 100), Qt::NoButton);
    EXPECT_FALSE(f.m_handCursor);
}

TEST_F(TableInputTest, PassSelectionRaisesCardsEnablesTheButtonAndRefusesAFourth)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    f.BeginPassSelection(&m_hand);
    EXPECT_TRUE(f.PassButton()->isVisible());
    EXPECT_FALSE(f.PassButton()->isEnabled());
    EXPECT_EQ(f.PassButton()->text(), "Pass");

    for (int k : {0, 4, 8})
        f.OnTableMousePress(Qt::LeftButton, Card(k), QPoint());
    EXPECT_EQ(f.m_selectedCount, 3);
    EXPECT_TRUE(f.PassButton()->isEnabled());

    QString text;
    AnswerNextBox(Qt::Key_Return, &text);
    f.OnTableMousePress(Qt::LeftButton, Card(10), QPoint());
    EXPECT_EQ(text, "You already selected three cards.");
    EXPECT_EQ(f.m_selectedCount, 3);

    // A raised card is hit in its raised box and lowered again.
    f.OnTableMousePress(Qt::LeftButton, Card(4, 12), QPoint());
    EXPECT_EQ(f.m_selectedCount, 2);
    EXPECT_EQ(f.m_selected[4], 0);
    EXPECT_FALSE(f.PassButton()->isEnabled());

    f.OnTableMousePress(Qt::LeftButton, Card(5), QPoint());
    QTest::mouseClick(f.PassButton(), Qt::LeftButton);
    EXPECT_FALSE(f.PassButton()->isVisible());
    EXPECT_FALSE(f.m_passMode);
}

TEST_F(TableInputTest, RemoteMovesReachTheRunningGameOnceNoFlowHoldsTheTable)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    f.m_remoteSeat[1] = f.m_remoteSeat[2] = true;
    f.m_waitRemotePlay = true;
    f.m_currentSeat = 2;
    {
        CInputHold flowRunning;
        f.OnRemoteCard(2, CCard(kClubs, 7));
        EXPECT_TRUE(Fake(f, kGameSpades)->remoteCards.empty());
    }
    QTest::qWait(20);
    ASSERT_EQ(Fake(f, kGameSpades)->remoteCards.size(), 1u);
    EXPECT_EQ(Fake(f, kGameSpades)->remoteCards[0].first, 2);
    EXPECT_EQ(Fake(f, kGameSpades)->remoteCards[0].second, CCard(kClubs, 7));

    // From another guest, out of turn, or of a kind nobody waits for: dropped.
    f.OnRemoteCard(1, CCard(kClubs, 8));
    f.OnRemoteChoice(2, 4);
    const CCard twice[3] = {CCard(kHearts, 2), CCard(kHearts, 2), CCard(kHearts, 3)};
    f.OnRemotePass(2, twice);
    QTest::qWait(20);
    EXPECT_EQ(Fake(f, kGameSpades)->remoteCards.size(), 1u);
}

int g_warnings = 0;
void CountWarnings(QtMsgType type, const QMessageLogContext&, const QString&)
{
    if (type == QtWarningMsg)
        ++g_warnings;
}

// A guest's card that comes before its turn is not played once the turn comes, and a
// stream of such cards writes one log line, not one a card.
TEST_F(TableInputTest, AMoveSentBeforeTheSeatsTurnIsNotPlayedWhenTheTurnComes)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    f.m_remoteSeat[1] = f.m_remoteSeat[2] = true;
    f.m_waitRemotePlay = true;
    f.m_currentSeat = 1;
    g_warnings = 0;
    const QtMessageHandler previous = qInstallMessageHandler(CountWarnings);
    {
        CInputHold flowRunning; // seat 1 has played; the flow moves on to seat 2
        f.OnRemoteCard(2, CCard(kClubs, 7));
        f.m_currentSeat = 2;
    }
    QTest::qWait(20);
    EXPECT_TRUE(Fake(f, kGameSpades)->remoteCards.empty());
    EXPECT_EQ(g_warnings, 1);
    for (int i = 0; i < kMaxStrayMoveRun - 2; ++i)
        f.OnRemoteCard(1, CCard(kClubs, 8));
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_warnings, 2); // one line a link
    // Its own turn's card still counts.
    f.OnRemoteCard(2, CCard(kClubs, 9));
    ASSERT_EQ(Fake(f, kGameSpades)->remoteCards.size(), 1u);
    EXPECT_EQ(Fake(f, kGameSpades)->remoteCards[0].second, CCard(kClubs, 9));
}

// A click during a flight or wait reaches the game afterwards only if the table was
// waiting for the human when it was made: an impatient click while the computer plays
// must not become the human's card once the turn comes.
TEST_F(TableInputTest, ClicksDuringAFlowCountOnlyIfTheTableWaitedForThem)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    f.m_handLayout = f.LayoutHand(0, 13);
    f.m_handCount = 13;
    auto* view = f.findChild<CTableView*>();
    ASSERT_NE(view, nullptr);
    {
        CInputHold computerPlaying;
        QTest::mouseClick(view, Qt::LeftButton, {}, Card(1));
        f.m_pickMode = true; // the human's turn comes before the hold ends
    }
    QTest::qWait(20);
    EXPECT_TRUE(Fake(f, kGameHearts)->clicks.empty());

    {
        CInputHold balloonWait;
        QTest::mouseClick(view, Qt::LeftButton, {}, Card(2));
        EXPECT_TRUE(Fake(f, kGameHearts)->clicks.empty());
    }
    QTest::qWait(20);
    EXPECT_EQ(Fake(f, kGameHearts)->clicks, std::vector<int>{2});
}

TEST_F(TableInputTest, PostedMovesOfGuestsReachTheGameOnlyOnACoordinator)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    f.m_remoteSeat[3] = true;
    f.m_waitRemotePlay = true;
    f.m_currentSeat = 3;
    auto post = [&f](CCard card) {
        auto* e = new CNetMoveEvent(NetEvent::Card, 3);
        e->card = card;
        QCoreApplication::postEvent(&f, e);
    };
    post(CCard(kDiamonds, 4)); // not a coordinator yet: nothing happens
    QTest::qWait(20);
    EXPECT_TRUE(Fake(f, kGameSpades)->remoteCards.empty());
    f.m_coordinator = true;
    post(CCard(kDiamonds, 5));
    QTest::qWait(20);
    ASSERT_EQ(Fake(f, kGameSpades)->remoteCards.size(), 1u);
    EXPECT_EQ(Fake(f, kGameSpades)->remoteCards[0].second, CCard(kDiamonds, 5));
    f.m_coordinator = false;
}

TEST_F(TableInputTest, ChangePlayerStoresTheNameAndLooksItUpInTheRoster)
{
    CMainFrame& f = *m_frame;
    OnNextModalOf<CPlayerNameDlg>([](CPlayerNameDlg* dlg) {
        dlg->NameBox()->setEditText("Newcomer");
        dlg->accept();
    });
    f.OnCommand(ID_CHANGE_PLAYER);
    EXPECT_EQ(f.m_localPlayer.name, "Newcomer");
    EXPECT_EQ(ReadRegString(kPrefs, "PlayerName", ""), "Newcomer");
    EXPECT_EQ(f.m_localPlayer.playerId, FindOrAddRosterPlayer("Newcomer"));

    OnNextModalOf<CPlayerNameDlg>([](CPlayerNameDlg* dlg) { dlg->reject(); });
    f.OnCommand(ID_CHANGE_PLAYER);
    EXPECT_EQ(f.m_localPlayer.name, "Newcomer");
}

} // namespace
