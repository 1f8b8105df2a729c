#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <vector>

#include "games/common/TableFixture.h"
#include "games/ohhell/OhHellTable.h"

namespace vantrell_test {

inline const QString kOhHellKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\OhHell");

// A frame with the real Oh Hell table, instant waits and instant answers to every dialog.
// The human bids what the computer would bid for its hand unless a test says otherwise.
class OhHellTableTest : public TableTest
{
protected:
    OhHellTableTest() : TableTest(kGameOhHell, kOhHellKey) {}

    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<COhHellTable*>(&table);
        OhHellTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        ui.chooseBid = [this](int cardsPerHand) {
            bidSizes.push_back(cardsPerHand);
            if (onBid)
                return onBid(cardsPerHand);
            return m_table->Engine().ChooseBid(0);
        };
        ui.showTrumpCard = [this](CCard card) { trumpCards.push_back(card); };
        ui.showScoreSheet = [this] {
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const COhHellRules& rules) {
            ++readOnlyRules;
            shownRules = rules;
        };
        ui.sayBid = [this](int seat, int, int bid) { saidBids.push_back({seat, bid}); };
        ui.say = [this](int seat, int, int event, int, bool) {
            if (onSay)
                onSay(seat, event);
        };
    }

    void SetRules(int starting, int ending, int zeroOptions = 0)
    {
        WriteRegDword(kOhHellKey, "StartingCards", static_cast<uint32_t>(starting));
        WriteRegDword(kOhHellKey, "EndingCards", static_cast<uint32_t>(ending));
        WriteRegDword(kOhHellKey, "ZeroOptions", static_cast<uint32_t>(zeroOptions));
    }

    // Clicks the first card of the human's hand the engine allows; false when none.
    bool ClickLegalCard()
    {
        CMainFrame& f = *m_frame;
        for (int k = 0; k < f.m_handCount; ++k)
            if (m_table->Engine().IsLegalPlay(0, m_table->HumanCardAt(k))) {
                ClickCard(k);
                return true;
            }
        return false;
    }

    // Plays the human's cards until the game ends or `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        for (int step = 0; step < maxSteps && f.GameKind() == kGameOhHell; ++step) {
            if (until && until())
                return;
            if (f.m_pickMode)
                ASSERT_TRUE(ClickLegalCard());
            else
                QCoreApplication::processEvents();
        }
    }

    COhHellTable* m_table = nullptr;
    int scoreSheets = 0, readOnlyRules = 0;
    COhHellRules shownRules;
    std::vector<int> bidSizes;
    std::vector<CCard> trumpCards;
    std::vector<std::pair<int, int>> saidBids;
    std::function<int(int)> onBid;
    std::function<void()> onScoreSheet;
    std::function<void(int seat, int event)> onSay;
};

} // namespace vantrell_test
