/*
 * Drives the Euchre rules, score and suit dialogs as a user would, and checks the text of the
 * score sheet and the reading of rules from a message queue. A modal dialog blocks its caller, so
 * each test registers a handler first, and the handler inspects and closes the dialog while it is
 * open. Results are then read from the registry, the dialog or variables the handler filled. The
 * score sheet tests reach a chosen hand result by editing an engine's saved block and loading it
 * again.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

#include "cards/Block.h"
#include "dialogs/CardDialogsLayout.h"
#include "euchre_table_fixture.h"
#include "frame/frame_fixture.h"
#include "games/euchre/EuchreDialogs.h"
#include "games/euchre/EuchreRemotePlayer.h"
#include "gfx/TablePictures.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"

using namespace vantrell_test;

namespace {

TEST_F(EuchreTableTest, ChangeRulesShowsWhatIsStoredAndWritesWhatOkGives)
{
    // Team play off, 50 points and 28 cards: the handler expects an unchecked box, the text "50"
    // and button 1058 chosen.
    SetRules(0, 50, 28);
    bool shown = false;
    OnNextModalOf<CEuchreRulesDlg>([&](CEuchreRulesDlg* dlg) {
        shown = static_cast<QRadioButton*>(dlg->Control(1058))->isChecked() &&
                !static_cast<QCheckBox*>(dlg->Control(1060))->isChecked() &&
                static_cast<QLineEdit*>(dlg->Control(1008))->text() == "50";
        static_cast<QCheckBox*>(dlg->Control(1060))->setChecked(true);
        static_cast<QRadioButton*>(dlg->Control(1059))->setChecked(true);
        // 10000 is the highest score the dialog accepts.
        static_cast<QLineEdit*>(dlg->Control(1008))->setText("10000");
        dlg->accept();
    });
    m_frame->OnCommand(ID_RULES_EUCHRE);
    EXPECT_TRUE(shown);
    // The fallback is 0, so a value that was never written would fail each of these three checks.
    EXPECT_EQ(ReadRegDword(kEuchreKey, "TeamPlay", 0), 1u);
    EXPECT_EQ(ReadRegDword(kEuchreKey, "WinningScore", 0), 10000u);
    EXPECT_EQ(ReadRegDword(kEuchreKey, "DeckSize", 0), 24u);
}

TEST_F(EuchreTableTest, RulesDialogRefusesScoresOutOfRangeAlsoWhenReadOnly)
{
    for (bool readOnly : {false, true})
        for (const char* typed : {"", "abc", "0", "10001"}) {
            SCOPED_TRACE(typed);
            CEuchreRulesDlg dlg(m_frame.get(), EuchreRules{}, readOnly);
            static_cast<QLineEdit*>(dlg.Control(1008))->setText(QString::fromLatin1(typed));
            QString text;
            // The answer has to be arranged before accept(), which opens the message box and waits
            // for it.
            AnswerNextBox(Qt::Key_Return, &text);
            dlg.accept();
            EXPECT_EQ(text, "Only scores between 1 and 10000 are allowed.");
            EXPECT_NE(dlg.result(), QDialog::Accepted);
        }
    CEuchreRulesDlg readOnly(m_frame.get(), EuchreRules{}, true);
    // A read-only dialog disables the score field, the team play box and all three deck size
    // buttons.
    for (int id : {1008, 1060, 1057, 1058, 1059})
        EXPECT_FALSE(readOnly.Control(id)->isEnabled()) << id;

    OnNextModalOf<CEuchreRulesDlg>([](CEuchreRulesDlg* dlg) { dlg->reject(); });
    m_frame->OnCommand(ID_RULES_EUCHRE);
    EXPECT_EQ(ReadRegDword(kEuchreKey, "WinningScore", 0), 10u); // the default, written back
}

// An engine after a hand with the given tricks, maker and lone flag, scored.
struct HandEnd
{
    bool team;
    int maker;
    bool alone;
    // Tricks by seat; partners are seats 0 and 2, and seats 1 and 3.
    int tricks[4];
    const char* summary;
};

// Holds an engine that Load brings to the end of a chosen hand without playing it.
class EuchreScoreSheetTest : public ::testing::Test
{
protected:
    EuchreScoreSheetTest() : random(5), deck(random), engine(deck, random) {}

    // Field offsets of the engine block.
    static constexpr size_t kTotals = 12, kTricks = 44, kMaker = 7044, kAlone = 7048,
                            kTeamPlay = 7052;

    // Deals a hand to get a valid block, overwrites the result fields and loads it back, so the
    // engine still checks the values. Without totals, the totals saved after the deal stay. The
    // hand is not scored here; a test that needs the points calls ScoreHand itself.
    void Load(const HandEnd& h, const int totals[4] = nullptr)
    {
        SeatRecord seats[4] = {{"Ann", 20, -1}, {"Bo", 21, -1}, {"Cy", 22, -1}, {"Di", 23, -1}};
        engine.SetupPlayers(seats);
        engine.Deal(0);
        CBlockWriter w;
        engine.Save(w);
        std::vector<uint8_t> b = w.Bytes();
        // Stores an integer low byte first: a maker of 3 becomes the bytes 3, 0, 0, 0. The
        // unsigned cast keeps the shift well defined for negative values too.
        auto put = [&](size_t at, int32_t v) {
            for (int i = 0; i < 4; ++i)
                b[at + static_cast<size_t>(i)] =
                    static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        };
        for (int s = 0; s < 4; ++s) {
            // Four bytes per seat, so seat 2's tricks are at 44 + 8 = 52.
            put(kTricks + 4 * static_cast<size_t>(s), h.tricks[s]);
            if (totals)
                put(kTotals + 4 * static_cast<size_t>(s), totals[s]);
        }
        put(kMaker, h.maker);
        put(kAlone, h.alone ? 1 : 0);
        put(kTeamPlay, h.team ? 1 : 0);
        CBlockReader in(b);
        ASSERT_TRUE(engine.Load(in));
    }

    CRandom random;
    CDeck deck;
    CEuchreEngine engine;
};

TEST_F(EuchreScoreSheetTest, SummaryLineNamesTheMakersResult)
{
    // The side's tricks decide the wording. In the third case Cy has 1 and partner Ann 2, together
    // 3, which makes the bid; in the fifth Ann's 2 and Cy's 0 fall short. A pair is named lower
    // seat first, whichever of the two is maker.
    const HandEnd cases[] = {
        {true, 1, false, {0, 3, 0, 2}, "Bo and Di marched, getting two points."},
        {true, 0, true, {5, 0, 0, 0}, "Ann marched alone, scoring four points."},
        {true, 2, false, {2, 1, 1, 1}, "Ann and Cy scored one point for making bid."},
        {true, 3, true, {1, 0, 0, 4}, "Di scored one point alone for making bid."},
        {true, 0, true, {2, 2, 0, 1}, "Ann was euchred, giving opponents two points."},
        {true, 3, false, {2, 1, 2, 0}, "Bo and Di were euchred, giving opponents two points."},
        {false, 2, false, {0, 0, 5, 0}, "Cy marched, getting four points."},
        {false, 1, false, {1, 3, 1, 0}, "Bo scored one point for making bid."},
        {false, 3, false, {1, 1, 1, 2}, "Di was euchred, giving all opponents two points."},
    };
    for (const HandEnd& h : cases) {
        SCOPED_TRACE(h.summary);
        Load(h);
        engine.ScoreHand();
        const EuchreScoreSheet sheet = MakeEuchreScoreSheet(engine);
        EXPECT_EQ(sheet.summary, QString::fromLatin1(h.summary));
        EXPECT_EQ(sheet.rows, h.team ? 2 : 4);
        if (h.team) {
            EXPECT_EQ(sheet.names[1], "Bo and Di");
            // A team row adds both partners: in the first case row 1 shows 3 + 2 = 5.
            EXPECT_EQ(sheet.tricks[h.maker % 2], h.tricks[h.maker % 2] + h.tricks[h.maker % 2 + 2]);
        }
    }
}

TEST_F(EuchreScoreSheetTest, LeadingTotalsAreMarkedEveryTie)
{
    // ScoreHand is not called, so the sheet gets these totals as they stand. Without teams both
    // seats with 8 are marked.
    const int totals[4] = {8, 8, 3, 5};
    Load({false, 0, false, {3, 1, 1, 0}, ""}, totals);
    const EuchreScoreSheet individual = MakeEuchreScoreSheet(engine);
    EXPECT_EQ(std::vector<bool>(individual.marked, individual.marked + 4),
              (std::vector<bool>{true, true, false, false}));
    // Team totals are in the first two entries; when they are level, neither team is marked.
    const int level[4] = {6, 6, 0, 0};
    Load({true, 0, false, {3, 1, 1, 0}, ""}, level);
    const EuchreScoreSheet team = MakeEuchreScoreSheet(engine);
    EXPECT_FALSE(team.marked[0]);
    EXPECT_FALSE(team.marked[1]);
}

TEST_F(EuchreTableTest, ScoreSheetRunsWithItsOkButtonInPlace)
{
    CRandom random(5);
    CDeck deck(random);
    CEuchreEngine engine(deck, random);
    SeatRecord seats[4] = {{"Ann", 20, -1}, {"B", 0, 0}, {"C", 1, 1}, {"D", 2, 2}};
    engine.SetupPlayers(seats);
    QRect ok;
    QSize size;
    // The handler must be set before the dialog is constructed, because the constructor itself
    // runs it: size and ok are filled by the time it returns.
    OnNextModalOf<CEuchreScoreDlg>([&](CEuchreScoreDlg* dlg) {
        ok = dlg->OkButton()->geometry();
        size = dlg->size();
        dlg->OkButton()->click();
    });
    CEuchreScoreDlg dlg(m_frame.get(), engine, m_frame.get());
    EXPECT_EQ(size, QSize(515, 250));
    EXPECT_NEAR(ok.center().x(), 240, 1);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added to get the edge.
    EXPECT_EQ(ok.bottom() + 1, 215);
}

// Trump turned in hearts: the aces of the three other suits, a click where the ace of
// hearts would lie does nothing, a click on an ace names its suit, "Pass" passes.
TEST_F(EuchreTableTest, SuitChooserLeavesOutTheTurnedSuit)
{
    const DisplayScale s = g_pictures.scale;
    // Gives the middle of a suit's ace, used both to read its pixel and to click on it.
    auto centre = [&](int suit) {
        const TableRect r = SuitAceRect(s, suit);
        return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    };
    for (int suit : {kClubs, kDiamonds, kSpades}) {
        CEuchreSuitDlg dlg(kHearts, m_frame.get());
        bool stayed = false;
        QColor atHearts, atSuit, grey;
        OnNextModalOf<CEuchreSuitDlg>([&](CEuchreSuitDlg* d) {
            EXPECT_EQ(d->PassButton()->text(), "Pass");
            // The picture is taken before any click, while the dialog is sure to be open.
            const QImage image = d->Surface()->BackBuffer().Image();
            atHearts = image.pixelColor(centre(kHearts));
            atSuit = image.pixelColor(centre(suit));
            // A pixel near the corner gives the background colour. The place for hearts must match
            // it and an ace must not.
            grey = image.pixelColor(2, 2);
            QTest::mouseClick(d, Qt::LeftButton, {}, centre(kHearts));
            // Read between the two clicks, to show that the first one did not close the dialog.
            stayed = d->isVisible();
            QTest::mouseClick(d, Qt::LeftButton, {}, centre(suit));
        });
        EXPECT_EQ(dlg.exec(), IDOK);
        EXPECT_TRUE(stayed);
        EXPECT_EQ(dlg.GetSuit(), suit);
        EXPECT_EQ(atHearts, grey);
        EXPECT_NE(atSuit, grey);
    }
    CEuchreSuitDlg pass(kSpades, m_frame.get());
    OnNextModalOf<CEuchreSuitDlg>([](CEuchreSuitDlg* d) { d->PassButton()->click(); });
    EXPECT_EQ(pass.exec(), IDCANCEL);
    // Passing leaves the suit at -1, so no suit is mistaken for a choice.
    EXPECT_EQ(pass.GetSuit(), -1);
}

TEST(EuchreRemotePlayer, ReceivesTheRulesOrReportsWhatCameInstead)
{
    // The taker is static, so it applies to every remote player and not just this reader. This one
    // takes a frame straight from the queue.
    CRemotePlayer::SetTaker([](CMessageQueue& q, uint8_t* frame) { q.Get(frame); });
    CMessageQueue queue;
    CEuchreRemotePlayer reader(&queue);
    const NetFrame rules = EncodeNetMessage(MakeRules(MSG_EUCHRE_RULES, {15, 0, 24}));
    queue.Put(rules.data());
    // Each starting value differs from the one sent, so a value left unwritten would show.
    int score = 0, team = 1, deck = 0;
    ASSERT_EQ(reader.ReceiveRules(&score, &team, &deck), 0);
    EXPECT_EQ(score, 15);
    EXPECT_EQ(team, 0);
    EXPECT_EQ(deck, 24);
    const NetFrame other = EncodeNetMessage(MakeEmpty(MSG_GO));
    queue.Put(other.data());
    // A return of 0 means the rules arrived; any other message is reported by its own type.
    EXPECT_EQ(reader.ReceiveRules(&score, &team, &deck), MSG_GO);
}

} // namespace
