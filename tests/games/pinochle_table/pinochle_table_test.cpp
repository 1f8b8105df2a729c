#include <algorithm>

#include "pinochle_table_fixture.h"

using namespace vantrell_test;

namespace {

// Alone, in both game types, with the human opening the auction or passing: every hand
// is bid, named, melded, played and scored, and the game ends with a record for every
// seat, the two partners of the winning side together.
TEST_F(PinochleTableTest, PlaysWholeGamesAloneToTheirEnd)
{
    struct Case
    {
        int gameType, goal;
        bool humanOpens;
    };
    for (const Case c : {Case{1, 300, true}, Case{1, 400, false}, Case{2, 900, true}}) {
        SCOPED_TRACE(c.gameType * 10 + c.humanOpens);
        records.clear();
        messages.clear();
        SetRules(c.gameType, c.goal);
        // Raising keeps the human in the auction well past what the computers bid.
        onBid = [&](int highBid, int gameType) {
            const int raise = std::max(highBid + 10, PinochleMinimumBid(gameType));
            return c.humanOpens && raise <= 4 * PinochleMinimumBid(gameType) ? raise : 0;
        };
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_PINOCHLE);
        ASSERT_EQ(f.GameKind(), kGamePinochle);
        EXPECT_EQ(m_table->Engine().GetGameType(), c.gameType);
        EXPECT_EQ(m_table->Goal(), c.goal);
        EXPECT_EQ(f.windowTitle(), "Vantrell - Pinochle");
        PlayOn();
        EXPECT_EQ(f.GameKind(), 0);
        ASSERT_EQ(records.size(), 4u);
        EXPECT_EQ(records[0].second, records[2].second);
        EXPECT_EQ(records[1].second, records[3].second);
        EXPECT_NE(records[0].second, records[1].second);
        EXPECT_EQ(humanWon, records[0].second);
        EXPECT_NE(std::find(messages.begin(), messages.end(), "Continue"), messages.end());
        EXPECT_TRUE(messages.back().endsWith(" won the game.")) << messages.back().toStdString();
        EXPECT_TRUE(messages.back().contains(" and "));
        if (c.humanOpens) {
            EXPECT_GE(trumpAsked, 1);
        }
    }
}

} // namespace
