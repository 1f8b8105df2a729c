/*
 * Saves Hearts games at chosen moments and checks that they resume at the same point, or that the
 * save or the altered bytes are refused. The fixture's clicks drive a game to the wanted state,
 * Save turns it into bytes, the game is ended, and the bytes go back in through File, Open or
 * straight to ResumeGame. The damage tests begin with bytes of a real save and alter the length, a
 * stored value or the live engine. EndGame clears the table between cases, so state from one game
 * cannot make the next check pass.
 */
#include <QFile>
#include <QFileInfo>

#include "games/common/PlayOut.h"
#include "games/common/SaveDamage.h"
#include "games/hearts/HeartsSaveCheck.h"
#include "hearts_table_fixture.h"

using namespace vantrell_test;

namespace {

// A refused save marks the test as failed but does not stop it, so the returned bytes may then be
// incomplete. Call it only while the table waits for the human.
std::vector<uint8_t> Save(CHeartsTable& table)
{
    CBlockWriter out;
    EXPECT_TRUE(table.SaveGame(out));
    return out.Bytes();
}

// The QFile destructor closes and flushes the file on return, so the bytes are on disk before the
// caller opens the path. The same name is overwritten on each call.
QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

// One flag per card in index order, so two results compare equal when the same cards are held,
// whatever their order in the hand.
std::vector<bool> HeldCards(const CPlayer& p)
{
    std::vector<bool> held;
    for (int i = 0; i < 52; ++i)
        held.push_back(p.HasCard(CCard::FromIndex(i)));
    return held;
}

TEST_F(HeartsTableTest, SavedDuringThePassWithTwoCardsRaisedResumesThereAndFinishes)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    ASSERT_TRUE(f.m_passMode);
    // Two clicks leave the pass one card short, a half-made choice that the save has to carry
    // along with the cards.
    for (int k : {2, 7}) {
        const QPoint p = CardPoint(k);
        f.OnTableMousePress(Qt::LeftButton, p, p);
    }
    ASSERT_EQ(f.m_selectedCount, 2);
    const std::vector<uint8_t> bytes = Save(*m_table);
    // Copied by value before EndGame, because the comparison is made after this game is gone.
    const auto hand = HeldCards(*m_table->Engine().GetPlayer(0));
    m_table->EndGame();
    ASSERT_EQ(f.GameKind(), 0);

