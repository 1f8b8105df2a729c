/*
 * Turns the multiplayer menu commands into a running group, over sockets or modems. Connecting
 * makes this side the coordinator: it finds or dials a peer, reads the peer's greeting, picks a
 * seat, hands the link to the coordinator session and only then sets the host's flags. Listening
 * makes it a guest: it waits for a peer and hands the link to the guest session. Slow link work
 * runs beside a modal window that offers Cancel. The flags live in the host, where the menu checks
 * read them; SeatLost and GuestError clear them when a connection ends.
 */
#include "net/NetCommands.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressDialog>
#include <QWidget>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <functional>
#include <future>
#include <thread>

#include "net/ChatDlg.h"
#include "net/GroupRules.h"
#include "net/ModemDevices.h"
#include "net/ModemDialogs.h"
#include "net/NetDialogs.h"
#include "net/NetEvents.h"
#include "net/Sessions.h"

namespace {

// ReadHello cuts a received name to this many bytes, one less than the record's field, so an
// overlong name from a peer does not get past it.
constexpr size_t kSeatNameBytes = SeatRecord::kNameField - 1;

const QString kNoModem =
    QStringLiteral("There are no modems installed.  Go to to control panel and install a modem.");

} // namespace

// The leading :: picks the free function. Without it, name lookup would stop at this one-argument
// member and the call would not compile.
void INetHost::ShowNetworkError(int code)
{
    ::ShowNetworkError(Owner(), code);
}

// The window gets a lookup instead of fixed names: each call reads the seat record afresh, so a
// guest seated later is found too. The lookup captures this, so the host must live as long as the
// window may use it.
void INetHost::CreateChat(bool isGuest)
{
    CreateChatWindow(Owner(), QString::fromStdString(LocalPlayer().name), isGuest,
                     [this](int seat) { return QString::fromStdString(Seat(seat).name); });
}

void INetHost::DestroyChat()
{
    DestroyChatWindow();
}

void INetHost::Joined()
{
    PostNetJoined(Owner());
}

NetSettings ProgramNetSettings()
{
    return NetSettings{};
}

CNetCommands::CNetCommands(INetHost& host, CCoordinatorSession& coordinator, CGuestSession& guest,
                           NetSettings settings)
    : m_host(host), m_coordinator(coordinator), m_guest(guest), m_settings(std::move(settings))
{
}

// A guest can never connect out. A coordinator can until the group is full, and a player outside
// any group always can, because the seat flags only count while Coordinator is set.
bool CNetCommands::CanConnect()
{
    if (m_host.Guest())
        return false;
    // Element 0 is fixed at false, so the index equals the seat number and only seats 1 to 3 can
    // be remote. With seats 1 and 3 taken the array is {false, true, false, true}.
    const bool remote[4] = {false, m_host.RemoteSeat(1), m_host.RemoteSeat(2),
                            m_host.RemoteSeat(3)};
    return !(m_host.Coordinator() && GroupIsFull(remote));
}

bool CNetCommands::NotInSession()
{
    return !m_host.Coordinator() && !m_host.Guest();
}

bool CNetCommands::InSession()
{
    return m_host.Coordinator() || m_host.Guest();
}

// Makes sure the player has a character before any link is opened, since the greeting carries it.
// A negative value means none is chosen yet; 0 is a valid character.
bool CNetCommands::EnsureCharacter()
{
    if (m_host.LocalPlayer().character >= 0)
        return true;
    // A yes from the chooser is not enough: the value is checked again, so the callers never go on
    // with a negative character.
    return m_host.ChooseCharacter() && m_host.LocalPlayer().character >= 0;
}

