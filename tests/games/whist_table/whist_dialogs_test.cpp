/*
 * Tests the Whist windows and the reading of rules from the network. The rules dialog is driven
 * through the frame's menu command and also on its own, with the registry showing what was kept.
 * The score sheet is checked twice, as a plain list of placed texts and as a real window closed by
 * its button. Modal windows block their caller, so a test registers what to do with the next one
 * before it runs the code that opens it. The last test puts encoded messages into a queue and
 * reads them back through the remote player.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "games/whist/WhistDialogs.h"
#include "games/whist/WhistRemotePlayer.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"
#include "whist_table_fixture.h"

using namespace vantrell_test;

namespace {

TEST_F(WhistTableTest, ChangeRulesShowsWhatIsStoredAndWritesWhatOkGives)
{
    // Nothing stored yet: the defaults are shown and written back.
    bool teamShown = false;
    QString scoreShown;
    // The handler must be in place before OnCommand, which comes back only once the dialog has
    // closed. It copies what it sees into locals because the dialog is not looked at after that.
    // Control 1026 is the team play box and 1008 the winning score.
    OnNextModalOf<CWhistRulesDlg>([&](CWhistRulesDlg* dlg) {
        teamShown = static_cast<QCheckBox*>(dlg->Control(1026))->isChecked();
        scoreShown = static_cast<QLineEdit*>(dlg->Control(1008))->text();
        static_cast<QCheckBox*>(dlg->Control(1026))->setChecked(false);
        static_cast<QLineEdit*>(dlg->Control(1008))->setText("12");
        dlg->accept();
    });
    m_frame->OnCommand(ID_RULES_WHIST);
    EXPECT_TRUE(teamShown);
    EXPECT_EQ(scoreShown, "7");
    // The fallback 9 differs from both expected values, so a value that was never written cannot
    // pass as stored.
    EXPECT_EQ(ReadRegDword(kWhistKey, "TeamPlay", 9), 0u);
    EXPECT_EQ(ReadRegDword(kWhistKey, "WinningScore", 9), 12u);

    // Cancel after an edit: the typed 99 must not reach the registry, which keeps the 12 from
    // before.
    OnNextModalOf<CWhistRulesDlg>([](CWhistRulesDlg* dlg) {
        static_cast<QLineEdit*>(dlg->Control(1008))->setText("99");
        dlg->reject();
    });
    m_frame->OnCommand(ID_RULES_WHIST);
    EXPECT_EQ(ReadRegDword(kWhistKey, "WinningScore", 9), 12u);

    // The next game starts with the stored options.
    m_frame->OnCommand(ID_NEW_WHIST);
    EXPECT_EQ(m_table->Engine().GetTeamPlay(), 0);
    EXPECT_EQ(m_table->Engine().GetWinningScore(), 12);
}

TEST_F(WhistTableTest, RulesDialogTakesScoresFromOneToTenThousandOnly)
{
    // The cases sit on both sides of each limit: 0 and 10001 are refused, 1 and 10000 taken. Empty
    // text and letters are refused like a number out of range, and blanks around a number are
    // allowed.
    struct Case
    {
        const char* typed;
        bool accepted;
    } cases[] = {{"", false},   {"abc", false}, {"0", false},    {"10001", false},
                 {"-3", false}, {"1", true},    {"10000", true}, {" 25 ", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CWhistRulesDlg dlg(m_frame.get(), WhistRules{}, false);
        static_cast<QLineEdit*>(dlg.Control(1008))->setText(QString::fromLatin1(c.typed));
        QString text;
        // A refused score opens a message box inside accept(), so its answer has to be arranged
        // first. It is arranged only when a box is due, so that none is left waiting for a later
        // case.
        if (!c.accepted)
            AnswerNextBox(Qt::Key_Return, &text);
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dlg.Rules().winningScore, QString::fromLatin1(c.typed).trimmed().toInt());
        } else {
            EXPECT_EQ(text, "Only scores between 1 and 10000 are allowed.");
        }
    }
    WhistRules shown;
    shown.winningScore = 21;
    shown.teamPlay = 0;
    // The last argument makes the dialog read-only: both controls show the given rules but are
    // disabled, and it can still be closed with OK.
    CWhistRulesDlg readOnly(m_frame.get(), shown, true);
    EXPECT_FALSE(readOnly.Control(1008)->isEnabled());
    EXPECT_FALSE(readOnly.Control(1026)->isEnabled());
    EXPECT_EQ(static_cast<QLineEdit*>(readOnly.Control(1008))->text(), "21");
    EXPECT_FALSE(static_cast<QCheckBox*>(readOnly.Control(1026))->isChecked());
    readOnly.accept();
    EXPECT_EQ(readOnly.result(), QDialog::Accepted);
}

// The blue of the sheet: the leading team, or every seat with the highest solo total.
TEST(WhistScoreSheet, MarksTheLeadingSideAndWritesTricksScoresAndTotals)
{
    const QString names[4] = {"Ann", "Bo", "Cy", "Di"};
    // In team play only the first two totals count, one for each team. Totals of 7 and 5 mark team
    // 1, while 5 and 5 mark neither. Solo seats sharing the lead are all marked, as with 3, 5, 5,
    // 0, where seats 1 and 2 are blue.
    struct Case
    {
        bool team;
        int tricks[4];
        int hand[4];
        int totals[4];
        std::vector<bool> blueRows; // team lines or seats
    } cases[] = {
        {true, {4, 2, 4, 3}, {1, 0, 0, 0}, {7, 5, 0, 0}, {true, false}},
        {true, {2, 4, 3, 4}, {0, 1, 0, 0}, {5, 5, 0, 0}, {false, false}},
        {false, {4, 5, 4, 0}, {1, 2, 1, 0}, {3, 5, 5, 0}, {false, true, true, false}},
        {false, {3, 3, 4, 3}, {0, 0, 1, 0}, {0, 0, 1, 0}, {false, false, true, false}},
    };
    for (const Case& c : cases) {
        const auto texts = WhistScoreSheet(names, c.tricks, c.hand, c.totals, c.team);
        // Finds a text by its exact position, so a text that has moved counts as missing. The
        // pointer leads into texts and is good only while that list lives, here one case.
        auto at = [&](int x, int y) -> const WhistScoreText* {
            for (const WhistScoreText& t : texts)
                if (t.x == x && t.y == y)
                    return &t;
            return nullptr;
        };
        ASSERT_NE(at(210, 10), nullptr);
        EXPECT_EQ(at(210, 10)->text, "Won");
        EXPECT_EQ(at(390, 10)->text, "Total");
        if (c.team) {
            EXPECT_EQ(at(300, 10)->text, "Score");
            for (int team = 0; team < 2; ++team) {
                // Team 1 starts at y 40 and team 2 at 110, each with its members' names 20 lower.
                // The colour is checked on the upper line only.
                const int y = team == 0 ? 40 : 110;
                ASSERT_NE(at(10, y), nullptr);
                EXPECT_EQ(at(10, y)->text, team == 0 ? "Team 1" : "Team 2");
                EXPECT_EQ(at(10, y + 20)->text, names[team] + " and " + names[team + 2]);
                EXPECT_EQ(at(210, y)->text.toInt(), c.tricks[team] + c.tricks[team + 2]);
                EXPECT_EQ(at(300, y)->text.toInt(), c.hand[team]);
                EXPECT_EQ(at(390, y)->text.toInt(), c.totals[team]);
                for (int x : {10, 210, 300, 390})
                    EXPECT_EQ(at(x, y)->blue, c.blueRows[static_cast<size_t>(team)]);
            }
        } else {
            EXPECT_EQ(at(320, 10)->text, "Score");
            for (int s = 0; s < 4; ++s) {
                // Solo rows are 30 apart, which puts seat 3 at 40 + 90 = 130. The score column
                // stands at x 320 here, not at 300 as in team play.
                const int y = 40 + 30 * s;
                ASSERT_NE(at(10, y), nullptr);
                EXPECT_EQ(at(10, y)->text, names[s]);
                EXPECT_EQ(at(210, y)->text.toInt(), c.tricks[s]);
                EXPECT_EQ(at(320, y)->text.toInt(), c.hand[s]);
                EXPECT_EQ(at(390, y)->text.toInt(), c.totals[s]);
                EXPECT_EQ(at(10, y)->blue, c.blueRows[static_cast<size_t>(s)]) << s;
            }
        }
    }
}

TEST_F(WhistTableTest, ScoreSheetRunsWithItsOkButtonInPlace)
{
    CRandom random(5);
    CDeck deck(random);
    CWhistEngine engine(deck, random);
    SeatRecord seats[4] = {{"Ann", 20, -1}, {"B", 0, 0}, {"C", 1, 1}, {"D", 2, 2}};
    engine.SetupPlayers(seats);
    engine.SetTeamPlay(1);
    QPoint okCentre;
    OnNextModalOf<CWhistScoreDlg>([&](CWhistScoreDlg* dlg) {
        okCentre = dlg->OkButton()->geometry().center();
        EXPECT_EQ(dlg->size(), QSize(480, 250));
        // QRect::bottom() gives the last row inside the rectangle, one less than top plus height,
        // so 1 is added to get the lower edge.
        EXPECT_EQ(dlg->OkButton()->geometry().bottom() + 1, 205);
        dlg->OkButton()->click();
    });
    // The sheet runs inside its constructor: by the next line the handler above has clicked OK and
    // the result is set.
    CWhistScoreDlg dlg(m_frame.get(), engine, m_frame.get());
    // Half of the width of 480 is 240. The tolerance of 1 allows for the rounding of an integer
    // centre.
    EXPECT_NEAR(okCentre.x(), 240, 1);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(WhistRemotePlayer, ReceivesTheRulesOrReportsWhatCameInstead)
{
    // A window of an earlier test left its pumping taker behind; take frames plainly.
    CRemotePlayer::SetTaker([](CMessageQueue& q, uint8_t* frame) { q.Get(frame); });
    CMessageQueue queue;
    CWhistRemotePlayer reader(&queue);
    queue.Put(EncodeNetMessage(MakeRules(MSG_WHIST_RULES, {15, 0})).data());
    int score = -1, team = -1;
    // ReceiveRules gives 0 when Whist rules arrived, otherwise the type of the message it took
    // instead, so the caller can act on a quit.
    ASSERT_EQ(reader.ReceiveRules(&score, &team), 0);
    EXPECT_EQ(score, 15);
    EXPECT_EQ(team, 0);
    // Another game's rules are not Whist's.
    queue.Put(EncodeNetMessage(MakeRules(MSG_SPADES_RULES, {500, 1, 1, 0, 0})).data());
    EXPECT_EQ(reader.ReceiveRules(&score, &team), MSG_SPADES_RULES);
    queue.Put(EncodeNetMessage(MakeEmpty(MSG_QUIT_GAME)).data());
    EXPECT_EQ(reader.ReceiveRules(&score, &team), MSG_QUIT_GAME);
    // Still the 15 of the first message: neither the Spades rules with their 500 nor the quit
    // message has touched the caller's score.
    EXPECT_EQ(score, 15);
}

} // namespace
