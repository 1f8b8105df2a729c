/*
 * Tests that a Spades game can be saved and resumed. A typical test starts a game, plays or bids
 * until the table waits for the human, takes the bytes with Save, ends the game, resumes from a
 * file or straight from the bytes, and compares engine and frame with what was noted before. Other
 * tests damage the bytes, by offset or by changing the live engine and saving again, and expect a
 * refusal that leaves no game running. The offsets are tied to a save of 7341 bytes, so a change
 * of the saved layout means changing them too.
 */
#include <QDir>
#include <QFile>

#include "games/common/PlayOut.h"
#include "games/common/SaveDamage.h"
#include "games/spades/SpadesSaveCheck.h"
#include "spades_table_fixture.h"

using namespace vantrell_test;

namespace {

// The table must be waiting for the human, since SaveGame refuses at other times. EXPECT_TRUE
// records a failure but does not stop, so the bytes are returned either way.
std::vector<uint8_t> Save(CSpadesTable& table)
{
    CBlockWriter out;
    EXPECT_TRUE(table.SaveGame(out));
    return out.Bytes();
}

// Opening with WriteOnly truncates, so a name can be reused for a shorter file without old bytes
// left at its end. The QFile destructor closes and flushes the file on return, before a caller
// opens the path.
QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// One flag per card index, so two hands compare equal when they hold the same cards, in whatever
// order.
std::vector<bool> HeldCards(const CPlayer& p)
{
    std::vector<bool> held;
    for (int i = 0; i < 52; ++i)
        held.push_back(p.HasCard(CCard::FromIndex(i)));
    return held;
}

// Overwrites four bytes, lowest byte first: 10001 (0x2711) becomes 11 27 00 00 in hex. The cast to
// unsigned comes before the shift so that -1 gives four FF bytes. The caller keeps at + 3 inside
// the vector.
void Put32(std::vector<uint8_t>& b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
}

TEST_F(SpadesTableTest, SavedAtTheHumansTurnResumesAtAnotherSizeWaitingForTheClick)
{
    SetRules(1, 300, 2, 1, 1);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    // Stops in mid-hand with a card already on the trick, so the save carries taken tricks and a
    // led card, not just a fresh deal.
    PlayOn([&] { return f.m_pickMode && notices > 5 && f.m_trickCount > 0; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    EXPECT_EQ(bytes.size(), 7341u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 5), "@SPAD");
    const auto hand = HeldCards(*Engine().GetPlayer(0));
    const int trickCount = f.m_trickCount, leader = Engine().GetLeader();
    const CCard led = Engine().GetTrick()[leader];
    // Copied out now because EndGame and the new frame below take away the state they are compared
    // with.
    int bids[4], tricks[4];
    for (int s = 0; s < 4; ++s) {
        bids[s] = Engine().GetBid(s);
        tricks[s] = Engine().GetTricks(s);
    }
    const bool spadePlayed = m_table->SpadePlayed();
    const std::string name = f.m_localPlayer.name;
    m_table->EndGame();

    // A frame of another width shows that positions are worked out anew on resuming. Use g from
    // here on, as f refers to the earlier frame.
    MakeFrame(800);
    CMainFrame& g = *m_frame;
    // A different name before opening proves that the name checked below comes from the file.
    g.m_localPlayer.name = "Someone else";
    ChooseInNextFileDialog(WriteFile(bytes, "turn.spa"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGameSpades);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.winningScore, 300);
    EXPECT_EQ(shownRules.minimumBid, 2);
    EXPECT_EQ(shownRules.nilOptions, 1);
    EXPECT_EQ(shownRules.spadeOnFirst, 1);
    EXPECT_EQ(g.m_localPlayer.name, name);
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.m_currentSeat, 0);
    EXPECT_EQ(g.m_trickCount, trickCount);
    EXPECT_EQ(Engine().GetTrick()[leader], led);
    EXPECT_EQ(m_table->SpadePlayed(), spadePlayed);
    for (int s = 0; s < 4; ++s) {
        EXPECT_EQ(Engine().GetBid(s), bids[s]);
        EXPECT_EQ(Engine().GetTricks(s), tricks[s]);
    }
    EXPECT_EQ(HeldCards(*Engine().GetPlayer(0)), hand);
    // The layout must be the one this frame computes for its own size, not one carried over from
    // the frame that saved.
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, g.m_handCount));
    EXPECT_EQ(g.StatusMessage(), "Choose a card.");
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

