/*
 * Starts Crazy 8's through the main frame's menu command and checks what the player would see: the
 * opponent choice, titles, balloons, status line, end of match and the pixels of the drawn table.
 * Scripted answers such as opponents and playAgain are set first, because the command uses them
 * while it runs, and the tests then read back what the fixture recorded. PlayOn carries a game
 * forward, while Rig lays out an exact position for the drawing tests. Loops that start several
 * games on one frame clear the recorded state or end the game between rounds.
 */
#include <QElapsedTimer>
#include <QFont>
#include <cstdio>
#include <cstdlib>

#include "crazy8_table_fixture.h"

using namespace vantrell_test;

namespace {

// Adds the stock, the pile and the hand of each seat in the game. With a 52-card deck the sum must
// stay 52, so a card lost or doubled by a move changes it.
int CardsInPlay(CCrazy8Engine& e)
{
    int n = e.GetStockCount() + e.GetDiscardPile().GetCount();
    for (int s = 0; s < e.GetPlayerCount(); ++s)
        n += e.GetPlayer(s)->GetCardCount();
    return n;
}

TEST_F(Crazy8TableTest, OneOpponentGivesATwoHandedGameWithTheOpponentAtTheTop)
{
    opponents = 1;
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRAZY8);
    ASSERT_EQ(f.GameKind(), kGameCrazy8);
    EXPECT_EQ(f.windowTitle(), "Vantrell - Crazy 8's");
    EXPECT_EQ(seatTitle, "Choose up to 3 opponents");
    EXPECT_EQ(seatRange, std::make_pair(1, 3));
    EXPECT_EQ(f.DealerText(), "Dealer: " + QString::fromStdString(f.m_localPlayer.name));
    CCrazy8Engine& e = Engine();
    ASSERT_EQ(e.GetPlayerCount(), 2);
    EXPECT_TRUE(f.m_crazy8TwoPlayers);
    // The pairs are seat and place. The only opponent, seat 1, gets place 2 at the top, whereas
    // with three opponents seat 1 gets place 1 on the left.
    EXPECT_EQ(balloonPlaces, (std::vector<std::pair<int, int>>{{1, 2}}));
    // The dealer's opponent played first; the human holds 7 or has drawn since.
    EXPECT_GE(e.GetPlayer(0)->GetCardCount(), 7);
    EXPECT_EQ(CardsInPlay(e), 52);
    // Index 0 is the bottom of the pile, so this is the card turned up at the deal even after the
    // opponent has covered it.
    EXPECT_NE(e.GetDiscardPile().GetAt(0).rank, kEight);
    EXPECT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.m_currentSeat, 0);
    EXPECT_EQ(f.StatusMessage(), "Select a card to play, or draw from the deck.");
    EXPECT_EQ(f.m_handLayout, f.LayoutHand(0, e.GetPlayer(0)->GetCardCount()));
}

TEST_F(Crazy8TableTest, ThreeOpponentsGetFiveCardsAndBalloonsLeftTopRight)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRAZY8);
    CCrazy8Engine& e = Engine();
    ASSERT_EQ(e.GetPlayerCount(), 4);
    EXPECT_FALSE(f.m_crazy8TwoPlayers);
    EXPECT_EQ(balloonPlaces, (std::vector<std::pair<int, int>>{{1, 1}, {2, 2}, {3, 3}}));
    int dealt = 0;
    for (int s = 0; s < 4; ++s)
        dealt += e.GetPlayer(s)->GetDealtCount();
    // Four hands of five make 20. The dealt count is read because the opponents have already had a
    // turn, and a played card shrinks the held hand.
    EXPECT_GE(dealt, 20);
    EXPECT_EQ(CardsInPlay(e), 52);
    EXPECT_EQ(e.GetPlayer(1)->GetCharacter(), 3);
    EXPECT_EQ(e.GetPlayer(3)->GetCharacter(), 5);
}

