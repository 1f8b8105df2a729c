/*
 * Replaces the table's dialogs with hooks that log a question and answer it from fields a test
 * sets, so games run with nobody at the screen. The hooks read those fields when called, so an
 * answer can change in mid-game. A test calls SetRules before it starts the game, then PlayOn
 * clicks legal cards or pumps events until the game is over.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <functional>
#include <vector>

#include "frame/Commands.h"
#include "games/common/TableFixture.h"
#include "games/pinochle/PinochleTable.h"
#include "platform/Settings.h"

namespace vantrell_test {

inline const QString kPinochleKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Pinochle");

// A frame with the real Pinochle table, instant waits and instant answers to every dialog.
class PinochleTableTest : public TableTest
{
protected:
    PinochleTableTest() : TableTest(kGamePinochle, kPinochleKey) {}

    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<CPinochleTable*>(&table);
        PinochleTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        // A negative partnerChoice stands for Cancel: the hook returns false, although partner has
        // been written by then.
        ui.choosePartner = [this](int& partner) {
            ++partnerAsked;
            partner = partnerChoice;
            return partnerChoice >= 0;
        };
        // Only the first entry decides Cancel. opponentChoice has two entries, so count may not
        // exceed 2.
        ui.choosePinochleOpponents = [this](int count, int excluded, int chosen[3]) {
            opponentsAsked.push_back({count, excluded});
            for (int i = 0; i < count; ++i)
                chosen[i] = opponentChoice[i];
            return opponentChoice[0] >= 0;
        };
        // The question is logged before onBid runs, so during the first answer bidsAsked already
        // has size 1. With no onBid set the human passes with 0.
        ui.askBid = [this](int highBid, int gameType) {
            bidsAsked.push_back(highBid);
            return onBid ? onBid(highBid, gameType) : 0;
        };
        ui.askTrump = [this] {
            ++trumpAsked;
            return trumpChoice;
        };
        ui.sayBid = [this](int seat, int, int bid, bool withPhrase) {
            spokenBids.push_back({seat, bid, withPhrase});
        };
        ui.showScoreSheet = [this] {
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const PinochleRules& r) {
            ++readOnlyRules;
            shownRules = r;
        };
    }

    void SetRules(int gameType, int score, int count = 1)
    {
        WriteRegDword(kPinochleKey, "GameType", static_cast<uint32_t>(gameType));
        // The goal's value name depends on the game type: SetRules(2, 900) writes the double pack
        // goal and leaves the auction goal alone.
        WriteRegDword(kPinochleKey,
                      gameType == 2 ? "WinningDoublePackScore" : "WinningAuctionScore",
                      static_cast<uint32_t>(score));
        WriteRegDword(kPinochleKey, "Count", static_cast<uint32_t>(count));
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

    // Plays on (the human's cards) until the game ends or `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        // maxSteps bounds a stuck game. Running out raises no failure here, so the caller checks
        // GameKind() afterwards.
        for (int step = 0; step < maxSteps && f.GameKind() == kGamePinochle; ++step) {
            if (until && until())
                return;
            // A failed ASSERT_TRUE returns from PlayOn only, which must therefore stay void; the
            // calling test goes on.
            if (f.m_pickMode)
                ASSERT_TRUE(ClickLegalCard());
            else
                QCoreApplication::processEvents();
        }
    }

    struct SpokenBid
    {
        int seat, bid;
        bool withPhrase;
    };

    CPinochleTable* m_table = nullptr;
    int partnerChoice = 3;
    int opponentChoice[2] = {4, 5};
    int partnerAsked = 0, trumpAsked = 0, trumpChoice = 2, scoreSheets = 0, readOnlyRules = 0;
    std::vector<std::pair<int, int>> opponentsAsked;
    std::vector<int> bidsAsked;
    std::vector<SpokenBid> spokenBids;
    PinochleRules shownRules;
    std::function<int(int, int)> onBid;
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
