/*
 * Drives euchre games to a chosen moment, saves them as bytes and resumes them, to pin down when a
 * table may be saved, what comes back and which files are refused. The bytes go either straight to
 * ResumeGame or through WriteFile and the file dialog. Damage is made in two ways: Put overwrites
 * a value at a known offset, and engine calls between a resume and a new save give a well-formed
 * file whose parts disagree. Answers and callbacks have to be in place before the command or
 * resume that needs them, since questions can come up while that call runs. Tests that open
 * another window read m_frame again after MakeFrame, and EndGame closes one game before the next
 * is resumed.
 */
#include <QFile>

#include "app/TheDeck.h"
#include "euchre_table_fixture.h"
#include "frame/frame_fixture.h"
#include "games/common/PlayOut.h"
#include "games/common/SaveDamage.h"
#include "games/euchre/EuchreSaveCheck.h"

using namespace vantrell_test;

namespace {

std::vector<uint8_t> Save(CEuchreTable& table)
{
    // EXPECT and not ASSERT, because ASSERT leaves by a bare return and cannot be used in a
    // function that returns a value. A refused save is reported, and the bytes written so far
    // still go back to the caller.
    CBlockWriter out;
    EXPECT_TRUE(table.SaveGame(out));
    return out.Bytes();
}

QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    // WriteOnly truncates, so a loop can reuse one name without a shorter file keeping the tail of
    // a longer one. The file is flushed and closed when `file` goes out of scope, before the
    // caller opens the path.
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

// Overwrites four bytes at `at` with v, low byte first: 28 becomes 1C 00 00 00 and -1 becomes four
// FF bytes. The vector is taken by value, so the good file stays intact and calls can be nested to
// change two places. The caller must keep at + 4 within the size.
std::vector<uint8_t> Put(std::vector<uint8_t> b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
}

// A 24-card individual game saved at the human's turn in the middle of a trick comes back
// in a window of another size with the file's rules, whatever the registry says now.
TEST_F(EuchreTableTest, SavedAtTheHumansTurnResumesWithTheFilesRulesAndFinishes)
{
    SetRules(0, 3, 24);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_EUCHRE);
    // A card must already be on the trick, so that the leader's card read below is a real one to
    // compare after the resume.
    PlayOn([&] { return f.m_pickMode && f.m_trickCount > 0 && notices > 2; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    const auto hand = HeldCards(*Engine().GetPlayer(0));
    const int trickCount = f.m_trickCount, leader = Engine().GetLeader();
    const CCard led = Engine().GetTrick()[leader];
    const int trump = Engine().GetTrump(), maker = Engine().GetMaker();
    m_table->EndGame();
    ASSERT_EQ(f.GameKind(), 0);

    // All three rules now differ from the saved game's (0, 3, 24), so a value taken from the
    // settings instead of the file fails one of the checks below.
    SetRules(1, 10, 32);
    MakeFrame(1024);
    CMainFrame& g = *m_frame;
    ChooseInNextFileDialog(WriteFile(bytes, "pick.euc"));
    g.OnCommand(ID_FILE_OPEN);
    ASSERT_EQ(g.GameKind(), kGameEuchre);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.deckSize, 24);
    EXPECT_EQ(shownRules.teamPlay, 0);
    EXPECT_EQ(Engine().GetDeckSize(), 24);
    EXPECT_EQ(theDeck().GetSize(), 24);
    EXPECT_EQ(Engine().GetWinningScore(), 3);
    EXPECT_TRUE(g.m_pickMode);
    EXPECT_EQ(g.m_currentSeat, 0);
    EXPECT_EQ(g.m_trickCount, trickCount);
    EXPECT_EQ(Engine().GetTrick()[leader], led);
    EXPECT_EQ(Engine().GetTrump(), trump);
    EXPECT_EQ(Engine().GetMaker(), maker);
    EXPECT_EQ(g.m_euchreDisplayTrump, trump);
    // The hand must lie where this window would lay out the same number of cards, not where it lay
    // in the window that saved it.
    EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, g.m_handCount));
    EXPECT_EQ(g.StatusMessage(), "Select a card to play.");
    PlayOn();
    EXPECT_EQ(g.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(EuchreTableTest, SavedDuringTheDealersSwapResumesWithTheSwapButton)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    // Only the question put to the human as dealer gets a yes. The others get a no, so play goes
    // on until the human deals and has to swap; the winning score of 10000 leaves room for many
    // hands before that.
    answerBid = [](const QString& text) { return text == "Do you take it up?" ? IDYES : IDNO; };
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] { return f.m_passMode; });
    ASSERT_TRUE(f.m_passMode);
    const std::vector<uint8_t> bytes = Save(*m_table);
    const CCard turned = Engine().GetTurnedCard();
    m_table->EndGame();

    MakeFrame(800);
    CMainFrame& g = *m_frame;
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_TRUE(g.m_passMode);
    EXPECT_TRUE(g.PassButton()->isVisible());
    EXPECT_EQ(g.PassButton()->text(), "Swap");
    // No card has been chosen yet after the resume, so the button shows but cannot be pressed.
    EXPECT_FALSE(g.PassButton()->isEnabled());
    EXPECT_EQ(g.StatusMessage(), "Choose a card to swap with the flipped card.");
    EXPECT_TRUE(m_table->TurnedUp());
    EXPECT_EQ(Engine().GetTurnedCard(), turned);
    // Engine state alone does not show that the turned card was painted. The first point lies half
    // a card's width in and 5 pixels down from S(285), S(155); the second lies above and to the
    // left of that corner, so the two colours differ only if something was drawn there.
    const QImage image = g.Surface().BackBuffer().Image();
    EXPECT_NE(image.pixelColor(g.S(285) + g.Scale().cardW / 2, g.S(155) + 5),
              image.pixelColor(g.S(251) + 1, g.S(131) + 1));
    const CCard gone = Swap(1);
    EXPECT_FALSE(Engine().GetPlayer(0)->HasCard(gone));
    EXPECT_TRUE(Engine().IsPickedUp());
    m_table->EndGame();
}

