/*
 * Plays queued sound buffers through an audio sink on its own thread and tells the listener when a
 * buffer has been played or dropped. Open, Reset and Close do their work on that thread and wait
 * for it. Write only queues bytes and wakes a timer, whose ticks feed the sink and compare the
 * time played with the buffers' end offsets. m_lifeMutex keeps Open, Reset and Close apart,
 * m_startMutex guards the thread pointers, and m_mutex guards the queue and the open flag. Write
 * refuses data until Open has succeeded.
 */
#include "characters/QtWaveDevice.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "characters/SoundOutput.h"

CQtWaveDevice::CQtWaveDevice() = default;

CQtWaveDevice::~CQtWaveDevice()
{
    // Removed before Close, which drops the queued buffers and would otherwise report them to the
    // listener during destruction.
    SetListener(nullptr);
    Close();
}

void CQtWaveDevice::Close()
{
    std::lock_guard life(m_lifeMutex);
    QThread* thread = Thread();
    if (!thread)
        return;
    // The sink and timer belong to the sound thread, so they are deleted there, while its event
    // loop still runs. Only after this blocking call may the thread quit.
    QMetaObject::invokeMethod(
        m_context, [this] { CloseOnThread(); }, Qt::BlockingQueuedConnection);
    thread->quit();
    thread->wait();
    // Deleted after the wait, when nothing can run on its thread any more.
    delete m_context;
    {
        std::lock_guard lock(m_startMutex);
        m_thread = nullptr;
        m_context = nullptr;
    }
    delete thread;
}

bool CQtWaveDevice::StartThread()
{
    std::lock_guard lock(m_startMutex);
    if (m_thread)
        return true;
    // No output, no thread: the voices are silent.
    if (QMediaDevices::audioOutputs().isEmpty()) {
        NoteNoSoundOutput();
        return false;
    }
    auto* thread = new QThread;
    thread->setObjectName(QStringLiteral("wave out"));
    // Calls invoked on this object run on the sound thread. It is created without a parent because
    // an object with one cannot be moved to another thread.
    m_context = new QObject;
    m_context->moveToThread(thread);
    thread->start();
    m_thread = thread;
    return true;
}

QThread* CQtWaveDevice::Thread() const
{
    std::lock_guard lock(m_startMutex);
    return m_thread;
}

void CQtWaveDevice::SetListener(IWaveDeviceListener* listener)
{
    std::lock_guard lock(m_listenerMutex);
    m_listener = listener;
}

void CQtWaveDevice::Done(uint64_t token)
{
    // Held during the callback, so when SetListener(nullptr) returns to another thread, no
    // BufferDone call is still running on the old listener.
    std::lock_guard lock(m_listenerMutex);
    if (m_listener)
        m_listener->BufferDone(token);
}

bool CQtWaveDevice::Open(const WaveFormat& format)
{
    std::lock_guard life(m_lifeMutex);
    bool ok = false;
    // A blocking queued call made from the sound thread itself would wait for itself forever, so
    // that case calls OpenOnThread directly.
    if (!StartThread())
        ok = false;
    else if (QThread::currentThread() == m_thread)
        ok = OpenOnThread(format);
    else
        QMetaObject::invokeMethod(
            m_context, [&] { ok = OpenOnThread(format); }, Qt::BlockingQueuedConnection);
    std::lock_guard lock(m_mutex);
    m_open = ok;
    return ok;
}

bool CQtWaveDevice::OpenOnThread(const WaveFormat& format)
{
    // An open sink is kept whatever format is asked for; changing the format takes a Close first.
    if (m_sink)
        return true;
    if (QMediaDevices::audioOutputs().isEmpty())
        return false;
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull())
        return false;
    QAudioFormat f;
    f.setSampleRate(static_cast<int>(format.samplesPerSec));
    f.setChannelCount(format.channels);
    // A depth other than 8 is treated as signed 16-bit.
    f.setSampleFormat(format.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    if (!device.isFormatSupported(f))
        return false;
    m_sink = new QAudioSink(device, f, m_context);
    // Started without a source, the sink returns a device to write into, or null on failure.
    m_io = m_sink->start();
    if (!m_io) {
        delete m_sink;
        m_sink = nullptr;
        return false;
    }
    m_bytesPerSecond = static_cast<int>(format.avgBytesPerSec);
    m_bytesWritten = 0;
    // The time already counted is subtracted later, so time played and bytes written both begin at
    // zero.
    m_usecBase = m_sink->processedUSecs();
    m_timer = new QTimer(m_context);
    m_timer->setInterval(10);
    QObject::connect(m_timer, &QTimer::timeout, m_context, [this] { Pump(); });
    return true;
}

