/*
 * Follows win and loss records from the settings to the records dialog. The first tests add, read
 * and clear counts directly and check how records relate to roster ids; the later ones build the
 * dialog and read its lines, arrows and buttons. Each test starts from cleared settings, since
 * counts add up under a key made of the game and the player id. Where the dialog runs modally, the
 * handler that will close it must be registered before it is constructed.
 */
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "dialog_fixtures.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Records.h"
#include "dialogs/Roster.h"
#include "frame/SavedGame.h"
#include "modal_driver.h"
#include "platform/Settings.h"

namespace {

using vantrell_test::OnNextModalOf;

class Records : public ::testing::Test
{
protected:
    void SetUp() override { dialog_fixture::ClearSettings(); }
};

// Adds the results one at a time through AddWin and AddLoss, so the counts build up by the same
// calls the tests check.
void Give(int kind, int id, int wins, int losses)
{
    for (int i = 0; i < wins; ++i)
        AddWin(kind, id);
    for (int i = 0; i < losses; ++i)
        AddLoss(kind, id);
}

TEST_F(Records, AddAndReadUnderTheGamesOneKey)
{
    // Starting from 9 shows that ReadRecord writes 0 for a missing record and does not leave the
    // arguments untouched.
    uint32_t w = 9, l = 9;
    ReadRecord(kGameHearts, 3, w, l);
    EXPECT_EQ(w, 0u);
    EXPECT_EQ(l, 0u);
    // Reading nothing creates nothing.
    EXPECT_TRUE(RegSubKeys(QString::fromLatin1(kProductKey)).isEmpty());

    Give(kGameHearts, 3, 2, 1);
    Give(kGamePinochle, 20, 1, 0);
    ReadRecord(kGameHearts, 3, w, l);
    EXPECT_EQ(w, 2u);
    EXPECT_EQ(l, 1u);
    // The values live where they always have, spelled as the game's key.
    EXPECT_EQ(ReadRegDword("SOFTWARE\\Quorvex\\Vantrell\\Hearts\\Records\\3", "Wins", 0), 2u);
    EXPECT_EQ(ReadRegDword("SOFTWARE\\Quorvex\\Vantrell\\Hearts\\Records\\3", "Loses", 0), 1u);
    EXPECT_TRUE(RegValueExists("SOFTWARE\\Quorvex\\Vantrell\\Pinochle\\Records\\20", "Wins"));
    // The lookup tells upper from lower case, so a second spelling would split one game's records
    // in two.
    EXPECT_FALSE(RegValueExists("SOFTWARE\\Quorvex\\Vantrell\\pinochle\\Records\\20", "Wins"));

    // A count at the DWORD limit stays there instead of wrapping to nothing.
    WriteRegDword(RecordKey(kGameSpades, 1), "Wins", 0xFFFFFFFFu);
    AddWin(kGameSpades, 1);
    ReadRecord(kGameSpades, 1, w, l);
    EXPECT_EQ(w, 0xFFFFFFFFu);
}

TEST_F(Records, ResetRemovesTheWholeGameAndOnlyThatGame)
{
    FindOrAddRosterPlayer("Ann"); // 20
    Give(kGameWhist, 0, 1, 0);
    Give(kGameWhist, 20, 1, 1);
    Give(kGameWhist, 25, 3, 0); // after a gap in the roster
    Give(kGameEuchre, 20, 4, 0);
    ClearRecords(kGameWhist);
    for (int id : {0, 20, 25}) {
        uint32_t w = 1, l = 1;
        ReadRecord(kGameWhist, id, w, l);
        // w and l were set to 1, so the sum is 0 only if the read overwrote both.
        EXPECT_EQ(w + l, 0u) << id;
    }
    EXPECT_TRUE(RegSubKeys("SOFTWARE\\Quorvex\\Vantrell\\Whist").isEmpty());
    uint32_t w = 0, l = 0;
    ReadRecord(kGameEuchre, 20, w, l);
    EXPECT_EQ(w, 4u);
    // A new match counts from zero again.
    AddWin(kGameWhist, 20);
    ReadRecord(kGameWhist, 20, w, l);
    EXPECT_EQ(w, 1u);
    EXPECT_EQ(l, 0u);
}

TEST_F(Records, ARosterIdHandedOutAgainStartsWithoutRecords)
{
    EXPECT_EQ(FindOrAddRosterPlayer("Ann"), 20);
    EXPECT_EQ(FindOrAddRosterPlayer("Bob"), 21);
    Give(kGameCribbage, 21, 5, 2);
    Give(kGameHearts, 21, 1, 0);
    DeleteRegKey("SOFTWARE\\Quorvex\\Vantrell\\Players\\21"); // removed by hand
    // Deleting the player's key leaves the counts stored under each game. Cy gets the freed number
    // 21, so adding him has to clear those counts in more than one game, or he would start with
    // Bob's 5 wins at Cribbage.
    EXPECT_EQ(FindOrAddRosterPlayer("Cy"), 21);
    for (int kind : {kGameCribbage, kGameHearts}) {
        uint32_t w = 1, l = 1;
        ReadRecord(kind, 21, w, l);
        EXPECT_EQ(w + l, 0u) << kind;
    }
    // Finding an existing player clears nothing.
    Give(kGameHearts, 20, 2, 0);
    EXPECT_EQ(FindOrAddRosterPlayer("Ann"), 20);
    uint32_t w = 0, l = 0;
    ReadRecord(kGameHearts, 20, w, l);
    EXPECT_EQ(w, 2u);
}

TEST_F(Records, ElevenEntriesMakeTwoPages)
{
    EXPECT_EQ(FindOrAddRosterPlayer("Ann"), 20);
    // Character c gets c + 1 wins and one loss, so more wins also mean a better ratio and both
    // rankings have the same order. Character 9 leads with 10 wins and 10 / 11 = 0.909.
    for (int c = 0; c < 10; ++c)
        Give(kGameSpades, c, c + 1, 1);
    Give(kGameSpades, 20, 0, 3); // the fewest wins: last in both rankings
    // NoRun builds the dialog without running it, so the test can question it directly and needs
    // no modal handler.
    CRecordsDlg dlg(nullptr, kGameSpades, CRecordsDlg::NoRun{});
    EXPECT_EQ(dlg.windowTitle(), "Spades Records");
    EXPECT_EQ(dlg.Pages(), 2);
    EXPECT_FALSE(dlg.PrevButton()->isEnabled());
    EXPECT_TRUE(dlg.NextButton()->isEnabled());
    QStringList lines = dlg.PageLines();
    // Each rank takes two lines, wins at the even index and ratio at the odd one, so a full page
    // of ten gives 20 lines.
    ASSERT_EQ(lines.size(), 20);
    EXPECT_EQ(lines[0], "1. Mina Kim 10"); // character 9 has 10 wins
    EXPECT_EQ(lines[1], "1. Mina Kim 0.909 (10-1)");

    if (const char* dir = std::getenv("VANTRELL_SCREENSHOTS"))
        dlg.grab().save(QString::fromLocal8Bit(dir) + "/records.png");
    QTest::mouseClick(dlg.NextButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Page(), 1);
    lines = dlg.PageLines();
    ASSERT_EQ(lines.size(), 2);
    EXPECT_EQ(lines[0], "11. Ann 0");
    EXPECT_EQ(lines[1], "11. Ann 0.000 (0-3)");
    EXPECT_TRUE(dlg.PrevButton()->isEnabled());
    EXPECT_FALSE(dlg.NextButton()->isEnabled());

    QTest::mouseClick(dlg.PrevButton(), Qt::LeftButton);
    EXPECT_EQ(dlg.Page(), 0);
    EXPECT_FALSE(dlg.PrevButton()->isEnabled());
    EXPECT_TRUE(dlg.NextButton()->isEnabled());
}

TEST_F(Records, NoRecordsLeaveBothArrowsOffAndThreeToOneShowsAsSuch)
{
    {
        CRecordsDlg empty(nullptr, kGameEuchre, CRecordsDlg::NoRun{});
        EXPECT_EQ(empty.Pages(), 0);
        EXPECT_TRUE(empty.PageLines().isEmpty());
        EXPECT_FALSE(empty.PrevButton()->isEnabled());
        EXPECT_FALSE(empty.NextButton()->isEnabled());
        EXPECT_FALSE(empty.grab().isNull()); // paints with nothing to list
    }
    Give(kGameEuchre, 7, 3, 1);
    CRecordsDlg one(nullptr, kGameEuchre, CRecordsDlg::NoRun{});
    ASSERT_EQ(one.PageLines().size(), 2);
    EXPECT_EQ(one.PageLines()[1], "1. Nana Hattie 0.750 (3-1)");
    EXPECT_FALSE(one.NextButton()->isEnabled());
}

TEST_F(Records, ResetAsksAndOnlyYesClears)
{
    Give(kGameOhHell, 2, 1, 1);
    Give(kGameThirtyOne, 2, 1, 0);
    // No: the dialog stays open with the records; then OK closes it.
    OnNextModalOf<CRecordsDlg>([](CRecordsDlg* dlg) {
        OnNextModalOf<CMessageBoxDlg>([](CMessageBoxDlg* box) {
            EXPECT_EQ(box->Text(), "Are you sure you want to clear the records?");
            QTest::mouseClick(box->Button(IDNO), Qt::LeftButton);
        });
        QTest::mouseClick(dlg->ResetButton(), Qt::LeftButton);
        EXPECT_TRUE(dlg->isVisible());
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    // Without NoRun the constructor runs the dialog, so this statement ends only after the handler
    // above has closed it. The temporary is gone by the time the records are read again.
    CRecordsDlg{nullptr, kGameOhHell};
    uint32_t w = 0, l = 0;
    ReadRecord(kGameOhHell, 2, w, l);
    EXPECT_EQ(w + l, 2u);

    // Escape in the question counts as No.
    OnNextModalOf<CRecordsDlg>([](CRecordsDlg* dlg) {
        OnNextModalOf<CMessageBoxDlg>(
            [](CMessageBoxDlg* box) { QTest::keyClick(box, Qt::Key_Escape); });
        QTest::mouseClick(dlg->ResetButton(), Qt::LeftButton);
        // Escape closes the question alone, so the records dialog still needs its own OK to end
        // the run.
        QTest::mouseClick(dlg->OkButton(), Qt::LeftButton);
    });
    CRecordsDlg{nullptr, kGameOhHell};
    ReadRecord(kGameOhHell, 2, w, l);
    EXPECT_EQ(w + l, 2u);

    // Yes: cleared and the dialog closes by itself.
    OnNextModalOf<CRecordsDlg>([](CRecordsDlg* dlg) {
        OnNextModalOf<CMessageBoxDlg>(
            [](CMessageBoxDlg* box) { QTest::mouseClick(box->Button(IDYES), Qt::LeftButton); });
        // No OK click follows: if Yes did not close the dialog, the constructor below would not
        // return.
        QTest::mouseClick(dlg->ResetButton(), Qt::LeftButton);
    });
    CRecordsDlg{nullptr, kGameOhHell};
    ReadRecord(kGameOhHell, 2, w, l);
    EXPECT_EQ(w + l, 0u);
    // The reset was for one game, so the win stored for the same character under another game must
    // survive.
    ReadRecord(kGameThirtyOne, 2, w, l);
    EXPECT_EQ(w, 1u);
}

} // namespace
