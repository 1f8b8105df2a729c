#include <QElapsedTimer>
#include <QPushButton>
#include <cstdio>
#include <cstdlib>

#include "characters/Phrases.h"
#include "thirtyone_table_fixture.h"

using namespace vantrell_test;

namespace {

const CCard kAH(kHearts, kAce), kKH(kHearts, kKing), kQH(kHearts, kQueen), kTH(kHearts, kTen);

// Hands worth little, no two alike, none of them hearts.
std::vector<CCard> LowHand(int seat)
{
    return {CCard(kClubs, seat), CCard(kDiamonds, seat + 4), CCard(kSpades, seat + 8)};
}

TEST_F(ThirtyOneTableTest, GameStartsAloneWithThreeOpponentsAndPromptsThePickup)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_THIRTYONE);
    ASSERT_EQ(f.GameKind(), kGameThirtyOne);
    EXPECT_EQ(f.windowTitle(), "Vantrell - 31");
    EXPECT_EQ(opponentCounts, std::vector<int>{3});
    // Missing rule values were written back with their defaults.
    EXPECT_EQ(ReadRegDword(kThirtyOneKey, "StartingPoints", 99), 3u);
    EXPECT_EQ(ReadRegDword(kThirtyOneKey, "BlitzOptions", 99), 0u);
    CThirtyOneEngine& e = Engine();
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(e.GetAmountLeft(s), 3);
    EXPECT_EQ(e.GetPlayer(1)->GetCharacter(), 3);
    EXPECT_EQ(e.GetPlayer(3)->GetCharacter(), 5);
    EXPECT_EQ(f.DealerText(), "Dealer: " + QString::fromStdString(f.m_localPlayer.name));
    ExpectEveryCardOnce();
    // Seats 1 to 3 went first (unless one knocked or held a blitz); now the human picks up.
    if (f.m_pickupMode) {
        EXPECT_EQ(f.m_currentSeat, 0);
        EXPECT_EQ(f.StatusMessage(), "Pickup a card.");
        QPushButton* button = f.PassButton();
        EXPECT_TRUE(button->isVisible());
        EXPECT_TRUE(button->isEnabled());
        EXPECT_EQ(button->text(), m_table->Knock().knocked ? "Stand" : "Knock");
        EXPECT_EQ(button->pos(), QPoint(f.S(380), f.S(300)));
        // The hand cursor shows over the stock and the pile, not beside them.
        EXPECT_EQ(m_table->TargetAt(StockPoint().x(), StockPoint().y()),
                  CThirtyOneTable::kStockTarget);
        EXPECT_EQ(m_table->TargetAt(PilePoint().x(), PilePoint().y()),
                  CThirtyOneTable::kDiscardTarget);
        EXPECT_EQ(m_table->TargetAt(f.S(100), f.S(100)), 0);
        // An empty pile (right after a refill of the stock) takes no click.
        Engine().Clear();
        EXPECT_EQ(m_table->TargetAt(PilePoint().x(), PilePoint().y()), 0);
        m_table->OnThirtyOneCardClick(0);
        EXPECT_TRUE(f.m_pickupMode);
        EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), 3);
    }
}

TEST_F(ThirtyOneTableTest, CancelOfTheOpponentsLeavesTheTitleScreen)
{
    CMainFrame& f = *m_frame;
    cancelOpponents = true;
    f.OnCommand(ID_NEW_THIRTYONE);
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(f.StatusMessage(), "");
    EXPECT_TRUE(f.TitleImagesLoaded());
}

