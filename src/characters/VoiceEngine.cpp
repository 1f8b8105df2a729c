#include "characters/VoiceEngine.h"

#include <cstring>
#include <filesystem>
#include <pthread.h>

#include "app/DataPaths.h"
#include "net/MessageQueue.h"

namespace {

// Each command carries the voice session it was queued in, behind the text, so a clip
// queued before voices went off and on again is never played in the new session.
constexpr size_t kMaxCommandText = 119;
constexpr size_t kStampOffset = 120;

uint64_t ReadStamp(const uint8_t* msg)
{
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i)
        v = v << 8 | msg[kStampOffset + static_cast<size_t>(i)];
    return v;
}

void WriteStamp(uint8_t* msg, uint64_t v)
{
    for (size_t i = 0; i < 8; ++i)
        msg[kStampOffset + i] = static_cast<uint8_t>(v >> (8 * i));
}

constexpr uint64_t WaveOf(uint64_t token)
{
    return token >> 8;
}

} // namespace

// --- CWaveOut ---

CWaveOut::CWaveOut(IWaveDevice& device) : m_device(device)
{
    m_device.SetListener(this);
}

CWaveOut::~CWaveOut()
{
    m_device.SetListener(nullptr);
}

uint64_t CWaveOut::BeginWave(int pieces)
{
    std::lock_guard lock(m_mutex);
    const uint64_t id = m_nextWave++;
    m_waves[id] = CWave{pieces, 0, false};
    return id;
}

void CWaveOut::PlayClip(const WaveInfo& info, const std::vector<uint8_t>& data, std::mutex& gate,
                        const std::function<bool()>& stillWanted)
{
    const std::vector<uint32_t> pieces = WavePieceSizes(info.dataSize);
    if (pieces.empty() || data.size() < info.dataSize)
        return;
    const uint64_t id = BeginWave(static_cast<int>(pieces.size()));
    size_t offset = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        bool written = false;
        {
            std::lock_guard lock(gate);
            written = stillWanted() && WritePiece(id, static_cast<int>(i), info.format,
                                                  data.data() + offset, pieces[i]);
        }
        if (!written)
            DropPiece(id);
        offset += pieces[i];
    }
}

bool CWaveOut::WritePiece(uint64_t waveId, int piece, const WaveFormat& format,
                          const uint8_t* bytes, size_t size)
{
    // Only the worker writes, so the open state needs no lock.
    if (!m_opened && !m_openFailed) {
        if (m_device.Open(format)) {
            m_opened = true;
            m_openFormat = format;
        } else {
            m_openFailed = true;
        }
    }
    if (!m_opened)
        return false;
    std::vector<uint8_t> buffer;
    if (format == m_openFormat)
        buffer.assign(bytes, bytes + size);
    else if (!ConvertPcm(format, bytes, size, m_openFormat, buffer) || buffer.empty())
        return false;
    {
        std::lock_guard lock(m_mutex);
        ++m_outstanding;
    }
    if (!m_device.Write(waveId << 8 | static_cast<uint64_t>(piece), std::move(buffer))) {
        std::lock_guard lock(m_mutex);
        --m_outstanding;
        return false;
    }
    return true;
}

void CWaveOut::PieceDoneLocked(uint64_t waveId, bool& released)
{
    auto it = m_waves.find(waveId);
    if (it == m_waves.end())
        return;
    CWave& wave = it->second;
    if (m_stopRequest) {
        m_stopRequest = false;
        wave.interrupted = true;
    }
    if (++wave.piecesPlayed >= wave.pieceCount) {
        released = wave.interrupted;
        m_waves.erase(it);
    }
}

void CWaveOut::BufferDone(uint64_t token)
{
    bool released = false;
    {
        std::lock_guard lock(m_mutex);
        if (m_outstanding > 0)
            --m_outstanding;
        PieceDoneLocked(WaveOf(token), released);
    }
    if (released && m_onRelease)
        m_onRelease();
}

