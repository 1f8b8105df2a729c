// The title screen a game returns to is the one the program started with, pixel for
// pixel, at every display size.

#include <gtest/gtest.h>

#include <QImage>

#include "games/hearts_table/hearts_table_fixture.h"
#include "table_probe.h"

namespace vantrell_test {
namespace {

TEST(TitleAfterAGame, LooksAsAtTheFirstStart)
{
    for (const int width : {640, 800, 1024}) {
        SCOPED_TRACE(width);
        ProbeOf<HeartsTableTest> probe;
        probe.Start(width);
        CMainFrame& f = probe.Frame();
        f.show();
        QCoreApplication::processEvents();
        const QImage first = f.Surface().BackBuffer().Image().copy();
        // Rows below the client area lie under the status bar.
        const int shown = f.centralWidget()->height();
        f.OnCommand(ID_NEW_HEARTS);
        ASSERT_EQ(f.GameKind(), kGameHearts);
        AnswerNextBox(Qt::Key_Return);
        f.OnCommand(ID_GAME_QUIT);
        for (int i = 0; i < 100 && f.GameKind() != 0; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(f.GameKind(), 0);
        const QImage after = f.Surface().BackBuffer().Image();
        int top = -1, bottom = -1;
        for (int y = 0; y < shown; ++y)
            for (int x = 0; x < first.width(); ++x)
                if (first.pixelIndex(x, y) != after.pixelIndex(x, y)) {
                    if (top < 0)
                        top = y;
                    bottom = y;
                }
        EXPECT_EQ(top, -1) << "rows " << top << " to " << bottom << " of " << shown << " differ";
        probe.Stop();
    }
}

} // namespace
} // namespace vantrell_test
