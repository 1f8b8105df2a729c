#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>

// Passes fixed 128-byte messages from one thread to another in arrival order: the guest's
// inbound network frames, and the commands of the voice thread. Holds at most 250; a full
// queue refuses a new message rather than overwrite a waiting one.
class CMessageQueue
{
public:
    static constexpr int kSlots = 250;
    static constexpr int kMessageSize = 128;
    static constexpr int32_t kQuitGameType = 3;

    CMessageQueue() = default;
    CMessageQueue(const CMessageQueue&) = delete;
    CMessageQueue& operator=(const CMessageQueue&) = delete;

    // Appends a copy of the 128 bytes; false when the queue is full.
    bool Put(const void* message);
    // For a message that must not be lost (the voice thread's TERMINATE): when the queue
    // is full the waiting messages are dropped first. Returns how many were dropped.
    int PutUrgent(const void* message);

    // Blocks until a message waits and moves the oldest into out. False only when the
    // queue was closed and nothing waits.
    bool Get(void* out);
    // Takes the oldest message without waiting; false when none waits.
    bool TryGet(void* out);

    // Discards every waiting message.
    void Reset();
    // True when any waiting message is of type 3 (the coordinator quit the game).
    bool HasQuitMessage() const;
    int Count() const;

    // Wakes every blocked Get for good (shutdown).
    void Close();
    // Reopens a closed queue, empty.
    void Reopen();

    // Called on the putting thread after each message is stored, outside the lock. The
    // user-interface side uses it to wake its event loop instead of polling.
    void SetWakeup(std::function<void()> wakeup);

private:
    void TakeLocked(void* out);
    void StoreLocked(const void* message);

    mutable std::mutex m_mutex;
    std::condition_variable m_notEmpty;
    uint8_t m_slots[kSlots][kMessageSize] = {};
    int m_readIndex = -1;
    int m_writeIndex = -1;
    int m_count = 0;
    bool m_closed = false;
    std::function<void()> m_wakeup;
};
