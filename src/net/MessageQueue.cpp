/*
 * A ring of fixed-size slots under one mutex carries messages from putting threads to taking
 * threads. Both indexes are -1 while the ring is empty; otherwise m_readIndex is the oldest
 * message and m_writeIndex the newest, not the next free slot. The Locked helpers expect the
 * caller to hold the mutex and to have checked for room or for a message.
 */
#include "net/MessageQueue.h"

#include <cstring>

void CMessageQueue::StoreLocked(const void* message)
{
    if (m_count == 0) {
        m_readIndex = 0;
        m_writeIndex = 0;
    } else {
        // Slot 249 is followed by slot 0.
        m_writeIndex = (m_writeIndex + 1) % kSlots;
    }
    std::memcpy(m_slots[m_writeIndex], message, kMessageSize);
    ++m_count;
}

void CMessageQueue::TakeLocked(void* out)
{
    std::memcpy(out, m_slots[m_readIndex], kMessageSize);
    // Equal indexes mean the message just copied was the last one, so the ring goes back to its
    // empty state.
    if (m_readIndex == m_writeIndex) {
        m_readIndex = -1;
        m_writeIndex = -1;
    } else {
        m_readIndex = (m_readIndex + 1) % kSlots;
    }
    --m_count;
}

bool CMessageQueue::Put(const void* message)
{
    std::function<void()> wakeup;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count >= kSlots)
            return false;
        StoreLocked(message);
        // Copied under the lock but called after it is released, so the callback may use this
        // queue without deadlocking on the non-recursive mutex.
        wakeup = m_wakeup;
    }
    m_notEmpty.notify_all();
    if (wakeup)
        wakeup();
    return true;
}

int CMessageQueue::PutUrgent(const void* message)
{
    int dropped = 0;
    std::function<void()> wakeup;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_count >= kSlots) {
            dropped = m_count;
            m_readIndex = m_writeIndex = -1;
            m_count = 0;
        }
        StoreLocked(message);
        wakeup = m_wakeup;
    }
    m_notEmpty.notify_all();
    if (wakeup)
        wakeup();
    return dropped;
}

bool CMessageQueue::Get(void* out)
{
    std::unique_lock<std::mutex> lock(m_mutex);
    // The predicate absorbs spurious wakeups. After Close, messages still waiting are handed out
    // first, and only then does Get return false.
    m_notEmpty.wait(lock, [this] { return m_count > 0 || m_closed; });
    if (m_count == 0)
        return false;
    TakeLocked(out);
    return true;
}

bool CMessageQueue::TryGet(void* out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (m_count == 0)
        return false;
    TakeLocked(out);
    return true;
}

void CMessageQueue::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_readIndex = m_writeIndex = -1;
    m_count = 0;
}

bool CMessageQueue::HasQuitMessage() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // On an empty ring slot starts at -1, but m_count is 0, so it is never used as an index.
    for (int i = 0, slot = m_readIndex; i < m_count; ++i, slot = (slot + 1) % kSlots) {
        const uint8_t* p = m_slots[slot];
        // The type is read as little-endian byte by byte, whatever the host's byte order: 03 00 00
        // 00 gives 3.
        const int32_t type = static_cast<int32_t>(
            static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
            (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
        if (type == kQuitGameType)
            return true;
    }
    return false;
}

int CMessageQueue::Count() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_count;
}

void CMessageQueue::Close()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_closed = true;
    }
    m_notEmpty.notify_all();
}

void CMessageQueue::Reopen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_closed = false;
    m_readIndex = m_writeIndex = -1;
    m_count = 0;
}

// A Put already past its lock may still call the previous callback after this returns.
void CMessageQueue::SetWakeup(std::function<void()> wakeup)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_wakeup = std::move(wakeup);
}
