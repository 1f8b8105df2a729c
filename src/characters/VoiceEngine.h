#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "characters/WaveFile.h"

class CMessageQueue;

// The voice thread and the output it feeds. The game never waits for sound: it puts clip
// file names and the commands "HOLD", "PEEK", "NOPEEK" and "TERMINATE" on the voice
// queue; one worker thread, started with the first clip and ended when voices go off,
// reads each clip and hands its samples in pieces to the output, which plays everything it
// gets in order. The output is closed when the worker ends.

// Gets the finished buffers back from an output, on whatever thread the output uses.
class IWaveDeviceListener
{
public:
    virtual ~IWaveDeviceListener() = default;
    virtual void BufferDone(uint64_t token) = 0;
};

// A sound output. Open is called once, with the format of the first clip; every buffer
// Write accepts must come back exactly once through BufferDone, after it played or when
// Reset dropped it. Reset may be called from any thread.
class IWaveDevice
{
public:
    virtual ~IWaveDevice() = default;
    // Null detaches: once it returns, no BufferDone call is running or will come.
    virtual void SetListener(IWaveDeviceListener* listener) = 0;
    // False when there is no output; the clips are then silent.
    virtual bool Open(const WaveFormat& format) = 0;
    virtual bool Write(uint64_t token, std::vector<uint8_t> bytes) = 0;
    virtual void Reset() = 0;
    // Drops what is left and frees the output and any thread of its own; a later Open
    // starts again. Called by the worker as it ends.
    virtual void Close() {}
};

// One clip being played: its pieces, and how many of them have come back.
struct CWave
{
    int pieceCount = 0;
    int piecesPlayed = 0;
    bool interrupted = false; // a stop request hit one of its pieces
};

// The output side shared by the worker, the front end and the device's own thread.
class CWaveOut : public IWaveDeviceListener
{
public:
    explicit CWaveOut(IWaveDevice& device);
    ~CWaveOut() override;

    // Hands a whole clip over in pieces (converted to the open format when it differs).
    // `stillWanted` is asked before each piece, under `gate`; when it says no, the rest is
    // dropped. Whoever silences the output takes the same gate, so no piece of an
    // unwanted clip slips in after the silence.
    void PlayClip(const WaveInfo& info, const std::vector<uint8_t>& data, std::mutex& gate,
                  const std::function<bool()>& stillWanted);

    void Reset();
    // The output goes; the next clip opens it again with its own format.
    void Close();
    void RequestStop();
    // Drops a stop request when nothing is playing, so it cannot hit a later clip.
    void ClearStopRequestIfIdle();
    bool StopRequested() const;
    int Outstanding() const;
    size_t WavesAlive() const;

    // Called when an interrupted clip has played out.
    void SetReleaseHandler(std::function<void()> handler) { m_onRelease = std::move(handler); }

    void BufferDone(uint64_t token) override;

private:
    uint64_t BeginWave(int pieces);
    void PieceDoneLocked(uint64_t waveId, bool& released);
    bool WritePiece(uint64_t waveId, int piece, const WaveFormat& format, const uint8_t* bytes,
                    size_t size);
    void DropPiece(uint64_t waveId);

    IWaveDevice& m_device;
    mutable std::mutex m_mutex;
    std::map<uint64_t, CWave> m_waves;
    uint64_t m_nextWave = 1;
    int m_outstanding = 0;
    bool m_stopRequest = false;
    bool m_opened = false;
    bool m_openFailed = false;
    WaveFormat m_openFormat;
    std::function<void()> m_onRelease;
};

struct VoiceTimings
{
    std::chrono::milliseconds holdLimit{8000};  // longest HOLD wait
    std::chrono::milliseconds drainLimit{8000}; // wait for the output after TERMINATE
};

struct VoiceStats
{
    int clipsPlayed = 0;
    int clipsRefused = 0; // missing or not a PCM WAVE file we can play
    int holdsEnded = 0;
};

class CVoiceEngine
{
public:
    CVoiceEngine(CMessageQueue& queue, IWaveDevice& device, VoiceTimings timings = {});
    ~CVoiceEngine();
    CVoiceEngine(const CVoiceEngine&) = delete;
    CVoiceEngine& operator=(const CVoiceEngine&) = delete;

    // Voices on with a folder: the queue is emptied; the worker starts (once) with the
    // first clip.
    // Voices off (empty folder): the queue is emptied, the output silenced at once, and
    // the worker ended and joined (it leaves every wait at once, so this is quick).
    void StartVoices(const std::string& folder);
    bool VoicesOn() const { return m_on.load(); }

    // Each does nothing while voices are off.
    void QueueFile(const std::string& fileName);
    void QueuePeek();
    void QueueNoPeek(); // also ends a HOLD wait (always, voices on or off)
    void Hold();

    // Program exit: the worker leaves its waits, gets "TERMINATE" and is joined. The
    // output is detached from this engine before it returns.
    void Shutdown();

    // For tests.
    int WorkersStarted() const { return m_workersStarted.load(); }
    bool WorkerRunning() const;
    bool Released() const { return m_released.load(); }
    VoiceStats Stats() const;
    CWaveOut& WaveOut() { return m_waveOut; }
    // Commands the worker has finished with (a clip once handed over, a HOLD once over).
    int CommandsDone() const { return m_commandsDone.load(); }

private:
    void Run();
    void StartWorker();
    void StopWorker();
    void PlayFile(const std::string& name, uint64_t generation);
    void HoldWait(uint64_t generation);
    void DrainWait();
    void OnReleased();
    bool Put(const char* text);

    CMessageQueue& m_queue;
    IWaveDevice& m_device;
    VoiceTimings m_timings;
    CWaveOut m_waveOut;

    std::mutex m_controlMutex; // start, stop and folder changes
    std::mutex m_gate;         // a piece's write against the silence of voices off
    std::mutex m_folderMutex;
    std::string m_folder;
    std::thread m_worker;
    std::atomic<bool> m_on{false};
    std::atomic<bool> m_quit{false};
    std::atomic<bool> m_running{false};
    std::atomic<uint64_t> m_generation{0};
    std::atomic<int> m_workersStarted{0};
    std::atomic<bool> m_released{false};
    std::atomic<int> m_commandsDone{0};

    mutable std::mutex m_waitMutex;
    std::condition_variable m_wake;

    mutable std::mutex m_statsMutex;
    VoiceStats m_stats;
};
