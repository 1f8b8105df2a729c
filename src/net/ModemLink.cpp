/*
 * Runs a two-way link of fixed-size frames over a serial port, reached either by AT commands to a
 * modem or by a direct cable. A link is opened, then the two sides trade marker blocks, and only a
 * finished handshake starts the sender thread. From then on the sender takes queued frames one at
 * a time and repeats each until its slot number comes back, while the reading thread checks,
 * acknowledges and delivers incoming frames and passes acknowledgements to the sender through the
 * slot table. The closing and availability flags, together with one eventfd, wake whatever is
 * blocked. The first failure fixes the reported error, and closing joins the threads before the
 * port goes away.
 */
#include "net/ModemLink.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

constexpr size_t kSyncBlockSize = 50;
constexpr char kSyncFirst[] = "VSYNA";
constexpr char kSyncSecond[] = "VSYNB";
constexpr int kSyncTries = 20;
constexpr int kMaxSends = 7;
constexpr size_t kMaxResultLine = 80;
constexpr size_t kMaxNumber = 40;

// Words are little-endian on the line, built byte by byte so host byte order and alignment don't
// matter. The index counts 32-bit words: index 2 is bytes 8 to 11.
int32_t GetWord(const uint8_t* frame, int index)
{
    const uint8_t* p = frame + index * 4;
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 |
                                static_cast<uint32_t>(p[3]) << 24);
}

void PutWord(uint8_t* frame, int index, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    uint8_t* p = frame + index * 4;
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}

// Must come after every other change to the frame, since the sum covers all bytes outside word 2.
// Whatever word 2 held before doesn't matter, as the checksum skips it.
void Seal(uint8_t* frame)
{
    PutWord(frame, 2, ModemFrameChecksum(frame));
}

// Only the length and the five leading letters decide; the filler is not compared. A block split
// by a pause therefore fails on its length even when its letters are intact.
bool IsSyncBlock(const uint8_t* block, int got, const char* text)
{
    return got == static_cast<int>(kSyncBlockSize) && std::memcmp(block, text, 5) == 0;
}

std::array<uint8_t, kSyncBlockSize> MakeSyncBlock(const char* text)
{
    std::array<uint8_t, kSyncBlockSize> block{};
    std::memcpy(block.data(), text, 5);
    // Filler follows the position, so byte 5 is '5', byte 10 is '0' and the last one, byte 49, is
    // '9'.
    for (size_t i = 5; i < block.size(); ++i)
        block[i] = static_cast<uint8_t>('0' + i % 10);
    return block;
}

// rfind with position 0 can match only at the start, so a long line is not searched through.
bool StartsWith(const std::string& s, const char* prefix)
{
    return s.rfind(prefix, 0) == 0;
}

// Final result codes; everything else a modem says (CARRIER, PROTOCOL...) is skipped.
bool IsFinalResult(const std::string& line)
{
    return line == "OK" || StartsWith(line, "CONNECT") || line == "NO CARRIER" || line == "BUSY" ||
           line == "NO DIALTONE" || line == "NO DIAL TONE" || line == "NO ANSWER" ||
           line == "ERROR";
}

int ResultError(const std::string& line)
{
    if (line == "NO CARRIER")
        return kModemErrNoCarrier;
    if (line == "BUSY")
        return kModemErrBusy;
    if (line == "NO DIALTONE" || line == "NO DIAL TONE")
        return kModemErrNoDialtone;
    if (line == "NO ANSWER")
        return kModemErrNoAnswer;
    // Reached by ERROR, but also by a valid result that was not the one wanted, such as OK where
    // CONNECT was expected.
    return kModemErrRefused;
}

bool HoldsNoCarrier(const uint8_t* data, int size)
{
    static const char text[] = "NO CARRIER";
    const auto* end = data + size;
    // The minus one leaves out the terminating zero, which the modem does not send.
    return std::search(data, end, text, text + sizeof text - 1) != end;
}

} // namespace

bool IsDialableNumber(const std::string& number)
{
    // The limit counts punctuation too, not just the digits that will be dialled.
    if (number.empty() || number.size() > kMaxNumber)
        return false;
    bool digit = false;
    for (const char c : number) {
        if (c >= '0' && c <= '9') {
            digit = true;
            continue;
        }
        // Lower-case w, p and t are folded to capitals by subtracting 32. strchr also matches the
        // string's terminator, so an embedded zero byte has to be refused separately.
        if (!std::strchr("*#,W@!PT -()", c == 'w' || c == 'p' || c == 't' ? c - 32 : c) ||
            c == '\0')
            return false;
    }
    return digit;
}

