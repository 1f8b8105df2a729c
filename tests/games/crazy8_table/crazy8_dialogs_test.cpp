/*
 * Drives the rules and score dialogs through the main frame and reads back what they show and
 * store, then tests the reader for rules and moves sent by a remote player. Handlers for a modal
 * dialog or message box are registered first, because the call that opens it returns only after it
 * has closed. Stored rules are checked through the registry values. The remote reader is fed from
 * a queue filled by the test, without a connection.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include "crazy8_table_fixture.h"
#include "games/crazy8/Crazy8Dialogs.h"
#include "games/crazy8/Crazy8RemotePlayer.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"

using namespace vantrell_test;

namespace {

TEST_F(Crazy8TableTest, AFirstGameCreatesTheRulesKeyWithItsDefaults)
{
    m_frame->OnCommand(ID_NEW_CRAZY8);
    EXPECT_EQ(ReadRegDword(kCrazy8Key, "WinningScore", 0), 100u);
    // The fallback passed to the read is 7, not the expected 0, so a value that was not written
    // can't pass as a default.
    for (const char* name : {"DrawTwo", "SkipNext", "ChangeDirections", "OnlyDrawOne"})
        EXPECT_EQ(ReadRegDword(kCrazy8Key, name, 7), 0u) << name;
}

TEST_F(Crazy8TableTest, ChangeRulesShowsTheStoredValuesAndWritesWhatOkGives)
{
    WriteRegDword(kCrazy8Key, "WinningScore", 250);
    WriteRegDword(kCrazy8Key, "SkipNext", 1);
    QString shownScore;
    bool skipShown = false;
    // The handler reads the controls before changing them, which shows that the stored rules were
    // loaded. Control 1008 is the score, and 1009, 1011, 1023 and 1024 are DrawTwo, SkipNext,
    // ChangeDirections and OnlyDrawOne.
    OnNextModalOf<CCrazy8RulesDlg>([&](CCrazy8RulesDlg* dlg) {
        shownScore = static_cast<QLineEdit*>(dlg->Control(1008))->text();
        skipShown = static_cast<QCheckBox*>(dlg->Control(1011))->isChecked();
        static_cast<QLineEdit*>(dlg->Control(1008))->setText("10000");
        static_cast<QCheckBox*>(dlg->Control(1009))->setChecked(true);
        static_cast<QCheckBox*>(dlg->Control(1024))->setChecked(true);
        dlg->accept();
    });
    m_frame->OnCommand(ID_RULES_CRAZY8);
    EXPECT_EQ(shownScore, "250");
    EXPECT_TRUE(skipShown);
    EXPECT_EQ(ReadRegDword(kCrazy8Key, "WinningScore", 0), 10000u);
    EXPECT_EQ(ReadRegDword(kCrazy8Key, "DrawTwo", 0), 1u);
    EXPECT_EQ(ReadRegDword(kCrazy8Key, "SkipNext", 0), 1u);
    EXPECT_EQ(ReadRegDword(kCrazy8Key, "ChangeDirections", 1), 0u);
    EXPECT_EQ(ReadRegDword(kCrazy8Key, "OnlyDrawOne", 0), 1u);

    OnNextModalOf<CCrazy8RulesDlg>([](CCrazy8RulesDlg* dlg) {
        // The score 5 is within the allowed range, so it is the cancelled dialog alone that keeps
        // 10000 stored.
        static_cast<QLineEdit*>(dlg->Control(1008))->setText("5");
        dlg->reject();
    });
    m_frame->OnCommand(ID_RULES_CRAZY8);
    EXPECT_EQ(ReadRegDword(kCrazy8Key, "WinningScore", 0), 10000u);
}

TEST_F(Crazy8TableTest, RulesDialogRefusesScoresOutOfRangeAndIsFixedWhenReadOnly)
{
    for (const char* typed : {"", "abc", "0", "-5", "10001"}) {
        SCOPED_TRACE(typed);
        CCrazy8RulesDlg dlg(m_frame.get(), Crazy8Rules{}, false);
        static_cast<QLineEdit*>(dlg.Control(1008))->setText(QString::fromLatin1(typed));
        QString text;
        // The answer is queued before accepting, since accepting opens the message box and waits
        // for it. The dialog must then still be without an accepted result.
        AnswerNextBox(Qt::Key_Return, &text);
        dlg.accept();
        EXPECT_EQ(text, "Only scores between 1 and 10000 are allowed.");
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    // Leading digits count, as they always have.
    CCrazy8RulesDlg dlg(m_frame.get(), Crazy8Rules{}, false);
    static_cast<QLineEdit*>(dlg.Control(1008))->setText("75 points");
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Rules().winningScore, 75);

    Crazy8Rules theirs;
    theirs.winningScore = 300;
    theirs.changeDirections = 1;
    // The read-only form shows the other side's rules with its controls disabled, and accepting it
    // hands the same rules back.
    CCrazy8RulesDlg readOnly(m_frame.get(), theirs, true);
    for (int id : {1008, 1009, 1011, 1023, 1024})
        EXPECT_FALSE(readOnly.Control(id)->isEnabled()) << id;
    EXPECT_TRUE(static_cast<QCheckBox*>(readOnly.Control(1023))->isChecked());
    readOnly.accept();
    EXPECT_EQ(readOnly.Rules().winningScore, 300);
}

TEST_F(Crazy8TableTest, ScoreSheetFitsItsRowsAndShowsEveryLeaderOfATie)
{
    // Three opponents and the human make the four rows that the sizes below count on.
    opponents = 3;
    m_frame->OnCommand(ID_NEW_CRAZY8);
    CCrazy8Engine& e = Engine();
    // The hands scored as they lie give totals to compare.
    e.ScoreHand();
    Crazy8ScoreLine lines[4];
    ASSERT_EQ(Crazy8ScoreSheet(e, lines), 4);
    int highest = 0;
    // Starting from 0 works because totals don't go below it. Seats that share the highest total
    // are all marked as leaders.
    for (int j = 0; j < 4; ++j)
        highest = std::max(highest, e.GetTotal(j));
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(lines[j].leader, e.GetTotal(j) == highest) << j;
        EXPECT_EQ(lines[j].held, e.GetHeldPoints(j));
        EXPECT_EQ(lines[j].total, e.GetTotal(j));
    }
    // Nobody has scored at the start: every seat leads.
    e.ResetTotals();
    ASSERT_EQ(Crazy8ScoreSheet(e, lines), 4);
    for (int j = 0; j < 4; ++j)
        EXPECT_TRUE(lines[j].leader);

    QSize size;
    QRect ok;
    OnNextModalOf<CCrazy8ScoreDlg>([&](CCrazy8ScoreDlg* dlg) {
        size = dlg->size();
        ok = dlg->OkButton()->geometry();
        dlg->OkButton()->click();
    });
    // Constructing the dialog has to show it and wait for OK, because the size and button position
    // filled in by the handler are used straight away.
    CCrazy8ScoreDlg dlg(m_frame.get(), e, m_frame.get());
    // Rows are 25 high with 75 for the rest, so four seats need 175. The last row starts at 30 +
    // 25 * 3 = 105, and the button must lie below it but inside the window.
    EXPECT_EQ(size, QSize(460, 4 * 25 + 75));
    EXPECT_NEAR(ok.center().x(), 230, 1);
    EXPECT_GT(ok.top(), 30 + 25 * 3 + 19); // below the last row
    EXPECT_LE(ok.bottom(), size.height());
}

TEST(Crazy8RemotePlayer, ReadsRulesAndMovesOrReportsWhatCameInstead)
{
    // A window of an earlier test left its pumping taker behind; take frames plainly.
    CRemotePlayer::SetTaker([](CMessageQueue& q, uint8_t* frame) { q.Get(frame); });
    CMessageQueue queue;
    CCrazy8RemotePlayer reader(&queue);
    // Encodes a message as a frame and queues it, so that the reader below finds it waiting.
    auto put = [&](const NetMessage& m) {
        const NetFrame frame = EncodeNetMessage(m);
        queue.Put(frame.data());
    };
    put(MakeRules(MSG_CRAZY8_RULES, {250, 1, 0, 1, 0}));
    int v[5] = {};
    ASSERT_EQ(reader.ReceiveRules(&v[0], &v[1], &v[2], &v[3], &v[4]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{250, 1, 0, 1, 0}));
    put(MakeEmpty(MSG_GO));
    // A result of 0 means rules were read. Another message is reported by its own number, and the
    // values from the previous read stay as they were.
    EXPECT_EQ(reader.ReceiveRules(&v[0], &v[1], &v[2], &v[3], &v[4]), MSG_GO);
    EXPECT_EQ(v[0], 250);

    CCard card(kSpades, kAce);
    // The 9 is no suit, so it shows whether the reader wrote one: a played card replaces it, a
    // draw leaves it alone.
    int suit = 9;
    put(MakeCard(MSG_CARD, Card("8D"), kHearts));
    EXPECT_EQ(reader.ReceiveMove(&card, &suit), MSG_CARD);
    EXPECT_EQ(card, Card("8D"));
    EXPECT_EQ(suit, kHearts);
    suit = 9;
    put(MakeCard(MSG_DRAW, Card("4C")));
    EXPECT_EQ(reader.ReceiveMove(&card, &suit), MSG_DRAW);
    EXPECT_EQ(card, Card("4C"));
    EXPECT_EQ(suit, 9);
    // A pass travels as a draw without a card, so the caller tells the two apart by whether the
    // card is valid.
    put(MakeCard(MSG_DRAW, kEmptyCard)); // a pass
    EXPECT_EQ(reader.ReceiveMove(&card, &suit), MSG_DRAW);
    EXPECT_FALSE(card.IsValid());
    // A valid card is put in first, to show that an unexpected message clears it and doesn't leave
    // the last move behind.
    card = Card("4C");
    put(MakeEmpty(MSG_GO));
    EXPECT_EQ(reader.ReceiveMove(&card, &suit), MSG_GO);
    EXPECT_FALSE(card.IsValid());
}

} // namespace
