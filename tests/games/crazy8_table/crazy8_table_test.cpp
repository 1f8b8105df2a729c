#include "crazy8_table_fixture.h"

using namespace vantrell_test;

namespace {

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
    EXPECT_EQ(balloonPlaces, (std::vector<std::pair<int, int>>{{1, 2}}));
    // The dealer's opponent played first; the human holds 7 or has drawn since.
    EXPECT_GE(e.GetPlayer(0)->GetCardCount(), 7);
    EXPECT_EQ(CardsInPlay(e), 52);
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
    EXPECT_GE(dealt, 20);
    EXPECT_EQ(CardsInPlay(e), 52);
    EXPECT_EQ(e.GetPlayer(1)->GetCharacter(), 3);
    EXPECT_EQ(e.GetPlayer(3)->GetCharacter(), 5);
}

TEST_F(Crazy8TableTest, CancelledOpponentSelectionLeavesTheTitleScreen)
{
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
        records.clear();
        scoreSheets = 0;
        recordsShown = 0;
        SetRules(150, 1, 1, 1, 0);
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_CRAZY8);
        ASSERT_EQ(Engine().GetPlayerCount(), players);
        onScoreSheet = [&] {
            // Every hand ends with a seat out or blocked, and shows every hand face up.
            for (int s = 1; s < players; ++s)
                EXPECT_EQ(f.m_faceUp[s], 1);
            EXPECT_EQ(CardsInPlay(Engine()), 52);
        };
        PlayOn();
        onScoreSheet = nullptr;
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(f.windowTitle(), "Vantrell");
        EXPECT_GE(scoreSheets, 1);
        ASSERT_EQ(records.size(), static_cast<size_t>(players));
        int wins = 0;
        for (const auto& r : records)
            wins += r.second ? 1 : 0;
        EXPECT_EQ(wins, 1);
        EXPECT_EQ(humanWon, records[0].second);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().endsWith(" won the game.")) << messages.back().toStdString();
        EXPECT_EQ(recordsShown, 1);
    }
}

TEST_F(Crazy8TableTest, PlayAgainDealsWithTheNextDealerAndTotalsAtZero)
{
    SetRules(30);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRAZY8);
    int dealerAtEnd = -1;
    onScoreSheet = [&] { dealerAtEnd = f.m_dealer; };
    PlayOn([&] { return records.size() == 4 && f.m_pickMode; });
    ASSERT_EQ(f.GameKind(), kGameCrazy8);
    EXPECT_EQ(f.m_dealer, (dealerAtEnd + 1) % 4);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(Engine().GetTotal(s), 0);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(records.size(), 8u);
}

} // namespace
