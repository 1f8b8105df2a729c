/*
 * Checks how the card back, the voices and the colours chosen in the menus get on with a resumed
 * game and with a card in flight. A saved game brings its own back and voices flag, which hold
 * while it is played; quitting restores the player's values unless new ones were chosen during the
 * game. A command given during a flight is kept until the card has landed. The tests compare the
 * frame's fields with the stored preferences, the menu marks and the voices themselves, since
 * these must agree.
 */
#include <gtest/gtest.h>

#include <QColorDialog>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "characters/Voices.h"
#include "dialogs/CardBackDlg.h"
#include "dialogs/CardDialogsLayout.h"
#include "frame/Commands.h"
#include "frame_fixture.h"
#include "platform/Waits.h"

using namespace vantrell_test;

namespace {

class FrameOptionsTest : public ::testing::Test
{
protected:
    void SetUp() override { g_programFolder = FixtureProgramFolder(); }

    // The player's own values are card back 3 and the given voices flag. They are stored before
    // the frame is built, so StartUp finds them.
    std::unique_ptr<CMainFrame> Start(bool voices)
    {
        DeleteRegKey(kPrefs);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        WriteRegString(kPrefs, "PlayerName", "Tess");
        WriteRegDword(kPrefs, "CardBack", 3);
        WriteRegDword(kPrefs, "SoundEnabled", voices ? 1 : 0);
        StartVoices(QString()); // as a new process finds them: an earlier frame's are off
        auto frame = std::make_unique<CMainFrame>(FakeRegistry());
        EXPECT_TRUE(frame->StartUp({640}));
        return frame;
    }

    // Opens a Pinochle file saved with this card back and voices flag.
    void Resume(CMainFrame& f, int cardBack, bool voices)
    {
        // Starting from the frame's own block leaves the other fields as the frame has them, so
        // the back and the voices flag are what the file changes.
        CommonTableBlock block = f.MakeCommonBlock();
        block.cardBack = cardBack;
        block.voicesOn = voices ? 1 : 0;
        CBlockWriter out;
        WriteSavedGameHeader(out, kGamePinochle);
        WriteCommonBlock(out, block);
        const QString path = QString::fromStdString(UsePrivateHome()) + "/options.pin";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(out.Bytes().data()),
                   static_cast<qint64>(out.Size()));
        // Closing flushes the buffered bytes, so they are in the file before the frame reads it.
        file.close();
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        ASSERT_EQ(f.GameKind(), kGamePinochle);
    }

    static void ChooseBackInNextDialog(int back)
    {
        OnNextModalOf<CCardBackDlg>([back](CCardBackDlg* dlg) {
            // A click one pixel inside the corner of the rectangle, taken at the scale of the open
            // dialog, hits the wanted back.
            const TableRect r = CardBackRect(dlg->Scale(), back);
            QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint(r.left + 1, r.top + 1));
            QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        });
    }

    static void Quit(CMainFrame& f)
    {
        // The question is modal, so its answer has to be armed before the command is sent.
        AnswerNextBox(Qt::Key_Return);
        f.OnCommand(ID_GAME_QUIT);
        ASSERT_EQ(f.GameKind(), 0);
    }

    // Every Character Voices item shows what is heard.
    static void ExpectVoicesShown(CMainFrame& f, bool on, const char* when)
    {
        EXPECT_EQ(f.m_voicesOn, on) << when;
        EXPECT_EQ(VoicesOn(), on) << when;
        // Actions() also covers the popups, so a stale mark outside the menu bar fails as well.
        for (QAction* a : f.Actions(ID_VOICES))
            EXPECT_EQ(a->isChecked(), on) << when;
    }
};

TEST_F(FrameOptionsTest, OptionsChosenDuringAResumedGameOutlastIt)
{
    struct Case
    {
        const char* what;
        bool chooseBack;
        bool toggleVoices;
    };
    const Case cases[] = {
        {"nothing chosen", false, false},
        {"card back chosen", true, false},
        {"voices toggled", false, true},
        {"both", true, true},
    };
    for (const Case& c : cases) {
        auto f = Start(true);
        // The file lends back 12 and the voices as they are.
        Resume(*f, 12, true);
        // The player's own back is 3, so 12 shows that the file's value is in force.
        EXPECT_EQ(f->m_cardBack, 12) << c.what;
        if (c.chooseBack) {
            ChooseBackInNextDialog(5);
            f->OnCommand(ID_CARD_BACK);
        }
        if (c.toggleVoices)
            f->OnCommand(ID_VOICES);
        Quit(*f);
        // If a back was chosen, 12 gives way to 5 and the 5 stays; if not, the player's 3 returns.
        // In neither case does the file's 12 outlast the game.
        EXPECT_EQ(f->m_cardBack, c.chooseBack ? 5 : 3) << c.what;
        // The default of 9 matches no expected value, so a missing entry fails the test.
        EXPECT_EQ(ReadRegDword(kPrefs, "CardBack", 9), c.chooseBack ? 5u : 3u) << c.what;
        ExpectVoicesShown(*f, !c.toggleVoices, c.what);
        EXPECT_EQ(ReadRegDword(kPrefs, "SoundEnabled", 9), c.toggleVoices ? 0u : 1u) << c.what;
    }
}

