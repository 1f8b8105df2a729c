#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QVBoxLayout>

#include "app/AppGlobals.h"
#include "dialogs/CardDialogsLayout.h"
#include "dialogs/DialogPlacement.h"
#include "dialogs/Records.h"
#include "frame/SavedGame.h"
#include "gfx/DisplayScale.h"
#include "modal_driver.h"
#include "test_env.h"

namespace {

const QRect kScreen(0, 0, 1280, 1024);

// Each size's window at the top left of a larger screen, as the program opens it: the
// dialogs that fill most of it land inside it, wherever the screen's middle lies.
TEST(DialogPlacement, TheTablesDialogsLieInsideTheMainWindowAtEverySize)
{
    for (int size = 0; size < 3; ++size) {
        const DisplayScale s = DisplayScale::ForSize(size);
        const QRect window(0, 0, s.width, s.height);
        const DialogSize back = CardBackDialogSize(s);
        const DialogSize suit = SuitDialogSize(s);
        for (const QSize dialog : {QSize(480, 370), QSize(back.width, back.height),
                                   QSize(suit.width, suit.height), QSize(350, 450)}) {
            const QPoint at = CentredOnWindow(dialog, window, kScreen);
            const QRect placed(at, dialog);
            EXPECT_TRUE(window.contains(placed))
                << size << " " << dialog.width() << "x" << dialog.height() << " at " << at.x()
                << "," << at.y();
            EXPECT_LE(std::abs(placed.center().x() - window.center().x()), 1);
            EXPECT_LE(std::abs(placed.center().y() - window.center().y()), 1);
        }
    }
}

TEST(DialogPlacement, KeptOnTheScreenNearItsEdgesAndTopLeftWhenTooLarge)
{
    struct Case
    {
        QSize dialog;
        QRect window, screen;
        QPoint expected;
    };
    const Case cases[] = {
        // A window hanging off the right and the bottom: the dialog stays on the screen.
        {{300, 200}, {1100, 900, 640, 480}, kScreen, {980, 824}},
        // Off the top left.
        {{300, 200}, {-500, -400, 640, 480}, kScreen, {0, 0}},
        // Larger than the screen: its top left corner stays visible.
        {{900, 700}, {0, 0, 640, 480}, {0, 0, 640, 480}, {0, 0}},
        // No screen known: centred as it comes.
        {{300, 200}, {-500, -400, 640, 480}, {}, {-330, -260}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CentredOnWindow(c.dialog, c.window, c.screen), c.expected)
            << c.window.x() << "," << c.window.y();
}

class DialogPlacementOnWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        vantrell_test::UsePrivateHome();
        // A main window that does not fill the screen and is off its middle.
        m_window.setGeometry(280, 200, 500, 390);
        m_window.show();
        g_mainWindow = &m_window;
    }
    void TearDown() override { g_mainWindow = nullptr; }

    QWidget m_window;
};

TEST_F(DialogPlacementOnWindow, RecordsAndAnUnsizedDialogCentreOnTheMainWindow)
{
    CRecordsDlg records(&m_window, kGameHearts, CRecordsDlg::NoRun{});
    const QRect r = records.geometry();
    EXPECT_TRUE(m_window.geometry().contains(r)) << r.x() << "," << r.y();
    EXPECT_LE(std::abs(r.center().x() - m_window.geometry().center().x()), 1);

    // Sized by its layout first, as showing it would: not centred as a default 640 x 480.
    QDialog dialog(&m_window);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(new QLabel(QStringLiteral("A few words"), &dialog));
    CentreOnMainWindow(&dialog);
    EXPECT_EQ(dialog.size(), dialog.sizeHint());
    EXPECT_LE(std::abs(dialog.geometry().center().x() - m_window.geometry().center().x()), 1);
    EXPECT_LE(std::abs(dialog.geometry().center().y() - m_window.geometry().center().y()), 1);

    // Without an owner it takes the program's main window.
    QDialog orphan;
    orphan.setFixedSize(200, 100);
    CentreOnMainWindow(&orphan);
    EXPECT_TRUE(m_window.geometry().contains(orphan.geometry()));
}

} // namespace
