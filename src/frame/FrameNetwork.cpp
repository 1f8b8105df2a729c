/*
 * Joins the main window to the multiplayer code. The network commands work on references to the
 * window's own seats and role flags, and an event filter turns the events posted to the window
 * into calls on it. Moves pass that filter only while the window is coordinator. The window's own
 * handlers follow: they run a network command and then refresh the menus, which are derived from
 * the role flags. A guest goes from the joined event into a wait for the game selection, then into
 * the game or the error path, which can post the joined event again.
 */
#include "frame/FrameNetwork.h"

#include <QApplication>
#include <QComboBox>
#include <QMenu>
#include <QPointer>
#include <QTimer>

#include "dialogs/MessageBox.h"
#include "dialogs/Roster.h"
#include "frame/Commands.h"
#include "frame/GameTable.h"
#include "frame/MainFrame.h"
#include "net/ChatDlg.h"
#include "net/NetDialogs.h"
#include "net/NetEvents.h"
#include "net/QueuePump.h"
#include "net/Sessions.h"
#include "platform/Waits.h"

namespace {

constexpr const char* kNetworkCharacterTitle =
    "Choose a character to represent you during network play";

} // namespace

// m_frame is declared before m_commands, so the accessors already have a frame to answer from when
// the command object is built with a reference to this host.
CFrameNetwork::CFrameNetwork(CMainFrame& frame)
    : m_frame(frame), m_commands(*this, g_coordinatorSession, g_guestSession, ProgramNetSettings())
{
    // A new window: guest waits ended by an earlier one's closing run again.
    ClearWindowClosing();
    InstallNetwork(&frame);
    frame.installEventFilter(this);
}

CFrameNetwork::~CFrameNetwork()
{
    // The filter goes first, so that an event arriving while the links close is not handled by an
    // object being destroyed. Left alone, Qt would drop it only in the QObject destructor, after
    // m_commands is gone.
    m_frame.removeEventFilter(this);
    // The links and the chat window go with the window they report to.
    g_coordinatorSession.CloseAll();
    g_guestSession.Disconnect();
    DestroyChatWindow();
    g_netEvents.SetReceiver(nullptr);
}

QWidget* CFrameNetwork::Owner()
{
    return &m_frame;
}
SeatRecord& CFrameNetwork::LocalPlayer()
{
    return m_frame.m_localPlayer;
}
SeatRecord& CFrameNetwork::Seat(int seat)
{
    return m_frame.m_seats[seat];
}
// This is a reference into the frame's array, so what a command writes here is the frame's state
// at once. The seat is not range checked; callers keep it within 0 to 3.
bool& CFrameNetwork::RemoteSeat(int seat)
{
    return m_frame.m_remoteSeat[seat];
}
bool& CFrameNetwork::Coordinator()
{
    return m_frame.m_coordinator;
}
bool& CFrameNetwork::Guest()
{
    return m_frame.m_guest;
}

void CFrameNetwork::Tell(const QString& text)
{
    ShowMessageBox(text);
}

bool CFrameNetwork::AskYesNo(const QString& text)
{
    return ShowMessageBox(text, MB_YESNO) == IDYES;
}

bool CFrameNetwork::ChooseCharacter()
{
    // A function put in here replaces the dialog altogether, and its result counts as the player's
    // answer.
    if (chooseCharacter)
        return chooseCharacter(m_frame);
    return ChooseNetworkCharacter(m_frame, QString::fromLatin1(kNetworkCharacterTitle));
}

int CFrameNetwork::RosterId(const QString& name)
{
    return FindOrAddRosterPlayer(name);
}

void CFrameNetwork::RebuildTitleScreen()
{
    // With a game running, the title would be drawn over its table, so only the menu is brought up
    // to date.
    if (m_frame.m_gameKind == 0)
        m_frame.BuildTitleScreen();
    m_frame.UpdateNetworkMenu();
}

