/*
 * Opens the card dialogs at each table size and checks what they draw, which clicks they accept
 * and how they can be left. SetUp loads pictures in which each card is one flat palette index, so
 * a single pixel of the back buffer tells which card lies at a spot. Positions come from the
 * shared layout functions. The card back, passed cards and trump card dialogs run inside their
 * constructors, while the suit and About boxes wait for exec(); either way the handler is queued
 * first.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "dialog_fixtures.h"
#include "dialogs/AboutDlg.h"
#include "dialogs/CardBackDlg.h"
#include "dialogs/CardDialogsLayout.h"
#include "dialogs/MessageBoxLayout.h"
#include "dialogs/PassedCardsDlg.h"
#include "dialogs/SuitDlg.h"
#include "dialogs/TrumpCardDlg.h"
#include "modal_driver.h"

namespace {

using vantrell_test::OnNextModalOf;

// Uses the centre, so a click or a pixel read does not depend on how the edges are drawn or
// counted.
QPoint Inside(const TableRect& r)
{
    return QPoint(r.left + r.Width() / 2, r.top + r.Height() / 2);
}

int PixelAt(const CCardPictureDlg& dlg, QPoint p)
{
    // The value is a palette index, not a colour. A null address becomes -1, which no index can
    // equal.
    const uint8_t* px = dlg.Surface()->BackBuffer().GetPixelAddress(p.x(), p.y());
    return px ? *px : -1;
}

// The face-sheet fixture fills a card's cell with 10 + suit * 13 + rank; backs are
// 101..116.
int FaceIndex(CCard card)
{
    // CCard(2, 10) gives 10 + 26 + 10 = 46. The highest face, suit 3 with rank 12, gives 61, so a
    // face is never mistaken for a back.
    return 10 + card.suit * 13 + card.rank;
}

class CardDialogs : public ::testing::TestWithParam<int>
{
protected:
    void SetUp() override { dialog_fixture::LoadPictures(GetParam()); }
};

TEST_P(CardDialogs, CardBackClickSelectsAndOkEscapeOrClosingKeepsIt)
{
    const DisplayScale s = DisplayScale::ForSize(GetParam());
    // A click on back 9 (second row), one in the gap, then OK.
    OnNextModalOf<CCardBackDlg>([s](CCardBackDlg* dlg) {
        EXPECT_EQ(dlg->windowTitle(), "Select Card Back");
        EXPECT_EQ(dlg->width(), CardBackDialogSize(s).width);
        // The first back, one from the second row and the last, expected as 101, 110 and 116.
        for (int back : {0, 9, 15})
            EXPECT_EQ(PixelAt(*dlg, Inside(CardBackRect(s, back))), 101 + back) << back;
        const TableRect nine = CardBackRect(s, 9);
        // The exact top left corner already counts as part of the back.
        QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint(nine.left, nine.top));
        EXPECT_EQ(dlg->Highlighted(), 9);
        // Three pixels beyond the right edge lies between two backs; such a click leaves the
        // choice alone.
        QTest::mouseClick(dlg, Qt::LeftButton, {}, QPoint(nine.right + 3, nine.top + 5));
        EXPECT_EQ(dlg->Highlighted(), 9);
        // The frame around the new choice is on the window.
        const QImage shown = dlg->grab().toImage();
        const BackFrame f = CardBackFrame(s, 9);
        // Read from the grabbed window rather than the back buffer, so it also proves that the new
        // frame was painted.
        EXPECT_EQ(shown.pixel(f.inner.left, f.inner.top + 5), qRgb(0, 0, 0));
        if (const char* dir = std::getenv("VANTRELL_SCREENSHOTS"))
            dlg->grab().save(
                QStringLiteral("%1/card_back_%2.png").arg(QString::fromLocal8Bit(dir)).arg(s.size));
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    // Opened on back 3, so a result of 9 can only come from the click.
    const CCardBackDlg chosen(3, nullptr);
    EXPECT_EQ(chosen.GetBack(), 9);
    EXPECT_EQ(chosen.Surface(), nullptr); // freed on closing

    // A click and then Escape, or closing the box: the back clicked is kept.
    OnNextModalOf<CCardBackDlg>([s](CCardBackDlg* dlg) {
        QTest::mouseClick(dlg, Qt::LeftButton, {}, Inside(CardBackRect(s, 12)));
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    EXPECT_EQ(CCardBackDlg(3, nullptr).GetBack(), 12);
    OnNextModalOf<CCardBackDlg>([s](CCardBackDlg* dlg) {
        QTest::mouseClick(dlg, Qt::LeftButton, {}, Inside(CardBackRect(s, 6)));
        dlg->close();
    });
    EXPECT_EQ(CCardBackDlg(3, nullptr).GetBack(), 6);

    // Opened and closed at once.
    OnNextModalOf<CCardBackDlg>([](CCardBackDlg* dlg) { dlg->close(); });
    // With no click the back passed in comes out unchanged.
    EXPECT_EQ(CCardBackDlg(14, nullptr).GetBack(), 14);
}

TEST_P(CardDialogs, PassedAndTrumpCardsShowTheirCards)
{
    const DisplayScale s = DisplayScale::ForSize(GetParam());
    const CCard cards[3] = {CCard(2, 10), CCard(3, 12), CCard(0, 0)};
    // The checks sit in the handler and would be skipped without a word if the dialog never
    // opened; this flag makes that a failure.
    bool shown = false;
    OnNextModalOf<CPassedCardsDlg>([&](CPassedCardsDlg* dlg) {
        shown = true;
        EXPECT_EQ(dlg->windowTitle(), "Cards passed to you");
        EXPECT_EQ(dlg->width(), 3 * s.cardW + 70);
        EXPECT_EQ(dlg->height(), s.cardH + 65);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(PixelAt(*dlg, Inside(PassedCardRect(s, i))), FaceIndex(cards[i])) << i;
        EXPECT_GE(dlg->OkButton()->geometry().top(), PassedCardRect(s, 0).bottom);
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    CPassedCardsDlg{cards, nullptr};
    EXPECT_TRUE(shown);

    shown = false;
    OnNextModalOf<CTrumpCardDlg>([&](CTrumpCardDlg* dlg) {
        shown = true;
        EXPECT_EQ(dlg->windowTitle(), "Trump card");
        // Suit 1 with rank 11 is index 10 + 13 + 11 = 34.
        EXPECT_EQ(PixelAt(*dlg, Inside(TrumpCardRect(s))), FaceIndex(CCard(1, 11)));
        QTest::keyClick(dlg, Qt::Key_Escape);
    });
    CTrumpCardDlg{CCard(1, 11), nullptr};
    EXPECT_TRUE(shown);
}

TEST_P(CardDialogs, SuitBoxAcesAndCancel)
{
    const DisplayScale s = DisplayScale::ForSize(GetParam());
    // With Cancel: Escape backs out.
    {
        // The second argument decides whether the box can be cancelled: false shows the Cancel
        // button, true hides it.
        CSuitDlg dlg(nullptr, false);
        OnNextModalOf<CSuitDlg>([](CSuitDlg* d) {
            EXPECT_TRUE(d->CancelButton()->isVisible());
            QTest::keyClick(d, Qt::Key_Escape);
        });
        EXPECT_EQ(dlg.exec(), IDCANCEL);
    }
    // Without Cancel (Pinochle): Escape and closing do nothing; only an ace ends it.
    CSuitDlg dlg(nullptr, true);
    OnNextModalOf<CSuitDlg>([s](CSuitDlg* d) {
        EXPECT_FALSE(d->CancelButton()->isVisible());
        for (int suit = 0; suit < 4; ++suit)
            EXPECT_EQ(PixelAt(*d, Inside(SuitAceRect(s, suit))), FaceIndex(CCard(suit, 12)));
        // Three ways out are tried in turn, the key, the window's close and a direct reject(), and
        // the box has to stay open after all of them.
        QTest::keyClick(d, Qt::Key_Escape);
        d->close();
        d->reject();
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(s.S(5), s.S(5))); // beside the aces
        EXPECT_TRUE(d->isVisible());
        if (const char* dir = std::getenv("VANTRELL_SCREENSHOTS"))
            d->grab().save(
                QStringLiteral("%1/suit_%2.png").arg(QString::fromLocal8Bit(dir)).arg(s.size));
        const TableRect spades = SuitAceRect(s, 2);
        // The right and bottom edges count as part of the ace, so its very last corner still
        // selects suit 2.
        QTest::mouseClick(d, Qt::LeftButton, {}, QPoint(spades.right, spades.bottom));
    });
    EXPECT_EQ(dlg.exec(), IDOK);
    EXPECT_EQ(dlg.GetSuit(), 2);

    // Each ace names its own suit.
    for (int suit : {3, 1, 0}) {
        // A new box for each suit, so no choice carries over; suit 2 was covered above.
        CSuitDlg pick(nullptr, false);
        OnNextModalOf<CSuitDlg>([s, suit](CSuitDlg* d) {
            QTest::mouseClick(d, Qt::LeftButton, {}, Inside(SuitAceRect(s, suit)));
        });
        EXPECT_EQ(pick.exec(), IDOK);
        EXPECT_EQ(pick.GetSuit(), suit);
    }
}

// The values reach the tests through GetParam() as the table size, so each CardDialogs test runs
// three times.
INSTANTIATE_TEST_SUITE_P(AllSizes, CardDialogs, ::testing::Values(0, 1, 2));

TEST(AboutBox, ShowsTheProductAndClosesWithOk)
{
    CAboutDlg about;
    EXPECT_EQ(about.windowTitle(), "About Vantrell");
    OnNextModalOf<CAboutDlg>(
        [](CAboutDlg* d) { QTest::mouseClick(d->OkButton(), Qt::LeftButton); });
    EXPECT_EQ(about.exec(), QDialog::Accepted);
    EXPECT_FALSE(ProgramIcon(32).isNull());
}

} // namespace