// A notice is a step half taken; the human's bid question is a whole wait.
TEST_F(EuchreTableTest, SaveIsRefusedUnlessTheTableWaitsForTheHuman)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    int refused = 0, asked = 0, saved = 0;
    // Tries a save inside every notice and counts the refusals; the total must equal the number of
    // notices, so a single accepted save fails the test.
    onNotice = [&](const QString&) {
        CBlockWriter out;
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    // Saves from inside the question, while the table is still waiting for its answer. `asked` is
    // checked to be above zero later, or saved == asked would also hold if no question came.
    answerBid = [&](const QString&) {
        ++asked;
        CBlockWriter out;
        saved += m_table->SaveGame(out) ? 1 : 0;
        return IDNO;
    };
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] { return notices >= 3; });
    EXPECT_EQ(refused, notices);
    EXPECT_GT(asked, 0);
    EXPECT_EQ(saved, asked);
    f.m_coordinator = true;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
    m_table->EndGame();
}

// Every damaged file is refused with the file named; the title screen and the shared deck
// stay as they were.
TEST_F(EuchreTableTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] { return f.m_pickMode; });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> good = Save(*m_table);
    // Taken while the game is still running, to build the case with one card too many on the
    // trick.
    const int onTrick = f.m_trickCount;
    m_table->EndGame();
    const size_t end = good.size();
    // Offsets count back from the end because the tail has a fixed size: seven 32-bit values (28
    // bytes), preceded by the common block of 220 bytes. So end - 28 is the first of the seven,
    // and common + 216 is the last value of the block.
    const size_t common = end - 28 - 220;
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Some values are out of range by themselves, such as team play 5. Others are plausible and
    // wrong only beside the rest: a winning score of 11 where the engine has 10000, or a deck of
    // 28 where it has 32. Display trump -1 is paired with -1 in the last value, as in a file from
    // the bidding, so it is wrong only because trump is made. The dealer case writes the same seat
    // in both places, leaving the engine as the one that disagrees.
    std::vector<Case> cases = {
        {"cut in the version", {good.begin(), good.begin() + 7}},
        {"cut in the engine block", {good.begin(), good.begin() + 3000}},
        {"cut in the common block", {good.begin(), good.end() - 100}},
        {"last value missing", {good.begin(), good.end() - 1}},
        {"show all 2", Put(good, end - 28, 2)},
        {"winning score not the engine's", Put(good, end - 24, 11)},
        {"team play 5", Put(good, end - 20, 5)},
        {"turned card still up in play", Put(good, end - 16, 1)},
        {"deck size not the engine's", Put(good, end - 12, 28)},
        {"display trump 5", Put(good, end - 8, 5)},
        {"display trump -1 in play", Put(Put(good, end - 8, -1), end - 4, -1)},
        {"dealer not the engine's",
         Put(Put(good, common + 64, (f.m_dealer + 1) % 4), common + 100, (f.m_dealer + 1) % 4)},
        {"pick and pass mode", Put(good, common + 140, 1)},
        {"another seat to play", Put(good, common + 204, 2)},
        {"one card more on the trick", Put(good, common + 212, onTrick + 1)},
        {"no bids made", Put(good, common + 216, 0)},
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(c.bytes, "damaged.euc");
        QString text;
        // The answer and the file choice are queued first, because the open command runs the
        // dialog and the message box before it returns.
        AnswerNextBox(Qt::Key_Return, &text);
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(text.contains(path)) << text.toStdString();
        EXPECT_TRUE(f.TitleImagesLoaded());
        EXPECT_EQ(Engine().GetPlayer(0), nullptr);
        // The saved game uses 32 cards, so a size of 52 shows that the refused file left no trace
        // in the shared deck.
        EXPECT_EQ(theDeck().GetSize(), 52);
    }
    // The rules were not shown for any damaged file, so each was refused before that step.
    EXPECT_EQ(readOnlyRules, 0);
    // The good file still opens.
    ASSERT_TRUE(m_table->ResumeGame(good));
    EXPECT_TRUE(f.m_pickMode);
}

} // namespace

