// Opens each generated video with Qt Multimedia and plays one to its end, counting the
// frames that reach a video sink. Exit status 0 when everything played.
#include <QGuiApplication>
#include <QMediaPlayer>
#include <QTimer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

#include <cstdio>

namespace {

// The signal handlers in Play fill this in while its event loop runs, and main judges it
// afterwards. The defaults describe a file that never answered, so a timeout before loading counts
// as a failure.
struct Result
{
    bool loaded = false, ended = false, error = false;
    qint64 duration = 0;
    bool video = false, audio = false;
    int frames = 0;
};

Result Play(const QString& path, bool toTheEnd)
{
    QMediaPlayer player;
    QVideoSink sink;
    player.setVideoSink(&sink);
    Result r;
    QEventLoop loop;
    // The sink may also hand over an empty frame, so only valid ones are counted.
    QObject::connect(&sink, &QVideoSink::videoFrameChanged, [&](const QVideoFrame& f) {
        if (f.isValid())
            ++r.frames;
    });
    QObject::connect(&player, &QMediaPlayer::errorOccurred,
                     [&](QMediaPlayer::Error, const QString& s) {
                         std::printf("%s: %s\n", qPrintable(path), qPrintable(s));
                         r.error = true;
                         loop.quit();
                     });
    QObject::connect(&player, &QMediaPlayer::mediaStatusChanged, [&](QMediaPlayer::MediaStatus s) {
        // Duration and tracks are read once the player reports the media as loaded. Both states
        // can arrive for one file; the second simply writes the same fields again.
        if (s == QMediaPlayer::LoadedMedia || s == QMediaPlayer::BufferedMedia) {
            r.loaded = true;
            r.duration = player.duration();
            r.video = player.hasVideo();
            r.audio = player.hasAudio();
            if (!toTheEnd)
                loop.quit();
        } else if (s == QMediaPlayer::EndOfMedia) {
            r.ended = true;
            loop.quit();
        } else if (s == QMediaPlayer::InvalidMedia) {
            r.error = true;
            loop.quit();
        }
    });
    // Stops a backend that never reports an end from hanging the run. No error is set here: a
    // timeout shows as loaded or ended still being false.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    // The source is set after the handlers are connected, so an early status change is not missed.
    player.setSource(QUrl::fromLocalFile(path));
    if (toTheEnd)
        player.play();
    loop.exec();
    player.stop();
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    int failures = 0;
    for (const char* name : {"ZLMLIK30.AVI", "UWIN.AVI", "ULOSE.AVI"}) {
        const bool toTheEnd = QString(name) == "UWIN.AVI";
        const Result r = Play(QString(VANTRELL_BITMAPS_DIR) + "/" + name, toTheEnd);
        // The length may be 3000 to 6000 ms, both included. The end and the 30 frames are demanded
        // only of the file played through; the other two leave the loop as soon as they load.
        const bool ok = !r.error && r.loaded && r.video && r.audio && r.duration >= 3000 &&
                        r.duration <= 6000 && (!toTheEnd || (r.ended && r.frames >= 30));
        std::printf("%s: %s, %lld ms, video %d, audio %d, %d frames shown\n", name,
                    ok ? "ok" : "FAILED", static_cast<long long>(r.duration), r.video, r.audio,
                    r.frames);
        failures += ok ? 0 : 1;
    }
    return failures == 0 ? 0 : 1;
}