// Works on both link kinds, as it only needs CLink. It blocks for up to helloTimeoutMs, so both
// callers run it away from the interface thread. The name and character are written only on
// success.
int CNetCommands::ReadHello(CLink& link, std::string& name, int& character)
{
    // The guest greets as soon as it has accepted; one that never does must not hold the
    // coordinator forever, so the read runs aside and the link is shut when it is late.
    auto reading = std::async(std::launch::async, [&link] {
        NetFrame frame{};
        const int n = link.Read(frame.data(), kNetFrameSize);
        return std::make_pair(n, frame);
    });
    if (reading.wait_for(std::chrono::milliseconds(m_settings.helloTimeoutMs)) !=
        std::future_status::ready)
        link.Shutdown();
    // This waits for the reading thread to end, on time or not. After a timeout it depends on
    // Shutdown making the blocked Read return; otherwise the wait would have no end.
    const auto [n, frame] = reading.get();
    // Anything but one whole frame is a failure. When the link recorded no error of its own,
    // ETIMEDOUT stands in, so that the caller never mistakes the failure for 0, which means
    // success.
    if (n != kNetFrameSize)
        return link.LastError() ? link.LastError() : ETIMEDOUT;
    const NetMessage hello = DecodeNetMessage(frame.data(), frame.size());
    if (hello.type != MSG_HELLO)
        return EPROTO;
    name = CutUtf8(hello.name, kSeatNameBytes);
    character = hello.value;
    return 0;
}

namespace {

// Runs work on a thread of its own while a small progress window keeps this one alive and
// offers Cancel, which calls cancel (shutting the link makes the work return at once).
// Returns false when the player cancelled.
bool RunWithProgress(QWidget* owner, const QString& text, const std::function<void()>& work,
                     const std::function<void()>& cancel)
{
    QProgressDialog progress(owner);
    // The text carries a peer's name: shown as it stands, never read as markup.
    auto* label = new QLabel(&progress);
    // The format is set before the text arrives, and the label is handed over before setLabelText,
    // which writes to whichever label the dialog has at that time.
    label->setTextFormat(Qt::PlainText);
    progress.setLabel(label);
    progress.setLabelText(text);
    progress.setCancelButtonText(QStringLiteral("Cancel"));
    // An equal minimum and maximum make Qt show a busy bar, as the length of the work is unknown.
    progress.setRange(0, 0);
    progress.setWindowTitle(QStringLiteral("Multiplayer Connection"));
    progress.setWindowModality(Qt::ApplicationModal);
    progress.setMinimumDuration(0);
    QEventLoop loop;
    // Set on this thread by the Cancel handler and read after the join. A cancel that arrives just
    // as the work succeeds still counts, so the caller must then drop the result.
    std::atomic<bool> cancelled{false};
    QObject::connect(&progress, &QProgressDialog::canceled, &loop, [&] {
        cancelled = true;
        cancel();
    });
    std::thread worker([&] {
        work();
        // The quit is queued, not called directly: it is delivered by the loop itself. If the work
        // ended before exec began, a direct quit would be lost and the loop would run on forever.
        QMetaObject::invokeMethod(&loop, "quit", Qt::QueuedConnection);
    });
    progress.show();
    loop.exec();
    // The worker uses the caller's variables and the loop by reference, so it must have ended
    // before this function returns. The join also makes its results visible to the caller.
    worker.join();
    return !cancelled;
}

} // namespace

