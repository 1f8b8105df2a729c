/*
 * Saves Whist games at the human's turn and loads them back, through the table's own SaveGame and
 * ResumeGame and through the frame's menu commands with a prepared file dialog. Each test that
 * loads first ends the running game, so a refused file must leave the title screen and an engine
 * without players. Damaged files come from two sources: bytes overwritten at fixed offsets, which
 * depend on the file layout, and a resumed engine that is changed and saved again. A final sweep
 * plays out the damaged variants that the consistency check accepts.
 */
#include <QDir>
#include <QFile>

#include "games/common/PlayOut.h"
#include "games/common/SaveDamage.h"
#include "games/spades/SpadesSaveCheck.h"
#include "whist_table_fixture.h"

using namespace vantrell_test;

namespace {

// Layout in bytes: a header of 9, an engine block of 7040 whose last 32-bit value is the trump, a
// common block of 220, then three 32-bit values. Hand over is at 7269, the winning score at 7273
// and team play at 7277, which ends the file at 7281. A block that changes size moves every offset
// after it.
constexpr size_t kFileSize = 7281;
constexpr size_t kEngineTrump = 9 + 7040 - 4;
constexpr size_t kCommon = 9 + 7040;
constexpr size_t kHandOver = kCommon + 220;

// A refused save is reported without stopping the test, because ASSERT_TRUE cannot be used in a
// function that returns a value.
std::vector<uint8_t> Save(CWhistTable& table)
{
    CBlockWriter out;
    EXPECT_TRUE(table.SaveGame(out));
    return out.Bytes();
}

// Into this test's own home folder: other test processes run at the same time.
QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::homePath() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// Overwrites four bytes, lowest first: 10001 (0x2711) becomes 11 27 00 00 and -1 becomes four FF
// bytes. The vector is taken by value, so the caller's good file stays intact for the next case.
// There is no bounds check; at + 3 must lie inside the file.
std::vector<uint8_t> Put(std::vector<uint8_t> b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
}

// One flag per card index, so two hands compare equal whatever order their cards are held in.
std::vector<bool> HeldCards(const CPlayer& p)
{
    std::vector<bool> held;
    for (int i = 0; i < 52; ++i)
        held.push_back(p.HasCard(CCard::FromIndex(i)));
    return held;
}

// Saved mid-trick at the human's turn in a later hand, reopened through File, Open in a
// window of another size: the same hand, trump, scores and options, waiting for the click
// without the trump card again; the game then plays to its end.
TEST_F(WhistTableTest, SavedAtTheHumansTurnResumesThereAtAnotherSizeAndFinishes)
{
    SetRules(0, 9);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_WHIST);
    PlayOn([&] { return f.m_pickMode && scoreSheets >= 1 && f.m_trickCount > 0; });
    // PlayOn also returns when the game ends or its steps run out, so the stop condition has to be
    // checked again before saving.
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    EXPECT_EQ(bytes.size(), kFileSize);
    const auto hand = HeldCards(*m_table->Engine().GetPlayer(0));
    const int trump = m_table->Engine().GetTrump();
    const int trickCount = f.m_trickCount, leader = f.m_leader, dealer = f.m_dealer;
    int hp[4], totals[4];
    m_table->Engine().GetScores(hp, totals);
    m_table->EndGame();
    // Emptied here so that any entry found after the reopening comes from the resumed game.
    trumpCards.clear();

    MakeFrame(1024);
    CMainFrame& g = *m_frame;
    ChooseInNextFileDialog(WriteFile(bytes, "turn.whi"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGameWhist);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.winningScore, 9);
    EXPECT_EQ(shownRules.teamPlay, 0);
    EXPECT_TRUE(trumpCards.empty());
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.m_currentSeat, 0);
    EXPECT_EQ(g.m_trickCount, trickCount);
    EXPECT_EQ(g.m_leader, leader);
    EXPECT_EQ(g.m_dealer, dealer);
    EXPECT_EQ(m_table->Engine().GetTrump(), trump);
    EXPECT_EQ(m_table->Engine().GetTeamPlay(), 0);
    EXPECT_EQ(m_table->Engine().GetWinningScore(), 9);
    EXPECT_EQ(HeldCards(*m_table->Engine().GetPlayer(0)), hand);
    // The layout must match one computed by the new frame, so positions kept from the old window
    // size would fail here.
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, g.m_handCount));
    EXPECT_EQ(g.m_handCount, m_table->Engine().GetPlayer(0)->GetCardCount());
    EXPECT_EQ(g.StatusMessage(), "Select a card to play.");
    EXPECT_EQ(g.windowTitle(), "Vantrell - Whist");
    int hp2[4], totals2[4];
    m_table->Engine().GetScores(hp2, totals2);
    EXPECT_TRUE(std::equal(totals, totals + 4, totals2));
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

