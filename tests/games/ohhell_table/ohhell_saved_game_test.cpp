/*
 * Saves Oh Hell games from the table, resumes them, and feeds back damaged files that must be
 * refused. Saving works while the table waits for the human, so the tests catch that moment, in
 * the bid hook or when a card is to be picked, and save from there. They note what the engine and
 * window hold, end the game, resume it and compare. Damage comes in two kinds: fields wrong in
 * themselves, and files whose fields are fine one by one but contradict each other.
 */
#include <QDir>
#include <QFile>

#include "games/common/PlayOut.h"
#include "games/common/SaveDamage.h"
#include "games/ohhell/OhHellSaveCheck.h"
#include "ohhell_table_fixture.h"

using namespace vantrell_test;

namespace {

// Replaces a file of that name in the temporary folder. The QFile closes when it goes out of
// scope, so the bytes are written out before the caller opens the path.
QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

std::vector<bool> HeldCards(const CPlayer& p)
{
    std::vector<bool> held;
    for (int i = 0; i < 52; ++i)
        held.push_back(p.HasCard(CCard::FromIndex(i)));
    return held;
}

// Writes v lowest byte first into a copy, leaving the caller's bytes alone: 14 becomes 14, 0, 0,
// 0. The cast to unsigned keeps a negative value's bits while they are shifted.
std::vector<uint8_t> Put(std::vector<uint8_t> b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
}

// The file as it stands while the human chooses its first bid.
class OhHellSaveTest : public OhHellTableTest
{
protected:
    // Starts a game and saves it from inside the bid hook, which runs while the command is still
    // at work. Bids and the human's hand are noted at the same moment for later comparison, and
    // the game is then dropped. The result stays empty if no bid was asked for, so callers check
    // that first.
    std::vector<uint8_t> SaveAtFirstBid(int starting, int ending)
    {
        SetRules(starting, ending);
        std::vector<uint8_t> bytes;
        onBid = [&](int) {
            CBlockWriter out;
            EXPECT_TRUE(m_table->SaveGame(out));
            bytes = out.Bytes();
            bids.clear();
            for (int s = 0; s < 4; ++s)
                bids.push_back(m_table->Engine().GetBid(s));
            hand = HeldCards(*m_table->Engine().GetPlayer(0));
            onBid = nullptr;
            return 0;
        };
        m_frame->OnCommand(ID_NEW_OHHELL);
        m_table->EndGame();
        return bytes;
    }

