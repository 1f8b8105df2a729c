#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <vector>

#include "games/common/TableFixture.h"
#include "games/whist/WhistTable.h"

namespace vantrell_test {

inline const QString kWhistKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Whist");

// One question of the character screen, as the table asked it.
struct CharacterQuestion
{
    QString title;
    int count = 0;
    int excluded = -1;
};

// A frame with the real Whist table, instant waits and instant answers to every dialog.
class WhistTableTest : public TableTest
{
protected:
    WhistTableTest() : TableTest(kGameWhist, kWhistKey) {}

    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<CWhistTable*>(&table);
        WhistTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        // Characters from 3 up, passing over the excluded one.
        ui.chooseCharacters = [this](const QString& title, int count, int excluded, int chosen[3]) {
            questions.push_back({title, count, excluded});
            if (cancelCharacters)
                return false;
            int c = firstCharacter;
            for (int i = 0; i < count; ++i, ++c) {
                if (c == excluded)
                    ++c;
                chosen[i] = c;
            }
            firstCharacter = c;
            return true;
        };
        ui.showTrumpCard = [this](CCard card) {
            trumpCards.push_back(card);
            dealersAtTrump.push_back(m_frame->m_dealer);
        };
        ui.showScoreSheet = [this] {
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const WhistRules& r) {
            ++readOnlyRules;
            shownRules = r;
        };
        ui.say = [this](int seat, int, int event, int, bool) { said.push_back({seat, event}); };
    }

    void SetRules(int teamPlay, int winningScore = 7)
    {
        WriteRegDword(kWhistKey, "TeamPlay", static_cast<uint32_t>(teamPlay));
        WriteRegDword(kWhistKey, "WinningScore", static_cast<uint32_t>(winningScore));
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
        for (int step = 0; step < maxSteps && f.GameKind() == kGameWhist; ++step) {
            if (until && until())
                return;
            if (f.m_pickMode)
                ASSERT_TRUE(ClickLegalCard());
            else
                QCoreApplication::processEvents();
        }
    }

    int CardsLeft() const
    {
        int n = 0;
        for (int s = 0; s < 4; ++s)
            n += m_table->Engine().GetPlayer(s)->GetCardCount();
        return n;
    }

    CWhistTable* m_table = nullptr;
    int scoreSheets = 0, readOnlyRules = 0;
    int firstCharacter = 3;
    bool cancelCharacters = false;
    WhistRules shownRules;
    std::vector<CharacterQuestion> questions;
    std::vector<CCard> trumpCards;
    std::vector<int> dealersAtTrump;
    std::vector<std::pair<int, int>> said; // seat, phrase event
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
