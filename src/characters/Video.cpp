#include "characters/Video.h"

#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLibraryInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>
#include <QWidget>
#include <cstdlib>

#include "app/AppGlobals.h"
#include "app/DataPaths.h"
#include "characters/Voices.h"
#include "platform/Waits.h"

namespace {

// Longest wait for the first picture, and for the end after the video's own length.
constexpr int kStartLimitMs = 5000;
constexpr int kOverrunMs = 3000;
constexpr int kNoLengthLimitMs = 120000;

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
    }

    VideoResult Run(const QString& path)
    {
        m_done = false;
        m_result = VideoResult{};
        m_frame = QImage();
        QMediaPlayer player;
        QVideoSink sink;
        QAudioOutput* audio = nullptr;
        if (!QMediaDevices::audioOutputs().isEmpty()) {
            audio = new QAudioOutput(&player);
            player.setAudioOutput(audio);
        }
        player.setVideoSink(&sink);
        QObject::connect(&sink, &QVideoSink::videoFrameChanged, this,
                         [this](const QVideoFrame& frame) {
                             if (!frame.isValid())
                                 return;
                             m_frame = frame.toImage();
                             ++m_result.framesShown;
                             update();
                         });
        QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, this,
                         [this](QMediaPlayer::MediaStatus status) {
                             if (status == QMediaPlayer::EndOfMedia)
                                 Finish(VideoEnd::Finished);
                             else if (status == QMediaPlayer::InvalidMedia)
                                 Finish(VideoEnd::Failed);
                         });
        QObject::connect(&player, &QMediaPlayer::errorOccurred, this,
                         [this](QMediaPlayer::Error error, const QString&) {
                             if (error != QMediaPlayer::NoError)
                                 Finish(VideoEnd::Failed);
                         });
        QTimer watchdog;
        QElapsedTimer clock;
        watchdog.setInterval(100);
        QObject::connect(&watchdog, &QTimer::timeout, this, [&] {
            const qint64 length = player.duration();
            const qint64 limit = m_result.framesShown == 0 ? kStartLimitMs
                                 : length > 0              ? length + kOverrunMs
                                                           : kNoLengthLimitMs;
            if (clock.elapsed() > limit)
                Finish(VideoEnd::TimedOut);
        });

        const QScreen* screen = parentWidget() && parentWidget()->screen()
                                    ? parentWidget()->screen()
                                    : QGuiApplication::primaryScreen();
        if (screen)
            setGeometry(screen->geometry());
        showFullScreen();
        activateWindow();
        setFocus();

        player.setSource(QUrl::fromLocalFile(path));
        clock.start();
        watchdog.start();
        player.play();
        if (!m_done)
            m_loop.exec();
        watchdog.stop();
        player.stop();
        hide();
        return m_result;
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), Qt::black);
        if (m_frame.isNull())
            return;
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
        Finish(VideoEnd::Broken);
        QWidget::closeEvent(event);
    }

private:
    void Finish(VideoEnd end)
    {
        if (m_done)
            return;
        m_done = true;
        m_result.end = end;
        m_loop.quit();
    }

    QEventLoop m_loop;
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
    if (g_videoWindow && g_videoWindow->parentWidget() != parent)
        delete g_videoWindow.data();
    if (!g_videoWindow) {
        static bool registered = false;
        if (!registered) {
            qAddPostRoutine(&DeleteVideoWindow);
            registered = true;
        }
        g_videoWindow = new CVideoWindow(parent);
    }
    return g_videoWindow.data();
}

} // namespace

void ChooseVideoBackend()
{
    // GStreamer, the default, lacks the AVI and JPEG elements on a plain install; the
    // FFmpeg backend that ships with Qt Multimedia reads them.
    if (std::getenv("QT_MEDIA_BACKEND"))
        return;
    const QString plugin = QLibraryInfo::path(QLibraryInfo::PluginsPath) +
                           QStringLiteral("/multimedia/libffmpegmediaplugin.so");
    if (QFileInfo::exists(plugin))
        setenv("QT_MEDIA_BACKEND", "ffmpeg", 0);
}

VideoResult PlayVideoFile(QWidget* parent, const QString& path)
{
    VideoResult result;
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return result;
    // Table input waits until the video has ended.
    CInputHold hold;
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
