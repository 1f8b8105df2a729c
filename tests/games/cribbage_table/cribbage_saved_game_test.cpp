/*
 * Checks that a cribbage game can be saved while the table waits for the human, and resumed in the
 * same state. The tests bring the table to a chosen point, take the saved bytes, end the game and
 * resume from those bytes, either directly or through the File Open command. What has to survive
 * is copied out before the game ends and compared afterwards, and most resumed games are then
 * played on. The later tests alter the bytes and expect a refusal that leaves no game running, or
 * a game that can still be played.
 */
#include <QDir>
#include <QFile>

#include "cribbage_table_fixture.h"
#include "games/common/BlockBytes.h"
#include "games/common/SaveDamage.h"

using namespace vantrell_test;

namespace {

// A refused save is reported with EXPECT because ASSERT cannot be used in a function that returns
// a value.
std::vector<uint8_t> Save(CCribbageTable& table)
{
    CBlockWriter out;
    EXPECT_TRUE(table.SaveGame(out));
    return out.Bytes();
}

// WriteOnly empties an existing file, so one name can serve many cases. The QFile closes as the
// function returns, so the bytes are on disk before the caller opens the path.
QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// Turns a hand or the crib into 52 flags by card index, a copy that can still be compared after
// the engine has moved on to another game.
std::vector<bool> HeldCards(const CPlayer& p)
{
    std::vector<bool> held;
    for (int i = 0; i < 52; ++i)
        held.push_back(p.HasCard(CCard::FromIndex(i)));
    return held;
}

TEST_F(CribbageTableTest, SavedInTheCribSelectionWithTwoCardsRaisedResumesThereAndFinishes)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRIBBAGE);
    ASSERT_TRUE(f.m_passMode);
    ClickCard(1);
    ClickCard(4);
    ASSERT_EQ(f.m_selectedCount, 2);
    const std::vector<uint8_t> bytes = Save(*m_table);
    const auto hand = HeldCards(*m_table->Engine().GetHand(0));
    const auto crib = HeldCards(m_table->Engine().GetCrib());
    m_table->EndGame();
    ASSERT_EQ(f.GameKind(), 0);

    // Reopened through File, Open in a window of another size.
    MakeFrame(1024);
    // The frame is fetched again because f was bound to the one in use before MakeFrame.
    CMainFrame& g = *m_frame;
    // The choice has to be set up before the command, which opens the file dialog itself.
    ChooseInNextFileDialog(WriteFile(bytes, "crib.cri"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGameCribbage);
    EXPECT_TRUE(g.m_passMode);
    EXPECT_EQ(g.m_selectedCount, 2);
    EXPECT_EQ(g.m_selected[1], 1);
    EXPECT_EQ(g.m_selected[4], 1);
    EXPECT_TRUE(g.PassButton()->isVisible());
    EXPECT_TRUE(g.PassButton()->isEnabled());
    EXPECT_EQ(g.PassButton()->text(), "ToCrib");
    EXPECT_EQ(g.StatusMessage(), "Select two cards to put in your crib.");
    // The layout must be the one this window computes for six cards, not positions carried over
    // from the window that saved.
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, 6));
    EXPECT_EQ(g.windowTitle(), "Vantrell - Cribbage");
    EXPECT_EQ(HeldCards(*m_table->Engine().GetHand(0)), hand);
    EXPECT_EQ(HeldCards(m_table->Engine().GetCrib()), crib);
    g.PassButton()->click();
    // The two cards already in the crib and the two raised ones make four, so the raised cards
    // came back as a usable selection.
    EXPECT_EQ(m_table->Engine().GetCrib().GetCardCount(), 4);
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(CribbageTableTest, SavedAtTheHumansTurnResumesWaitingForTheSameClick)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRIBBAGE);
    // Some way into the game, in the middle of a sequence.
    PlayOn([&] {
        // Three counts make one complete deal, both hands and the crib, so there are scores and
        // pegs to compare. A sequence that has begun gives a running count to compare as well.
        return f.m_pickMode && counts.size() >= 3 && m_table->Engine().GetSequenceLength() > 0;
    });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    const auto hand = HeldCards(*m_table->Engine().GetHand(0));
    const int scores[2] = {m_table->Engine().GetScore(0), m_table->Engine().GetScore(1)};
    const CribbagePegs pegs = m_table->Pegs();
    const int count = m_table->Engine().GetCount();
    m_table->EndGame();

    MakeFrame(800);
    CMainFrame& g = *m_frame;
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.m_currentSeat, 0);
    EXPECT_EQ(g.StatusMessage(), "Select a card to play.");
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, g.m_handCount));
    EXPECT_EQ(HeldCards(*m_table->Engine().GetHand(0)), hand);
    EXPECT_EQ(m_table->Engine().GetScore(0), scores[0]);
    EXPECT_EQ(m_table->Engine().GetScore(1), scores[1]);
    EXPECT_EQ(m_table->Pegs().front[0], pegs.front[0]);
    EXPECT_EQ(m_table->Pegs().back[1], pegs.back[1]);
    EXPECT_EQ(m_table->Engine().GetCount(), count);
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 2u);
}