// Saved while the bid dialog is open: the resumed game asks the same bid at once.
TEST_F(SpadesTableTest, SavedDuringTheHumansBidResumesWithTheBidDialog)
{
    SetRules(1, 200);
    CMainFrame& f = *m_frame;
    std::vector<uint8_t> bytes;
    int bidsBefore[4] = {};
    humanBid = [&](const CSpadesEngine& e) {
        // Only the first call saves. Later calls, from the resumed game and its further hands,
        // just answer 3 and leave the saved bytes alone.
        if (bytes.empty()) {
            bytes = Save(*m_table);
            for (int s = 0; s < 4; ++s)
                bidsBefore[s] = e.GetBid(s);
        }
        return 3;
    };
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_FALSE(bytes.empty());
    // -1 marks a seat that has not bid, so the save was taken before the human's answer reached
    // the engine.
    EXPECT_EQ(bidsBefore[0], -1);
    m_table->EndGame();

    MakeFrame(1024);
    // Cleared so that the counts below cover the resumed game alone. The humanBid callback belongs
    // to the fixture and still answers after the frame is replaced.
    bidsAsked = 0;
    announced.clear();
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_EQ(bidsAsked, 1);
    EXPECT_TRUE(announced.empty()); // the others had bid already
    for (int s = 1; s < 4; ++s)
        EXPECT_EQ(Engine().GetBid(s), bidsBefore[s]);
    EXPECT_EQ(Engine().GetBid(0), 3);
    EXPECT_TRUE(m_frame->m_pickMode);
    PlayOn();
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(SpadesTableTest, SavedDuringTheNilSelectionResumesInTheSelection)
{
    SetRules(1, 500, 1, 2);
    humanBid = [](const CSpadesEngine&) { return 0; };
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_TRUE(f.m_passMode);
    // One card of the three is raised before saving, so the save has to carry a half-made
    // selection.
    ClickCard(4);
    ASSERT_EQ(f.m_selectedCount, 1);
    const std::vector<uint8_t> bytes = Save(*m_table);
    m_table->EndGame();

    MakeFrame(800);
    CMainFrame& g = *m_frame;
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_TRUE(g.m_passMode);
    EXPECT_FALSE(g.m_pickMode);
    EXPECT_EQ(g.m_selectedCount, 1);
    EXPECT_EQ(g.m_selected[4], 1);
    EXPECT_EQ(g.StatusMessage(), "Select 3 cards to pass across to your partner.");
    EXPECT_TRUE(g.PassButton()->isVisible());
    EXPECT_FALSE(g.PassButton()->isEnabled());
    // With card 4 restored from the save, these two clicks make up the three cards that the button
    // needs.
    ClickCard(0);
    ClickCard(9);
    g.PassButton()->click();
    EXPECT_EQ(received.size(), 3u);
    // Play goes on at once after the exchange, so either partner may already have a card on the
    // trick. If seat 2 has played, the sum is 13 + 12 + 0 + 1 = 26.
    const CCard* trick = Engine().GetTrick();
    EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount() + Engine().GetPlayer(2)->GetCardCount() +
                  (trick[0].IsValid() ? 1 : 0) + (trick[2].IsValid() ? 1 : 0),
              26);
    PlayOn();
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(SpadesTableTest, SaveIsRefusedUnlessTheTableWaitsForTheHuman)
{
    SetRules(1, 500);
    CMainFrame& f = *m_frame;
    int refused = 0;
    // Tries to save from inside each notice, when the table is not waiting for the human. The
    // count of refusals must equal the count of notices.
    onNotice = [&](const QString&) {
        CBlockWriter out;
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    f.OnCommand(ID_NEW_SPADES);
    PlayOn([&] { return notices >= 3; });
    EXPECT_EQ(refused, notices);
    // m_coordinator alone is changed here, and it is put back before EndGame so the game ends in
    // the state it was played in.
    f.m_coordinator = true;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
    m_table->EndGame();
}

// Every damaged file is refused with the file named, and nothing changes.
TEST_F(SpadesTableTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    SetRules(1, 500);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    const std::vector<uint8_t> good = Save(*m_table);
    m_table->EndGame();
    ASSERT_EQ(good.size(), 7341u);
    // Each call starts from a fresh copy of the good save, so a case differs from it in one 32-bit
    // value only.
    auto put = [&](size_t at, int32_t v) {
        std::vector<uint8_t> b = good;
        Put32(b, at, v);
        return b;
    };
    // Start of the common block. Fields inside it are given relative to this, and the cut at 7200
    // falls 123 bytes into it.
    const size_t common = 7077;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Some values are out of range by themselves. Others are possible but contradict the rest: 499
    // is a valid winning score, yet the engine block was saved with 500.
    std::vector<Case> cases = {
        {"cut in the version", {good.begin(), good.begin() + 7}},
        {"cut in the engine block", {good.begin(), good.begin() + 300}},
        {"cut in the common block", {good.begin(), good.begin() + 7200}},
        {"last value missing", {good.begin(), good.end() - 1}},
        {"hand over set", put(7297, 1)},
        {"winning score 0", put(7301, 0)},
        {"winning score beyond 10000", put(7301, 10001)},
        {"winning score other than the engine's", put(7301, 499)},
        {"team play 2", put(7305, 2)},
        {"minimum bid 3", put(7309, 3)},
        {"nil option 5", put(7317, 5)},
        {"spade played 7", put(7321, 7)},
        {"a pass pending", put(7329, 1)},
        {"neither waiting for a card nor bidding", put(common + 132, 0)},
        {"bids made 5", put(common + 216, 5)},
        {"current seat not the human", put(common + 204, 2)},
        {"cards on the trick -1", put(common + 212, -1)},
    };
    // A complete save followed by one more byte must fail too, so the length has to match exactly.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});
    std::vector<uint8_t> magic = good;
    magic[4] = 'X';
    cases.push_back({"another magic", magic});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(c.bytes, "damaged.spa");
        QString text;
        // The answers are prepared first because both the file dialog and the message box open
        // inside OnCommand.
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        // A wrong magic gets the general message without the path; the other cases must name the
        // file.
        if (c.bytes == magic)
            EXPECT_EQ(text, "That file is not recognized as a saved game.");
        else
            EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(f.TitleImagesLoaded());
        EXPECT_EQ(Engine().GetPlayer(0), nullptr);
    }
    // Still zero, so no refused file got as far as showing its rules.
    EXPECT_EQ(readOnlyRules, 0);
    // The good file still opens.
    ASSERT_TRUE(m_table->ResumeGame(good));
    EXPECT_TRUE(f.m_pickMode);
}

} // namespace