// True ends the event here and false lets the frame handle it as usual. The event's type decides
// what it is cast to, so a new notice must be posted with the class its branch expects.
bool CFrameNetwork::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != &m_frame)
        return false;
    if (event->type() == NetEvent::Joined) {
        // The wait runs its own loop: start it from the main loop, not inside this event.
        QPointer<CMainFrame> frame(&m_frame);
        // The frame is also the timer's context, so the call lapses if the window is destroyed
        // first. ShutDownDone covers a window that still exists but has already released its
        // resources.
        QTimer::singleShot(0, &m_frame, [frame] {
            if (frame && !frame->ShutDownDone())
                frame->WaitForGameSelection();
        });
        return true;
    }
    if (event->type() == NetEvent::SeatLost) {
        m_frame.OnSeatLost(static_cast<CNetMoveEvent*>(event)->Seat());
        return true;
    }
    // A guest's move, carrying the seat of the link it came from; only a coordinator takes
    // moves from its guests' links.
    const QEvent::Type type = event->type();
    if (type == NetEvent::Card || type == NetEvent::Ready || type == NetEvent::ThreeCards ||
        type == NetEvent::Choice) {
        const auto* move = static_cast<CNetMoveEvent*>(event);
        // Without the coordinator role the move is swallowed rather than passed on.
        if (!m_frame.m_coordinator)
            return true;
        if (type == NetEvent::Card)
            m_frame.OnRemoteCard(move->Seat(), move->card, move->value);
        else if (type == NetEvent::Ready)
            m_frame.OnRemoteDraw(move->Seat());
        else if (type == NetEvent::Choice)
            m_frame.OnRemoteChoice(move->Seat(), move->value, move->second);
        else {
            const CCard three[3] = {move->cards[0], move->cards[1], move->cards[2]};
            m_frame.OnRemotePass(move->Seat(), three);
        }
        return true;
    }
    return false;
}

// --- The frame's multiplayer commands and handlers ---

void CMainFrame::ForgetFreeSeats()
{
    // A newcomer's seat starts with nothing of an earlier guest's moves.
    for (int seat = 1; seat < 4; ++seat)
        if (!m_remoteSeat[seat])
            m_moveGate.Forget(seat);
}

void CMainFrame::ConnectNetwork()
{
    // While g_busy is above zero a wait is pumping events inside other code, so a menu command
    // that arrives then is ignored instead of starting a connection within it.
    if (!m_network || g_busy > 0)
        return;
    // This comes before the command, so that a seat filled while it runs starts with a cleared
    // gate. Seats already held by a guest keep their state.
    ForgetFreeSeats();
    m_network->Commands().ConnectNetwork();
    UpdateNetworkMenu();
}

void CMainFrame::ListenNetwork()
{
    if (!m_network || g_busy > 0)
        return;
    m_network->Commands().ListenNetwork();
    UpdateNetworkMenu();
}

void CMainFrame::ConnectModem()
{
    if (!m_network || g_busy > 0)
        return;
    ForgetFreeSeats();
    m_network->Commands().ConnectModem();
    UpdateNetworkMenu();
}

void CMainFrame::ListenModem()
{
    if (!m_network || g_busy > 0)
        return;
    m_network->Commands().ListenModem();
    UpdateNetworkMenu();
}

void CMainFrame::OnChat()
{
    if (CChatDlg* chat = ChatWindow()) {
        chat->show();
        chat->raise();
        chat->activateWindow();
        chat->Line()->setFocus();
    }
}

void CMainFrame::LoseSeat(int seat)
{
    if (m_network && m_coordinator)
        m_network->Commands().SeatLost(seat);
    UpdateNetworkMenu();
}