TEST_F(FrameOptionsTest, VoicesCheckMarkMatchesWhatIsHeardAfterAResume)
{
    // With own true the file brings false, one click gives true and a second gives false again.
    // The flag then equals the file's value, so finding it kept at the title shows that the act of
    // choosing counts, not a difference between the values.
    for (const bool own : {true, false}) {
        auto f = Start(own);
        ExpectVoicesShown(*f, own, "at start");
        // The file's flag holds for its game, and the voices follow it.
        Resume(*f, 3, !own);
        ExpectVoicesShown(*f, !own, "resumed");
        // The first click is heard.
        f->OnCommand(ID_VOICES);
        ExpectVoicesShown(*f, own, "after one click");
        f->OnCommand(ID_VOICES);
        ExpectVoicesShown(*f, !own, "after two clicks");
        Quit(*f);
        // The last choice was the player's own: it stays.
        ExpectVoicesShown(*f, !own, "at the title");

        // Not touched during the game: the player's own flag comes back.
        auto g = Start(own);
        Resume(*g, 3, !own);
        Quit(*g);
        ExpectVoicesShown(*g, own, "untouched, at the title");
    }
}

TEST_F(FrameOptionsTest, CommandsChosenDuringACardFlightWaitForItsEnd)
{
    struct Case
    {
        int command;
        std::function<void()> answer;
    };
    const Case cases[] = {
        {ID_BACK_COLOR,
         [] {
             OnNextModal([](QWidget* w) {
                 auto* dlg = qobject_cast<QColorDialog*>(w);
                 ASSERT_NE(dlg, nullptr);
                 dlg->setCurrentColor(QColor(40, 50, 60));
                 dlg->accept();
             });
         }},
        {ID_TEXT_COLOR,
         [] {
             OnNextModal([](QWidget* w) {
                 auto* dlg = qobject_cast<QColorDialog*>(w);
                 ASSERT_NE(dlg, nullptr);
                 dlg->setCurrentColor(QColor(250, 240, 0));
                 dlg->accept();
             });
         }},
        {ID_CARD_BACK, [] { ChooseBackInNextDialog(9); }},
        {ID_VOICES, [] {}},
    };
    // Real waits are needed, because the command must arrive while the card is still moving.
    SetInstantWaits(false);
    for (const Case& c : cases) {
        auto f = Start(true);
        f->OnCommand(ID_NEW_SPADES);
        FakeTable& table = *Fake(*f, kGameSpades);
        f->m_animationRate = 1; // 50 frames of 5 ms for 200 pixels
        const bool voices = f->m_voicesOn;
        bool ranInFlight = false, heldInFlight = false;
        // The flight takes about 50 * 5 = 250 ms and handles events meanwhile, so this timer fires
        // at 20 ms in the middle of it.
        QTimer::singleShot(20, f.get(), [&] {
            ranInFlight = g_animating > 0;
            // Armed now, although the dialog must not open until the card has landed.
            c.answer();
            // trigger() flips the mark of a checkable item by itself, so the frame has to set the
            // voices mark back for heldInFlight to become true.
            f->MenuBarAction(c.command)->trigger();
            heldInFlight = f->m_voicesOn == voices && table.draws == 0 &&
                           f->MenuBarAction(ID_VOICES)->isChecked() == voices;
        });
        ASSERT_TRUE(f->AnimateCardFace(10, 10, 210, 10, CCard(0, 5), false));
        ASSERT_TRUE(ranInFlight) << c.command << ": the command came after the flight";
        EXPECT_TRUE(heldInFlight) << c.command;
        EXPECT_EQ(table.drawsInFlight, 0) << c.command;
        // Once the card has landed the command runs.
        const bool expectDraw = c.command != ID_VOICES;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return expectDraw ? table.draws > 0 : f->m_voicesOn != voices; }, 3000))
            << c.command;
        EXPECT_EQ(table.drawsInFlight, 0) << c.command;
        ExpectVoicesShown(*f, f->m_voicesOn, "after the flight");
    }
    // The colours are globals that outlive the frame, so they are put back for the tests that run
    // later.
    g_backColor = QColor(21, 83, 106);
    g_textColor = QColor(255, 255, 0);
}

} // namespace
