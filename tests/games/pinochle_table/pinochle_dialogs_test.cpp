#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "games/pinochle/PinochleDialogs.h"
#include "games/pinochle/PinochleRemotePlayer.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"
#include "pinochle_table_fixture.h"

using namespace vantrell_test;

namespace {

// Switching the game type shows the stored score of that type, not what was typed for
// the other; the count exists only for Partnership Auction; OK writes what it gives.
TEST_F(PinochleTableTest, RulesDialogShowsEachTypesOwnScoreAndWritesWhatOkGives)
{
    WriteRegDword(kPinochleKey, "GameType", 1);
    WriteRegDword(kPinochleKey, "WinningAuctionScore", 1200);
    WriteRegDword(kPinochleKey, "WinningDoublePackScore", 6000);
    WriteRegDword(kPinochleKey, "Count", 0);
    QString auctionShown, doublePackShown, backShown;
    bool countHidden = false, originalChecked = false;
    OnNextModalOf<CPinochleRulesDlg>([&](CPinochleRulesDlg* dlg) {
        auto* score = static_cast<QLineEdit*>(dlg->Control(1008));
        auctionShown = score->text();
        originalChecked = static_cast<QRadioButton*>(dlg->Control(1084))->isChecked();
        score->setText("999");
        static_cast<QRadioButton*>(dlg->Control(1087))->click();
        doublePackShown = score->text();
        countHidden = dlg->Control(1089)->isHidden();
        static_cast<QRadioButton*>(dlg->Control(1086))->click();
        backShown = score->text();
        static_cast<QRadioButton*>(dlg->Control(1087))->click();
        score->setText("7500");
        dlg->accept();
    });
    m_frame->OnCommand(ID_RULES_PINOCHLE);
    EXPECT_EQ(auctionShown, "1200");
    EXPECT_TRUE(originalChecked);
    EXPECT_EQ(doublePackShown, "6000");
    EXPECT_TRUE(countHidden);
    EXPECT_EQ(backShown, "1200");
    EXPECT_EQ(ReadRegDword(kPinochleKey, "GameType", 0), 2u);
    EXPECT_EQ(ReadRegDword(kPinochleKey, "WinningDoublePackScore", 0), 7500u);
    EXPECT_EQ(ReadRegDword(kPinochleKey, "WinningAuctionScore", 0), 1200u);
    EXPECT_EQ(ReadRegDword(kPinochleKey, "Count", 1), 0u);
}

TEST_F(PinochleTableTest, RulesDialogTakesScoresFrom100To100000Only)
{
    struct Case
    {
        const char* typed;
        bool accepted;
    };
    for (const Case& c : {Case{"99", false}, Case{"100001", false}, Case{"", false},
                          Case{"abc", false}, Case{"100", true}, Case{"100000", true}}) {
        SCOPED_TRACE(c.typed);
        CPinochleRulesDlg dlg(m_frame.get(), PinochleRules{}, false);
        static_cast<QLineEdit*>(dlg.Control(1008))->setText(QString::fromLatin1(c.typed));
        QString text;
        if (!c.accepted)
            AnswerNextBox(Qt::Key_Return, &text);
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        if (!c.accepted)
            EXPECT_EQ(text, "Only scores between 100 and 100000 are allowed.");
        else
            EXPECT_EQ(dlg.Rules().auctionScore, QString::fromLatin1(c.typed).toInt());
    }
    // Read-only: every control off, and OK or Cancel close it.
    CPinochleRulesDlg readOnly(m_frame.get(), PinochleRules{}, true);
    for (int id : {1086, 1087, 1008, 1084, 1085})
        EXPECT_FALSE(readOnly.Control(id)->isEnabled()) << id;
    readOnly.accept();
    EXPECT_EQ(readOnly.result(), QDialog::Accepted);
    // Cancel keeps what was stored.
    OnNextModalOf<CPinochleRulesDlg>([](CPinochleRulesDlg* dlg) { dlg->reject(); });
    m_frame->OnCommand(ID_RULES_PINOCHLE);
    EXPECT_EQ(ReadRegDword(kPinochleKey, "WinningAuctionScore", 0), 1000u);
}

// The list runs from the high bid + 10 (the minimum first) to 2000; past 2000 it is empty
// and Bid passes; Pass passes; Escape does nothing.
TEST_F(PinochleTableTest, BidDialogListsTheAllowedBids)
{
    struct Case
    {
        int highBid, gameType;
        const char* first;
        int entries;
    };
    for (const Case& c :
         {Case{-1, 1, "150", 186}, Case{-1, 2, "500", 151}, Case{500, 2, "510", 150},
          Case{1990, 1, "2000", 1}, Case{2000, 1, "", 0}, Case{2010, 2, "", 0}}) {
        SCOPED_TRACE(c.highBid);
        CPinochleBidDlg dlg(m_frame.get(), c.highBid, c.gameType);
        EXPECT_EQ(dlg.List()->count(), c.entries);
        EXPECT_EQ(dlg.List()->currentText(), QString::fromLatin1(c.first));
        QTimer::singleShot(0, dlg.BidButton(), &QPushButton::click);
        EXPECT_EQ(dlg.exec(), QString::fromLatin1(c.first).toInt());
    }
    CPinochleBidDlg dlg(m_frame.get(), -1, 1);
    dlg.List()->setCurrentIndex(3);
    QTimer::singleShot(0, &dlg, [&] {
        QTest::keyClick(&dlg, Qt::Key_Escape);
        EXPECT_TRUE(dlg.isVisible());
        dlg.BidButton()->click();
    });
    EXPECT_EQ(dlg.exec(), 180);
    QTimer::singleShot(0, dlg.PassButton(), &QPushButton::click);
    EXPECT_EQ(dlg.exec(), 0);
}

// The score sheet: the bid shows on the bidders' row only, the meld counts only for a
// side that took counters, and the higher total is marked.
TEST(PinochleScoreSheet, RowsShowTheBidTheMeldThatCountedAndTheLeader)
{
    CRandom random(5);
    CDeck deck(random);
    CPinochleEngine e(deck, random);
    SeatRecord seats[4] = {{"Ann", 20, -1}, {"Bob", 21, -1}, {"Cy", 22, -1}, {"Di", 23, -1}};
    e.SetupGame(seats);
    PinochleApplyRules(e, PinochleRules{});
    e.Deal(0);
    e.SetBid(1, 250);
    PinochleNameTrump(e, kHearts);
    e.SetMeld(0, 60);
    e.SetMeld(1, 100);
    e.SetMeld(2, 0);
    e.SetMeld(3, 40);
    // Whoever takes the tricks: a side's meld counts only when it took counters.
    for (int trick = 0; trick < 12; ++trick) {
        e.StartTrick(1);
        for (int i = 0; i < 4; ++i) {
            const int seat = (1 + i) % 4;
            ASSERT_TRUE(e.PlayCard(seat, e.ChooseCard(seat)));
        }
        e.EndTrick();
    }
    e.ScoreHand();
    PinochleScoreRow rows[2];
    PinochleScoreSheet(e, rows);
    EXPECT_EQ(rows[0].bid, -1);
    EXPECT_EQ(rows[1].bid, 250);
    EXPECT_EQ(rows[0].won + rows[1].won, 250);
    EXPECT_EQ(rows[0].meld, rows[0].won > 0 ? 60 : 0);
    EXPECT_EQ(rows[1].meld, rows[1].won > 0 ? 140 : 0);
    EXPECT_EQ(rows[0].names, "Ann and Cy");
    EXPECT_EQ(rows[1].names, "Bob and Di");
    EXPECT_EQ(rows[0].marked, rows[0].total > rows[1].total);
    EXPECT_EQ(rows[1].marked, rows[1].total > rows[0].total);
    EXPECT_FALSE(rows[0].marked && rows[1].marked);
}

// The guest's rules reader takes the three values of the rules message and hands any
// other type back; its hand reader takes counts up to the deck's copies.
TEST_F(PinochleTableTest, RemoteReaderTakesTheRulesAndHandCounts)
{
    CMessageQueue queue;
    CPinochleRemotePlayer reader(&queue);
    auto put = [&](const NetMessage& m) {
        const NetFrame f = EncodeNetMessage(m);
        queue.Put(f.data());
    };
    put(MakeRules(MSG_PINOCHLE_RULES, {2, 6000, 1}));
    int type = 0, score = 0, count = 0;
    EXPECT_EQ(reader.ReceiveRules(&type, &score, &count), 0);
    EXPECT_EQ(type, 2);
    EXPECT_EQ(score, 6000);
    EXPECT_EQ(count, 1);
    put(MakeEmpty(MSG_GO));
    EXPECT_EQ(reader.ReceiveRules(&type, &score, &count), MSG_GO);

    uint8_t hand[52] = {};
    hand[kSpades * 13 + kQueen] = 4;
    int counts[52];
    put(MakeHand(2, hand));
    EXPECT_EQ(reader.ReceiveHandCounts(counts, 4), 2);
    EXPECT_EQ(counts[kSpades * 13 + kQueen], 4);
    put(MakeHand(2, hand));
    EXPECT_EQ(reader.ReceiveHandCounts(counts, 2), -MSG_BAD_FRAME);
    // The other games' reader keeps refusing more than one of a card.
    put(MakeHand(2, hand));
    CRemotePlayer plain(&queue);
    EXPECT_EQ(plain.ReceiveHand(counts), -MSG_BAD_FRAME);
}

} // namespace
