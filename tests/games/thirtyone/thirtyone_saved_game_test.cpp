#include <QFile>
#include <QPushButton>

#include "games/common/SaveDamage.h"
#include "games/thirtyone/ThirtyOneAutoPlay.h"
#include "games/thirtyone/ThirtyOneSaveCheck.h"
#include "thirtyone_table_fixture.h"

using namespace vantrell_test;

namespace {

std::vector<uint8_t> Save(CThirtyOneTable& table)
{
    CBlockWriter out;
    EXPECT_TRUE(table.SaveGame(out));
    return out.Bytes();
}

QString WriteFile(const std::vector<uint8_t>& bytes, const QString& name)
{
    const QString path = QDir::tempPath() + "/" + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
    return path;
}

std::vector<uint8_t> DeckBytes()
{
    CBlockWriter out;
    theDeck().Save(out);
    return out.Bytes();
}

std::vector<uint8_t> Put(std::vector<uint8_t> b, size_t at, int32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<size_t>(i)] = static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * i));
    return b;
}

// What a resumed game must give back: every hand, the pile in order, the stock, amounts.
struct Snapshot
{
    std::vector<std::vector<bool>> hands;
    std::vector<CCard> pile;
    std::vector<uint8_t> deck;
    std::vector<int> amounts;
    int dealer = -1;
    int seat = -1;

    static Snapshot Of(CThirtyOneEngine& e, const CMainFrame& f)
    {
        Snapshot s;
        for (int seat = 0; seat < 4; ++seat) {
            s.hands.emplace_back();
            for (int i = 0; i < 52; ++i)
                s.hands.back().push_back(e.GetPlayer(seat)->HasCard(CCard::FromIndex(i)));
            s.amounts.push_back(e.GetAmountLeft(seat));
        }
        for (int i = 0; i < e.GetPileCount(); ++i)
            s.pile.push_back(e.GetAt(i));
        s.deck = DeckBytes();
        s.dealer = f.m_dealer;
        s.seat = f.m_currentSeat;
        return s;
    }
    bool operator==(const Snapshot&) const = default;
};

// Saved at the pickup and at the discard, each resumed at another display size in its
// phase, laid out for that size, and played on to the end.
TEST_F(ThirtyOneTableTest, SavedAtThePickupOrTheDiscardResumesInThatPhaseAtAnotherSize)
{
    for (bool atDiscard : {false, true}) {
        SCOPED_TRACE(atDiscard);
        MakeFrame(640);
        records.clear();
        readOnlyRules = 0;
        SetRules(2, 1);
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_THIRTYONE);
        // Into the second hand, so there are amounts to keep.
        PlayOn([&] { return sheets.size() >= 1 && f.m_pickupMode; });
        ASSERT_TRUE(f.m_pickupMode);
        if (atDiscard) {
            Click(StockPoint());
            ASSERT_TRUE(f.m_pickMode);
        }
        const std::vector<uint8_t> bytes = Save(*m_table);
        const Snapshot before = Snapshot::Of(Engine(), f);
        const ThirtyOneKnock knock = m_table->Knock();
        m_table->EndGame();
        ASSERT_EQ(f.GameKind(), 0);

        MakeFrame(1024);
        CMainFrame& g = *m_frame;
        ChooseInNextFileDialog(WriteFile(bytes, "turn.31"));
        g.OnCommand(ID_FILE_OPEN);
        ASSERT_EQ(g.GameKind(), kGameThirtyOne);
        EXPECT_EQ(g.windowTitle(), "Vantrell - 31");
        EXPECT_EQ(readOnlyRules, 1);
        EXPECT_EQ(shownRules.startingPoints, 2);
        EXPECT_EQ(shownRules.blitzOption, 1);
        EXPECT_EQ(Snapshot::Of(Engine(), g), before);
        EXPECT_EQ(m_table->Knock().knocked, knock.knocked);
        EXPECT_EQ(m_table->Knock().turnsSinceKnock, knock.turnsSinceKnock);
        EXPECT_EQ(g.m_currentSeat, 0);
        QPushButton* button = g.PassButton();
        EXPECT_EQ(button->pos(), QPoint(g.S(380), g.S(300)));
        if (atDiscard) {
            EXPECT_TRUE(g.m_pickMode);
            EXPECT_FALSE(g.m_pickupMode);
            EXPECT_EQ(g.StatusMessage(), "Discard.");
            EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), 4);
            EXPECT_EQ(g.m_handLayout, g.LayoutHand(0, 4));
            EXPECT_FALSE(button->isVisible());
        } else {
            EXPECT_TRUE(g.m_pickupMode);
            EXPECT_EQ(g.StatusMessage(), "Pickup a card.");
            EXPECT_TRUE(button->isVisible());
            EXPECT_EQ(button->text(), knock.knocked ? "Stand" : "Knock");
        }
        WriteRegDword(kThirtyOneKey, "StartingPoints", 9); // the file's rules stay in force
        PlayOn();
        EXPECT_EQ(g.GameKind(), 0);
        EXPECT_EQ(records.size(), 4u);
    }
}

