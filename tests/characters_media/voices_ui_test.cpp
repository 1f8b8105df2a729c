/*
 * Checks the calls the game's windows use for speech, then the real Qt sound output. The first
 * test puts a device of its own under the shared engine, calls the front end with voices off and
 * then on, and compares the sizes of the clips that arrive. The second works on a machine with or
 * without a sound output and expects matching results in either case.
 */
#include <gtest/gtest.h>

#include <QAudioDevice>
#include <QCoreApplication>
#include <QMediaDevices>
#include <chrono>
#include <mutex>
#include <thread>

#include "characters/QtWaveDevice.h"
#include "characters/VoiceEngine.h"
#include "characters/Voices.h"
#include "media_fixtures.h"
#include "net/QueuePump.h"

namespace {

// Plays every buffer at once and notes its size.
class InstantDevice : public IWaveDevice
{
public:
    void SetListener(IWaveDeviceListener* listener) override
    {
        std::lock_guard lock(m_mutex);
        m_listener = listener;
    }
    bool Open(const WaveFormat&) override { return true; }
    bool Write(uint64_t token, std::vector<uint8_t> bytes) override
    {
        // The lock is held through the callback, so the listener must not call this device again
        // from BufferDone.
        std::lock_guard lock(m_mutex);
        sizes.push_back(bytes.size());
        if (m_listener)
            m_listener->BufferDone(token);
        return true;
    }
    void Reset() override {}
    std::vector<size_t> Sizes()
    {
        std::lock_guard lock(m_mutex);
        return sizes;
    }

private:
    std::mutex m_mutex;
    IWaveDeviceListener* m_listener = nullptr;
    std::vector<size_t> sizes;
};

// The engine is shared by the whole program and its count is not set back here, so n is the total
// since it started.
bool WaitForCommands(int n)
{
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (VoiceEngine().CommandsDone() < n) {
        if (std::chrono::steady_clock::now() > until)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

TEST(Voices, FrontEndQueuesTheRightClipsOnlyWhileOn)
{
    const auto folder = media_test::TempFolder("voices-ui");
    // Each clip has its own size, so the list of sizes shows both which clips were played and in
    // what order.
    const struct
    {
        const char* name;
        size_t bytes;
    } clips[] = {{"05023A.WAV", 100},   {"05136012.WAV", 200}, {"05023B.WAV", 300},
                 {"01136015.WAV", 400}, {"03044.WAV", 500},    {"12137040.WAV", 600},
                 {"12136005.WAV", 700}};
    for (const auto& c : clips)
        media_test::WriteBytes(folder / c.name, media_test::ToneWave(c.bytes));

    InstantDevice device;
    // The device has to be in place before the first clip, and it must outlive its use;
    // ShutdownVoices below ends that while the device still exists.
    UseWaveDeviceForTests(&device);
    QueueVoiceClip("03044"); // voices are off: nothing
    SpeakNumberPhrase("05023", 12, 0);
    HoldVoices();
    EXPECT_FALSE(VoicesOn());
    EXPECT_EQ(g_voiceQueue.Count(), 0);

    StartVoices(QString::fromStdString(folder.string()));
    EXPECT_TRUE(VoicesOn());
    SpeakNumberPhrase("05023", 12, 0);
    SpeakNumberPhrase("05023", 3000, 0); // cannot be spoken
    SpeakNumberPhrase("13023", 5, 0);    // no such character
    // Of the next three, only the first is spoken: character 12 is one past the last, and 40 has
    // no single clip.
    QueueNumberClip(0, 15);
    QueueNumberClip(12, 15);
    QueueNumberClip(0, 40);
    QueueVoiceClip("03044");
    QueueVoiceClip("03136");
    // The last argument leaves out both halves of the phrase, so only 40 and 5 are queued.
    SpeakNumberPhrase("12095", 45, 1);
    // Three clips for the phrase, one number, one plain clip and two for 45 make seven. The calls
    // that cannot be spoken queue nothing and are not counted.
    ASSERT_TRUE(WaitForCommands(7));
    EXPECT_EQ(device.Sizes(), (std::vector<size_t>{100, 200, 300, 400, 500, 600, 700}));
    EXPECT_EQ(VoiceEngine().Stats().clipsRefused, 0);

    StartVoices(QString());
    EXPECT_FALSE(VoicesOn());
    ShutdownVoices();
    std::filesystem::remove_all(folder);
}

TEST(Voices, TheSoundOutputIsSilentWithoutADevice)
{
    CQtWaveDevice device;
    // No clip yet, no audio thread; a reset before the first clip starts none either.
    device.Reset();
    EXPECT_FALSE(device.ThreadStarted());
    // What the machine offers decides the expected result: with an output, Open succeeds and
    // starts the thread; without one, it does neither.
    const bool haveOutput = !QMediaDevices::audioOutputs().isEmpty();
    EXPECT_EQ(device.Open(MakePcmFormat(11025, 1, 16)), haveOutput);
    EXPECT_EQ(device.ThreadStarted(), haveOutput);
    if (!haveOutput) {
        // A refused buffer must be reported by the return value, or the caller would wait for it
        // to finish.
        EXPECT_FALSE(device.Write(1, std::vector<uint8_t>(100)));
    }
    device.Reset();
}

} // namespace
