#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "games/thirtyone/ThirtyOneDialogs.h"
#include "games/thirtyone/ThirtyOneRemotePlayer.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"
#include "thirtyone_table_fixture.h"

using namespace vantrell_test;

namespace {

TEST_F(ThirtyOneTableTest, RulesDialogTakesAmountsFromOneToTenThousandAndBothBlitzRules)
{
    struct Case
    {
        const char* typed;
        bool accepted;
    } cases[] = {{"abc", false}, {"0", false}, {"10001", false},
                 {"-5", false},  {"1", true},  {"10000", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CThirtyOneRulesDlg dlg(m_frame.get(), 3, 0, false);
        static_cast<QLineEdit*>(dlg.Control(1064))->setText(QString::fromLatin1(c.typed));
        static_cast<QRadioButton*>(dlg.Control(1065))->setChecked(true);
        QString text;
        if (!c.accepted)
            AnswerNextBox(Qt::Key_Return, &text);
        dlg.accept();
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        if (c.accepted) {
            EXPECT_EQ(dlg.StartingAmount(), QString::fromLatin1(c.typed).toInt());
            EXPECT_EQ(dlg.BlitzOption(), 1);
        } else {
            EXPECT_EQ(text, "Only scores between 1 and 10000 are allowed.");
        }
    }
    // Opening shows the values; read-only leaves only OK and Cancel.
    for (int option : {0, 1, 5}) {
        CThirtyOneRulesDlg dlg(m_frame.get(), 12, option, true);
        EXPECT_EQ(dlg.windowTitle(), "31 Rules");
        EXPECT_EQ(static_cast<QLineEdit*>(dlg.Control(1064))->text(), "12");
        EXPECT_EQ(static_cast<QRadioButton*>(dlg.Control(1066))->isChecked(), option == 0);
        EXPECT_EQ(static_cast<QRadioButton*>(dlg.Control(1065))->isChecked(), option != 0);
        for (int id : {1064, 1065, 1066})
            EXPECT_FALSE(dlg.Control(id)->isEnabled()) << id;
    }
    // Placed over the middle of the table at its laid-out size, not at a default one.
    for (const int width : {640, 1024}) {
        MakeFrame(width);
        CThirtyOneRulesDlg dlg(m_frame.get(), 12, 0, false);
        const QPoint centre = m_frame->frameGeometry().center();
        EXPECT_EQ(dlg.size(), dlg.sizeHint()) << width;
        EXPECT_LE((dlg.frameGeometry().center() - centre).manhattanLength(), 4)
            << width << ": " << dlg.frameGeometry().x() << "," << dlg.frameGeometry().y();
    }
}

// The sheet's rows: seats in the game or just out, charged seats red, "Out" for a seat that
// has just gone out, the footer by whether anybody lost.
TEST_F(ThirtyOneTableTest, ScoreSheetListsTheSeatsInAndJustOutWithTheLosersInRed)
{
    CMainFrame& f = *m_frame;
    SetRules(1);
    f.OnCommand(ID_NEW_THIRTYONE);
    CThirtyOneEngine& e = Engine();
    const CCard cA(kClubs, kAce), cK(kClubs, kKing), dA(kDiamonds, kAce), dK(kDiamonds, kKing);
    auto texts = [&] {
        std::vector<QString> out;
        for (const ThirtyOneScoreText& t : ThirtyOneScoreSheet(e))
            out.push_back(t.text + (t.red ? "*" : ""));
        return out;
    };
    // All four tie: nobody is charged.
    Rig({{cA}, {dA}, {CCard(kSpades, kAce)}, {CCard(kHearts, kAce)}}, CCard(kClubs, kTwo));
    e.ChargeLosers(0, true);
    std::vector<QString> rows = texts();
    ASSERT_EQ(rows.size(), 2u + 12u + 1u);
    EXPECT_EQ(rows[0], "Points");
    EXPECT_EQ(rows[1], "Amount Left");
    EXPECT_EQ(rows[3], "11");
    EXPECT_EQ(rows[4], "1");
    EXPECT_EQ(rows.back(), "The game resulted in a draw.");
    // Seat 2 loses twice: "Out" and red, then no longer listed.
    for (int hand = 0; hand < 2; ++hand) {
        Rig({{cA, cK},
             {dA, dK},
             {CCard(kSpades, kTwo)},
             {CCard(kHearts, kAce), CCard(kHearts, kKing)}},
            CCard(kClubs, kTwo));
        e.ChargeLosers(0, true);
    }
    rows = texts();
    ASSERT_EQ(rows.size(), 2u + 12u + 1u);
    EXPECT_EQ(rows[8], QString::fromStdString(e.GetPlayer(2)->GetName()) + "*");
    EXPECT_EQ(rows[9], "2*");
    EXPECT_EQ(rows[10], "Out*");
    EXPECT_EQ(rows.back(), "Losers are displayed in red.");
    e.MarkOutPlayers();
    e.Deal(0);
    EXPECT_EQ(texts().size(), 2u + 9u + 1u);
}

TEST_F(ThirtyOneTableTest, ScoreSheetButtonsTimerAndEscapeFollowWhoIsStillIn)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_THIRTYONE);
    CThirtyOneEngine& e = Engine();
    const bool none[4] = {false, false, false, false};
    const bool seat3[4] = {false, false, false, true};
    {
        // The human still in: OK alone in the middle, no timer.
        CThirtyOneScoreDlg dlg(&f, e, none, false, false);
        EXPECT_EQ(dlg.size(), QSize(350, 250));
        EXPECT_TRUE(dlg.QuitButton()->isHidden());
        EXPECT_EQ(dlg.OkButton()->x() + dlg.OkButton()->width() / 2, 175);
        EXPECT_EQ(dlg.OkButton()->geometry().bottom() + 1, 205);
        EXPECT_FALSE(dlg.ClosesItself());
        dlg.reject(); // Escape is OK here
        EXPECT_EQ(dlg.Result(), 0);
    }
    // The human out: charge seat 0 until it is.
    while (e.IsActive(0)) {
        Rig({{CCard(kClubs, kTwo)},
             {CCard(kDiamonds, kAce)},
             {CCard(kSpades, kAce)},
             {CCard(kHearts, kAce)}},
            CCard(kClubs, kThree));
        e.ChargeLosers(0, true);
    }
    {
        CThirtyOneScoreDlg dlg(&f, e, none, false, false);
        EXPECT_FALSE(dlg.QuitButton()->isHidden());
        EXPECT_EQ(dlg.OkButton()->x() + dlg.OkButton()->width() / 2, 100);
        EXPECT_EQ(dlg.QuitButton()->x() + dlg.QuitButton()->width() / 2, 250);
        dlg.reject(); // Escape chooses "Quit Game" while it is shown
        EXPECT_EQ(dlg.Result(), 1);
    }
    {
        // On a guest: OK alone, and never a timer.
        CThirtyOneScoreDlg dlg(&f, e, seat3, true, false);
        EXPECT_TRUE(dlg.QuitButton()->isHidden());
        EXPECT_FALSE(dlg.ClosesItself());
    }
    {
        // The coordinator with a guest: the sheet closes itself so the others go on.
        CThirtyOneScoreDlg dlg(&f, e, seat3, false, false);
        EXPECT_TRUE(dlg.QuitButton()->isHidden());
        EXPECT_TRUE(dlg.ClosesItself());
        QTimer* timer = dlg.findChild<QTimer*>();
        ASSERT_NE(timer, nullptr);
        EXPECT_EQ(timer->interval(), CThirtyOneScoreDlg::kCloseAfterMs);
        EXPECT_TRUE(timer->isActive());
        timer->setInterval(10); // the same timer, sooner
        EXPECT_EQ(dlg.exec(), 0);
    }
}

