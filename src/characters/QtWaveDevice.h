#pragma once

#include <QtGlobal>
#include <deque>
#include <memory>
#include <mutex>

#include "characters/VoiceEngine.h"

class QAudioSink;
class QIODevice;
class QObject;
class QThread;
class QTimer;

// The wave output on the system's default sound output through QAudioSink. The sink lives
// on a thread of its own with an event loop, started by Open (the first clip of a voice
// session) and ended by Close (voices off); buffers
// are written to it as it has room, and one comes back as done when the sink has played past its
// last byte. Without any sound output Open fails and the voices are silent.
class CQtWaveDevice : public IWaveDevice
{
public:
    CQtWaveDevice();
    ~CQtWaveDevice() override;

    void SetListener(IWaveDeviceListener* listener) override;
    bool Open(const WaveFormat& format) override;
    bool Write(uint64_t token, std::vector<uint8_t> bytes) override;
    void Reset() override;
    void Close() override;

    // For tests: whether the audio thread exists.
    bool ThreadStarted() const { return Thread() != nullptr; }

private:
    struct Buffer
    {
        uint64_t token;
        std::vector<uint8_t> bytes;
        size_t written = 0;
        uint64_t endOffset = 0; // in the sink's byte count, once fully written
    };

    bool StartThread();
    QThread* Thread() const;

    // On the audio thread.
    bool OpenOnThread(const WaveFormat& format);
    void Pump();
    void ResetOnThread();
    void CloseOnThread();
    void Done(uint64_t token);

    // Open, Reset and Close against one another: Close deletes what the others post to.
    std::recursive_mutex m_lifeMutex;
    mutable std::mutex m_startMutex;
    QThread* m_thread = nullptr;  // set once, under m_startMutex
    QObject* m_context = nullptr; // lives on the audio thread
    QAudioSink* m_sink = nullptr;
    QIODevice* m_io = nullptr;
    QTimer* m_timer = nullptr;
    uint64_t m_bytesWritten = 0;
    qint64 m_usecBase = 0; // the sink's count when it last started
    int m_bytesPerSecond = 0;

    std::mutex m_mutex; // the buffers, shared with the voice thread
    std::deque<Buffer> m_buffers;
    bool m_open = false;

    std::mutex m_listenerMutex;
    IWaveDeviceListener* m_listener = nullptr;
};
