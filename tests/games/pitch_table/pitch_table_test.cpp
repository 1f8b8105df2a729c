/*
 * Drives the Auction Pitch table through the frame's commands and card clicks, from the title
 * screen to the end of whole games, and checks the auction, trick play, scoring, records and
 * drawing. The fixture's callbacks answer the dialogs at once and record what was asked, and tests
 * replace single callbacks to look at the table at that moment. The new-game command runs the
 * first auction up to the human's turn, and PlayOn then carries the game further. Tests that stop
 * in the middle of a game end it themselves.
 */
#include <QElapsedTimer>
#include <cstdio>

#include "characters/Phrases.h"
#include "pitch_table_fixture.h"

using namespace vantrell_test;

namespace {

// Needs a game with four seats set up. It gives 24 after a deal of six each and 0 once a hand is
// played out.
int CardsHeld(CAuctionPitchEngine& e)
{
    int n = 0;
    for (int s = 0; s < 4; ++s)
        n += e.GetPlayer(s)->GetCardCount();
    return n;
}

TEST_F(PitchTableTest, TitleCommandDealsSixEachAndAsksTheDealerLast)
{
    CMainFrame& f = *m_frame;
    int heldWhenAsked = -1;
    // Counted inside the question, because cards may be played once it is answered. A result of -1
    // would mean that the human was never asked.
    humanBid = [&](int, bool) {
        heldWhenAsked = CardsHeld(Engine());
        return 0;
    };
    f.OnCommand(ID_NEW_PITCH);
    ASSERT_EQ(f.GameKind(), kGameAuctionPitch);
    EXPECT_EQ(f.windowTitle(), "Vantrell - Auction Pitch");
    EXPECT_EQ(f.DealerText(), "Dealer: " + QString::fromStdString(f.m_localPlayer.name));
    EXPECT_EQ(heldWhenAsked, 24);
    // Seat 0 deals the first hand: the three computers bid first, the human last.
    ASSERT_EQ(bids.size(), 1u);
    EXPECT_TRUE(bids[0].isDealer);
    EXPECT_EQ(bids[0].bidCount, 3);
    // More may be said after the auction, so only the first three phrases are tied to seats: 1, 2
    // and 3, in bidding order.
    ASSERT_GE(phrases.size(), 3u);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(phrases[static_cast<size_t>(i)].first, i + 1);
    EXPECT_EQ(Engine().GetPlayer(1)->GetCharacter(), 3);
}

TEST_F(PitchTableTest, CancelledOpponentSelectionLeavesTheTitleScreen)
{
    // Returning false stands for the player cancelling the selection; the command must then leave
    // no game and no status text.
    m_table->Ui().chooseOpponents = [](int, int*) { return false; };
    m_frame->OnCommand(ID_NEW_PITCH);
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_EQ(m_frame->StatusMessage(), "");
}

// Whole games, the human passing or bidding, end with one winner at the winning score
// and a record for every seat.
TEST_F(PitchTableTest, WholeGamesEndWithARecordForEverySeat)
{
    // An empty bid function makes the fixture pass. The fixed 4 needs no look at the high bid,
    // since a 4 from another seat ends the auction before the human is asked.
    struct Case
    {
        const char* what;
        int winningScore;
        std::function<int(int, bool)> bid;
    } cases[] = {
        {"human passes", 7, {}},
        {"human bids 2 when it can", 11, [](int high, bool) { return high < 2 ? 2 : 0; }},
        {"human bids 4", 5, [](int, bool) { return 4; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture lives through all the cases, so its counts and lists would otherwise carry
        // over into the next one.
        records.clear();
        messages.clear();
        scoreSheets = notices = recordsShown = 0;
        SetRule("WinningScore", c.winningScore);
        humanBid = c.bid;
        CMainFrame& f = *m_frame;
        // A start value that cannot pass for a winning score, so a game without a winner's sheet
        // fails below.
        int winnerTotal = -1000;
        // By the time the sheet is shown the hand must be played out and the cards face up. Only
        // the last sheet finds a winner.
        onScoreSheet = [&] {
            EXPECT_TRUE(m_table->ShowAll());
            EXPECT_EQ(CardsHeld(Engine()), 0);
            if (Engine().GetGameWinner() >= 0)
                winnerTotal = Engine().GetTotal(Engine().GetGameWinner());
        };
        f.OnCommand(ID_NEW_PITCH);
        QElapsedTimer timer;
        // Started after the command, so the first deal and auction are not in the time printed.
        timer.start();
        PlayOn();
        const qint64 ms = timer.elapsed();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(f.windowTitle(), "Vantrell");
        ASSERT_EQ(records.size(), 4u);
        int wins = 0;
        for (auto [id, won] : records)
            wins += won ? 1 : 0;
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(records[0].first, f.m_localPlayer.playerId);
        // Equal, not at least: the winner must stand at exactly 7, 11 or 5, with no points counted
        // past the target.
        EXPECT_EQ(winnerTotal, c.winningScore);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().endsWith(" won the game."));
        EXPECT_GE(scoreSheets, 1);
        // Six tricks a hand with one notice each, and one sheet a hand: a game of 5 hands gives 30
        // notices.
        EXPECT_EQ(notices, 6 * scoreSheets);
        EXPECT_EQ(recordsShown, 1);
        EXPECT_EQ(humanWon, records[0].second);
        std::printf("[ time ] %s: game of %d hands in %lld ms\n", c.what, scoreSheets,
                    static_cast<long long>(ms));
    }
}

TEST_F(PitchTableTest, PlayAgainResetsTheTotalsAndMovesTheDeal)
{
    SetRule("WinningScore", 5);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    int endDealer = -1;
    // Takes the place of the fixture's recorder, so it must fill records itself. The fourth record
    // closes the first game, and the dealer at that moment is the one of its last hand.
    m_table->Ui().record = [&](int id, bool won) {
        records.push_back({id, won});
        if (records.size() == 4)
            endDealer = f.m_dealer;
    };
    int dealerSeen = -1;
    humanBid = [&](int, bool) {
        // The first question after four records belongs to the second game. The check on
        // dealerSeen keeps later hands, whose totals may have grown, from being tested.
        if (records.size() == 4 && dealerSeen < 0) {
            dealerSeen = f.m_dealer;
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(Engine().GetTotal(s), 0);
        }
        return 0;
    };
    f.OnCommand(ID_NEW_PITCH);
    PlayOn();
    // The deal passes on by one seat across games, from seat 3 back to 0.
    EXPECT_EQ(dealerSeen, (endDealer + 1) % 4);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(f.GameKind(), 0);
}

TEST_F(PitchTableTest, TheMakerLeadsAndItsFirstCardNamesTrump)
{
    CMainFrame& f = *m_frame;
    // Goes one over the high bid, 2 becoming 3, and passes over a 4. As the first dealer the human
    // is asked last, so nobody can bid over it.
    humanBid = [](int high, bool) { return high < 4 ? high + 1 : 0; };
    f.OnCommand(ID_NEW_PITCH);
    // The human dealt and outbid everyone: it leads, trump is not known yet.
    ASSERT_EQ(Engine().GetHighBidder(), 0);
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.StatusMessage(), "Select a card to play.");
    EXPECT_EQ(Engine().GetTrump(), -1);
    // Every card may be led.
    for (int k = 0; k < 6; ++k)
        EXPECT_TRUE(m_table->IsAuctionPitchCardPlayable(k));
    // Read before the click, since playing the card takes it out of the hand and moves the
    // positions.
    const CCard led = m_table->HumanCardAt(2);
    ClickCard(2);
    EXPECT_EQ(Engine().GetTrump(), led.suit);
    EXPECT_EQ(m_table->SeatPanelLine(0),
              QStringLiteral("Bid: %1   Score: 0").arg(Engine().GetHighBid()));
    // The nine spaces are as wide as "Bid: 4   ", so the score keeps its place in the line whether
    // or not the seat holds the bid. Seat 1 has them behind the score and seat 3 in front.
    EXPECT_EQ(m_table->SeatPanelLine(1), "Score: 0         ");
    EXPECT_EQ(m_table->SeatPanelLine(3), "         Score: 0");
    m_table->EndGame();
}

TEST_F(PitchTableTest, IllegalClicksAndClicksOutsideTheTurnAreIgnored)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_PITCH);
    // Play on to a turn of the human's where some card must not be played.
    PlayOn([&] {
        if (!f.m_pickMode)
            return false;
        for (int k = 0; k < f.m_handCount; ++k)
            if (!Engine().IsLegalPlay(0, m_table->HumanCardAt(k)))
                return true;
        return false;
    });
    // PlayOn also returns when the game ends or its steps run out; this makes sure that a turn was
    // found.
    ASSERT_TRUE(f.m_pickMode);
    const int count = Engine().GetPlayer(0)->GetCardCount();
    // A refused click leaves the hand unchanged, so k goes on naming the same cards through the
    // loop.
    for (int k = 0; k < count; ++k)
        if (!Engine().IsLegalPlay(0, m_table->HumanCardAt(k))) {
            ClickCard(k);
            EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), count);
            EXPECT_TRUE(f.m_pickMode);
        }
    m_table->OnAuctionPitchCardClick(count); // beyond the hand
    EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), count);
    // With the flag down even a card that could legally be played must stay in the hand.
    f.m_pickMode = false; // not the human's turn any more
    m_table->OnAuctionPitchCardClick(0);
    EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), count);
    m_table->EndGame();
}

