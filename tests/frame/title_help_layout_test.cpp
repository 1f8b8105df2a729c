#include <gtest/gtest.h>

#include <QFile>
#include <QListWidget>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include "frame/HelpWindow.h"
#include "frame/TitleLayout.h"
#include "frame_fixture.h"

using namespace vantrell_test;

namespace {

TEST(HelpWindowLayout, FitsTheScreenAtEveryDisplaySize)
{
    for (const QSize screen :
         {QSize(640, 480), QSize(800, 600), QSize(1024, 768), QSize(1280, 1024), QSize(640, 440)}) {
        const QSize size = HelpWindowSize(screen);
        // With room for its caption and borders.
        EXPECT_LE(size.width() + 20, screen.width()) << screen.width();
        EXPECT_LE(size.height() + 40, screen.height()) << screen.width();
        EXPECT_TRUE(size.width() == 760 || size.width() == screen.width() - 20);
    }
    EXPECT_EQ(HelpWindowSize(QSize(1280, 1024)), QSize(760, 520));
}

TEST(HelpWindowLayout, TopicsFollowTheIndexListsNotTheFileNames)
{
    // The running text names a page before the lists do, and one page is not in the index.
    const QString index =
        QStringLiteral("<p>See <a href=\"characters.html\">The characters</a> and "
                       "<a href=\"options.html#automouse\">AutoMouse</a>.</p><ul>"
                       "<li><a href=\"crazy8.html\">Crazy 8's</a>: wild eights</li>"
                       "<li><a href=\"pitch.html\">Auction Pitch</a></li>"
                       "<li><a href=\"Pinochle.html\">Pinochle</a></li></ul><ul>"
                       "<li><a href=\"options.html\">Options</a></li>"
                       "<li><a href=\"characters.html\">The characters</a></li>"
                       "<li><a href=\"missing.html\">Gone</a></li></ul>");
    const QStringList files{"characters.html", "crazy8.html",   "extra.html", "index.html",
                            "options.html",    "pinochle.html", "pitch.html"};
    EXPECT_EQ(HelpTopicOrder(index, "index.html", files),
              (QStringList{"index.html", "crazy8.html", "pitch.html", "pinochle.html",
                           "options.html", "characters.html", "extra.html"}));
    // An index without lists: its links in the order they come.
    EXPECT_EQ(HelpTopicOrder("<a href=\"pitch.html\">x</a> <a href=\"crazy8.html\">y</a>",
                             "index.html", {"crazy8.html", "index.html", "pitch.html"}),
              (QStringList{"index.html", "pitch.html", "crazy8.html"}));
}

// The topic list follows the page shown however it was reached, and Escape closes.
TEST(HelpWindowLayout, TopicListFollowsLinksAndEscapeCloses)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto write = [&](const char* name, const char* body) {
        QFile file(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(body);
    };
    write("index.html", "<title>Contents</title><ul><li><a href=\"a.html\">A</a></li>"
                        "<li><a href=\"b.html\">B</a></li></ul>");
    write("a.html", "<title>A</title><a href=\"b.html\">to b</a>");
    write("b.html", "<title>B</title>");
    CHelpWindow help(nullptr, dir.path());
    help.show();
    ASSERT_EQ(help.Index()->count(), 3);
    EXPECT_EQ(help.Index()->currentRow(), 0);
    help.ShowPage(QStringLiteral("a.html"));
    EXPECT_EQ(help.Index()->currentRow(), 1);
    // A link in the page, as a click on it follows it.
    help.Browser()->setSource(QUrl::fromLocalFile(dir.filePath(QStringLiteral("b.html"))));
    EXPECT_EQ(help.Index()->currentRow(), 2);
    // Opened again on the contents: the list is back there too.
    help.ShowPage(QStringLiteral("index.html"));
    EXPECT_EQ(help.Index()->currentRow(), 0);

    help.activateWindow();
    QTest::keyClick(help.Browser(), Qt::Key_Escape);
    EXPECT_FALSE(help.isVisible());
}

TEST(TitleLayout, RowsOfATallerClientAreaRepeatThePictureEvenly)
{
    EXPECT_EQ(TitleSourceRow(0, 420, 437), 0);
    EXPECT_EQ(TitleSourceRow(436, 420, 437), 419);
    // Every picture row is used, in order, none skipped.
    int last = -1;
    for (int y = 0; y < 437; ++y) {
        const int row = TitleSourceRow(y, 420, 437);
        EXPECT_TRUE(row == last || row == last + 1) << y;
        last = row;
    }
    EXPECT_EQ(last, 419);
    EXPECT_EQ(TitleSourceRow(10, 420, 400), 10);
}

class TitleFill : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_programFolder = FixtureProgramFolder();
        DeleteRegKey(kPrefs);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        WriteRegString(kPrefs, "PlayerName", "Tess");
    }
};

// The fixture's title is one colour inside a light one-pixel border: the border's bottom
// row must be the client area's last row, with the picture's inside just above it.
TEST_F(TitleFill, TheTitlePictureFillsTheClientAreaAtEverySize)
{
    for (const int desktop : {640, 800, 1280}) {
        CMainFrame f(FakeRegistry());
        StartUpOptions options;
        options.desktopWidth = desktop;
        ASSERT_TRUE(f.StartUp(options));
        const int client = f.centralWidget()->height();
        ASSERT_GT(client, 0);
        EXPECT_EQ(f.centralWidget()->geometry().bottom() + 1, f.statusBar()->geometry().top());
        CDIB& back = f.Surface().BackBuffer();
        const int mid = back.GetWidth() / 2;
        const uint8_t border = *back.GetPixelAddress(mid, 0);
        const uint8_t inside = *back.GetPixelAddress(mid, 150);
        EXPECT_NE(border, inside);
        EXPECT_EQ(*back.GetPixelAddress(mid, client - 1), border) << desktop;
        EXPECT_EQ(*back.GetPixelAddress(mid, client - 2), inside) << desktop;
        EXPECT_EQ(*back.GetPixelAddress(mid, client - 10), inside) << desktop;
    }
}

} // namespace