// On the coordinator the seats of guests are kept and the rest must leave no gap before a
// guest further round the table.
TEST_F(Crazy8TableTest, CoordinatorAsksForAsManyOpponentsAsTheGuestsSeatsAllow)
{
    // The lower bound is the number of empty seats before the last guest, and the upper bound is
    // the number of seats without a guest. A guest in seat 3 forces seats 1 and 2 to be filled,
    // giving {2, 2}; a guest in seat 2 forces only seat 1, giving {1, 2}. The players are the
    // human, the guests and the chosen opponents: 1 + 2 + 1 = 4 in the first case.
    struct Case
    {
        std::vector<int> guestSeats;
        int chosen;
        const char* title;
        std::pair<int, int> range;
        int players;
    } cases[] = {
        {{1, 2}, 1, "Choose up to 1 opponents.", {0, 1}, 4},
        {{1, 2}, 0, "Choose up to 1 opponents.", {0, 1}, 3},
        {{3}, 2, "Choose 2 opponents.", {2, 2}, 4},
        {{2}, 1, "Choose up to 2 opponents.", {1, 2}, 3},
        {{1}, 0, "Choose up to 2 opponents.", {0, 2}, 2},
    };
    CMainFrame& f = *m_frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        f.m_coordinator = true;
        // All the cases share one frame, so guests of the previous case are wiped before this
        // case's guests are seated.
        for (int s = 1; s < 4; ++s) {
            f.m_remoteSeat[s] = false;
            f.m_seats[s] = SeatRecord{"", -1, -1};
        }
        for (int s : c.guestSeats) {
            f.m_remoteSeat[s] = true;
            f.m_seats[s] = SeatRecord{"Guest" + std::to_string(s), 20 + s, 6 + s};
        }
        opponents = c.chosen;
        f.OnCommand(ID_NEW_CRAZY8);
        EXPECT_EQ(seatTitle, c.title);
        EXPECT_EQ(seatRange, c.range);
        ASSERT_EQ(f.GameKind(), kGameCrazy8);
        EXPECT_EQ(Engine().GetPlayerCount(), c.players);
        for (int s : c.guestSeats)
            EXPECT_EQ(Engine().GetPlayer(s)->GetName(), "Guest" + std::to_string(s));
        m_table->EndGame();
    }
    f.m_coordinator = false;
    for (int s = 1; s < 4; ++s)
        f.m_remoteSeat[s] = false;
}

TEST_F(Crazy8TableTest, CancelledOpponentSelectionLeavesTheTitleScreen)
{
    // Minus one stands for a cancelled choice, unlike 0, which is a valid answer when guests
    // already fill seats.
    opponents = -1;
    m_frame->OnCommand(ID_NEW_CRAZY8);
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_EQ(m_frame->StatusMessage(), "");
    EXPECT_EQ(Engine().GetPlayerCount(), 0);
}

TEST_F(Crazy8TableTest, WholeMatchEndsWithARecordForEverySeatAndTheTitleScreen)
{
    for (int players : {2, 3, 4}) {
        SCOPED_TRACE(players);
        opponents = players - 1;
        // These totals are checked once per match, so they start afresh for each number of
        // players.
        records.clear();
        scoreSheets = 0;
        recordsShown = 0;
        SetRules(150, 1, 1, 1, 0);
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_CRAZY8);
        ASSERT_EQ(Engine().GetPlayerCount(), players);
        // Runs at each score sheet, while the finished hand is still on the table; after the match
        // those hands can no longer be inspected.
        onScoreSheet = [&] {
            // Every hand ends with a seat out or blocked, and shows every hand face up.
            for (int s = 1; s < players; ++s)
                EXPECT_EQ(f.m_faceUp[s], 1);
            EXPECT_EQ(CardsInPlay(Engine()), 52);
        };
        QElapsedTimer timer;
        timer.start();
        PlayOn();
        const qint64 ms = timer.elapsed();
        // The callback refers to this round's loop variable, so it must be removed before the
        // round ends.
        onScoreSheet = nullptr;
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(f.windowTitle(), "Vantrell");
        EXPECT_GE(scoreSheets, 1);
        ASSERT_EQ(records.size(), static_cast<size_t>(players));
        // The second value of a record marks a win. Exactly one seat may have it, and the human's
        // own result is in record 0.
        int wins = 0;
        for (const auto& r : records)
            wins += r.second ? 1 : 0;
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(humanWon, records[0].second);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().endsWith(" won the game.")) << messages.back().toStdString();
        EXPECT_EQ(recordsShown, 1);
        std::printf("[ time ] %d players, whole match of %d hands: %lld ms\n", players, scoreSheets,
                    static_cast<long long>(ms));
    }
}