    std::vector<int> bids;
    std::vector<bool> hand;
};

TEST_F(OhHellSaveTest, SavedWhileTheHumanBidsResumesInTheBiddingAndFinishes)
{
    const std::vector<uint8_t> bytes = SaveAtFirstBid(4, 3);
    ASSERT_FALSE(bytes.empty());
    // A 5-byte name, a 4-byte version, the engine block, the 220-byte common block and four 4-byte
    // values: the hand-over flag and the three rules.
    EXPECT_EQ(bytes.size(), 5u + 4u + 208u + 4u * 1718u + 220u + 16u);
    ASSERT_EQ(m_frame->GameKind(), 0);

    // Reopened through File, Open in a window of another size.
    MakeFrame(1024);
    CMainFrame& g = *m_frame;
    bool asked = false;
    // The checks sit in the hook because the table moves on once it returns. Three bids are in and
    // seat 0 is next, so resuming must neither ask the computers again nor lose a bid.
    onBid = [&](int n) {
        asked = true;
        EXPECT_EQ(n, 4);
        EXPECT_EQ(g.m_currentSeat, 0);
        EXPECT_EQ(g.m_bidCount, 3);
        EXPECT_EQ(g.StatusMessage(), "Select a bid");
        for (int s = 0; s < 4; ++s)
            EXPECT_EQ(m_table->Engine().GetBid(s), bids[static_cast<size_t>(s)]);
        EXPECT_EQ(HeldCards(*m_table->Engine().GetPlayer(0)), hand);
        return 1;
    };
    ChooseInNextFileDialog(WriteFile(bytes, "bid.hel"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGameOhHell);
    EXPECT_TRUE(asked);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules, (COhHellRules{4, 3, 0}));
    EXPECT_EQ(g.windowTitle(), "Vantrell - Oh Hell");
    onBid = nullptr;
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(OhHellSaveTest, SavedAtTheHumansTurnMidTrickResumesWaitingForTheSameClick)
{
    SetRules(6, 6);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_OHHELL);
    // Stops in the middle of a trick, with at least one card on it, so the resumed table has cards
    // to show.
    PlayOn([&] { return f.m_pickMode && f.m_trickCount > 0 && notices > 1; });
    ASSERT_TRUE(f.m_pickMode);
    CBlockWriter out;
    ASSERT_TRUE(m_table->SaveGame(out));
    const std::vector<uint8_t> bytes = out.Bytes();
    // Game, Save writes the same file, named with the game's extension.
    const QString path = QDir::tempPath() + "/ohhell_menu_save";
    // A file left by an earlier run could pass for the one saved here.
    QFile::remove(path + ".hel");
    QString title;
    ChooseInNextFileDialog(path, &title);
    f.OnCommand(ID_GAME_SAVE);
    EXPECT_EQ(title, "File to save game to");
    QFile saved(path + ".hel");
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QByteArray written = saved.readAll();
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), bytes);
    EXPECT_TRUE(f.m_pickMode);
    const auto held = HeldCards(*m_table->Engine().GetPlayer(0));
    const int trickCount = f.m_trickCount;
    const int leader = m_table->Engine().GetLeader();
    std::vector<CCard> trick(m_table->Engine().GetTrick(), m_table->Engine().GetTrick() + 4);
    std::vector<int> tricks;
    for (int s = 0; s < 4; ++s)
        tricks.push_back(m_table->Engine().GetTricks(s));
    m_table->EndGame();

    MakeFrame(800);
    CMainFrame& g = *m_frame;
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.m_currentSeat, 0);
    EXPECT_EQ(g.m_trickCount, trickCount);
    EXPECT_EQ(m_table->Engine().GetLeader(), leader);
    EXPECT_EQ(std::vector<CCard>(m_table->Engine().GetTrick(), m_table->Engine().GetTrick() + 4),
              trick);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(m_table->Engine().GetTricks(s), tricks[static_cast<size_t>(s)]);
    EXPECT_EQ(HeldCards(*m_table->Engine().GetPlayer(0)), held);
    // The hand's places must match a layout worked out afresh in this window, not positions
    // carried over from the old one.
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, g.m_handCount));
    EXPECT_EQ(g.StatusMessage(), "Select a card to play.");
    // The cards already on the trick are drawn at their spots.
    const QImage image = g.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
    // A point to the left of and above the four card spots gives the bare table colour for
    // comparison. S turns layout coordinates into window pixels.
    const QColor grey = image.pixelColor(g.S(251) + 3, g.S(131) + 3);
    const int spotX[4] = {285, 265, 285, 305}, spotY[4] = {175, 155, 135, 155};
    const int s = leader; // the first card is not covered by a later one at its corner
    EXPECT_NE(image.pixelColor(g.S(spotX[s]) + 2, g.S(spotY[s]) + 2), grey);
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(OhHellSaveTest, SaveIsRefusedUnlessTheTableWaitsForTheHumanAndAlwaysInAGroup)
{
    SetRules(3, 3);
    CMainFrame& f = *m_frame;
    int refused = 0, asked = 0;
    // Counts attempts and refusals, so the two being equal at the end means no attempt got
    // through.
    auto tryToSave = [&] {
        ++asked;
        CBlockWriter out;
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    onNotice = [&](const QString&) { tryToSave(); };
    m_table->Ui().showTrumpCard = [&](CCard) { tryToSave(); };
    onScoreSheet = tryToSave;
    f.OnCommand(ID_NEW_OHHELL);
    PlayOn([&] { return scoreSheets > 0; });
    // Guards against hooks that hardly ran, when equal counts would prove little.
    EXPECT_GT(asked, 4);
    EXPECT_EQ(refused, asked);
    f.m_coordinator = true;
    // A bid is a moment when a game played alone can be saved, so the refusal here comes from
    // m_coordinator.
    onBid = [&](int) {
        CBlockWriter out;
        EXPECT_FALSE(m_table->SaveGame(out));
        return 0;
    };
    PlayOn([&] { return scoreSheets > 1; });
    f.m_coordinator = false;
    m_table->EndGame();
}

// Every damaged file is refused with the file named, and nothing changes.
TEST_F(OhHellSaveTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    const std::vector<uint8_t> good = SaveAtFirstBid(3, 5);
    ASSERT_FALSE(good.empty());
    CMainFrame& f = *m_frame;
    const size_t end = good.size();
    // Sixteen bytes of closing values and the 220-byte common block before them are found from the
    // end; the engine block follows the 9 bytes of name and version.
    const size_t common = end - 16 - 220;
    const size_t engine = 9;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The good file has rules 3 to 5, three bids made and seat 0 next. An ending size of 4 is
    // therefore a legal number but not the engine's 5, and a bid count of 1 or a current seat of 2
    // clashes with the bids. In the common block the current seat sits at 204, the trick count at
    // 212 and the bid count at 216.
    std::vector<Case> cases = {
        {"cut in the version", {good.begin(), good.begin() + 7}},
        {"cut in the engine block", {good.begin(), good.begin() + 300}},
        {"cut in the common block", {good.begin(), good.end() - 100}},
        {"last value missing", {good.begin(), good.end() - 1}},
        {"hand-over flag 2", Put(good, end - 16, 2)},
        {"starting cards 0", Put(good, end - 12, 0)},
        {"ending cards 14", Put(good, end - 8, 14)},
        {"zero option 2", Put(good, end - 4, 2)},
        {"rules other than the engine's", Put(good, end - 8, 4)},
        {"cards per hand 0", Put(good, engine + 12, 0)},
        {"bids made 5", Put(good, common + 216, 5)},
        {"bids made 1 with three bids in", Put(good, common + 216, 1)},
        {"current seat not the next bidder", Put(good, common + 204, 2)},
        {"a card on the trick counted", Put(good, common + 212, 1)},
        {"pass mode set", Put(good, common + 140, 1)},
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(c.bytes, "damaged.hel");
        QString text;
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(f.TitleImagesLoaded());
        // No players means that nothing of the refused file reached the engine.
        EXPECT_EQ(m_table->Engine().GetPlayerCount(), 0);
    }
    EXPECT_EQ(readOnlyRules, 0);

    // Another game's file handed to this game is named for what it is not.
    std::vector<uint8_t> crib = good;
    // Only the name changes; the rest is still the good file, so the name alone must cause the
    // refusal.
    std::copy_n("@CRIB", 5, crib.begin());
    EXPECT_FALSE(m_table->ResumeGame(crib));
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), "That file is not a saved game of oh hell.");
    EXPECT_EQ(f.GameKind(), 0);

    // The good file still opens.
    onBid = [](int) { return 0; };
    ASSERT_TRUE(m_table->ResumeGame(good));
    EXPECT_EQ(f.GameKind(), kGameOhHell);
}

} // namespace

