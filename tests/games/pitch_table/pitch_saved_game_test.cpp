/*
 * Saves Auction Pitch games at chosen moments, ends them and brings them back, either from the
 * bytes through ResumeGame or from a file through the open command, then compares cards, trick,
 * rules and totals. Refusal tests change a good save and expect the title state to remain. A save
 * succeeds only while the table waits for the human, so the tests first play on, or act inside the
 * bid callback, to reach such a moment. What must be compared later is copied before EndGame, and
 * the frame is taken anew after MakeFrame.
 */
#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <QTemporaryDir>

#include "games/common/PlayOut.h"
#include "games/common/SaveDamage.h"
#include "games/pitch/AuctionPitchDialogs.h"
#include "games/pitch/PitchSaveCheck.h"
#include "pitch_table_fixture.h"

using namespace vantrell_test;

namespace {

// A refused save fails the calling test through the EXPECT, but whatever was written still comes
// back.
std::vector<uint8_t> Save(CAuctionPitchTable& table)
{
    CBlockWriter out;
    EXPECT_TRUE(table.SaveGame(out));
    return out.Bytes();
}

// QFile closes the file when it goes out of scope, so the bytes are on disk before the table opens
// the path. Writing to a name used before replaces the old contents. The folder is static, so
// returned paths stay good for the whole run.
QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    // A folder of this run's own: other builds on the machine run the same tests at once.
    static QTemporaryDir folder;
    const QString path = folder.path() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// One flag per card index, so two hands compare equal whatever order their cards are held in.
std::vector<bool> HeldCards(const CPlayer& p)
{
    std::vector<bool> held;
    for (int i = 0; i < 52; ++i)
        held.push_back(p.HasCard(CCard::FromIndex(i)));
    return held;
}

// The human leads with a bid of 4 made first in the auction; saved at its turn mid-trick,
// the game resumes there in a window of another size, with the file's rules.
TEST_F(PitchTableTest, SavedAtTheHumansTurnAfterAnEarlyFourResumesInTrickPlay)
{
    SetRule("WinningScore", 15);
    SetRule("LowestDealt", 1);
    CMainFrame& f = *m_frame;
    // Bids 4 only when no seat has bid before the human, and passes otherwise. Seat 0 deals the
    // first hand and bids last there, so later hands are needed before this applies.
    humanBid = [&](int high, bool) { return f.m_bidCount == 0 && high == 0 ? 4 : 0; };
    f.OnCommand(ID_NEW_PITCH);
    PlayOn([&] {
        // The 4 ends the auction while m_bidCount is still 0, the value it also has at the start
        // of an auction. A resume that went by the count alone would ask for bids again. As maker
        // the human leads the first trick, so a turn with cards already down comes in a later one.
        return f.m_pickMode && f.m_bidCount == 0 && Engine().GetHighBidder() == 0 &&
               f.m_trickCount > 0;
    });
    ASSERT_TRUE(f.m_pickMode);
    ASSERT_EQ(Engine().GetHighBid(), 4);
    const std::vector<uint8_t> bytes = Save(*m_table);
    const auto hand = HeldCards(*Engine().GetPlayer(0));
    const int trickCount = f.m_trickCount;
    const int leader = Engine().GetLeader();
    // The trick is indexed by seat, and with cards down the leader's entry is sure to be filled.
    const CCard led = Engine().GetTrick()[leader];
    const int trump = Engine().GetTrump();
    int totals[4];
    for (int s = 0; s < 4; ++s)
        totals[s] = Engine().GetTotal(s);
    m_table->EndGame();
    bids.clear();

    // The registry's rules now differ; the file's apply.
    SetRule("WinningScore", 5);
    SetRule("LowestDealt", 0);
    MakeFrame(1024);
    CMainFrame& g = *m_frame;
    // Set up before the command, which returns only after the dialog is answered and the game
    // resumed.
    ChooseInNextFileDialog(WriteFile(bytes, "early-four.pit"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGameAuctionPitch);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.winningScore, 15);
    EXPECT_EQ(m_table->Rules().lowestDealt, 1);
    EXPECT_TRUE(bids.empty()); // not back in the auction
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.StatusMessage(), "Select a card to play.");
    EXPECT_EQ(g.m_trickCount, trickCount);
    EXPECT_EQ(Engine().GetTrick()[leader], led);
    EXPECT_EQ(Engine().GetTrump(), trump);
    EXPECT_EQ(HeldCards(*Engine().GetPlayer(0)), hand);
    // The hand must be laid out by this frame's own measure, not by that of the window it was
    // saved in.
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, g.m_handCount));
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(Engine().GetTotal(s), totals[s]);
    int winnerTotal = 0;
    // The total is read while the sheet is up, because PlayOn returns only after the game has
    // ended. Sheets of earlier hands have no winner and leave it alone. A result of 15 rather than
    // 5 shows that the file's rule was played.
    onScoreSheet = [&] {
        if (Engine().GetGameWinner() >= 0)
            winnerTotal = Engine().GetTotal(Engine().GetGameWinner());
    };
    // The earlier answer reads the bid count through f, bound to the first frame. With no function
    // set, the fixture passes for the human.
    humanBid = {};
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
    EXPECT_EQ(winnerTotal, 15);
}