bool CQtWaveDevice::Write(uint64_t token, std::vector<uint8_t> bytes)
{
    {
        std::lock_guard lock(m_mutex);
        // A refused buffer never enters the queue, so its token is not reported. An empty one
        // could end at offset 0, which Pump reads as "not fully written yet".
        if (!m_open || bytes.empty())
            return false;
        m_buffers.push_back(Buffer{token, std::move(bytes)});
    }
    // The pump runs only while there is something to play.
    QMetaObject::invokeMethod(
        m_context,
        [this] {
            if (m_timer && !m_timer->isActive())
                m_timer->start();
        },
        Qt::QueuedConnection);
    return true;
}

void CQtWaveDevice::Pump()
{
    if (!m_sink || !m_io)
        return;
    // Tokens are collected under the lock and reported after it is released, so a listener can
    // call Write from BufferDone without waiting on m_mutex.
    std::vector<uint64_t> finished;
    const QAudio::Error error = m_sink->error();
    // An underrun only means the sink ran out of data, as happens when the queue drains, so it is
    // not a failure.
    const bool failed = error != QAudio::NoError && error != QAudio::UnderrunError;
    {
        std::lock_guard lock(m_mutex);
        if (failed) {
            // The output went away: what is left is dropped, later writes are refused.
            for (const Buffer& b : m_buffers)
                finished.push_back(b.token);
            m_buffers.clear();
            m_open = false;
        } else {
            for (Buffer& b : m_buffers) {
                while (b.written < b.bytes.size()) {
                    const qsizetype room = m_sink->bytesFree();
                    if (room <= 0)
                        break;
                    const qsizetype n = std::min<qsizetype>(
                        room, static_cast<qsizetype>(b.bytes.size() - b.written));
                    const qint64 put =
                        m_io->write(reinterpret_cast<const char*>(b.bytes.data() + b.written), n);
                    if (put <= 0)
                        break;
                    b.written += static_cast<size_t>(put);
                    m_bytesWritten += static_cast<uint64_t>(put);
                }
                // The sink is full; stopping here keeps later buffers from overtaking this one.
                if (b.written < b.bytes.size())
                    break;
                // Set once, when the last byte has gone to the sink. Buffers of 1000 and 500
                // bytes, written from a count of zero, end at 1000 and 1500.
                if (b.endOffset == 0)
                    b.endOffset = m_bytesWritten;
            }
            const qint64 usecs = std::max<qint64>(0, m_sink->processedUSecs() - m_usecBase);
            // Turns time into bytes: 500000 microseconds at 22050 bytes a second is 11025, so a
            // buffer ending at 11025 is finished.
            const uint64_t played =
                static_cast<uint64_t>(usecs) * static_cast<uint64_t>(m_bytesPerSecond) / 1000000u;
            // Only the front is tested, so buffers finish in the order they were written.
            while (!m_buffers.empty() && m_buffers.front().endOffset != 0 &&
                   m_buffers.front().endOffset <= played) {
                finished.push_back(m_buffers.front().token);
                m_buffers.pop_front();
            }
        }
    }
    bool idle = false;
    {
        std::lock_guard lock(m_mutex);
        idle = m_buffers.empty();
    }
    // A Write that adds a buffer after the check posts its start call to this same thread. That
    // call runs once Pump has returned and starts the timer again.
    if (idle)
        m_timer->stop();
    for (uint64_t token : finished)
        Done(token);
}

void CQtWaveDevice::Reset()
{
    std::lock_guard life(m_lifeMutex);
    const QThread* thread = Thread();
    if (!thread)
        return; // never opened: nothing to drop
    // Called directly on the sound thread for the same reason as in Open.
    if (QThread::currentThread() == thread)
        ResetOnThread();
    else
        QMetaObject::invokeMethod(
            m_context, [this] { ResetOnThread(); }, Qt::BlockingQueuedConnection);
}

void CQtWaveDevice::ResetOnThread()
{
    std::vector<uint64_t> dropped;
    {
        std::lock_guard lock(m_mutex);
        for (const Buffer& b : m_buffers)
            dropped.push_back(b.token);
        m_buffers.clear();
    }
    // Restarting discards the sound the sink still holds. The byte count and time base begin again
    // together, otherwise the end offsets of new buffers would not match the time played.
    if (m_sink && !dropped.empty()) {
        m_sink->reset();
        m_io = m_sink->start();
        m_bytesWritten = 0;
        m_usecBase = m_sink->processedUSecs();
    }
    for (uint64_t token : dropped)
        Done(token);
}

void CQtWaveDevice::CloseOnThread()
{
    // Comes first, while the sink still exists, because it may restart the sink and has to report
    // the dropped tokens.
    ResetOnThread();
    delete m_timer;
    m_timer = nullptr;
    if (m_sink)
        m_sink->stop();
    delete m_sink;
    m_sink = nullptr;
    // Belonged to the sink, so it is only cleared here, not deleted.
    m_io = nullptr;
    std::lock_guard lock(m_mutex);
    // From here on Write refuses data instead of queuing it with no timer to play it.
    m_open = false;
}