// Bytes count as signed, so 0xFF adds -1 and 0x7F adds 127. Skipping bytes 8 to 11 gives the same
// sum as clearing word 2, without writing to the frame, so a receiver can check a frame in place.
int32_t ModemFrameChecksum(const uint8_t* frame)
{
    int32_t sum = 0;
    for (int i = 0; i < kNetFrameSize; ++i) {
        if (i >= 8 && i < 12)
            continue;
        sum += static_cast<int8_t>(frame[i]);
    }
    return sum;
}

// Goes round the table instead of taking the lowest free slot. ReadFrame on the other side treats
// a slot among its last three as a repetition, so a new frame that reused a slot at once would be
// acknowledged and then dropped.
int CAckSlots::Allocate()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (int step = 1; step <= kAckSlots; ++step) {
        const int slot = (m_last + step + kAckSlots) % kAckSlots;
        // The last step comes back to the slot handed out most recently, which is refused even if
        // free. Before the first allocation m_last is -1, so step 1 yields slot 0 and this test
        // cannot match.
        if (step == kAckSlots && slot == m_last)
            break;
        if (!m_inUse[slot]) {
            m_inUse[slot] = true;
            m_signalled[slot] = false;
            m_last = slot;
            return slot;
        }
    }
    return -1;
}

// An acknowledgement that arrives before the wait begins is not lost: the flag is already set and
// the predicate ends the wait at once. Cancel wins over a signal that has also arrived.
bool CAckSlots::Wait(int slot, int ms)
{
    if (slot < 0 || slot >= kAckSlots)
        return false;
    std::unique_lock<std::mutex> lock(m_mutex);
    const auto done = [&] { return m_cancelled || m_signalled[slot]; };
    if (m_clock)
        m_clock->WaitFor(m_changed, lock, ms, done);
    else
        m_changed.wait_for(lock, std::chrono::milliseconds(ms), done);
    return m_signalled[slot] && !m_cancelled;
}

void CAckSlots::Signal(int slot)
{
    if (slot < 0 || slot >= kAckSlots)
        return;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_inUse[slot])
            return; // a late acknowledgement of a frame already given up or delivered
        m_signalled[slot] = true;
    }
    m_changed.notify_all();
}

// Leaves the signalled flag as it is; Allocate clears it when the slot is handed out again.
void CAckSlots::Free(int slot)
{
    if (slot < 0 || slot >= kAckSlots)
        return;
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inUse[slot] = false;
}

// Sticky: until Reset, later waits also return false immediately.
void CAckSlots::Cancel()
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_cancelled = true;
    }
    m_changed.notify_all();
}

// Leaves m_last alone, so numbering carries on from the previous connection.
void CAckSlots::Reset()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_inUse.fill(false);
    m_signalled.fill(false);
    m_cancelled = false;
}

std::atomic<int> CModemLink::s_instances{0};

