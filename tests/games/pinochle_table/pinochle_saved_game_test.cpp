#include <QDir>
#include <QFile>
#include <QTest>

#include "games/common/BlockBytes.h"
#include "pinochle_table_fixture.h"
#include "platform/Waits.h"

using namespace vantrell_test;

namespace {

// Where the fields the tests damage lie in a saved file.
constexpr size_t kHeader = 8;
constexpr size_t kCommon = kHeader + CPinochleEngine::kBlockSize;
constexpr size_t kValues = kCommon + kCommonBlockSize;
constexpr size_t kFileSize = kValues + 7 * 4;

size_t CharacterOffset(int seat)
{
    return kHeader + 4 + static_cast<size_t>(seat) * CPinochlePlayer::kBlockSize + 1698;
}

QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

struct Snapshot
{
    std::vector<int> held;
    std::vector<CCard> trick;
    int trump = -1, goal = 0, count = -1, bidder = -1;
    int meld[4] = {}, score[4] = {}, bid[4] = {};

    static Snapshot Of(CPinochleTable& t)
    {
        Snapshot s;
        CPinochleEngine& e = t.Engine();
        for (int i = 0; i < 52; ++i)
            s.held.push_back(e.GetPlayer(0)->HasCard(CCard::FromIndex(i)));
        s.trick.assign(e.GetTrick(), e.GetTrick() + 4);
        s.trump = e.GetTrump();
        s.goal = t.Goal();
        s.count = e.GetCount();
        s.bidder = e.GetHighBidder();
        for (int seat = 0; seat < 4; ++seat) {
            s.meld[seat] = e.GetMeld(seat);
            s.score[seat] = e.GetScore(seat);
            s.bid[seat] = e.GetBid(seat);
        }
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

// Saved while the human is to play in the middle of a trick, after a hand has been
// scored; reopened in a window of another size it waits for the same click with the
// hand laid out anew, and the game plays to its end.
TEST_F(PinochleTableTest, SavedAtTheHumansCardResumesThereAtAnotherSize)
{
    SetRules(1, 600, 0);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_PINOCHLE);
    PlayOn([&] { return f.m_pickMode && scoreSheets >= 1 && f.m_trickCount > 0; });
    ASSERT_EQ(f.GameKind(), kGamePinochle);
    ASSERT_TRUE(f.m_pickMode);
    CBlockWriter out;
    ASSERT_TRUE(m_table->SaveGame(out));
    const std::vector<uint8_t> bytes = out.Bytes();
    EXPECT_EQ(bytes.size(), kFileSize);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "@PIN");
    const Snapshot saved = Snapshot::Of(*m_table);
    const int dealer = f.m_dealer, trickCount = f.m_trickCount;
    m_table->EndGame();

    MakeFrame(1024);
    CMainFrame& g = *m_frame;
    ChooseInNextFileDialog(WriteFile(bytes, "card.pin"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGamePinochle);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.auctionScore, 600);
    EXPECT_EQ(shownRules.count, 0);
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.m_currentSeat, 0);
    EXPECT_EQ(g.m_trickCount, trickCount);
    EXPECT_EQ(g.m_dealer, dealer);
    EXPECT_TRUE(g.DealerText().endsWith(
        QString::fromStdString(m_table->Engine().GetPlayer(dealer)->GetName())));
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, m_table->Engine().GetPlayer(0)->GetCardCount()));
    EXPECT_EQ(Snapshot::Of(*m_table), saved);
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

// Saved while the human's bid is asked: the auction goes on from there with the same
// bids and passes, and a seat that passed stays out.
TEST_F(PinochleTableTest, SavedDuringTheAuctionContinuesTheSameAuction)
{
    SetRules(2, 1500);
    CMainFrame& f = *m_frame;
    std::vector<uint8_t> bytes;
    Snapshot saved;
    int passes = -1, turns = -1, highBid = -2;
    onBid = [&](int high, int) {
        if (bytes.empty()) {
            CBlockWriter out;
            EXPECT_TRUE(m_table->SaveGame(out));
            bytes = out.Bytes();
            saved = Snapshot::Of(*m_table);
            passes = f.m_passes;
            turns = f.m_bidCount;
            highBid = high;
        }
        return 0;
    };
    f.OnCommand(ID_NEW_PINOCHLE);
    ASSERT_FALSE(bytes.empty());
    m_table->EndGame();

    bidsAsked.clear();
    int resumedPasses = -1, resumedTurns = -1;
    bool same = false;
    onBid = [&](int, int) {
        if (resumedPasses < 0) {
            resumedPasses = f.m_passes;
            resumedTurns = f.m_bidCount;
            same = Snapshot::Of(*m_table) == saved;
        }
        return 0;
    };
    ChooseInNextFileDialog(WriteFile(bytes, "auction.pin"));
    f.OnCommand(ID_FILE_OPEN);
    ASSERT_FALSE(bidsAsked.empty());
    EXPECT_EQ(bidsAsked[0], highBid);
    EXPECT_EQ(resumedPasses, passes);
    EXPECT_EQ(resumedTurns, turns);
    EXPECT_TRUE(same);
    EXPECT_EQ(m_table->Engine().GetGameType(), 2);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
}

