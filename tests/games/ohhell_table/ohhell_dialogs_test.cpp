/*
 * Drives the Oh Hell dialogs as a player would and checks what they show and what they hand back
 * or store. The bid and rules dialogs are worked through their buttons, boxes and results, with
 * the stored rules read back after OK and Cancel. The score sheet is tested first as plain lines
 * computed from an engine, then as pixels of a drawn dialog compared with those lines. A last test
 * queues encoded messages and checks which of them the remote player takes as rules.
 */
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "games/common/BlockBytes.h"
#include "games/ohhell/OhHellDialogs.h"
#include "games/ohhell/OhHellRemotePlayer.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"
#include "ohhell_table_fixture.h"

using namespace vantrell_test;

namespace {

TEST_F(OhHellTableTest, BidDialogShowsOneButtonPerPossibleBidAndOnlyANumberEndsIt)
{
    for (int n : {1, 5, 13}) {
        SCOPED_TRACE(n);
        COhHellBidDlg dlg(n, m_frame.get());
        // All 14 buttons exist whatever the hand size; only 0 to n are shown, so a five-card hand
        // is six buttons wide.
        for (int b = 0; b <= 13; ++b)
            EXPECT_EQ(dlg.Button(b)->isVisibleTo(&dlg), b <= n) << b;
        EXPECT_EQ(dlg.width(), dlg.Button(0)->width() * (n + 1));
        // open() returns at once, unlike exec(), so the test can send keys to the dialog while it
        // is up.
        dlg.open();
        QCoreApplication::processEvents();
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter})
            QTest::keyClick(&dlg, key);
        dlg.reject();
        QCoreApplication::processEvents();
        EXPECT_TRUE(dlg.isVisible());
        // The size of the hand is the highest bid shown, and the number clicked is also the
        // dialog's result code.
        dlg.Button(n)->click();
        EXPECT_FALSE(dlg.isVisible());
        EXPECT_EQ(dlg.result(), n);
        EXPECT_EQ(dlg.Bid(), n);
    }
}

TEST_F(OhHellTableTest, ChangeRulesShowsTheStoredValuesAndWritesWhatOkGives)
{
    SetRules(4, 9, 1);
    std::vector<QString> shown;
    bool plusChecked = false;
    // Set before the command, which runs the dialog and comes back only after it is closed.
    OnNextModalOf<COhHellRulesDlg>([&](COhHellRulesDlg* dlg) {
        auto* starting = static_cast<QComboBox*>(dlg->Control(1088));
        auto* ending = static_cast<QComboBox*>(dlg->Control(1089));
        EXPECT_EQ(starting->count(), 13);
        EXPECT_EQ(starting->itemText(0), "1");
        EXPECT_EQ(starting->itemText(12), "13");
        shown = {starting->currentText(), ending->currentText()};
        plusChecked = static_cast<QRadioButton*>(dlg->Control(1091))->isChecked();
        // The list starts at 1, so an index is one below its value: 12 stores 13 and 1 stores 2.
        starting->setCurrentIndex(12);
        ending->setCurrentIndex(1);
        static_cast<QRadioButton*>(dlg->Control(1090))->setChecked(true);
        dlg->accept();
    });
    m_frame->OnCommand(ID_RULES_OHHELL);
    EXPECT_EQ(shown, (std::vector<QString>{"4", "9"}));
    EXPECT_TRUE(plusChecked);
    EXPECT_EQ(ReadRegDword(kOhHellKey, "StartingCards", 0), 13u);
    EXPECT_EQ(ReadRegDword(kOhHellKey, "EndingCards", 0), 2u);
    // The default of 9 tells a stored 0 from a value that is not there.
    EXPECT_EQ(ReadRegDword(kOhHellKey, "ZeroOptions", 9), 0u);

    // Cancel stores nothing; values out of range show and store only 1..13.
    SetRules(0, 40, 7);
    OnNextModalOf<COhHellRulesDlg>([](COhHellRulesDlg* dlg) { dlg->reject(); });
    m_frame->OnCommand(ID_RULES_OHHELL);
    // Opening the dialog does not repair the stored values; the 40 stays until OK writes 13 over
    // it.
    EXPECT_EQ(ReadRegDword(kOhHellKey, "EndingCards", 0), 40u);
    OnNextModalOf<COhHellRulesDlg>([](COhHellRulesDlg* dlg) { dlg->accept(); });
    m_frame->OnCommand(ID_RULES_OHHELL);
    EXPECT_EQ(ReadRegDword(kOhHellKey, "StartingCards", 0), 1u);
    EXPECT_EQ(ReadRegDword(kOhHellKey, "EndingCards", 0), 13u);
    EXPECT_EQ(ReadRegDword(kOhHellKey, "ZeroOptions", 0), 1u);
}