CModemLink::CModemLink()
{
    ++s_instances;
    // Non-blocking, because OpenPort reads it even when nothing was written. Once written it stays
    // readable until that read, so a cancellation also ends port calls that start later.
    m_cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CModemLink::~CModemLink()
{
    // The threads and the port use m_cancelFd, so they have to be finished before the descriptor
    // is closed.
    CModemLink::Close();
    if (m_cancelFd >= 0)
        ::close(m_cancelFd);
    --s_instances;
}

void CModemLink::SetModemName(const char* name)
{
    m_modemName.assign(name ? name : "");
    if (m_modemName.size() > 99)
        m_modemName.resize(99);
}

void CModemLink::FailWith(int code, const std::string& text)
{
    SetError(code, text);
}

bool CModemLink::OpenPort()
{
    if (m_sender.joinable() || m_port.IsOpen())
        Close(); // a link opened again starts from nothing
    m_closedLocally = false;
    m_closing = false;
    m_ended = false;
    SetError(0, "");
    // One read empties the counter however many times it was written. Without it, a cancellation
    // left from the previous connection would end the first read on the new one.
    uint64_t drained = 0;
    [[maybe_unused]] ssize_t n = ::read(m_cancelFd, &drained, sizeof drained);
    int error = 0;
    if (!m_port.Open(m_modemName, m_baud, !m_direct, &error)) {
        FailWith(error, "cannot open the port");
        return false;
    }
    return true;
}

// Acknowledgements come from the reading thread and data frames from the sender; the mutex keeps
// their bytes from mixing on the line.
bool CModemLink::WriteRaw(const uint8_t* data, size_t size)
{
    std::lock_guard<std::mutex> lock(m_writeMutex);
    return m_port.WriteAll(data, size, m_timings.writeMs, m_cancelFd);
}

// Reads one byte at a time so that nothing after the result line is consumed. For "\r\nOK\r\n" the
// first two characters close empty lines, OK is returned at its '\r', and the last '\n' stays
// unread. A negative waitMs waits without limit.
std::string CModemLink::ReadResult(int waitMs, bool skipRing)
{
    const auto deadline = Clock::now() + std::chrono::milliseconds(waitMs);
    std::string line;
    for (;;) {
        int left = -1;
        if (waitMs >= 0) {
            // The deadline covers the whole search, so chatter from the modem does not extend it:
            // with 3000 ms allowed and 2900 gone, the next byte gets 100. The clamp matters
            // because a negative value would ask for an endless wait.
            left = static_cast<int>(
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now())
                    .count());
            left = std::max(left, 0);
        }
        uint8_t c = 0;
        const int n = m_port.Read(&c, 1, left, 0, m_cancelFd);
        if (n == CSerialPort::kCancelled || m_closing) {
            FailWith(kModemErrCancelled, "cancelled");
            return {};
        }
        if (n == CSerialPort::kEnded) {
            FailWith(m_port.LastError() ? m_port.LastError() : kModemErrNoCarrier, "line ended");
            return {};
        }
        if (n == 0) {
            FailWith(kModemErrNoReply, "the modem does not answer");
            return {};
        }
        if (c == '\r' || c == '\n') {
            // Reported before the line is filtered, so states such as RINGING, or a RING that the
            // caller skips, still reach the handler.
            ReportLineState(line);
            if (IsFinalResult(line) || (!skipRing && line == "RING"))
                return line;
            line.clear();
        } else if (line.size() < kMaxResultLine) {
            line.push_back(static_cast<char>(c));
        }
    }
}

void CModemLink::ReportLineState(const std::string& line)
{
    if (line == "BUSY")
        ReportCallState(ModemCallState::Busy);
    else if (line == "NO CARRIER")
        ReportCallState(ModemCallState::Disconnected);
    else if (line == "NO DIALTONE" || line == "NO DIAL TONE")
        ReportCallState(ModemCallState::NoDialtone);
    else if (line == "RINGING")
        ReportCallState(ModemCallState::Ringback);
    else if (line == "RING" && m_answering)
        ReportCallState(ModemCallState::Answering);
}

// The expected text is a prefix, so "CONNECT" also accepts "CONNECT 9600". A RING that arrives in
// the meantime is skipped. When another final result comes, its own text becomes the error text.
bool CModemLink::Command(const std::string& command, const char* expected, int waitMs)
{
    const std::string text = command + "\r";
    if (!WriteRaw(reinterpret_cast<const uint8_t*>(text.data()), text.size())) {
        FailWith(m_closing ? kModemErrCancelled : m_port.LastError(), "cannot write to the modem");
        return false;
    }
    const std::string result = ReadResult(waitMs, true);
    if (result.empty())
        return false;
    if (!StartsWith(result, expected)) {
        FailWith(ResultError(result), result);
        return false;
    }
    return true;
}

// The number is checked before the port is touched. A null number counts as empty, which is
// refused for a modem and ignored on a direct cable. A failed dialogue closes the port again.
bool CModemLink::Open(const char* number)
{
    const std::string dial = number ? number : "";
    if (!m_direct && !IsDialableNumber(dial)) {
        FailWith(kModemErrBadNumber, "the number cannot be dialled");
        return false;
    }
    if (!OpenPort())
        return false;
    if (m_direct)
        return true;
    std::string digits;
    // Punctuation meant for people is left out: "(01) 23-45" is dialled as 012345.
    for (const char c : dial)
        if (!std::strchr(" -()", c))
            digits.push_back(c);
    // ATE0V1 turns echo off and asks for results as words, which the comparisons in ReadResult
    // depend on.
    if (Command("ATZ", "OK", m_timings.commandMs) && Command("ATE0V1", "OK", m_timings.commandMs)) {
        ReportCallState(ModemCallState::Dialing);
        if (Command("ATDT" + digits, "CONNECT", m_timings.connectMs)) {
            m_port.WatchCarrier(true);
            ReportCallState(ModemCallState::Connected);
            return true;
        }
    }
    m_port.Close();
    return false;
}

