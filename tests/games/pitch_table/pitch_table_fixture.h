#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <vector>

#include "games/common/TableFixture.h"
#include "games/pitch/AuctionPitchTable.h"

namespace vantrell_test {

inline const QString kPitchKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\AuctionPitch");

// One question of the bid dialog as the table asked it.
struct BidAsked
{
    int highBid = 0;
    bool isDealer = false;
    int bidCount = 0;
};

// A frame with the real Auction Pitch table, instant waits and instant answers to every
// dialog. The human passes unless told otherwise (a stuck dealer bids the least it may).
class PitchTableTest : public TableTest
{
protected:
    PitchTableTest() : TableTest(kGameAuctionPitch, kPitchKey) {}

    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<CAuctionPitchTable*>(&table);
        AuctionPitchTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        ui.askBid = [this](int highBid, bool isDealer, const CPitchRules& rules) {
            bids.push_back({highBid, isDealer, m_frame->m_bidCount});
            int bid = humanBid ? humanBid(highBid, isDealer) : 0;
            if (!PitchIsAllowedBid(rules, highBid, isDealer, bid))
                bid = PitchLowestBid(rules);
            return bid;
        };
        ui.showScoreSheet = [this] {
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const CPitchRules& rules) {
            ++readOnlyRules;
            shownRules = rules;
        };
        ui.say = [this](int seat, int, int event, int, bool) { phrases.push_back({seat, event}); };
    }

    void SetRule(const char* name, int value)
    {
        WriteRegDword(kPitchKey, name, static_cast<uint32_t>(value));
    }

    CAuctionPitchEngine& Engine() { return m_table->Engine(); }

    // Clicks the first card of the human's hand the engine allows; false when none.
    bool ClickLegalCard()
    {
        CMainFrame& f = *m_frame;
        for (int k = 0; k < f.m_handCount; ++k)
            if (Engine().IsLegalPlay(0, m_table->HumanCardAt(k))) {
                ClickCard(k);
                return true;
            }
        return false;
    }

    // Plays on (the human's cards) until the game ends or `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        for (int step = 0; step < maxSteps && f.GameKind() == kGameAuctionPitch; ++step) {
            if (until && until())
                return;
            if (f.m_pickMode)
                ASSERT_TRUE(ClickLegalCard());
            else
                QCoreApplication::processEvents();
        }
    }

    CAuctionPitchTable* m_table = nullptr;
    int scoreSheets = 0, readOnlyRules = 0;
    CPitchRules shownRules;
    std::vector<BidAsked> bids;
    std::vector<std::pair<int, int>> phrases; // seat, event
    std::function<int(int highBid, bool isDealer)> humanBid;
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
