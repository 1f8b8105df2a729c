#include <gtest/gtest.h>

#include <QTimer>

#include "frame/Commands.h"
#include "frame_fixture.h"
#include "platform/Waits.h"

using namespace vantrell_test;

namespace {

// Closing the window while the game's code waits: the wait ends first, and what the game
// draws with is freed only after its code has returned to the message loop.
TEST(CloseDuringWait, TheWaitEndsAndTheTableIsFreedAfterTheGameUnwinds)
{
    g_programFolder = FixtureProgramFolder();
    WriteRegDword(kPrefs, "FutureSelect", 0);
    CMainFrame f(FakeRegistry());
    ASSERT_TRUE(f.StartUp({640}));

    bool waitResult = true;
    bool bufferAfterWait = false;
    bool shutDownDuringGameCode = true;
    Fake(f, kGameHearts)->onNew = [&] {
        QTimer::singleShot(20, &f, [&f] {
            AnswerNextBox(Qt::Key_Return); // "Are you sure you want to quit?" Yes
            f.close();
        });
        waitResult = WaitMilliseconds(5000);
        // The game goes on drawing after its wait returned.
        bufferAfterWait = f.HasSurface();
        if (!bufferAfterWait)
            return;
        f.Surface().FillRect(QRect(0, 0, 100, 100), Qt::red);
        shutDownDuringGameCode = f.ShutDownDone();
    };
    f.OnCommand(ID_NEW_HEARTS);
    EXPECT_FALSE(waitResult);
    EXPECT_TRUE(bufferAfterWait);
    EXPECT_FALSE(shutDownDuringGameCode);
    EXPECT_EQ(g_busy, 0);

    for (int i = 0; i < 100 && !f.ShutDownDone(); ++i)
        QTest::qWait(5);
    EXPECT_TRUE(f.ShutDownDone());
    EXPECT_FALSE(f.HasSurface());
    EXPECT_FALSE(f.isVisible());
}

} // namespace
