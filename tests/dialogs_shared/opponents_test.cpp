/*
 * Drives the real opponent dialog with mouse and key events at the three display sizes and checks
 * what it chose and what it painted. Click points come from the same layout functions the dialog
 * is measured against, and painting is read back as palette indices from the back buffer, which
 * exists only while the dialog is up. Tests that run the dialog with exec() register a handler
 * first, because exec() does not return until that handler has closed the dialog. Records are
 * written to the settings before the dialog that shows them is built.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QPushButton>
#include <QTest>

#include "dialog_fixtures.h"
#include "dialogs/MessageBox.h"
#include "dialogs/OpponentsDlg.h"
#include "dialogs/Records.h"
#include "frame/SavedGame.h"
#include "modal_driver.h"

namespace {

using vantrell_test::OnNextModalOf;

class Opponents : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override
    {
        // Wins and losses live in the settings and outlast a test. Without this, a count such as
        // the single win expected for character 4 would grow with each size the test runs at.
        dialog_fixture::ClearSettings();
        dialog_fixture::LoadPictures(GetParam());
    }
};

QPoint CentreOf(const DisplayScale& s, int character)
{
    const OpponentCell cell = OpponentCellOf(s, character);
    return QPoint(cell.portraitX + s.portrait / 2, cell.portraitY + s.portrait / 2);
}

// Gives the palette index at a point, or -1 where the buffer has no such pixel; -1 can never equal
// a real index, which is 0 to 255. Surface() must not be null, so call it between show() and
// reject().
int PixelAt(const COpponentsDlg& dlg, int x, int y)
{
    const uint8_t* p = dlg.Surface()->BackBuffer().GetPixelAddress(x, y);
    return p ? *p : -1;
}

// Looks at two opposite corners of the outline. The frame's right and bottom are exclusive, so the
// last painted pixel is at right - 1, bottom - 1.
bool FramedAs(const COpponentsDlg& dlg, int character, QColor color)
{
    const OpponentCell cell = OpponentCellOf(dlg.Scale(), character);
    const int index = dlg.Surface()->ColorIndex(color);
    return PixelAt(dlg, cell.frame.left, cell.frame.top) == index &&
           PixelAt(dlg, cell.frame.right - 1, cell.frame.bottom - 1) == index;
}

const QColor kBlue(0, 0, 127);
const QColor kGrey(192, 192, 192);

TEST_P(Opponents, ClicksSelectDeselectAndDrawTheFrames)
{
    COpponentsDlg dlg(kGameHearts, nullptr, "Choose your 3 opponents", 3, 3);
    // Nothing ticks and nothing is drawn before the dialog is up.
    EXPECT_FALSE(dlg.IsBlinking());
    EXPECT_EQ(dlg.Surface(), nullptr);
    // A tick before show() must neither draw, as there is no surface yet, nor advance the counter,
    // or the blinking would start out of step.
    dlg.Tick();
    EXPECT_EQ(dlg.BlinkCounter(), 0);
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, CentreOf(dlg.Scale(), 2));
    EXPECT_EQ(dlg.Selection().Chosen()[0], -1); // not ready: ignored

    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    ASSERT_NE(dlg.Surface(), nullptr);
    EXPECT_TRUE(dlg.IsReady());
    EXPECT_TRUE(dlg.IsBlinking());
    const DisplayScale& s = dlg.Scale();
    EXPECT_EQ(dlg.width(), s.S(620));
    EXPECT_EQ(dlg.height(), s.S(430));

    for (int c : {2, 5, 9})
        QTest::mouseClick(&dlg, Qt::LeftButton, {}, CentreOf(s, c));
    EXPECT_TRUE(FramedAs(dlg, 5, kBlue));
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, CentreOf(s, 2));
    int a, b, c;
    dlg.GetChosen(a, b, c);
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(c, -1);
    EXPECT_TRUE(FramedAs(dlg, 2, kGrey));
    EXPECT_TRUE(FramedAs(dlg, 9, kBlue));

    // Below the last row and between columns nothing changes.
    const OpponentCell last = OpponentCellOf(s, 3);
    // hit.bottom is the first line below character 3, the last of the first column. The third slot
    // is free at this point, so a click wrongly taken as a hit would fill it and show up in c.
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(last.hit.left + 2, last.hit.bottom));
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, QPoint(s.S(200), CentreOf(s, 0).y()));
    dlg.GetChosen(a, b, c);
    EXPECT_EQ(c, -1);
    EXPECT_EQ(a, 5);

    // What the window shows is the surface: the portrait of character 0 reaches the screen.
    const QImage shown = dlg.grab().toImage();
    const QPoint p0 = CentreOf(s, 0);
    // The buffer holds palette indices and the grabbed image holds colours, so the index goes
    // through the colour table before the two are compared.
    EXPECT_EQ(shown.pixel(p0),
              dlg.Surface()->BackBuffer().ColorTable()[PixelAt(dlg, p0.x(), p0.y())]);
    EXPECT_EQ(PixelAt(dlg, p0.x(), p0.y()), dialog_fixture::OpenPortraitIndex(0));

    dlg.reject();
    EXPECT_EQ(dlg.Surface(), nullptr);
    EXPECT_FALSE(dlg.IsBlinking());
}

TEST_P(Opponents, PortraitsBlinkByGroupsOnTheirTicks)
{
    COpponentsDlg dlg(kGameSpades, nullptr, "Choose your 3 opponents", 3, 3);
    dlg.show();
    ASSERT_NE(dlg.Surface(), nullptr);
    const DisplayScale& s = dlg.Scale();
    auto portrait = [&](int c) {
        const QPoint p = CentreOf(s, c);
        return PixelAt(dlg, p.x(), p.y());
    };
    // Calls Tick() by hand, so the count is exact. The counter starts at 0, so fifteen calls use
    // up ticks 0 to 14 and the next call is tick 15.
    for (int i = 0; i < 15; ++i)
        dlg.Tick(); // ticks 0..14; 5 and 9 shut and 6 and 10 open groups two and three
    EXPECT_EQ(portrait(0), dialog_fixture::OpenPortraitIndex(0));
    EXPECT_EQ(portrait(4), dialog_fixture::OpenPortraitIndex(4));
    dlg.Tick(); // tick 15: the first group shuts its eyes
    for (int c : {0, 3, 5, 9})
        EXPECT_EQ(portrait(c), dialog_fixture::ShutPortraitIndex(c)) << c;
    EXPECT_EQ(portrait(1), dialog_fixture::OpenPortraitIndex(1));
    dlg.Tick();
    EXPECT_EQ(portrait(0), dialog_fixture::OpenPortraitIndex(0));
    dlg.reject();
}

TEST_P(Opponents, ChoosingThroughTheModalRun)
{
    AddWin(kGameCribbage, 4);
    AddLoss(kGameCribbage, 4);
    AddLoss(kGameCribbage, 4);
    // OK too early: the message, and the dialog stays; maximum 1 moves the choice.
    OnNextModalOf<COpponentsDlg>([](COpponentsDlg* dlg) {
        EXPECT_EQ(dlg->Wins(4), 1u);
        EXPECT_EQ(dlg->Losses(4), 2u);
        // This handler has to be in place before the OK click below: the click opens a modal
        // message box and does not return until the box is closed. Only then does the check that
        // the dialog is still visible run.
        OnNextModalOf<CMessageBoxDlg>([](CMessageBoxDlg* box) {
            EXPECT_EQ(box->Text(), "You have not chosen enough players");
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        QTest::mouseClick(dlg, Qt::LeftButton, {}, CentreOf(dlg->Scale(), 4));
        // With a maximum of 1 this click moves the choice from 4 to 11 and raises no message, so
        // the second OK succeeds.
        QTest::mouseClick(dlg, Qt::LeftButton, {}, CentreOf(dlg->Scale(), 11));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    COpponentsDlg dlg(kGameCribbage, nullptr, "Choose your opponent", 1, 1);
    EXPECT_EQ(dlg.exec(), IDOK);
    int a, b, c;
    dlg.GetChosen(a, b, c);
    EXPECT_EQ(a, 11);
    EXPECT_EQ(b, -1);

    // Escape backs out.
    OnNextModalOf<COpponentsDlg>([](COpponentsDlg* d) { QTest::keyClick(d, Qt::Key_Escape); });
    COpponentsDlg backOut(kGameCribbage, nullptr, "Choose your opponent", 1, 1);
    EXPECT_EQ(backOut.exec(), IDCANCEL);

    // A coordinator whose guests hold seats 1 and 2 may leave seat 3 empty: OK at once.
    OnNextModalOf<COpponentsDlg>(
        [](COpponentsDlg* d) { QTest::mouseClick(d->OkButton(), Qt::LeftButton); });
    // Zero are required and one is allowed, so OK passes with an empty selection and the first
    // slot reads -1.
    COpponentsDlg none(kGameCrazy8, nullptr, "Choose up to 1 opponents.", 0, 1);
    EXPECT_EQ(none.exec(), IDOK);
    none.GetChosen(a, b, c);
    EXPECT_EQ(a, -1);
}

TEST_P(Opponents, FullSelectionExcludedPartnerAndTheNetworkScreen)
{
    AddWin(kGameEuchre, 6);
    OnNextModalOf<COpponentsDlg>([](COpponentsDlg* dlg) {
        const DisplayScale& s = dlg->Scale();
        // The excluded partner is neither drawn nor chosen.
        const QPoint p3 = CentreOf(s, 3);
        const uint8_t* px = dlg->Surface()->BackBuffer().GetPixelAddress(p3.x(), p3.y());
        EXPECT_EQ(*px, dlg->Surface()->ColorIndex(kGrey));
        // Clicking the excluded partner must not use up a place: 6 and 7 still fill both slots,
        // and it takes the click on 8 to bring up the message.
        QTest::mouseClick(dlg, Qt::LeftButton, {}, p3);
        QTest::mouseClick(dlg, Qt::LeftButton, {}, CentreOf(s, 6));
        QTest::mouseClick(dlg, Qt::LeftButton, {}, CentreOf(s, 7));
        OnNextModalOf<CMessageBoxDlg>([](CMessageBoxDlg* box) {
            EXPECT_EQ(box->Text(), "You have already selected the maximum number of players");
            QTest::keyClick(box, Qt::Key_Return);
        });
        QTest::mouseClick(dlg, Qt::LeftButton, {}, CentreOf(s, 8));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    COpponentsDlg two(kGameEuchre, nullptr, "Choose your 2 opponents", 2, 2, 3);
    EXPECT_EQ(two.exec(), IDOK);
    int a, b, c;
    two.GetChosen(a, b, c);
    EXPECT_EQ(a, 6);
    EXPECT_EQ(b, 7);
    EXPECT_EQ(c, -1);

    // The network screen reads no records and draws no headings or record lines.
    COpponentsDlg net(kOpponentsNetwork, nullptr,
                      "Choose a character to represent you during network play", 1, 1);
    EXPECT_EQ(net.Wins(6), 0u);
    net.show();
    // This dialog is the control. Its headings and record line must show ink in the same areas,
    // otherwise the zeros expected of the network screen could simply come from looking in the
    // wrong place.
    COpponentsDlg game(kGameEuchre, nullptr, "Choose a partner", 1, 1);
    game.show();
    EXPECT_EQ(game.Wins(6), 1u);
    // Counts the pixels that differ from the background grey, with right and bottom exclusive. The
    // address is used unchecked, so the area must lie inside the surface of a dialog that is up.
    auto inked = [](const COpponentsDlg& d, const TableRect& area) {
        const int grey = d.Surface()->ColorIndex(kGrey);
        int count = 0;
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                count += *d.Surface()->BackBuffer().GetPixelAddress(x, y) != grey ? 1 : 0;
        return count;
    };
    const DisplayScale& s = net.Scale();
    const TableRect headings{0, 0, s.S(620), s.S(25)};
    const OpponentCell cell = OpponentCellOf(s, 6);
    const TableRect recordLine{cell.textX, cell.textY[3] + 3, cell.textX + s.S(100),
                               cell.textY[3] + 12};
    EXPECT_EQ(inked(net, headings), 0);
    EXPECT_EQ(inked(net, recordLine), 0);
    EXPECT_GT(inked(game, headings), 0);
    EXPECT_GT(inked(game, recordLine), 0);
    net.reject();
    game.reject();
}

// Renders the screen at each size; with VANTRELL_SCREENSHOTS set, the pictures are kept
// there for a look.
TEST_P(Opponents, ScreenRendersWholeAtEverySize)
{
    AddWin(kGameHearts, 0);
    COpponentsDlg dlg(kGameHearts, nullptr, "Choose your 3 opponents", 3, 3);
    dlg.show();
    QTest::mouseClick(&dlg, Qt::LeftButton, {}, CentreOf(dlg.Scale(), 5));
    const QImage shot = dlg.grab().toImage();
    EXPECT_EQ(shot.size(), dlg.size());
    // The buttons sit below the last row of the grid and inside the window.
    const OpponentCell last = OpponentCellOf(dlg.Scale(), 3);
    EXPECT_GE(dlg.OkButton()->geometry().top(), last.frame.bottom);
    EXPECT_LE(dlg.OkButton()->geometry().bottom(), dlg.height());
    EXPECT_LE(OpponentCellOf(dlg.Scale(), 11).frame.right, dlg.width());
    // No line of text runs out of its character's frame into the gap beside it.
    const DisplayScale& s = dlg.Scale();
    const int grey = dlg.Surface()->ColorIndex(kGrey);
    for (int c = 0; c < 12; ++c) {
        const OpponentCell cell = OpponentCellOf(s, c);
        // Scans the strip just right of the frame, over the height of the four text lines. For
        // character 5 at size 0 that is x = 400 to 404 and y = 130 to 189, which ends where the
        // next column's frame begins at 405. The width test keeps the scan inside the window.
        for (int y = cell.textY[0]; y < cell.textY[3] + 15; ++y)
            for (int x = cell.frame.right; x < cell.frame.right + s.S(5) && x < dlg.width(); ++x)
                ASSERT_EQ(PixelAt(dlg, x, y), grey) << c << " at " << x << "," << y;
    }
    // The size goes into the file name so that the three runs do not overwrite each other's
    // picture.
    if (const char* dir = std::getenv("VANTRELL_SCREENSHOTS"))
        shot.save(QDir(dir).filePath(QStringLiteral("opponents_%1.png").arg(GetParam())));
    dlg.reject();
}

INSTANTIATE_TEST_SUITE_P(AllSizes, Opponents, ::testing::Values(0, 1, 2));

} // namespace