namespace {

// Files whose parts each pass their own checks but disagree: a card on the trick that was
// never dealt, the turned trump card also in a hand (it was then played twice), tricks
// taken that were never played.
TEST_F(OhHellSaveTest, FilesWhosePartsDisagreeAreRefused)
{
    SetRules(6, 6);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_OHHELL);
    PlayOn([&] { return f.m_pickMode && f.m_trickCount > 0 && notices > 1; });
    ASSERT_TRUE(f.m_pickMode);
    CBlockWriter out;
    ASSERT_TRUE(m_table->SaveGame(out));
    const std::vector<uint8_t> pick = out.Bytes();
    COhHellEngine& e = m_table->Engine();
    const CCard turned = e.GetTurnedCard();
    ASSERT_TRUE(turned.IsValid());
    const CCard undealt = CardNobodyHas(e, turned);
    const int tricks3 = e.GetTricks(3);
    m_table->EndGame();
    // A hand of all 52 cards, where nothing is turned and there is no trump.
    SetRules(13, 13);
    f.OnCommand(ID_NEW_OHHELL);
    PlayOn([&] { return f.m_pickMode; });
    ASSERT_TRUE(f.m_pickMode);
    ASSERT_EQ(m_table->Engine().GetTrump(), -1);
    CBlockWriter whole;
    ASSERT_TRUE(m_table->SaveGame(whole));
    const std::vector<uint8_t> noTrump = whole.Bytes();
    m_table->EndGame();