// Saved while the human's bid is asked, the game asks the same question again on resume.
TEST_F(PitchTableTest, SavedAtTheHumansBidResumesInTheAuction)
{
    CMainFrame& f = *m_frame;
    std::vector<uint8_t> bytes;
    // The save is made from inside the question, while the table is waiting for the answer. Only
    // the first question is kept; later ones, also after the resume, find bytes filled and just
    // pass.
    humanBid = [&](int, bool) {
        if (bytes.empty())
            bytes = Save(*m_table);
        return 0;
    };
    f.OnCommand(ID_NEW_PITCH);
    ASSERT_FALSE(bytes.empty());
    ASSERT_EQ(bids.size(), 1u);
    // A copy, since bids is cleared before the resumed game asks again.
    const BidAsked asked = bids[0];
    const int highBid = asked.highBid;
    const auto hand = HeldCards(*Engine().GetPlayer(0));
    m_table->EndGame();
    bids.clear();

    MakeFrame(800);
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    ASSERT_GE(bids.size(), 1u);
    EXPECT_EQ(bids[0].highBid, highBid);
    EXPECT_EQ(bids[0].isDealer, asked.isDealer);
    EXPECT_EQ(bids[0].bidCount, asked.bidCount);
    EXPECT_EQ(HeldCards(*Engine().GetPlayer(0)), hand);
    PlayOn();
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(PitchTableTest, SaveIsRefusedUnlessTheTableWaitsForTheHuman)
{
    CMainFrame& f = *m_frame;
    int refused = 0;
    // Notices come up between turns, when the table is not waiting for the human, so each save
    // tried there must fail.
    onNotice = [&](const QString&) {
        CBlockWriter out;
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    onScoreSheet = [&] {
        CBlockWriter out;
        EXPECT_FALSE(m_table->SaveGame(out));
    };
    f.OnCommand(ID_NEW_PITCH);
    // Each hand gives six notices, one a trick, so the seventh lies in the second hand and the
    // first score sheet has been passed on the way.
    PlayOn([&] { return notices >= 7; });
    EXPECT_EQ(refused, notices);
    ASSERT_TRUE(f.m_pickMode);
    // At the human's turn a local game can be saved; here the coordinator flag alone must refuse
    // it. It is cleared again before EndGame.
    f.m_coordinator = true;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
    m_table->EndGame();
}

// Every damaged file is refused with the file named, and nothing changes.
TEST_F(PitchTableTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    CMainFrame& f = *m_frame;
    humanBid = [](int high, bool) { return high < 4 ? high + 1 : 0; };
    f.OnCommand(ID_NEW_PITCH);
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> good = Save(*m_table);
    m_table->EndGame();
    const size_t end = good.size();
    // The engine block starts at byte 9, the common block follows it, and 28 bytes of table values
    // close the file. If the layout changes, the ASSERT stops the test before the offsets below
    // hit other values.
    const size_t common = 9 + CAuctionPitchEngine::kBlockSize;
    ASSERT_EQ(end, common + kCommonBlockSize + 28);
    // Works on its own copy of the bytes and writes the value low byte first: 2 becomes 2, 0, 0,
    // 0.
    auto put = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The first four cases shorten the file; the others keep its length, so only a check of the
    // values can refuse them. The dealer case sets two places in the common block alike and leaves
    // the engine block as it was.
    std::vector<Case> cases = {
        {"cut in the version", {good.begin(), good.begin() + 7}},
        {"cut in the engine block", {good.begin(), good.begin() + 300}},
        {"cut in the common block", {good.begin(), good.end() - 100}},
        {"last value missing", {good.begin(), good.end() - 1}},
        {"winning score 0", put(good, end - 28, 0)},
        {"lowest dealt 2", put(good, end - 24, 2)},
        {"smudge unlike the engine's", put(good, end - 20, 1)},
        {"show all 2", put(good, end - 4, 2)},
        {"the human to play but seat 2 current", put(good, common + 204, 2)},
        {"cards on the trick unlike the trick", put(good, common + 212, 3)},
        {"a dealer unlike the engine's", put(put(good, common + 64, 2), common + 100, 2)},
    };
    // Everything before the extra byte is valid, so the reader must also insist on reaching the
    // exact end.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(c.bytes, "damaged.pit");
        QString text;
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        // A refused file must leave the title screen up and no players seated in the engine.
        EXPECT_TRUE(f.TitleImagesLoaded());
        EXPECT_EQ(Engine().GetPlayerCount(), 0);
    }
    EXPECT_EQ(readOnlyRules, 0);
    // The good file still opens.
    ASSERT_TRUE(m_table->ResumeGame(good));
    EXPECT_TRUE(f.m_pickMode);
}

// Rules changed from the menu during a game are for the next one: the game on the table
// keeps its own, so its saved file still resumes.
TEST_F(PitchTableTest, RulesChangedDuringAGameKeepTheGameSavable)
{
    CMainFrame& f = *m_frame;
    humanBid = [](int high, bool) { return high < 4 ? high + 1 : 0; };
    f.OnCommand(ID_NEW_PITCH);
    ASSERT_TRUE(f.m_pickMode);
    OnNextModalOf<CAuctionPitchRulesDlg>([](CAuctionPitchRulesDlg* dlg) {
        static_cast<QRadioButton*>(dlg->Control(1037))->setChecked(true); // 15 points
        static_cast<QCheckBox*>(dlg->Control(1061))->setChecked(true);
        dlg->accept();
    });
    f.OnCommand(ID_RULES_PITCH);
    EXPECT_EQ(ReadRegDword(kPitchKey, "WinningScore", 0), 15u);
    // Had the table taken the new rules, the save would carry rules unlike the engine's, which the
    // damaged files above show is refused.
    EXPECT_EQ(m_table->Rules(), Engine().GetRules());
    const std::vector<uint8_t> bytes = Save(*m_table);
    m_table->EndGame();
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_EQ(f.GameKind(), kGameAuctionPitch);
    EXPECT_EQ(m_table->Rules().winningScore, 7);
    m_table->EndGame();
    // The next game starts with the new ones.
    f.OnCommand(ID_NEW_PITCH);
    EXPECT_EQ(m_table->Rules().winningScore, 15);
    m_table->EndGame();
}

} // namespace

