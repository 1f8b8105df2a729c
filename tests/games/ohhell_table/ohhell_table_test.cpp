#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>

#include "characters/Phrases.h"
#include "ohhell_table_fixture.h"

using namespace vantrell_test;

namespace {

TEST_F(OhHellTableTest, NewGameShowsTheTrumpTakesTheBidsInTurnAndWaitsForTheLead)
{
    CMainFrame& f = *m_frame;
    COhHellEngine& e = m_table->Engine();
    bool checked = false;
    onBid = [&](int n) {
        // The dealer (the human) bids last, after the three seats at its left.
        EXPECT_EQ(n, 1);
        EXPECT_EQ(f.StatusMessage(), "Select a bid");
        EXPECT_EQ(f.m_bidCount, 3);
        for (int s = 1; s < 4; ++s)
            EXPECT_GE(e.GetBid(s), 0);
        EXPECT_EQ(e.GetBid(0), -1);
        checked = true;
        return 1;
    };
    f.OnCommand(ID_NEW_OHHELL);
    ASSERT_EQ(f.GameKind(), kGameOhHell);
    EXPECT_TRUE(checked);
    EXPECT_EQ(f.windowTitle(), "Vantrell - Oh Hell");
    EXPECT_EQ(f.DealerText(), "Dealer: " + QString::fromStdString(f.m_localPlayer.name));
    EXPECT_EQ(e.GetPlayer(1)->GetCharacter(), 3);
    ASSERT_EQ(trumpCards.size(), 1u);
    EXPECT_EQ(trumpCards[0], m_table->TurnedCard());
    EXPECT_EQ(e.GetTrump(), trumpCards[0].suit);
    EXPECT_EQ(e.GetBid(0), 1);
    ASSERT_EQ(saidBids.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(saidBids[static_cast<size_t>(i)],
                  std::make_pair(i + 1, e.GetBid(i + 1))); // seats 1, 2, 3 in order
    // Seat 1 led and the others followed up to the human, the last to play.
    EXPECT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.StatusMessage(), "Select a card to play.");
    EXPECT_EQ(e.GetLeader(), 1);
    EXPECT_EQ(f.m_trickCount, 3);
    EXPECT_EQ(f.m_handCount, 1);
}

TEST_F(OhHellTableTest, CancelledOpponentSelectionLeavesTheTitleScreen)
{
    QString asked;
    m_table->Ui().chooseOpponents = [&](int, int*) {
        asked = m_frame->StatusMessage();
        return false;
    };
    m_frame->OnCommand(ID_NEW_OHHELL);
    EXPECT_EQ(asked, "Choose your 3 opponents");
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_EQ(m_frame->StatusMessage(), "");
}

// Whole games alone: the hand sizes step from the starting to the ending size, a hand of 13
// has no trump, the game goes on past the last planned hand only on a tie for the top, and
// the end gives every seat its record.
TEST_F(OhHellTableTest, WholeGamesStepTheHandSizeAndEndWithARecordForEverySeat)
{
    struct Case
    {
        int starting, ending;
        std::vector<int> planned;
    } cases[] = {
        {1, 13, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}},
        {13, 1, {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1}},
        {5, 5, {5}},
        {1, 1, {1}},
        {2, 2, {2}},
        {3, 3, {3}},
        {4, 2, {4, 3, 2}},
        {1, 2, {1, 2}},
        {6, 6, {6}},
        {2, 1, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.starting << " to " << c.ending);
        SetRules(c.starting, c.ending);
        CMainFrame& f = *m_frame;
        COhHellEngine& e = m_table->Engine();
        bidSizes.clear();
        records.clear();
        messages.clear();
        trumpCards.clear();
        scoreSheets = 0;
        std::vector<int> sizes, dealers, noTrumpMessages;
        std::vector<bool> tiedAtTop;
        onScoreSheet = [&] {
            EXPECT_TRUE(m_table->HandOver());
            sizes.push_back(e.GetCardsPerHand());
            dealers.push_back(f.m_dealer);
            int best = -1, atBest = 0;
            for (int s = 0; s < 4; ++s)
                best = std::max(best, e.GetTotal(s));
            for (int s = 0; s < 4; ++s)
                atBest += e.GetTotal(s) == best ? 1 : 0;
            tiedAtTop.push_back(atBest > 1);
            int tricks = 0;
            for (int s = 0; s < 4; ++s)
                tricks += e.GetTricks(s);
            EXPECT_EQ(tricks, e.GetCardsPerHand());
        };
        f.OnCommand(ID_NEW_OHHELL);
        QElapsedTimer timer;
        timer.start();
        PlayOn();
        const qint64 ms = timer.elapsed();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(f.windowTitle(), "Vantrell");

        ASSERT_GE(sizes.size(), c.planned.size());
        EXPECT_EQ(std::vector<int>(sizes.begin(), sizes.begin() + c.planned.size()), c.planned);
        EXPECT_EQ(bidSizes, sizes); // the human bid once in every hand, with its size
        for (size_t i = 0; i + 1 < sizes.size(); ++i) {
            EXPECT_EQ(dealers[i + 1], (dealers[i] + 1) % 4);
            if (i + 1 >= c.planned.size()) {
                // Past the plan: only a tie at the top keeps the game going.
                EXPECT_TRUE(tiedAtTop[i]);
                EXPECT_EQ(sizes[i + 1], c.ending);
            }
        }
        EXPECT_FALSE(tiedAtTop.back());
        // Every hand but those of 13 turned a trump up; those said so instead.
        int thirteens = 0;
        for (int n : sizes)
            thirteens += n == 13 ? 1 : 0;
        EXPECT_EQ(trumpCards.size(), sizes.size() - static_cast<size_t>(thirteens));
        EXPECT_EQ(std::count(messages.begin(), messages.end(), "This is a no trump hand."),
                  thirteens);

        ASSERT_EQ(records.size(), 4u);
        int wins = 0;
        for (auto [id, won] : records)
            wins += won ? 1 : 0;
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(records[0].first, f.m_localPlayer.playerId);
        EXPECT_EQ(humanWon, records[0].second);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().endsWith(" won the game."));
        EXPECT_EQ(recordsShown, 1);
        recordsShown = 0;
        std::printf("[ time ] game %d to %d, %zu hands: %lld ms\n", c.starting, c.ending,
                    sizes.size(), static_cast<long long>(ms));
    }
}