    // Reopened through File, Open in a window of another size.
    MakeFrame(1024);
    // MakeFrame puts a new frame in m_frame, so the reference is taken again instead of going on
    // with f.
    CMainFrame& g = *m_frame;
    ChooseInNextFileDialog(WriteFile(bytes, "pass.hrt"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGameHearts);
    // Opening a saved game shows its rules once, read-only.
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_TRUE(g.m_passMode);
    EXPECT_EQ(g.m_selectedCount, 2);
    EXPECT_EQ(g.m_selected[2], 1);
    EXPECT_EQ(g.m_selected[7], 1);
    EXPECT_TRUE(g.PassButton()->isVisible());
    EXPECT_FALSE(g.PassButton()->isEnabled());
    EXPECT_EQ(g.StatusMessage(), "Choose 3 cards to pass left.");
    // Compared with a layout worked out by the new frame, so positions kept from the old window
    // size would fail here.
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, 13));
    EXPECT_EQ(HeldCards(*m_table->Engine().GetPlayer(0)), hand);
    // One more card and the pass goes; the game plays to its end.
    const QPoint p = CardPoint(11);
    g.OnTableMousePress(Qt::LeftButton, p, p);
    EXPECT_TRUE(g.PassButton()->isEnabled());
    g.PassButton()->click();
    EXPECT_EQ(received.size(), 3u);
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    // One record for each of the four seats shows that the resumed game reached its regular end.
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(HeartsTableTest, SavedAtTheHumansTurnMidTrickResumesWaitingForTheSameClick)
{
    // Option 3 means no passing in any hand, so the game goes straight to play and the save falls
    // in the play phase.
    WriteRegDword(kHeartsKey, "PassOptions", 3);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    // A notice comes once per trick, so more than two means at least three finished tricks. A
    // trick count above 0 means someone has already led to the current one, and no score sheet yet
    // keeps it in the first hand.
    PlayOn([&] { return f.m_pickMode && f.m_trickCount > 0 && scoreSheets == 0 && notices > 2; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    const auto hand = HeldCards(*m_table->Engine().GetPlayer(0));
    const int trickCount = f.m_trickCount;
    const int leader = m_table->Engine().GetLeader();
    // The trick is indexed by seat, and the leader's place is sure to be filled because the trick
    // count is above 0.
    const CCard led = m_table->Engine().GetTrick()[leader];
    int hp[4], totals[4];
    m_table->Engine().GetScores(hp, totals);
    m_table->EndGame();

    MakeFrame(800);
    CMainFrame& g = *m_frame;
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.m_currentSeat, 0);
    EXPECT_EQ(g.m_trickCount, trickCount);
    EXPECT_EQ(m_table->Engine().GetTrick()[leader], led);
    EXPECT_EQ(HeldCards(*m_table->Engine().GetPlayer(0)), hand);
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, g.m_handCount));
    EXPECT_EQ(g.StatusMessage(), "Choose card to play.");
    int hp2[4], totals2[4];
    m_table->Engine().GetScores(hp2, totals2);
    EXPECT_TRUE(std::equal(hp, hp + 4, hp2));
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(HeartsTableTest, SaveIsRefusedUnlessTheTableWaitsForTheHuman)
{
    WriteRegDword(kHeartsKey, "PassOptions", 3);
    CMainFrame& f = *m_frame;
    int refused = 0;
    // The save is tried from inside the notice, while the game flow is still waiting for it to
    // return. Each refusal adds one, so the total must equal the number of notices.
    onNotice = [&](const QString&) {
        CBlockWriter out;
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    f.OnCommand(ID_NEW_HEARTS);
    PlayOn([&] { return notices >= 2; });
    EXPECT_EQ(refused, notices);
    // Being the coordinator of a network game is reason enough to refuse. The flag is cleared
    // again before EndGame so the table closes as a local game.
    f.m_coordinator = true;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
    m_table->EndGame();
}

// Every damaged file is refused with the file named, and nothing changes.
TEST_F(HeartsTableTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    const std::vector<uint8_t> good = Save(*m_table);
    m_table->EndGame();
    const size_t end = good.size();
    // Overwrites four bytes, lowest first, in a copy of the file: 10001 is 0x2711 and becomes 11
    // 27 00 00, while -1 becomes four FF bytes. The cast to unsigned keeps the shifts free of sign
    // extension.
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
    // The file ends with eleven 32-bit values, 44 bytes, so end - 44 is the first of them and end
    // - 4 the last. Direction 4, none, is a valid value by itself; it is wrong here because the
    // good save was made during a pass.
    std::vector<Case> cases = {
        {"cut in the magic's version", {good.begin(), good.begin() + 7}},
        {"cut in the engine block", {good.begin(), good.begin() + 300}},
        {"cut in the common block", {good.begin(), good.end() - 100}},
        {"last value missing", {good.begin(), good.end() - 1}},
        {"winning score 0", put(good, end - 44, 0)},
        {"winning score beyond 10000", put(good, end - 44, 10001)},
        {"hands face up 2", put(good, end - 36, 2)},
        {"passing option 7", put(good, end - 24, 7)},
        {"pass direction 9", put(good, end - 8, 9)},
        {"pass direction none in the pass phase", put(good, end - 8, 4)},
        {"passes in -1", put(good, end - 4, -1)},
    };
    // All the fields are intact here, so only a check that the file ends after its last value can
    // refuse it.
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});

    const QString before = f.StatusMessage();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(c.bytes, "damaged.hrt");
        QString text;
        // The answer and the file choice are set up first because the command opens its dialogs
        // before it returns.
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(f.TitleImagesLoaded());
        // No player in the engine means that nothing of a partly read file was left behind.
        EXPECT_EQ(m_table->Engine().GetPlayer(0), nullptr);
    }
    // The rules dialog belongs to a successful open, so a refusal must come before it.
    EXPECT_EQ(readOnlyRules, 0);
    // The good file still opens.
    ASSERT_TRUE(m_table->ResumeGame(good));
    EXPECT_TRUE(f.m_passMode);
}

} // namespace