// A file read back and saved again at the same size is the same file, down to the card
// back and the local player it carries.
TEST_F(WhistTableTest, SavedGameReadBackAndSavedAgainIsTheSameFile)
{
    CMainFrame& f = *m_frame;
    f.m_cardBack = 5;
    f.OnCommand(ID_NEW_WHIST);
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    const std::string name = f.m_localPlayer.name;
    m_table->EndGame();

    MakeFrame(640);
    CMainFrame& g = *m_frame;
    // Both values differ from the saved ones, so the checks after resuming can pass only if the
    // file's values were applied.
    g.m_cardBack = 2;
    g.m_localPlayer.name = "Someone else";
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_EQ(g.m_cardBack, 5);
    EXPECT_EQ(g.m_localPlayer.name, name);
    EXPECT_EQ(Save(*m_table), bytes);
    m_table->EndGame();
    EXPECT_EQ(g.m_cardBack, 2); // the program's own back again on the title screen
}

// Tries to save from inside the trick notice, the trump card display and the score sheet, where
// the table is busy, and counts attempts against refusals. The hooks go in before the game starts
// because the first trump card is shown during the command itself.
TEST_F(WhistTableTest, SaveIsRefusedUnlessTheTableWaitsForTheHuman)
{
    CMainFrame& f = *m_frame;
    int refused = 0, asked = 0;
    auto tryToSave = [&] {
        ++asked;
        CBlockWriter out;
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    onNotice = [&](const QString&) { tryToSave(); };
    m_table->Ui().showTrumpCard = [&](CCard) { tryToSave(); };
    onScoreSheet = tryToSave;
    f.OnCommand(ID_NEW_WHIST);
    PlayOn([&] { return scoreSheets >= 1; });
    EXPECT_GE(asked, 15); // a trump card, 13 tricks and the score sheet
    EXPECT_EQ(refused, asked);
    ASSERT_EQ(f.GameKind(), kGameWhist);
    PlayOn([&] { return f.m_pickMode; });
    // The same waiting moment is refused with the coordinator flag set and accepted once it is
    // cleared, so the flag alone makes the difference.
    f.m_coordinator = true;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
    EXPECT_TRUE(m_table->SaveGame(out));
    m_table->EndGame();
}

// Every damaged file is refused with the file named, and nothing changes.
TEST_F(WhistTableTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_WHIST);
    const std::vector<uint8_t> good = Save(*m_table);
    m_table->EndGame();
    ASSERT_EQ(good.size(), kFileSize);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    // The good file is saved at the first turn of a game the human dealt: seat 1 led, three cards
    // lie on the trick and seat 0 is next. Writing seat 2 or a count of 0 therefore contradicts
    // the engine block, though each number is in range by itself.
    const std::vector<Case> cases = {
        {"cut in the version", {good.begin(), good.begin() + 7}},
        {"cut in the engine block", {good.begin(), good.begin() + 300}},
        {"cut in the common block", {good.begin(), good.begin() + kCommon + 100}},
        {"last value missing", {good.begin(), good.end() - 1}},
        {"a byte too many", longer},
        {"no trump turned", Put(good, kEngineTrump, -1)},
        {"trump suit 4", Put(good, kEngineTrump, 4)},
        {"hand over 2", Put(good, kHandOver, 2)},
        {"winning score 0", Put(good, kHandOver + 4, 0)},
        {"winning score beyond 10000", Put(good, kHandOver + 4, 10001)},
        {"team play 2", Put(good, kHandOver + 8, 2)},
        {"seat to play not the next after the trick", Put(good, kCommon + 204, 2)},
        {"cards on the trick not the engine's", Put(good, kCommon + 212, 0)},
        {"pass mode in a game without passing", Put(good, kCommon + 140, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(c.bytes, "damaged.whi");
        QString text;
        // The answer must be arranged before the command, which does not return until its message
        // box is closed.
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(f.TitleImagesLoaded());
        EXPECT_EQ(m_table->Engine().GetPlayer(0), nullptr);
    }
    EXPECT_EQ(readOnlyRules, 0);
    // The unedited bytes still load, so the refusals above came from the edits and not from the
    // base file.
    ASSERT_TRUE(m_table->ResumeGame(good));
    EXPECT_TRUE(f.m_pickMode);
}

// Game, Save writes the .whi file through the frame; opened from another game's popup it
// resumes Whist, since the file's first bytes decide.
TEST_F(WhistTableTest, GameSaveWritesAWhistFileThatAnotherGamesPopupResumes)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_WHIST);
    ASSERT_TRUE(f.m_pickMode);
    const QString path = QDir::homePath() + "/menu.whi";
    // Removes a file left by an earlier run, which could otherwise pass for the one saved here.
    QFile::remove(path);
    QString title;
    ChooseInNextFileDialog(path, &title);
    f.OnCommand(ID_GAME_SAVE);
    EXPECT_EQ(title, "File to save game to");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_EQ(static_cast<size_t>(bytes.size()), kFileSize);
    EXPECT_TRUE(bytes.startsWith("@WHIS"));
    m_table->EndGame();

    f.m_popupGame = kGameHearts;
    ChooseInNextFileDialog(path, &title);
    f.OnCommand(ID_POPUP_PLAY_SAVED);
    EXPECT_EQ(title, "Saved game to load");
    EXPECT_EQ(f.GameKind(), kGameWhist);
    EXPECT_TRUE(f.m_pickMode);
}

} // namespace