TEST_F(OhHellTableTest, PlayAgainStartsOverWithTotalsResetAndTheNextDealer)
{
    SetRules(2, 1);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    int endDealer = -1;
    m_table->Ui().record = [&](int id, bool won) {
        records.push_back({id, won});
        if (records.size() == 4)
            endDealer = f.m_dealer;
    };
    int dealerSeen = -1, sizeSeen = -1, totalSeen = -1;
    onBid = [&](int n) {
        if (records.size() == 4 && dealerSeen < 0) {
            dealerSeen = f.m_dealer;
            sizeSeen = n;
            totalSeen = 0;
            for (int s = 0; s < 4; ++s)
                totalSeen += m_table->Engine().GetTotal(s);
        }
        return 0;
    };
    f.OnCommand(ID_NEW_OHHELL);
    PlayOn();
    EXPECT_EQ(dealerSeen, (endDealer + 1) % 4);
    EXPECT_EQ(sizeSeen, 2); // the starting size again
    EXPECT_EQ(totalSeen, 0);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(f.GameKind(), 0);
}

// The winner of a trick that puts it one over its bid regrets it; any other trick a
// computer takes is a plain trick won.
TEST_F(OhHellTableTest, TrickPhrasesFollowTheWinnersBid)
{
    SetRules(1, 13);
    CMainFrame& f = *m_frame;
    int regrets = 0, plain = 0;
    onSay = [&](int seat, int event) {
        const COhHellEngine& e = m_table->Engine();
        ASSERT_GE(seat, 1);
        const bool over = e.GetTricks(seat) == e.GetBid(seat) + 1;
        EXPECT_EQ(event, over ? PHRASE_REGRET : PHRASE_TRICK_WON);
        (over ? regrets : plain) += 1;
    };
    onNotice = [&](const QString& text) {
        EXPECT_EQ(text,
                  QString::fromStdString(m_table->Engine().GetPlayer(f.m_currentSeat)->GetName()) +
                      " won the trick.");
    };
    f.OnCommand(ID_NEW_OHHELL);
    PlayOn();
    EXPECT_GT(regrets, 0);
    EXPECT_GT(plain, 0);
}