TEST_F(PitchTableTest, StuckDealerIsAskedWithoutAPass)
{
    SetRule("StickDealer", 1);
    SetRule("MinimumBid", 1);
    CMainFrame& f = *m_frame;
    CPitchRules seen;
    // This replaces the fixture's answer, and with it the correction of bids that are not allowed,
    // so the function itself must bid when a pass is refused.
    m_table->Ui().askBid = [&](int highBid, bool isDealer, const CPitchRules& rules) {
        seen = rules;
        bids.push_back({highBid, isDealer, f.m_bidCount});
        EXPECT_EQ(PitchIsAllowedBid(rules, highBid, isDealer, 0), !(isDealer && highBid == 0));
        return PitchIsAllowedBid(rules, highBid, isDealer, 0) ? 0 : 2;
    };
    f.OnCommand(ID_NEW_PITCH);
    EXPECT_EQ(seen.stickDealer, 1);
    EXPECT_EQ(seen.minimumBid, 1);
    ASSERT_FALSE(bids.empty());
    // The computers' bids depend on their cards. Only if all three passed is the human stuck, and
    // then its 2 must make it the high bidder.
    if (bids[0].highBid == 0) {
        EXPECT_EQ(Engine().GetHighBidder(), 0);
    }
    m_table->EndGame();
}