namespace {

// Files whose parts each pass their own checks but disagree: a hand a card short (the
// table then waited for ever on a seat with nothing to play), a card moved between hands,
// hand points the cards taken do not give, a passed card that is still held.
TEST_F(HeartsTableTest, FilesWhosePartsDisagreeAreRefused)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    ASSERT_TRUE(f.m_passMode);
    const std::vector<uint8_t> pass = Save(*m_table);
    m_table->EndGame();
    WriteRegDword(kHeartsKey, "PassOptions", 3);
    f.OnCommand(ID_NEW_HEARTS);
    PlayOn([&] { return f.m_pickMode && f.m_trickCount > 0 && scoreSheets == 0 && notices > 2; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> play = Save(*m_table);
    int points[4], totals[4];
    m_table->Engine().GetScores(points, totals);
    // Whether hearts were broken by this point depends on the deal. It is noted here because
    // setting the flag is damage only if it was clear, which decides the last refusal case below.
    const bool brokenInPlay = m_table->Engine().IsHeartsBroken();
    m_table->EndGame();
    f.OnCommand(ID_NEW_HEARTS);
    PlayOn([&] { return f.m_pickMode && m_table->Engine().IsHeartsBroken() && scoreSheets == 0; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> broken = Save(*m_table);
    m_table->EndGame();
    // The engine's hearts-broken and first-trick flags, from the file's start.
    const size_t brokenAt = 9 + 7040, firstTrickAt = 9 + 7060;
    // These three checks guard the fixed offsets: if the engine's layout changes, the test stops
    // here and does not go on to damage some other field.
    ASSERT_EQ(broken[brokenAt], 1);
    ASSERT_EQ(play[firstTrickAt], 0);
    ASSERT_EQ(pass[firstTrickAt], 1);

    // Edits a resumed game through the engine and saves it again, which gives a well-formed file
    // with contradictory contents. It works because both source saves wait for the human, where
    // saving is allowed.
    auto changed = [&](const std::vector<uint8_t>& from,
                       const std::function<void(CHeartsEngine&)>& change) {
        EXPECT_TRUE(m_table->ResumeGame(from));
        change(m_table->Engine());
        std::vector<uint8_t> bytes = Save(*m_table);
        m_table->EndGame();
        return bytes;
    };
    auto put = [](std::vector<uint8_t> b, size_t at, int32_t v) {
        for (int i = 0; i < 4; ++i)
            b[at + static_cast<size_t>(i)] =
                static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
        return b;
    };
    // Seat 3 keeps the cards it would pass; seat 0, whom it passes to, gets none.
    const std::vector<uint8_t> unpassed = changed(pass, [](CHeartsEngine& e) {
        // Both seats are rebuilt from 52 flags. Seat 3 gets its ten held cards plus the three it
        // had passed, thirteen in all; seat 0 gets only what it already held.
        for (int s : {3, 0}) {
            CPlayer* old = e.GetPlayer(s);
            int flags[52] = {};
            for (int i = 0; i < 52; ++i)
                flags[i] = old->HasCard(CCard::FromIndex(i)) ? 1 : 0;
            for (int k = 0; s == 3 && k < old->GetPassedCount(); ++k)
                flags[old->GetPassedCards()[k].Index()] = 1;
            // A new player has no passed cards on record. Name, character, skill and id are
            // carried over so that the cards and the pass are the only differences.
            CPlayer fresh(old->GetName());
            fresh.SetCharacter(old->GetCharacter());
            fresh.SetSkill(old->GetSkill());
            fresh.SetPlayerId(old->GetPlayerId());
            fresh.SetHand(flags);
            *old = fresh;
        }
    });
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"a hand a card short", changed(play,
                                        [](CHeartsEngine& e) {
                                            CPlayer* p = e.GetPlayer(2);
                                            p->RemoveCard(AnyHeldCard(*p));
                                        })},
        {"a card moved between hands", changed(play,
                                               [](CHeartsEngine& e) {
                                                   // The number of cards in all hands together stays
                                                   // right, so only a check of each hand's own size can
                                                   // notice this.
                                                   CPlayer* p = e.GetPlayer(1);
                                                   const CCard c = AnyHeldCard(*p);
                                                   p->RemoveCard(c);
                                                   e.GetPlayer(3)->AddCard(c);
                                               })},
        {"a held card also played", changed(play,
                                            [](CHeartsEngine& e) {
                                                CPlayer* p = e.GetPlayer(3);
                                                // The card is noted as played but not removed, so it
                                                // counts twice.
                                                p->NoteCardPlayed(AnyHeldCard(*p));
                                            })},
        {"hand points the cards taken do not give", put(play, 37, points[0] + 1)},
        {"a hand a card short in the pass", changed(pass,
                                                    [](CHeartsEngine& e) {
                                                        CPlayer* p = e.GetPlayer(0);
                                                        p->RemoveCard(AnyHeldCard(*p));
                                                    })},
        // Alone, every computer seat passes before the human is asked.
        {"a computer seat that never passed, two passes in", put(unpassed, pass.size() - 4, 2)},
        {"a computer seat that never passed, three passes in", unpassed},
        {"every computer seat passed, two passes in", put(pass, pass.size() - 4, 2)},
        {"hearts not broken after one was played", put(broken, brokenAt, 0)},
        {"the first trick still on after one was taken", put(play, firstTrickAt, 1)},
        {"a passed card still held", changed(pass,
                                             [](CHeartsEngine& e) {
                                                 // Seat 1 then holds eleven cards, one of which is
                                                 // also among the three it passed.
                                                 CPlayer* p = e.GetPlayer(1);
                                                 p->AddCard(p->GetPassedCards()[0]);
                                             })},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_table->ResumeGame(c.bytes));
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(m_table->Engine().GetPlayer(0), nullptr);
    }
    if (!brokenInPlay) {
        SCOPED_TRACE("hearts broken before any was played");
        EXPECT_FALSE(m_table->ResumeGame(put(play, brokenAt, 1)));
    }
    // The unaltered saves must still load, which ties the refusals above to the damage and not to
    // the files they were made from.
    for (const auto* good : {&pass, &play, &broken}) {
        ASSERT_TRUE(m_table->ResumeGame(*good));
        m_table->EndGame();
    }

    {
        // The play-out stands for the table: the file with a pass missing stalls in it.
        CBlockReader in(unpassed);
        CRandom random(1);
        CDeck deck(random);
        CHeartsEngine e(deck, random);
        CommonTableBlock c;
        // The blocks are read in file order, and && stops at the first failure so that no later
        // block is read from a wrong position.
        ASSERT_TRUE(ReadSavedGameHeader(in, kGameHearts) && e.Load(in) && ReadCommonBlock(in, c));
        EXPECT_FALSE(play_out::PlayHeartsOut(e, true, kPassLeft, true));
    }
    // Whatever damage the check lets through plays on to the end of the hand.
    for (const auto* good : {&pass, &play, &broken}) {
        // Declared outside both functions because the first fills it while checking a variant and
        // the second uses it to play that same variant out.
        int32_t values[11] = {};
        const VariantSweep sweep = SweepDamagedVariants<CHeartsEngine>(
            *good, kGameHearts,
            [&](const CHeartsEngine& e, const CDeck&, const CommonTableBlock& c, CBlockReader& in) {
                for (int32_t& v : values)
                    v = in.Int32();
                // Entries 9 and 10 are the pass direction and the passes in, the same values the
                // cases above reach at end - 8 and end - 4.
                return in.Ok() && HeartsSaveConsistent(e, c, values[9], values[10]);
            },
            [&](CHeartsEngine& e, const CommonTableBlock& c) {
                EXPECT_TRUE(play_out::PlayHeartsOut(e, c.passMode != 0, values[9], values[3] != 0));
                return true;
            });
        // Without an accepted variant the comparison below would hold as 0 equals 0 and prove
        // nothing.
        EXPECT_GT(sweep.accepted, 0);
        EXPECT_EQ(sweep.playedOut, sweep.accepted);
    }
}

} // namespace