// True means only that the line is still usable: got may be 0 for silence or a partial count, and
// the caller judges the content. False means cancelled or ended, with the error already set.
bool CModemLink::ReadSyncBlock(uint8_t* block, int& got)
{
    got = 0;
    if (m_closing) {
        FailWith(kModemErrCancelled, "cancelled");
        return false;
    }
    const int n = m_port.Read(block, kSyncBlockSize, m_timings.syncReadMs, m_timings.syncGapMs,
                              m_cancelFd, m_syncClockFd);
    if (n == CSerialPort::kCancelled || m_closing) {
        FailWith(kModemErrCancelled, "cancelled");
        return false;
    }
    if (n == CSerialPort::kEnded) {
        FailWith(m_port.LastError() ? m_port.LastError() : kModemErrNoCarrier, "line ended");
        return false;
    }
    got = n;
    return true;
}

bool CModemLink::CallerHandshake()
{
    if (!m_port.IsOpen() || Started())
        return false; // synchronised once per Open
    const auto first = MakeSyncBlock(kSyncFirst);
    const auto second = MakeSyncBlock(kSyncSecond);
    uint8_t block[kSyncBlockSize];
    int got = 0;
    // Wait for the answerer's first block; silence is patience, noise counts.
    for (int counted = 0;;) {
        if (!ReadSyncBlock(block, got))
            return false;
        if (IsSyncBlock(block, got, kSyncFirst))
            break;
        // Only reads that brought wrong bytes count, and they add up over the whole loop. On a
        // silent line the loop goes on until Shutdown or the end of the line.
        if (got > 0 && ++counted >= kSyncTries) {
            FailWith(kNetErrSyncFailed, "no synchronisation");
            return false;
        }
    }
    if (!WriteRaw(first.data(), first.size()))
        return false;
    // Offer the second block until the answerer returns it; silence counts.
    for (int counted = 0;;) {
        if (!WriteRaw(second.data(), second.size()) || !ReadSyncBlock(block, got))
            return false;
        if (IsSyncBlock(block, got, kSyncSecond))
            break;
        // Here wrong bytes are free, so a leftover first block does no harm. With the default 1200
        // ms per read, twenty silent reads give up after about 24 seconds.
        if (got == 0 && ++counted >= kSyncTries) {
            FailWith(kNetErrSyncFailed, "no synchronisation");
            return false;
        }
    }
    StartLink();
    return true;
}

// Everything the sender looks at is set before its thread starts. The joinable m_sender is also
// what Started() tests, so a second handshake is refused until Close has joined it, even if the
// link has already ended.
void CModemLink::StartLink()
{
    m_ackSlots.Reset();
    m_recentSlots = {-1, -1, -1};
    m_framesSent = 0;
    m_slowFrames = 0;
    m_ackTimeout = m_timings.ackMs;
    m_stopSender = false;
    m_available = true;
    m_connected = true;
    m_sender = std::thread(&CModemLink::SenderLoop, this);
}

// Can be called from the reading thread and the sender at once; the exchange lets just the first
// one through, so a follow-on failure can't replace the real reason. It only flags and wakes.
// Joining threads and closing the port are left to Close, because the caller may itself be one of
// those threads.
void CModemLink::EndLink(int error, const std::string& text)
{
    if (m_ended.exchange(true))
        return;
    SetError(error, text);
    // Stored after the error, so whoever sees the link down also sees why.
    m_connected = false;
    m_available = false;
    m_ackSlots.Cancel();
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_cancelFd, &one, sizeof one);
}

// Blocks until a frame arrives and returns 0 once the link is down; a null or too small buffer
// also gives 0. Call it only after ReleaseLine, since ReadFrame updates m_recentSlots without a
// lock and must run on one thread at a time.
int CModemLink::Read(void* frame, int size)
{
    if (size < kNetFrameSize || frame == nullptr)
        return 0;
    {
        std::lock_guard<std::mutex> lock(m_heldMutex);
        if (!m_held.empty()) {
            std::memcpy(frame, m_held.front().data(), kNetFrameSize);
            m_held.pop_front();
            return kNetFrameSize;
        }
        if (m_heldEnded)
            return 0;
    }
    return std::max(ReadFrame(static_cast<uint8_t*>(frame), -1), 0);
}

