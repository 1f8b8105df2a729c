/*
 * Exercises a fixed-size message queue, first from one thread and then with a writer against a
 * blocking reader. Each message carries its type in the first four bytes and a test value in the
 * next four, so the value read back shows whether messages were lost, overwritten or put out of
 * order.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "net/MessageQueue.h"

namespace {

struct Message
{
    uint8_t bytes[CMessageQueue::kMessageSize] = {};
};

Message Numbered(int32_t type, int32_t value)
{
    Message m;
    std::memcpy(m.bytes, &type, 4); // little-endian machine
    std::memcpy(m.bytes + 4, &value, 4);
    return m;
}

int32_t ValueOf(const Message& m)
{
    int32_t v;
    std::memcpy(&v, m.bytes + 4, 4);
    return v;
}

TEST(MessageQueue, KeepsOrderAcrossTheWrap)
{
    CMessageQueue q;
    Message out;
    int next = 0;
    int expected = 0;
    // Keep 100 waiting while 1000 go through, so both indexes wrap several times.
    for (; next < 100; ++next)
        ASSERT_TRUE(q.Put(Numbered(1, next).bytes));
    // Message 100 goes in as 0 comes out, and 999 as 899 comes out, which leaves 900 to 999 for
    // the drain below.
    for (; next < 1000; ++next) {
        ASSERT_TRUE(q.Put(Numbered(1, next).bytes));
        ASSERT_TRUE(q.TryGet(out.bytes));
        EXPECT_EQ(ValueOf(out), expected++);
    }
    while (q.TryGet(out.bytes))
        EXPECT_EQ(ValueOf(out), expected++);
    EXPECT_EQ(expected, 1000);
    EXPECT_EQ(q.Count(), 0);
}

TEST(MessageQueue, FullQueueRefusesAndUrgentGetsThrough)
{
    CMessageQueue q;
    for (int i = 0; i < CMessageQueue::kSlots; ++i)
        ASSERT_TRUE(q.Put(Numbered(1, i).bytes));
    EXPECT_FALSE(q.Put(Numbered(1, 999).bytes));
    Message out;
    ASSERT_TRUE(q.TryGet(out.bytes));
    EXPECT_EQ(ValueOf(out), 0); // the oldest was not overwritten

    ASSERT_TRUE(q.Put(Numbered(1, 250).bytes));
    // The queue is full again at this point. The urgent message takes the place of all that
    // waited: the result equals the number thrown out, and nothing follows it.
    EXPECT_EQ(q.PutUrgent(Numbered(7, -1).bytes), CMessageQueue::kSlots);
    ASSERT_TRUE(q.TryGet(out.bytes));
    EXPECT_EQ(ValueOf(out), -1);
    EXPECT_FALSE(q.TryGet(out.bytes));
}

TEST(MessageQueue, QuitMessageIsFoundAnywhere)
{
    CMessageQueue q;
    EXPECT_FALSE(q.HasQuitMessage());
    q.Put(Numbered(CMessageQueue::kQuitGameType, 0).bytes);
    EXPECT_TRUE(q.HasQuitMessage());
    q.Reset();
    EXPECT_FALSE(q.HasQuitMessage());
    // Five other messages go first, so the quit message is not at the head and the search has to
    // look past them.
    for (int i = 0; i < 5; ++i)
        q.Put(Numbered(8, i).bytes);
    EXPECT_FALSE(q.HasQuitMessage());
    q.Put(Numbered(CMessageQueue::kQuitGameType, 0).bytes);
    EXPECT_TRUE(q.HasQuitMessage());
}

TEST(MessageQueue, GetBlocksAfterResetUntilTheNextPut)
{
    CMessageQueue q;
    q.Put(Numbered(1, 1).bytes);
    q.Reset();
    Message out;
    std::thread writer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        q.Put(Numbered(1, 42).bytes);
    });
    // Reset threw message 1 away, so this call has nothing to return until the writer's Put.
    ASSERT_TRUE(q.Get(out.bytes));
    EXPECT_EQ(ValueOf(out), 42);
    writer.join();

    std::thread closer([&] { q.Close(); });
    // Close may come before or during this wait; both must end it with false.
    EXPECT_FALSE(q.Get(out.bytes));
    closer.join();
}

TEST(MessageQueue, HundredThousandMessagesBetweenTwoThreads)
{
    CMessageQueue q;
    constexpr int kTotal = 100000;
    std::thread writer([&] {
        for (int i = 0; i < kTotal; ++i)
            while (!q.Put(Numbered(1, i).bytes))
                std::this_thread::yield(); // full: wait for the reader
    });
    Message out;
    for (int i = 0; i < kTotal; ++i) {
        ASSERT_TRUE(q.Get(out.bytes));
        ASSERT_EQ(ValueOf(out), i);
    }
    writer.join();
    EXPECT_EQ(q.Count(), 0);
}

} // namespace