namespace {

// Files whose parts each pass their own checks but disagree are refused.
TEST_F(WhistTableTest, FilesWhosePartsDisagreeAreRefused)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_WHIST);
    PlayOn([&] { return f.m_pickMode && f.m_trickCount > 0; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> pick = Save(*m_table);
    const int tricks1 = m_table->Engine().GetTricks(1);
    m_table->EndGame();

    // Starts from the same good save each time, so changes do not add up, and lets SaveGame write
    // the altered engine in the proper format. The game is ended again to leave the table idle for
    // the next load.
    auto changed = [&](const std::function<void(CWhistEngine&)>& change) {
        EXPECT_TRUE(m_table->ResumeGame(pick));
        change(m_table->Engine());
        std::vector<uint8_t> bytes = Save(*m_table);
        m_table->EndGame();
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The last case raises seat 1's entry in the row of 32-bit trick counts starting at byte 53,
    // hence the 4 added for one seat.
    const Case cases[] = {
        {"a card moved between hands",
         changed([](CWhistEngine& e) { MoveACard(*e.GetPlayer(1), *e.GetPlayer(3)); })},
        {"a held card also played",
         changed([](CWhistEngine& e) { MarkAHeldCardPlayed(*e.GetPlayer(2)); })},
        {"a trick taken that was never played", WithInt32(pick, 53 + 4, tricks1 + 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_table->ResumeGame(c.bytes));
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(m_table->Engine().GetPlayer(0), nullptr);
    }
    ASSERT_TRUE(m_table->ResumeGame(pick));
    m_table->EndGame();

    // Whatever damage the check lets through plays on to the end of the hand.
    const VariantSweep sweep = SweepDamagedVariants<CWhistEngine>(
        pick, kGameWhist,
        [](const CWhistEngine& e, const CDeck&, const CommonTableBlock& c, CBlockReader&) {
            return TrumpTrickSaveConsistent(e, c);
        },
        [](CWhistEngine& e, const CommonTableBlock&) {
            EXPECT_TRUE(play_out::PlayWhistOut(e));
            return true;
        });
    // Without this check a sweep that accepted no variant would pass, as 0 played out equals 0
    // accepted.
    EXPECT_GT(sweep.accepted, 0);
    EXPECT_EQ(sweep.playedOut, sweep.accepted);
}

} // namespace