// Nothing is saved unless the table waits for the human, nor in a network game.
TEST_F(PinochleTableTest, SaveIsRefusedOutsideTheHumansWaitAndInANetworkGame)
{
    CMainFrame& f = *m_frame;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    bool savedInTrumpChoice = true;
    onBid = [](int high, int gameType) {
        return std::max(high + 10, PinochleMinimumBid(gameType));
    };
    m_table->Ui().askTrump = [&] {
        CBlockWriter w;
        savedInTrumpChoice = m_table->SaveGame(w);
        return 1;
    };
    f.OnCommand(ID_NEW_PINOCHLE);
    EXPECT_FALSE(savedInTrumpChoice);
    PlayOn([&] { return f.m_pickMode; });
    ASSERT_TRUE(f.m_pickMode);
    f.m_coordinator = true;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
    EXPECT_TRUE(m_table->SaveGame(out));
    EXPECT_EQ(out.Size(), kFileSize);

    // Game, Save writes the same file through the save dialog.
    const QString path = QDir::tempPath() + "/menu.pin";
    QFile::remove(path);
    QString title;
    ChooseInNextFileDialog(path, &title);
    f.OnCommand(ID_GAME_SAVE);
    EXPECT_EQ(title, "File to save game to");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    EXPECT_EQ(std::vector<uint8_t>(written.begin(), written.end()), out.Bytes());
}

// A damaged file is refused with a message that names it; the title screen stays and
// so do the stored rules.
TEST_F(PinochleTableTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    SetRules(1, 500);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_PINOCHLE);
    PlayOn([&] { return f.m_pickMode && f.m_trickCount > 0; });
    ASSERT_TRUE(f.m_pickMode);
    CBlockWriter out;
    ASSERT_TRUE(m_table->SaveGame(out));
    const std::vector<uint8_t> good = out.Bytes();
    m_table->EndGame();
    WriteRegDword(kPinochleKey, "WinningAuctionScore", 777);

    struct Damage
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    const Damage damages[] = {
        {"hands shown 2", kValues, 2},
        {"in auction 5", kValues + 4, 5},
        {"goal 99", kValues + 8, 99},
        {"auction score 100001", kValues + 12, 100001},
        {"count 2", kValues + 20, 2},
        {"game type of the other deck", kValues + 24, 2},
        {"human not to play", kCommon + 204, 1},
        {"cards on the trick", kCommon + 212, 3},
        {"pick and pass mode", kCommon + 140, 1},
        {"minimum bid 1000", kCommon - 64 - 4, 1000},
        {"seat to play not the one after the cards on the trick", kCommon + 204, 2},
        {"character 12", CharacterOffset(2), 12},
        {"player count 3", kHeader, 3},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        std::vector<uint8_t> bytes = good;
        game_test::PutInt32(bytes, d.offset, d.value);
        const QString path = WriteFile(bytes, "damaged.pin");
        QString text;
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_FALSE(m_table->Engine().HasPlayers());
    }
    for (size_t size : {kFileSize - 1, kFileSize + 1, kCommon}) {
        std::vector<uint8_t> bytes = good;
        bytes.resize(size);
        QString text;
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(WriteFile(bytes, "short.pin"));
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(text.contains("short.pin")) << size;
    }
    EXPECT_EQ(readOnlyRules, 0);
    EXPECT_EQ(ReadRegDword(kPinochleKey, "WinningAuctionScore", 0), 777u);
    // The undamaged file still plays.
    ChooseInNextFileDialog(WriteFile(good, "good.pin"));
    f.OnCommand(ID_FILE_OPEN);
    EXPECT_EQ(f.GameKind(), kGamePinochle);
}

} // namespace

