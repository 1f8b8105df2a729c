/*
 * Checks the Spades dialogs and score sheet against stored rules and a real engine. The rules
 * dialog is opened through the frame's command and judged by the registry values left behind, or
 * built directly to test refusals. The bid dialog is built on an engine that already has its
 * players, rules, deal and partner's bid. For the sheet, the computer plays a whole hand, and the
 * texts are then looked up by position and compared with the engine's own numbers.
 */
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "games/spades/SpadesDialogs.h"
#include "spades_table_fixture.h"

using namespace vantrell_test;

namespace {

TEST_F(SpadesTableTest, ChangeRulesShowsTheStoredValuesAndWritesWhatOkGives)
{
    // In order: team play, winning score, minimum bid, nil and spade on first. The last is not
    // touched in the dialog and must come back as 1.
    SetRules(1, 250, 2, 1, 1);
    bool shown = false;
    // The handler is set before the command that opens the dialog, because it has to act while the
    // dialog is up. Its checks are gathered in one flag, which also stays false if no dialog
    // appears.
    OnNextModalOf<CSpadesRulesDlg>([&](CSpadesRulesDlg* dlg) {
        shown = static_cast<QLineEdit*>(dlg->Control(1008))->text() == "250" &&
                static_cast<QCheckBox*>(dlg->Control(1026))->isChecked() &&
                static_cast<QCheckBox*>(dlg->Control(1048))->isChecked() &&
                static_cast<QRadioButton*>(dlg->Control(1049))->isChecked() &&
                static_cast<QRadioButton*>(dlg->Control(1046))->isChecked();
        // Passing needs a partner: without team play it is stored as nil without passing.
        static_cast<QCheckBox*>(dlg->Control(1026))->setChecked(false);
        static_cast<QRadioButton*>(dlg->Control(1047))->setChecked(true);
        // Takes the minimum bid from the stored 2 down to 0.
        static_cast<QRadioButton*>(dlg->Control(1044))->setChecked(true);
        static_cast<QLineEdit*>(dlg->Control(1008))->setText("1000");
        dlg->accept();
    });
    m_frame->OnCommand(ID_RULES_SPADES);
    EXPECT_TRUE(shown);
    // None of the values expected here is 9, so getting that last argument back would fail the
    // test.
    EXPECT_EQ(ReadRegDword(kSpadesKey, "TeamPlay", 9), 0u);
    EXPECT_EQ(ReadRegDword(kSpadesKey, "NilOptions", 9), 1u);
    EXPECT_EQ(ReadRegDword(kSpadesKey, "MinimumBid", 9), 0u);
    EXPECT_EQ(ReadRegDword(kSpadesKey, "WinningScore", 9), 1000u);
    EXPECT_EQ(ReadRegDword(kSpadesKey, "SpadeOnFirst", 9), 1u);
}

TEST_F(SpadesTableTest, RulesDialogRefusesScoresOutOfRangeAndCancelChangesNothing)
{
    // No text, no number, and the values just outside each end of the range 1 to 10000.
    for (const char* typed : {"", "abc", "0", "10001"}) {
        SCOPED_TRACE(typed);
        CSpadesRulesDlg dlg(m_frame.get(), SpadesRules{}, false);
        static_cast<QLineEdit*>(dlg.Control(1008))->setText(QString::fromLatin1(typed));
        QString text;
        // The answer is arranged before accept, which brings up the message box and would
        // otherwise wait for a user.
        AnswerNextBox(Qt::Key_Return, &text);
        dlg.accept();
        EXPECT_EQ(text, "Only scores between 1 and 10000 are allowed.");
        EXPECT_NE(dlg.result(), QDialog::Accepted);
    }
    CSpadesRulesDlg readOnly(m_frame.get(), SpadesRules{}, true);
    for (int id : {1008, 1026, 1048, 1044, 1042, 1049, 1045, 1046, 1047})
        EXPECT_FALSE(readOnly.Control(id)->isEnabled()) << id;

    // Cancelling must leave the winning score at 500.
    OnNextModalOf<CSpadesRulesDlg>([](CSpadesRulesDlg* dlg) { dlg->reject(); });
    m_frame->OnCommand(ID_RULES_SPADES);
    EXPECT_EQ(ReadRegDword(kSpadesKey, "WinningScore", 0), 500u);
}

// The bids the dialog offers by the minimum, nil and the partner's bid.
TEST(SpadesBidDialog, OffersOnlyTheBidsTheRulesAllow)
{
    struct Case
    {
        int minimumBid, nilOptions, partnerBid; // -1: partner has not bid
        std::vector<int> enabled;
        const char* zeroCaption;
    } cases[] = {
        {0, 0, -1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "0"},
        {1, 0, -1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "0"},
        {2, 1, -1, {0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}, "nil"},
        {1, 0, 10, {1, 2, 3}, "0"},
        {2, 2, 12, {0, 2}, "nil"},
        {0, 0, 13, {0}, "0"},
        {1, 0, 13, {1}, "0"},
    };
    // One deck and one random source serve all cases; the engine is new each time, so no bid
    // carries over to the next case.
    CRandom random(3);
    CDeck deck(random);
    for (const Case& c : cases) {
        // Packs the case into one number for the failure message: minimum 2, nil 2 and partner 12
        // give 232.
        SCOPED_TRACE(c.minimumBid * 100 + c.nilOptions * 10 + c.partnerBid);
        CSpadesEngine engine(deck, random);
        SeatRecord seats[4] = {{"Ann", 1, -1}, {"B", 3, 3}, {"C", 4, 4}, {"D", 5, 5}};
        engine.SetupPlayers(seats);
        SpadesRules rules;
        rules.minimumBid = c.minimumBid;
        rules.nilOptions = c.nilOptions;
        engine.ApplyRules(rules);
        engine.Deal(0);
        // Seat 2 sits opposite seat 0, whose bid the dialog asks for. A partner bid of 10 leaves
        // 13 - 10 = 3 as the highest choice. For -1 the seat is left as the deal made it, without
        // a bid.
        if (c.partnerBid >= 0)
            engine.SetBid(2, c.partnerBid);
        CSpadesBidDlg dlg(nullptr, engine);
        std::vector<int> enabled;
        for (int b = 0; b <= 13; ++b)
            if (dlg.Button(b)->isEnabled())
                enabled.push_back(b);
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(dlg.Button(0)->text(), QString::fromLatin1(c.zeroCaption));
    }
}

TEST(SpadesBidDialog, OnlyAButtonEndsItWithItsBid)
{
    CRandom random(3);
    CDeck deck(random);
    CSpadesEngine engine(deck, random);
    SeatRecord seats[4] = {{"Ann", 1, -1}, {"B", 3, 3}, {"C", 4, 4}, {"D", 5, 5}};
    engine.SetupPlayers(seats);
    engine.ApplyRules(SpadesRules{});
    engine.Deal(0);
    CSpadesBidDlg dlg(nullptr, engine);
    // exec blocks until the dialog ends, so the keys and clicks come from a timer that fires
    // inside its event loop. Escape, Return and reject must all leave it open; the click on 7 is
    // what lets exec return.
    QTimer::singleShot(0, &dlg, [&] {
        QTest::keyClick(&dlg, Qt::Key_Escape);
        QTest::keyClick(&dlg, Qt::Key_Return);
        dlg.reject();
        EXPECT_TRUE(dlg.isVisible());
        dlg.Button(7)->click();
    });
    dlg.exec();
    EXPECT_EQ(dlg.Bid(), 7);
}

// One hand played out by the computers at a fixed deal, scored, and laid out on the sheet.
class SpadesSheetTest : public ::testing::Test
{
protected:
    // Takes the bids as given and plays straight on, so no cards are exchanged even when a bid is
    // nil.
    void PlayHand(int teamPlay, int nilOptions, const int bids[4])
    {
        SeatRecord seats[4] = {{"Ann", 1, -1}, {"Bob", 3, 3}, {"Cy", 4, 4}, {"Di", 5, 5}};
        engine.SetupPlayers(seats);
        SpadesRules rules;
        rules.teamPlay = teamPlay;
        rules.nilOptions = nilOptions;
        rules.minimumBid = 0;
        engine.ApplyRules(rules);
        engine.Deal(0);
        for (int s = 0; s < 4; ++s)
            engine.SetBid(s, bids[s]);
        // Seat 1 follows dealer 0 and leads the first trick; after that the seat returned by
        // EndTrick leads.
        int leader = 1;
        for (int t = 0; t < 13; ++t) {
            engine.StartTrick(leader);
            for (int i = 0; i < 4; ++i) {
                const int s = (leader + i) % 4;
                i == 0 ? engine.ChooseLead(s) : engine.ChooseFollow(s);
            }
            leader = engine.EndTrick();
        }
        engine.ScoreHand();
    }