namespace {

// Files whose parts each pass their own checks but disagree: a card on the trick that was
// never dealt, a card moved between hands, a held card also played.
TEST_F(PitchTableTest, FilesWhosePartsDisagreeAreRefused)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_PITCH);
    PlayOn([&] { return f.m_pickMode && f.m_trickCount > 0; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> pick = Save(*m_table);
    // Looked up while the deal is still on the table, before EndGame.
    const CCard undealt = CardNobodyHas(Engine());
    m_table->EndGame();

    // Resumes the good save, alters the live engine and saves again. The result is well formed in
    // each part, and only a comparison between parts can refuse it.
    auto changed = [&](const std::function<void(CAuctionPitchEngine&)>& change) {
        EXPECT_TRUE(m_table->ResumeGame(pick));
        change(Engine());
        std::vector<uint8_t> bytes = Save(*m_table);
        m_table->EndGame();
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The trick starts at byte 61 with 8 bytes a seat, so seat 3's card is at 61 + 24 = 85. Seat 3
    // plays just before the human, so its entry is filled whenever a card is down.
    const size_t trick = 9 + 20 + 32;
    const Case cases[] = {
        {"a card never dealt on the trick", WithCard(pick, trick + 8 * 3, undealt)},
        {"a card moved between hands",
         changed([](CAuctionPitchEngine& e) { MoveACard(*e.GetPlayer(2), *e.GetPlayer(1)); })},
        {"a held card also played",
         changed([](CAuctionPitchEngine& e) { MarkAHeldCardPlayed(*e.GetPlayer(3)); })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_table->ResumeGame(c.bytes));
        EXPECT_EQ(f.GameKind(), 0);
    }
    ASSERT_TRUE(m_table->ResumeGame(pick));
    m_table->EndGame();

    // Whatever damage the check lets through plays on to the end of the hand.
    const VariantSweep sweep = SweepDamagedVariants<CAuctionPitchEngine>(
        pick, kGameAuctionPitch,
        [](const CAuctionPitchEngine& e, const CDeck&, const CommonTableBlock& c, CBlockReader&) {
            // Judges the engine against the common block only; the values after them are not read
            // here.
            return AuctionPitchSaveConsistent(e, c);
        },
        [](CAuctionPitchEngine& e, const CommonTableBlock&) {
            EXPECT_TRUE(play_out::PlayAuctionPitchOut(e));
            return true;
        });
    // Without at least one accepted variant the comparison below would hold with nothing played
    // out.
    EXPECT_GT(sweep.accepted, 0);
    EXPECT_EQ(sweep.playedOut, sweep.accepted);
}

} // namespace
