/*
 * Checks that a game saved while the table waits for the human comes back whole, and that saves at
 * other moments and damaged bytes are refused. Save turns the running table into bytes, which
 * return either straight through ResumeGame or by way of WriteFile and the file-open command.
 * Snapshot gathers engine, frame and shared-deck state so that both sides of a round trip can be
 * compared with one equality. It has to be taken before EndGame, which leaves the engine without
 * players.
 */
#include <QFile>

#include "crazy8_table_fixture.h"
#include "games/common/SaveDamage.h"

using namespace vantrell_test;

namespace {

std::vector<uint8_t> Save(CCrazy8Table& table)
{
    // EXPECT rather than ASSERT, because ASSERT needs a void function; after a failed save the
    // caller still receives whatever was written.
    CBlockWriter out;
    EXPECT_TRUE(table.SaveGame(out));
    return out.Bytes();
}

QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    // WriteOnly truncates, so a short damaged case reusing the name keeps no tail of a longer one.
    // The destructor closes the file on return, before anything opens the path.
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

std::vector<uint8_t> DeckBytes()
{
    // The deck is compared in its saved form, which covers its order and counters without reading
    // them one by one.
    CBlockWriter out;
    theDeck().Save(out);
    return out.Bytes();
}

// What a resumed game must give back.
struct Snapshot
{
    // One flag per card index for each seat, so the comparison sees which cards are held but not
    // their order in the hand.
    std::vector<std::vector<bool>> hands;
    CCard top;
    // Kept apart from the top card, since after an Eight the suit to follow can differ from the
    // suit of the card itself.
    int suit = -1;
    std::vector<uint8_t> deck;
    std::vector<int> totals;
    int dealer = -1;

    static Snapshot Of(CCrazy8Engine& e, const CMainFrame& f)
    {
        Snapshot s;
        for (int seat = 0; seat < e.GetPlayerCount(); ++seat) {
            s.hands.emplace_back();
            for (int i = 0; i < 52; ++i)
                s.hands.back().push_back(e.GetPlayer(seat)->HasCard(CCard::FromIndex(i)));
            s.totals.push_back(e.GetTotal(seat));
        }
        s.top = e.GetTopCard();
        s.suit = e.GetCurrentSuit();
        s.deck = DeckBytes();
        s.dealer = f.m_dealer;
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

TEST_F(Crazy8TableTest, SavedAtTheHumansTurnResumesAtAnotherSizeAndPlaysToTheEnd)
{
    opponents = 2;
    SetRules(200, 1, 1, 1, 0);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRAZY8);
    // Into the second hand, so there are totals to keep.
    PlayOn([&] { return scoreSheets == 1 && f.m_pickMode; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    const int p = Engine().GetDiscardPile().GetCount();
    // The size grows by 1730 bytes per player and 8 per discard: with three players and ten cards
    // in the pile it is 1301 + 5190 + 80 = 6571.
    EXPECT_EQ(bytes.size(), static_cast<size_t>(1301 + 1730 * 3 + 8 * p));
    const Snapshot before = Snapshot::Of(Engine(), f);
    m_table->EndGame();
    ASSERT_EQ(f.GameKind(), 0);

    // Emptied so that the list checked below holds only the balloons the resumed table places for
    // seats 1 and 2.
    balloonPlaces.clear();
    MakeFrame(1024);
    // MakeFrame sets up another frame at another width, so the code from here on goes through g
    // and not f.
    CMainFrame& g = *m_frame;
    ChooseInNextFileDialog(WriteFile(bytes, "turn.cra"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGameCrazy8);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(Snapshot::Of(Engine(), g), before);
    EXPECT_EQ(m_table->Rules().winningScore, 200);
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.m_currentSeat, 0);
    EXPECT_EQ(g.StatusMessage(), "Select a card to play, or draw from the deck.");
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, Engine().GetPlayer(0)->GetCardCount()));
    EXPECT_EQ(balloonPlaces, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}}));
    WriteRegDword(kCrazy8Key, "WinningScore", 50); // the file's rules stay in force
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 3u);
}

TEST_F(Crazy8TableTest, TheOneCardDrawnBeforeSavingStillCountsAfterResuming)
{
    opponents = 1;
    SetRules(100, 0, 0, 0, 1);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRAZY8);
    // Clubs are to be followed, so the Nine of clubs could be played; the human draws all the
    // same, which leaves one of the two stock cards and a draw count of 1.
    Rig({{Cards("9C 3H"), Cards("9H 3S")}, Card("5C"), -1, Cards("4D 6D")}, 0);
    ASSERT_TRUE(f.m_pickMode);
    ClickDeck();
    ASSERT_EQ(m_table->DrawsThisTurn(), 1);
    const std::vector<uint8_t> bytes = Save(*m_table);
    m_table->EndGame();

    MakeFrame(800);
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_EQ(m_table->DrawsThisTurn(), 1);
    // Worked out again after MakeFrame, because the deck's place depends on the frame's scale.
    const QPoint deck = DeckPoint();
    EXPECT_EQ(m_table->TargetAt(deck.x(), deck.y()), 0);
    ClickDeck();
    // With only one draw allowed the second click must do nothing: the stock stays at 1 and the
    // human is still to move.
    EXPECT_EQ(Engine().GetStockCount(), 1);
    EXPECT_TRUE(m_frame->m_pickMode);
}