TEST_F(OhHellTableTest, IllegalClicksAndClicksOutsideTheTurnAreIgnored)
{
    SetRules(8, 8);
    CMainFrame& f = *m_frame;
    COhHellEngine& e = m_table->Engine();
    f.OnCommand(ID_NEW_OHHELL);
    // Play to a trick the human follows holding the led suit and others besides.
    PlayOn([&] {
        if (!f.m_pickMode || e.LedSuit() < 0)
            return false;
        const CPlayer* me = e.GetPlayer(0);
        const int led = me->CountInSuit(e.LedSuit());
        return led > 0 && led < me->GetCardCount();
    });
    ASSERT_TRUE(f.m_pickMode);
    const int count = e.GetPlayer(0)->GetCardCount();
    int illegal = 0;
    for (int k = 0; k < count; ++k)
        if (!e.IsLegalPlay(0, m_table->HumanCardAt(k))) {
            ++illegal;
            EXPECT_FALSE(m_table->IsOhHellCardPlayable(k));
            ClickCard(k);
            EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), count);
            EXPECT_TRUE(f.m_pickMode);
        }
    EXPECT_GT(illegal, 0);
    m_table->OnOhHellCardClick(count); // beyond the hand
    EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), count);
    // Not the human's turn: nothing is playable.
    f.m_pickMode = false;
    for (int k = 0; k < count; ++k)
        EXPECT_FALSE(m_table->IsOhHellCardPlayable(k));
    m_table->EndGame();
}

// The coordinator asks a guest's seat for its bid and its cards and waits; it takes only
// the move it waits for, from the right seat, in range, held and legal. A seat lost while
// its bid or its card is awaited is played by the computer from where it stood.
TEST_F(OhHellTableTest, CoordinatorValidatesRemoteMovesAndTakesOverALostSeat)
{
    SetRules(4, 4);
    CMainFrame& f = *m_frame;
    COhHellEngine& e = m_table->Engine();
    f.m_coordinator = true;
    f.m_remoteSeat[2] = true;
    f.m_seats[2] = SeatRecord{"Guest", 20, 5};
    f.OnCommand(ID_NEW_OHHELL);
    ASSERT_EQ(f.GameKind(), kGameOhHell);
    EXPECT_EQ(e.GetPlayer(2)->GetName(), "Guest");
    // Seat 1 bid at once; seat 2's bid is awaited.
    EXPECT_TRUE(f.m_waitRemoteBid);
    EXPECT_EQ(f.m_currentSeat, 2);
    EXPECT_GE(e.GetBid(1), 0);
    EXPECT_EQ(e.GetBid(2), -1);
    f.OnRemoteChoice(3, 1);  // wrong seat
    f.OnRemoteChoice(2, 5);  // more than the cards per hand
    f.OnRemoteChoice(2, -1); // below 0
    f.OnRemoteCard(2, CCard::FromIndex(0));
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetBid(2), -1);
    EXPECT_TRUE(f.m_waitRemoteBid);
    EXPECT_EQ(bidSizes.size(), 0u);
    f.OnRemoteChoice(2, 4);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetBid(2), 4);
    EXPECT_FALSE(f.m_waitRemoteBid);
    EXPECT_EQ(bidSizes.size(), 1u); // seat 3 bid, then the human
    f.OnRemoteChoice(2, 3);         // a second bid is not awaited
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetBid(2), 4);

    // Play to the first time seat 2 must play; test the card checks there.
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 2);
    const CPlayer* guest = e.GetPlayer(2);
    CCard legal, illegal, notHeld;
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (!guest->HasCard(c))
            notHeld = c;
        else if (e.IsLegalPlay(2, c))
            legal = c;
        else
            illegal = c;
    }
    ASSERT_TRUE(legal.IsValid());
    const int held = guest->GetCardCount();
    if (illegal.IsValid())
        f.OnRemoteCard(2, illegal);
    f.OnRemoteCard(2, notHeld);
    f.OnRemoteCard(1, legal);
    f.OnRemoteChoice(2, 1);
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), held);
    EXPECT_TRUE(f.m_waitRemotePlay);
    f.OnRemoteCard(2, legal);
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), held - 1);

    // The next time it is seat 2's turn its link is cut: the computer plays on for it.
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePlay);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 3u);
    f.m_coordinator = false;
    f.m_remoteSeat[2] = false;
}

