/*
 * Drives a whole main frame through its commands and mouse handlers and checks its window, menus,
 * stored preferences, messages and exit codes. Each test starts from emptied preferences with the
 * name dialog switched off, builds one or more frames and sends them commands, while the fake
 * tables record what reached the game. A command that opens a modal window returns after the
 * window is closed, so its answer is armed beforehand. The colours, g_autoMouse and the wait mode
 * belong to the process and not to a frame, which is why tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QColorDialog>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>

#include "dialogs/AboutDlg.h"
#include "dialogs/CardBackDlg.h"
#include "dialogs/CardDialogsLayout.h"
#include "dialogs/Records.h"
#include "frame/Commands.h"
#include "frame/HelpWindow.h"
#include "frame_fixture.h"
#include "gfx/TablePictures.h"
#include "platform/Waits.h"

using namespace vantrell_test;

namespace {

class MainFrameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_programFolder = FixtureProgramFolder();
        // Deleting the key makes each test begin with the default options. FutureSelect 0 is
        // written afterwards, or the name dialog could block StartUp.
        DeleteRegKey(kPrefs);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        WriteRegString(kPrefs, "PlayerName", "Tess");
    }

    std::unique_ptr<CMainFrame> Start(int desktopWidth = 640)
    {
        auto frame = std::make_unique<CMainFrame>(FakeRegistry());
        StartUpOptions options;
        options.desktopWidth = desktopWidth;
        EXPECT_TRUE(frame->StartUp(options));
        return frame;
    }

    QStringList MenuTitles(CMainFrame& f)
    {
        QStringList titles;
        for (QAction* a : f.menuBar()->actions())
            titles << a->text();
        return titles;
    }

    // A missing item fails the test and reads as unchecked. This looks at the menu bar; items in
    // the popups are reached through Actions().
    bool Checked(CMainFrame& f, int id)
    {
        QAction* a = f.MenuBarAction(id);
        EXPECT_NE(a, nullptr) << id;
        return a && a->isChecked();
    }
};

TEST_F(MainFrameTest, StartsAtTheSizeOfTheDesktopWithTheTitleScreen)
{
    struct Case
    {
        int desktop, width, height, passX, passY, passW, passH;
    };
    // Each desktop gets the largest of the three sizes that fits: 799 still gives 640 and 1023
    // still gives 800. The Pass button scales with the window. At 800 by 600 the factor is 1.25,
    // so 400, 280, 90 and 25 become 500, 350, 112.5 and 31.25, the last two cut to 112 and 31.
    for (const Case& c :
         {Case{799, 640, 480, 400, 280, 90, 25}, Case{1023, 800, 600, 500, 350, 112, 31},
          Case{1280, 1024, 768, 640, 448, 144, 40}}) {
        auto f = Start(c.desktop);
        EXPECT_EQ(f->size(), QSize(c.width, c.height)) << c.desktop;
        // Equal minimum and maximum sizes mean that the player cannot resize the window.
        EXPECT_EQ(f->minimumSize(), f->maximumSize());
        EXPECT_EQ(QSize(f->Surface().Width(), f->Surface().Height()), QSize(c.width, c.height));
        EXPECT_EQ(f->windowTitle(), "Vantrell");
        EXPECT_TRUE(f->TitleImagesLoaded());
        EXPECT_EQ(f->GameKind(), 0);
        EXPECT_FALSE(f->PassButton()->isVisible());
        EXPECT_EQ(f->PassButton()->text(), "Pass Cards");
        EXPECT_EQ(f->PassButton()->geometry(), QRect(c.passX, c.passY, c.passW, c.passH));
        EXPECT_EQ(f->DealerPane()->width(), 250);
        EXPECT_EQ(f->m_localPlayer.name, "Tess");
        EXPECT_GE(f->m_localPlayer.playerId, 20);
    }
}

// A peer chooses its own name, and the status panes show names: never as markup.
TEST_F(MainFrameTest, StatusPanesShowANameWithMarkupAsPlainText)
{
    auto f = Start();
    const QString name = QStringLiteral("<b>Bold</b><img src=x>");
    f->SetDealerText(name);
    f->SetStatusMessage(QStringLiteral("Waiting for ") + name + QStringLiteral(" to play."));
    for (QLabel* pane : f->statusBar()->findChildren<QLabel*>()) {
        if (pane->text().isEmpty())
            continue;
        // By default a QLabel guesses whether its text is markup and would render this name, so
        // the pane needs the plain format set explicitly.
        EXPECT_EQ(pane->textFormat(), Qt::PlainText) << pane->text().toStdString();
        EXPECT_TRUE(pane->text().contains(QStringLiteral("<img src=x>")));
    }
}

TEST_F(MainFrameTest, TitleAndGameMenusHoldTheirCommandsAndPrompts)
{
    auto f = Start();
    EXPECT_EQ(MenuTitles(*f), (QStringList{"&File", "&Game", "&Change Rules", "&Records",
                                           "&Options", "&Multiplayer", "&Help"}));
    for (int id : {ID_FILE_OPEN, ID_APP_EXIT, ID_NEW_PINOCHLE, ID_RULES_WHIST, ID_RECORDS_HEARTS,
                   ID_CHANGE_PLAYER, ID_CONNECT_MODEM, ID_LISTEN_NETWORK, ID_ABOUT, ID_HELP_INDEX})
        EXPECT_NE(f->MenuBarAction(id), nullptr) << id;
    EXPECT_EQ(f->MenuBarAction(ID_NEW_CRAZY8)->statusTip(), "Play a game of Crazy 8's.");
    EXPECT_EQ(f->MenuBarAction(ID_APP_EXIT)->statusTip(), "Quit Vantrell");
    EXPECT_EQ(f->MenuBarAction(ID_FILE_OPEN)->statusTip(), "Finish a saved game.");
    EXPECT_FALSE(f->MenuBarAction(ID_CHAT)->isEnabled()); // outside a multiplayer group
    // The title menu bar has no Save item, although Actions() finds one below: the options popup
    // exists from the start.
    EXPECT_EQ(f->MenuBarAction(ID_GAME_SAVE), nullptr);

    // The popups.
    QStringList popup;
    for (QAction* a : f->TitlePopup()->actions())
        popup << a->text();
    EXPECT_EQ(popup,
              (QStringList{"&Play Game", "&Rule Options...", "R&ecords", "Play &Saved Game..."}));
    EXPECT_FALSE(f->Actions(ID_GAME_SAVE).isEmpty()); // in the options popup

    f->OnCommand(ID_NEW_HEARTS);
    EXPECT_EQ(f->GameKind(), kGameHearts);
    EXPECT_EQ(MenuTitles(*f), (QStringList{"&Game", "&Options", "&Multiplayer", "&Help"}));
    EXPECT_NE(f->MenuBarAction(ID_GAME_SAVE), nullptr);
    EXPECT_EQ(f->MenuBarAction(ID_GAME_SAVE)->statusTip(), "Save the current game to a file.");
    EXPECT_EQ(f->MenuBarAction(ID_CHANGE_PLAYER), nullptr);
    // Index 2 is Multiplayer in the four-menu bar just checked; in the title bar it stands at
    // index 5.
    EXPECT_FALSE(f->menuBar()->actions()[2]->isEnabled()); // Multiplayer greyed
    // The title pictures are dropped while a game is on, and the quit test finds them loaded again
    // at the title.
    EXPECT_FALSE(f->TitleImagesLoaded());
}

TEST_F(MainFrameTest, OptionCommandsCheckTheirItemsAndWriteAtOnce)
{
    auto f = Start();
    EXPECT_TRUE(Checked(*f, ID_ANIMATION_NORMAL));
    EXPECT_TRUE(Checked(*f, ID_MESSAGES_NORMAL));

    // The three speeds exclude each other, so choosing one must clear the mark of the previous
    // one. The value is stored by the command itself, not at the end of the program.
    f->OnCommand(ID_ANIMATION_SLOW);
    EXPECT_EQ(f->m_animationRate, 1);
    EXPECT_TRUE(Checked(*f, ID_ANIMATION_SLOW));
    EXPECT_FALSE(Checked(*f, ID_ANIMATION_NORMAL));
    EXPECT_FALSE(Checked(*f, ID_ANIMATION_FAST));
    EXPECT_EQ(ReadRegDword(kPrefs, "AnimationRate", 0), 1u);

    f->OnCommand(ID_MESSAGES_FAST);
    // One command sets two values that belong together, the delay of 1500 in the frame and the
    // global speed 2. The speed is the one that is stored.
    EXPECT_EQ(f->m_readDelay, 1500);
    EXPECT_EQ(g_messageSpeed, 2);
    EXPECT_TRUE(Checked(*f, ID_MESSAGES_FAST));
    EXPECT_FALSE(Checked(*f, ID_MESSAGES_SLOW));
    EXPECT_FALSE(Checked(*f, ID_MESSAGES_NORMAL));
    EXPECT_EQ(ReadRegDword(kPrefs, "MessageSpeed", 0), 2u);

    // g_autoMouse outlives the frame, so the test compares with the value it finds and sends the
    // command a second time to restore it.
    const bool autoMouse = g_autoMouse;
    f->OnCommand(ID_AUTOMOUSE);
    EXPECT_EQ(g_autoMouse, !autoMouse);
    EXPECT_EQ(Checked(*f, ID_AUTOMOUSE), !autoMouse);
    // The default of 9 cannot be mistaken for a stored 0 or 1, so a missing entry fails.
    EXPECT_EQ(ReadRegDword(kPrefs, "AutoMouse", 9), autoMouse ? 0u : 1u);
    f->OnCommand(ID_AUTOMOUSE);

    const bool voices = f->m_voicesOn;
    f->OnCommand(ID_VOICES);
    EXPECT_EQ(f->m_voicesOn, !voices);
    EXPECT_EQ(Checked(*f, ID_VOICES), !voices);
    EXPECT_EQ(ReadRegDword(kPrefs, "SoundEnabled", 9), voices ? 0u : 1u);

    // In a game the in-game menu and the options popup show the same state.
    f->OnCommand(ID_NEW_SPADES);
    // Starting a game exchanges the menus, so the new items must take their marks from the current
    // options.
    EXPECT_TRUE(Checked(*f, ID_ANIMATION_SLOW));
    EXPECT_TRUE(Checked(*f, ID_MESSAGES_FAST));
    for (QAction* a : f->Actions(ID_ANIMATION_SLOW))
        EXPECT_TRUE(a->isChecked());
    for (QAction* a : f->Actions(ID_ANIMATION_NORMAL))
        EXPECT_FALSE(a->isChecked());

    // Card back: backing out of its dialog writes the back again without a redraw; a
    // chosen back is stored and the table drawn again.
    WriteRegDword(kPrefs, "CardBack", 7);
    const int draws = Fake(*f, kGameSpades)->draws;
    OnNextModal([](QWidget* w) { QTest::keyClick(w, Qt::Key_Escape); });
    f->OnCommand(ID_CARD_BACK);
    // The frame still holds back 0, so the dialog's end replaces the 7 written from outside. If
    // nothing had been written, the read would give 7.
    EXPECT_EQ(ReadRegDword(kPrefs, "CardBack", 9), 0u);
    EXPECT_EQ(Fake(*f, kGameSpades)->draws, draws);
    OnNextModalOf<CCardBackDlg>([](CCardBackDlg* dlg) {
        const TableRect five = CardBackRect(dlg->Scale(), 5);
        QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint(five.left + 1, five.top + 1));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    f->OnCommand(ID_CARD_BACK);
    EXPECT_EQ(f->m_cardBack, 5);
    EXPECT_EQ(ReadRegDword(kPrefs, "CardBack", 9), 5u);
    EXPECT_GT(Fake(*f, kGameSpades)->draws, draws);
}

TEST_F(MainFrameTest, RecordsAndAboutCommandsOpenTheirDialogs)
{
    auto f = Start();
    QString title;
    // Clicking OK ends the dialog's own event loop; until then OnCommand() does not return.
    OnNextModalOf<CRecordsDlg>([&title](CRecordsDlg* dlg) {
        title = dlg->windowTitle();
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    f->OnCommand(ID_RECORDS_PITCH);
    EXPECT_EQ(title, "Auction Pitch Records");
    OnNextModalOf<CAboutDlg>([&title](CAboutDlg* dlg) {
        title = dlg->windowTitle();
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    f->OnCommand(ID_ABOUT);
    EXPECT_EQ(title, "About Vantrell");
}

TEST_F(MainFrameTest, ColourDialogCancelWritesNothingAndOkStoresAndRedraws)
{
    auto f = Start();
    OnNextModal([](QWidget* w) { static_cast<QDialog*>(w)->reject(); });
    f->OnCommand(ID_BACK_COLOR);
    // SetUp emptied the key and the default here is 0, so 21 was stored earlier and the cancelled
    // dialog has left it alone.
    EXPECT_EQ(ReadRegDword(kPrefs, "BackRed", 0), 21u);

    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<QColorDialog*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->setCurrentColor(QColor(10, 20, 30));
        dlg->accept();
    });
    f->OnCommand(ID_BACK_COLOR);
    EXPECT_EQ(g_backColor, QColor(10, 20, 30));
    EXPECT_EQ(ReadRegDword(kPrefs, "BackRed", 0), 10u);
    EXPECT_EQ(ReadRegDword(kPrefs, "BackBlue", 0), 30u);

    f->OnCommand(ID_NEW_HEARTS);
    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<QColorDialog*>(w);
        dlg->setCurrentColor(QColor(200, 0, 0));
        dlg->accept();
    });
    f->OnCommand(ID_TEXT_COLOR);
    EXPECT_EQ(ReadRegDword(kPrefs, "TextRed", 0), 200u);
    // The fake's NewGame() does not draw, and the background colour was changed on the title
    // screen, so the single draw comes from the text colour command.
    EXPECT_EQ(Fake(*f, kGameHearts)->draws, 1);
    g_backColor = QColor(21, 83, 106);
    g_textColor = QColor(255, 255, 0);
}

TEST_F(MainFrameTest, TitleButtonsHoverPressReleaseAndPopups)
{
    auto f = Start();
    // The buttons follow each other every 59 pixels from x = 25, so button n begins at 25 + (n -
    // 1) * 59. Here x is 25 + 177 + 10 = 212, which lies in the fourth button, Hearts.
    f->OnTableMouseMove(QPoint(25 + 3 * 59 + 10, 50), Qt::NoButton);
    EXPECT_EQ(f->StatusMessage(), "Play a game of Hearts.");
    EXPECT_TRUE(f->m_handCursor);
    f->OnTableMouseMove(QPoint(10, 300), Qt::NoButton);
    EXPECT_EQ(f->StatusMessage(), "");
    EXPECT_FALSE(f->m_handCursor);

    // Press on 3, slide to 5, release: game 5 starts and 3 is no longer pressed.
    const QPoint three(25 + 2 * 59 + 5, 40), five(25 + 4 * 59 + 5, 40);
    f->OnTableMousePress(Qt::LeftButton, three, three);
    // The pressed button follows the pointer while the left mouse button is held: x = 148 lies in
    // button 3 and x = 266 in button 5. The release therefore starts the game under the pointer,
    // not the one first pressed.
    EXPECT_EQ(f->m_pressedButton, 3);
    f->OnTableMouseMove(five, Qt::LeftButton);
    EXPECT_EQ(f->m_pressedButton, 5);
    f->OnTableMouseRelease(Qt::LeftButton, five);
    EXPECT_EQ(Fake(*f, kGameCribbage)->newGames, 1);
    EXPECT_EQ(Fake(*f, kGameAuctionPitch)->newGames, 0);
    EXPECT_EQ(f->GameKind(), kGameCribbage);
}

TEST_F(MainFrameTest, AButtonWithoutItsGameSaysSoAndTheTitlePopupDispatches)
{
    auto f = Start();
    const QPoint one(30, 40);
    // x = 30 lies in the first button, the one game for which FakeRegistry() has no table.
    f->OnTableMousePress(Qt::LeftButton, one, one);
    f->OnTableMouseRelease(Qt::LeftButton, one);
    EXPECT_EQ(f->GameKind(), 0);
    EXPECT_EQ(f->StatusMessage(), "Crazy 8's is not available yet.");

    const QPoint four(25 + 3 * 59 + 5, 40);
    f->OnTableMousePress(Qt::RightButton, four, f->mapToGlobal(four));
    // The frame remembers the right-clicked game after the popup has closed, so both popup
    // commands below still act on game 4.
    EXPECT_EQ(f->m_popupGame, 4);
    EXPECT_TRUE(f->TitlePopup()->isVisible());
    f->TitlePopup()->close();
    f->OnCommand(ID_POPUP_RULES);
    EXPECT_EQ(Fake(*f, kGameHearts)->rules, 1);
    f->OnCommand(ID_POPUP_PLAY);
    EXPECT_EQ(Fake(*f, kGameHearts)->newGames, 1);
}

TEST_F(MainFrameTest, RightClickBesideTheButtonsOpensOptionsAndInAGameTheOptionsPopup)
{
    auto f = Start();
    f->OnTableMousePress(Qt::RightButton, QPoint(300, 300), f->mapToGlobal(QPoint(300, 300)));
    EXPECT_EQ(f->m_popupGame, 0);
    EXPECT_FALSE(f->TitlePopup()->isVisible());
    // The popup commands do nothing without a right-clicked button.
    f->OnCommand(ID_POPUP_PLAY);
    EXPECT_EQ(f->GameKind(), 0);
    // The click opened a menu other than TitlePopup(). Visible menus are closed here, so none is
    // left open when the game starts.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMenu*>(w) && w->isVisible())
            w->close();

    f->OnCommand(ID_NEW_WHIST);
    // Set directly in the field, without the command that would update the marks, so the popup has
    // to refresh them when it opens.
    f->m_animationRate = 3;
    f->OnTableMousePress(Qt::RightButton, QPoint(300, 300), f->mapToGlobal(QPoint(300, 300)));
    EXPECT_TRUE(f->OptionsPopup()->isVisible());
    for (QAction* a : f->Actions(ID_ANIMATION_FAST))
        EXPECT_TRUE(a->isChecked());
    f->OptionsPopup()->close();
}

// A wait serves the right button at once, where it was pressed; a flight holds it
// until the card has landed.
TEST_F(MainFrameTest, RightClickDuringAWaitOpensThePopupWhileWaiting)
{
    auto f = Start();
    f->OnCommand(ID_NEW_WHIST);
    // The wait mode is shared by the whole process, so the one found here is put back at the end.
    const bool instant = InstantWaits();
    SetInstantWaits(false);
    QWidget* table = f->TableWidget();
    const QPoint at(300, 300);
    bool shownInWait = false;
    QPoint shownAt;
    // These timers fire inside the wait's event loop: the press at 50 ms, the look at 150 ms, and
    // the wait ends at 300 ms. A g_busy above 0 in the look shows that the popup was open while
    // the wait was still going on.
    QTimer::singleShot(50, f.get(), [&] { QTest::mousePress(table, Qt::RightButton, {}, at); });
    QTimer::singleShot(150, f.get(), [&] {
        shownInWait = f->OptionsPopup()->isVisible() && g_busy > 0;
        shownAt = f->OptionsPopup()->pos();
    });
    ASSERT_TRUE(WaitMilliseconds(300));
    EXPECT_TRUE(shownInWait);
    const QPoint global = table->mapToGlobal(at);
    // The popup has its top edge at the pointer's height and is centred on it sideways. Halving an
    // odd width loses half a pixel, hence the tolerance of 1 for x.
    EXPECT_EQ(shownAt.y(), global.y());
    EXPECT_NEAR(shownAt.x() + f->OptionsPopup()->width() / 2, global.x(), 1);
    f->OptionsPopup()->close();

    // Starts as true, so the test also fails if the timer that looks at the popup never fires.
    bool shownInFlight = true;
    bool pressedInFlight = false;
    f->m_animationRate = 1; // 50 frames of 5 ms for 200 pixels
    // Of a flight of about 250 ms, the press falls at 20 ms and the look at 60 ms, both before the
    // card lands.
    QTimer::singleShot(20, f.get(), [&] {
        pressedInFlight = g_animating > 0;
        QTest::mousePress(table, Qt::RightButton, {}, at);
    });
    QTimer::singleShot(60, f.get(), [&] { shownInFlight = f->OptionsPopup()->isVisible(); });
    ASSERT_TRUE(f->AnimateCardFace(10, 10, 210, 10, CCard(0, 5), false));
    ASSERT_TRUE(pressedInFlight);
    EXPECT_FALSE(shownInFlight);
    // The press was kept, not dropped, so the popup still comes up when the event loop runs after
    // the flight.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f->OptionsPopup()->isVisible(); }, 1000));
    f->OptionsPopup()->close();
    SetInstantWaits(instant);
}

TEST_F(MainFrameTest, QuitAsksAndIsIgnoredDuringAWait)
{
    auto f = Start();
    f->OnCommand(ID_NEW_EUCHRE);
    // Raises the busy count as a running wait does, so the test needs no real wait.
    ++g_busy;
    f->OnCommand(ID_GAME_QUIT); // no box comes up: the test would hang otherwise
    --g_busy;
    EXPECT_EQ(f->GameKind(), kGameEuchre);

    QString asked;
    // Escape answers No, so the question is asked but the game goes on.
    AnswerNextBox(Qt::Key_Escape, &asked);
    f->OnCommand(ID_GAME_QUIT);
    EXPECT_EQ(asked, "Are you sure you want to quit the current game?");
    EXPECT_EQ(f->GameKind(), kGameEuchre);

    AnswerNextBox(Qt::Key_Return); // Yes is the default
    f->OnCommand(ID_GAME_QUIT);
    // The frame ends a game through the table's EndGame(), and the fake calls
    // ReturnToTitleScreen() from there. The checks of the title state that follow depend on that
    // call.
    EXPECT_EQ(Fake(*f, kGameEuchre)->ends, 1);
    EXPECT_EQ(f->GameKind(), 0);
    EXPECT_TRUE(f->TitleImagesLoaded());
    EXPECT_EQ(f->windowTitle(), "Vantrell");
    EXPECT_NE(f->MenuBarAction(ID_FILE_OPEN), nullptr);
}

TEST_F(MainFrameTest, ClosingAsksOnlyDuringAGameAndNoKeepsIt)
{
    auto f = Start();
    f->OnCommand(ID_NEW_OHHELL);
    QString asked;
    AnswerNextBox(Qt::Key_Escape, &asked);
    // close() returns false when the question is answered No, and the shut-down must not have
    // begun.
    EXPECT_FALSE(f->close());
    EXPECT_EQ(asked, "Are you sure you want to quit?  The game in progress will not be saved.");
    EXPECT_EQ(f->GameKind(), kGameOhHell);
    EXPECT_FALSE(f->ShutDownDone());

    auto g = Start();
    EXPECT_TRUE(g->close()); // title screen: no question
    // With no game running, the shut-down is complete and the surface freed by the time close()
    // returns.
    EXPECT_TRUE(g->ShutDownDone());
    EXPECT_FALSE(g->HasSurface());
}

TEST_F(MainFrameTest, StartUpNameDialogStoresTheNameAndCancelEndsTheProgram)
{
    // Turns on the name dialog that SetUp switches off for the other tests.
    WriteRegDword(kPrefs, "FutureSelect", 1);
    {
        CMainFrame f(FakeRegistry());
        OnNextModal([](QWidget* w) {
            auto* dlg = qobject_cast<CPlayerNameDlg*>(w);
            ASSERT_NE(dlg, nullptr);
            dlg->reject();
        });
        EXPECT_FALSE(f.StartUp({640}));
        // Backing out of the dialog is the player's choice, so StartUp returns false with exit
        // code 0, whereas a missing picture gives a code other than 0.
        EXPECT_EQ(f.ExitCode(), 0);
    }
    CMainFrame f(FakeRegistry());
    OnNextModal([](QWidget* w) {
        auto* dlg = qobject_cast<CPlayerNameDlg*>(w);
        ASSERT_NE(dlg, nullptr);
        dlg->NameBox()->setEditText("Quinn");
        dlg->accept();
    });
    EXPECT_TRUE(f.StartUp({640}));
    EXPECT_EQ(f.m_localPlayer.name, "Quinn");
    EXPECT_EQ(ReadRegString(kPrefs, "PlayerName", ""), "Quinn");
    // The lookup would add Quinn if the name were absent, so the equal id shows that the player's
    // id is the one the roster holds for this name.
    EXPECT_EQ(f.m_localPlayer.playerId, FindOrAddRosterPlayer("Quinn"));
}

TEST_F(MainFrameTest, AMissingPictureEndsStartUpNamingTheFile)
{
    // Files are removed from this folder, so it is kept apart from the shared one, which is
    // written just once per process.
    const QString dir = QString::fromStdString(UsePrivateHome()) + "/broken";
    ASSERT_TRUE(WriteFixtureData(dir, 2));
    QFile::remove(dir + "/BITMAPS/B07_B.bmp");
    g_programFolder = dir;
    {
        CMainFrame f(FakeRegistry());
        QString text;
        AnswerNextBox(Qt::Key_Return, &text);
        // A desktop of 1000 gives the 800 by 600 window, and both pictures removed in this test
        // are among those read for it.
        EXPECT_FALSE(f.StartUp({1000}));
        EXPECT_EQ(text, "Unable to find bitmap " + dir + "/BITMAPS/B07_B.bmp.");
        EXPECT_NE(f.ExitCode(), 0);
    }
    QFile::remove(dir + "/BITMAPS/MN_B2_04.BMP");
    // Fills the first gap with a copy of another picture, so start-up gets past it and reaches the
    // second missing file, whose message is worded differently.
    QFile::copy(dir + "/BITMAPS/B06_B.bmp", dir + "/BITMAPS/B07_B.bmp");
    CMainFrame f(FakeRegistry());
    QString text;
    AnswerNextBox(Qt::Key_Return, &text);
    EXPECT_FALSE(f.StartUp({1000}));
    EXPECT_EQ(text, "Unable to find bitmap file " + dir + "/BITMAPS/MN_B2_04.BMP");
}

TEST_F(MainFrameTest, TablePicturesAreReadForTheFirstGameAndAMissingOneEndsTheProgram)
{
    const QString dir = QString::fromStdString(UsePrivateHome()) + "/later";
    ASSERT_TRUE(WriteFixtureData(dir, 2));
    g_programFolder = dir;
    {
        auto f = Start(1000);
        // Start-up leaves the table pictures unread; the first game command loads them before the
        // table is asked for a new game.
        EXPECT_FALSE(g_pictures.complete); // the title draws no card
        f->OnCommand(ID_NEW_HEARTS);
        EXPECT_EQ(Fake(*f, kGameHearts)->newGames, 1);
        EXPECT_TRUE(g_pictures.complete);
        EXPECT_EQ(g_pictures.faceSheet.GetWidth(), 13 * 63 + 1);
    }

    auto f = Start(1000);
    // The first frame is gone by now, and this one is expected to read the table pictures again
    // for its own first game. That is why a file removed after StartUp is still noticed.
    ASSERT_TRUE(QFile::remove(dir + "/BITMAPS/CRIB2B.BMP"));
    QString text;
    AnswerNextBox(Qt::Key_Return, &text);
    f->OnCommand(ID_NEW_HEARTS);
    EXPECT_EQ(text, "Unable to find bitmap " + dir + "/BITMAPS/CRIB2B.BMP.");
    // The pictures are read before NewGame() is called, so a failure leaves no game half started.
    // The frame has already shut down when OnCommand() returns.
    EXPECT_EQ(Fake(*f, kGameHearts)->newGames, 0);
    EXPECT_TRUE(f->ShutDownDone());
    EXPECT_NE(f->ExitCode(), 0);
}

TEST_F(MainFrameTest, TheWindowHasTheKeyboardAtStartSoF1WorksAtOnce)
{
    for (const bool askName : {false, true}) {
        WriteRegDword(kPrefs, "FutureSelect", askName ? 1 : 0);
        // Armed just for the round in which the dialog is due; otherwise the handler would be left
        // over for a later window.
        if (askName)
            OnNextModalOf<CPlayerNameDlg>([](CPlayerNameDlg* dlg) { dlg->accept(); });
        auto f = Start();
        // The activation arrives through the event loop, as it does in the program.
        EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == f.get(); }, 1000))
            << askName;
        ASSERT_NE(QApplication::focusWidget(), nullptr) << askName;
        EXPECT_EQ(QApplication::focusWidget()->window(), f.get()) << askName;
        // The key goes to the widget that has the focus, as a real key press would, so the test
        // fails if the window has not taken the keyboard.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        ASSERT_NE(f->HelpWindow(), nullptr) << askName;
        EXPECT_TRUE(f->HelpWindow()->isVisible()) << askName;
    }
}

TEST_F(MainFrameTest, HelpOpensTheIndexOrSaysTheFilesAreMissing)
{
    auto f = Start();
    f->OnCommand(ID_HELP_INDEX);
    ASSERT_NE(f->HelpWindow(), nullptr);
    EXPECT_TRUE(f->HelpWindow()->isVisible());
    EXPECT_EQ(f->HelpWindow()->Index()->count(), 2);
    EXPECT_EQ(f->HelpWindow()->Index()->item(0)->text(), "Contents");
    EXPECT_TRUE(f->HelpWindow()->Browser()->toPlainText().contains("Contents"));

    g_helpFolder = QString::fromStdString(UsePrivateHome()) + "/nohelp";
    // This frame never goes through StartUp. The help command still looks in the folder set just
    // above and names the index file it could not find.
    auto g = std::make_unique<CMainFrame>(FakeRegistry());
    QString text;
    AnswerNextBox(Qt::Key_Return, &text);
    g->OnCommand(ID_HELP_INDEX);
    EXPECT_EQ(text, "Unable to find the help file " + g_helpFolder + "/index.html.");
}

} // namespace