void CMainFrame::HandleNetworkError(int type)
{
    if (!m_network)
        return;
    // The outcome decides how far to unwind. A closing window is left alone, since rebuilding its
    // title would draw on something about to be freed.
    const GuestErrorOutcome outcome = m_network->Commands().GuestError(type);
    if (outcome == GuestErrorOutcome::WindowClosing)
        return;
    UpdateNetworkMenu();
    // A running game finds its own way back to the title through EndGame, so the title is built
    // below only when no game was running.
    if (m_gameKind != 0) {
        if (CGameTable* table = Table(m_gameKind))
            table->EndGame();
        return;
    }
    BuildTitleScreen();
    UpdateNetworkMenu();
    // Still in the group with no game to end: go back to waiting for the next one.
    if (outcome == GuestErrorOutcome::StayConnected && m_guest)
        PostNetJoined(this);
}

void CMainFrame::WaitForGameSelection()
{
    if (!m_guest || m_gameKind != 0 || m_waitingForGame)
        return;
    // The wait handles events, so another joined event can arrive during it. This flag, tested
    // above, keeps that event from opening a second wait inside the first.
    m_waitingForGame = true;
    int kind = 0;
    int result = 0;
    {
        // The block ends the dialog's life before the result is acted on, so neither the error
        // path nor the new game runs with it still there.
        CWaitForCoordinatorDlg wait(this, g_guestQueue);
        wait.show();
        result = g_remotePlayer.ReceiveGameSelected(&kind);
        wait.hide();
    }
    m_waitingForGame = false;
    if (result != 0) {
        HandleNetworkError(result);
        return;
    }
    // The number comes from the other machine, so it is checked before a game starts. A kind of 0
    // or one above kGameKinds is handled as a bad frame.
    if (kind >= 1 && kind <= kGameKinds)
        StartGame(kind);
    else
        HandleNetworkError(MSG_BAD_FRAME);
}

void CMainFrame::UpdateNetworkMenu()
{
    // Seat 0 is left out because only seats 1 to 3 go to guests. With all three remote a
    // coordinator cannot connect further; once seat 2 is cleared, full is false and the commands
    // come back.
    const bool full = m_remoteSeat[1] && m_remoteSeat[2] && m_remoteSeat[3];
    const bool canConnect = !m_guest && !(m_coordinator && full);
    SetEnabled(ID_CONNECT_MODEM, canConnect);
    SetEnabled(ID_CONNECT_NETWORK, canConnect);
    SetEnabled(ID_CHAT, m_coordinator || m_guest);
    if (m_gameKind != 0 && m_menuBarMultiplayer)
        m_menuBarMultiplayer->menuAction()->setEnabled(m_coordinator || m_guest);
    // A guest on the title screen waits for the coordinator's choice, so the game and rules menus
    // are off. They return once he leaves the group; during a game neither branch touches them.
    if (m_guest && m_gameKind == 0) {
        if (m_menuBarGame)
            m_menuBarGame->menuAction()->setEnabled(false);
        if (m_menuBarRules)
            m_menuBarRules->menuAction()->setEnabled(false);
    } else if (m_gameKind == 0) {
        if (m_menuBarGame)
            m_menuBarGame->menuAction()->setEnabled(true);
        if (m_menuBarRules)
            m_menuBarRules->menuAction()->setEnabled(true);
    }
    UpdateNotInSession();
}

void CMainFrame::QuitInGroup()
{
    if (m_guest) {
        g_guestSession.Disconnect();
        // The flag is cleared before the menu update, which reads it. A guest leaves the group for
        // good here, while a coordinator only announces the end of the game and keeps the links.
        m_guest = false;
        DestroyChatWindow();
        UpdateNetworkMenu();
    } else if (m_coordinator) {
        g_coordinatorSession.SendQuitGame();
    }
}

void CMainFrame::ShutDownNetwork()
{
    // The closing notice goes out before the links are shut. It stays in force until the next
    // window's CFrameNetwork clears it.
    NotifyWindowClosing();
    CloseNetwork();
    DestroyChatWindow();
}