TEST_F(OhHellTableTest, ASeatLostWhileItsBidIsAwaitedBidsThroughTheComputer)
{
    SetRules(3, 3);
    CMainFrame& f = *m_frame;
    COhHellEngine& e = m_table->Engine();
    f.m_coordinator = true;
    f.m_remoteSeat[1] = true;
    f.m_seats[1] = SeatRecord{"Guest", 21, 6};
    f.OnCommand(ID_NEW_OHHELL);
    ASSERT_TRUE(f.m_waitRemoteBid);
    ASSERT_EQ(f.m_currentSeat, 1);
    EXPECT_EQ(f.m_bidCount, 0);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemoteBid);
    EXPECT_GE(e.GetBid(1), 0);
    EXPECT_EQ(e.GetBid(1), saidBids.front().second);
    EXPECT_EQ(bidSizes.size(), 1u); // all four have bid and play began
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 3u);
    f.m_coordinator = false;
    f.m_remoteSeat[1] = false;
}

// Ink columns of a band of the image: runs of columns holding any pixel unlike `back`.
std::vector<std::pair<int, int>> InkRuns(const QImage& image, int x0, int x1, int y0, int y1,
                                         const QColor& back)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = x0; x < x1; ++x) {
        bool ink = false;
        for (int y = y0; y < y1 && !ink; ++y)
            ink = image.pixelColor(x, y) != back;
        if (!ink)
            continue;
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.push_back({x, x});
    }
    return runs;
}

TEST_F(OhHellTableTest, DrawnTableShowsTheTrickAreaThePanelsAndNoTrump)
{
    for (int desktop : {640, 1024}) {
        MakeFrame(desktop);
        CMainFrame& f = *m_frame;
        for (int size : {5, 13}) {
            SCOPED_TRACE(testing::Message() << desktop << " " << size);
            SetRules(size, size);
            f.OnCommand(ID_NEW_OHHELL);
            ASSERT_TRUE(f.m_pickMode);
            const QImage image =
                f.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
            if (!qEnvironmentVariableIsEmpty("VANTRELL_SHOTS"))
                f.TableWidget()->grab().save(QStringLiteral("%1/ohhell_%2_%3.png")
                                                 .arg(qEnvironmentVariable("VANTRELL_SHOTS"))
                                                 .arg(desktop)
                                                 .arg(size));
            // The trick area is a light box inside a dark border, on the table's colour.
            const QColor inside = image.pixelColor(f.S(251) + 3, f.S(131) + 3);
            EXPECT_GT(inside.lightness(), 150);
            EXPECT_LT(image.pixelColor(f.S(251), f.S(131)).lightness(), 40);
            EXPECT_NE(image.pixelColor(f.S(251) - 5, f.S(131) - 5), inside);
            // Text below the trick cards: "Trump:" and the symbol, or "No Trump".
            const int y0 = f.S(170) + f.Scale().cardH + f.S(10);
            int dark = 0, symbolInk = 0;
            for (int y = y0; y < y0 + 14; ++y) {
                for (int x = f.S(280); x < f.S(326); ++x)
                    dark += image.pixelColor(x, y).lightness() < 60 ? 1 : 0;
                for (int x = f.S(330); x < f.S(330) + 12; ++x)
                    symbolInk += image.pixelColor(x, y) != inside ? 1 : 0;
            }
            EXPECT_GT(dark, 10);
            const int trump = m_table->Engine().GetTrump();
            EXPECT_EQ(trump < 0, size == 13);
            if (trump >= 0) {
                EXPECT_GT(symbolInk, 0);
                // The symbol is the last ink on the line: its scaled size, apart from the
                // colon, red for diamonds and hearts and black for the others.
                const int areaRight = f.S(319) + f.Scale().cardW - 2;
                const auto runs = InkRuns(image, f.S(280), areaRight, y0, y0 + f.S(18), inside);
                ASSERT_GE(runs.size(), 2u);
                const auto symbol = runs.back();
                const int width = symbol.second - symbol.first + 1;
                EXPECT_GE(width, f.S(12) / 2);
                EXPECT_LE(width, f.S(12));
                EXPECT_GE(symbol.first - runs[runs.size() - 2].second, 3);
                const bool red = trump == 1 || trump == 3;
                int redInk = 0, blackInk = 0;
                for (int x = symbol.first; x <= symbol.second; ++x)
                    for (int y = y0; y < y0 + f.S(18); ++y) {
                        const QColor c = image.pixelColor(x, y);
                        redInk += c.red() > 200 && c.green() < 60 ? 1 : 0;
                        blackInk += c.lightness() < 40 ? 1 : 0;
                    }
                EXPECT_GT(red ? redInk : blackInk, f.S(12) * f.S(12) / 5);
                EXPECT_EQ(red ? blackInk : redInk, 0);
            }
            m_table->EndGame();
        }
    }
}

} // namespace