// Whole games clicked through the frame: every game ends with one winner recorded, the
// win or loss tune for the human's side and the records; "Yes" plays again with the dealer
// one seat on and every amount back at the start.
TEST_F(ThirtyOneTableTest, WholeGamesAloneAreClickedThroughToTheRecords)
{
    SetRules(2);
    CMainFrame& f = *m_frame;
    playAgain = 1;
    int dealerAtEnd = -1;
    int gamesEnded = 0;
    m_table->Ui().showRecords = [&] {
        ++recordsShown;
        ++gamesEnded;
        dealerAtEnd = f.m_dealer;
    };
    QElapsedTimer timer;
    timer.start();
    f.OnCommand(ID_NEW_THIRTYONE);
    PlayOn([&] { return gamesEnded == 1; });
    const qint64 firstGame = timer.elapsed();
    ASSERT_EQ(gamesEnded, 1);
    // Played again: the next dealer, all back at the starting amount.
    PlayOn([&] { return f.m_pickupMode && gamesEnded == 1 && f.m_dealer != dealerAtEnd; });
    if (gamesEnded == 1) {
        EXPECT_EQ(f.m_dealer, (dealerAtEnd + 1) % 4);
        for (int s = 0; s < 4; ++s)
            EXPECT_GE(Engine().GetAmountLeft(s), 1);
    }
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(gamesEnded, 2);
    EXPECT_EQ(recordsShown, 2);
    ASSERT_EQ(records.size(), 8u);
    for (int game = 0; game < 2; ++game) {
        int wins = 0;
        for (int s = 0; s < 4; ++s)
            wins += records[static_cast<size_t>(game * 4 + s)].second;
        EXPECT_EQ(wins, 1);
    }
    EXPECT_EQ(records[0].first, f.m_localPlayer.playerId);
    EXPECT_EQ(records[1].first, 3);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().endsWith(" won the game."));
    EXPECT_EQ(humanWon, records[4].second);
    EXPECT_FALSE(sheets.empty());
    std::printf("[ timing ] one whole game of 31 at the table, instant waits: %lld ms\n",
                static_cast<long long>(firstGame));
}

// Seat 1 knocks: seats 2, 3 and the human each get one more turn and the hand ends before
// seat 1 would play again.
TEST_F(ThirtyOneTableTest, AKnockGivesEveryOtherSeatOneMoreTurn)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_THIRTYONE);
    PlayOn([&] { return f.m_pickupMode && !m_table->Knock().knocked; });
    ASSERT_TRUE(f.m_pickupMode);
    // The human knocks with a high hand; the others hold little.
    Rig({{kAH, kKH, kQH}, LowHand(1), LowHand(2), LowHand(3)}, CCard(kClubs, kKing));
    const size_t before = sheets.size();
    int turnsAtEnd = -1;
    onScoreSheet = [&] { turnsAtEnd = m_table->Knock().turnsSinceKnock; };
    PressButton();
    EXPECT_EQ(sheets.size(), before + 1);
    EXPECT_EQ(turnsAtEnd, 3);
    // Nobody stood or knocked again: each drew and discarded.
    for (const ThirtyOneSaid& s : said)
        EXPECT_NE(s.event, PHRASE_KNOCK);
    const ThirtyOneSheet& sheet = sheets.back();
    EXPECT_FALSE(sheet.losers[0]);
    EXPECT_EQ(sheet.amounts[0], 3);
    // The lowest lost a life and said so with its value.
    int losers = 0;
    for (int s = 1; s < 4; ++s)
        if (sheet.losers[s]) {
            ++losers;
            EXPECT_EQ(sheet.amounts[s], 2);
            bool spoke = false;
            for (const ThirtyOneSaid& x : said)
                spoke = spoke ||
                        (x.seat == s && x.event == PHRASE_LOW_SCORE && x.number == sheet.values[s]);
            EXPECT_TRUE(spoke) << s;
        }
    EXPECT_GE(losers, 1);
}