namespace {

// Files whose parts each pass their own checks but disagree: hands of unequal size (the
// table then froze waiting on a seat), tricks taken that were never played.
TEST_F(SpadesTableTest, FilesWhosePartsDisagreeAreRefused)
{
    SetRules(1, 500, 1, 2);
    humanBid = [](const CSpadesEngine&) { return 0; };
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_TRUE(f.m_passMode);
    // Two saves are needed: this one from the card exchange, where no trick has begun, and a later
    // one from the middle of play.
    const std::vector<uint8_t> pass = Save(*m_table);
    m_table->EndGame();
    SetRules(1, 500);
    humanBid = [](const CSpadesEngine&) { return 3; };
    f.OnCommand(ID_NEW_SPADES);
    PlayOn([&] { return f.m_pickMode && notices > 5 && f.m_trickCount > 0; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> pick = Save(*m_table);
    // Read before EndGame, as the trick case below writes this number plus one.
    const int tricks2 = Engine().GetTricks(2);
    m_table->EndGame();

    // Resumes a good save, alters the live engine and saves again. The result is written by the
    // normal code, so only the altered fact is wrong. It ends its game each time, leaving the
    // table free for the next case.
    auto changed = [&](const std::vector<uint8_t>& from,
                       const std::function<void(CSpadesEngine&)>& change) {
        EXPECT_TRUE(m_table->ResumeGame(from));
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
    // The trick counts are 32-bit values from offset 69, one per seat: seat 2 is at 69 + 2 * 4 =
    // 77 and seat 1 at 73.
    const Case cases[] = {
        {"a hand a card short",
         changed(pick, [](CSpadesEngine& e) { DropACard(*e.GetPlayer(1)); })},
        {"a card moved between hands",
         changed(pick, [](CSpadesEngine& e) { MoveACard(*e.GetPlayer(1), *e.GetPlayer(3)); })},
        {"a held card also played",
         changed(pick, [](CSpadesEngine& e) { MarkAHeldCardPlayed(*e.GetPlayer(2)); })},
        {"a trick taken that was never played", WithInt32(pick, 69 + 2 * 4, tricks2 + 1)},
        {"a card moved between hands in the exchange",
         changed(pass, [](CSpadesEngine& e) { MoveACard(*e.GetPlayer(3), *e.GetPlayer(1)); })},
        {"a trick taken before the first lead", WithInt32(pass, 69 + 4, 1)},
        // Seats 1 and 3 exchange only when one of them bid nil.
        {"seat 1 passed to seat 3 with no nil between them",
         changed(pass,
                 [](CSpadesEngine& e) {
                     // The case needs a deal on which neither seat bid nil. A failed ASSERT here
                     // leaves only the lambda, not the test.
                     ASSERT_NE(e.GetBid(1), 0);
                     ASSERT_NE(e.GetBid(3), 0);
                     // Uses the players' own passing calls, so giver and receiver agree on the
                     // three cards and only the bids speak against the exchange.
                     for (int k = 0; k < 3; ++k) {
                         const CCard c = AnyHeldCard(*e.GetPlayer(1));
                         e.GetPlayer(1)->PassCard(c);
                         e.GetPlayer(3)->AddReceivedCard(c);
                     }
                 })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_table->ResumeGame(c.bytes));
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(Engine().GetPlayer(0), nullptr);
    }
    // Both unaltered saves still resume, so the refusals above came from the changes.
    ASSERT_TRUE(m_table->ResumeGame(pass));
    m_table->EndGame();
    ASSERT_TRUE(m_table->ResumeGame(pick));
    m_table->EndGame();

    // Whatever damage the check lets through plays on to the end of the hand.
    for (const auto* good : {&pass, &pick}) {
        // The first callback decides whether a variant is accepted; the second plays an accepted
        // one out, starting with the exchange when passMode is set.
        const VariantSweep sweep = SweepDamagedVariants<CSpadesEngine>(
            *good, kGameSpades,
            [](const CSpadesEngine& e, const CDeck&, const CommonTableBlock& c, CBlockReader&) {
                return SpadesSaveConsistent(e, c);
            },
            [](CSpadesEngine& e, const CommonTableBlock& c) {
                EXPECT_TRUE(play_out::PlaySpadesOut(e, c.passMode != 0));
                return true;
            });
        // Without at least one accepted variant, the comparison below would hold with nothing
        // played.
        EXPECT_GT(sweep.accepted, 0);
        EXPECT_EQ(sweep.playedOut, sweep.accepted);
    }
}

} // namespace