    // Finds the text at exactly this position, or null if there is none. The pointer goes into the
    // given sheet, so it must not be used after that sheet is replaced.
    const SpadesSheetText* At(const std::vector<SpadesSheetText>& sheet, int x, int y)
    {
        for (const SpadesSheetText& t : sheet)
            if (t.x == x && t.y == y)
                return &t;
        return nullptr;
    }

    // The order of these three matters: the deck is built from random, and the engine from both.
    CRandom random{5};
    CDeck deck{random};
    CSpadesEngine engine{deck, random};
};

TEST_F(SpadesSheetTest, TeamSheetAddsPartnersUnlessOneBidNil)
{
    // Seats 0 and 2 are team 1 with 3 and nil; seats 1 and 3 are team 2 with 4 + 2 = 6.
    const int bids[4] = {3, 4, 0, 2};
    PlayHand(1, 1, bids);
    const auto sheet = SpadesScoreSheet(engine);
    // Team 1 has a nil: a line for each partner and the names below them.
    ASSERT_NE(At(sheet, 120, 60), nullptr);
    EXPECT_EQ(At(sheet, 120, 60)->text, "Nil");
    EXPECT_EQ(At(sheet, 120, 40)->text, "3");
    EXPECT_EQ(At(sheet, 210, 60)->text, QString::number(engine.GetTricks(2)));
    EXPECT_EQ(At(sheet, 300, 60)->text, QString::number(engine.GetHandPoints(2)));
    auto name = [&](int seat) { return QString::fromStdString(engine.GetPlayer(seat)->GetName()); };
    EXPECT_EQ(At(sheet, 10, 80)->text, name(0) + " and " + name(2));
    // Team 2 without one: bids and tricks added on one line.
    EXPECT_EQ(At(sheet, 10, 110)->text, "Team 2");
    EXPECT_EQ(At(sheet, 120, 110)->text, "6");
    EXPECT_EQ(At(sheet, 210, 110)->text,
              QString::number(engine.GetTricks(1) + engine.GetTricks(3)));
    EXPECT_EQ(At(sheet, 390, 110)->text, QString::number(engine.GetTotal(1)));
    EXPECT_EQ(At(sheet, 10, 130)->text, name(1) + " and " + name(3));
    // Both comparisons are strict, so equal totals would leave both team names unmarked.
    const bool firstAhead = engine.GetTotal(0) > engine.GetTotal(1);
    EXPECT_EQ(At(sheet, 10, 40)->blue, firstAhead);
    EXPECT_EQ(At(sheet, 10, 110)->blue, engine.GetTotal(1) > engine.GetTotal(0));
}

TEST_F(SpadesSheetTest, SoloSheetMarksTheHighestTotalButNoneBelowMinusOne)
{
    const int low[4] = {1, 1, 1, 1};
    PlayHand(0, 0, low);
    auto sheet = SpadesScoreSheet(engine);
    // Starting at -1 gives the search the same floor as the sheet: if all totals were lower, no
    // seat would equal best. Seats that tie for the highest total are all marked.
    int best = -1;
    for (int s = 0; s < 4; ++s)
        best = std::max(best, engine.GetTotal(s));
    for (int s = 0; s < 4; ++s) {
        // Rows are 30 apart from 40 down, so seat 2 has its total at 100.
        const SpadesSheetText* total = At(sheet, 390, 40 + 30 * s);
        ASSERT_NE(total, nullptr);
        EXPECT_EQ(total->text, QString::number(engine.GetTotal(s)));
        EXPECT_EQ(total->blue, engine.GetTotal(s) == best);
    }
    // Everybody bid thirteen and went set: no total reaches -1, so none is marked.
    const int high[4] = {13, 13, 13, 13};
    // A failed bid of 13 costs 130 points, far more than a bid of 1 can earn: at most 10 + 12 =
    // 22.
    PlayHand(0, 0, high);
    sheet = SpadesScoreSheet(engine);
    for (const SpadesSheetText& t : sheet)
        EXPECT_FALSE(t.blue) << t.text.toStdString();
    // Without teams the bids stand at 160, not at 120 as on the team sheet.
    EXPECT_EQ(At(sheet, 160, 40)->text, "13");
}

} // namespace