namespace {

// Saved while the human is asked in the first round, or chooses a suit in the second: the
// resumed game asks the same question at once, with the bids made as they were, and plays on.
TEST_F(EuchreTableTest, SavedAtTheHumansBidResumesAtTheSameQuestion)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    std::vector<uint8_t> first, second;
    int firstBids = -1, secondBids = -1;
    QString firstQuestion;
    // Keeps only the first question of the first round. The no lets the bidding reach the second
    // round, where nameTrump saves the other file and declines as well.
    answerBid = [&](const QString& text) {
        if (first.empty()) {
            first = Save(*m_table);
            firstBids = f.m_bidCount;
            firstQuestion = text;
        }
        return IDNO;
    };
    nameTrump = [&](int) {
        if (second.empty()) {
            second = Save(*m_table);
            secondBids = f.m_bidCount;
        }
        return -1;
    };
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] { return !first.empty() && !second.empty(); });
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    m_table->EndGame();
    // m_bidCount runs on through both rounds, four bids to a round: 0 to 3 means the first round,
    // 4 or more the second.
    ASSERT_LT(firstBids, 4);
    ASSERT_GE(secondBids, 4);

    struct Case
    {
        const char* what;
        const std::vector<uint8_t>& bytes;
        int bids;
    };
    for (const Case& c :
         {Case{"first round", first, firstBids}, Case{"second round", second, secondBids}}) {
        SCOPED_TRACE(c.what);
        MakeFrame(800);
        CMainFrame& g = *m_frame;
        int bidsWhenAsked = -1;
        QString question;
        // Whichever callback runs first fixes bidsWhenAsked. A second-round file that wrongly
        // resumed in the first round would record a count below 4 here and fail the comparison
        // with c.bids.
        answerBid = [&](const QString& text) {
            if (bidsWhenAsked < 0 && question.isEmpty()) {
                bidsWhenAsked = g.m_bidCount;
                question = text;
            }
            return IDNO;
        };
        // Drops the entries left by earlier play, so that the check for the second round can be
        // met only by a question asked after this resume.
        trumpAsked.clear();
        nameTrump = [&](int) {
            if (bidsWhenAsked < 0)
                bidsWhenAsked = g.m_bidCount;
            return -1;
        };
        ChooseInNextFileDialog(WriteFile(c.bytes, "bid.euc"));
        g.OnCommand(ID_FILE_OPEN);
        ASSERT_EQ(g.GameKind(), kGameEuchre);
        EXPECT_EQ(bidsWhenAsked, c.bids);
        if (c.bids < 4)
            EXPECT_EQ(question, firstQuestion);
        else
            EXPECT_FALSE(trumpAsked.empty());
        // The hand goes on to its score.
        const int sheets = scoreSheets;
        // scoreSheets keeps counting across both cases, so the hand's end is seen as a rise above
        // the value taken just before.
        PlayOn([&] { return scoreSheets > sheets; });
        EXPECT_EQ(scoreSheets, sheets + 1);
        // Ends the game while the locals that the callbacks hold by reference are still alive.
        m_table->EndGame();
    }
}