// A piece that could not be played counts as played at once (silence), so its clip
// still completes and a hold waiting on it still ends.
void CWaveOut::DropPiece(uint64_t waveId)
{
    bool released = false;
    {
        std::lock_guard lock(m_mutex);
        PieceDoneLocked(waveId, released);
    }
    if (released && m_onRelease)
        m_onRelease();
}

void CWaveOut::Reset()
{
    m_device.Reset();
}

void CWaveOut::Close()
{
    // Only the worker opens and closes, so the open state needs no lock.
    m_device.Close();
    m_opened = false;
    m_openFailed = false;
}

void CWaveOut::RequestStop()
{
    std::lock_guard lock(m_mutex);
    m_stopRequest = true;
}

void CWaveOut::ClearStopRequestIfIdle()
{
    std::lock_guard lock(m_mutex);
    if (m_outstanding == 0)
        m_stopRequest = false;
}

bool CWaveOut::StopRequested() const
{
    std::lock_guard lock(m_mutex);
    return m_stopRequest;
}

int CWaveOut::Outstanding() const
{
    std::lock_guard lock(m_mutex);
    return m_outstanding;
}

size_t CWaveOut::WavesAlive() const
{
    std::lock_guard lock(m_mutex);
    return m_waves.size();
}

// --- CVoiceEngine ---

CVoiceEngine::CVoiceEngine(CMessageQueue& queue, IWaveDevice& device, VoiceTimings timings)
    : m_queue(queue), m_device(device), m_timings(timings), m_waveOut(device)
{
    m_waveOut.SetReleaseHandler([this] { OnReleased(); });
}

CVoiceEngine::~CVoiceEngine()
{
    Shutdown();
}

bool CVoiceEngine::Put(const char* text)
{
    const size_t length = std::strlen(text);
    if (length == 0 || length > kMaxCommandText)
        return false;
    uint8_t msg[128] = {};
    std::memcpy(msg, text, length);
    WriteStamp(msg, m_generation.load());
    return m_queue.Put(msg);
}

void CVoiceEngine::StartVoices(const std::string& folder)
{
    std::lock_guard control(m_controlMutex);
    if (m_quit)
        return;
    if (folder.empty()) {
        m_on = false;
        {
            std::lock_guard gate(m_gate);
            {
                std::lock_guard wait(m_waitMutex);
                ++m_generation;
            }
            m_wake.notify_all();
            m_queue.Reset();
            // The output may hand buffers back on this thread: no wait lock held here.
            m_waveOut.Reset();
        }
        StopWorker();
        return;
    }
    {
        std::lock_guard lock(m_folderMutex);
        m_folder = folder;
    }
    {
        std::lock_guard gate(m_gate);
        {
            std::lock_guard wait(m_waitMutex);
            ++m_generation;
        }
        m_wake.notify_all();
        m_queue.Reset();
    }
    m_on = true;
}

// With the control lock held.
void CVoiceEngine::StopWorker()
{
    if (!m_worker.joinable())
        return;
    uint8_t msg[128] = {};
    std::memcpy(msg, "TERMINATE", 9);
    m_queue.PutUrgent(msg);
    m_worker.join();
    m_queue.Reset();
}

void CVoiceEngine::StartWorker()
{
    std::lock_guard control(m_controlMutex);
    if (m_running || m_quit)
        return;
    if (m_worker.joinable())
        m_worker.join();
    m_running = true;
    ++m_workersStarted;
    m_worker = std::thread(&CVoiceEngine::Run, this);
    pthread_setname_np(m_worker.native_handle(), "voices"); // for debuggers and the tests
}

void CVoiceEngine::QueueFile(const std::string& fileName)
{
    if (!m_on || fileName.empty())
        return;
    // The thread comes with the first clip: a title screen nobody speaks on has none.
    StartWorker();
    Put(fileName.c_str());
}

void CVoiceEngine::QueuePeek()
{
    if (m_on && m_running)
        Put("PEEK");
}

void CVoiceEngine::QueueNoPeek()
{
    {
        std::lock_guard lock(m_waitMutex);
        m_released = true;
    }
    m_wake.notify_all();
    if (m_on && m_running)
        Put("NOPEEK");
}