// Runs in stages: discovery, choice of a player, connection with greeting, then seating. Every
// early return leaves the host's flags as they were, and the link goes with its unique_ptr.
bool CNetCommands::ConnectNetwork()
{
    auto link = std::make_unique<CSocketLink>();
    const bool remote[4] = {false, m_host.RemoteSeat(1), m_host.RemoteSeat(2),
                            m_host.RemoteSeat(3)};
    // Checked here as well as in CanConnect, and before any window opens, so that the player does
    // not search for a guest who could not be seated.
    if (GroupIsFull(remote)) {
        m_host.Tell(QStringLiteral("You have already reached the maximum of 4 players."));
        return false;
    }
    if (!EnsureCharacter())
        return false;

    CDiscoveryDlg::Options options;
    options.targets = m_settings.discoveryTargets;
    options.port = m_settings.discoveryPort;
    options.windowMs = m_settings.discoveryWindowMs;
    options.bindAddress = m_settings.discoveryBind;
    std::vector<DiscoveryRecord> records;
    {
        // The inner scope destroys the dialog before the selection window opens; the records are
        // copied out first because they belong to it.
        CDiscoveryDlg discovery(m_host.Owner(), options);
        if (discovery.exec() != QDialog::Accepted)
            return false;
        // An accepted dialog only means that the search was not cancelled. A failed search is
        // accepted too, and Ok tells the two apart.
        if (!discovery.Ok()) {
            m_host.ShowNetworkError(discovery.Error());
            return false;
        }
        records = discovery.Records();
    }
    if (records.empty()) {
        m_host.Tell(QStringLiteral("There are currently no players waiting to play."));
        return false;
    }
    int chosen = -1;
    {
        CSelectPlayerDlg select(m_host.Owner(), records,
                                [this](const QString& text) { m_host.Tell(text); });
        if (select.exec() != QDialog::Accepted)
            return false;
        chosen = select.SelectedIndex();
    }
    // The index is used on records below, so it is held to the valid range. With two records only
    // 0 and 1 pass; -1 means nothing was selected.
    if (chosen < 0 || chosen >= static_cast<int>(records.size()))
        return false;

    // Connecting and the greeting can take seconds: they run aside, the window stays alive
    // and the player can give up.
    bool opened = false;
    std::string name;
    int character = -1;
    int error = 0;
    CSocketLink* raw = link.get();
    const DiscoveryRecord target = records[chosen];
    const bool finished = RunWithProgress(
        m_host.Owner(),
        QStringLiteral("Connecting to %1...").arg(QString::fromStdString(target.name)),
        [&] {
            opened = raw->Open(target.address, m_settings.linkPort, m_settings.connectTimeoutMs);
            // The greeting is read only over an open link. Both results are plain variables, which
            // is sound because they are read after RunWithProgress has joined the worker.
            error = opened ? ReadHello(*raw, name, character) : raw->LastError();
        },
        [raw] { raw->Shutdown(); });
    if (!finished)
        return false; // cancelled: the link goes with its object
    if (!opened || error != 0) {
        // A failed open without an error number still has to be shown as a failure, so EIO takes
        // the place of 0.
        if (!opened && error == 0)
            error = EIO;
        // The link names the step that failed ("socket failed", "connect failed").
        const QString failedStep = QString::fromStdString(raw->LastErrorText());
        // The link is closed before the message boxes, which block until answered. Its error text
        // was copied above, as it cannot be asked for once the link is gone.
        link.reset();
        if (!opened && !failedStep.isEmpty())
            m_host.Tell(failedStep);
        m_host.ShowNetworkError(error);
        return false;
    }

    bool partner = false;
    // Without the question partner stays false, and ChooseGuestSeat decides from the free seats
    // alone.
    if (NeedsPartnerQuestion(remote))
        partner = m_host.AskYesNo(
            QStringLiteral("Do you want %1 to be your partner during partnership games?")
                .arg(QString::fromStdString(name)));
    const int seat = ChooseGuestSeat(remote, partner);
    if (seat < 1)
        return false;

    // The record is filled before the reader starts and the chat window opens, since the chat
    // looks names up through Seat.
    SeatRecord& record = m_host.Seat(seat);
    record.name = name;
    record.character = character;
    record.playerId = m_host.RosterId(QString::fromStdString(name));
    // A seat lost earlier keeps its dead link in the table until the group ends; the
    // newcomer takes its place.
    m_coordinator.CloseSeat(seat);
    // Ownership of the link passes to the coordinator session here, so neither link nor raw may be
    // used afterwards.
    if (!m_coordinator.StartSeatReader(seat, std::move(link)))
        return false;
    m_host.CreateChat(false);
    // The flags are set last, once nothing can fail any more. A failure further up therefore never
    // leaves a coordinator without a running reader.
    m_host.Coordinator() = true;
    m_host.RemoteSeat(seat) = true;
    return true;
}

