/*
 * Checks the AVI parser on bytes in memory and the video player on files in a temporary folder.
 * The parser tests build a clip, search it for chunk ids, damage a copy there and look at what is
 * refused or kept. The player tests write clips to disk through the fixture and call the player,
 * which returns only when the video has ended. Input for a running video therefore comes from a
 * timer set before the call.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/AppGlobals.h"
#include "avi_fixture.h"
#include "characters/AviFile.h"
#include "characters/Video.h"
#include "media_fixtures.h"
#include "platform/Waits.h"

namespace {

class VideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Playback is judged below by frames shown and by the clock, so the waits have to last
        // their real time.
        SetInstantWaits(false);
        folder = media_test::TempFolder("video");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

    // The QFile closes when it goes out of scope, so the bytes are on disk before the caller opens
    // the returned path. Writing the same name again replaces the old content.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = QString::fromStdString((folder / name.toStdString()).string());
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }
    // The generated logo when the build has it, else a clip of our own.
    QString SomeVideo(int frames)
    {
        const QString generated = QStringLiteral(VANTRELL_BUILD_DIR "/BITMAPS/ZLMLIK30.AVI");
        // Short requests get our own clip, because the length of the generated one is not set
        // here. A request for 150 frames accepts either; ours then lasts 150 / 15 = 10 seconds.
        if (frames > 20 && QFile::exists(generated))
            return generated;
        return Write(QStringLiteral("CLIP.AVI"), media_test::MakeAvi(96, 64, 15, frames));
    }

    std::filesystem::path folder;
};

// The spans put in the movie are offsets into these bytes, so a caller that reads frames must keep
// the same array.
bool Parse(const QByteArray& bytes, AviMovie& movie)
{
    return ParseAviMovie(reinterpret_cast<const uint8_t*>(bytes.constData()),
                         static_cast<size_t>(bytes.size()), movie);
}

TEST(AviFile, ReadsOurPicturesAndSound)
{
    const QByteArray bytes = media_test::MakeAvi(96, 64, 15, 12);
    AviMovie movie;
    ASSERT_TRUE(Parse(bytes, movie));
    EXPECT_EQ(movie.width, 96);
    EXPECT_EQ(movie.height, 64);
    // 1000000 / 15 is 66666.67, and the fraction is dropped.
    EXPECT_EQ(movie.usecPerFrame, 66666);
    ASSERT_EQ(movie.frames.size(), 12u);
    for (const AviSpan& frame : movie.frames) {
        QImage picture;
        // Each span has to decode as a complete JPEG by itself, without bytes from its neighbours.
        EXPECT_TRUE(
            picture.loadFromData(reinterpret_cast<const uchar*>(bytes.constData() + frame.offset),
                                 static_cast<int>(frame.size), "JPG"));
        EXPECT_EQ(picture.size(), QSize(96, 64));
    }
    EXPECT_TRUE(movie.hasAudio);
    EXPECT_EQ(movie.sampleRate, 22050);
    EXPECT_EQ(movie.channels, 1);
    EXPECT_EQ(movie.bitsPerSample, 16);
    // 22050 / 15 is 1470 samples for each picture, two bytes each, which makes 35280 bytes for the
    // 12.
    EXPECT_EQ(movie.AudioBytes(), 12u * (22050 / 15) * 2);
    // The sound lasts as long as the pictures, so the video is played whole with it.
    EXPECT_NEAR(static_cast<double>(movie.AudioUsecs()), static_cast<double>(movie.VideoUsecs()),
                70000.0);

    const QString generated = QStringLiteral(VANTRELL_BUILD_DIR "/BITMAPS/ZLMLIK30.AVI");
    QFile logo(generated);
    // This part runs only if the build made the logo; otherwise the test rests on the clip above.
    if (logo.open(QIODevice::ReadOnly)) {
        AviMovie ours;
        ASSERT_TRUE(Parse(logo.readAll(), ours));
        EXPECT_GT(ours.frames.size(), 15u);
        EXPECT_TRUE(ours.hasAudio);
        EXPECT_NEAR(static_cast<double>(ours.AudioUsecs()), static_cast<double>(ours.VideoUsecs()),
                    100000.0);
    }
}

TEST(AviFile, DamagedFilesAreRefusedOrCutWhereTheyEnd)
{
    const QByteArray good = media_test::MakeAvi(32, 32, 10, 8);
    AviMovie movie;
    struct Case
    {
        const char* what;
        QByteArray bytes;
        bool ok;
    };
    QByteArray notMjpeg = good;
    notMjpeg.replace("MJPGMJPG", "XVIDXVID");
    const qsizetype strf = notMjpeg.indexOf("strf");
    // The chunk's id and size take 8 bytes. The codec id is 16 bytes into the bitmap header, after
    // size, width, height, planes and bit count (4 + 4 + 4 + 2 + 2).
    notMjpeg.replace(strf + 8 + 16, 4, "XVID");
    QByteArray hugeChunk = good;
    const qsizetype firstFrame = hugeChunk.indexOf("00dc");
    // The size follows the four-byte id, low byte first, so the first frame claims 0x7FFFFFFF
    // bytes. No picture before it is whole, so the movie is refused instead of cut.
    hugeChunk.replace(firstFrame + 4, 4, QByteArray("\xff\xff\xff\x7f", 4));
    const Case cases[] = {
        {"empty", QByteArray(), false},
        {"not a RIFF", QByteArray("RIFX") + good.mid(4), false},
        {"a WAVE, not a movie", QByteArray("RIFF\x04\0\0\0WAVE", 12), false},
        {"headers only", good.left(good.indexOf("movi") + 4), false},
        {"another codec", notMjpeg, false},
        {"a frame longer than the file", hugeChunk, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parse(c.bytes, movie), c.ok) << c.what;

    // A movie cut short keeps the pictures before the cut, each one whole.
    const QByteArray cut = good.left(good.indexOf("00dc", good.indexOf("00dc") + 4) + 20);
    // The cut leaves 20 bytes of the second frame's chunk, 8 of them its header. That picture is
    // incomplete and only the first one counts.
    ASSERT_TRUE(Parse(cut, movie));
    ASSERT_EQ(movie.frames.size(), 1u);
    EXPECT_LE(movie.frames[0].offset + movie.frames[0].size, static_cast<size_t>(cut.size()));
}

TEST_F(VideoTest, OurAviPlaysToItsEnd)
{
    const QString path = Write(QStringLiteral("CLIP.AVI"), media_test::MakeAvi(96, 64, 15, 12));
    const VideoResult result = PlayVideoFile(nullptr, path);
    EXPECT_EQ(result.end, VideoEnd::Finished);
    // How many pictures appear depends on timing, so half of the twelve is enough.
    EXPECT_GE(result.framesShown, 6);
}

TEST_F(VideoTest, EnterEscapeAndClickEndIt)
{
    // Way 0 is Enter, 1 is Escape and 2 is a mouse click.
    for (int way = 0; way < 3; ++way) {
        const QString path = SomeVideo(150); // ten seconds
        // The timer must be set before PlayVideoFile, which blocks and runs the event loop that
        // fires it. If no visible video window is found, nothing is sent and the video is not
        // ended early.
        QTimer::singleShot(400, [way] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->objectName() != QStringLiteral("video") || !w->isVisible())
                    continue;
                QTest::keyClick(w, Qt::Key_A); // other keys do nothing
                if (way == 0)
                    QTest::keyClick(w, Qt::Key_Return);
                else if (way == 1)
                    QTest::keyClick(w, Qt::Key_Escape);
                else
                    QTest::mouseClick(w, Qt::LeftButton);
            }
        });
        QElapsedTimer clock;
        clock.start();
        const VideoResult result = PlayVideoFile(nullptr, path);
        // Broken means that the viewer broke off the video, not that its data is damaged.
        EXPECT_EQ(result.end, VideoEnd::Broken) << way;
        EXPECT_LT(clock.elapsed(), 4000) << way;
    }
}

TEST_F(VideoTest, MissingOrBrokenFilesShowNothing)
{
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(PlayVideoFile(nullptr, QStringLiteral("/nonexistent/ULOSE.AVI")).end,
              VideoEnd::Missing);
    QByteArray junk = media_test::MakeAvi(96, 64, 15, 4).left(300);
    const VideoResult broken = PlayVideoFile(nullptr, Write(QStringLiteral("BAD.AVI"), junk));
    // A damaged file may end in more than one way, but neither as played through nor as broken off
    // by the viewer.
    EXPECT_NE(broken.end, VideoEnd::Finished);
    EXPECT_NE(broken.end, VideoEnd::Broken);
    EXPECT_LT(clock.elapsed(), 8000);

    g_bitmapsFolder = QString::fromStdString(folder.string());
    // Only the name is passed, and the folder comes from the global. It holds BAD.AVI alone, so
    // the result is 0.
    EXPECT_EQ(PlayAviFile(nullptr, QStringLiteral("UWIN.AVI")), 0);
}

} // namespace
