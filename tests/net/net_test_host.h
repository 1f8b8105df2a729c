/*
 * Stands in for the window that network code talks to: questions get preset answers, and messages
 * and calls are recorded for a test to check. It owns both a coordinator and a guest session, so
 * one class can play either side. The chat ties them together: its links send lines out through
 * the sessions, and events holds a plain pointer to it while it exists.
 */
#pragma once

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "net/ChatDlg.h"
#include "net/NetCommands.h"
#include "net/NetEvents.h"
#include "net/Sessions.h"

namespace nettest {

// A frame stand-in: the group's fields, recorded messages, its own sessions and chat.
class TestHost : public INetHost
{
public:
    explicit TestHost(const char* name) { local.name = name; }

    QWidget* Owner() override { return nullptr; }
    SeatRecord& LocalPlayer() override { return local; }
    SeatRecord& Seat(int seat) override { return seats[seat]; }
    bool& RemoteSeat(int seat) override { return remote[seat]; }
    bool& Coordinator() override { return coordinator; }
    bool& Guest() override { return guest; }
    void Tell(const QString& text) override { told.push_back(text); }
    // Set partnerAnswer to false beforehand to play a refusal.
    bool AskYesNo(const QString& text) override
    {
        asked.push_back(text);
        return partnerAnswer;
    }
    bool ChooseCharacter() override
    {
        local.character = 4;
        return true;
    }
    int RosterId(const QString&) override { return 20; }
    void RebuildTitleScreen() override { ++titleBuilt; }
    void ShowNetworkError(int code) override { errors.push_back(code); }
    void CreateChat(bool isGuest) override
    {
        if (chat)
            return;
        // The links capture this, so the host must stay in place as long as the chat lives.
        ChatLinks links;
        links.toGuests = [this](const std::string& n, const std::string& t) {
            coordinatorSession.SendChat(n, t);
        };
        links.toCoordinator = [this](const std::string& n, const std::string& t) {
            guestSession.SendChat(n, t);
        };
        links.seatName = [this](int seat) { return QString::fromStdString(seats[seat].name); };
        chat =
            std::make_unique<CChatDlg>(nullptr, QString::fromStdString(local.name), isGuest, links);
        events.SetChatReceiver(chat.get());
        chatReady = true;
    }
    void DestroyChat() override
    {
        // The receiver is cleared first, so events does not keep a pointer to a deleted chat.
        events.SetChatReceiver(nullptr);
        chat.reset();
        ++chatDestroyed;
    }
    void Joined() override { ++joined; }

    SeatRecord local;
    SeatRecord seats[4];
    bool remote[4] = {};
    bool coordinator = false;
    bool guest = false;
    bool partnerAnswer = true;
    std::vector<QString> told, asked;
    std::vector<int> errors;
    int titleBuilt = 0, joined = 0, chatDestroyed = 0;

    // Order matters: members are destroyed from the last up, so the chat goes before the sessions
    // its links call, and inbound outlives the guestSession built on it.
    CPostingNetEvents events;
    CCoordinatorSession coordinatorSession;
    CMessageQueue inbound;
    CGuestSession guestSession{inbound};
    std::unique_ptr<CChatDlg> chat;
    std::atomic<bool> chatReady{false};
};

} // namespace nettest
