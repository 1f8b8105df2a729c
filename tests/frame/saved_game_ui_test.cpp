/*
 * Drives Save, Open and Quit through the main frame's commands, with fake games in place of the
 * real ones, and checks the files, the messages and the frame's state afterwards. File dialogs and
 * message boxes are modal, so each test arms their answers before it sends the command, and an
 * unanswered one would stall it. The fakes can be told to fail a save or to write a given size,
 * and they count how often they were resumed. Files to open are put together from the same header
 * and block writers that the saving code uses.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QTest>
#include <QTimer>

#include "frame/Commands.h"
#include "frame_fixture.h"
#include "platform/Waits.h"

#include <sys/mount.h>
#include <sys/stat.h>

using namespace vantrell_test;

namespace {

class SavedGameUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_programFolder = FixtureProgramFolder();
        DeleteRegKey(kPrefs);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        WriteRegString(kPrefs, "PlayerName", "Tess");
        // Card back 3 is the player's own setting, which later checks tell apart from the one in a
        // file.
        WriteRegDword(kPrefs, "CardBack", 3);
        m_frame = std::make_unique<CMainFrame>(FakeRegistry());
        ASSERT_TRUE(m_frame->StartUp({640}));
        m_dir = QString::fromStdString(UsePrivateHome());
    }

    // The name may contain a folder, which must exist already. The file closes when the function
    // returns, so the frame finds it complete.
    QString Write(const QString& name, const QByteArray& bytes)
    {
        const QString path = m_dir + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    // Builds the shortest file that resumes here: a header and the common block with nothing after
    // it. The byte array takes its own copy, as the writer's buffer goes away on return.
    QByteArray SavedFile(int kind, const CommonTableBlock& block)
    {
        CBlockWriter out;
        WriteSavedGameHeader(out, kind);
        WriteCommonBlock(out, block);
        return QByteArray(reinterpret_cast<const char*>(out.Bytes().data()),
                          static_cast<qsizetype>(out.Size()));
    }

    std::unique_ptr<CMainFrame> m_frame;
    QString m_dir;
};

TEST_F(SavedGameUiTest, SaveWritesTheGamesFileWithItsExtensionAndIsRefusedDuringAWait)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    // During the computer's play no file dialog opens: the Save is held until the table
    // waits for the human again, and pressing it twice holds it once.
    ++g_busy;
    f.OnCommand(ID_GAME_SAVE);
    f.OnCommand(ID_GAME_SAVE);
    // No answer is armed yet, so a dialog that opened during these 120 ms would block the test and
    // show that the Save was not held.
    QTest::qWait(120);
    QString title;
    // Armed while the table is still busy, and only once: a second held Save would open a dialog
    // that nothing answers.
    ChooseInNextFileDialog(m_dir + "/first", &title);
    --g_busy;
    // The held Save goes through later, from the event loop, so the title is polled for and not
    // read at once.
    QTRY_COMPARE_WITH_TIMEOUT(title, QStringLiteral("File to save game to"), 2000);
    // Leaves time for a wrongly repeated Save to show itself.
    QTest::qWait(120);
    // The name was chosen without an extension; .hrt comes from the game being saved.
    QFile saved(m_dir + "/first.hrt");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    EXPECT_TRUE(bytes.startsWith("@HEAR"));
    // Five bytes of magic and four of version, then the 220-byte block: 229 in all.
    EXPECT_EQ(bytes.size(), 9 + static_cast<int>(kCommonBlockSize));
}

// A Save held during the computer's play is dropped when the game ends before the table
// waits for the human.
TEST_F(SavedGameUiTest, AHeldSaveIsDroppedWhenTheGameEnds)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    ++g_busy;
    f.OnCommand(ID_GAME_SAVE);
    // No events are handled between here and EndGame, so the Save is still pending when the game
    // ends.
    --g_busy;
    EXPECT_NE(f.findChild<QTimer*>("heldSave"), nullptr);
    Fake(f, kGameHearts)->EndGame();
    // A file dialog opened now would never close and the test would not end.
    QTRY_COMPARE_WITH_TIMEOUT(f.findChild<QTimer*>("heldSave"), static_cast<QTimer*>(nullptr),
                              2000);
    EXPECT_EQ(f.GameKind(), 0);
}

TEST_F(SavedGameUiTest, AFailedSaveSaysSoAndLeavesTheOldFileWhole)
{
    CMainFrame& f = *m_frame;
    const QString path = Write("old.spa", "previous game");
    f.OnCommand(ID_NEW_SPADES);
    Fake(f, kGameSpades)->saveOk = false;
    ChooseInNextFileDialog(path);
    QString replace, failure;
    // First the question whether to replace the file, then the failure.
    OnNextModalOf<CMessageBoxDlg>([&](CMessageBoxDlg* box) {
        replace = box->Text();
        QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        // Armed only once the question has its answer, so the text caught in failure is that of
        // the second box.
        AnswerNextBox(Qt::Key_Return, &failure);
    });
    f.OnCommand(ID_GAME_SAVE);
    Fake(f, kGameSpades)->saveOk = true;
    EXPECT_EQ(replace, "old.spa already exists. Do you want to replace it?");
    EXPECT_EQ(failure, "Unable to save the game.");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous game");
}

// A disk that fills during the save: the old game is kept, the player hears of it, and the
// temporary is gone. A save that was killed at its rename left one; the next save removes it.
TEST_F(SavedGameUiTest, ASaveOntoAFullDiskKeepsTheOldGame)
{
    const QString dir = m_dir + "/full";
    QDir().mkpath(dir);
    // mount() wants the path in the file system's own encoding.
    const std::string folder = QFile::encodeName(dir).toStdString();
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=12k") != 0)
        GTEST_SKIP() << "no tmpfs may be mounted here; the writer's own test covers it";
    CMainFrame& f = *m_frame;
    const QString path = dir + "/old.spa";
    Write("full/old.spa", "previous game");
    // Uses up what the old game leaves of the 12 KB, so the 8,000 bytes of the new save find no
    // room.
    Write("full/filler", QByteArray(10 * 1024, 'x'));
    f.OnCommand(ID_NEW_SPADES);
    Fake(f, kGameSpades)->saveBytes = 8000;
    ChooseInNextFileDialog(path);
    QString failure;
    OnNextModalOf<CMessageBoxDlg>([&](CMessageBoxDlg* box) {
        QTest::keyClick(box->focusWidget(), Qt::Key_Return);
        AnswerNextBox(Qt::Key_Return, &failure);
    });
    f.OnCommand(ID_GAME_SAVE);
    EXPECT_EQ(failure, "Unable to save the game.");
    QFile old(path);
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), "previous game");
    old.close();
    // Hidden files are listed too because the temporary's name begins with a dot. The two expected
    // are the old game and the filler.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden).size(), 2);

    QFile::remove(dir + "/filler");
    // The leftover holds space as well: in 4 KB pages it and the old game take two of three, while
    // the new save needs two. It has to give up its page before the save can fit.
    Write("full/.old.spa.saving", "left by a save killed at the rename");
    ChooseInNextFileDialog(path);
    // A single answer is enough this time, for the question whether to replace; a failure box
    // would stay open.
    AnswerNextBox(Qt::Key_Return);
    f.OnCommand(ID_GAME_SAVE);
    EXPECT_EQ(QFileInfo(path).size(), 8000);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files | QDir::Hidden), QStringList{"old.spa"});
    Fake(f, kGameSpades)->saveBytes = 0;
    ::umount2(folder.c_str(), MNT_DETACH);
}

// A FIFO answers no read and /dev/zero never ends: both are refused at once.
TEST_F(SavedGameUiTest, SpecialFilesAreNotOpened)
{
    CMainFrame& f = *m_frame;
    const QString fifo = m_dir + "/waiting.hrt";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = m_dir + "/zero.hrt";
    ASSERT_TRUE(QFile::link("/dev/zero", zero));
    for (const QString& path : {fifo, zero}) {
        ChooseInNextFileDialog(path);
        // Reset for each file, so the message of the first cannot pass for that of the second.
        QString text;
        AnswerNextBox(Qt::Key_Return, &text);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(text, "Unable to open the file.") << path.toStdString();
        EXPECT_EQ(f.GameKind(), 0);
    }
}

TEST_F(SavedGameUiTest, OpenGoesByTheMagicWhateverTheExtension)
{
    CMainFrame& f = *m_frame;
    CommonTableBlock block = f.MakeCommonBlock();
    const QString path = Write("hearts.spa", SavedFile(kGameHearts, block));

    // From the Spades button's popup: the file is Hearts, so Hearts resumes.
    const QPoint spades(25 + 59 + 5, 40);
    f.OnTableMousePress(Qt::RightButton, spades, f.mapToGlobal(spades));
    // The popup is closed and its command sent directly, which spares the test from picking the
    // menu entry.
    f.TitlePopup()->close();
    ChooseInNextFileDialog(path);
    f.OnCommand(ID_POPUP_PLAY_SAVED);
    // Both counters are checked: the Spades game must not be tried first and then given up.
    EXPECT_EQ(Fake(f, kGameSpades)->resumes, 0);
    EXPECT_EQ(Fake(f, kGameHearts)->resumes, 1);
    EXPECT_EQ(f.GameKind(), kGameHearts);
}

TEST_F(SavedGameUiTest, FilesThatAreNoSavedGameAreRefusedAndTheTitleStays)
{
    CMainFrame& f = *m_frame;
    struct Case
    {
        QByteArray bytes;
        QString message;
    };
    CommonTableBlock bad = f.MakeCommonBlock();
    // Seats run from 0 to 3, so the header is accepted and the refusal comes from the block.
    bad.currentSeat = 7;
    CBlockWriter v2;
    // The header is written by hand because the version is to be 2; the block after it is valid.
    v2.PutBytes("@WHIS", 5);
    v2.PutInt32(2);
    WriteCommonBlock(v2, f.MakeCommonBlock());
    const QString damaged = QStringLiteral("The saved game %1 is damaged and cannot be played.");
    // The cases go from unknown to known: no magic or too short a one, then a game that has no
    // table here, then a right header over a bad block. The Cribbage file is cut to 100 bytes,
    // well short of a complete block.
    const Case cases[] = {
        {QByteArray(), "That file is not recognized as a saved game."},
        {"@PI", "That file is not recognized as a saved game."},
        {"hello world", "That file is not recognized as a saved game."},
        {"@CRAZ\1\0\0\0", "Crazy 8's is not available yet."},
        {SavedFile(kGameEuchre, bad), damaged},
        {SavedFile(kGameCribbage, f.MakeCommonBlock()).left(100), damaged},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Every file gets the .euc extension, so a message that went by the name would be wrong
        // for most of them.
        const QString path = Write(QStringLiteral("case%1.euc").arg(n++), c.bytes);
        ChooseInNextFileDialog(path);
        QString text;
        AnswerNextBox(Qt::Key_Return, &text);
        f.OnCommand(ID_FILE_OPEN);
        // Only the damaged message has a place for the path; calling arg() on the others would
        // make Qt print a warning.
        const QString expected = c.message.contains("%1") ? c.message.arg(path) : c.message;
        EXPECT_EQ(text, expected) << path.toStdString();
        EXPECT_EQ(f.GameKind(), 0);
        // A refused file leaves no trace: the title pictures stay loaded, and neither the block's
        // player nor its card back is taken over.
        EXPECT_TRUE(f.TitleImagesLoaded());
        EXPECT_EQ(f.m_localPlayer.name, "Tess");
        EXPECT_EQ(f.m_cardBack, 3);
    }
    // The version word is never looked at: a file that says 2 opens all the same.
    ChooseInNextFileDialog(
        Write("v2.whi", QByteArray(reinterpret_cast<const char*>(v2.Bytes().data()),
                                   static_cast<qsizetype>(v2.Size()))));
    f.OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(f.GameKind(), kGameWhist);
}

TEST_F(SavedGameUiTest, AResumedGameLendsItsPlayerAndCardBackOnlyUntilItEnds)
{
    CMainFrame& f = *m_frame;
    // A copy taken before the file is opened, since resuming overwrites the frame's player.
    const SeatRecord own = f.m_localPlayer;
    CommonTableBlock block = f.MakeCommonBlock();
    block.localName = "Saved Sam";
    block.localPlayerId = 33;
    block.cardBack = 12;
    // The opposite of the current setting, so that taking it over and giving it back are both real
    // changes.
    block.voicesOn = f.m_voicesOn ? 0 : 1;
    const QString path = Write("sam.pin", SavedFile(kGamePinochle, block));
    ChooseInNextFileDialog(path);
    f.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(f.GameKind(), kGamePinochle);
    EXPECT_EQ(f.m_localPlayer.name, "Saved Sam");
    EXPECT_EQ(f.m_cardBack, 12);

    // Quitting asks for confirmation, so the answer is armed first.
    AnswerNextBox(Qt::Key_Return);
    f.OnCommand(ID_GAME_QUIT);
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(f.m_localPlayer.name, own.name);
    EXPECT_EQ(f.m_localPlayer.playerId, own.playerId);
    EXPECT_EQ(f.m_cardBack, 3);
    // The file held the opposite, so its 0 means that voices were on before: with the setting
    // restored, both sides are true.
    EXPECT_EQ(f.m_voicesOn, block.voicesOn == 0);
    // The settings never saw the file's values.
    EXPECT_EQ(ReadRegDword(kPrefs, "CardBack", 0), 3u);
}

} // namespace