// Does nothing while a holder exists or the link is down. A holder that stopped because the link
// ended still has to be joined by ReleaseLine.
void CModemLink::HoldLine()
{
    if (m_holder.joinable() || !m_available)
        return;
    m_stopHolding = false;
    m_holder = std::thread([this] {
        // A short first wait, so ReleaseLine is never kept waiting on a quiet line.
        constexpr int kHoldPollMs = 50;
        constexpr size_t kMaxHeld = 250; // as many as a message queue holds
        while (!m_stopHolding) {
            NetFrame frame{};
            const int n = ReadFrame(frame.data(), kHoldPollMs);
            if (n == 0) {
                std::lock_guard<std::mutex> lock(m_heldMutex);
                m_heldEnded = true;
                return;
            }
            if (n == kNetFrameSize) {
                std::lock_guard<std::mutex> lock(m_heldMutex);
                if (m_held.size() < kMaxHeld)
                    m_held.push_back(frame);
            }
        }
    });
}

void CModemLink::ReleaseLine()
{
    m_stopHolding = true;
    // The join makes sure the holder has stored its last frame and left the port before Read takes
    // over.
    if (m_holder.joinable())
        m_holder.join();
}

// Loops until it has a new data frame; acknowledgements, damaged frames and repetitions are dealt
// with here and never reach the caller. Not answering a damaged frame is what makes the peer send
// it again.
int CModemLink::ReadFrame(uint8_t* frame, int firstMs)
{
    for (;;) {
        if (!m_available || m_closing)
            return 0;
        uint8_t in[kNetFrameSize];
        // Holding the line polls by time, so ReleaseLine is never kept waiting.
        const int n = m_port.Read(in, sizeof in, firstMs, m_timings.frameGapMs, m_cancelFd,
                                  firstMs < 0 ? m_frameClockFd : -1);
        if (n == CSerialPort::kTimedOut && firstMs >= 0)
            return -1;
        if (n == CSerialPort::kCancelled)
            continue; // the flags above say why, and order the error before it
        if (n == CSerialPort::kEnded) {
            EndLink(m_port.LastError(), "line ended");
            return 0;
        }
        if (n < kNetFrameSize || GetWord(in, 2) != ModemFrameChecksum(in)) {
            // Damaged or partial: the sender repeats it. The modem's own word on a hang-up
            // arrives the same way.
            if (HoldsNoCarrier(in, n)) {
                EndLink(kModemErrNoCarrier, "NO CARRIER");
                return 0;
            }
            continue;
        }
        const int32_t slot = GetWord(in, 1);
        // The slot comes from the line and is later used as an index and echoed back, so an
        // out-of-range one is dropped even when the checksum matches.
        if (slot < 0 || slot >= kAckSlots)
            continue;
        if (GetWord(in, 0) == MSG_ACK) {
            m_ackSlots.Signal(slot);
            continue;
        }
        uint8_t ack[kNetFrameSize] = {};
        PutWord(ack, 0, MSG_ACK);
        PutWord(ack, 1, slot);
        Seal(ack);
        // Acknowledged before the repetition test below, because a repeated frame means the peer
        // missed the earlier answer and will go on sending until it gets one.
        if (!WriteRaw(ack, sizeof ack)) {
            if (!m_closing)
                EndLink(m_port.LastError(), "cannot acknowledge");
            return 0;
        }
        if (std::find(m_recentSlots.begin(), m_recentSlots.end(), slot) != m_recentSlots.end())
            continue; // a repetition whose first acknowledgement was lost
        // Oldest first: {4, 5, 6} becomes {5, 6, 7} after slot 7. A second copy of 6 would then be
        // acknowledged but not delivered.
        m_recentSlots = {m_recentSlots[1], m_recentSlots[2], slot};
        std::memcpy(frame, in, kNetFrameSize);
        return kNetFrameSize;
    }
}