void CVoiceEngine::Hold()
{
    if (!m_on)
        return;
    m_released = false;
    // Without the thread nothing is playing that a hold could wait for; queueing it
    // would only fill the queue dialog after dialog.
    if (!m_running)
        return;
    // Set before the command is queued: the worker decides on HOLD whether anything is
    // playing for the request to stop, and it must see the request when it does.
    m_waveOut.RequestStop();
    if (!Put("HOLD"))
        m_waveOut.ClearStopRequestIfIdle();
}

void CVoiceEngine::Shutdown()
{
    std::lock_guard control(m_controlMutex);
    {
        std::lock_guard lock(m_waitMutex);
        m_quit = true;
        m_on = false;
    }
    m_wake.notify_all();
    StopWorker();
    m_waveOut.Reset();
    m_device.SetListener(nullptr);
}

bool CVoiceEngine::WorkerRunning() const
{
    return m_running.load();
}

VoiceStats CVoiceEngine::Stats() const
{
    std::lock_guard lock(m_statsMutex);
    return m_stats;
}

void CVoiceEngine::OnReleased()
{
    {
        std::lock_guard lock(m_waitMutex);
        m_released = true;
    }
    m_wake.notify_all();
}

void CVoiceEngine::Run()
{
    uint8_t msg[128];
    while (m_queue.Get(msg)) {
        msg[kMaxCommandText] = 0;
        const std::string command(reinterpret_cast<const char*>(msg));
        const uint64_t stamp = ReadStamp(msg);
        if (command == "TERMINATE")
            break;
        // Unstamped commands (from outside this engine) belong to the session now running.
        const uint64_t generation = stamp ? stamp : m_generation.load();
        if (command == "HOLD") {
            if (generation == m_generation.load())
                HoldWait(generation);
        } else if (command != "PEEK" && command != "NOPEEK") {
            PlayFile(command, generation);
        }
        ++m_commandsDone;
    }
    m_waveOut.Reset();
    if (!m_quit && m_on)
        DrainWait();
    m_waveOut.Close();
    m_running = false;
}

void CVoiceEngine::PlayFile(const std::string& name, uint64_t generation)
{
    auto wanted = [this, generation] {
        return !m_quit && m_on && generation == m_generation.load();
    };
    if (!wanted())
        return;
    if (name.find('/') != std::string::npos || name.find("..") != std::string::npos)
        return;
    std::string folder;
    {
        std::lock_guard lock(m_folderMutex);
        folder = m_folder;
    }
    std::string path = folder + "/" + name;
    std::error_code ec;
    if (!std::filesystem::exists(path, ec)) {
        // A copied folder may have changed the letter case.
        const std::string found = FindEntryNoCase(folder, name);
        if (!found.empty())
            path = found;
    }
    WaveInfo info;
    std::vector<uint8_t> data;
    if (LoadWaveFile(path, info, data) != WaveError::None) {
        std::lock_guard lock(m_statsMutex);
        ++m_stats.clipsRefused;
        return;
    }
    m_waveOut.PlayClip(info, data, m_gate, wanted);
    std::lock_guard lock(m_statsMutex);
    ++m_stats.clipsPlayed;
}

void CVoiceEngine::HoldWait(uint64_t generation)
{
    // Nothing handed over is playing: no clip can end the hold, and the stop request
    // must not wait for a later clip.
    m_waveOut.ClearStopRequestIfIdle();
    {
        std::unique_lock lock(m_waitMutex);
        m_wake.wait_for(lock, m_timings.holdLimit, [&] {
            return m_released.load() || m_quit.load() || generation != m_generation.load();
        });
    }
    m_waveOut.Reset();
    std::lock_guard lock(m_statsMutex);
    ++m_stats.holdsEnded;
}

void CVoiceEngine::DrainWait()
{
    const auto until = std::chrono::steady_clock::now() + m_timings.drainLimit;
    std::unique_lock lock(m_waitMutex);
    while (!m_quit && m_waveOut.Outstanding() > 0 && std::chrono::steady_clock::now() < until)
        m_wake.wait_for(lock, std::chrono::milliseconds(20));
}
