#pragma once

#include <array>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "net/Link.h"
#include "net/NetErrors.h"
#include "net/NetMessage.h"
#include "net/SerialPort.h"

// Codes of the modem dialogue, reported through LastError().
constexpr int kModemErrNoCarrier = -51;
constexpr int kModemErrBusy = -52;
constexpr int kModemErrNoDialtone = kLineErrDialDialtone;
constexpr int kModemErrNoAnswer = -54;
constexpr int kModemErrRefused = -55;   // the modem answered ERROR
constexpr int kModemErrNoReply = -56;   // the modem did not answer a command in time
constexpr int kModemErrBadNumber = -57; // the number holds characters a modem cannot dial
constexpr int kModemErrCancelled = -58;

// Every wait of the link, so tests can run it at pty speed.
struct ModemTimings
{
    int commandMs = 3000;      // a reply to an AT command
    int connectMs = 60000;     // CONNECT after dialling or answering
    int syncReadMs = 1200;     // one read of a synchronisation block
    int syncGapMs = 50;        // a pause that ends a block read
    int frameGapMs = 200;      // a pause inside a frame that drops what was read
    int writeMs = 2760;        // room to write a frame (20 ms per byte plus 200)
    int ackMs = 1000;          // first wait for an acknowledgement
    int ackSlowExtraMs = 1000; // added from the third send on
    int ackStepMs = 500;       // growth of the wait when many frames are slow
    int ackMaxMs = 3000;
};

// Where a call stands, reported from the thread that dials or answers.
enum class ModemCallState
{
    Dialing,      // the number went to the modem
    Answering,    // the line rang (RING) and the modem answers
    Ringback,     // RINGING: the far end's telephone rings
    Busy,         // BUSY
    Disconnected, // NO CARRIER
    NoDialtone,   // NO DIALTONE
    Connected,    // CONNECT: the handshake comes next
};

// True when number is something to put after ATDT: digits and the usual dial characters
// (* # , W @ ! P T - space and brackets), at least one digit, at most 40 characters.
bool IsDialableNumber(const std::string& number);

// Checksum of a frame: word 2 cleared, the 128 bytes added up as signed bytes.
int32_t ModemFrameChecksum(const uint8_t* frame);

// The clock of the acknowledgement waits. The steady clock unless replaced: a test gives
// its own, so that a wait times out when the test has seen the copy lost on the line
// rather than when a loaded machine happens to be slow.
class IAckClock
{
public:
    virtual ~IAckClock() = default;
    // Waits on changed (lock held) until done() or ms have passed on this clock; returns
    // done(). Every change of what done() looks at is notified on changed.
    virtual bool WaitFor(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                         int ms, const std::function<bool()>& done) = 0;
};

// Acknowledgement slots: a data frame carries one, its acknowledgement names it again.
class CAckSlots
{
public:
    // nullptr: the steady clock.
    void SetClock(IAckClock* clock)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_clock = clock;
    }
    // The next free slot after the last one handed out, or -1 when all are in use.
    int Allocate();
    // Waits up to ms for the slot's acknowledgement; false on timeout or Cancel.
    bool Wait(int slot, int ms);
    void Signal(int slot);
    void Free(int slot);
    // Ends every wait at once (the link is going away).
    void Cancel();
    // All slots free and waits possible again, for a new connection.
    void Reset();

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::array<bool, kAckSlots> m_inUse{};
    std::array<bool, kAckSlots> m_signalled{};
    int m_last = -1;
    bool m_cancelled = false;
    IAckClock* m_clock = nullptr;
};

// The dialling side of a modem link, also used for a direct cable (no modem, no dialling).
// Open and the handshakes block; run them off the user-interface thread, Shutdown ends
// them. After a handshake, Read (on the reader thread) delivers acknowledged frames and
// Write queues a frame for the link's sender thread, which resends it until acknowledged.
class CModemLink : public CLink
{
public:
    CModemLink();
    ~CModemLink() override;
    CModemLink(const CModemLink&) = delete;
    CModemLink& operator=(const CModemLink&) = delete;