// Success means queued, not delivered; a later failure shows up as the link ending. Short messages
// are padded with zeros, long ones cut, and the result is the full frame size either way. Words 1
// and 2 are overwritten before sending, so the message cannot use them.
int CModemLink::Write(const void* message, int length)
{
    if (!m_available || message == nullptr)
        return 0;
    NetFrame frame{};
    std::memcpy(frame.data(), message, std::clamp(length, 0, kNetFrameSize));
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        if (static_cast<int>(m_sendQueue.size()) >= kMaxQueuedFrames) {
            m_sendQueue.clear();
            // Runs with m_sendMutex held, so EndLink must not take that mutex.
            EndLink(ENOBUFS, "send queue full");
            return 0;
        }
        m_sendQueue.push_back(frame);
    }
    m_sendReady.notify_one();
    return kNetFrameSize;
}

// Called for one frame at a time, which keeps frames in order. Each repetition carries the same
// slot, so the receiver can recognise it. With the default times the waits are 1 s twice and then
// 2 s five times, about 12 s before the link is given up.
bool CModemLink::SendWithRetries(NetFrame& frame)
{
    const int slot = m_ackSlots.Allocate();
    if (slot < 0)
        return false;
    PutWord(frame.data(), 1, slot);
    Seal(frame.data());
    ++m_framesSent;
    bool acknowledged = false;
    // A frame taken just as the link closes still leaves once, as the ones queued behind it do.
    for (int send = 1; send <= kMaxSends && !m_ended && (send == 1 || (!m_closing && m_available));
         ++send) {
        if (!WriteRaw(frame.data(), frame.size())) {
            m_ackSlots.Free(slot);
            if (!m_closing)
                EndLink(m_port.LastError(), "cannot write to the port");
            return false;
        }
        const int wait = m_ackTimeout + (send >= 3 ? m_timings.ackSlowExtraMs : 0);
        if (m_ackSlots.Wait(slot, wait)) {
            acknowledged = true;
            break;
        }
        // Counts a frame once, when its third copy also went unanswered.
        if (send == 3)
            ++m_slowFrames;
    }
    // Needs at least 26 frames, more than a quarter of them slow: of 26, 7 are enough (28 > 26)
    // but 6 are not (24). The wait then grows from 1000 to 1500 ms, up to the maximum, and
    // counting starts afresh. It goes back down only when a new link starts.
    if (m_framesSent > 25 && m_slowFrames * 4 > m_framesSent) {
        m_ackTimeout = std::min(m_ackTimeout + m_timings.ackStepMs, m_timings.ackMaxMs);
        m_framesSent = 0;
        m_slowFrames = 0;
    }
    m_ackSlots.Free(slot);
    if (!acknowledged && !m_closing)
        EndLink(ETIMEDOUT, "no acknowledgement");
    return acknowledged;
}

// Leaves only when the queue is empty, so a stop request still lets the remaining frames through.
// If the link is down without a stop request, frames are taken off and dropped.
void CModemLink::SenderLoop()
{
    for (;;) {
        NetFrame frame;
        bool stopping = false;
        {
            std::unique_lock<std::mutex> lock(m_sendMutex);
            m_sendReady.wait(lock, [this] { return m_stopSender || !m_sendQueue.empty(); });
            if (m_sendQueue.empty())
                return;
            frame = m_sendQueue.front();
            m_sendQueue.pop_front();
            stopping = m_stopSender;
        }
        if (m_available && !m_closing) {
            SendWithRetries(frame);
        } else if (stopping && !m_ended) {
            // Closing: what is still queued (a last move, a quit) leaves once, unconfirmed.
            PutWord(frame.data(), 1, m_ackSlots.Allocate());
            Seal(frame.data());
            std::lock_guard<std::mutex> lock(m_writeMutex);
            // Writes directly with no cancel descriptor, because Shutdown has already signalled
            // m_cancelFd, which WriteRaw would pass along.
            m_port.WriteAll(frame.data(), frame.size(), m_timings.writeMs, -1);
        }
    }
}

// Joins nothing and leaves the port open, so another thread can call it to end a blocked dial,
// accept or handshake. The closing flag holds until the next OpenPort. The flags are set before
// the eventfd is written, so a woken reader finds them in place.
void CModemLink::Shutdown()
{
    m_closedLocally = true;
    m_closing = true;
    m_available = false;
    m_ackSlots.Cancel();
    const uint64_t one = 1;
    [[maybe_unused]] ssize_t n = ::write(m_cancelFd, &one, sizeof one);
}

