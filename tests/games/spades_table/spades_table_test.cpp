#include <QCursor>
#include <QElapsedTimer>
#include <QWidget>
#include <cstdio>

#include "gfx/AutoMouse.h"
#include "gfx/HandInput.h"
#include "spades_table_fixture.h"

using namespace vantrell_test;

namespace {

TEST_F(SpadesTableTest, TeamGameSeatsThePartnerAcrossBidsRoundAndWaitsForTheHumansCard)
{
    SetRules(1, 500);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_EQ(f.GameKind(), kGameSpades);
    EXPECT_EQ(f.windowTitle(), "Vantrell - Spades");
    EXPECT_EQ(f.DealerText(), "Dealer: " + QString::fromStdString(f.m_localPlayer.name));
    EXPECT_EQ(partnerAsked, 1);
    ASSERT_EQ(opponentsAsked.size(), 1u);
    EXPECT_EQ(opponentsAsked[0], std::make_pair(2, 2)); // the partner is not offered again
    EXPECT_EQ(Engine().GetPlayer(2)->GetCharacter(), 2);
    EXPECT_EQ(Engine().GetPlayer(1)->GetCharacter(), 4);
    EXPECT_EQ(Engine().GetPlayer(3)->GetCharacter(), 5);
    // Seats 1, 2 and 3 bid before the dealer; only theirs are announced.
    EXPECT_EQ(bidsAsked, 1);
    ASSERT_EQ(announced.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(announced[static_cast<size_t>(i)].first, i + 1);
        EXPECT_EQ(announced[static_cast<size_t>(i)].second, Engine().GetBid(i + 1));
    }
    EXPECT_EQ(f.m_bidCount, 4);
    // Seat 1 leads; the computers play up to the human.
    EXPECT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.m_currentSeat, 0);
    EXPECT_EQ(f.StatusMessage(), "Choose a card.");
    EXPECT_EQ(f.m_trickCount, 3);
    EXPECT_EQ(Engine().GetLeader(), 1);
}

TEST_F(SpadesTableTest, CancelledPartnerChoiceLeavesTheTitleScreen)
{
    partnerAnswer = false;
    m_frame->OnCommand(ID_NEW_SPADES);
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_EQ(m_frame->StatusMessage(), "");
    EXPECT_TRUE(opponentsAsked.empty());
}

// Whole games alone, team and solo: every seat gets its record, the winning side's seats
// a win, and each hand ends with thirteen trick notices and a score sheet.
TEST_F(SpadesTableTest, WholeGamesEndWithARecordForEverySeatAndTheTitleScreen)
{
    struct Case
    {
        int team;
        int nil;
        int wins;
    } cases[] = {{1, 0, 2}, {0, 1, 1}, {1, 2, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team * 10 + c.nil);
        SetRules(c.team, 150, 1, c.nil);
        records.clear();
        messages.clear();
        scoreSheets = notices = 0;
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_SPADES);
        QElapsedTimer timer;
        timer.start();
        PlayOn();
        const qint64 ms = timer.elapsed();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(f.windowTitle(), "Vantrell");
        ASSERT_EQ(records.size(), 4u);
        int wins = 0;
        for (auto [id, won] : records)
            wins += won ? 1 : 0;
        EXPECT_EQ(wins, c.wins);
        if (c.team) {
            EXPECT_EQ(records[0].second, records[2].second);
        }
        EXPECT_EQ(records[0].first, f.m_localPlayer.playerId);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().endsWith(" won the game."));
        EXPECT_EQ(messages.back().contains(" and "), c.team == 1);
        EXPECT_GE(scoreSheets, 1);
        EXPECT_EQ(notices, 13 * scoreSheets);
        EXPECT_EQ(humanWon, records[0].second);
        std::printf("[ time ] %s game of %d hands: %lld ms\n", c.team ? "team" : "solo",
                    scoreSheets, static_cast<long long>(ms));
    }
}

TEST_F(SpadesTableTest, EachHandShowsTheDealtCardsAtTheScoreSheetAndDealsFromTheNextSeat)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    std::vector<int> dealers;
    onScoreSheet = [&] {
        EXPECT_TRUE(m_table->HandOver());
        EXPECT_EQ(TotalCards(), 0);
        dealers.push_back(f.m_dealer);
    };
    f.OnCommand(ID_NEW_SPADES);
    PlayOn([&] { return scoreSheets == 3; });
    EXPECT_EQ(dealers, (std::vector<int>{0, 1, 2}));
    EXPECT_FALSE(m_table->HandOver());
    // The third deal was made from seat 3: seat 0 bids first, so the dialog came first.
    EXPECT_EQ(f.m_dealer, 3);
    EXPECT_EQ(Engine().GetLeader(), 0);
    m_table->EndGame();
}