// A blitz ends the hand before the next turn; with the option at 0 only ace, king and ten
// of one suit count, with 1 any 31. Nobody knocked, so every other seat loses a life and
// no low-score phrase is said.
TEST_F(ThirtyOneTableTest, ABlitzEndsTheHandAsTheBlitzOptionSays)
{
    struct Case
    {
        int option;
        std::vector<CCard> hand;
        bool blitz;
    } cases[] = {
        {0, {kAH, kKH, kTH}, true},
        {0, {kAH, kKH, kQH}, false},
        {1, {kAH, kKH, kQH}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.option * 10 + c.blitz);
        SetRules(3, c.option);
        sheets.clear();
        said.clear();
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_THIRTYONE);
        PlayOn([&] { return f.m_pickupMode && !m_table->Knock().knocked; });
        ASSERT_TRUE(f.m_pickupMode);
        const CCard drawn(kClubs, kTwo);
        Rig({c.hand, LowHand(1), LowHand(2), LowHand(3)}, CCard(kSpades, kKing), {drawn});
        Click(StockPoint());
        ASSERT_TRUE(f.m_pickMode);
        ASSERT_TRUE(Engine().GetPlayer(0)->HasCard(drawn));
        // The two of clubs is the left-most card, position 3 from the right.
        ClickCard(3);
        if (c.blitz) {
            ASSERT_GE(sheets.size(), 1u);
            const ThirtyOneSheet& sheet = sheets[0];
            EXPECT_FALSE(sheet.losers[0]);
            EXPECT_EQ(sheet.values[0], 31);
            for (int s = 1; s < 4; ++s) {
                EXPECT_TRUE(sheet.losers[s]) << s;
                EXPECT_EQ(sheet.amounts[s], 2);
            }
            EXPECT_EQ(CountSaid(PHRASE_LOW_SCORE), 0);
            EXPECT_EQ(CountSaid(PHRASE_HAS_31), 0); // the human's blitz has no balloon
        } else {
            EXPECT_TRUE(sheets.empty());
            EXPECT_EQ(f.m_currentSeat == 0, f.m_pickupMode);
        }
        m_table->EndGame();
    }
}

// Starting amount 1 (one loss to the last life, the next one out): the human's low hand
// after its own knock puts it out; it is told, the sheet (three computers left, nobody
// else human) offers "Quit Game", and quitting decides the rest at once with a computer's
// win recorded.
TEST_F(ThirtyOneTableTest, TheHumanOutOfTheGameMayQuitAndTheRestIsDecided)
{
    SetRules(1);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_THIRTYONE);
    quitGame = true;
    bool justOut = false;
    onScoreSheet = [&] {
        justOut = Engine().IsJustOut(0);
        EXPECT_FALSE(Engine().GetPlayer(0)->IsOut()); // marked out after the sheet
    };
    for (int hand = 0; hand < 2 && f.GameKind() == kGameThirtyOne; ++hand) {
        KnockWith({LowHand(0),
                   {kAH, kKH, kQH},
                   {CCard(kSpades, kAce), CCard(kSpades, kKing), CCard(kSpades, kQueen)},
                   {CCard(kDiamonds, kAce), CCard(kDiamonds, kKing), CCard(kDiamonds, kQueen)}});
        ASSERT_FALSE(sheets.empty());
        EXPECT_TRUE(sheets.back().losers[0]);
        EXPECT_EQ(sheets.back().amounts[0], hand == 0 ? 0 : -1);
        EXPECT_EQ(sheets.back().offersQuit, hand == 1);
    }
    EXPECT_TRUE(justOut);
    // The three computers held 31 after the knock: each stood.
    int stands = 0;
    for (const ThirtyOneSaid& x : said)
        stands += x.text == "I stand!";
    EXPECT_EQ(stands, 6);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages[0], QString::fromStdString(f.m_localPlayer.name) + "'s game is over.");
    EXPECT_EQ(f.GameKind(), 0);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(records[0].second);
    EXPECT_FALSE(humanWon);
    EXPECT_EQ(recordsShown, 1);
}

// A seat out of the game is listed "Out" once, then passed over; its panel reads
// "Game Over".
TEST_F(ThirtyOneTableTest, ASeatOutIsSkippedAndNoLongerListed)
{
    SetRules(1);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_THIRTYONE);
    // Seat 2 holds the only low hand; the human knocks on 30.
    const std::vector<std::vector<CCard>> hands = {
        {kAH, kKH, CCard(kHearts, kNine)},
        {CCard(kSpades, kAce), CCard(kSpades, kKing), CCard(kSpades, kQueen)},
        LowHand(2),
        {CCard(kDiamonds, kAce), CCard(kDiamonds, kKing), CCard(kDiamonds, kQueen)}};
    KnockWith(hands);
    KnockWith(hands);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_TRUE(sheets[1].losers[2]);
    EXPECT_TRUE(sheets[1].listed[2]);
    EXPECT_EQ(sheets[1].amounts[2], -1);
    ASSERT_EQ(f.GameKind(), kGameThirtyOne);
    EXPECT_TRUE(Engine().GetPlayer(2)->IsOut());
    EXPECT_EQ(Engine().GetAmountLeft(2), -10); // after the next deal
    EXPECT_EQ(Engine().GetPlayer(2)->GetCardCount(), 0);
    int seat2Turns = 0;
    PlayOn([&] {
        seat2Turns += f.m_currentSeat == 2;
        return sheets.size() >= 3;
    });
    EXPECT_EQ(seat2Turns, 0);
    if (sheets.size() >= 3) {
        EXPECT_FALSE(sheets[2].listed[2]);
    }
}