// A file written in the first bidding round (two seats have passed, the third is to bid)
// resumes in that round with its bids made and its seat to bid.
TEST_F(EuchreTableTest, SavedDuringTheFirstRoundResumesWithItsBidsAndSeat)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    // Guests in the other seats make the table stop at their bids, which gives a steady state with
    // two bids made and seat 3 to bid. Seat 1 bids first, so the human in seat 0 is the dealer.
    f.m_coordinator = true;
    f.m_remoteSeat[1] = f.m_remoteSeat[2] = f.m_remoteSeat[3] = true;
    for (int s = 1; s < 4; ++s)
        f.m_seats[s] = SeatRecord{"Guest", 20 + s, 4 + s};
    f.OnCommand(ID_NEW_EUCHRE);
    for (int s : {1, 2}) {
        f.OnRemoteChoice(s, 0, -1);
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(f.m_waitRemoteBid);
    ASSERT_EQ(f.m_bidCount, 2);
    ASSERT_EQ(f.m_currentSeat, 3);
    // Written as the table would, had it been waiting at home.
    CBlockWriter out;
    // SaveGame refuses a coordinator's table, so the parts are written by hand in file order:
    // header, engine, common block, then the seven closing values. These include the winning score
    // 10000, team play 1, the turned card up (1) and the deck size 32; the two -1 values fit a
    // hand whose trump is not made.
    WriteSavedGameHeader(out, kGameEuchre);
    Engine().Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    for (int32_t v : {0, 10000, 1, 1, 32, -1, -1})
        out.PutInt32(v);
    const std::vector<uint8_t> bytes = out.Bytes();
    m_table->EndGame();
    // The guest marks are cleared once the bytes are taken, so seat 3 is played by the computer
    // after the resume instead of being waited for.
    f.m_coordinator = false;
    f.m_remoteSeat[1] = f.m_remoteSeat[2] = f.m_remoteSeat[3] = false;

    MakeFrame(800);
    CMainFrame& g = *m_frame;
    int bidsWhenAsked = -1;
    answerBid = [&](const QString&) {
        if (bidsWhenAsked < 0)
            bidsWhenAsked = g.m_bidCount;
        return IDNO;
    };
    int firstSeat = -1, firstBids = -1;
    // Notes the first seat to announce something and the count at that moment. The bid is counted
    // before it is announced, so two saved bids plus seat 3's own give 3.
    m_table->Ui().say = [&](int seat, int, int, int, bool) {
        if (firstSeat < 0) {
            firstSeat = seat;
            firstBids = g.m_bidCount;
        }
    };
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    ASSERT_EQ(g.GameKind(), kGameEuchre);
    // Seat 3's bid was the first one after the resume, the third of the round.
    EXPECT_EQ(firstSeat, 3);
    EXPECT_EQ(firstBids, 3);
    // The human is asked only if seat 3 passes. If seat 3 orders up, the human dealer goes
    // straight to the swap, which is why either mode is accepted below.
    if (bidsWhenAsked >= 0) {
        EXPECT_EQ(bidsWhenAsked, 3); // the human, next after seat 3
    }
    EXPECT_TRUE(g.m_pickMode || g.m_passMode);
    m_table->EndGame();
}

} // namespace

namespace {

// A held card other than those given.
CCard AnotherHeldCard(const CPlayer& p, CCard notThis = kEmptyCard)
{
    // Searches in index order, so the same hand gives the same card on every run. The default
    // notThis excludes nothing, and kEmptyCard comes back when no card fits.
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (p.HasCard(c) && c != notThis)
            return c;
    }
    return kEmptyCard;
}