TEST_F(SpadesTableTest, PlayAgainStartsOverWithTotalsResetAndTheNextDealer)
{
    SetRules(0, 1);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    int endDealer = -1, dealerSeen = -1;
    m_table->Ui().record = [&](int id, bool won) {
        records.push_back({id, won});
        if (records.size() == 4)
            endDealer = f.m_dealer;
    };
    f.OnCommand(ID_NEW_SPADES);
    PlayOn([&] {
        if (records.size() == 4 && dealerSeen < 0) {
            dealerSeen = f.m_dealer;
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(Engine().GetTotal(s), 0);
        }
        return false;
    });
    EXPECT_EQ(dealerSeen, (endDealer + 1) % 4);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(f.GameKind(), 0);
}

// The human bids nil opposite a computer partner: the human selects three cards, the
// partner passes its lowest back, and both take the cards before the first lead.
TEST_F(SpadesTableTest, HumanNilBidPassesThreeCardsAcrossWithThePartner)
{
    SetRules(1, 500, 1, 2);
    humanBid = [](const CSpadesEngine&) { return 0; };
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_TRUE(f.m_passMode);
    EXPECT_EQ(f.StatusMessage(), "Select 3 cards to pass across to your partner.");
    EXPECT_TRUE(f.PassButton()->isVisible());
    EXPECT_EQ(f.m_trickCount, 0);
    const CPlayer* partner = Engine().GetPlayer(2);
    // The partner passes its three lowest side cards.
    std::vector<CCard> partnerLow;
    for (int r = kTwo; r <= kAce && partnerLow.size() < 3; ++r)
        for (int s : {kClubs, kDiamonds, kHearts})
            if (partnerLow.size() < 3 && partner->HasCard(CCard(s, r)))
                partnerLow.push_back(CCard(s, r));
    std::vector<bool> partnerHolds, humanHolds;
    m_table->Ui().showPassedCards = [&](const CCard* cards) {
        received.assign(cards, cards + 3);
        for (int i = 0; i < 52; ++i) {
            partnerHolds.push_back(Engine().GetPlayer(2)->HasCard(CCard::FromIndex(i)));
            humanHolds.push_back(Engine().GetPlayer(0)->HasCard(CCard::FromIndex(i)));
        }
        EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), 13);
        EXPECT_EQ(Engine().GetPlayer(2)->GetCardCount(), 13);
    };
    const std::vector<CCard> passed = PassCards();
    ASSERT_EQ(partnerHolds.size(), 52u);
    for (const CCard& c : passed) {
        EXPECT_TRUE(partnerHolds[static_cast<size_t>(c.Index())]);
        EXPECT_FALSE(humanHolds[static_cast<size_t>(c.Index())]);
    }
    EXPECT_EQ(received, partnerLow);
    for (const CCard& c : received)
        EXPECT_TRUE(humanHolds[static_cast<size_t>(c.Index())]);
    EXPECT_TRUE(f.m_pickMode);
    PlayOn();
    EXPECT_EQ(records.size(), 4u);
}

// A computer's nil between seats 1 and 3: they exchange and take their cards before the
// first lead, and the human sees no dialog.
TEST_F(SpadesTableTest, OnlySeatsOneAndThreeExchangingNeedNoDialog)
{
    SetRules(1, 10000, 0, 2);
    CMainFrame& f = *m_frame;
    theRandom().Seed(86); // a deal on which one of them bids nil
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_NE((Engine().GetBid(1) == 0), (Engine().GetBid(3) == 0));
    const int nil = Engine().GetBid(1) == 0 ? 1 : 3;
    EXPECT_TRUE(f.m_pickMode);
    EXPECT_FALSE(f.m_passMode);
    EXPECT_TRUE(received.empty());
    const CCard* trick = Engine().GetTrick();
    for (int s : {1, 3}) {
        EXPECT_EQ(Engine().GetPlayer(s)->GetReceivedCount(), 0);
        EXPECT_EQ(Engine().GetPlayer(s)->GetCardCount() + (trick[s].IsValid() ? 1 : 0), 13);
    }
    // The nil bidder gave its lowest cards: its partner holds them now.
    const CPlayer* partner = Engine().GetPlayer(CSpadesEngine::GetPartner(nil));
    for (int i = 0; i < 3; ++i) {
        const CCard c = Engine().GetPlayer(nil)->GetPassedCards()[i];
        EXPECT_TRUE(partner->HasCard(c) || trick[CSpadesEngine::GetPartner(nil)] == c);
    }
    m_table->EndGame();
}