TEST_F(OhHellTableTest, ReadOnlyRulesDialogShowsTheValuesAndChangesNothing)
{
    const COhHellRules given{7, 2, 1};
    COhHellRulesDlg dlg(m_frame.get(), given, true);
    for (int id : {1088, 1089, 1090, 1091})
        EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
    EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1088))->currentText(), "7");
    EXPECT_EQ(static_cast<QComboBox*>(dlg.Control(1089))->currentText(), "2");
    EXPECT_TRUE(static_cast<QRadioButton*>(dlg.Control(1091))->isChecked());
    // A disabled box can still be changed from code. The selection moves to 1, yet Rules() must go
    // on giving the 7 it was built with.
    static_cast<QComboBox*>(dlg.Control(1088))->setCurrentIndex(0);
    dlg.accept();
    EXPECT_EQ(dlg.Rules(), given);
}

// Totals set through a saved engine block: the sheet marks every seat at the top.
TEST(OhHellScoreSheet, MarksEveryTotalTiedAtTheTop)
{
    struct Case
    {
        int totals[4];
        bool leading[4];
    } cases[] = {
        {{30, 12, 30, 5}, {true, false, true, false}},
        {{0, 0, 0, 0}, {true, true, true, true}},
        {{1, 2, 3, 4}, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        CRandom random(3);
        CDeck deck(random);
        COhHellEngine engine(deck, random);
        const SeatRecord seats[4] = {{"Ann", 20, -1}, {"", 3, 3}, {"", 4, 4}, {"", 5, 5}};
        engine.SetupPlayers(seats);
        engine.SetRules(COhHellRules{5, 5, 0});
        engine.Deal(0);
        // Seat 2 alone bids, so the sheet has to show -1 for a seat that has not.
        engine.SetBid(2, 3);
        std::vector<uint8_t> block = game_test::SaveBytes(engine);
        // The totals start at byte 32 of the engine block, four bytes a seat, so seat 2's lies at
        // 40.
        for (int s = 0; s < 4; ++s)
            game_test::PutInt32(block, 32 + 4 * static_cast<size_t>(s), c.totals[s]);
        CBlockReader in(block);
        ASSERT_TRUE(engine.Load(in));
        OhHellScoreLine lines[4];
        OhHellScoreSheet(engine, lines);
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(lines[s].total, c.totals[s]);
            EXPECT_EQ(lines[s].leading, c.leading[s]) << s;
        }
        EXPECT_EQ(lines[0].name, "Ann");
        EXPECT_EQ(lines[2].bid, 3);
        EXPECT_EQ(lines[1].bid, -1);
    }
}

TEST_F(OhHellTableTest, ScoreSheetIsFixedInSizeWithOkAtTheBottomAndTiesInBlue)
{
    SetRules(2, 2);
    // Runs when the table comes to show its score sheet, while the engine still holds the finished
    // hand's totals.
    onScoreSheet = [this] {
        COhHellScoreDlg dlg(m_frame.get(), m_table->Engine(), false);
        EXPECT_EQ(dlg.size(), QSize(480, 250));
        QPushButton* ok = dlg.OkButton();
        EXPECT_EQ(ok->x(), 240 - ok->width() / 2);
        EXPECT_EQ(ok->y() + ok->height(), 205);
        // Rows of the leaders are written in blue, the others in black.
        const QImage image = dlg.grab().toImage();
        OhHellScoreLine lines[4];
        OhHellScoreSheet(m_table->Engine(), lines);
        for (int s = 0; s < 4; ++s) {
            bool blue = false, black = false;
            for (int y = 40 + 30 * s; y < 62 + 30 * s; ++y)
                for (int x = 380; x < 440; ++x) {
                    const QColor c = image.pixelColor(x, y);
                    // Wide limits for each colour allow for the blended edges of the letters; one
                    // matching pixel in the row is enough.
                    blue = blue || (c.blue() > 150 && c.red() < 80 && c.green() < 80);
                    black = black || (c.red() < 60 && c.green() < 60 && c.blue() < 60);
                }
            EXPECT_EQ(blue, lines[s].leading) << s;
            EXPECT_EQ(black, !lines[s].leading) << s;
        }
    };
    m_frame->OnCommand(ID_NEW_OHHELL);
    PlayOn([this] { return scoreSheets > 0; });
    EXPECT_EQ(scoreSheets, 1);
    m_table->EndGame();
}

TEST(OhHellRemotePlayer, ReadsTheRulesMessageAndHandsBackAnythingElse)
{
    // A window of an earlier test left its pumping taker behind; take frames plainly.
    CRemotePlayer::SetTaker([](CMessageQueue& q, uint8_t* frame) { q.Get(frame); });
    CMessageQueue queue;
    COhHellRemotePlayer reader(&queue);
    auto put = [&](const NetMessage& m) {
        const NetFrame frame = EncodeNetMessage(m);
        queue.Put(frame.data());
    };
    put(MakeRules(MSG_OHHELL_RULES, {3, 9, 1}));
    put(MakeRules(MSG_HEARTS_RULES, {100, 1, 1, 0, 0, 0, 1, 0}));
    int a = -1, b = -1, z = -1;
    EXPECT_EQ(reader.ReceiveRules(&a, &b, &z), 0);
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 9);
    EXPECT_EQ(z, 1);
    // The frame belongs to another game, so its type comes back instead of 0 and the numbers read
    // before stay.
    EXPECT_EQ(reader.ReceiveRules(&a, &b, &z), MSG_HEARTS_RULES);
    EXPECT_EQ(a, 3);
}

} // namespace
