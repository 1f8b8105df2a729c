/*
 * Test fixture that runs the real Spades table with no person at it. InstallGameUi swaps the
 * table's dialogs for callbacks that answer at once and note what they were asked, while the tests
 * steer the answers through members such as humanBid and partnerAnswer. SetRules stores the
 * settings and comes before the command that starts a game; PlayOn then clicks through passes and
 * cards until the game ends or a condition holds.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <functional>
#include <utility>
#include <vector>

#include "frame/Commands.h"
#include "games/common/TableFixture.h"
#include "games/spades/SpadesTable.h"
#include "platform/Waits.h"

namespace vantrell_test {

inline const QString kSpadesKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Spades");

// A frame with the real Spades table, instant waits and instant answers to every dialog.
class SpadesTableTest : public TableTest
{
protected:
    SpadesTableTest() : TableTest(kGameSpades, kSpadesKey) {}

    // The unchecked cast relies on the constructor having asked for kGameSpades. The callbacks
    // capture this and read the members when called, so a test can change an answer during a game.
    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<CSpadesTable*>(&table);
        SpadesTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        ui.choosePartner = [this](int* partner) {
            ++partnerAsked;
            *partner = 2;
            return partnerAnswer;
        };
        ui.chooseOpponentsExcept = [this](int count, int excluded, int chosen[3]) {
            opponentsAsked.push_back({count, excluded});
            // Takes characters from 4 upwards and moves to the next slot only when one is
            // accepted. A count of 2 with 2 excluded gives 4 and 5; with 4 excluded it would give
            // 5 and 6.
            for (int i = 0, c = 4; i < count; ++c)
                if (c != excluded)
                    chosen[i++] = c;
            return true;
        };
        ui.askBid = [this](const CSpadesEngine& engine) {
            ++bidsAsked;
            const int want = humanBid ? humanBid(engine) : 3;
            // Takes the wanted bid or the next higher allowed one, then searches again from 0.
            // Wanting 0 when the lowest allowed bid is 1 gives 1.
            for (int b = want; b <= 13; ++b)
                if (engine.IsAllowedBid(0, b))
                    return b;
            for (int b = 0; b <= 13; ++b)
                if (engine.IsAllowedBid(0, b))
                    return b;
            return 0;
        };
        // A nil is noted as -1 so that it can be told from a plain bid of 0.
        ui.sayBid = [this](int seat, int, int bid, bool nil) {
            announced.push_back({seat, nil ? -1 : bid});
        };
        ui.showPassedCards = [this](const CCard* cards) { received.assign(cards, cards + 3); };
        ui.showScoreSheet = [this] {
            // Counted before the hook runs, so the hook sees the current sheet included.
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const SpadesRules& rules) {
            ++readOnlyRules;
            shownRules = rules;
        };
    }

    void SetRules(int teamPlay, int winningScore, int minimumBid = 1, int nilOptions = 0,
                  int spadeOnFirst = 0)
    {
        WriteRegDword(kSpadesKey, "TeamPlay", static_cast<uint32_t>(teamPlay));
        WriteRegDword(kSpadesKey, "WinningScore", static_cast<uint32_t>(winningScore));
        WriteRegDword(kSpadesKey, "MinimumBid", static_cast<uint32_t>(minimumBid));
        WriteRegDword(kSpadesKey, "NilOptions", static_cast<uint32_t>(nilOptions));
        WriteRegDword(kSpadesKey, "SpadeOnFirst", static_cast<uint32_t>(spadeOnFirst));
    }

    CSpadesEngine& Engine() { return m_table->Engine(); }

    // Clicks the first card of the human's hand the engine allows; false when none.
    bool ClickLegalCard()
    {
        // Returns straight after the click, because playing a card changes the hand that the loop
        // is walking through.
        for (int k = 0; k < m_frame->m_handCount; ++k)
            if (Engine().IsLegalPlay(0, m_table->HumanCardAt(k))) {
                ClickCard(k);
                return true;
            }
        return false;
    }

    // Raises the human's cards k0..k2 by clicking them and presses "Pass".
    std::vector<CCard> PassCards(int k0 = 0, int k1 = 5, int k2 = 12)
    {
        // Each card is read before its click, and the list returned follows the order of clicking.
        // The defaults suit a full hand of 13, whose last index is 12.
        std::vector<CCard> cards;
        for (int k : {k0, k1, k2}) {
            cards.push_back(m_table->HumanCardAt(k));
            ClickCard(k);
        }
        EXPECT_TRUE(m_frame->PassButton()->isEnabled());
        m_frame->PassButton()->click();
        return cards;
    }

    // Plays on (human passes and cards) until the game ends or `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        // The condition is tested before each step, so one that already holds plays nothing. The
        // step limit ends the loop if the table stalls, and callers check the final state
        // themselves. A failed ASSERT returns from PlayOn only.
        for (int step = 0; step < maxSteps && f.GameKind() == kGameSpades; ++step) {
            if (until && until())
                return;
            if (f.m_passMode)
                PassCards();
            else if (f.m_pickMode)
                ASSERT_TRUE(ClickLegalCard());
            else
                QCoreApplication::processEvents();
        }
    }

    // Needs all four seats filled, as GetPlayer gives null when no game is running.
    int TotalCards()
    {
        int n = 0;
        for (int s = 0; s < 4; ++s)
            n += Engine().GetPlayer(s)->GetCardCount();
        return n;
    }

    // Not owned; InstallGameUi sets it, and Engine() must not be used before that.
    CSpadesTable* m_table = nullptr;
    bool partnerAnswer = true;
    int partnerAsked = 0, bidsAsked = 0, scoreSheets = 0, readOnlyRules = 0;
    std::vector<std::pair<int, int>> opponentsAsked; // count, excluded
    std::vector<std::pair<int, int>> announced;      // seat, bid (-1 nil)
    // When empty, the human wants to bid 3.
    std::function<int(const CSpadesEngine&)> humanBid;
    std::vector<CCard> received;
    SpadesRules shownRules;
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
