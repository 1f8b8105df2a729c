/*
 * Tests the modem link from dialling to hang-up over a fake line whose port 0 belongs to the
 * caller and port 1 to the answerer. LinkPair builds both links and runs the two halves of the
 * handshake on separate threads. A Reader then pulls frames out of a link, which is also how the
 * acknowledgements for that link's own sends get in. Filters on the line count, damage or drop
 * what passes. Where a time-out would decide the result, a tick clock or an acknowledgement clock
 * stands in for real time, so the wait ends because the test said so.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <future>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/eventfd.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "fake_modem_line.h"
#include "net/ModemLink.h"
#include "net/NetErrors.h"
#include "net/SerialPort.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;
using nettest::FakeLine;

// Reads the 32-bit word at the given word index, low byte first, so the result does not depend on
// the machine's byte order. Bytes 01 02 00 00 give 0x0201, or 513. The index counts words, not
// bytes: index 2 starts at byte 8.
int32_t Word(const uint8_t* frame, int index)
{
    int32_t v = 0;
    // Starts at the highest byte and shifts it up as the lower ones follow. The shift is done
    // unsigned because v may already be negative when the top byte has its high bit set.
    for (int i = 3; i >= 0; --i)
        v = static_cast<int32_t>(static_cast<uint32_t>(v) << 8 | frame[index * 4 + i]);
    return v;
}

// The inverse of Word: 513 is stored as 01 02 00 00. Going through uint32_t keeps the bit pattern
// of negative values, so a slot of -1 becomes four 0xFF bytes.
void PutWord(uint8_t* frame, int index, int32_t value)
{
    for (int i = 0; i < 4; ++i)
        frame[index * 4 + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
}

// Builds a chat frame that can be told apart by its number. Words 1 and 2 stay zero here; the
// tests find the slot in word 1 and the checksum in word 2 once a frame is on the line.
NetFrame Chat(int i)
{
    NetFrame f{};
    PutWord(f.data(), 0, MSG_CHAT);
    const std::string text = "frame " + std::to_string(i);
    // The text starts at byte 12, behind the three header words. No terminator is copied; the
    // zeroed rest of the frame serves as one.
    std::memcpy(f.data() + 12, text.data(), text.size());
    f[127] = static_cast<uint8_t>(0x80 + i); // a negative byte in the sum
    return f;
}

// Compares the type word and everything from byte 12 on. The slot and checksum words are left out
// because they differ between the frame handed to Write and the one that comes out of Read.
bool SamePayload(const NetFrame& a, const NetFrame& b)
{
    return Word(a.data(), 0) == Word(b.data(), 0) &&
           std::memcmp(a.data() + 12, b.data() + 12, kNetFrameSize - 12) == 0;
}

// Reads a link until it ends, as the sessions' reader thread does.
class Reader
{
public:
    // The thread starts in the constructor's body, not in the initialiser list, because m_thread
    // is declared before the mutex, the condition variable and the frame list that the thread uses
    // at once.
    explicit Reader(CLink& link) : m_link(link)
    {
        m_thread = std::thread([this] {
            for (;;) {
                NetFrame f{};
                // Read runs without the mutex held, so the test can look at the frames collected
                // so far while the thread blocks on the line.
                const int n = m_link.Read(f.data(), kNetFrameSize);
                std::lock_guard<std::mutex> lock(m_mutex);
                // Zero means the link has ended. The thread leaves at its first zero, so nothing
                // is read from the link after that by this object.
                if (n == 0) {
                    ++m_ends;
                    m_changed.notify_all();
                    return;
                }
                m_frames.push_back(f);
                m_changed.notify_all();
            }
        });
    }
    // Shutdown has to come before join: the thread may be blocked in a Read that has no limit, and
    // join would then wait for ever. The link is held by reference, so it must outlive the Reader;
    // the tests declare the Reader after the link.
    ~Reader()
    {
        m_link.Shutdown();
        m_thread.join();
    }
    // The limits only keep a broken run from hanging; nothing is timed by them.
    bool WaitFrames(size_t count, std::chrono::milliseconds limit = 20000ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_frames.size() >= count; });
    }
    bool WaitEnd(std::chrono::milliseconds limit = 20000ms)
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_ends > 0; });
    }
    // Returns a copy taken under the lock, so the caller may index it while the thread goes on
    // adding. Check with WaitFrames first that the index exists.
    std::vector<NetFrame> Frames()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_frames;
    }
    int Ends()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_ends;
    }

private:
    CLink& m_link;
    std::thread m_thread;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<NetFrame> m_frames;
    int m_ends = 0;
};

// Timings in milliseconds, short enough to keep the tests quick. Fields not set here keep their
// defaults, and tests that need other values change a copy before handing it to SetTimings.
ModemTimings FastTimings()
{
    ModemTimings t;
    t.commandMs = 500;
    t.connectMs = 2000;
    t.syncReadMs = 40;
    t.syncGapMs = 10;
    t.frameGapMs = 20;
    t.writeMs = 500;
    t.ackMs = 100;
    t.ackSlowExtraMs = 50;
    return t;
}

// A clock for the synchronisation reads that runs on the test's events: each Tick ends
// one wait of a read, and no wait ends otherwise.
class TickClock
{
public:
    // In semaphore mode each read of the descriptor takes one from the counter instead of emptying
    // it, so three ticks given in a row end three waits. Ticks are kept until used and may be
    // given before the wait begins.
    TickClock() : m_fd(::eventfd(0, EFD_NONBLOCK | EFD_SEMAPHORE | EFD_CLOEXEC)) {}
    ~TickClock() { ::close(m_fd); }
    // A copy would close the same descriptor a second time.
    TickClock(const TickClock&) = delete;
    TickClock& operator=(const TickClock&) = delete;
    int Fd() const { return m_fd; }
    void Tick()
    {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(m_fd, &one, sizeof one);
    }
    // Every tick given has ended a wait.
    bool Spent(std::chrono::milliseconds limit = 5000ms) const
    {
        const auto deadline = Clock::now() + limit;
        pollfd p{m_fd, POLLIN, 0};
        while (::poll(&p, 1, 0) == 1)
            if (Clock::now() > deadline)
                return false;
            else
                std::this_thread::sleep_for(1ms);
        return true;
    }

private:
    int m_fd;
};

// Both sides synchronise on tick clocks, so no block is ever sent twice and nothing of the
// handshake is left on the line for the frames that follow.
struct LinkPair
{
    // The order of these members matters for destruction: the links go first, then the clocks
    // whose descriptors they were given, and the line last.
    FakeLine line;
    TickClock callerClock, answererClock;
    CModemLink caller;
    CModemAnswerLink answerer;

    // Sets names, timings, cable mode and sync clocks but opens nothing, so a test can still
    // change timings or install an acknowledgement clock before Connect.
    explicit LinkPair(bool autoAnswer = false, bool direct = false) : line(direct)
    {
        caller.SetModemName(line.Path(0));
        answerer.SetModemName(line.Path(1));
        caller.SetTimings(FastTimings());
        answerer.SetTimings(FastTimings());
        answerer.SetAutoAnswer(autoAnswer);
        caller.SetDirectCable(direct);
        answerer.SetDirectCable(direct);
        caller.SetSyncClock(callerClock.Fd());
        answerer.SetSyncClock(answererClock.Fd());
    }

    // Each side's first read takes what the modem's CONNECT left on the line (its line
    // feed) and ends on a tick. The caller's ends first, so that the answerer's first block
    // cannot run into it.
    void StartCaller() { callerClock.Tick(); }
    // Waits until the caller has used up its tick and only then lets the answerer's first read
    // end. False means the caller's tick was still unused after the limit, for instance because it
    // never got as far as synchronising.
    bool StartAnswerer()
    {
        if (!callerClock.Spent())
            return false;
        answererClock.Tick();
        return true;
    }

    // Dials, answers and synchronises both sides.
    bool Connect()
    {
        // The answerer is opened before the caller dials, so that somebody is there to take the
        // call.
        if (!answerer.Open())
            return false;
        // The tick is given ahead of the dialling and stays in the clock until the caller's first
        // synchronisation read takes it.
        StartCaller();
        // Accept and the answerer's half of the handshake block until the caller acts, so they run
        // on a thread of their own while the caller dials on this one.
        auto answered = std::async(std::launch::async, [this] {
            const bool ok = answerer.Accept() && StartAnswerer() && answerer.AnswererHandshake();
            if (!ok)
                caller.Shutdown(); // the caller would wait for the first block for ever
            return ok;
        });
        const bool called = caller.Open("555-0134") && caller.CallerHandshake();
        // Without this the answerer could sit in Accept for a call that failed, and the get below
        // would never return.
        if (!called)
            answerer.CancelAccept();
        // The future is read first, whatever the caller's result, so the other thread has finished
        // before Connect returns and the links are used again.
        return answered.get() && called;
    }
};

// Punctuation may accompany digits but is not a number by itself: the dashes in the second case
// pass, while three dashes alone do not. Letters such as W, p and t are taken, x is not, and
// anything that could end the dial command or start another one, such as a semicolon or a line
// break, refuses the whole number.
TEST(ModemNumber, OnlyDigitsAndDialCharactersAreDialled)
{
    const struct
    {
        const char* number;
        bool dialable;
    } cases[] = {
        {"5550134", true},
        {"1 (800) 555-0134", true},
        {"9,5550134", true},
        {"*70,555#", true},
        {"9W5550134", true},
        {"p555t0134", true},
        {"", false},
        {"---", false},
        {"555;ATH", false},
        {"555\r\nATZ", false},
        {"555&F", false},
        {"$(reboot)", false},
        {"555|0134", false},
        {"5550134x", false},
        {"12345678901234567890123456789012345678901", false}, // 41 characters
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsDialableNumber(c.number), c.dialable) << c.number;
}

// Checks that the number is judged before anything is written, since a modem would carry out
// whatever follows the semicolon as a further command.
TEST(ModemNumber, ARefusedNumberNeverReachesTheModem)
{
    FakeLine line;
    CModemLink link;
    link.SetModemName(line.Path(0));
    link.SetTimings(FastTimings());
    EXPECT_FALSE(link.Open("555;ATH1"));
    EXPECT_EQ(link.LastError(), kModemErrBadNumber);
    // A modem link needs a number, so null is refused here; the direct cable test further down
    // opens with null and succeeds.
    EXPECT_FALSE(link.Open(nullptr));
    // Gives any bytes that were sent after all the time to show up in the line's command list;
    // checking at once could miss them.
    std::this_thread::sleep_for(50ms);
    EXPECT_TRUE(line.Commands(0).empty());
}

TEST(ModemFrame, ChecksumAddsSignedBytesLeavingItsOwnWordOut)
{
    // Three bytes count here: 0xFF as -1, 0x80 as -128 and 100, which makes -29. The checksum's
    // own word at bytes 8 to 11 is filled with 0x7F, so including it by mistake would add 4 * 127
    // = 508.
    uint8_t frame[kNetFrameSize] = {};
    frame[0] = 0xFF;  // -1
    frame[13] = 0x80; // -128
    frame[127] = 100;
    PutWord(frame, 2, 0x7F7F7F7F);
    EXPECT_EQ(ModemFrameChecksum(frame), 100 - 1 - 128);
    // Now every byte is -128, the checksum word included, and the sum must still leave out exactly
    // four of them.
    std::memset(frame, 0x80, sizeof frame);
    EXPECT_EQ(ModemFrameChecksum(frame), -128 * (kNetFrameSize - 4));
}

// The search for a free slot begins behind the one handed out last and wraps at kAckSlots. After 0
// is freed the next is 1, and 0 comes up again only when the round is complete.
TEST(ModemAckSlots, GoRoundWithoutOfferingTheLastOneAgain)
{
    CAckSlots slots;
    EXPECT_EQ(slots.Allocate(), 0);
    slots.Free(0);
    EXPECT_EQ(slots.Allocate(), 1); // 0 is free but was handed out last but one
    for (int i = 2; i < kAckSlots; ++i)
        EXPECT_EQ(slots.Allocate(), i);
    EXPECT_EQ(slots.Allocate(), 0);
    EXPECT_EQ(slots.Allocate(), -1); // all in use
    // Slot 5 is now the single free one, so it is found wherever the search starts.
    slots.Free(5);
    EXPECT_EQ(slots.Allocate(), 5);
    slots.Signal(99); // out of range: ignored
    EXPECT_FALSE(slots.Wait(99, 1));
    slots.Signal(5);
    EXPECT_TRUE(slots.Wait(5, 1));
    // Slot 6 is in use but was never signalled, so the wait runs out after its millisecond. A
    // signal reaches its own slot and no other.
    EXPECT_FALSE(slots.Wait(6, 1));
}

TEST(ModemLink, DialsAnswersAndCarriesFramesBothWays)
{
    for (const bool autoAnswer : {false, true}) {
        SCOPED_TRACE(autoAnswer ? "modem answers by itself" : "answered on RING");
        LinkPair pair(autoAnswer);
        std::atomic<int> data[2] = {0, 0}, acks[2] = {0, 0};
        ASSERT_TRUE(pair.Connect())
            << pair.caller.LastErrorText() << " / " << pair.answerer.LastErrorText();
        // Installed after Connect, so the counts start with the first frame and not with the
        // handshake. The index is the sending port, and returning true lets the frame pass.
        pair.line.SetFrameFilter([&](int from, uint8_t* f) {
            ++(Word(f, 0) == MSG_ACK ? acks : data)[from];
            return true;
        });
        EXPECT_TRUE(pair.caller.IsConnected());
        EXPECT_TRUE(pair.answerer.IsConnected());
        const auto commands = pair.line.Commands(0);
        ASSERT_FALSE(commands.empty());
        // The pair dials 555-0134, and the command reaches the modem without the dash. Dialling
        // must also be the last command, because after CONNECT the line carries data.
        EXPECT_EQ(commands.back(), "ATDT5550134");
        const auto answered = pair.line.Commands(1);
        // ATA appears when the link itself has to answer the RING; a modem set to answer by itself
        // must not be sent one.
        EXPECT_EQ(std::find(answered.begin(), answered.end(), "ATA") != answered.end(),
                  !autoAnswer);

        // Both sides need a reader, even where one side only sends, because a sender's
        // acknowledgements come in through reads on its own link.
        Reader callerReader(pair.caller), answererReader(pair.answerer);
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(pair.caller.Write(Chat(i).data(), kNetFrameSize), kNetFrameSize);
            // Numbers from 100 up mark this direction, so a frame echoed back to its sender would
            // not pass for one from the other side.
            EXPECT_EQ(pair.answerer.Write(Chat(100 + i).data(), kNetFrameSize), kNetFrameSize);
        }
        ASSERT_TRUE(answererReader.WaitFrames(5));
        ASSERT_TRUE(callerReader.WaitFrames(5));
        for (int i = 0; i < 5; ++i) {
            EXPECT_TRUE(SamePayload(answererReader.Frames()[i], Chat(i))) << i;
            EXPECT_TRUE(SamePayload(callerReader.Frames()[i], Chat(100 + i))) << i;
        }
        // Leaves time for a repeated frame to arrive, so that the exact sizes checked below would
        // show one that was passed on twice.
        std::this_thread::sleep_for(50ms);
        // A busy machine may make a sender repeat a frame; each still arrives once.
        EXPECT_GE(data[0], 5);
        EXPECT_GE(data[1], 5);
        EXPECT_GE(acks[0], 5);
        EXPECT_GE(acks[1], 5);
        EXPECT_EQ(answererReader.Frames().size(), 5u);
        EXPECT_EQ(callerReader.Frames().size(), 5u);
    }
}

TEST(ModemLink, DirectCableSkipsTheModemDialogueAndOpensAgain)
{
    // With a direct cable no modem commands are exchanged, so both command lists must stay empty
    // although the links connect and synchronise.
    LinkPair pair(false, true);
    ASSERT_TRUE(pair.Connect());
    EXPECT_TRUE(pair.line.Commands(0).empty());
    EXPECT_TRUE(pair.line.Commands(1).empty());
    EXPECT_FALSE(pair.caller.CallerHandshake()); // once per Open

    // Shut down and opened again, the same links carry frames.
    pair.caller.Shutdown();
    pair.answerer.Shutdown();
    // Connect gives each clock a fresh tick, so the second handshake runs just like the first.
    ASSERT_TRUE(pair.Connect());
    // The earlier Shutdown had marked the link as closed from this side; opening it again has to
    // clear that.
    EXPECT_FALSE(pair.caller.ClosedLocally());
    Reader reader(pair.answerer), callerReader(pair.caller);
    pair.caller.Write(Chat(3).data(), kNetFrameSize);
    ASSERT_TRUE(reader.WaitFrames(1));
    EXPECT_TRUE(SamePayload(reader.Frames()[0], Chat(3)));
}

// Each result word must give its own error code and the right sequence of call states. NO ANSWER
// and ERROR have no state of their own, so for them nothing follows Dialing.
TEST(ModemLink, DialFailuresReportTheModemsWord)
{
    const struct
    {
        const char* result;
        int error;
        std::vector<ModemCallState> states; // what the status window is told
    } cases[] = {
        {"BUSY", kModemErrBusy, {ModemCallState::Dialing, ModemCallState::Busy}},
        {"NO CARRIER", kModemErrNoCarrier, {ModemCallState::Dialing, ModemCallState::Disconnected}},
        {"NO DIALTONE", kModemErrNoDialtone, {ModemCallState::Dialing, ModemCallState::NoDialtone}},
        {"NO ANSWER", kModemErrNoAnswer, {ModemCallState::Dialing}},
        {"ERROR", kModemErrRefused, {ModemCallState::Dialing}},
    };
    for (const auto& c : cases) {
        FakeLine line;
        line.SetDialResult(c.result);
        CModemLink link;
        link.SetModemName(line.Path(0));
        link.SetTimings(FastTimings());
        std::vector<ModemCallState> states;
        // The handler writes to a local vector without a lock, and the vector is read right after
        // Open, so the states must have been reported by the time Open returns.
        link.SetCallStateHandler([&states](ModemCallState s) { states.push_back(s); });
        EXPECT_FALSE(link.Open("5550134")) << c.result;
        EXPECT_EQ(link.LastError(), c.error) << c.result;
        EXPECT_EQ(states, c.states) << c.result;
        EXPECT_FALSE(link.IsConnected());
    }

    // A modem that says nothing to a command is a different failure from one that refuses: the
    // first gives kModemErrNoReply, the second kModemErrRefused.
    FakeLine silent;
    silent.SetSilent();
    CModemLink link;
    link.SetModemName(silent.Path(0));
    link.SetTimings(FastTimings());
    EXPECT_FALSE(link.Open("5550134"));
    EXPECT_EQ(link.LastError(), kModemErrNoReply);

    link.SetModemName("/nonexistent/ttyS9");
    EXPECT_FALSE(link.Open("5550134"));
    // LastError carries system error numbers as well as the link's own codes; here the device
    // cannot be opened because it does not exist.
    EXPECT_EQ(link.LastError(), ENOENT);
}

// An acknowledgement clock that runs on the line's events: a wait times out exactly when
// the test has dropped the copy it waits for, however slow the machine is.
class LostCopyClock : public IAckClock
{
public:
    bool WaitFor(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, int,
                 const std::function<bool()>& done) override
    {
        for (;;) {
            // An acknowledgement that has come in wins over a time-out still owed, which then
            // stays in the count for a later wait.
            if (done())
                return true;
            int owed = m_timeouts.load();
            // Takes exactly one time-out from the count. The weak exchange may fail without cause;
            // the loop then simply tries again after the short wait.
            if (owed > 0 && m_timeouts.compare_exchange_weak(owed, owed - 1))
                return false;
            // CopyLost does not notify this condition variable, so the wait is cut into 1 ms
            // pieces to notice a new time-out soon. The wait releases the lock, which lets an
            // acknowledgement be recorded.
            changed.wait_for(lock, 1ms);
        }
    }
    void CopyLost() { ++m_timeouts; }

private:
    std::atomic<int> m_timeouts{0};
};

TEST(ModemLink, ADamagedFrameIsDroppedAndArrivesOnTheResend)
{
    // The clock is declared before the pair so that it is still there while the link that points
    // to it is destroyed.
    LostCopyClock clock;
    LinkPair pair;
    pair.caller.SetAckClock(&clock);
    std::atomic<int> copies{0};
    ASSERT_TRUE(pair.Connect());
    pair.line.SetFrameFilter([&](int from, uint8_t* f) {
        if (from == 0 && Word(f, 0) == MSG_CHAT && copies++ == 0) {
            // Byte 40 lies in the zero padding behind the text, so it turns from 0 into 4 and the
            // checksum no longer fits. The frame is still delivered; it is the receiver that has
            // to refuse it.
            f[40] ^= 0x04; // one bit changed in transit
            clock.CopyLost();
        }
        return true;
    });
    Reader callerReader(pair.caller), answererReader(pair.answerer);
    pair.caller.Write(Chat(7).data(), kNetFrameSize);
    ASSERT_TRUE(answererReader.WaitFrames(1));
    // Time for a surplus copy to appear. The clock owes no more time-outs, so a third send would
    // mean the link repeats without reason.
    std::this_thread::sleep_for(150ms);
    ASSERT_EQ(answererReader.Frames().size(), 1u);
    EXPECT_TRUE(SamePayload(answererReader.Frames()[0], Chat(7)));
    EXPECT_EQ(copies, 2);
}

TEST(ModemLink, ALostAcknowledgementBringsARepeatThatIsNotPassedOn)
{
    LostCopyClock clock;
    LinkPair pair;
    pair.caller.SetAckClock(&clock);
    std::atomic<int> acks{0};
    std::vector<int32_t> slotsSent;
    ASSERT_TRUE(pair.Connect());
    // Loses just the first acknowledgement. The caller then repeats frame 1 though the answerer
    // already has it, which tests whether the answerer recognises a repeat.
    pair.line.SetFrameFilter([&](int from, uint8_t* f) {
        if (from == 0 && Word(f, 0) == MSG_CHAT)
            slotsSent.push_back(Word(f, 1));
        const bool lost = from == 1 && Word(f, 0) == MSG_ACK && acks++ == 0;
        if (lost)
            clock.CopyLost();
        return !lost;
    });
    Reader callerReader(pair.caller), answererReader(pair.answerer);
    pair.caller.Write(Chat(1).data(), kNetFrameSize);
    pair.caller.Write(Chat(2).data(), kNetFrameSize);
    ASSERT_TRUE(answererReader.WaitFrames(2));
    std::this_thread::sleep_for(150ms);
    const auto frames = answererReader.Frames();
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_TRUE(SamePayload(frames[0], Chat(1)));
    EXPECT_TRUE(SamePayload(frames[1], Chat(2)));
    // Frame 1 is acknowledged twice, the first time in vain, and frame 2 once. Without the second
    // acknowledgement for the repeat the caller would go on sending it.
    EXPECT_EQ(acks, 3); // the repeat was acknowledged too
    // slotsSent is a plain vector that the filter fills, so the filter is taken off the line
    // before the vector is read.
    pair.line.SetFilter(nullptr);
    ASSERT_EQ(slotsSent.size(), 3u);
    EXPECT_EQ(slotsSent[0], slotsSent[1]); // sent again with the same slot
    EXPECT_NE(slotsSent[1], slotsSent[2]);
}

TEST(ModemLink, SevenUnacknowledgedSendsEndTheLink)
{
    LinkPair pair;
    ModemTimings t = FastTimings();
    t.ackMs = 30;
    t.ackSlowExtraMs = 10;
    pair.caller.SetTimings(t);
    LostCopyClock clock;
    pair.caller.SetAckClock(&clock);
    std::atomic<int> sends{0};
    ASSERT_TRUE(pair.Connect());
    // Frames get through but no acknowledgement comes back, and each one dropped ends one wait of
    // the sender. The seventh time-out must end the link instead of causing an eighth send.
    pair.line.SetFrameFilter([&](int from, uint8_t* f) {
        if (from == 0 && Word(f, 0) == MSG_CHAT)
            ++sends;
        const bool ack = from == 1 && Word(f, 0) == MSG_ACK;
        if (ack)
            clock.CopyLost();
        return !ack;
    });
    Reader callerReader(pair.caller), answererReader(pair.answerer);
    pair.caller.Write(Chat(1).data(), kNetFrameSize);
    // The caller gave up while sending, yet its reader learns of it: the failure makes the blocked
    // Read return zero.
    ASSERT_TRUE(callerReader.WaitEnd());
    // The last copy may still be on its way through the line.
    for (int i = 0; i < 4000 && sends < 7; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(sends, 7);
    EXPECT_EQ(pair.caller.LastError(), ETIMEDOUT);
    EXPECT_FALSE(pair.caller.IsConnected());
    // The link ended by itself and not through Shutdown, so it must not count as closed locally.
    // Later writes return 0 instead of queueing frames nobody will send.
    EXPECT_FALSE(pair.caller.ClosedLocally());
    EXPECT_EQ(pair.caller.Write(Chat(2).data(), kNetFrameSize), 0);
    // Seven copies arrived, but they carry the same slot, so one frame is passed on.
    EXPECT_EQ(answererReader.Frames().size(), 1u);
}

// An acknowledgement clock that never runs out: every frame is sent once, however slow the
// machine, so the acknowledgements can be counted.
class PatientClock : public IAckClock
{
public:
    bool WaitFor(std::condition_variable& changed, std::unique_lock<std::mutex>& lock, int,
                 const std::function<bool()>& done) override
    {
        // The limit is ignored and the wait ends only when done becomes true, so no frame is sent
        // again for lateness.
        changed.wait(lock, done);
        return true;
    }
};

TEST(ModemLink, AHeldLineAcknowledgesFramesAndHandsThemOutLater)
{
    // The coordinator holds the line while its player answers a question; the guest's
    // chat lines meanwhile are acknowledged, so its link does not give up.
    PatientClock clock;
    LinkPair pair;
    pair.answerer.SetAckClock(&clock);
    ASSERT_TRUE(pair.Connect());
    std::atomic<int> acks{0};
    pair.line.SetFrameFilter([&](int from, uint8_t* f) {
        if (from == 0 && Word(f, 0) == MSG_ACK)
            ++acks;
        return true;
    });
    Reader answererReader(pair.answerer); // takes the acknowledgements in
    // From here the caller takes frames in without anybody calling Read on it. They have to be
    // acknowledged at once and kept until a reader asks.
    pair.caller.HoldLine();
    for (int i = 0; i < 10; ++i)
        pair.answerer.Write(Chat(i).data(), kNetFrameSize);
    for (int i = 0; i < 4000 && acks < 10; ++i)
        std::this_thread::sleep_for(5ms);
    EXPECT_EQ(acks, 10);
    pair.caller.ReleaseLine();
    EXPECT_TRUE(pair.answerer.IsConnected());

    // The reader is made after the release, so all ten frames come from what the link kept, and
    // they must come out in the order they were sent.
    Reader callerReader(pair.caller);
    ASSERT_TRUE(callerReader.WaitFrames(10));
    const std::vector<NetFrame> frames = callerReader.Frames();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(SamePayload(frames[i], Chat(i))) << i;
}

TEST(ModemLink, FramesQueuedAtCloseStillLeave)
{
    LinkPair pair;
    ASSERT_TRUE(pair.Connect());
    Reader answererReader(pair.answerer);
    for (int i = 0; i < 3; ++i)
        pair.caller.Write(Chat(i).data(), kNetFrameSize);
    // Close, unlike Shutdown, must let the frames already accepted by Write go out first. The
    // reader on the other side has to see all three, in order.
    pair.caller.Close(); // nobody reads the caller's acknowledgements any more
    ASSERT_TRUE(answererReader.WaitFrames(3));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(SamePayload(answererReader.Frames()[i], Chat(i))) << i;
}

TEST(ModemLink, ManySlowFramesLengthenTheAcknowledgementWait)
{
    LostCopyClock clock;
    LinkPair pair;
    ModemTimings t = FastTimings();
    t.ackMs = 10;
    t.ackSlowExtraMs = 10;
    // The wait starts at 10 ms, grows in steps of 15 and may not exceed 30. One step from 10 gives
    // the 25 expected at the end, still under the limit.
    t.ackStepMs = 15;
    t.ackMaxMs = 30;
    pair.caller.SetTimings(t);
    pair.caller.SetAckClock(&clock);
    // The first seven frames each lose their first three copies.
    std::atomic<int> copies{0};
    ASSERT_TRUE(pair.Connect());
    pair.line.SetFrameFilter([&](int from, uint8_t* f) {
        if (from != 0 || Word(f, 0) != MSG_CHAT)
            return true;
        // Copies are numbered across all frames. Numbers 0, 1 and 2 are dropped and 3 passes,
        // which is frame 0; 4 to 7 belong to frame 1, and so on up to 27. This grouping holds
        // because the sender finishes one frame before it starts the next.
        const int n = copies++;
        const bool passes = n >= 7 * 4 || n % 4 == 3;
        if (!passes)
            clock.CopyLost();
        return passes;
    });
    Reader callerReader(pair.caller), answererReader(pair.answerer);
    for (int i = 0; i < 25; ++i)
        pair.caller.Write(Chat(i).data(), kNetFrameSize);
    ASSERT_TRUE(answererReader.WaitFrames(25));
    EXPECT_EQ(pair.caller.AckTimeout(), 10); // 25 frames: not yet
    pair.caller.Write(Chat(25).data(), kNetFrameSize);
    // The sender takes the next frame only once it has weighed the 26th.
    pair.caller.Write(Chat(26).data(), kNetFrameSize);
    ASSERT_TRUE(answererReader.WaitFrames(27));
    EXPECT_EQ(pair.caller.AckTimeout(), 25);
    // Seven frames at four copies each make 28, and the other 20 of the 27 frames go through at
    // once, so 48 in all.
    EXPECT_EQ(copies, 7 * 4 + 20);
    EXPECT_EQ(answererReader.Frames().size(), 27u);
}

// A line can end with the modem's NO CARRIER or with the device going away. Either way the reader
// gets one end and no extra frame, so the modem's words must not be passed on as data.
TEST(ModemLink, TheLineDroppingEndsReadOnce)
{
    for (const bool closePort : {false, true}) {
        SCOPED_TRACE(closePort ? "device gone" : "NO CARRIER");
        LinkPair pair;
        ASSERT_TRUE(pair.Connect());
        Reader callerReader(pair.caller), answererReader(pair.answerer);
        pair.caller.Write(Chat(1).data(), kNetFrameSize);
        ASSERT_TRUE(answererReader.WaitFrames(1));
        if (closePort)
            pair.line.ClosePort(1);
        else
            pair.line.DropCarrier();
        ASSERT_TRUE(answererReader.WaitEnd());
        EXPECT_EQ(answererReader.Ends(), 1);
        EXPECT_EQ(answererReader.Frames().size(), 1u);
        EXPECT_FALSE(pair.answerer.IsConnected());
        EXPECT_FALSE(pair.answerer.ClosedLocally());
        if (!closePort) {
            EXPECT_EQ(pair.answerer.LastError(), kModemErrNoCarrier);
        }
        // Later reads end at once rather than blocking (a read has no limit of its own) or
        // delivering anything.
        NetFrame f{};
        EXPECT_EQ(pair.answerer.Read(f.data(), kNetFrameSize), 0);
        EXPECT_EQ(pair.answerer.Write(Chat(2).data(), kNetFrameSize), 0);
    }
}

// Each wait here has no limit of its own, so only Shutdown can end it: that it ends at all
// is the check, whatever the machine's load.
TEST(ModemLink, ShutdownEndsEveryWaitPromptly)
{
    {
        LinkPair pair;
        ASSERT_TRUE(pair.Connect());
        Reader reader(pair.answerer);
        // Lets the thread get into its blocking wait first, since it is that wait which Shutdown
        // has to end.
        std::this_thread::sleep_for(30ms);
        pair.answerer.Shutdown();
        ASSERT_TRUE(reader.WaitEnd());
        EXPECT_TRUE(pair.answerer.ClosedLocally());
    }
    {
        // Waiting for a call that never comes.
        FakeLine line;
        CModemAnswerLink link;
        link.SetModemName(line.Path(1));
        link.SetTimings(FastTimings());
        ASSERT_TRUE(link.Open());
        auto accepted = std::async(std::launch::async, [&] { return link.Accept(); });
        std::this_thread::sleep_for(30ms);
        link.CancelAccept();
        ASSERT_EQ(accepted.wait_for(20s), std::future_status::ready);
        EXPECT_FALSE(accepted.get());
    }
    {
        // A caller synchronising with nobody.
        FakeLine line;
        CModemLink link;
        link.SetModemName(line.Path(0));
        link.SetDirectCable(true);
        link.SetTimings(FastTimings());
        TickClock never; // its reads never time out
        link.SetSyncClock(never.Fd());
        ASSERT_TRUE(link.Open(nullptr));
        auto synced = std::async(std::launch::async, [&] { return link.CallerHandshake(); });
        std::this_thread::sleep_for(30ms);
        link.Shutdown();
        // The limit turns a wait that does not end into a failed assertion at this line.
        ASSERT_EQ(synced.wait_for(20s), std::future_status::ready);
        EXPECT_FALSE(synced.get());
        EXPECT_EQ(link.LastError(), kModemErrCancelled);
    }
}

TEST(ModemLink, HandshakeToleratesLostBlocksUpToTheLimit)
{
    for (const int lost : {19, 20}) {
        SCOPED_TRACE(lost);
        LinkPair pair;
        std::atomic<int> dropped{0};
        // Drops the answerer's 50-byte blocks that begin with VSYNA. Ticking for each dropped
        // block makes the answerer's read time out and send the next one. With 19 lost the
        // twentieth gets through; with 20 lost the answerer must give up, because a further block
        // would pass the filter.
        pair.line.SetFilter([&](int from, std::vector<uint8_t>& chunk) {
            if (from == 1 && chunk.size() == 50 && std::memcmp(chunk.data(), "VSYNA", 5) == 0 &&
                dropped < lost) {
                ++dropped;
                chunk.clear();
                pair.answererClock.Tick(); // the answerer's read for its answer times out
            }
        });
        pair.StartCaller();
        ASSERT_TRUE(pair.answerer.Open());
        auto answered = std::async(std::launch::async, [&] {
            return pair.answerer.Accept() && pair.StartAnswerer() &&
                   pair.answerer.AnswererHandshake();
        });
        const bool dialled = pair.caller.Open("5550134");
        if (!dialled)
            pair.answerer.CancelAccept();
        ASSERT_TRUE(dialled);
        // The caller's half runs on its own thread, unlike in Connect, so the test can see that it
        // is still waiting after the answerer has failed.
        auto called = std::async(std::launch::async, [&] { return pair.caller.CallerHandshake(); });
        const bool ok = answered.get();
        EXPECT_EQ(ok, lost < 20);
        EXPECT_EQ(dropped, lost);
        if (!ok) {
            EXPECT_EQ(pair.answerer.LastError(), kNetErrSyncFailed);
            // Nothing more comes: the caller, still patient, waits until cancelled.
            EXPECT_EQ(called.wait_for(0ms), std::future_status::timeout);
            pair.caller.Shutdown();
        }
        EXPECT_EQ(called.get(), ok);
        // A tick left over would mean that the answerer sent fewer blocks than the test counted.
        EXPECT_TRUE(pair.answererClock.Spent(0ms));
    }
}

TEST(ModemLink, FramesFromTheLineAreCheckedBeforeUse)
{
    LinkPair pair;
    ASSERT_TRUE(pair.Connect());
    std::atomic<int> acks{0};
    pair.line.SetFrameFilter([&](int from, uint8_t* f) {
        acks += from == 1 && Word(f, 0) == MSG_ACK;
        return true;
    });
    // A short frame ends on a tick, never on the machine being quick enough.
    TickClock gaps;
    pair.answerer.SetFrameClock(gaps.Fd());
    Reader reader(pair.answerer);
    // Builds a frame with a fitting checksum and then cuts it to size, so each refused frame below
    // is wrong in one respect and the checksum does not hide the check that is meant.
    auto sealed = [](int32_t type, int32_t slot, size_t size) {
        std::vector<uint8_t> f(kNetFrameSize, 0);
        PutWord(f.data(), 0, type);
        PutWord(f.data(), 1, slot);
        PutWord(f.data(), 2, ModemFrameChecksum(f.data()));
        f.resize(size);
        return f;
    };
    std::vector<uint8_t> badSum = sealed(MSG_CHAT, 3, kNetFrameSize);
    // Changed after sealing, so the sum is off by one.
    badSum[2] ^= 1;
    // The slots are tried just past the end, at -1 and far outside the range, for chat frames and
    // acknowledgements alike. A slot used without a check would index outside the table.
    const std::vector<uint8_t> refused[] = {
        sealed(MSG_CHAT, kAckSlots, kNetFrameSize),
        sealed(MSG_CHAT, -1, kNetFrameSize),
        sealed(MSG_CHAT, 4, 100),
        badSum,
        sealed(MSG_ACK, 1000, kNetFrameSize),
        sealed(MSG_ACK, -7, kNetFrameSize),
    };
    for (const auto& bytes : refused) {
        pair.line.Inject(1, bytes);
        if (bytes.size() < kNetFrameSize) {
            // The link is still waiting for the rest of the 100-byte frame. The tick ends that
            // wait and the piece is dropped; were the next frame injected earlier, its first bytes
            // would be taken as the missing rest.
            gaps.Tick();
            ASSERT_TRUE(gaps.Spent());
        }
    }
    pair.line.Inject(1, sealed(MSG_CHAT, 9, kNetFrameSize));
    ASSERT_TRUE(reader.WaitFrames(1));
    std::this_thread::sleep_for(30ms);
    ASSERT_EQ(reader.Frames().size(), 1u);
    EXPECT_EQ(Word(reader.Frames()[0].data(), 1), 9);
    // One acknowledgement, for the good frame, shows that none of the refused chat frames was
    // acknowledged.
    EXPECT_EQ(acks, 1);
}

TEST(SerialPort, PurgeKeepsWhatIsStillLeavingAndDropsWhatCameIn)
{
    // The pty's far end reads nothing yet: like a real line, bytes written wait in the
    // driver's queue for longer than the program takes to purge.
    int master = -1;
    int slave = -1;
    char name[128] = {};
    ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
    CSerialPort port;
    int error = 0;
    ASSERT_TRUE(port.Open(name, 115200, false, &error)) << error;
    // Raw mode switches off echo and character translation, so the bytes cross the pty unchanged
    // and none come back to their sender.
    termios tio{};
    ::tcgetattr(master, &tio);
    ::cfmakeraw(&tio);
    ::tcsetattr(master, TCSANOW, &tio);

    // These seven bytes travel towards the port and are the input that Purge has to drop. The 50
    // bytes written next travel the other way and have to survive it.
    const uint8_t stale[7] = {'s', 't', 'a', 'l', 'e', '!', '!'};
    ASSERT_EQ(::write(master, stale, sizeof stale), 7);
    std::vector<uint8_t> block(50, 'B');
    const int cancel = ::eventfd(0, EFD_NONBLOCK);
    ASSERT_TRUE(port.WriteAll(block.data(), block.size(), 1000, cancel));
    std::this_thread::sleep_for(std::chrono::milliseconds(20)); // the stale bytes are in
    port.Purge();

    // The buffer has room for more than the 50 bytes expected, so that surplus bytes arriving with
    // them would show in the total.
    std::vector<uint8_t> got(100);
    size_t total = 0;
    pollfd p{master, POLLIN, 0};
    while (total < 50 && ::poll(&p, 1, 500) == 1) {
        const ssize_t n = ::read(master, got.data() + total, got.size() - total);
        if (n <= 0)
            break;
        total += static_cast<size_t>(n);
    }
    EXPECT_EQ(total, 50u);
    uint8_t in[16];
    // A time-out here means the input queue is empty: the stale bytes are gone.
    EXPECT_EQ(port.Read(in, sizeof in, 100, 20, cancel), CSerialPort::kTimedOut);
    port.Close();
    ::close(cancel);
    ::close(slave);
    ::close(master);
}

TEST(ModemLink, RoundTripOverAPty)
{
    LinkPair pair(false, true);
    ASSERT_TRUE(pair.Connect());
    Reader callerReader(pair.caller), answererReader(pair.answerer);
    constexpr int kTrips = 100;
    const auto start = Clock::now();
    // Each trip waits for the frame at the far end before the answer is written, so trips never
    // overlap. The counts are totals, so trip i waits for i + 1 frames on each side.
    for (int i = 0; i < kTrips; ++i) {
        pair.caller.Write(Chat(i).data(), kNetFrameSize);
        ASSERT_TRUE(answererReader.WaitFrames(static_cast<size_t>(i + 1)));
        pair.answerer.Write(Chat(i).data(), kNetFrameSize);
        ASSERT_TRUE(callerReader.WaitFrames(static_cast<size_t>(i + 1)));
    }
    // The mean over all trips: 250 ms for 100 trips would give 2500 us. The bound below is
    // generous, allowing 5 seconds for the whole loop.
    const auto perTrip =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start) / kTrips;
    std::printf("modem link round trip over a pty: %lld us\n",
                static_cast<long long>(perTrip.count()));
    EXPECT_LT(perTrip, 50ms);
}

} // namespace