TEST_F(ThirtyOneTableTest, RulesAreChangedFromTheMenuAndKeptForTheNextGame)
{
    CMainFrame& f = *m_frame;
    const ThirtyOneRules answer{7, 1};
    rulesAnswer = &answer;
    f.OnCommand(ID_RULES_THIRTYONE);
    EXPECT_EQ(editedRules, 1);
    EXPECT_EQ(ReadRegDword(kThirtyOneKey, "StartingPoints", 0), 7u);
    EXPECT_EQ(ReadRegDword(kThirtyOneKey, "BlitzOptions", 0), 1u);
    f.OnCommand(ID_NEW_THIRTYONE);
    EXPECT_EQ(m_table->Rules().startingPoints, 7);
    EXPECT_EQ(m_table->Rules().blitzOption, 1);
    // Cancel changes nothing.
    rulesAnswer = nullptr;
    m_table->EndGame();
    f.OnCommand(ID_RULES_THIRTYONE);
    EXPECT_EQ(ReadRegDword(kThirtyOneKey, "StartingPoints", 0), 7u);
}

// Whenever the table waits for the human, the status bar asks for that move (never an
// older "Waiting for ..."), at the smallest and a large display size.
TEST_F(ThirtyOneTableTest, EveryWaitForTheHumanPromptsItsMoveInTheStatusBar)
{
    for (const int width : {640, 1024}) {
        SCOPED_TRACE(width);
        MakeFrame(width);
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_THIRTYONE);
        int prompts = 0;
        PlayOn([&] {
            if (f.m_pickupMode) {
                EXPECT_EQ(f.StatusMessage(), "Pickup a card.");
                EXPECT_TRUE(f.PassButton()->isVisible());
            } else if (f.m_pickMode) {
                EXPECT_EQ(f.StatusMessage(), "Discard.");
            } else {
                return false;
            }
            if (prompts++ == 1)
                if (const char* dir = std::getenv("VANTRELL_SCREENSHOTS"))
                    f.grab().save(QStringLiteral("%1/thirtyone-%2.png")
                                      .arg(QString::fromLocal8Bit(dir))
                                      .arg(width));
            return false;
        });
        EXPECT_GE(prompts, 2);
        EXPECT_EQ(f.GameKind(), 0);
    }
}

// While a hand is scored nobody is waited for, and the piles' grey box stays whole where
// seat 1's panel reaches into it: under the sheet, the out-of-game box and what follows.
TEST_F(ThirtyOneTableTest, HandEndClearsTheWaitAndKeepsThePilesBoxWhole)
{
    for (const int width : {640, 800, 1024}) {
        SCOPED_TRACE(width);
        MakeFrame(width);
        SetRules(1);
        CMainFrame& f = *m_frame;
        int checked = 0;
        auto check = [&] {
            EXPECT_FALSE(f.StatusMessage().startsWith("Waiting for"))
                << f.StatusMessage().toStdString();
            // The box's left edge inside seat 1's panel box: black, as the piles drew it.
            const int black = f.Surface().ColorIndex(QColor(0, 0, 0));
            int notched = 0;
            for (int y = f.S(195); y <= f.S(255); ++y)
                notched += *f.Surface().BackBuffer().GetPixelAddress(f.S(211), y) != black;
            EXPECT_EQ(notched, 0);
            ++checked;
        };
        onScoreSheet = check;
        m_table->Ui().message = [&](const QString& text) {
            messages.push_back(text);
            if (text.endsWith("'s game is over."))
                check();
        };
        f.OnCommand(ID_NEW_THIRTYONE);
        PlayOn();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_GE(checked, 2);
    }
}
} // namespace