TEST_F(SpadesTableTest, IllegalClicksAndClicksBeyondTheHandAreIgnored)
{
    SetRules(1, 500);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_TRUE(f.m_pickMode);
    const int count = Engine().GetPlayer(0)->GetCardCount();
    int illegal = 0;
    for (int k = 0; k < count; ++k)
        if (!Engine().IsLegalPlay(0, m_table->HumanCardAt(k))) {
            ++illegal;
            ClickCard(k);
            EXPECT_FALSE(m_table->IsSpadesCardPlayable(k));
            EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), count);
            EXPECT_TRUE(f.m_pickMode);
        }
    m_table->OnSpadesCardClick(count);
    EXPECT_FALSE(m_table->IsSpadesCardPlayable(count));
    EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), count);
    // The hand's order from the right: hearts, spades, diamonds, clubs, two up to ace.
    const int suitRank[4] = {3, 2, 1, 0}; // clubs, diamonds, spades, hearts
    for (int k = 1; k < count; ++k) {
        const CCard a = m_table->HumanCardAt(k - 1), b = m_table->HumanCardAt(k);
        EXPECT_TRUE(suitRank[a.suit] < suitRank[b.suit] || (a.suit == b.suit && a.rank < b.rank));
    }
    std::printf("[ info ] %d of %d cards refused\n", illegal, count);
}

TEST_F(SpadesTableTest, DrawnTableShowsThePanelsWithTheBids)
{
    SetRules(1, 500);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_SPADES);
    const QImage image = f.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
    // Something was written in every panel box.
    const QRect boxes[4] = {{f.S(200), f.S(280), f.S(240), f.S(45)},
                            {f.Scale().cardW + f.S(20), f.S(195), f.S(150), f.S(60)},
                            {f.S(200), f.S(90), f.S(240), f.S(41)},
                            {f.S(410), f.S(195), f.S(142), f.S(60)}};
    for (int s = 0; s < 4; ++s) {
        int other = 0;
        for (int y = boxes[s].top(); y < boxes[s].bottom(); ++y)
            for (int x = boxes[s].left(); x < boxes[s].right(); ++x)
                other += image.pixelColor(x, y) != g_backColor ? 1 : 0;
        EXPECT_GT(other, 20) << s;
    }
}

// With AutoMouse off the hover test runs where the pointer is when the human's turn
// comes, and the arrow is back once the human's card has left the hand.
TEST_F(SpadesTableTest, TheHumansTurnRunsTheHoverTestAndThePlayedCardBringsTheArrowBack)
{
    SetRules(0, 1);
    const bool autoMouse = g_autoMouse;
    g_autoMouse = false;
    CMainFrame& f = *m_frame;
    QWidget* view = f.TableWidget();
    ASSERT_NE(view, nullptr);
    // Over the middle of the hand the human will hold at its next turn.
    auto pointAtHand = [&](int count) {
        const HandLayout l = f.LayoutHand(0, count);
        const QPoint p(l.left + l.stepX * (count / 2) + 4, l.top + 10);
        QCursor::setPos(view->mapToGlobal(p));
    };
    pointAtHand(13);
    int arrows = 0;
    onNotice = [&](const QString&) {
        // A trick has ended: no card of the human's is under the pointer any more.
        EXPECT_FALSE(f.m_handCursor);
        ++arrows;
        pointAtHand(Engine().GetPlayer(0)->GetCardCount());
    };
    f.OnCommand(ID_NEW_SPADES);
    int turns = 0, handShown = 0;
    while (f.GameKind() == kGameSpades && f.m_pickMode && turns < 13) {
        const QPoint at = view->mapFromGlobal(QCursor::pos());
        const int k = HitTestHand(f.m_handLayout, f.m_handCount, f.Scale().cardW, f.Scale().cardH,
                                  at.x(), at.y());
        ASSERT_GE(k, 0);
        const bool playable = m_table->IsSpadesCardPlayable(k);
        EXPECT_EQ(f.m_handCursor, playable) << "turn " << turns;
        handShown += playable ? 1 : 0;
        ++turns;
        ASSERT_TRUE(ClickLegalCard());
    }
    g_autoMouse = autoMouse;
    EXPECT_EQ(turns, 13);
    EXPECT_GT(handShown, 0);
    EXPECT_GE(arrows, 12);
}

} // namespace