// The listener opens before the responder starts, so a coordinator that learns of this player can
// already connect. Two things then run beside the waiting window: the responder, and a thread
// blocked in Accept.
bool CNetCommands::ListenNetwork()
{
    auto listener = std::make_unique<CSocketListener>();
    CWaitForPlayerDlg wait(m_host.Owner());
    if (!EnsureCharacter())
        return false;
    if (!listener->Open(m_settings.listenAddress, m_settings.linkPort)) {
        // The error is copied first because the listener holding it is destroyed, and its port
        // given up, before the error window blocks.
        const int error = listener->LastError();
        listener.reset();
        m_host.ShowNetworkError(error);
        return false;
    }
    CDiscoveryResponder responder;
    int error = 0;
    if (!responder.Start(m_host.LocalPlayer().name, &error, m_settings.listenAddress,
                         m_settings.discoveryPort)) {
        listener.reset();
        m_host.ShowNetworkError(error);
        return false;
    }

    // The greeting goes out as the coordinator connects, so a peer that is not one is
    // turned away and the wait goes on.
    listener->SetGreeting(
        EncodeNetMessage(MakeHello(m_host.LocalPlayer().name, m_host.LocalPlayer().character)),
        m_settings.greetingSettleMs);
    std::atomic<bool> cancelled{false};
    // accepted holds the outcome of Accept, while cancelled decides who may still wake the window.
    // Both are shared with the accepting thread, hence atomic.
    std::atomic<bool> accepted{false};
    CSocketListener* raw = listener.get();
    std::thread acceptThread([raw, &wait, &cancelled, &accepted] {
        accepted = raw->Accept();
        // The event is posted when Accept fails as well, so the window closes either way and
        // accepted is checked later. The exchange keeps quiet once the player has cancelled.
        if (!cancelled.exchange(true))
            QCoreApplication::postEvent(&wait, new QEvent(kNetAcceptedEvent));
    });

    const int result = wait.exec();
    responder.Stop();
    if (result != QDialog::Accepted) {
        // The order matters. The flag is set before Accept is broken off, so the woken thread
        // posts nothing. The join then ends the thread, and only after that can an event it had
        // posted earlier be removed for good.
        cancelled = true;
        listener->CancelAccept();
        acceptThread.join();
        QCoreApplication::removePostedEvents(&wait, kNetAcceptedEvent);
        // This blocks the calling thread, by default for 800 ms, while the listener still exists;
        // 0 skips the pause.
        if (m_settings.cancelPauseMs > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(m_settings.cancelPauseMs));
        listener.reset();
        return false;
    }
    acceptThread.join();
    // The window was accepted, but that only says that Accept returned. After the join the flag is
    // final and shows whether a coordinator is really there.
    if (!accepted) {
        const int code = listener->LastError() ? listener->LastError() : EIO;
        listener.reset();
        m_host.ShowNetworkError(code);
        return false;
    }

    // The listener is also the connected link, so the session takes it over whole. Joined comes
    // last, when the guest flag and the chat window are in place.
    m_guest.Start(std::move(listener));
    m_host.Guest() = true;
    m_host.RebuildTitleScreen();
    m_host.CreateChat(true);
    m_host.Joined();
    return true;
}

int CNetCommands::ListModems(std::vector<std::string>& names)
{
    // A list that is set replaces the search even when it is empty: the count is then 0 and the
    // callers report that there are no modems.
    if (m_settings.modems) {
        names = *m_settings.modems;
        return static_cast<int>(names.size());
    }
    return ListDataModems(names);
}

// Only Connected changes the main line; the other states leave it empty, which means unchanged.
// There is no default label, so a compiler can warn about a state added later without a text.
ModemStatusTexts ModemCallStateTexts(ModemCallState state)
{
    switch (state) {
    case ModemCallState::Dialing:
        return {QString(), QStringLiteral("Dialing")};
    case ModemCallState::Answering:
        return {QString(), QStringLiteral("Answering call")};
    case ModemCallState::Ringback:
        return {QString(), QStringLiteral("Ringback")};
    case ModemCallState::Busy:
        return {QString(), QStringLiteral("Busy")};
    case ModemCallState::Disconnected:
        return {QString(), QStringLiteral("Disconnected")};
    case ModemCallState::NoDialtone:
        return {QString(), QStringLiteral("There is no dial tone.")};
    case ModemCallState::Connected:
        return {QStringLiteral("Connected"), QStringLiteral("Syncronizing")};
    }
    return {};
}

// Gets only results other than 0, as both callers handle success themselves. Three of them
// describe the line and get a plain message; the rest go to the error window as codes.
void CNetCommands::ShowCallResult(int result)
{
    switch (result) {
    case kModemResultIdle:
        m_host.Tell(QStringLiteral("The line is idle."));
        break;
    case kModemResultBusy:
        m_host.Tell(QStringLiteral("The line was busy"));
        break;
    case kModemResultDisconnected:
        m_host.Tell(QStringLiteral("The line was disconnected"));
        break;
    default:
        m_host.ShowNetworkError(result);
        break;
    }
}

