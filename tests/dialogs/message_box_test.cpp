/*
 * Runs message and notice boxes modally and checks what they return and where they put the focus
 * and the pointer. Opening a box blocks until it is answered, so each test queues its action with
 * OnNextModal or PressOnNextModal first. The action runs inside the box's own event loop and has
 * to end it, or the test would hang. The tests share g_autoMouse and leave it true.
 */
#include <gtest/gtest.h>

#include <QCursor>
#include <QMainWindow>
#include <QPushButton>
#include <QTest>

#include "app/AppGlobals.h"
#include "dialogs/MessageBox.h"
#include "modal_driver.h"

using vantrell_test::OnNextModal;
using vantrell_test::PressOnNextModal;

namespace {

TEST(MessageBox, EscapeOrClosingAYesNoQuestionMeansNo)
{
    PressOnNextModal(Qt::Key_Escape);
    EXPECT_EQ(ShowMessageBox("Do you want to play again?", MB_YESNO), IDNO);

    OnNextModal([](QWidget* w) { w->close(); });
    EXPECT_EQ(ShowMessageBox("Are you sure you want to quit?", MB_YESNO), IDNO);

    // Where a Cancel exists, backing out still means Cancel.
    PressOnNextModal(Qt::Key_Escape);
    EXPECT_EQ(ShowMessageBox("Save?", MB_YESNOCANCEL), IDCANCEL);
    PressOnNextModal(Qt::Key_Escape);
    // Called with no type argument; Escape still reports IDCANCEL, not IDOK.
    EXPECT_EQ(ShowMessageBox("Unable to open the file."), IDCANCEL);
}

TEST(MessageBox, EnterAnswersTheDefaultButtonAndClicksAnswerTheirOwn)
{
    PressOnNextModal(Qt::Key_Return);
    EXPECT_EQ(ShowMessageBox("Do you take it up?", MB_YESNO | MB_DEFBUTTON2), IDNO);
    PressOnNextModal(Qt::Key_Return);
    EXPECT_EQ(ShowMessageBox("Do you take it up?", MB_YESNO), IDYES);

    OnNextModal([](QWidget* w) {
        auto* box = static_cast<CMessageBoxDlg*>(w);
        QTest::mouseClick(box->Button(IDRETRY), Qt::LeftButton);
    });
    EXPECT_EQ(ShowMessageBox("Retry?", MB_ABORTRETRYIGNORE), IDRETRY);
}

TEST(MessageBox, SizesToTheFontsOwnMetricsAndSitsOnTheOwner)
{
    QMainWindow owner;
    owner.setGeometry(40, 30, 640, 480);
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));

    // Text of any character, including those of a name outside plain ASCII.
    const QString text = QString::fromUtf8("Zoë Ångström won the game. Zoë Ångström won again.");
    CMessageBoxDlg box(&owner, text, MB_YESNO | MB_DEFBUTTON2);
    // Measured with the box's own font, so the expected width holds for whichever face is
    // installed.
    const int measured = QFontMetrics(MessageBoxFont()).horizontalAdvance(text);
    EXPECT_EQ(box.Layout().width, std::max(220, measured + 60));
    // The frame includes the title bar, so the vertical position counts from the top of the whole
    // window, not of its contents.
    const QRect frame = owner.frameGeometry();
    EXPECT_EQ(box.Layout().y, frame.top() + frame.height() / 2);

    OnNextModal([](QWidget* w) {
        auto* b = static_cast<CMessageBoxDlg*>(w);
        // The pointer is placed on "&No" whatever AutoMouse says.
        EXPECT_EQ(QCursor::pos(), QPoint(b->Layout().pointerX, b->Layout().pointerY));
        EXPECT_TRUE(b->Button(IDNO)->hasFocus());
        b->reject();
    });
    // Off while the box runs, to show that a message box moves the pointer regardless. It is a
    // global, so it has to be set back afterwards.
    g_autoMouse = false;
    EXPECT_EQ(box.exec(), IDNO);
    g_autoMouse = true;
}

TEST(NoticeBox, MovesThePointerOnlyWithAutoMouse)
{
    // A known starting point, which any move of the pointer would leave.
    QCursor::setPos(3, 4);
    g_autoMouse = false;
    OnNextModal([](QWidget* w) {
        EXPECT_EQ(QCursor::pos(), QPoint(3, 4));
        QTest::keyClick(w, Qt::Key_Escape);
    });
    {
        // The constructor itself runs the box, so the handler must already be queued here.
        CNoticeBox notice(nullptr, "Ann won the trick.");
    }

    g_autoMouse = true;
    // NoRun lays the box out without running it, which gives the pointer position to expect before
    // the real box opens.
    CNoticeBox probe(nullptr, "Ann won the trick.", CNoticeBox::NoRun{});
    const QPoint expected(probe.Layout().pointerX, probe.Layout().pointerY);
    OnNextModal([expected](QWidget* w) {
        EXPECT_EQ(QCursor::pos(), expected);
        QTest::keyClick(w, Qt::Key_Return);
    });
    {
        CNoticeBox notice(nullptr, "Ann won the trick.");
    }
}

} // namespace
