#pragma once

// One game's real table, run through its adapter: the game's short rules, instant waits,
// and a guest queue that starts and ends empty.

#include "GameAdapters.h"
#include "TableFixture.h"
#include "net/QueuePump.h"

namespace vantrell_test {

class AdapterTableTest : public TableTest, public ::testing::WithParamInterface<GameAdapter>
{
protected:
    AdapterTableTest() : TableTest(GetParam().kind, GetParam().rulesKey) {}

    void SetUp() override
    {
        g_guestQueue.Reset();
        TableTest::SetUp();
        GetParam().writeShortRules();
    }

    void TearDown() override
    {
        m_frame->m_guest = false;
        m_frame->m_coordinator = false;
        TableTest::TearDown();
        g_guestQueue.Reset();
    }

    void InstallGameUi(CGameTable& table) override
    {
        InstallInstantUi(GetParam().ui(table));
        GetParam().installGameUi(table);
    }

    CGameTable& Table() { return *m_frame->Table(GetParam().kind); }
};

} // namespace vantrell_test