    // Resumes a good file, alters the live engine and saves it again, which gives a file well
    // formed in its parts but wrong as a whole. Without from it starts at pick.
    auto changed = [&](const std::function<void(COhHellEngine&)>& change,
                       const std::vector<uint8_t>* from = nullptr) {
        EXPECT_TRUE(m_table->ResumeGame(from ? *from : pick));
        change(m_table->Engine());
        CBlockWriter again;
        EXPECT_TRUE(m_table->SaveGame(again));
        m_table->EndGame();
        return again.Bytes();
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Inside the engine block the trick starts at 144: 16 bytes of leading fields, 64 of bids,
    // totals, hand scores and tricks, and 64 of void flags. With the 9 bytes in front that is 153.
    const size_t trick = 9 + 16 + 64 + 64; // the seats' void flags come first
    const Case cases[] = {
        {"a card never dealt on the trick", WithCard(pick, trick + 8 * 2, undealt)},
        {"the turned card also in a hand", changed([&](COhHellEngine& g) {
             // One card goes out before the turned one comes in, so the count stays right and only
             // the double is wrong.
             CPlayer* p = g.GetPlayer(1);
             p->RemoveCard(AnyHeldCard(*p));
             p->AddCard(turned);
         })},
        {"a hand a card short", changed([](COhHellEngine& g) { DropACard(*g.GetPlayer(2)); })},
        {"a trick taken that was never played", WithInt32(pick, 9 + 16 + 48 + 12, tricks3 + 1)},
        // The trump is the turned card's suit, and none when no card is turned.
        {"a trump other than the turned card's suit",
         changed([&](COhHellEngine& g) { g.SetTrump((turned.suit + 1) % 4); })},
        {"no trump under a turned card", changed([](COhHellEngine& g) { g.SetTrump(-1); })},
        {"hearts as trump in a hand of all 52 cards",
         changed([](COhHellEngine& g) { g.SetTrump(kHearts); }, &noTrump)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_table->ResumeGame(c.bytes));
        EXPECT_EQ(f.GameKind(), 0);
    }
    for (const auto* good : {&pick, &noTrump}) {
        ASSERT_TRUE(m_table->ResumeGame(*good));
        m_table->EndGame();
    }

    // Whatever damage the check lets through plays on to the end of the hand.
    for (const auto* good : {&pick, &noTrump}) {
        // The first function decides whether a damaged variant is accepted; the second plays an
        // accepted one to the end of the hand and reports that it did.
        const VariantSweep sweep = SweepDamagedVariants<COhHellEngine>(
            *good, kGameOhHell,
            [](const COhHellEngine& e, const CDeck&, const CommonTableBlock& c, CBlockReader&) {
                return OhHellSaveConsistent(e, c);
            },
            [](COhHellEngine& e, const CommonTableBlock&) {
                EXPECT_TRUE(play_out::PlayOhHellOut(e));
                return true;
            });
        // Without an accepted variant the comparison below would hold as 0 against 0 and show
        // nothing.
        EXPECT_GT(sweep.accepted, 0);
        EXPECT_EQ(sweep.playedOut, sweep.accepted);
    }
}

} // namespace