    // The serial device of the modem or cable, up to 99 characters.
    void SetModemName(const char* name);
    const std::string& ModemName() const { return m_modemName; }
    void SetBaud(int baud) { m_baud = baud; }
    void SetDirectCable(bool direct) { m_direct = direct; }
    void SetTimings(const ModemTimings& timings) { m_timings = timings; }
    // Called on the dialling or answering thread as the call moves on; set it before Open.
    void SetCallStateHandler(std::function<void(ModemCallState)> handler)
    {
        m_onCallState = std::move(handler);
    }
    // Modem links in existence: only one at a time is allowed.
    static int Instances() { return s_instances.load(); }
    int AckTimeout() const { return m_ackTimeout; }
    // Set before the link is used; the clock must outlive it.
    void SetAckClock(IAckClock* clock) { m_ackSlots.SetClock(clock); }
    // The clock of the synchronisation reads: their times unless a test gives a descriptor
    // (a non-blocking eventfd in semaphore mode) whose every count ends one wait of a read,
    // so a block times out when the test has lost it however slow the machine is. -1: the
    // times again. The descriptor must outlive the handshake.
    void SetSyncClock(int timeoutFd) { m_syncClockFd = timeoutFd; }
    // The same for the pause that ends a partial frame on the reader's reads.
    void SetFrameClock(int timeoutFd) { m_frameClockFd = timeoutFd; }

    // Opens the port and dials number (or, on a direct cable, just opens the port).
    bool Open(const char* number);
    bool CallerHandshake();

    int Read(void* frame, int size) override;
    int Write(const void* message, int length) override;
    void Shutdown() override;
    void Close() override;
    void Break(int error, const std::string& why) override { EndLink(error, why); }
    // Between the greeting and the seat's reader nobody reads the line, yet every frame the
    // peer sends (a chat line) must be acknowledged or its link gives up. HoldLine reads and
    // acknowledges on a thread of its own, keeping the frames; ReleaseLine stops it, and
    // Read hands the kept frames out first.
    void HoldLine();
    void ReleaseLine();
    // Drops whatever waits unread in the port; what this side wrote still goes out.
    void PurgePort();

protected:
    bool OpenPort();
    bool Command(const std::string& command, const char* expected, int waitMs);
    // Waits for a result line; returns it, or "" with the error set.
    std::string ReadResult(int waitMs, bool skipRing);
    bool WaitConnect();
    bool ReadSyncBlock(uint8_t* block, int& got);
    bool WriteRaw(const uint8_t* data, size_t size);
    void FailWith(int code, const std::string& text);
    void StartLink();
    bool Started() const { return m_sender.joinable(); }
    void EndLink(int error, const std::string& text);

    // The line states a modem reports as result lines, passed on to the call's watcher.
    void ReportLineState(const std::string& line);
    void ReportCallState(ModemCallState state)
    {
        if (m_onCallState)
            m_onCallState(state);
    }

    CSerialPort m_port;
    int m_cancelFd = -1;
    int m_syncClockFd = -1;
    int m_frameClockFd = -1;
    std::string m_modemName;
    int m_baud = 115200;
    bool m_direct = false;
    bool m_answering = false; // RING means our own call is coming in
    ModemTimings m_timings;
    std::atomic<bool> m_closing{false};
    std::atomic<bool> m_available{false};
    std::atomic<bool> m_ended{false};
    std::function<void(ModemCallState)> m_onCallState;
    static std::atomic<int> s_instances;

private:
    // One frame: 128, 0 when the link ended, -1 when nothing came within firstMs.
    int ReadFrame(uint8_t* frame, int firstMs);
    void SenderLoop();
    std::thread m_holder;
    std::atomic<bool> m_stopHolding{false};
    std::mutex m_heldMutex;
    std::deque<NetFrame> m_held;
    bool m_heldEnded = false;
    bool SendWithRetries(NetFrame& frame);

    std::mutex m_writeMutex; // one whole frame or acknowledgement at a time on the port
    CAckSlots m_ackSlots;
    std::array<int, 3> m_recentSlots{-1, -1, -1};
    int m_framesSent = 0;
    int m_slowFrames = 0;
    std::atomic<int> m_ackTimeout{1000};

    std::mutex m_sendMutex;
    std::condition_variable m_sendReady;
    std::deque<NetFrame> m_sendQueue;
    bool m_stopSender = false;
    std::thread m_sender;
};

// The answering side: waits for a call (on RING, or with the modem answering by itself),
// or on a direct cable simply opens the port.
class CModemAnswerLink : public CModemLink, public CListener
{
public:
    void SetAutoAnswer(bool automatic) { m_autoAnswer = automatic; }
    // Opens the port and readies the modem for a call.
    bool Open();
    // Waits for the call and its CONNECT; false when cancelled or the call failed.
    bool Accept() override;
    bool CancelAccept() override;
    bool AnswererHandshake();

private:
    bool m_autoAnswer = false;
};