TEST_F(Crazy8TableTest, PlayAgainDealsWithTheNextDealerAndTotalsAtZero)
{
    SetRules(30);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRAZY8);
    int dealerAtEnd = -1;
    // Overwritten at each score sheet, so it ends up holding the dealer of the last hand scored.
    onScoreSheet = [&] { dealerAtEnd = f.m_dealer; };
    // Four records mean the first match is over, and pick mode means the new one has been dealt
    // and waits for the human.
    PlayOn([&] { return records.size() == 4 && f.m_pickMode; });
    ASSERT_EQ(f.GameKind(), kGameCrazy8);
    // The deal passes round the table with wrap-around: after dealer 3 comes (3 + 1) % 4 = 0.
    EXPECT_EQ(f.m_dealer, (dealerAtEnd + 1) % 4);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(Engine().GetTotal(s), 0);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(records.size(), 8u);
}

// The back buffer itself: the balloons over the table are windows of their own.
QImage Table(CMainFrame& f)
{
    // One opaque pixel format for all images lets colours be compared exactly.
    return f.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
}

TEST_F(Crazy8TableTest, CentreShowsThePileTheSuitAndAStockByItsSizeAndTheDeckTakesClicks)
{
    opponents = 1;
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRAZY8);
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const int stockLeft = f.S(260) + W, top = f.S(160);
    // Hands go by seat, followed by the pile card, the named suit (-1 for none) and the stock; the
    // last argument is the seat to move. With the human to move, the table stands still while it
    // is examined.
    Rig({{Cards("9C 3H"), Cards("9H 3S")}, Card("5C"), -1, Cards("4D 6D TD JD")}, 0);
    QImage image = Table(f);
    // A point just inside the box's corner gives the background colour that later checks compare
    // against.
    const QColor grey = image.pixelColor(f.S(215) + 5, f.S(145) + 5);
    EXPECT_GT(grey.lightness(), 150);
    // The box keeps its whole outline, under the opponent's panel too.
    for (int x : {f.S(215), f.S(300), f.S(400)})
        for (int d = 0; d < 3; ++d)
            EXPECT_LT(image.pixelColor(x, f.S(145) + d).lightness(), 40) << x << "+" << d;
    EXPECT_NE(image.pixelColor(f.S(250) + W / 2, top + H / 2), grey); // the top card
    // Four cards: one back, nothing to its right.
    EXPECT_EQ(image.pixelColor(stockLeft + W + 8, top + H / 2), grey);

    // The list leaves out the four cards used in the hands and on the pile, so no card is on the
    // table twice.
    std::vector<CCard> stock;
    for (const char* c :
         {"2D", "4D", "5D", "6D", "7D", "8D", "9D", "TD", "JD", "QD", "KD", "AD", "2S", "4S",
          "5S", "6S", "7S", "8S", "9S", "TS", "JS", "QS", "KS", "AS", "2H", "4H", "5H", "6H",
          "7H", "8H", "9H", "TH", "JH", "QH", "KH", "AH", "2C", "3C", "4C", "6C", "7C"})
        stock.push_back(Card(c));
    ASSERT_EQ(stock.size(), 41u);
    Rig({{Cards("9C 3D"), Cards("3S")}, Card("5C"), -1, stock}, 0);
    image = Table(f);
    // Forty-one cards: nine backs, the first 16 pixels to the right.
    EXPECT_NE(image.pixelColor(stockLeft + W + 8, top + H / 2), grey);
    EXPECT_EQ(image.pixelColor(stockLeft + W + 17, top + H / 2), grey);

    // The deck answers on its whole area, edges included, while a draw is allowed.
    EXPECT_EQ(m_table->TargetAt(stockLeft, top), CCrazy8Table::kDeckTarget);
    // Both far edges count as hits, so the clickable area is one pixel wider and higher than W by
    // H; the next checks step just outside it.
    EXPECT_EQ(m_table->TargetAt(stockLeft + W, top + H), CCrazy8Table::kDeckTarget);
    EXPECT_EQ(m_table->TargetAt(stockLeft - 1, top), 0);
    EXPECT_EQ(m_table->TargetAt(stockLeft, top + H + 1), 0);

    // Before the first card is on the pile there is neither a card nor the label.
    Engine().DealUnseen(0);
    // The engine was changed directly, so the table must be redrawn before its image is read.
    m_table->DrawCrazy8Table();
    image = Table(f);
    for (int y = f.S(160); y < f.S(170) + H + 12; y += 3)
        for (int x = f.S(250); x < stockLeft; x += 3)
            ASSERT_EQ(image.pixelColor(x, y), grey) << x << "," << y;
}

