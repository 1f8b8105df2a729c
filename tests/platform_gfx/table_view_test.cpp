#include <gtest/gtest.h>

#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "gfx/AutoMouse.h"
#include "gfx/TableView.h"
#include "picture_fixtures.h"
#include "platform/Surface.h"
#include "platform/Waits.h"

using namespace picture_fixture;

namespace {
struct ViewTest : ::testing::Test
{
    CTableSurface surface;
    CTableView view;
    std::vector<std::pair<QPoint, bool>> clicks; // position, press
    std::vector<QPoint> moves;
    void SetUp() override
    {
        CDIB pal;
        const auto bytes = Solid(2, 2, 0);
        ASSERT_TRUE(pal.ReadBytes(bytes.data(), bytes.size()));
        ASSERT_TRUE(surface.Create(640, 480, pal));
        view.SetSurface(&surface);
        view.onPress = [this](QPoint p, Qt::MouseButton) { clicks.push_back({p, true}); };
        view.onRelease = [this](QPoint p, Qt::MouseButton) { clicks.push_back({p, false}); };
        view.onMove = [this](QPoint p, Qt::MouseButtons) { moves.push_back(p); };
        view.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&view));
        ResetWaitAbort();
        SetInstantWaits(false);
    }
};
} // namespace

TEST_F(ViewTest, PaintsTheBackBufferAndFlushesReachTheScreen)
{
    EXPECT_EQ(view.size(), QSize(640, 480));
    surface.FillRect(QRect(10, 10, 30, 30), QColor(255, 0, 255));
    surface.AddDirtyRect(QRect(10, 10, 30, 30));
    surface.FlushDirtyRects();
    const QImage shot = view.grab().toImage();
    EXPECT_EQ(shot.pixelColor(11, 11), QColor(255, 0, 255));
    EXPECT_EQ(shot.pixelColor(45, 45), QColor(0, 0, 0));
}

TEST_F(ViewTest, MouseGoesToTheCallbacks)
{
    QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(30, 40));
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0], std::make_pair(QPoint(30, 40), true));
    EXPECT_EQ(clicks[1], std::make_pair(QPoint(30, 40), false));
    QTest::mouseMove(&view, QPoint(100, 120));
    QCoreApplication::processEvents();
    ASSERT_FALSE(moves.empty());
    EXPECT_EQ(moves.back(), QPoint(100, 120));
    int leaves = 0;
    view.onLeave = [&] { ++leaves; };
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&view, &leave);
    EXPECT_EQ(leaves, 1);
}

TEST_F(ViewTest, InputDuringAWaitWaitsForTheMainLoop)
{
    size_t seenDuringWait = 99;
    QTimer::singleShot(5, [&] {
        QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(7, 8));
        QTest::mouseMove(&view, QPoint(50, 50));
        QTest::mouseMove(&view, QPoint(60, 60));
        seenDuringWait = clicks.size() + moves.size();
    });
    moves.clear();
    ASSERT_TRUE(WaitMilliseconds(40));
    EXPECT_EQ(seenDuringWait, 0u);
    EXPECT_TRUE(clicks.empty());
    QCoreApplication::processEvents();
    ASSERT_EQ(clicks.size(), 2u);
    EXPECT_EQ(clicks[0].first, QPoint(7, 8));
    ASSERT_EQ(moves.size(), 1u); // folded into the last one
    EXPECT_EQ(moves[0], QPoint(60, 60));
}

TEST_F(ViewTest, HeldClicksAreDroppedWhenADialogIsUp)
{
    QTimer::singleShot(5, [&] { QTest::mouseClick(&view, Qt::LeftButton, {}, QPoint(7, 8)); });
    ASSERT_TRUE(WaitMilliseconds(20));
    QMessageBox box;
    QTimer::singleShot(20, &box, [&] { box.done(0); });
    box.exec(); // the held click's turn comes while the dialog is up
    QCoreApplication::processEvents();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ViewTest, CursorAndAutoMouseDegradeQuietly)
{
    view.SetHandCursor(true);
    EXPECT_EQ(view.cursor().shape(), Qt::PointingHandCursor);
    view.SetHandCursor(false);
    EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
    EXPECT_FALSE(CanMovePointer()); // tests run on the offscreen platform
    EXPECT_FALSE(MovePointerTo(&view, QPoint(5, 5)));
    HandLayout l;
    ASSERT_TRUE(LayoutHand(0, 13, DisplayScale::ForSize(0), l));
    PointToHandCard(&view, l, 3, 82, true);
    PointToWidgetCentre(&view, true);
}