void CModemLink::Close()
{
    if (m_sender.joinable()) {
        {
            std::lock_guard<std::mutex> lock(m_sendMutex);
            // Set before Shutdown: otherwise the sender could see the link closing without a stop
            // request and drop queued frames. Holding the mutex keeps the wake-up from falling
            // between the sender's check and its wait.
            m_stopSender = true;
        }
        Shutdown();
        m_sendReady.notify_one();
        m_sender.join();
    }
    // The holder reads the port, so it has to be joined before the port is closed.
    ReleaseLine();
    m_available = false;
    m_connected = false;
    m_port.Close();
}

void CModemLink::PurgePort()
{
    // Keeps the purge from running in the middle of a frame being written.
    std::lock_guard<std::mutex> lock(m_writeMutex);
    m_port.Purge();
}

bool CModemAnswerLink::Open()
{
    // Set before any modem traffic, so ReportLineState passes a RING on as a call coming in.
    m_answering = true;
    if (!OpenPort())
        return false;
    if (m_direct)
        return true;
    // ATS0=1 lets the modem pick up by itself on the first ring; ATS0=0 turns that off, so Accept
    // has to send ATA.
    if (Command("ATZ", "OK", m_timings.commandMs) && Command("ATE0V1", "OK", m_timings.commandMs) &&
        Command(m_autoAnswer ? "ATS0=1" : "ATS0=0", "OK", m_timings.commandMs))
        return true;
    m_port.Close();
    return false;
}

// Waits for a call without a time limit, until CancelAccept or the end of the line. After ATA the
// wait for CONNECT is bounded by connectMs, and further RINGs are skipped. A failed call leaves
// the port open, unlike a failed Open.
bool CModemAnswerLink::Accept()
{
    if (!m_port.IsOpen() || m_closing)
        return false;
    if (m_direct)
        return true;
    std::string result;
    if (m_autoAnswer) {
        result = ReadResult(-1, true);
    } else {
        do
            result = ReadResult(-1, false);
        while (result == "OK"); // a late reply to the set-up, not a call
        if (result == "RING") {
            static const uint8_t answer[] = {'A', 'T', 'A', '\r'};
            if (!WriteRaw(answer, sizeof answer)) {
                FailWith(m_closing ? kModemErrCancelled : m_port.LastError(),
                         "cannot write to the modem");
                return false;
            }
            result = ReadResult(m_timings.connectMs, true);
        }
    }
    if (result.empty())
        return false;
    if (!StartsWith(result, "CONNECT")) {
        FailWith(ResultError(result), result);
        return false;
    }
    m_port.WatchCarrier(true);
    ReportCallState(ModemCallState::Connected);
    return true;
}

// Only signals; Accept returns false on its own thread.
bool CModemAnswerLink::CancelAccept()
{
    Shutdown();
    return true;
}

// Counterpart of CallerHandshake: offers the first block until the caller returns it, waits for
// the second, and returns that once. Each stage has twenty passes, and silence and wrong bytes
// both use one up.
bool CModemAnswerLink::AnswererHandshake()
{
    if (!m_port.IsOpen() || Started())
        return false; // synchronised once per Open
    const auto first = MakeSyncBlock(kSyncFirst);
    const auto second = MakeSyncBlock(kSyncSecond);
    uint8_t block[kSyncBlockSize];
    int got = 0;
    // Whatever the modem left on the line after CONNECT.
    if (!ReadSyncBlock(block, got))
        return false;
    bool synchronised = false;
    for (int pass = 0; pass < kSyncTries && !synchronised; ++pass) {
        if (!WriteRaw(first.data(), first.size()) || !ReadSyncBlock(block, got))
            return false;
        synchronised = IsSyncBlock(block, got, kSyncFirst);
    }
    if (synchronised) {
        synchronised = false;
        for (int pass = 0; pass < kSyncTries && !synchronised; ++pass) {
            if (!ReadSyncBlock(block, got))
                return false;
            synchronised = IsSyncBlock(block, got, kSyncSecond);
        }
    }
    if (!synchronised) {
        FailWith(kNetErrSyncFailed, "no synchronisation");
        return false;
    }
    // The caller repeats its second block until this copy arrives. Extra copies still on the line
    // after the link starts fail ReadFrame's length or checksum test and are dropped.
    if (!WriteRaw(second.data(), second.size()))
        return false;
    StartLink();
    return true;
}