TEST_F(PitchTableTest, DrawnTableShowsTrumpOnceTheFirstCardIsDown)
{
    CMainFrame& f = *m_frame;
    humanBid = [](int high, bool) { return high < 4 ? high + 1 : 0; };
    f.OnCommand(ID_NEW_PITCH);
    ASSERT_TRUE(f.m_pickMode);
    // Counts the pixels below the card area that differ from the table colour, which is sampled at
    // a bare spot. Positions go through S to fit the frame's size, while cardH is already scaled
    // and is added afterwards.
    auto trumpArea = [&] {
        const QImage image = f.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
        const QColor table = image.pixelColor(f.S(258) + 1, f.S(131) + 1);
        const int y0 = f.S(185) + f.Scale().cardH;
        int drawn = 0;
        for (int y = y0; y < y0 + f.S(14); ++y)
            for (int x = f.S(285); x < f.S(335) + 12; ++x)
                drawn += image.pixelColor(x, y) != table ? 1 : 0;
        return drawn;
    };
    EXPECT_EQ(trumpArea(), 0);
    ClickCard(0);
    EXPECT_GT(trumpArea(), 0);
    m_table->EndGame();
}

// The trump symbol is drawn at its scaled size on a light tile, apart from the label, in
// the suit's colour, at each display size.
TEST_F(PitchTableTest, TrumpSymbolStandsClearOfItsLabelAtEverySize)
{
    for (int width : {640, 1024}) {
        SCOPED_TRACE(width);
        MakeFrame(width);
        CMainFrame& f = *m_frame;
        humanBid = [](int high, bool) { return high < 4 ? high + 1 : 0; };
        f.OnCommand(ID_NEW_PITCH);
        ASSERT_TRUE(f.m_pickMode);
        ClickCard(0);
        const int trump = Engine().GetTrump();
        ASSERT_GE(trump, 0);
        const QImage image = f.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
        const QColor table = image.pixelColor(f.S(258) + 1, f.S(131) + 1);
        // The symbol never gets smaller than 12 pixels, however small the frame.
        const int size = std::max(12, f.S(12));
        const int top = f.S(186) + f.Scale().cardH;
        // Along the symbol's middle row: the label's ink, a gap of table, then the tile.
        const int y = top + size / 2;
        // The scan runs from left to right and stops at the first light pixel, taken as the tile's
        // edge. Anything before it that is not table colour counts as label, and the last such
        // pixel is kept.
        int lastLabelInk = -1, tileStart = -1;
        for (int x = f.S(285); x < f.S(285) + f.S(120) && tileStart < 0; ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.lightness() > 200)
                tileStart = x;
            else if (c != table)
                lastLabelInk = x;
        }
        ASSERT_GT(tileStart, 0);
        // With label ink ending at x = 330 the tile may start at 333 but not at 332.
        EXPECT_GE(tileStart - lastLabelInk, 3);
        const bool red = trump == kHearts || trump == kDiamonds;
        // Limits instead of exact colours. The light tile fails both tests, by its green value for
        // red suits and by its lightness for black ones.
        auto isInk = [red](const QColor& c) {
            return red ? c.red() > 150 && c.green() < 100 : c.lightness() < 80;
        };
        int inked = 0;
        for (int yy = top; yy < top + size; ++yy)
            for (int x = tileStart; x < tileStart + size + 2; ++x)
                inked += isInk(image.pixelColor(x, yy)) ? 1 : 0;
        // A sixth of the symbol's square must be ink: 24 of 144 pixels at size 12.
        EXPECT_GE(inked, size * size / 6);
        m_table->EndGame();
    }
}

} // namespace