namespace {

// Files the table goes on from though this program saves neither: an auction whose seat to
// bid is a computer seat (it bids on from there), and a trick file with four cards on the
// trick, read with no card awaited (the trick is taken in first).
TEST_F(PinochleTableTest, ResumesAnAuctionAtAComputerSeatAndAWholeTrick)
{
    SetRules(2, 1500);
    CMainFrame& f = *m_frame;
    std::vector<uint8_t> auction;
    int seatAsked = -1;
    int bidder = -1;
    onBid = [&](int, int) {
        if (auction.empty()) {
            CBlockWriter out;
            EXPECT_TRUE(m_table->SaveGame(out));
            auction = out.Bytes();
            for (int s = 3; s >= 1; --s)
                if (!m_table->Engine().HasPassed(s))
                    bidder = s;
        }
        return 0;
    };
    f.OnCommand(ID_NEW_PINOCHLE);
    ASSERT_FALSE(auction.empty());
    ASSERT_GE(bidder, 1);
    m_table->EndGame();
    std::vector<uint8_t> computerToBid = auction;
    game_test::PutInt32(computerToBid, kCommon + 204, bidder);
    onBid = [&](int, int) {
        if (seatAsked < 0)
            seatAsked = f.m_currentSeat;
        return 0;
    };
    spokenBids.clear();
    ASSERT_TRUE(m_table->ResumeGame(computerToBid));
    EXPECT_EQ(seatAsked, 0);
    // The computer seat of the file bid first, from where the file stood.
    ASSERT_FALSE(spokenBids.empty());
    EXPECT_EQ(spokenBids.front().seat, bidder);
    m_table->EndGame();

    onBid = {};
    f.OnCommand(ID_NEW_PINOCHLE);
    PlayOn([&] { return f.m_pickMode && f.m_trickCount == 3; });
    ASSERT_TRUE(f.m_pickMode);
    CBlockWriter pickOut;
    ASSERT_TRUE(m_table->SaveGame(pickOut));
    const std::vector<uint8_t> pick = pickOut.Bytes();
    m_table->EndGame();
    // The human's card played onto the trick, then saved with the trick whole.
    ASSERT_TRUE(m_table->ResumeGame(pick));
    CPinochleEngine& e = m_table->Engine();
    const int leader = e.GetLeader();
    for (int k = 0; k < f.m_handCount; ++k)
        if (e.IsLegalPlay(0, m_table->HumanCardAt(k))) {
            ASSERT_TRUE(e.PlayCard(0, m_table->HumanCardAt(k)));
            break;
        }
    CBlockWriter wholeOut;
    ASSERT_TRUE(m_table->SaveGame(wholeOut));
    std::vector<uint8_t> whole = wholeOut.Bytes();
    m_table->EndGame();
    game_test::PutInt32(whole, kCommon + 132, 0);
    game_test::PutInt32(whole, kCommon + 212, 4);
    game_test::PutInt32(whole, kCommon + 204, leader);
    int notice = 0;
    onNotice = [&](const QString& text) {
        if (notice++ == 0) {
            EXPECT_TRUE(text.endsWith(" won the trick.")) << text.toStdString();
        }
    };
    ASSERT_TRUE(m_table->ResumeGame(whole));
    EXPECT_GE(notice, 1);
    EXPECT_EQ(f.GameKind(), kGamePinochle);
    PlayOn([&] { return f.m_pickMode; });
    EXPECT_EQ(e.GetTrickCount(), f.m_trickCount);
    m_table->EndGame();
}

} // namespace

namespace {

// Game, Save pressed from the menu while the computers bid is held, and written once the
// human's bid is asked (the bid dialog's own event loop lets it through); the file then
// resumes in that auction.
TEST_F(PinochleTableTest, SaveFromTheMenuDuringTheAuctionIsWrittenAtTheHumansBid)
{
    SetRules(2, 1500);
    CMainFrame& f = *m_frame;
    const QString path = QDir::tempPath() + "/menu_auction.pin";
    QFile::remove(path);
    int asked = 0;
    onBid = [&](int, int) {
        if (asked++ == 0) {
            // As if pressed during the last computer's bid, then the dialog waiting.
            ++g_busy;
            f.OnCommand(ID_GAME_SAVE);
            --g_busy;
            ChooseInNextFileDialog(path);
            QTest::qWait(300);
        }
        return 0;
    };
    f.OnCommand(ID_NEW_PINOCHLE);
    ASSERT_GE(asked, 1);
    m_table->EndGame();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_EQ(static_cast<size_t>(bytes.size()), kFileSize);
    EXPECT_EQ(bytes[static_cast<int>(kValues + 4)], 1); // saved in the auction
    bidsAsked.clear();
    onBid = {};
    ASSERT_TRUE(m_table->ResumeGame(std::vector<uint8_t>(bytes.begin(), bytes.end())));
    EXPECT_FALSE(bidsAsked.empty());
    m_table->EndGame();
}

} // namespace