// The suit to follow is its symbol, scaled with the table, in red or black on the grey, and
// clear of the "Suit:" label at every display size.
TEST_F(Crazy8TableTest, TheSuitToFollowIsItsSymbolClearOfTheLabel)
{
    for (int width : {640, 1024}) {
        SCOPED_TRACE(width);
        MakeFrame(width);
        opponents = 1;
        // Taken after MakeFrame, so that it refers to the frame of this width.
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_CRAZY8);
        ASSERT_EQ(f.GameKind(), kGameCrazy8);
        const int H = f.Scale().cardH;
        const int size = f.S(12);
        for (const int suit : {kHearts, kSpades}) {
            // An eight of clubs with another suit named separates the suit to follow from the suit
            // printed on the card.
            Rig({{Cards("9C 3H"), Cards("9H 3S")}, Card("8C"), suit, Cards("4D 6D TD JD")}, 0);
            const QImage image = Table(f);
            if (const char* dir = std::getenv("VANTRELL_SHOTS"))
                f.grab().save(QStringLiteral("%1/crazy8_%2_%3.png").arg(dir).arg(width).arg(suit));
            const QColor grey = image.pixelColor(f.S(215) + 5, f.S(145) + 5);
            // The label's right edge is measured, not looked up, so the font and size here must
            // match those the table draws with.
            QFont font(QStringLiteral("Times New Roman"));
            font.setPixelSize(f.S(15));
            const int labelRight =
                f.S(285) + CTableSurface::TextExtent(QStringLiteral("Suit:"), font).width();
            // The symbol's ink right of the label, in its colour.
            QRect ink;
            // The scan starts a little above the symbol's expected top, so ink that sits too high
            // is caught by the check on ink.top().
            for (int y = f.S(166) + H; y < f.S(172) + H + size; ++y)
                for (int x = labelRight; x < f.S(360); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    const bool red = c.red() > 200 && c.green() < 60 && c.blue() < 60;
                    if (suit == kHearts ? red : c.lightness() < 40)
                        ink |= QRect(x, y, 1, 1);
                }
            ASSERT_FALSE(ink.isEmpty());
            // For a size of 12 the ink must be 8 to 12 pixels wide, which leaves room for the
            // blank margin of a glyph.
            EXPECT_GE(ink.width(), size * 2 / 3);
            EXPECT_LE(ink.width(), size);
            EXPECT_LE(ink.height(), size);
            EXPECT_GE(ink.top(), f.S(170) + H);
            // Grey between the label and the symbol.
            EXPECT_GT(ink.left(), labelRight);
            // Every pixel in the columns between label and symbol must be background, so stray ink
            // of either colour fails too.
            bool gap = true;
            for (int x = labelRight; x < ink.left(); ++x)
                for (int y = f.S(168) + H; y < f.S(185) + H; ++y)
                    gap = gap && image.pixelColor(x, y) == grey;
            EXPECT_TRUE(gap);
        }
        m_table->EndGame();
    }
}

} // namespace
