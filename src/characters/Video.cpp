/*
 * Plays a movie held in memory, with the clock and not the sound setting the pace. PlayVideoFile
 * holds table input and hands the path to the one shared CVideoWindow, whose Run reads and parses
 * the file, starts the sound and then blocks in its own event loop. Tick works out from the
 * elapsed time which picture is due, decodes it and sets the timer for the next; Finish, called
 * from Tick or on the user's input, ends the loop. The frame spans are offsets into m_bytes, so
 * those bytes stay until the loop has ended.
 */
#include "characters/Video.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMediaDevices>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <algorithm>
#include <memory>

#include "app/AppGlobals.h"
#include "app/DataPaths.h"
#include "characters/AviFile.h"
#include "characters/SoundOutput.h"
#include "characters/Voices.h"
#include "platform/Waits.h"

namespace {

// The videos are a few seconds long; a bigger file is not one of ours.
constexpr qint64 kLargestVideo = 64 * 1024 * 1024;

// The movie's sound, played from memory while the pictures follow the clock.
std::unique_ptr<QAudioSink> StartSound(const AviMovie& movie, const QByteArray& file, QBuffer& pcm)
{
    // A null sink is no failure: Run goes on, and the movie plays silent for the same length.
    if (!movie.hasAudio || movie.audio.empty())
        return nullptr;
    if (QMediaDevices::audioOutputs().isEmpty()) {
        NoteNoSoundOutput();
        return nullptr;
    }
    QAudioFormat format;
    format.setSampleRate(movie.sampleRate);
    format.setChannelCount(movie.channels);
    format.setSampleFormat(movie.bitsPerSample == 8 ? QAudioFormat::UInt8 : QAudioFormat::Int16);
    const QAudioDevice device = QMediaDevices::defaultAudioOutput();
    if (device.isNull() || !device.isFormatSupported(format))
        return nullptr;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(movie.AudioBytes()));
    for (const AviSpan& piece : movie.audio)
        bytes.append(file.constData() + piece.offset, static_cast<qsizetype>(piece.size));
    // The data goes in before open, since an open QBuffer refuses it.
    pcm.setData(bytes);
    pcm.open(QIODevice::ReadOnly);
    auto sink = std::make_unique<QAudioSink>(device, format);
    sink->start(&pcm);
    return sink;
}

class CVideoWindow : public QWidget
{
public:
    explicit CVideoWindow(QWidget* parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
    {
        setObjectName(QStringLiteral("video"));
        setAttribute(Qt::WA_OpaquePaintEvent);
        setWindowModality(Qt::ApplicationModal);
        setCursor(Qt::BlankCursor);
        setFocusPolicy(Qt::StrongFocus);
        m_tick.setSingleShot(true);
        m_tick.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_tick, &QTimer::timeout, this, [this] { Tick(); });
    }

    VideoResult Run(const QString& path)
    {
        m_done = false;
        m_result = VideoResult{};
        m_frame = QImage();
        m_shown = -1;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly) || file.size() > kLargestVideo) {
            m_result.end = VideoEnd::Failed;
            return m_result;
        }
        m_bytes = file.readAll();
        file.close();
        if (!ParseAviMovie(reinterpret_cast<const uint8_t*>(m_bytes.constData()),
                           static_cast<size_t>(m_bytes.size()), m_movie)) {
            m_bytes.clear();
            m_result.end = VideoEnd::Failed;
            return m_result;
        }
        // The longer of the two decides the end, so neither the last pictures nor the last of the
        // sound is cut off.
        m_length = std::max(m_movie.VideoUsecs(), m_movie.AudioUsecs());

        const QScreen* screen = parentWidget() && parentWidget()->screen()
                                    ? parentWidget()->screen()
                                    : QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(screen->geometry());
        showFullScreen();
        activateWindow();
        setFocus();

        // Declared before the sink that reads from it, so that it is destroyed after the sink.
        QBuffer pcm;
        std::unique_ptr<QAudioSink> sound = StartSound(m_movie, m_bytes, pcm);
        m_clock.start();
        Tick();
        // The first Tick can already finish a movie of no length, and a quit before exec is lost:
        // the loop would then have nothing to end it.
        if (!m_done)
            m_loop.exec();
        m_tick.stop();
        if (sound)
            sound->stop();
        sound.reset();
        hide();
        m_bytes.clear();
        m_movie = AviMovie{};
        return m_result;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (m_frame.isNull())
            return;
        // The picture grows until one side fits and is centred, with black around it: 320 by 240
        // on a 1920 by 1080 screen becomes 1440 by 1080, starting at x 240.
        const QSize size = m_frame.size().scaled(this->size(), Qt::KeepAspectRatio);
        const QRect target(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2),
                           size);
        p.drawImage(target, m_frame);
    }
    void keyPressEvent(QKeyEvent* event) override
    {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape)
            Finish(VideoEnd::Broken);
        event->accept(); // other keys go nowhere while the video plays
    }
    void mousePressEvent(QMouseEvent* event) override
    {
        Finish(VideoEnd::Broken);
        event->accept();
    }
    void closeEvent(QCloseEvent* event) override
    {
        // Without this Run would wait on in its loop behind a closed window.
        Finish(VideoEnd::Broken);
        QWidget::closeEvent(event);
    }

