/*
 * Plays a whole Euchre table in a test with nobody at the screen. InstallGameUi replaces the
 * table's dialogs with lambdas that log what was asked and answer at once, from a test's own
 * callback where one is set. PlayOn then carries the game forward, swapping or clicking for the
 * human when the frame waits and pumping Qt events otherwise. SetRules writes the registry, so
 * tests call it before they start a game.
 */
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <functional>
#include <vector>

#include "frame/Commands.h"
#include "games/common/TableFixture.h"
#include "games/euchre/EuchreTable.h"

namespace vantrell_test {

inline const QString kEuchreKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Euchre");

// A frame with the real Euchre table, instant waits and instant answers to every dialog.
// The human passes every bid unless a test says otherwise.
class EuchreTableTest : public TableTest
{
protected:
    EuchreTableTest() : TableTest(kGameEuchre, kEuchreKey) {}

    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<CEuchreTable*>(&table);
        EuchreTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        // Hands out characters from 3 upward, stepping over the excluded one. With count 2 and 3
        // excluded, c moves to 4 before the first store and the result is 4, 5.
        ui.chooseCharacters = [this](const QString& title, int count, int excluded, int chosen[3]) {
            selections.push_back({title, count, excluded});
            int c = 3;
            for (int i = 0; i < count; ++i, ++c) {
                if (c == excluded)
                    ++c;
                chosen[i] = c;
            }
            return true;
        };
        ui.askBid = [this](const QString& text) {
            questions.push_back(text);
            return answerBid ? answerBid(text) : IDNO;
        };
        // A return of -1 is a pass in the second round; otherwise it is the suit to make trump.
        ui.chooseTrump = [this](int excluded) {
            trumpAsked.push_back(excluded);
            return nameTrump ? nameTrump(excluded) : -1;
        };
        ui.showScoreSheet = [this] {
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const EuchreRules& r) {
            ++readOnlyRules;
            shownRules = r;
        };
    }

    // A winning score such as 10000 keeps the game from ending while a test waits for a certain
    // deal.
    void SetRules(int teamPlay, int winningScore = 10, int deckSize = 32)
    {
        WriteRegDword(kEuchreKey, "TeamPlay", static_cast<uint32_t>(teamPlay));
        WriteRegDword(kEuchreKey, "WinningScore", static_cast<uint32_t>(winningScore));
        WriteRegDword(kEuchreKey, "DeckSize", static_cast<uint32_t>(deckSize));
    }

    CEuchreEngine& Engine() { return m_table->Engine(); }

    // Clicks the first card of the human's hand the engine allows; false when none.
    bool ClickLegalCard()
    {
        for (int k = 0; k < m_frame->m_handCount; ++k)
            if (Engine().IsLegalPlay(0, m_table->HumanCardAt(k))) {
                ClickCard(k);
                return true;
            }
        return false;
    }

    // Raises the human's card k and presses "Swap"; gives the card.
    CCard Swap(int k = 0)
    {
        // Read before the clicks, because position k may hold another card once the swap is done.
        const CCard card = m_table->HumanCardAt(k);
        ClickCard(k);
        EXPECT_TRUE(m_frame->PassButton()->isEnabled());
        m_frame->PassButton()->click();
        return card;
    }

    // Plays on (the human's swaps and cards) until the game ends or `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        // The step limit turns a stalled game into a return without a failure, so callers check
        // the state they were waiting for.
        for (int step = 0; step < maxSteps && f.GameKind() == kGameEuchre; ++step) {
            if (until && until())
                return;
            if (f.m_passMode)
                Swap();
            else if (f.m_pickMode)
                ASSERT_TRUE(ClickLegalCard());
            else
                QCoreApplication::processEvents();
        }
    }

    // Gives 4 for a full trick and 3 when a partner sits out.
    int CardsOnTrick()
    {
        int n = 0;
        for (int s = 0; s < 4; ++s)
            n += Engine().GetTrick()[s].IsValid() ? 1 : 0;
        return n;
    }

    struct Selection
    {
        QString title;
        int count;
        int excluded;
    };

    // Null until InstallGameUi runs.
    CEuchreTable* m_table = nullptr;
    int scoreSheets = 0, readOnlyRules = 0;
    EuchreRules shownRules;
    std::vector<Selection> selections;
    std::vector<QString> questions;
    std::vector<int> trumpAsked;
    std::function<int(const QString&)> answerBid;
    std::function<int(int)> nameTrump;
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
