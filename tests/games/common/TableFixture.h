#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "app/TheDeck.h"
#include "frame/Commands.h"
#include "frame/TableUi.h"
#include "frame/frame_fixture.h"
#include "gfx/DisplayScale.h"
#include "platform/Waits.h"

namespace vantrell_test {

// The fixture pictures plus a portrait file for every character, picture and size.
inline QString TableProgramFolder()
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

// A frame with a game's real table, instant waits and instant answers to every shared
// dialog; what the table asked is counted. A game's fixture derives, names its kind and
// registry key, and sets its own dialogs in InstallGameUi.
class TableTest : public ::testing::Test
{
protected:
    TableTest(int gameKind, QString rulesKey) : m_kind(gameKind), m_rulesKey(std::move(rulesKey)) {}

    void SetUp() override
    {
        g_programFolder = TableProgramFolder();
        DeleteRegKey(kPrefs);
        DeleteRegKey(m_rulesKey);
        WriteRegDword(kPrefs, "FutureSelect", 0);
        SetInstantWaits(true);
        ResetWaitAbort();
        // The same deals on every run: a test that needs some hand to go a certain way
        // must not depend on the time of day.
        theRandom().Seed(20261218);
        MakeFrame(640);
    }

    void TearDown() override
    {
        CloseFrame();
        m_frame.reset();
    }

    // The table's own dialogs (score sheet, rules shown read-only, ...).
    virtual void InstallGameUi(CGameTable& table) = 0;

    void MakeFrame(int desktopWidth)
    {
        CloseFrame();
        m_frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(m_frame->StartUp({desktopWidth}));
        if (m_frame->m_localPlayer.name.empty())
            m_frame->m_localPlayer.name = "Ann";
        CGameTable* table = m_frame->Table(m_kind);
        ASSERT_NE(table, nullptr);
        InstallGameUi(*table);
    }

    // Instant answers for the shared part of a table's seam.
    void InstallInstantUi(TableUi& ui)
    {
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
        ui.record = [this](int id, bool won) { records.push_back({id, won}); };
        ui.endOfGameMedia = [this](bool won) { humanWon = won; };
        ui.showRecords = [this] { ++recordsShown; };
    }

    // Leaves a running game first, so closing never asks.
    void CloseFrame()
    {
        if (!m_frame)
            return;
        if (m_frame->GameKind() != 0)
            m_frame->Table(m_kind)->EndGame();
        m_frame->close();
    }

    // The middle of the visible part of the human's card k (counted from the right).
    QPoint CardPoint(int k) const
    {
        const CMainFrame& f = *m_frame;
        const HandLayout& l = f.m_handLayout;
        const int x = l.left + l.stepX * (f.m_handCount - k - 1) + 4;
        return QPoint(x, l.top + 10);
    }

    void ClickCard(int k)
    {
        const QPoint p = CardPoint(k);
        m_frame->OnTableMousePress(Qt::LeftButton, p, p);
    }

    int m_kind;
    QString m_rulesKey;
    std::unique_ptr<CMainFrame> m_frame;
    bool humanWon = false;
    int recordsShown = 0;
    int notices = 0, playAgain = 0;
    std::vector<QString> messages;
    std::vector<std::pair<int, bool>> records;
    std::function<void(const QString&)> onNotice;
};

} // namespace vantrell_test