bool CNetCommands::ConnectModem()
{
    // Only one modem link may exist at a time. The count is taken before this command makes its
    // own link.
    if (CModemLink::Instances() > 0) {
        m_host.ShowNetworkError(kNetErrModemInUse);
        return false;
    }
    auto link = std::make_unique<CModemLink>();
    link->SetTimings(m_settings.modemTimings);
    std::vector<std::string> modems;
    const int count = ListModems(modems);
    if (count <= 0) {
        // A negative count is an error code from the search and goes to the error window; 0 means
        // the search worked but found nothing.
        if (count < 0)
            m_host.ShowNetworkError(count);
        else
            m_host.Tell(kNoModem);
        return false;
    }
    const bool remote[4] = {false, m_host.RemoteSeat(1), m_host.RemoteSeat(2),
                            m_host.RemoteSeat(3)};
    if (GroupIsFull(remote)) {
        m_host.Tell(QStringLiteral("You have already reached the maximum of 4 players."));
        return false;
    }
    if (!EnsureCharacter())
        return false;
    QString user, number, modem;
    {
        CPhoneListDlg list(m_host.Owner(), modems, [this](const QString& t) { m_host.Tell(t); });
        if (list.exec() != QDialog::Accepted)
            return false;
        user = list.User();
        number = list.Number();
        modem = list.Modem();
    }
    link->SetModemName(modem.toStdString().c_str());

    // Dialling, the handshake and the greeting all block: they run aside while the status
    // window shows how the call goes. The number only ever reaches the modem, checked.
    std::string name;
    int character = -1;
    // link and the variables used by the callbacks are declared before the status window, so they
    // are destroyed after it.
    CModemLink* raw = link.get();
    const std::string dial = number.toStdString();
    CModemStatusDlg status(
        m_host.Owner(), QStringLiteral("Calling %1 at %2").arg(user, number),
        [&, raw](const CModemStatusDlg::ShowFn& show) {
            raw->SetCallStateHandler([&show](ModemCallState state) {
                const ModemStatusTexts texts = ModemCallStateTexts(state);
                show(texts.text, texts.detail);
            });
            // The steps build on each other and the first failure ends the call. The flag given to
            // ModemCallResult is false while opening and true from the handshake on. ReadHello's
            // error is returned as it is.
            if (!raw->Open(dial.c_str()))
                return ModemCallResult(raw->LastError(), false);
            if (!raw->CallerHandshake())
                return ModemCallResult(raw->LastError(), true);
            const int error = ReadHello(*raw, name, character);
            return error == 0 ? 0 : error;
        },
        [raw] { raw->Shutdown(); });
    if (status.exec() != QDialog::Accepted)
        return false;
    if (status.Result() != 0) {
        ShowCallResult(status.Result());
        return false;
    }

    // The guest may already chat while the player answers; its frames are acknowledged.
    raw->HoldLine();
    bool partner = false;
    if (NeedsPartnerQuestion(remote))
        partner = m_host.AskYesNo(
            QStringLiteral("Do you want %1 to be your partner during partnership games?")
                .arg(QString::fromStdString(name)));
    // Hold and release form a pair around the question, which can stay open for as long as the
    // player likes. No return may be put between them, or the line would stay held.
    raw->ReleaseLine();
    const int seat = ChooseGuestSeat(remote, partner, true);
    if (seat < 1)
        return false;
    SeatRecord& record = m_host.Seat(seat);
    record.name = name;
    record.character = character;
    record.playerId = m_host.RosterId(QString::fromStdString(name));
    // As in ConnectNetwork, an old link on this seat is closed before the new reader takes the
    // seat.
    m_coordinator.CloseSeat(seat);
    if (!m_coordinator.StartSeatReader(seat, std::move(link)))
        return false;
    m_host.CreateChat(false);
    m_host.Coordinator() = true;
    m_host.RemoteSeat(seat) = true;
    return true;
}

