/*
 * Drives the Hearts dialogs through their real controls, and reads the rules message a guest gets.
 * A dialog that runs modally holds up the call that opened it, so the handler that will work on it
 * is set first and closes it from inside. Results are then read from the stored settings, the
 * dialog's result code or values the handler copied out. The score sheet's figures come from a
 * plain function and are checked without a window.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "games/hearts/HeartsDialogs.h"
#include "games/hearts/HeartsRemotePlayer.h"
#include "hearts_table_fixture.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"

using namespace vantrell_test;

namespace {

TEST_F(HeartsTableTest, ChangeRulesNormalisesWhatIsStoredAndWritesWhatOkGives)
{
    WriteRegDword(kHeartsKey, "PassOptions", 7);
    WriteRegDword(kHeartsKey, "WinningScore", 50);
    // An unknown passing option opens on "None" and OK stores 3; a game plays it as the
    // left, right, across, none cycle (hearts_pass_options_table_test).
    bool noneShown = false;
    // The answer is copied into noneShown because the dialog is out of reach once the command
    // returns.
    OnNextModalOf<CHeartsRulesDlg>([&](CHeartsRulesDlg* dlg) {
        noneShown = static_cast<QRadioButton*>(dlg->Control(1053))->isChecked();
        static_cast<QCheckBox*>(dlg->Control(1055))->setChecked(false);
        static_cast<QRadioButton*>(dlg->Control(1084))->setChecked(true);
        dlg->accept();
    });
    m_frame->OnCommand(ID_RULES_HEARTS);
    EXPECT_TRUE(noneShown);
    EXPECT_EQ(ReadRegDword(kHeartsKey, "PassOptions", 0), 3u);
    EXPECT_EQ(ReadRegDword(kHeartsKey, "WinningScore", 0), 50u);
    // The fallback is the opposite of the expected value here and in the next line, so a setting
    // that was not written fails the test.
    EXPECT_EQ(ReadRegDword(kHeartsKey, "HeartsBrokenBeforeLed", 1), 0u);
    EXPECT_EQ(ReadRegDword(kHeartsKey, "ShootingAdd26", 0), 1u);
}

TEST_F(HeartsTableTest, RulesDialogRefusesScoresOutOfRangeAndCancelChangesNothing)
{
    // Empty, not a number, one below the range and one above it.
    for (const char* typed : {"", "abc", "0", "10001"}) {
        SCOPED_TRACE(typed);
        CHeartsRulesDlg dlg(m_frame.get(), HeartsRules{}, false);
        static_cast<QLineEdit*>(dlg.Control(1008))->setText(QString::fromLatin1(typed));
        QString text;
        // Set before accept, which shows the message box and does not return until it is answered.
        // The dialog must then still be open, so its result is not Accepted.
        AnswerNextBox(Qt::Key_Return, &text);
        dlg.accept();
        EXPECT_EQ(text, "Only scores between 1 and 10000 are allowed.");
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    CHeartsRulesDlg readOnly(m_frame.get(), HeartsRules{}, true);
    EXPECT_FALSE(readOnly.Control(1008)->isEnabled());
    EXPECT_FALSE(readOnly.Control(1050)->isEnabled());

    // Nothing is stored on Cancel, so the read below gives 100.
    OnNextModalOf<CHeartsRulesDlg>([](CHeartsRulesDlg* dlg) { dlg->reject(); });
    m_frame->OnCommand(ID_RULES_HEARTS);
    EXPECT_EQ(ReadRegDword(kHeartsKey, "WinningScore", 0), 100u);
}

TEST(HeartsScoreSheet, MarksTheLowestTotalsAndShowsAShotMoonByTheRule)
{
    // The first row has two seats sharing the lowest total of 40, and both are marked. The other
    // two are the same shot moon under each rule: the shooter's 26 is shown as -26, or it is shown
    // as 0 and the other three get 26 each. The totals passed in already contain the hand.
    struct Case
    {
        int hand[4];
        int totals[4];
        bool add26;
        int shooter;
        int shownHand[4];
        bool marked[4];
    } cases[] = {
        {{5, 8, 13, 0}, {40, 40, 55, 90}, false, -1, {5, 8, 13, 0}, {true, true, false, false}},
        {{0, 0, 26, 0}, {10, 20, -26, 30}, false, 2, {0, 0, -26, 0}, {false, false, true, false}},
        {{0, 0, 26, 0}, {36, 46, 0, 56}, true, 2, {26, 26, 0, 26}, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        HeartsScoreLine lines[4];
        EXPECT_EQ(HeartsScoreSheet(c.hand, c.totals, c.add26, lines), c.shooter);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(lines[s].hand, c.shownHand[s]) << s;
            EXPECT_EQ(lines[s].marked, c.marked[s]) << s;
        }
    }
}

TEST_F(HeartsTableTest, ScoreSheetRunsWithItsOkButtonInPlace)
{
    CRandom random(5);
    CDeck deck(random);
    CHeartsEngine engine(deck, random);
    SeatRecord seats[4] = {{"Ann", 20, -1}, {"B", 0, 0}, {"C", 1, 1}, {"D", 2, 2}};
    engine.SetupPlayers(seats);
    QPoint okCentre;
    // The handler must be in place before the dialog is constructed, because the constructor
    // itself runs it until OK is clicked; no exec call follows.
    OnNextModalOf<CHeartsScoreDlg>([&](CHeartsScoreDlg* dlg) {
        okCentre = dlg->OkButton()->geometry().center();
        EXPECT_EQ(dlg->size(), QSize(320, 250));
        dlg->OkButton()->click();
    });
    CHeartsScoreDlg dlg(m_frame.get(), engine, false, m_frame.get());
    // Half of the width of 320, give or take a pixel for rounding.
    EXPECT_NEAR(okCentre.x(), 160, 1);
}

TEST(HeartsRemotePlayer, ReceivesTheRulesOrReportsWhatCameInstead)
{
    // A window of an earlier test left its pumping taker behind; take frames plainly.
    CRemotePlayer::SetTaker([](CMessageQueue& q, uint8_t* frame) { q.Get(frame); });
    CMessageQueue queue;
    CHeartsRemotePlayer reader(&queue);
    const NetFrame rules = EncodeNetMessage(MakeRules(MSG_HEARTS_RULES, {50, 0, 1, 2, 1, 0, 1, 1}));
    queue.Put(rules.data());
    // Starts at zero so that values left unfilled differ from the message, and the order of the
    // eight is that of MakeRules.
    int v[8] = {};
    ASSERT_EQ(reader.ReceiveRules(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 8), (std::vector<int>{50, 0, 1, 2, 1, 0, 1, 1}));
    const NetFrame other = EncodeNetMessage(MakeEmpty(MSG_GO));
    queue.Put(other.data());
    // A result of 0 means the rules came; another message in their place is reported by its type,
    // so the caller can act on it.
    EXPECT_EQ(reader.ReceiveRules(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7]), MSG_GO);
}

} // namespace