TEST(ThirtyOneRemotePlayerTest, RulesAndMovesAreReadByTypeAndAnythingElseReturned)
{
    // A window of an earlier test left its pumping taker behind; take frames plainly.
    CRemotePlayer::SetTaker([](CMessageQueue& q, uint8_t* frame) { q.Get(frame); });
    CMessageQueue queue;
    CThirtyOneRemotePlayer reader(&queue);
    auto put = [&](const NetMessage& m) { queue.Put(EncodeNetMessage(m).data()); };
    int points = -1, blitz = -1;
    put(MakeRules(MSG_THIRTYONE_RULES, {5, 1}));
    EXPECT_EQ(reader.ReceiveRules(&points, &blitz), 0);
    EXPECT_EQ(points, 5);
    EXPECT_EQ(blitz, 1);
    put(MakeRules(MSG_WHIST_RULES, {7, 1}));
    EXPECT_EQ(reader.ReceiveRules(&points, &blitz), MSG_WHIST_RULES);

    const CCard c(kDiamonds, kNine);
    struct Case
    {
        NetMessage message;
        int result;
        CCard card;
        bool took;
    } cases[] = {
        {MakeCard(MSG_CARD, c, 2), 0, c, false},     {MakeCard(MSG_DRAW, c), 0, c, false},
        {MakeCard(MSG_TAKE_DISCARD, c), 0, c, true}, {MakeEmpty(MSG_KNOCK), 0, kEmptyCard, false},
        {MakeEmpty(MSG_GO), MSG_GO, c, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.message.type);
        put(k.message);
        CCard card = c;
        int value = -1;
        bool took = true;
        EXPECT_EQ(reader.ReceiveMove(&card, &value, &took), k.result);
        EXPECT_EQ(card, k.card);
        EXPECT_EQ(took, k.took);
        if (k.message.type == MSG_CARD) {
            EXPECT_EQ(value, 2);
        }
    }
}

} // namespace
