/*
 * Exercises the player roster in the settings store and the name dialog whose combo box lists it.
 * Each name sits under a numbered subkey, starting at 20, and FindOrAddRosterPlayer returns that
 * number. The dialog tests fill the roster before they construct a dialog, because its list comes
 * from the store. The later tests set the limit of 16 typed characters against longer stored names
 * and against inline completion.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include "dialogs/MessageBox.h"
#include "dialogs/PlayerNameDlg.h"
#include "dialogs/Roster.h"
#include "modal_driver.h"
#include "platform/Settings.h"

using vantrell_test::OnNextModal;

namespace {

const QString kPlayers = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Players");

class RosterTest : public ::testing::Test
{
protected:
    // Numbers depend on what is already stored, so a name left by an earlier test would shift
    // every expected id.
    void SetUp() override { DeleteRegKey(kPlayers); }
};

TEST_F(RosterTest, IdsInOrderOfFirstAppearanceComparedExactly)
{
    EXPECT_EQ(CountRosterPlayers(), 0);
    EXPECT_EQ(FindOrAddRosterPlayer("Ann"), 20);
    EXPECT_EQ(FindOrAddRosterPlayer("Bob"), 21);
    EXPECT_EQ(FindOrAddRosterPlayer("Ann"), 20);
    EXPECT_EQ(FindOrAddRosterPlayer("ann"), 22);
    EXPECT_EQ(CountRosterPlayers(), 3);

    int id = 0;
    QString name;
    // The first argument is a position counted from 0, whereas GetRosterName below takes the id
    // itself.
    GetRosterPlayer(1, id, name);
    EXPECT_EQ(id, 21);
    EXPECT_EQ(name, "Bob");
    // Past the end both outputs are overwritten, so the 21 and "Bob" of the previous call do not
    // linger.
    GetRosterPlayer(3, id, name);
    EXPECT_EQ(id, -1);
    EXPECT_EQ(name, "");
    EXPECT_EQ(GetRosterName(22), "ann");
    EXPECT_EQ(GetRosterName(40), "");
}

TEST_F(RosterTest, AGapStopsTheCountAndTheNextNewNameFillsIt)
{
    FindOrAddRosterPlayer("Ann");
    FindOrAddRosterPlayer("Bob");
    FindOrAddRosterPlayer("Cy");
    DeleteRegKey(kPlayers + "\\21");
    // Ids 20 and 22 are still stored, but counting goes up from 20 and ends at the missing 21.
    EXPECT_EQ(CountRosterPlayers(), 1);
    EXPECT_EQ(FindOrAddRosterPlayer("Dee"), 21);
    // With 21 filled again the search reaches Cy under the old id, so no second entry is made.
    EXPECT_EQ(FindOrAddRosterPlayer("Cy"), 22);
}

TEST_F(RosterTest, NameDialogListsTheRosterAndRefusesAnEmptyName)
{
    FindOrAddRosterPlayer("Ann");
    FindOrAddRosterPlayer("Bob");
    // The check box shows the opposite of this value: 1 leaves it clear, and ticking it stores 0.
    WriteRegDword(kPreferencesKey, "FutureSelect", 1);

    CPlayerNameDlg dlg(nullptr, "Ann");
    ASSERT_EQ(dlg.NameBox()->count(), 2);
    EXPECT_EQ(dlg.NameBox()->itemText(1), "Bob");
    EXPECT_EQ(dlg.NameBox()->currentText(), "Ann");
    EXPECT_FALSE(dlg.DoNotDisplayBox()->isChecked());

    dlg.show();
    dlg.NameBox()->setEditText("");
    bool refused = false;
    // Queued before accept(), which opens the refusal box and does not return until that box is
    // answered.
    OnNextModal([&refused](QWidget* w) {
        refused = qobject_cast<CMessageBoxDlg*>(w) != nullptr;
        QTest::keyClick(w, Qt::Key_Return);
    });
    dlg.accept();
    EXPECT_TRUE(refused);
    EXPECT_TRUE(dlg.isVisible());
    // Still the initial value, so the refusal neither accepted nor closed the dialog.
    EXPECT_EQ(dlg.result(), 0);

    dlg.NameBox()->setEditText("Zed");
    dlg.DoNotDisplayBox()->setChecked(true);
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.GetName(), "Zed");
    // The default passed is 1, so reading 0 proves that the value was written.
    EXPECT_EQ(ReadRegDword(kPreferencesKey, "FutureSelect", 1), 0u);

    CPlayerNameDlg again(nullptr, "Zed");
    EXPECT_TRUE(again.DoNotDisplayBox()->isChecked());
}

TEST_F(RosterTest, NameDialogLimitsOnlyTypedTextAndKeepsALongerStoredName)
{
    // 21 characters, five over the typing limit.
    const QString longName = QStringLiteral("Alexandra-Maximiliana");
    FindOrAddRosterPlayer("Ann");
    FindOrAddRosterPlayer(longName);

    // Given as the current name, or picked from the roster: shown and taken whole.
    for (bool picked : {false, true}) {
        CPlayerNameDlg dlg(nullptr, picked ? QStringLiteral("Ann") : longName);
        dlg.show();
        if (picked)
            dlg.NameBox()->setCurrentIndex(1);
        EXPECT_EQ(dlg.NameBox()->currentText(), longName) << picked;
        dlg.accept();
        EXPECT_EQ(dlg.GetName(), longName) << picked;
        // Getting 21 back shows that the name came through uncut; a shortened one would have been
        // added as 22.
        EXPECT_EQ(FindOrAddRosterPlayer(dlg.GetName()), 21) << picked;
    }

    CPlayerNameDlg dlg(nullptr, longName);
    dlg.show();
    QLineEdit* edit = dlg.NameBox()->lineEdit();
    edit->setFocus();
    // Moves the cursor to the end without selecting, since typing over a selection would replace
    // the name.
    edit->end(false);
    // Typing cannot lengthen it; shortening it can, down to where the limit holds again.
    QTest::keyClicks(edit, "xyz");
    EXPECT_EQ(edit->text(), longName);
    // 20 characters remain, which is still over the limit, yet deleting is allowed.
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), longName.chopped(1));

    // Typed text stops at 16 characters; a paste is cut to fit.
    edit->clear();
    QTest::keyClicks(edit, "Bartholomew-Jones-Smith");
    EXPECT_EQ(edit->text(), "Bartholomew-Jone");
    edit->clear();
    QTest::keyClicks(edit, "Bo");
    // Two characters are present, so only the first 14 of the 18 inserted ones fit.
    edit->insert(QStringLiteral("0123456789abcdefgh"));
    EXPECT_EQ(edit->text(), "Bo0123456789abcd");
}

// The combo box completes inline from the roster; the completed letters are not the
// player's, so they give no room to type past the limit.
TEST_F(RosterTest, NameDialogLimitHoldsUnderInlineCompletion)
{
    // The first three names have 16, 18 and 24 characters and each begins with the one before, so
    // completion can offer a longer name just where typing has to stop.
    const QStringList roster = {QStringLiteral("Bartholomew-Jone"),
                                QStringLiteral("Bartholomew-Jones1"),
                                QStringLiteral("Bartholomew-Jones1-Smith"), QStringLiteral("Ann")};
    for (const QString& name : roster)
        FindOrAddRosterPlayer(name);
    // Long texts must be a roster name or one with letters taken out.
    auto allowed = [&](const QString& text) {
        if (text.size() <= 16)
            return true;
        for (const QString& name : roster) {
            // Walks the name once, looking for the letters of the text in the same order and
            // ignoring case. "Bartholomew-Jons1" passes, as one letter of the second name is
            // missing; "Bartholomew-Jones1X" fails, as no name holds an X.
            qsizetype at = 0;
            bool inside = true;
            for (const QChar c : text) {
                while (at < name.size() && name[at].toCaseFolded() != c.toCaseFolded())
                    ++at;
                // Stepping past the match keeps one letter of the name from serving two letters of
                // the text.
                if (at++ >= name.size()) {
                    inside = false;
                    break;
                }
            }
            if (inside)
                return true;
        }
        return false;
    };

    {
        CPlayerNameDlg dlg(nullptr, roster[1]);
        dlg.show();
        QLineEdit* edit = dlg.NameBox()->lineEdit();
        edit->setFocus();
        edit->end(false);
        QTest::keyClicks(edit, "-XYZ");
        EXPECT_TRUE(allowed(edit->text())) << edit->text().toStdString();
        // Starts again from a full selection, so the name is retyped in lower case with completion
        // active from the first key.
        edit->selectAll();
        QTest::keyClicks(edit, "bartholomew-jones1XYZ");
        EXPECT_TRUE(allowed(edit->text())) << edit->text().toStdString();
    }

    // The letters can spell the long names, X occurs in none of them, and the rest delete or move
    // the cursor.
    const int keys[] = {
        Qt::Key_B,    Qt::Key_A,     Qt::Key_R,   Qt::Key_T,   Qt::Key_H,         Qt::Key_O,
        Qt::Key_L,    Qt::Key_M,     Qt::Key_E,   Qt::Key_W,   Qt::Key_Minus,     Qt::Key_J,
        Qt::Key_N,    Qt::Key_S,     Qt::Key_1,   Qt::Key_X,   Qt::Key_Backspace, Qt::Key_Delete,
        Qt::Key_Left, Qt::Key_Right, Qt::Key_End, Qt::Key_Home};
    // A constant seed gives the same key sequence on each run, so a failure can be repeated.
    uint32_t seed = 12345;
    for (int run = 0; run < 60; ++run) {
        // Cycles through the four names, giving each 15 runs as the starting text.
        CPlayerNameDlg dlg(nullptr, roster[static_cast<qsizetype>(run) % roster.size()]);
        dlg.show();
        QLineEdit* edit = dlg.NameBox()->lineEdit();
        edit->setFocus();
        for (int i = 0; i < 60; ++i) {
            seed = seed * 1103515245u + 12345u;
            // Takes the higher bits because the lowest bits of such a generator repeat after very
            // few steps.
            const int key = keys[(seed >> 16) % std::size(keys)];
            // With Shift the arrows, Home and End select text, so a later key may replace or
            // delete several letters at once.
            QTest::keyClick(edit, static_cast<Qt::Key>(key),
                            (seed >> 8) % 5 == 0 ? Qt::ShiftModifier : Qt::NoModifier);
            ASSERT_TRUE(allowed(edit->text()))
                << "run " << run << ": " << edit->text().toStdString();
        }
    }
}

} // namespace
