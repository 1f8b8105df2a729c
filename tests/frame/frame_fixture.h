/*
 * Gives the frame tests a game table that counts what the frame asks of it, a registry that builds
 * such tables, a program folder filled once per process, and helpers that answer modal windows. A
 * test points the frame at the folder, constructs it with the registry, arms an answer and then
 * sends the command that opens the window. The answer must be armed first, because a modal window
 * holds the command until it is closed.
 */
#pragma once

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QMenu>
#include <QString>
#include <functional>
#include <vector>

#include "FixtureData.h"
#include "app/AppGlobals.h"
#include "dialogs/MessageBox.h"
#include "dialogs/PlayerNameDlg.h"
#include "dialogs/Roster.h"
#include "frame/GameRegistry.h"
#include "frame/GameTable.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "modal_driver.h"
#include "platform/Settings.h"
#include "platform/Waits.h"
#include "test_env.h"

namespace vantrell_test {

// A game table that records what the frame asked of it.
class FakeTable : public CGameTable
{
public:
    FakeTable(CMainFrame& frame, int kind) : CGameTable(frame), m_kind(kind) {}

    void NewGame() override
    {
        ++newGames;
        // The frame is switched to the game before onNew runs, so a callback sees the menu and the
        // game kind as they are during play.
        Frame().UseGameMenu();
        Frame().SetGameKind(m_kind);
        if (onNew)
            onNew();
    }
    void ChangeRules() override { ++rules; }
    void OnCardClick(int k) override { clicks.push_back(k); }
    bool IsCardPlayable(int) override { return true; }
    void DrawTable() override
    {
        ++draws;
        if (g_animating > 0)
            ++drawsInFlight; // a flight would undo the drawing along its path
    }
    void OnRemoteCard(int seat, CCard card) override { remoteCards.push_back({seat, card}); }
    void EndGame() override
    {
        ++ends;
        Frame().ReturnToTitleScreen();
    }
    bool SaveGame(CBlockWriter& out) override
    {
        if (!saveOk)
            return false;
        // ResumeGame() reads in this same order, header first and then the common block, and
        // expects the same kind in the header.
        WriteSavedGameHeader(out, m_kind);
        WriteCommonBlock(out, Frame().MakeCommonBlock());
        return true;
    }
    bool ResumeGame(const std::vector<uint8_t>& file) override
    {
        ++resumes;
        CBlockReader in(file);
        CommonTableBlock block;
        if (!ReadSavedGameHeader(in, m_kind) || !ReadCommonBlock(in, block))
            return false;
        Frame().UseGameMenu();
        Frame().SetGameKind(m_kind);
        Frame().ApplyCommonBlock(block);
        return true;
    }

    int m_kind;
    int newGames = 0, rules = 0, draws = 0, drawsInFlight = 0, ends = 0, resumes = 0;
    bool saveOk = true;
    std::vector<int> clicks;
    std::vector<std::pair<int, CCard>> remoteCards;
    std::function<void()> onNew;
};

// Every game but Crazy 8's has a fake table.
inline CGameRegistry& FakeRegistry()
{
    static CGameRegistry registry = [] {
        CGameRegistry r;
        for (int kind = 2; kind <= kGameKinds; ++kind)
            r.Register(kind,
                       [kind](CMainFrame& f) { return std::make_unique<FakeTable>(f, kind); });
        return r;
    }();
    return registry;
}

// The cast is unchecked: kind must be one that FakeRegistry() registers, 2 to kGameKinds, and the
// frame must have been built with that registry.
inline FakeTable* Fake(CMainFrame& frame, int kind)
{
    return static_cast<FakeTable*>(frame.Table(kind));
}

// A program folder with every picture of the three sizes and the help.
inline QString FixtureProgramFolder()
{
    static QString folder = [] {
        const QString dir = QString::fromStdString(UsePrivateHome()) + "/program";
        WriteFixtureData(dir);
        return dir;
    }();
    return folder;
}

inline const QString kPrefs = QString::fromLatin1(kPreferencesKey);

// Answers the next message box with key and keeps its text.
inline void AnswerNextBox(Qt::Key key, QString* text = nullptr)
{
    // text is written when the box appears, so the string must still exist then.
    OnNextModalOf<CMessageBoxDlg>([key, text](CMessageBoxDlg* box) {
        if (text)
            *text = box->Text();
        QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, key);
    });
}

// Picks a file in the next file dialog.
inline void ChooseInNextFileDialog(const QString& path, QString* title = nullptr)
{
    OnNextModalOf<QFileDialog>([path, title](QFileDialog* dlg) {
        if (title)
            *title = dlg->windowTitle();
        dlg->selectFile(path);
        // accept() is protected in QFileDialog, so it is called by name through the meta-object.
        QMetaObject::invokeMethod(dlg, "accept");
    });
}

} // namespace vantrell_test