TEST_F(CribbageTableTest, SaveIsRefusedUnlessTheTableWaitsForTheHuman)
{
    CMainFrame& f = *m_frame;
    int refused = 0;
    onCount = [&](const CribbageCountView&) {
        CBlockWriter out;
        // The hook runs while a count is being shown, when the table waits for neither a crib nor
        // a card, so each of the three attempts has to fail.
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    f.OnCommand(ID_NEW_CRIBBAGE);
    PlayOn([&] { return counts.size() >= 3; });
    EXPECT_EQ(refused, 3);
    // Never in a network game.
    ASSERT_TRUE(f.m_passMode);
    // Only this flag changes between the refused save and the accepted one below, so the refusal
    // comes from the network game and not from the state of play.
    f.m_coordinator = true;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
    EXPECT_TRUE(m_table->SaveGame(out));
}

TEST_F(CribbageTableTest, ResumeKeepsTheBoardAndGameLengthOfTheFile)
{
    SetRules(1, 1);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRIBBAGE);
    ASSERT_TRUE(f.m_passMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    m_table->EndGame();
    // The registry now disagrees with the file. The resumed game must follow the file, and the
    // registry must still hold 0 afterwards.
    SetRules(0, 0);
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_EQ(m_table->Rules().boardOption, 1);
    EXPECT_EQ(m_table->Rules().cribbageOptions, 1);
    EXPECT_EQ(m_table->Engine().GetGameLength(), 1);
    EXPECT_EQ(ReadRegDword(kCribbageKey, "BoardOption", 9), 0u);
    PlayOn();
    // Game length 1 ends at 61 points, so the final message shows that the file's length also
    // decided the end of the game.
    EXPECT_TRUE(messages.back().contains(" won the game, 61 to "));
}

TEST_F(CribbageTableTest, AnotherGamesFileIsNotACribbageGame)
{
    std::vector<uint8_t> hearts = {'@', 'H', 'E', 'A', 'R', 1, 0, 0, 0};
    // True does not mean that a game started: the table has reported the wrong kind of file
    // itself, and no game is running. Damaged files return false instead.
    EXPECT_TRUE(m_table->ResumeGame(hearts));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "That file is not a saved game of cribbage.");
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_TRUE(m_frame->TitleImagesLoaded());
}