// Files whose parts each look sound but disagree with one another are refused, and the
// shared deck is left exactly as it was (here as another game left it), not merely given
// its ranks back.
TEST_F(EuchreTableTest, FilesWhosePartsDisagreeAreRefusedAndLeaveTheDeckAlone)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    answerBid = [](const QString& text) { return text == "Do you take it up?" ? IDYES : IDNO; };
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] { return f.m_passMode; });
    ASSERT_TRUE(f.m_passMode);
    const std::vector<uint8_t> swap = Save(*m_table);
    Swap();
    // Waits until at least one trick has been taken, so that the second file has trick counts and
    // played cards that can be made to disagree.
    PlayOn([&] {
        return f.m_pickMode && Engine().GetTricks(0) + Engine().GetTricks(1) +
                                       Engine().GetTricks(2) + Engine().GetTricks(3) >
                                   0;
    });
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> pick = Save(*m_table);
    const int tricks0 = Engine().GetTricks(0);
    m_table->EndGame();

    // Damage that only the engine's own calls can make: resume, change, save again.
    auto changed = [&](const std::vector<uint8_t>& from, const std::function<void()>& change) {
        // Starts from a state the table accepts and saves through the table again, so the layout
        // stays valid and the change itself is all that is wrong.
        EXPECT_TRUE(m_table->ResumeGame(from));
        change();
        std::vector<uint8_t> bytes = Save(*m_table);
        m_table->EndGame();
        return bytes;
    };
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<uint8_t> flipped = swap;
    // Flipping one bit of the low byte is enough, as values are stored low byte first. The next
    // case writes 3 to the same place: a number that can occur in play, but not at the swap,
    // before any card is led.
    flipped[7289] ^= 4; // the cards on the trick, 0 becomes 4
    std::vector<Case> cases = {
        {"four cards on the trick at the swap", flipped},
        {"three cards on the trick at the swap", Put(swap, 7289, 3)},
        {"seat 0 took a trick more than were played", Put(pick, 53, tricks0 + 1)},
        {"a held card also played", changed(pick,
                                            [&] {
                                                // The card is noted as played but stays in the hand,
                                                // so it is counted in two places.
                                                CPlayer* p = Engine().GetPlayer(1);
                                                p->NoteCardPlayed(AnotherHeldCard(*p));
                                            })},
        {"a card played but no longer held and not on any trick",
         changed(pick,
                 [&] {
                     // The reverse: the card leaves the hand without being noted as played, so it
                     // is accounted for nowhere.
                     CPlayer* p = Engine().GetPlayer(2);
                     p->RemoveCard(AnotherHeldCard(*p));
                 })},
        {"the turned card also in a hand at the swap",
         changed(swap,
                 [&] {
                     // One card leaves before the turned card comes in, so the hand keeps its size
                     // and only the doubled card is wrong.
                     CPlayer* p = Engine().GetPlayer(1);
                     p->RemoveCard(AnotherHeldCard(*p));
                     p->AddCard(Engine().GetTurnedCard());
                 })},
        {"a hand a card short at the swap", changed(swap,
                                                    [&] {
                                                        CPlayer* p = Engine().GetPlayer(3);
                                                        p->RemoveCard(AnotherHeldCard(*p));
                                                    })},
    };
    // As a Pinochle game leaves it: the double deck.
    theDeck().SetKind(1);
    const int copies = theDeck().GetCopies(), size = theDeck().GetSize();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(m_table->ResumeGame(c.bytes));
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(Engine().GetPlayer(0), nullptr);
        EXPECT_EQ(theDeck().GetKind(), 1);
        EXPECT_EQ(theDeck().GetCopies(), copies);
        EXPECT_EQ(theDeck().GetSize(), size);
    }
    theDeck().SetKind(0);
    // The unchanged files still open, so the refusals above come from the damage and not from the
    // files themselves.
    ASSERT_TRUE(m_table->ResumeGame(swap));
    m_table->EndGame();
    ASSERT_TRUE(m_table->ResumeGame(pick));
    m_table->EndGame();

    // Whatever damage the check lets through plays on to the end of the hand once trump
    // is made and the swap done.
    for (const auto* good : {&swap, &pick}) {
        const VariantSweep sweep = SweepDamagedVariants<CEuchreEngine>(
            *good, kGameEuchre,
            [](const CEuchreEngine& e, const CDeck&, const CommonTableBlock& c, CBlockReader&) {
                return EuchreSaveConsistent(e, c);
            },
            [](CEuchreEngine& e, const CommonTableBlock& c) {
                // Without a maker, or with the swap still to be done, no trick can be played yet,
                // so such a variant is not played out.
                if (e.GetMaker() < 0 || c.passMode)
                    return false;
                EXPECT_TRUE(play_out::PlayEuchreOut(e));
                return true;
            });
        // Keeps the sweep from passing merely because the check refused every variant.
        EXPECT_GT(sweep.accepted, 0);
    }
}

} // namespace