// Another seat's knock is kept: the human's button reads "Stand" and the hand ends on
// time after resuming.
TEST_F(ThirtyOneTableTest, AKnockIsKeptThroughSaveAndResume)
{
    SetRules(10000);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_THIRTYONE);
    PlayOn([&] { return f.m_pickupMode && m_table->Knock().knocked; }, 200000);
    ASSERT_TRUE(f.m_pickupMode && m_table->Knock().knocked);
    const int turns = m_table->Knock().turnsSinceKnock;
    const std::vector<uint8_t> bytes = Save(*m_table);
    const size_t sheetsBefore = sheets.size();
    m_table->EndGame();

    MakeFrame(800);
    ASSERT_TRUE(m_table->ResumeGame(bytes));
    EXPECT_TRUE(m_table->Knock().knocked);
    EXPECT_EQ(m_table->Knock().turnsSinceKnock, turns);
    EXPECT_EQ(m_frame->PassButton()->text(), "Stand");
    (void)sheetsBefore;
    sheets.clear();
    PressButton();
    // The human's stand was the last turn or the others finish theirs: the hand is over
    // before the knocker would go again.
    EXPECT_EQ(sheets.size(), 1u);
}

TEST_F(ThirtyOneTableTest, SaveIsRefusedUnlessTheTableWaitsForTheHuman)
{
    CMainFrame& f = *m_frame;
    CBlockWriter none;
    EXPECT_FALSE(m_table->SaveGame(none));
    int refused = 0, asked = 0;
    onScoreSheet = [&] {
        ++asked;
        CBlockWriter out;
        refused += m_table->SaveGame(out) ? 0 : 1;
    };
    f.OnCommand(ID_NEW_THIRTYONE);
    PlayOn([&] { return asked >= 1; });
    EXPECT_EQ(refused, asked);
    PlayOn([&] { return f.m_pickupMode; });
    ASSERT_TRUE(f.m_pickupMode);
    f.m_coordinator = true;
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    f.m_coordinator = false;
}

