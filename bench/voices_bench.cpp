// The voice thread's own work per clip: reading the WAVE structure, converting a clip of
// another format, and a whole clip through the worker to an output that plays at once.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

#include "characters/VoiceClips.h"
#include "characters/VoiceEngine.h"
#include "characters/WaveFile.h"
#include "net/MessageQueue.h"

namespace {

// Times the stages a voice clip passes through, first separately and then together. Tone makes the
// sample bytes, which are wrapped as a WAVE image for parsing, fed raw to the converter, or
// written to disk for the worker. In the last case the engine's output is InstantDevice, which
// reports a buffer finished as soon as it is written, so no playing time is included.
std::vector<uint8_t> Tone(size_t bytes)
{
    std::vector<uint8_t> data(bytes);
    // Steps by whole 16-bit samples; with an odd size the last byte stays zero.
    for (size_t i = 0; i + 1 < bytes; i += 2) {
        const auto v = static_cast<int16_t>(8000 * std::sin(static_cast<double>(i) * 0.05));
        // Low byte first. Going through uint16_t splits negative samples by bit pattern: -2 is
        // 0xFFFE and is stored as FE, FF.
        data[i] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
        data[i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    }
    return data;
}

void BM_ParseWave(benchmark::State& state)
{
    const std::vector<uint8_t> samples = Tone(static_cast<size_t>(state.range(0)));
    const std::vector<uint8_t> file =
        EncodeWave(MakePcmFormat(11025, 1, 16), samples.data(), samples.size());
    for (auto _ : state) {
        WaveInfo info;
        benchmark::DoNotOptimize(ParseWave(file.data(), file.size(), info));
    }
}
BENCHMARK(BM_ParseWave)->Arg(30000)->Arg(800000);

void BM_ConvertClip(benchmark::State& state)
{
    const std::vector<uint8_t> samples = Tone(44100); // two seconds at 22050 Hz stereo 8-bit
    // Kept outside the loop so its storage can be reused between conversions.
    std::vector<uint8_t> out;
    for (auto _ : state) {
        ConvertPcm(MakePcmFormat(22050, 2, 8), samples.data(), samples.size(),
                   MakePcmFormat(11025, 1, 16), out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 44100);
}
BENCHMARK(BM_ConvertClip);

void BM_NumberClips(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(NumberPhraseClipFiles("05023", n, false));
        // 37 and 3000 have no common factor, so n takes all 3000 values before repeating; after
        // 2997 comes 34.
        n = (n + 37) % 3000;
    }
}
BENCHMARK(BM_NumberClips);

class InstantDevice : public IWaveDevice
{
public:
    void SetListener(IWaveDeviceListener* l) override { m_listener = l; }
    bool Open(const WaveFormat&) override { return true; }
    bool Write(uint64_t token, std::vector<uint8_t>) override
    {
        // The listener is called from inside Write, on the writing thread and before Write
        // returns. The samples themselves are dropped.
        if (m_listener)
            m_listener->BufferDone(token);
        return true;
    }
    void Reset() override {}

private:
    IWaveDeviceListener* m_listener = nullptr;
};

// From the queue to the output: file read, parse and hand-over of one ~1.4 s clip.
void BM_ClipThroughTheWorker(benchmark::State& state)
{
    // The process id keeps runs going on at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() /
                     ("vantrell-voice-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::vector<uint8_t> samples = Tone(30000);
    const std::vector<uint8_t> file =
        EncodeWave(MakePcmFormat(11025, 1, 16), samples.data(), samples.size());
    FILE* f = std::fopen((dir / "01027.WAV").c_str(), "wb");
    std::fwrite(file.data(), 1, file.size(), f);
    std::fclose(f);

    // Queue and device are declared before the engine that is given them, so they outlive it.
    CMessageQueue queue;
    InstantDevice device;
    CVoiceEngine engine(queue, device);
    engine.StartVoices(dir.string());
    int queued = 0;
    for (auto _ : state) {
        engine.QueueFile("01027.WAV");
        ++queued;
        // Waits for the clip just queued, so clips go through one at a time and each iteration
        // covers a full pass.
        while (engine.CommandsDone() < queued)
            std::this_thread::yield();
    }
    // The engine is shut down before the folder it reads from is deleted.
    engine.Shutdown();
    std::filesystem::remove_all(dir);
}
// The work is done on another thread, so wall-clock time is the measure, not this thread's CPU
// time.
BENCHMARK(BM_ClipThroughTheWorker)->UseRealTime();

} // namespace
