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
#include "frame/frame_fixture.h"
#include "games/hearts/HeartsTable.h"
#include "gfx/DisplayScale.h"
#include "platform/Waits.h"

namespace vantrell_test {

inline const QString kHeartsKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Hearts");

// The fixture pictures plus a portrait file for every character, picture and size.
inline QString HeartsProgramFolder()
{
    static QString folder = [] {
        const QString dir = FixtureProgramFolder();
        const QString bitmaps = dir + QStringLiteral("/BITMAPS");
        const QStringList backs = QDir(bitmaps).entryList({QStringLiteral("B01_*.bmp")});
        const QString source = bitmaps + QLatin1Char('/') + backs.value(0);
        for (int size = 0; size < 3; ++size)
            for (int c = 0; c < 12; ++c)
                for (int p = 0; p < 8; ++p)
                    QFile::copy(source, bitmaps + QLatin1Char('/') +
                                            QString::fromStdString(PortraitFileName(c, p, size)));
        return dir;
    }();
    return folder;
}

// A frame with the real Hearts table, instant waits and instant answers to every dialog.
class HeartsTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_programFolder = HeartsProgramFolder();
        DeleteRegKey(kPrefs);
        DeleteRegKey(kHeartsKey);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        SetInstantWaits(true);
        ResetWaitAbort();
        // The same deals on every run: a test that needs some hand to go a certain way
        // must not depend on the time of day.
        theRandom().Seed(20261218);
        MakeFrame(640);
    }

    void MakeFrame(int desktopWidth)
    {
        CloseFrame();
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->StartUp({desktopWidth}));
        if (m_frame->m_localPlayer.name.empty())
            m_frame->m_localPlayer.name = "Ann";
        m_table = static_cast<CHeartsTable*>(m_frame->Table(kGameHearts));
        ASSERT_NE(m_table, nullptr);
        HeartsTableUi& ui = m_table->Ui();
        ui.chooseOpponents = [](int count, int chosen[3]) {
            for (int i = 0; i < count; ++i)
                chosen[i] = i + 3;
            return true;
        };
        ui.notice = [this](const QString& text) {
            ++notices;
            if (onNotice)
                onNotice(text);
        };
        ui.askYesNo = [this](const QString&) { return playAgain-- > 0 ? IDYES : IDNO; };
        ui.message = [this](const QString& text) { messages.push_back(text); };
        ui.showPassedCards = [this](const CCard* cards) { received.assign(cards, cards + 3); };
        ui.showScoreSheet = [this] {
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const HeartsRules&) { ++readOnlyRules; };
        ui.record = [this](int id, bool won) { records.push_back({id, won}); };
        ui.endOfGameMedia = [this](bool won) { humanWon = won; };
        ui.showRecords = [this] { ++recordsShown; };
    }

    void TearDown() override
    {
        CloseFrame();
        m_frame.reset();
    }

    // Leaves a running game first, so closing never asks.
    void CloseFrame()
    {
        if (!m_frame)
            return;
        if (m_frame->GameKind() != 0)
            m_table->EndGame();
        m_frame->close();
    }

    void SetRules(int passOptions, int winningScore = 100)
    {
        WriteRegDword(kHeartsKey, "PassOptions", static_cast<uint32_t>(passOptions));
        WriteRegDword(kHeartsKey, "WinningScore", static_cast<uint32_t>(winningScore));
    }

    // The middle of the visible part of the human's card k.
    QPoint CardPoint(int k) const
    {
        const CMainFrame& f = *m_frame;
        const HandLayout& l = f.m_handLayout;
        const int x = l.left + l.stepX * (f.m_handCount - k - 1) + 4;
        return QPoint(x, l.top + 10);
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
        for (int step = 0; step < maxSteps && f.GameKind() == kGameHearts; ++step) {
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

    std::unique_ptr<CMainFrame> m_frame;
    CHeartsTable* m_table = nullptr;
    bool humanWon = false;
    int recordsShown = 0;
    int notices = 0, scoreSheets = 0, readOnlyRules = 0, playAgain = 0;
    std::vector<QString> messages;
    std::vector<CCard> received;
    std::vector<std::pair<int, bool>> records;
    std::function<void(const QString&)> onNotice;
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