// Every damaged file is refused with the file named, and nothing changes: not the title
// screen, not the shared deck. A version other than 1 loads as usual.
TEST_F(ThirtyOneTableTest, DamagedSavedGamesAreRefusedAndChangeNothing)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_THIRTYONE);
    PlayOn([&] { return f.m_pickupMode; });
    ASSERT_TRUE(f.m_pickupMode);
    const std::vector<uint8_t> pickup = Save(*m_table);
    Click(StockPoint());
    ASSERT_TRUE(f.m_pickMode);
    const std::vector<uint8_t> good = Save(*m_table);
    const CCard held = m_table->HumanCardAt(0);
    m_table->EndGame();
    const size_t end = good.size();
    // The common block (pick mode at 132, pickup mode 136, seat to act 204), then five values.
    const size_t common = end - 20 - 220;
    // The seats' lives follow the pile (its count and cards), dealer, reserved, count, values.
    const size_t amounts = 9 + 4 + 8 * static_cast<size_t>(good[9]) + 12 + 16;
    ASSERT_EQ(good[amounts + 8], 3);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases = {
        {"cut in the header", {good.begin(), good.begin() + 7}},
        {"cut in a player block", {good.begin(), good.begin() + 900}},
        {"cut in the common block", {good.begin(), good.end() - 100}},
        {"last value missing", {good.begin(), good.end() - 1}},
        {"a pile of 1000 cards", Put(good, 9, 1000)},
        {"the pile's bottom card also in the hand", Put(Put(good, 13, held.suit), 17, held.rank)},
        {"starting points 0", Put(good, end - 20, 0)},
        {"starting points beyond 10000", Put(good, end - 20, 10001)},
        {"a blitz option of 2", Put(good, end - 16, 2)},
        {"a show-dealt flag of 2", Put(good, end - 12, 2)},
        {"a knocked flag of 5", Put(good, end - 8, 5)},
        {"turns since a knock that never was", Put(good, end - 4, 1)},
        {"turns -1 after a knock", Put(Put(good, end - 8, 1), end - 4, -1)},
        {"four turns after a knock", Put(Put(good, end - 8, 1), end - 4, 4)},
        {"seat to act 7", Put(good, common + 204, 7)},
        {"discarding at seat 1", Put(good, common + 204, 1)},
        {"discarding with three cards", Put(pickup, pickup.size() - 240 + 132, 1)},
        {"picking up and discarding at once", Put(good, common + 136, 1)},
        {"dealer 9", Put(Put(good, common + 64, 9), common + 100, 9)},
        // A seat without lives is put out before the next turn, its cards gone.
        {"seat 2 without lives holding cards", Put(good, amounts + 8, -1)},
    };
    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    cases.push_back({"a byte too many", longer});

    theDeck().Shuffle(); // so a file's deck taken over would show
    const std::vector<uint8_t> deck = DeckBytes();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = WriteFile(c.bytes, "damaged.31");
        QString text;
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

    // "@31" with two other bytes reaches this table and is refused by it.
    std::vector<uint8_t> other = good;
    other[3] = 'x';
    other[4] = 'y';
    {
        const QString path = WriteFile(other, "other.31");
        messages.clear();
        ChooseInNextFileDialog(path);
        f.OnCommand(ID_FILE_OPEN);
        EXPECT_EQ(messages, std::vector<QString>{"That file is not a saved game of 31."});
        EXPECT_EQ(f.GameKind(), 0);
    }

    // Version 7 loads as usual, in the discard phase.
    ASSERT_TRUE(m_table->ResumeGame(Put(good, 5, 7)));
    EXPECT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.StatusMessage(), "Discard.");
    m_table->EndGame();

    // Whatever damage the checks let through plays on to the end of the hand, with three
    // cards in every hand that is in the game (four at the turn of the seat to discard).
    for (const auto* file : {&pickup, &good}) {
        ThirtyOneRules rules;
        ThirtyOneKnock knock;
        const VariantSweep sweep = SweepDamagedVariants<CThirtyOneEngine>(
            *file, kGameThirtyOne,
            [&](const CThirtyOneEngine& e, const CDeck&, const CommonTableBlock& c,
                CBlockReader& in) {
                rules.startingPoints = in.Int32();
                rules.blitzOption = in.Int32();
                in.Int32();
                knock.knocked = in.Int32() != 0;
                knock.turnsSinceKnock = in.Int32();
                return in.Ok() && ThirtyOneSaveConsistent(e, c, knock);
            },
            [&](CThirtyOneEngine& e, const CommonTableBlock& c) {
                CThirtyOneAutoPlay play(e, rules);
                bool sound = true;
                play.SetObserver([&](const CThirtyOneEngine& g, const ThirtyOneMove& m) {
                    // At the hand's end a seat may lose its last life with cards in hand.
                    if (m.kind == ThirtyOneMove::kHandOver || m.kind == ThirtyOneMove::kCharged)
                        return;
                    for (int s = 0; s < 4; ++s) {
                        const int n = g.GetPlayer(s)->GetCardCount();
                        sound = sound && (g.IsActive(s) ? n == 3 || n == 4 : n == 0);
                    }
                });
                EXPECT_TRUE(play.PlayHandFrom(c.currentSeat, knock, 5000));
                EXPECT_TRUE(sound);
                return true;
            });
        EXPECT_GT(sweep.accepted, 0);
        EXPECT_EQ(sweep.playedOut, sweep.accepted);
    }
}

} // namespace
