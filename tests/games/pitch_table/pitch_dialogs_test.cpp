/*
 * Drives the Pitch dialogs as a player would and checks the rules message from a remote player. A
 * modal dialog blocks its caller, so a test first registers a handler with OnNextModalOf; the
 * handler presses the buttons while the dialog runs. Afterwards the test reads the dialog's result
 * or the stored settings. The score sheet is checked against the engine's own scores.
 */
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "games/pitch/AuctionPitchDialogs.h"
#include "games/pitch/AuctionPitchRemotePlayer.h"
#include "net/MessageQueue.h"
#include "net/NetMessage.h"
#include "pitch_table_fixture.h"

using namespace vantrell_test;

namespace {

// Which of "Pass", "1" .. "4" can be pressed, and where the pointer goes.
TEST_F(PitchTableTest, BidDialogOffersOnlyTheBidsTheSeatMayMake)
{
    struct Case
    {
        const char* what;
        int highBid;
        bool isDealer;
        CPitchRules rules;
        bool enabled[5]; // Pass, 1, 2, 3, 4
        // The bid whose button gets the pointer: Pass when it is enabled, otherwise the lowest bid
        // allowed. For a stuck dealer that is 1, or 2 under the minimum bid.
        int target;
    } cases[] = {
        {"not the dealer, high bid 2", 2, false, {}, {true, false, false, true, true}, 0},
        {"dealer matching a high bid of 2",
         2,
         true,
         {7, 0, 0, 1, 0, 0},
         {true, false, true, true, true},
         0},
        {"dealer with the match, nobody has bid",
         0,
         true,
         {7, 0, 0, 1, 0, 0},
         {true, true, true, true, true},
         0},
        {"minimum bid", 0, false, {7, 0, 0, 0, 1, 0}, {true, false, true, true, true}, 0},
        {"stuck dealer, minimum bid",
         0,
         true,
         {7, 0, 0, 0, 1, 1},
         {false, false, true, true, true},
         2},
        {"stuck dealer", 0, true, {7, 0, 0, 0, 0, 1}, {false, true, true, true, true}, 1},
        {"stick only binds when nobody bid",
         1,
         true,
         {7, 0, 0, 0, 0, 1},
         {true, false, true, true, true},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dialog is never run here; the buttons and the target are already settled once it is
        // constructed.
        CAuctionPitchBidDlg dlg(m_frame.get(), c.highBid, c.isDealer, c.rules);
        for (int b = 0; b <= 4; ++b)
            EXPECT_EQ(dlg.Button(b)->isEnabled(), c.enabled[b]) << b;
        EXPECT_EQ(dlg.Target(), c.target);
    }
}

TEST_F(PitchTableTest, BidDialogEndsOnlyWithAButton)
{
    int result = -1;
    bool stayedOpen = false;
    OnNextModalOf<CAuctionPitchBidDlg>([&](CAuctionPitchBidDlg* dlg) {
        // A plain QDialog closes on Escape, and Return can press a default button. Neither may end
        // this one, since the auction needs a deliberate bid.
        QTest::keyClick(dlg, Qt::Key_Escape);
        QTest::keyClick(dlg, Qt::Key_Return);
        stayedOpen = dlg->isVisible();
        dlg->Button(3)->click();
    });
    CAuctionPitchBidDlg dlg(m_frame.get(), 1, false, CPitchRules{});
    result = dlg.exec();
    EXPECT_TRUE(stayedOpen);
    // exec returns the number of the button pressed, which is the bid itself.
    EXPECT_EQ(result, 3);

    OnNextModalOf<CAuctionPitchBidDlg>([](CAuctionPitchBidDlg* d) { d->Button(0)->click(); });
    CAuctionPitchBidDlg pass(m_frame.get(), 1, false, CPitchRules{});
    // A pass returns 0, the same value as a rejected QDialog, so a dialog closed by Escape would
    // look like a pass.
    EXPECT_EQ(pass.exec(), 0);
}

TEST_F(PitchTableTest, ChangeRulesShowsTheStoredRulesAndWritesWhatOkGives)
{
    // Both values differ from the default rules, so seeing them in the dialog shows that they were
    // read from the settings.
    SetRule("WinningScore", 11);
    SetRule("LowestDealt", 1);
    bool elevenShown = false, dealtShown = false;
    OnNextModalOf<CAuctionPitchRulesDlg>([&](CAuctionPitchRulesDlg* dlg) {
        // The cast is unchecked, so each id must belong to a control of the named type.
        elevenShown = static_cast<QRadioButton*>(dlg->Control(1031))->isChecked();
        dealtShown = static_cast<QRadioButton*>(dlg->Control(1040))->isChecked();
        static_cast<QRadioButton*>(dlg->Control(1037))->setChecked(true);
        static_cast<QRadioButton*>(dlg->Control(1039))->setChecked(true);
        static_cast<QCheckBox*>(dlg->Control(1035))->setChecked(true);
        static_cast<QCheckBox*>(dlg->Control(1061))->setChecked(true);
        dlg->accept();
    });
    m_frame->OnCommand(ID_RULES_PITCH);
    EXPECT_TRUE(elevenShown);
    EXPECT_TRUE(dealtShown);
    // The last argument is the fallback for a missing value. It differs from the expected result
    // in each read, so a value that was never written can't pass.
    EXPECT_EQ(ReadRegDword(kPitchKey, "WinningScore", 0), 15u);
    EXPECT_EQ(ReadRegDword(kPitchKey, "LowestDealt", 9), 0u);
    EXPECT_EQ(ReadRegDword(kPitchKey, "Smudge", 0), 1u);
    EXPECT_EQ(ReadRegDword(kPitchKey, "DealerMatch", 9), 0u);
    EXPECT_EQ(ReadRegDword(kPitchKey, "MinimumBid", 9), 0u);
    EXPECT_EQ(ReadRegDword(kPitchKey, "StickDealer", 0), 1u);

    // Cancel changes nothing.
    OnNextModalOf<CAuctionPitchRulesDlg>([](CAuctionPitchRulesDlg* dlg) {
        // Picks another score before cancelling, so the 15 expected afterwards shows that the
        // choice was dropped.
        static_cast<QRadioButton*>(dlg->Control(1028))->setChecked(true);
        dlg->reject();
    });
    m_frame->OnCommand(ID_RULES_PITCH);
    EXPECT_EQ(ReadRegDword(kPitchKey, "WinningScore", 0), 15u);
}

TEST_F(PitchTableTest, RulesDialogKeepsAScoreItHasNoButtonForAndLocksWhenReadOnly)
{
    CPitchRules odd;
    // No button stands for 21, so none is checked, and accepting the dialog must keep the score
    // instead of replacing it with a listed one.
    odd.winningScore = 21;
    CAuctionPitchRulesDlg dlg(m_frame.get(), odd, false);
    for (int id : {1028, 1029, 1030, 1031, 1036, 1037})
        EXPECT_FALSE(static_cast<QRadioButton*>(dlg.Control(id))->isChecked()) << id;
    dlg.accept();
    EXPECT_EQ(dlg.Rules().winningScore, 21);

    CAuctionPitchRulesDlg readOnly(m_frame.get(), CPitchRules{}, true);
    // The score and lowest card buttons and the four option boxes must all be locked, not just the
    // ones that are checked.
    for (int id : {1028, 1029, 1030, 1031, 1036, 1037, 1039, 1040, 1035, 1038, 1041, 1061})
        EXPECT_FALSE(readOnly.Control(id)->isEnabled()) << id;
}

TEST_F(PitchTableTest, ScoreSheetNamesWhoTookEachPointAndMarksTheLeaders)
{
    CMainFrame& f = *m_frame;
    PitchScoreSheet sheet;
    bool shown = false;
    onScoreSheet = [&] {
        // The callback can run again for later hands; only the first sheet is kept and compared.
        if (shown)
            return;
        shown = true;
        sheet = MakePitchScoreSheet(Engine());
        OnNextModalOf<CAuctionPitchScoreDlg>([&](CAuctionPitchScoreDlg* dlg) {
            EXPECT_EQ(dlg->size(), QSize(475, 270));
            EXPECT_NEAR(dlg->OkButton()->geometry().center().x(), 240, 1);
            EXPECT_EQ(dlg->OkButton()->geometry().bottom() + 1, 205);
            dlg->OkButton()->click();
        });
        CAuctionPitchScoreDlg dlg(m_frame.get(), Engine());
    };
    f.OnCommand(ID_NEW_PITCH);
    PlayOn([&] { return shown; });
    ASSERT_TRUE(shown);
    int high = -1, low = -1, jack = -1, game = -1, hand[4], totals[4];
    // Read after play has stopped at the first sheet, so the engine's scores still belong to the
    // hand that the sheet shows.
    Engine().GetScores(hand, totals, &high, &low, &jack, &game);
    auto name = [&](int seat) {
        return seat < 0 ? QStringLiteral("NONE")
                        : QString::fromStdString(Engine().GetPlayer(seat)->GetName());
    };
    EXPECT_EQ(sheet.high, name(high));
    EXPECT_EQ(sheet.low, name(low));
    EXPECT_EQ(sheet.jack, name(jack));
    EXPECT_EQ(sheet.game, name(game));
    const int best = *std::max_element(totals, totals + 4);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(sheet.total[s], totals[s]);
        EXPECT_EQ(sheet.hand[s], hand[s]);
        // Every seat on the highest total is marked, so a tie marks several.
        EXPECT_EQ(sheet.marked[s], totals[s] == best);
    }
    m_table->EndGame();
}

TEST(PitchScoreSheet, NobodyTakingJackOrGameShowsNone)
{
    CRandom random(3);
    CDeck deck(random);
    CAuctionPitchEngine engine(deck, random);
    SeatRecord seats[4] = {{"Ann", 20, -1}, {"B", 0, 0}, {"C", 1, 1}, {"D", 2, 2}};
    engine.SetupGame(seats);
    // No hand has been played, so nobody holds Jack or Game and all four totals are 0.
    const PitchScoreSheet sheet = MakePitchScoreSheet(engine);
    EXPECT_EQ(sheet.jack, "NONE");
    EXPECT_EQ(sheet.game, "NONE");
    EXPECT_EQ(sheet.names[0], "Ann");
    for (bool m : sheet.marked)
        EXPECT_TRUE(m); // every seat shares the highest total, 0
}

TEST(AuctionPitchRemotePlayer, ReceivesTheRulesOrReportsWhatCameInsteadNegated)
{
    // Makes remote players take frames straight from the queue. It is set on the class, not on one
    // reader.
    CRemotePlayer::SetTaker([](CMessageQueue& q, uint8_t* frame) { q.Get(frame); });
    CMessageQueue queue;
    CAuctionPitchRemotePlayer reader(&queue);
    const NetFrame rules =
        EncodeNetMessage(MakeRules(MSG_AUCTION_PITCH_RULES, {11, 1, 0, 1, 0, 1}));
    queue.Put(rules.data());
    int v[6] = {};
    // 0 means the rules arrived; the six values come back in the order in which they were sent.
    ASSERT_EQ(reader.ReceiveRules(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 6), (std::vector<int>{11, 1, 0, 1, 0, 1}));
    const NetFrame other = EncodeNetMessage(MakeRules(MSG_HEARTS_RULES, {1, 1, 1, 1, 1, 1, 1, 1}));
    queue.Put(other.data());
    // An unexpected message is reported as its negated type, which can't be confused with the 0
    // for success.
    EXPECT_EQ(reader.ReceiveRules(&v[0], &v[1], &v[2], &v[3], &v[4], &v[5]), -MSG_HEARTS_RULES);
    // The outputs stay untouched on a mismatch: the other message begins with 1, yet v[0] still
    // holds the earlier 11.
    EXPECT_EQ(v[0], 11);
}

} // namespace
