#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QTest>
#include <QTimer>
#include <cstdlib>
#include <filesystem>

#include "app/AppGlobals.h"
#include "avi_fixture.h"
#include "characters/Video.h"
#include "media_fixtures.h"
#include "platform/Waits.h"

namespace {

class VideoTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetInstantWaits(false);
        folder = media_test::TempFolder("video");
    }
    void TearDown() override { std::filesystem::remove_all(folder); }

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
        if (frames > 20 && QFile::exists(generated))
            return generated;
        return Write(QStringLiteral("CLIP.AVI"), media_test::MakeAvi(96, 64, 15, frames));
    }

    std::filesystem::path folder;
};

TEST_F(VideoTest, OurAviPlaysToItsEnd)
{
    const QString path = Write(QStringLiteral("CLIP.AVI"), media_test::MakeAvi(96, 64, 15, 12));
    const VideoResult result = PlayVideoFile(nullptr, path);
    EXPECT_EQ(result.end, VideoEnd::Finished);
    EXPECT_GE(result.framesShown, 6);
}

TEST_F(VideoTest, EnterEscapeAndClickEndIt)
{
    for (int way = 0; way < 3; ++way) {
        const QString path = SomeVideo(150); // ten seconds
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
    EXPECT_NE(broken.end, VideoEnd::Finished);
    EXPECT_NE(broken.end, VideoEnd::Broken);
    EXPECT_LT(clock.elapsed(), 8000);

    g_bitmapsFolder = QString::fromStdString(folder.string());
    EXPECT_EQ(PlayAviFile(nullptr, QStringLiteral("UWIN.AVI")), 0);
}

} // namespace