TEST_F(Crazy8TableTest, SaveIsRefusedUnlessTheTableWaitsForTheHuman)
{
    CMainFrame& f = *m_frame;
    CBlockWriter none;
    EXPECT_FALSE(m_table->SaveGame(none));
    int refused = 0, asked = 0;
    // The score sheet appears between hands, when no move is awaited, so each save tried from here
    // must fail and both counters rise together.
    onScoreSheet = [&] {
        ++asked;
        CBlockWriter out;
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    // A high winning score lets the match outlast two hands, which the wait for two score sheets
    // needs.
    SetRules(1000);
    f.OnCommand(ID_NEW_CRAZY8);
    PlayOn([&] { return asked >= 2; });
    EXPECT_EQ(refused, asked);
    PlayOn([&] { return f.m_pickMode; });
    ASSERT_TRUE(f.m_pickMode);
    // The table is waiting for the human here, so the coordinator flag alone must cause the
    // refusal.
    f.m_coordinator = true;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
}

// Every damaged file is refused with the file named, and nothing changes: not the title
// screen, not the shared deck.
TEST_F(Crazy8TableTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    opponents = 1;
    // Only one draw is allowed, which makes a stored draw count of 2 invalid in the cases below.
    SetRules(100, 0, 0, 0, 1);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRAZY8);
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> good = Save(*m_table);
    m_table->EndGame();
    const size_t end = good.size();
    // Writes v in little-endian order at offset at. The vector is taken by value, so good stays
    // intact and calls can be nested to change two fields.
    auto put = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    // From the end: draws, the four flags, the winning score, then the common block
    // (current seat 40 bytes before its end, passes 44, pick mode 112, dealer 180).
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // The common block starts 244 bytes before the end of the file and the winning score follows
    // it at 24. Current seat is at offset 204, so 244 - 204 gives the 40 bytes named above. With
    // two players only seats 0 and 1 exist, hence seat 3 and dealer 2 are out of play, and 2
    // passes would already have ended the hand.
    std::vector<Case> cases = {
        {"cut in the header", {good.begin(), good.begin() + 7}},
        {"cut in a player block", {good.begin(), good.begin() + 900}},
        {"cut in the common block", {good.begin(), good.end() - 100}},
        {"last value missing", {good.begin(), good.end() - 1}},
        {"five players", put(good, 9, 5)},
        {"one player", put(good, 9, 1)},
        {"winning score 0", put(good, end - 24, 0)},
        {"winning score beyond 10000", put(good, end - 24, 10001)},
        {"a rule flag of 2", put(good, end - 16, 2)},
        {"draws -1", put(good, end - 4, -1)},
        {"two draws with one allowed", put(good, end - 4, 2)},
        {"seat to act out of play", put(good, end - 244 + 204, 3)},
        {"waiting for the human at seat 1", put(good, end - 244 + 204, 1)},
        {"passes already at the player count", put(good, end - 244 + 200, 2)},
        {"dealer out of play", put(put(good, end - 244 + 64, 2), end - 244 + 100, 2)},
        {"pick and pass mode", put(good, end - 244 + 140, 1)},
        {"pickup mode", put(good, end - 244 + 136, 1)},
    };
    // Damage only the engine's own calls can make: resume, change, save again.
    auto changed = [&](const std::function<void(CCrazy8Engine&)>& change) {
        // Every change starts from the good bytes, so damage does not add up. The result has the
        // right structure and fails only on where its cards are.
        EXPECT_TRUE(m_table->ResumeGame(good));
        change(Engine());
        std::vector<uint8_t> bytes = Save(*m_table);
        m_table->EndGame();
        return bytes;
    };
    cases.push_back({"a card in the stock and in a hand", changed([](CCrazy8Engine& e) {
                         e.GetPlayer(1)->AddCard(theDeck().PeekNext());
                     })});
    cases.push_back({"a card gone from every place",
                     changed([](CCrazy8Engine& e) { DropACard(*e.GetPlayer(1)); })});
    cases.push_back({"a held card seen played",
                     changed([](CCrazy8Engine& e) { MarkAHeldCardPlayed(*e.GetPlayer(0)); })});
    // The successful resumes above showed the rules; counting from zero lets the check after the
    // loop prove that no refused file did.
    readOnlyRules = 0;
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});

    theDeck().Shuffle(); // so a file's deck taken over would show
    // Taken after the shuffle and after the resumes above, which load the deck themselves; each
    // refusal is measured against these bytes.
    const std::vector<uint8_t> deck = DeckBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(c.bytes, "damaged.cra");
        QString text;
        // Both answers are set up before the command, since the file dialog and the message box
        // open while OnCommand is running.
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(f.TitleImagesLoaded());
        EXPECT_EQ(Engine().GetPlayerCount(), 0);
        EXPECT_EQ(DeckBytes(), deck);
    }
    EXPECT_EQ(readOnlyRules, 0);

    // Another game's file handed to this table says so.
    std::vector<uint8_t> hearts = good;
    // Overwrites just the five leading bytes that name the game; the rest remains a valid Crazy
    // 8's save, so the tag alone decides the message.
    std::copy_n("@HEAR", 5, hearts.begin());
    messages.clear();
    EXPECT_FALSE(m_table->ResumeGame(hearts));
    EXPECT_EQ(messages, std::vector<QString>{"That file is not a saved game of crazy 8's."});

    // The good file still opens.
    ASSERT_TRUE(m_table->ResumeGame(good));
    // Shows that the row of refusals left the table able to resume and wait for the human.
    EXPECT_TRUE(f.m_pickMode);
}

} // namespace
