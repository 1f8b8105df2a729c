#pragma once

#include <QObject>
#include <functional>

#include "net/NetCommands.h"

class CMainFrame;

// Lets the player pick the character that represents him in network play; false on Cancel.
bool ChooseNetworkCharacter(CMainFrame& frame, const QString& title);

// The frame's side of the multiplayer layer: the commands' view of the frame, and the
// reader threads' group notices (joined, seat lost) turned into frame calls.
class CFrameNetwork : public QObject, public INetHost
{
public:
    explicit CFrameNetwork(CMainFrame& frame);
    ~CFrameNetwork() override;

    CNetCommands& Commands() { return m_commands; }

    // How the character for network play is chosen; tests put their own in.
    std::function<bool(CMainFrame&)> chooseCharacter;

    QWidget* Owner() override;
    SeatRecord& LocalPlayer() override;
    SeatRecord& Seat(int seat) override;
    bool& RemoteSeat(int seat) override;
    bool& Coordinator() override;
    bool& Guest() override;
    void Tell(const QString& text) override;
    bool AskYesNo(const QString& text) override;
    bool ChooseCharacter() override;
    int RosterId(const QString& name) override;
    void RebuildTitleScreen() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    CMainFrame& m_frame;
    CNetCommands m_commands;
};
