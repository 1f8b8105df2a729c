#pragma once

#include <QString>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cards/SeatRecord.h"
#include "net/ModemLink.h"
#include "net/SocketLink.h"

class CCoordinatorSession;
class CGuestSession;
class QObject;
class QWidget;

// Where the multiplayer commands listen, ask and connect. The program uses the defaults;
// tests put every side on its own 127.0.0.x and ports.
struct NetSettings
{
    // Empty: every broadcast address of this machine.
    std::vector<std::string> discoveryTargets;
    std::string discoveryBind = "0.0.0.0"; // the coordinator's discovery socket
    std::string listenAddress = "0.0.0.0"; // the guest's listener and responder
    uint16_t linkPort = kLinkPort;
    uint16_t discoveryPort = kDiscoveryPort;
    int discoveryWindowMs = 3000;
    int connectTimeoutMs = kConnectTimeoutMs;
    int helloTimeoutMs = 10000;
    // How long a peer that connected to a listening guest must stay after the greeting.
    int greetingSettleMs = 300;
    int cancelPauseMs = 800;
    // The modems to offer; unset: the serial devices found on this machine.
    std::optional<std::vector<std::string>> modems;
    ModemTimings modemTimings;
    int modemHelloPauseMs = 500; // the answering side lets the line settle first
};

// What the commands need from the window that runs them (the main frame in the program).
class INetHost
{
public:
    virtual ~INetHost() = default;
    // Owner of the dialogs; receives the joined event on a guest.
    virtual QWidget* Owner() = 0;
    virtual SeatRecord& LocalPlayer() = 0;
    virtual SeatRecord& Seat(int seat) = 0;
    virtual bool& RemoteSeat(int seat) = 0;
    virtual bool& Coordinator() = 0;
    virtual bool& Guest() = 0;
    // The program's message box: OK only, and Yes/No (true for Yes).
    virtual void Tell(const QString& text) = 0;
    virtual bool AskYesNo(const QString& text) = 0;
    // The character that represents the player in network play; false on Cancel.
    virtual bool ChooseCharacter() = 0;
    virtual int RosterId(const QString& name) = 0;
    virtual void RebuildTitleScreen() = 0;
    virtual void ShowNetworkError(int code);
    // The group's chat window, made on the first connection of either side.
    virtual void CreateChat(bool isGuest);
    virtual void DestroyChat();
    // A guest joined: wait for the coordinator's game.
    virtual void Joined();
};

// What HandleNetworkError on a guest does after its bookkeeping.
enum class GuestErrorOutcome
{
    StayConnected, // the coordinator quit the game: end it, wait for the next one
    LeftGroup,     // the guest state ended: end the game or rebuild the title screen
    WindowClosing, // the guest state ended and nothing more must happen
};

// The Multiplayer menu's commands and the group's bookkeeping on both sides.
// What the modem status window shows for a call state: its main line (empty: unchanged)
// and the detail line below it.
struct ModemStatusTexts
{
    QString text;
    QString detail;
};
ModemStatusTexts ModemCallStateTexts(ModemCallState state);

class CNetCommands
{
public:
    CNetCommands(INetHost& host, CCoordinatorSession& coordinator, CGuestSession& guest,
                 NetSettings settings = {});

    NetSettings& Settings() { return m_settings; }

    // Connect, Network: finds the listening players, seats the chosen one. True when a
    // guest joined the group.
    bool ConnectNetwork();
    // Listen, Network: waits for a coordinator. True when this side became a guest.
    bool ListenNetwork();
    // Connect, Modem: dials a number from the phone list and seats the guest that answers.
    bool ConnectModem();
    // Listen, Modem: waits for a call on the chosen modem. True when this side became a guest.
    bool ListenModem();

    // A coordinator's guest link ended (seat 1..3). True when the group is over.
    bool SeatLost(int seat);
    // The guest's readers reported the type t instead of what they waited for.
    GuestErrorOutcome GuestError(int type);

    // Menu state.
    bool CanConnect();
    bool NotInSession();
    bool InSession();

private:
    bool EnsureCharacter();
    // Reads the guest's greeting from a freshly opened link; the system error number
    // (or EPROTO for a frame that is not a greeting) when none comes.
    int ReadHello(CLink& link, std::string& name, int& character);
    // The modems to offer; the count, or a negative error.
    int ListModems(std::vector<std::string>& names);
    // Tells what a failed call ended with.
    void ShowCallResult(int result);

    INetHost& m_host;
    CCoordinatorSession& m_coordinator;
    CGuestSession& m_guest;
    NetSettings m_settings;
};

// The settings the program runs with (the defaults).
NetSettings ProgramNetSettings();
