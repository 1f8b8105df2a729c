/*
 * Runs the voice engine against output devices made for the tests, so that nothing depends on
 * sound hardware. The engine turns calls into commands on a queue; its worker thread loads each
 * clip and hands it to the device in pieces, and the device reports each finished piece through
 * the listener. FakeDevice keeps the pieces until the test finishes them, which lets a test stop a
 * hold at an exact point. Since the worker runs beside the test, the tests wait on the count of
 * finished commands or on pending buffers before they check results.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <thread>

#include "characters/VoiceClips.h"
#include "characters/VoiceEngine.h"
#include "media_fixtures.h"
#include "net/MessageQueue.h"

namespace {

using namespace std::chrono_literals;

// An output that plays nothing by itself: the test says when a buffer has finished.
class FakeDevice : public IWaveDevice
{
public:
    struct Buffer
    {
        uint64_t token;
        std::vector<uint8_t> bytes;
    };

    void SetListener(IWaveDeviceListener* listener) override
    {
        // Done holds this same mutex during the callback. Once SetListener returns, no callback to
        // the old listener is still running, so that listener can be destroyed.
        std::lock_guard call(m_callMutex);
        m_listener = listener;
    }
    bool Open(const WaveFormat& format) override
    {
        std::lock_guard lock(m_mutex);
        // Failed opens are counted too.
        ++opens;
        openFormat = format;
        return available;
    }
    bool Write(uint64_t token, std::vector<uint8_t> bytes) override
    {
        std::lock_guard lock(m_mutex);
        // The size is noted before the bytes are moved away.
        writes.push_back(bytes.size());
        m_pending.push_back({token, std::move(bytes)});
        return true;
    }
    void Reset() override
    {
        // The buffers are taken out under the lock but reported after it is released, so a
        // listener may call the device again without blocking on m_mutex. Each dropped buffer is
        // still reported done, which is how the engine learns that it can free the clip.
        std::deque<Buffer> dropped;
        {
            std::lock_guard lock(m_mutex);
            ++resets;
            cut += static_cast<int>(m_pending.size());
            dropped.swap(m_pending);
        }
        for (const Buffer& b : dropped)
            Done(b.token);
    }

    // Lets the oldest buffer finish playing; false when none is pending.
    bool FinishOne()
    {
        // As in Reset, the callback comes after the lock is released. It runs on the calling
        // thread, so its effects are visible when FinishOne returns.
        Buffer b;
        {
            std::lock_guard lock(m_mutex);
            if (m_pending.empty())
                return false;
            b = std::move(m_pending.front());
            m_pending.pop_front();
            ++played;
            playedBytes.insert(playedBytes.end(), b.bytes.begin(), b.bytes.end());
        }
        Done(b.token);
        return true;
    }
    size_t Pending()
    {
        std::lock_guard lock(m_mutex);
        return m_pending.size();
    }
    std::vector<size_t> Writes()
    {
        std::lock_guard lock(m_mutex);
        return writes;
    }
    int Resets()
    {
        std::lock_guard lock(m_mutex);
        return resets;
    }

    void Close() override
    {
        // Reset locks m_mutex itself, and the mutex is not recursive, so it has to run before the
        // lock below.
        Reset();
        std::lock_guard lock(m_mutex);
        ++closes;
    }
    int Closes()
    {
        std::lock_guard lock(m_mutex);
        return closes;
    }

    // A test sets this before the engine exists, because the worker reads it in Open.
    bool available = true;
    int closes = 0;
    int opens = 0;
    int resets = 0;
    // Buffers dropped by Reset are counted here, those that finished in played; no buffer is in
    // both.
    int cut = 0;
    int played = 0;
    WaveFormat openFormat;
    std::vector<size_t> writes;
    std::vector<uint8_t> playedBytes;

private:
    void Done(uint64_t token)
    {
        // Only m_callMutex is held here. Taking m_mutex as well would block a listener that writes
        // the next buffer from its callback.
        std::lock_guard call(m_callMutex);
        if (m_listener)
            m_listener->BufferDone(token);
    }

    std::mutex m_mutex;
    std::mutex m_callMutex;
    IWaveDeviceListener* m_listener = nullptr;
    std::deque<Buffer> m_pending;
};

// The condition is tested before the clock, so one that already holds succeeds at once. It runs on
// the test's thread while the worker is active, so what it reads must be safe to read from there.
template <typename Pred> bool WaitFor(Pred pred, std::chrono::milliseconds limit = 5000ms)
{
    const auto until = std::chrono::steady_clock::now() + limit;
    while (!pred()) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(1ms);
    }
    return true;
}

class VoiceEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Naming the folder after the running test keeps the clips of different tests apart.
        folder =
            media_test::TempFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Pieces are at most 80000 bytes, so these clips go out in one, two (80000 + 40000) and
        // three pieces.
        Clip("SHORT.WAV", 1000);
        Clip("TWO.WAV", 120000);
        Clip("BIG.WAV", 200000);
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    void Clip(const std::string& name, size_t bytes,
              WaveFormat format = MakePcmFormat(11025, 1, 16))
    {
        media_test::WriteBytes(folder / name, media_test::ToneWave(bytes, format));
    }
    // The engine uses the fixture's queue and device. A test's own pointer is destroyed when its
    // body ends, before those members. No worker starts here; the first queued clip starts it.
    std::unique_ptr<CVoiceEngine> Engine(VoiceTimings timings = {})
    {
        auto engine = std::make_unique<CVoiceEngine>(queue, device, timings);
        engine->StartVoices(folder.string());
        return engine;
    }
    // The count runs on from the engine's start and includes holds as well as clips, so callers
    // pass a running total.
    bool Done(CVoiceEngine& e, int commands) const
    {
        return WaitFor([&] { return e.CommandsDone() >= commands; });
    }

    std::filesystem::path folder;
    CMessageQueue queue;
    FakeDevice device;
};

TEST_F(VoiceEngineTest, ClipsGoOutInPiecesAndAreFreedWhenPlayed)
{
    auto engine = Engine();
    engine->QueueFile("BIG.WAV");
    engine->QueueFile("SHORT.WAV");
    ASSERT_TRUE(Done(*engine, 2));
    // All four pieces are handed over although none has finished, so the worker does not wait for
    // one clip to play before it sends the next.
    EXPECT_EQ(device.Writes(), (std::vector<size_t>{80000, 80000, 40000, 1000}));
    EXPECT_EQ(device.opens, 1);
    // A wave stands for a whole clip, not for a piece: four buffers, two waves.
    EXPECT_EQ(engine->WaveOut().WavesAlive(), 2u);
    // The last piece of a clip frees its wave inside the callback, so the checks below need no
    // waiting.
    while (device.FinishOne()) {
    }
    EXPECT_EQ(engine->WaveOut().WavesAlive(), 0u);
    EXPECT_EQ(engine->WaveOut().Outstanding(), 0);
    EXPECT_EQ(engine->Stats().clipsPlayed, 2);
}

TEST_F(VoiceEngineTest, BadFilesAreSkippedSilently)
{
    // This one ends right after the RIFF size and has no WAVE id.
    media_test::WriteBytes(folder / "NOTWAVE.WAV", {'R', 'I', 'F', 'F', 1, 0, 0, 0});
    std::vector<uint8_t> cut = media_test::ToneWave(5000);
    // The data chunk now claims 100 bytes more than the file holds.
    cut.resize(cut.size() - 100);
    media_test::WriteBytes(folder / "CUT.WAV", cut);
    auto engine = Engine();
    for (const char* name : {"NOTWAVE.WAV", "CUT.WAV", "MISSING.WAV", "../SHORT.WAV"})
        engine->QueueFile(name);
    engine->QueueFile("SHORT.WAV");
    // Bad clips count as finished commands too, four of them and the good one. None of the four
    // reaches the device, and three are counted as refused.
    ASSERT_TRUE(Done(*engine, 5));
    EXPECT_EQ(device.Writes(), (std::vector<size_t>{1000}));
    EXPECT_EQ(engine->Stats().clipsRefused, 3);
}

TEST_F(VoiceEngineTest, OtherFormatsAreConvertedToTheOpenOne)
{
    Clip("EIGHT.WAV", 500, MakePcmFormat(11025, 1, 8));
    Clip("STEREO.WAV", 800, MakePcmFormat(22050, 2, 16));
    auto engine = Engine();
    engine->QueueFile("SHORT.WAV");
    engine->QueueFile("EIGHT.WAV");
    engine->QueueFile("STEREO.WAV");
    ASSERT_TRUE(Done(*engine, 3));
    // The output is opened once, in the format of SHORT.WAV, the first clip queued. The later
    // clips are converted to it instead of opening the output again.
    EXPECT_EQ(device.opens, 1);
    EXPECT_EQ(device.openFormat, MakePcmFormat(11025, 1, 16));
    // 500 frames of one byte become 1000 bytes; 200 frames at twice the rate become 100.
    EXPECT_EQ(device.Writes(), (std::vector<size_t>{1000, 1000, 200}));
}

TEST_F(VoiceEngineTest, NoOutputMeansSilence)
{
    device.available = false;
    auto engine = Engine();
    engine->QueueFile("BIG.WAV");
    engine->Hold(); // the silent clip still ends the hold
    // Nobody calls FinishOne here, so the hold must end without any buffer being reported.
    ASSERT_TRUE(Done(*engine, 2));
    EXPECT_TRUE(device.Writes().empty());
    EXPECT_EQ(engine->WaveOut().WavesAlive(), 0u);
    EXPECT_TRUE(engine->Released());
}

TEST_F(VoiceEngineTest, HoldLetsTheCurrentClipFinishAndCutsTheRest)
{
    auto engine = Engine();
    engine->QueueFile("TWO.WAV"); // two pieces
    engine->QueueFile("SHORT.WAV");
    engine->Hold();
    // Two pieces of TWO.WAV and one of SHORT.WAV are with the device before the hold takes effect.
    ASSERT_TRUE(WaitFor([&] { return device.Pending() == 3; }));
    EXPECT_FALSE(engine->Released());
    ASSERT_TRUE(device.FinishOne()); // the clip is now interrupted ...
    EXPECT_FALSE(engine->Released());
    ASSERT_TRUE(device.FinishOne()); // ... and played out: the hold ends
    // A hold counts as done only when its wait is over, so the third command shows that the worker
    // has come out of it and cut what was left.
    ASSERT_TRUE(Done(*engine, 3));
    EXPECT_TRUE(engine->Released());
    EXPECT_EQ(device.played, 2);
    EXPECT_EQ(device.cut, 1); // SHORT.WAV, already handed over
    EXPECT_EQ(engine->WaveOut().WavesAlive(), 0u);
    // A stop request left behind would cut the next clip as well.
    EXPECT_FALSE(engine->WaveOut().StopRequested());
    // Speech after the hold plays normally.
    engine->QueueFile("SHORT.WAV");
    ASSERT_TRUE(Done(*engine, 4));
    EXPECT_EQ(device.Pending(), 1u);
}

TEST_F(VoiceEngineTest, NoPeekEndsTheHoldAndTheLimitEndsItWithout)
{
    VoiceTimings timings;
    // The limit is short so that the first half of the test can run into it.
    timings.holdLimit = 150ms;
    auto engine = Engine(timings);
    engine->QueueFile("SHORT.WAV");
    engine->Hold();
    engine->QueueFile("TWO.WAV"); // held back while the worker waits
    ASSERT_TRUE(Done(*engine, 1));
    auto start = std::chrono::steady_clock::now();
    ASSERT_TRUE(Done(*engine, 2)); // nothing finishes: the limit ends the wait
    // The clock starts after the worker may have begun to wait, so slightly less than the full 150
    // ms is accepted.
    EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);
    ASSERT_TRUE(Done(*engine, 3));
    // TWO.WAV was sent after the hold, so it is not among the buffers cut.
    EXPECT_EQ(device.cut, 1); // SHORT.WAV cut when the hold ended

    // With a limit of a minute, only the NOPEEK can end this hold within the five seconds allowed.
    timings.holdLimit = 60s;
    // The first engine is still alive and its worker reads the fixture's queue, so the second
    // needs a queue and a device of its own.
    CMessageQueue queue2;
    FakeDevice device2;
    CVoiceEngine second(queue2, device2, timings);
    second.StartVoices(folder.string());
    second.QueueFile("SHORT.WAV");
    second.Hold();
    ASSERT_TRUE(Done(second, 1));
    start = std::chrono::steady_clock::now();
    second.QueueNoPeek();
    ASSERT_TRUE(Done(second, 2));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
}

TEST_F(VoiceEngineTest, HoldWithNothingPlayingLeavesNoStopRequest)
{
    auto engine = Engine();
    // Before the first clip there is no voice thread: a hold queues nothing to wait on.
    engine->Hold();
    engine->QueuePeek();
    engine->QueueNoPeek();
    EXPECT_FALSE(engine->WaveOut().StopRequested());
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(engine->WorkersStarted(), 0);
    // A later clip is not taken for an interrupted one.
    engine->QueueFile("SHORT.WAV");
    ASSERT_TRUE(Done(*engine, 1));
    ASSERT_TRUE(device.FinishOne());
    // With the thread running but nothing playing, the worker drops the request at once.
    engine->Hold();
    ASSERT_TRUE(WaitFor([&] { return !engine->WaveOut().StopRequested(); }));
    engine->QueueNoPeek();
    // The three commands are the clip, the hold and the NOPEEK.
    ASSERT_TRUE(Done(*engine, 3));
    engine->QueueFile("SHORT.WAV");
    ASSERT_TRUE(Done(*engine, 4));
    engine->Hold();
    // The clip has a single piece, so finishing it leaves nothing to play and ends the hold.
    ASSERT_TRUE(device.FinishOne());
    ASSERT_TRUE(Done(*engine, 5));
    EXPECT_TRUE(engine->Released());
}

TEST_F(VoiceEngineTest, VoicesOffQueueNothing)
{
    CVoiceEngine engine(queue, device);
    // StartVoices was not called. Without a worker nothing empties the queue, so one message from
    // any of these 1200 calls would still be there at the end.
    for (int i = 0; i < 300; ++i) {
        engine.QueueFile("SHORT.WAV");
        engine.QueuePeek();
        engine.Hold();
        engine.QueueNoPeek();
    }
    EXPECT_EQ(queue.Count(), 0);
    EXPECT_EQ(engine.WorkersStarted(), 0);
    EXPECT_FALSE(engine.WaveOut().StopRequested());
    EXPECT_TRUE(engine.Released()); // NOPEEK still sets the release flag
}

TEST_F(VoiceEngineTest, OffAndOnQuicklyEndsEachWorkerAndKeepsTheNewClips)
{
    auto engine = Engine();
    for (int i = 0; i < 200; ++i) {
        engine->QueueFile("BIG.WAV");
        engine->QueueFile("SHORT.WAV");
        if (i % 3 == 0)
            engine->Hold();
        // An empty folder turns the voices off. This returns only after the worker has ended and
        // the output is closed, so the next session cannot meet the old one.
        engine->StartVoices("");
        engine->StartVoices(folder.string());
        if (i % 7 == 0)
            device.FinishOne();
    }
    // Each session that spoke had its worker, ended and its output closed at voices off.
    EXPECT_EQ(engine->WorkersStarted(), 200);
    EXPECT_FALSE(engine->WorkerRunning());
    EXPECT_EQ(device.Closes(), 200);
    // Whatever the old sessions left is gone; the new session's clip plays whole.
    const int resetsBefore = device.Resets();
    // How many commands the earlier sessions got through depends on timing, so the test compares
    // with the count reached so far instead of a fixed number.
    const int doneBefore = engine->CommandsDone();
    engine->QueueFile("TWO.WAV");
    ASSERT_TRUE(WaitFor([&] { return engine->CommandsDone() > doneBefore; }));
    ASSERT_TRUE(WaitFor([&] { return device.Pending() >= 2; }));
    // No further reset means that no stop or hold from an old session reached the new clip.
    EXPECT_EQ(device.Resets(), resetsBefore);
    engine->StartVoices("");
    EXPECT_EQ(device.Pending(), 0u);
    EXPECT_EQ(engine->WaveOut().Outstanding(), 0);
    engine->Shutdown();
    EXPECT_EQ(engine->WaveOut().WavesAlive(), 0u);
}

TEST_F(VoiceEngineTest, ShutdownInterruptsAHoldAndJoins)
{
    auto engine = Engine(); // an 8-second hold limit
    engine->QueueFile("TWO.WAV");
    engine->Hold();
    // Both pieces are out, so the next command the worker takes is the hold.
    ASSERT_TRUE(WaitFor([&] { return device.Pending() == 2; }));
    std::this_thread::sleep_for(20ms); // the worker is now waiting in HOLD
    const auto start = std::chrono::steady_clock::now();
    engine->Shutdown();
    // Two seconds is far below the hold limit, so the wait was interrupted and did not run out.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_FALSE(engine->WorkerRunning());
    EXPECT_EQ(device.Pending(), 0u);
    engine->StartVoices(folder.string()); // after exit nothing starts again
    EXPECT_EQ(engine->WorkersStarted(), 1);
}

// An output that writes what it is given into a WAVE file, as if it played instantly.
class FileDevice : public IWaveDevice
{
public:
    void SetListener(IWaveDeviceListener* listener) override { m_listener = listener; }
    bool Open(const WaveFormat& format) override
    {
        m_format = format;
        return true;
    }
    bool Write(uint64_t token, std::vector<uint8_t> bytes) override
    {
        m_samples.insert(m_samples.end(), bytes.begin(), bytes.end());
        // The piece is reported done before Write returns, so the engine must have its own records
        // ready before it calls Write.
        if (m_listener)
            m_listener->BufferDone(token);
        return true;
    }
    // No piece is ever left pending, so there is nothing to drop.
    void Reset() override {}
    // There is no lock here; call this only after the engine has shut down and its worker has
    // ended.
    std::vector<uint8_t> File() const
    {
        return EncodeWave(m_format, m_samples.data(), m_samples.size());
    }

private:
    IWaveDeviceListener* m_listener = nullptr;
    WaveFormat m_format;
    std::vector<uint8_t> m_samples;
};

TEST(VoiceRendering, ASpokenNumberPhraseRendersToAudibleWave)
{
    // The generated clips when the build has them, else a tone of our own.
    std::filesystem::path folder = std::filesystem::path(VANTRELL_BUILD_DIR) / "WAVES";
    // For 45 this gives four names: the A half, 40, 5 and the B half.
    std::vector<std::string> files = NumberPhraseClipFiles("05023", 45, false);
    // Only the first clip is looked for. If it is there, the other three are expected beside it.
    if (!std::filesystem::exists(folder / files[0])) {
        folder = media_test::TempFolder("render");
        for (const std::string& f : files)
            media_test::WriteBytes(folder / f, media_test::ToneWave(4000));
    }
    CMessageQueue queue;
    FileDevice device;
    CVoiceEngine engine(queue, device);
    engine.StartVoices(folder.string());
    for (const std::string& f : files)
        engine.QueueFile(f);
    ASSERT_TRUE(WaitFor([&] { return engine.CommandsDone() == static_cast<int>(files.size()); }));
    // Shutdown joins the worker, so the counters and the device's samples can be read without a
    // lock from here on.
    engine.Shutdown();
    EXPECT_EQ(engine.Stats().clipsPlayed, static_cast<int>(files.size()));

    const auto out = media_test::TempFolder("render-out") / "phrase.wav";
    media_test::WriteBytes(out, device.File());
    WaveInfo info;
    std::vector<uint8_t> data;
    ASSERT_EQ(LoadWaveFile(out.string(), info, data), WaveError::None);
    ASSERT_EQ(info.format.bitsPerSample, 16);
    // This is more than one 4000-byte tone, so several clips must have gone into the result.
    EXPECT_GT(data.size(), 4000u);
    // The peak tells real sound from a wave of the right length that is silent.
    EXPECT_GT(media_test::Peak16(data.data(), data.size()), 1000);
}

} // namespace
