#include "frame/Commands.h"
#include "hearts_table_fixture.h"

using namespace vantrell_test;

namespace {

// A passing option the dialog never writes, stored in the registry: the real table plays
// the left, right, across, none cycle.
TEST_F(HeartsTableTest, UnknownStoredPassOptionPassesInTheCycle)
{
    for (uint32_t stored : {4u, 7u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(stored);
        SetRules(0, 10000);
        WriteRegDword(kHeartsKey, "PassOptions", stored);
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_HEARTS);
        std::vector<int> seen;
        while (seen.size() < 5 && f.GameKind() == kGameHearts) {
            seen.push_back(m_table->PassDirection());
            const int hands = scoreSheets;
            if (f.m_passMode)
                PassCards();
            PlayOn([&] { return scoreSheets > hands; });
        }
        EXPECT_EQ(seen,
                  (std::vector<int>{kPassLeft, kPassRight, kPassAcross, kPassNone, kPassLeft}));
        m_table->EndGame();
    }
}

} // namespace
