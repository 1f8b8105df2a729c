/*
 * Checks that GetWithPump serves Qt events while its queue is empty, and returns 0 with a message
 * once another thread puts one or the window's closing is announced.
 */
#include <gtest/gtest.h>

#include <QTimer>
#include <cstring>
#include <thread>

#include "net/QueuePump.h"

namespace {

TEST(QueuePump, ServesEventsWhileWaitingAndWakesOnPut)
{
    CMessageQueue q;
    bool timerRan = false;
    QTimer::singleShot(10, [&] { timerRan = true; });
    std::thread writer([&] {
        // The put comes well after the 10 ms timer is due, so the wait itself has to run the
        // timer.
        std::this_thread::sleep_for(std::chrono::milliseconds(60));
        uint8_t m[128] = {12, 0, 0, 0, 5};
        q.Put(m);
    });
    uint8_t out[128] = {};
    EXPECT_EQ(GetWithPump(q, out), 0);
    EXPECT_EQ(out[0], 12);
    EXPECT_EQ(out[4], 5);
    EXPECT_TRUE(timerRan);
    writer.join();
}

TEST(QueuePump, ClosingWindowGivesTypeTwentyNine)
{
    CMessageQueue q;
    QTimer::singleShot(20, [] { NotifyWindowClosing(); });
    uint8_t out[128] = {};
    EXPECT_EQ(GetWithPump(q, out), 0);
    int32_t type;
    std::memcpy(&type, out, 4);
    EXPECT_EQ(type, kWindowClosingType);
    ClearWindowClosing();
}

} // namespace