// A damaged file is refused with a message naming it; the title screen, the shared deck
// and the registry stay as they were.
TEST_F(CribbageTableTest, DamagedFilesAreRefusedAndChangeNothing)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRIBBAGE);
    ClickCard(0);
    const std::vector<uint8_t> good = Save(*m_table);
    m_table->EndGame();
    ASSERT_EQ(f.GameKind(), 0);
    // Five tag bytes and four more come before the engine block, so the engine's fields start at
    // offset 9. The common block follows it, and the pegs begin at tail.
    const size_t engineEnd = 5 + 4 + CCribbageEngine::kBlockSize;
    const size_t tail = engineEnd + kCommonBlockSize;

    std::vector<std::pair<const char*, std::vector<uint8_t>>> damaged;
    damaged.push_back({"short", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    damaged.push_back({"longer", good});
    damaged.back().second.push_back(0);
    // Each case starts from a fresh copy of the good bytes, so damage does not add up from case to
    // case.
    auto poke = [&](const char* name, size_t offset, int32_t value) {
        std::vector<uint8_t> b = good;
        game_test::PutInt32(b, offset, value);
        damaged.push_back({name, b});
    };
    poke("peg beyond the finish", tail, 122);
    poke("back peg ahead of the front", tail + 4, 50);
    poke("negative peg", tail + 8, -1);
    // The good file was saved during the crib selection, so setting the pick flag as well makes
    // both modes active.
    poke("pass and pick at once", engineEnd + 132, 1);
    // One card was raised before saving. Raising position 5 too makes two flags against a stored
    // count of 1.
    poke("raised cards disagree with the count", engineEnd + 144 + 4 * 5, 1);
    poke("three raised", engineEnd + 196, 3);
    poke("a card raised beyond the hand", engineEnd + 144 + 4 * 7, 1);
    poke("dealer off", 9, 2);
    poke("score beyond the game", 9 + 8, 400);
    poke("dealer of the table differs", engineEnd + 64, 1);
    // This second field belongs to the same case, so it has to be written before another entry is
    // added to damaged.
    game_test::PutInt32(damaged.back().second, engineEnd + 100, 1);
    // The deck block ends the engine block; its count of cards left is 12 bytes from its end.
    poke("a stock with no cards left", engineEnd - 12, 0);
    // Damage only the engine's own calls can make: resume, change, save again.
    auto changed = [&](const char* name, const std::function<void(CCribbageEngine&)>& change) {
        EXPECT_TRUE(m_table->ResumeGame(good));
        change(m_table->Engine());
        damaged.push_back({name, Save(*m_table)});
        m_table->EndGame();
    };
    changed("a card gone from every place",
            [](CCribbageEngine& e) { vantrell_test::DropACard(*e.GetHand(1)); });
    changed("a held card also pegged",
            [](CCribbageEngine& e) { vantrell_test::MarkAHeldCardPlayed(*e.GetHand(0)); });
    changed("a crib card also held", [](CCribbageEngine& e) {
        CPlayer* p = e.GetHand(1);
        const CCard c = vantrell_test::AnyHeldCard(e.GetCrib());
        // One card leaves before the crib card comes in, so the hand keeps its size and a check of
        // card counts alone would pass. In the other order the card picked for removal could be
        // the one just added.
        p->RemoveCard(vantrell_test::AnyHeldCard(*p));
        p->AddCard(c);
    });

    // Taken only after the cases above are built, because they resume games and so use the shared
    // deck themselves.
    CBlockWriter deckBefore;
    theDeck().Save(deckBefore);
    for (const auto& [name, bytes] : damaged) {
        SCOPED_TRACE(name);
        const QString path = WriteFile(bytes, "damaged.cri");
        QString text;
        // Two modal windows follow from one command, the file dialog and then the message box, so
        // both answers are arranged first.
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(text, "The saved game " + path + " is damaged and cannot be played.");
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(f.TitleImagesLoaded());
        CBlockWriter deckAfter;
        theDeck().Save(deckAfter);
        EXPECT_EQ(deckAfter.Bytes(), deckBefore.Bytes());
    }
    // The sound file still plays.
    ASSERT_TRUE(m_table->ResumeGame(good));
    EXPECT_TRUE(f.m_passMode);
}

// Random damage: a file is either refused with nothing changed, or it is a game the table
// can play to its end.
TEST_F(CribbageTableTest, RandomlyDamagedFilesAreRefusedOrPlayable)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRIBBAGE);
    PlayOn([&] { return f.m_pickMode && counts.size() >= 3; });
    const std::vector<uint8_t> good = Save(*m_table);
    m_table->EndGame();
    CRandom random(77);
    // Mixes numbers that are valid in some fields with ones just past a limit, such as 52, one
    // more than the last card index.
    const int32_t values[] = {-1, 0, 1, 2, 3, 4, 5, 6, 12, 31, 52, 61, 121, 122, 1000};
    int refused = 0, played = 0;
    for (int i = 0; i < 80; ++i) {
        std::vector<uint8_t> bytes = good;
        // Odd rounds overwrite a field, even rounds flip bytes within the last 260 of the file.
        if (i % 2)
            game_test::PokeRandomField(bytes, random, values);
        else
            game_test::FlipBytes(bytes, random, bytes.size() - 260, 260);
        if (!m_table->ResumeGame(bytes)) {
            ++refused;
            EXPECT_EQ(f.GameKind(), 0);
            continue;
        }
        ++played;
        // It plays on at least to the end of the hand.
        const size_t counted = counts.size();
        PlayOn([&] { return counts.size() >= counted + 3; });
        // A player can reach the winning score during the pegging or at the first count, so a
        // finished game is accepted with fewer than three new counts.
        EXPECT_TRUE(counts.size() >= counted + 3 || f.GameKind() == 0);
        m_table->EndGame();
    }
    // Both outcomes must occur, or the loop would have tested only one half of the rule.
    EXPECT_GT(refused, 0);
    EXPECT_GT(played, 0);
}

} // namespace
