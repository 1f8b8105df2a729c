/*
 * Drives a real Hearts table from test code by replacing its dialogs with instant callbacks and
 * sending mouse presses to the frame. The callbacks record what the table shows, in counters and
 * in the received cards. Tests write the rules to the registry first, start a game by command,
 * then let PlayOn act for the human until a chosen state or the end.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <memory>
#include <vector>

#include "app/TheDeck.h"
#include "frame/Commands.h"
#include "games/common/TableFixture.h"
#include "games/hearts/HeartsTable.h"
#include "gfx/DisplayScale.h"
#include "platform/Waits.h"

namespace vantrell_test {

inline const QString kHeartsKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Hearts");

inline QString HeartsProgramFolder()
{
    return TableProgramFolder();
}

// A frame with the real Hearts table, instant waits and instant answers to every dialog.
class HeartsTableTest : public TableTest
{
protected:
    HeartsTableTest() : TableTest(kGameHearts, kHeartsKey) {}

    void InstallGameUi(CGameTable& table) override
    {
        // The cast holds because the constructor asks the base for a Hearts table.
        m_table = static_cast<CHeartsTable*>(&table);
        HeartsTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        ui.showPassedCards = [this](const CCard* cards) { received.assign(cards, cards + 3); };
        ui.showScoreSheet = [this] {
            // Counted before the hook runs, so the hook already sees the current hand included.
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const HeartsRules&) { ++readOnlyRules; };
    }

    // Call it before starting a game. Option 0 passes left each hand, 1 cycles left, right,
    // across, 2 adds a hand without passing, and 3 never passes.
    void SetRules(int passOptions, int winningScore = 100)
    {
        WriteRegDword(kHeartsKey, "PassOptions", static_cast<uint32_t>(passOptions));
        WriteRegDword(kHeartsKey, "WinningScore", static_cast<uint32_t>(winningScore));
    }

    // Clicks the first card of the human's hand the engine allows; false when none.
    bool ClickLegalCard()
    {
        CMainFrame& f = *m_frame;
        for (int k = 0; k < f.m_handCount; ++k)
            if (m_table->Engine().IsLegalPlay(0, m_table->HumanCardAt(k))) {
                const QPoint p = CardPoint(k);
                f.OnTableMousePress(Qt::LeftButton, p, p);
                return true;
            }
        return false;
    }

    // Raises the human's cards k0..k2 by clicking them and presses "Pass".
    std::vector<CCard> PassCards(int k0 = 0, int k1 = 5, int k2 = 12)
    {
        CMainFrame& f = *m_frame;
        std::vector<CCard> cards;
        for (int k : {k0, k1, k2}) {
            // Noted before the click, while k still refers to this card.
            cards.push_back(m_table->HumanCardAt(k));
            const QPoint p = CardPoint(k);
            f.OnTableMousePress(Qt::LeftButton, p, p);
        }
        EXPECT_TRUE(f.PassButton()->isEnabled());
        f.PassButton()->click();
        return cards;
    }

    // Plays on (human passes and cards) until the game ends or `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        // The step limit keeps a stalled game from hanging the test; reaching it returns without a
        // failure, so callers check the state afterwards.
        for (int step = 0; step < maxSteps && f.GameKind() == kGameHearts; ++step) {
            // Asked before each move, so the state that met the condition is left untouched for
            // the caller.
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

    CHeartsTable* m_table = nullptr;
    int scoreSheets = 0, readOnlyRules = 0;
    std::vector<CCard> received;
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
