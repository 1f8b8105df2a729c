#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>

// Frames a link may hold waiting to be sent. A peer that stops reading while we keep
// sending (chat lines relayed to it) would otherwise grow the queue without end; past
// this the link fails as if the connection had broken.
constexpr int kMaxQueuedFrames = 1024;

// One link between the coordinator and a guest, carrying whole 128-byte frames.
// Read blocks on the link's reader thread; Write is called from the user-interface thread
// and never blocks it; Shutdown may be called from any thread and makes a blocked Read
// return 0, so the reader can be joined before the link is deleted.
class CLink
{
public:
    virtual ~CLink() = default;

    // Reads one whole frame into frame (size must be 128). Returns 128, or 0 when the
    // link ended, failed or was shut down.
    virtual int Read(void* frame, int size) = 0;
    // Sends the first length bytes of message as one 128-byte frame. Returns the bytes
    // taken (128), or 0 when the link is not connected or has just failed because
    // kMaxQueuedFrames were already waiting.
    virtual int Write(const void* message, int length) = 0;
    // Ends any blocked Read and stops sending; safe to call more than once.
    virtual void Shutdown() = 0;
    // Shuts down and releases the link's sockets or device.
    virtual void Close() = 0;
    // Ends the link as failed, from any thread: the peer is one we can no longer serve (it
    // floods, or sends what cannot be read). Unlike Shutdown it is no local close, so the
    // reader reports the link broken; the peer sees its end.
    virtual void Break(int error, const std::string& why)
    {
        SetError(error, why);
        Shutdown();
    }

    bool IsConnected() const { return m_connected; }
    // The system error number of the last failure (0 when none), and a short text.
    int LastError() const
    {
        std::lock_guard<std::mutex> lock(m_errorMutex);
        return m_error;
    }
    std::string LastErrorText() const
    {
        std::lock_guard<std::mutex> lock(m_errorMutex);
        return m_errorText;
    }
    // True when the link ended because this side closed or shut it down.
    bool ClosedLocally() const { return m_closedLocally; }

protected:
    // The reader and the writer threads both record failures.
    void SetError(int error, const std::string& text)
    {
        std::lock_guard<std::mutex> lock(m_errorMutex);
        m_error = error;
        m_errorText = text;
    }

    std::atomic<bool> m_connected{false};
    std::atomic<bool> m_closedLocally{false};

private:
    mutable std::mutex m_errorMutex;
    int m_error = 0;
    std::string m_errorText;
};

// The accepting side of a link (the guest waiting for its coordinator).
class CListener
{
public:
    virtual ~CListener() = default;
    // Blocks until a coordinator connects (true) or the wait is cancelled or fails.
    virtual bool Accept() = 0;
    // Ends a pending Accept from any thread.
    virtual bool CancelAccept() = 0;
};
