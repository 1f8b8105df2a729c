/*
 * Exercises the waiting helpers of platform/Waits.h against a running Qt event loop. Timers
 * started before a wait fire inside it, and their handlers record g_busy, start nested waits,
 * abort them or queue work, which the test then compares with what the outer call returned. The
 * helpers keep state that outlasts a single call, so the fixture puts instant mode and the abort
 * flag back around each test.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <ctime>
#include <sys/resource.h>
#include <vector>

#include "platform/Waits.h"

namespace {
// User plus system time of the whole process, so the difference of two calls shows how much work a
// wait did rather than how long it took.
double CpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_utime.tv_sec + u.ru_stime.tv_sec + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct WaitsTest : ::testing::Test
{
    void SetUp() override
    {
        // An abort left set by an earlier test would make the waits here return false at once.
        SetInstantWaits(false);
        ResetWaitAbort();
    }
    void TearDown() override
    {
        ResetWaitAbort();
        SetInstantWaits(false);
        // Lets events still queued run here instead of inside the next test's first wait.
        QCoreApplication::processEvents();
    }
};
} // namespace

TEST_F(WaitsTest, RealWaitSleepsOnTheClock)
{
    QElapsedTimer t;
    t.start();
    const double cpu0 = CpuSeconds();
    EXPECT_TRUE(WaitMilliseconds(200));
    const double cpu = CpuSeconds() - cpu0;
    EXPECT_GE(t.elapsed(), 200);
    EXPECT_LT(t.elapsed(), 1500);
    // A loop spinning for the full 200 ms would use about 0.2 s of processor time, four times this
    // limit.
    EXPECT_LT(cpu, 0.05) << "the wait must not poll";
    EXPECT_EQ(g_busy, 0);
    EXPECT_TRUE(WaitMilliseconds(0));
    EXPECT_TRUE(WaitMilliseconds(-5));
}

TEST_F(WaitsTest, TimersAndPostedWorkRunDuringAWait)
{
    int ticks = 0;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, [&] { ++ticks; });
    timer.start(5);
    // Starts at -1, so the check below also fails if the callback never ran.
    int busyInside = -1;
    QTimer::singleShot(0, [&] { busyInside = g_busy; });
    EXPECT_TRUE(WaitMilliseconds(60));
    EXPECT_GE(ticks, 3);
    EXPECT_EQ(busyInside, 1);
}

TEST_F(WaitsTest, NestedWaitsCountTheirDepth)
{
    std::vector<int> seen;
    bool innerResult = false;
    QTimer::singleShot(5, [&] {
        seen.push_back(g_busy); // inside the outer wait
        // The handler starts about 5 ms into the 20 ms outer wait and blocks for 80 ms, so the
        // outer wait is overdue by the time control returns to it.
        innerResult = WaitMilliseconds(80);
        seen.push_back(g_busy); // the inner ended, the outer still runs
    });
    QElapsedTimer t;
    t.start();
    EXPECT_TRUE(WaitMilliseconds(20));
    // The outer cannot end before the handler that holds the inner one returns.
    EXPECT_GE(t.elapsed(), 80);
    EXPECT_TRUE(innerResult);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], 1);
    // Still 1 and not 0: the inner wait must take off only its own level.
    EXPECT_EQ(seen[1], 1);
    EXPECT_EQ(g_busy, 0);
}

TEST_F(WaitsTest, AbortEndsEveryWaitAndLaterOnes)
{
    bool inner = true;
    QTimer::singleShot(5, [&] {
        // Started from inside the handler, so the abort fires while both 30 s waits are open.
        QTimer::singleShot(5, [] { AbortAllWaits(); });
        inner = WaitSeconds(30);
    });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(WaitSeconds(30));
    EXPECT_FALSE(inner);
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(g_busy, 0);
    EXPECT_TRUE(WaitsAborted());
    EXPECT_FALSE(WaitMilliseconds(10)); // the flows unwind without waiting again
    ResetWaitAbort();
    EXPECT_TRUE(WaitMilliseconds(1));
}

TEST_F(WaitsTest, InstantWaitsReturnAtOnceButServeQueuedEvents)
{
    SetInstantWaits(true);
    bool ran = false;
    QTimer::singleShot(0, [&] { ran = true; });
    QElapsedTimer t;
    t.start();
    // On the clock these waits would add up to 5000 seconds.
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(WaitSeconds(5));
    EXPECT_LT(t.elapsed(), 1000);
    EXPECT_TRUE(ran);
}

TEST_F(WaitsTest, HeldWorkRunsOnceBackInTheMainLoop)
{
    std::vector<std::string> order;
    EXPECT_FALSE(IsInputHeld());
    RunWhenInputReleased([&] { order.push_back("now"); });
    ASSERT_EQ(order.size(), 1u);

    // The handler runs inside the wait below, which is what makes input count as held here.
    QTimer::singleShot(5, [&] {
        EXPECT_TRUE(IsInputHeld());
        RunWhenInputReleased([&] { order.push_back("move 1"); });
        RunWhenInputReleased([&] { order.push_back("move 2"); });
    });
    EXPECT_TRUE(WaitMilliseconds(30));
    order.push_back("flow goes on");
    // A second wait right after the first still holds the work.
    EXPECT_TRUE(WaitMilliseconds(10));
    order.push_back("flow returns");
    EXPECT_FALSE(IsInputHeld());
    QCoreApplication::processEvents(); // the main loop
    const std::vector<std::string> want = {"now", "flow goes on", "flow returns", "move 1",
                                           "move 2"};
    EXPECT_EQ(order, want);

    {
        CInputHold hold;
        RunWhenInputReleased([&] { order.push_back("after dialog"); });
        // Still the five entries compared above, as the new work must wait for the hold to end.
        EXPECT_EQ(order.size(), 5u);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(order.back(), "after dialog");
}

namespace {

TEST_F(WaitsTest, WorkHeldForAFlightRunsAfterItInOrderAndNotDuringTheNext)
{
    std::vector<int> ran;
    RunWhenNoFlight([&] { ran.push_back(0); }); // no flight: at once
    EXPECT_EQ(ran, std::vector<int>{0});
    {
        CFlightScope flight;
        RunWhenNoFlight([&] { ran.push_back(1); });
        RunWhenNoFlight([&] { ran.push_back(2); });
        // Serving events is not enough to release the work while the flight's scope is alive.
        QCoreApplication::processEvents(); // the flight's frames serve events
        EXPECT_EQ(ran.size(), 1u);
    }
    {
        // The next flight begins before the event loop runs again: still held.
        CFlightScope next;
        QCoreApplication::processEvents();
        EXPECT_EQ(ran.size(), 1u);
        RunWhenNoFlight([&] { ran.push_back(3); });
    }
    QCoreApplication::processEvents();
    // Work queued in two separate flights comes out in one sequence, in the order it was handed
    // over.
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(g_animating, 0);
}

} // namespace