private:
    // Shows the picture that is due and sleeps until the next one.
    void Tick()
    {
        if (m_done)
            return;
        const qint64 now = m_clock.nsecsElapsed() / 1000;
        if (now >= m_length) {
            Finish(VideoEnd::Finished);
            return;
        }
        const qint64 per = m_movie.usecPerFrame;
        // The due picture comes from the clock, so a slow decode skips pictures instead of falling
        // behind. At 100000 microseconds a frame, a time of 250000 gives picture 2; past the end
        // of the pictures the last one stays.
        const qint64 due =
            std::min<qint64>(now / per, static_cast<qint64>(m_movie.frames.size()) - 1);
        if (due != m_shown) {
            // Set before decoding, so a bad picture is tried once and not again at the next tick.
            m_shown = due;
            const AviSpan& span = m_movie.frames[static_cast<size_t>(due)];
            QImage picture;
            // A picture that does not decode leaves the one before it on the screen.
            if (picture.loadFromData(
                    reinterpret_cast<const uchar*>(m_bytes.constData() + span.offset),
                    static_cast<int>(span.size), "JPG")) {
                m_frame = std::move(picture);
                ++m_result.framesShown;
                update();
            }
        }
        // The wait is rounded up so the timer is not set short of the due time: from 250000 to
        // 300000 is 50 ms. When the sound outlasts the pictures, next is already past, and the
        // floor of 1 ms keeps the ticks coming until m_length.
        const qint64 next = std::min(m_length, (m_shown + 1) * per);
        m_tick.start(static_cast<int>(std::max<qint64>(1, (next - now + 999) / 1000)));
    }

    void Finish(VideoEnd end)
    {
        if (m_done)
            return;
        m_done = true;
        m_result.end = end;
        m_tick.stop();
        m_loop.quit();
    }

    QEventLoop m_loop;
    QTimer m_tick;
    QElapsedTimer m_clock;
    QByteArray m_bytes;
    AviMovie m_movie;
    qint64 m_length = 0; // microseconds
    qint64 m_shown = -1;
    QImage m_frame;
    VideoResult m_result;
    bool m_done = false;
};

// One window serves every video and is only hidden in between: a window that comes and
// goes at start-up trips tools that walk the window list at that moment.
QPointer<CVideoWindow> g_videoWindow;

void DeleteVideoWindow()
{
    delete g_videoWindow.data();
}

CVideoWindow* VideoWindow(QWidget* parent)
{
    // A different parent needs a new window. The QPointer clears itself on deletion, here or when
    // the parent takes the window with it, and the test below then builds another.
    if (g_videoWindow && g_videoWindow->parentWidget() != parent)
        delete g_videoWindow.data();
    if (!g_videoWindow) {
        static bool registered = false;
        if (!registered) {
            // A widget must not outlive the application object, so the window is deleted by a
            // routine that Qt runs as the application ends.
            qAddPostRoutine(&DeleteVideoWindow);
            registered = true;
        }
        g_videoWindow = new CVideoWindow(parent);
    }
    return g_videoWindow.data();
}

} // namespace

VideoResult PlayVideoFile(QWidget* parent, const QString& path)
{
    VideoResult result;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return result;
    // Table input waits until the video has ended.
    CInputHold hold;
    // Read once, so that a peek queued before the video is matched by a no-peek after it.
    const bool voices = VoicesOn();
    if (voices)
        QueueVoicePeek();
    result = VideoWindow(parent)->Run(path);
    if (voices)
        QueueVoiceNoPeek();
    return result;
}

int PlayAviFile(QWidget* parent, const QString& fileName)
{
    // Tests of the table run without pictures in motion.
    if (InstantWaits() || fileName.isEmpty())
        return 0;
    const std::string found =
        FindEntryNoCase(g_bitmapsFolder.toStdString(), fileName.toStdString());
    if (!found.empty())
        PlayVideoFile(parent, QString::fromStdString(found));
    return 0;
}