// The guest's side of a modem call. Unlike ListenNetwork, where the listener sends the greeting by
// itself, the greeting is sent here through the session once the call is up.
bool CNetCommands::ListenModem()
{
    if (CModemLink::Instances() > 0) {
        m_host.ShowNetworkError(kNetErrModemInUse);
        return false;
    }
    auto link = std::make_unique<CModemAnswerLink>();
    link->SetTimings(m_settings.modemTimings);
    std::vector<std::string> modems;
    const int count = ListModems(modems);
    if (count <= 0) {
        if (count < 0)
            m_host.ShowNetworkError(count);
        else
            m_host.Tell(kNoModem);
        return false;
    }
    if (!EnsureCharacter())
        return false;
    QString modem;
    {
        CChooseModemDlg choose(m_host.Owner(), modems);
        if (choose.exec() != QDialog::Accepted)
            return false;
        modem = choose.Modem();
    }
    link->SetModemName(modem.toStdString().c_str());

    CModemAnswerLink* raw = link.get();
    CModemStatusDlg status(
        m_host.Owner(), QStringLiteral("Waiting for a call"),
        [raw](const CModemStatusDlg::ShowFn& show) {
            raw->SetCallStateHandler([&show](ModemCallState state) {
                const ModemStatusTexts texts = ModemCallStateTexts(state);
                show(texts.text, texts.detail);
            });
            if (!raw->Open())
                return ModemCallResult(raw->LastError(), false);
            // Waits for the call to come in. Cancel breaks this off through CancelAccept, where
            // the calling side uses Shutdown.
            if (!raw->Accept())
                return ModemCallResult(raw->LastError(), false);
            if (!raw->AnswererHandshake())
                return ModemCallResult(raw->LastError(), true);
            return 0;
        },
        [raw] { raw->CancelAccept(); });
    if (status.exec() != QDialog::Accepted)
        return false;
    if (status.Result() != 0) {
        ShowCallResult(status.Result());
        return false;
    }
    raw->PurgePort();
    m_guest.Start(std::move(link));
    // The caller is already waiting for the greeting and gives up after its helloTimeoutMs. By
    // default the pause takes 500 of those 10000 ms, so a longer pause must stay well below that
    // limit.
    if (m_settings.modemHelloPauseMs > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(m_settings.modemHelloPauseMs));
    m_guest.SendHello(m_host.LocalPlayer().name, m_host.LocalPlayer().character);
    m_host.Guest() = true;
    m_host.RebuildTitleScreen();
    m_host.CreateChat(true);
    m_host.Joined();
    return true;
}

// False means either that the call was ignored or that other guests remain. With guests on seats 1
// and 3, losing 1 returns false because 3 is still remote; losing 3 afterwards closes the group
// and returns true.
bool CNetCommands::SeatLost(int seat)
{
    if (!m_host.Coordinator() || seat < 1 || seat > 3)
        return false;
    m_host.Tell(QStringLiteral("The network connection with %1 has been broken.")
                    .arg(QString::fromStdString(m_host.Seat(seat).name)));
    // Clearing the flag frees the seat for a later guest. The name stays in the record; only the
    // ids go back to -1.
    m_host.RemoteSeat(seat) = false;
    m_host.Seat(seat).playerId = -1;
    m_host.Seat(seat).character = -1;
    for (int s = 1; s <= 3; ++s)
        if (m_host.RemoteSeat(s))
            return false;
    // The readers are joined before the chat window goes, so none posts to it afterwards.
    m_coordinator.CloseAndClearAll();
    m_host.Coordinator() = false;
    m_host.DestroyChat();
    return true;
}

// Only a quit game keeps the connection. All other types leave the switch and share the teardown
// below, differing only in the message shown first and the outcome returned.
GuestErrorOutcome CNetCommands::GuestError(int type)
{
    switch (type) {
    case MSG_QUIT_GAME:
        m_host.Tell(QStringLiteral("The coordinator has decided to quit the current game."));
        return GuestErrorOutcome::StayConnected;
    case MSG_LINK_BROKEN:
        m_host.Tell(QStringLiteral(
            "The network connection has been broken.  Returning to single player mode."));
        break;
    // No message here: the end was asked for on this side, for example with the Disconnect button
    // of CWaitForCoordinatorDlg, which queues MSG_CLOSED_LOCALLY.
    case MSG_CLOSED_LOCALLY:
    case MSG_WINDOW_CLOSING:
        break;
    default:
        m_host.Tell(QStringLiteral(
            "An unknown network error has occurred.  Returning to single player mode."));
        break;
    }
    m_guest.Disconnect();
    m_host.Guest() = false;
    m_host.DestroyChat();
    return type == MSG_WINDOW_CLOSING ? GuestErrorOutcome::WindowClosing
                                      : GuestErrorOutcome::LeftGroup;
}
