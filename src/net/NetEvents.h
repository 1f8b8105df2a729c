#pragma once

#include <QEvent>
#include <QObject>
#include <QString>
#include <array>
#include <atomic>

#include "cards/Card.h"
#include "net/RemotePlayer.h"
#include "net/Sessions.h"

// The window messages of the multiplayer layer, as typed events posted to the frame.
// Reader threads post them; the frame handles them on the user-interface thread.
namespace NetEvent {
constexpr QEvent::Type Joined = static_cast<QEvent::Type>(QEvent::User + 4001);
constexpr QEvent::Type Card = static_cast<QEvent::Type>(QEvent::User + 5000);
constexpr QEvent::Type Ready = static_cast<QEvent::Type>(QEvent::User + 5001);
constexpr QEvent::Type ThreeCards = static_cast<QEvent::Type>(QEvent::User + 5002);
constexpr QEvent::Type Choice = static_cast<QEvent::Type>(QEvent::User + 5003);
constexpr QEvent::Type SeatLost = static_cast<QEvent::Type>(QEvent::User + 5004);
constexpr QEvent::Type ChatLine = static_cast<QEvent::Type>(QEvent::User + 6500);
} // namespace NetEvent

// A move or notice from the link of one seat (every field but seat depends on the type).
class CNetMoveEvent : public QEvent
{
public:
    CNetMoveEvent(QEvent::Type type, int seat) : QEvent(type), m_seat(seat) {}

    int Seat() const { return m_seat; }

    CCard card;                   // Card
    int value = -1;               // Card: named suit; Choice: first; ThreeCards: giver
    int second = -1;              // Choice: second
    std::array<CCard, 3> cards{}; // ThreeCards

private:
    int m_seat;
};

class CChatLineEvent : public QEvent
{
public:
    CChatLineEvent(const QString& name, const QString& text, int seat = -1)
        : QEvent(NetEvent::ChatLine), m_name(name), m_text(text), m_seat(seat)
    {
    }
    const QString& Name() const { return m_name; }
    const QString& Text() const { return m_text; }
    // The guest's seat when the line came to the coordinator, else -1.
    int Seat() const { return m_seat; }

private:
    QString m_name;
    QString m_text;
    int m_seat;
};

// Posts what the reader threads report to a receiver (the main frame, or the chat window
// for chat lines). Posting never waits; a receiver that is gone gets nothing.
class CPostingNetEvents : public INetEvents
{
public:
    // Set on the user-interface thread; cleared before the receiver is destroyed.
    void SetReceiver(QObject* receiver) { m_receiver = receiver; }
    void SetChatReceiver(QObject* receiver) { m_chatReceiver = receiver; }

    void PostCard(int seat, CCard card, int value) override;
    void PostReady(int seat) override;
    void PostThreeCards(int seat, int giver, const CCard cards[3]) override;
    void PostChoice(int seat, int first, int second) override;
    void PostSeatLost(int seat) override;
    void PostChatLine(const std::string& name, const std::string& text) override;
    void PostSeatChatLine(int seat, const std::string& name, const std::string& text) override;
    void PostBadFrame(int seat, const std::string& why) override;

private:
    void Post(QObject* receiver, QEvent* event);

    std::atomic<QObject*> m_receiver{nullptr};
    std::atomic<QObject*> m_chatReceiver{nullptr};
};

// The program-wide multiplayer objects; the guest's readers wait with GetWithPump.
extern CPostingNetEvents g_netEvents;
extern CCoordinatorSession g_coordinatorSession;
extern CGuestSession g_guestSession;
extern CRemotePlayer g_remotePlayer;

// Wires the sessions to the receiver and makes the guest's readers keep the window alive
// while they wait. The frame calls it once it exists; CloseNetwork at exit.
void InstallNetwork(QObject* frame);
void CloseNetwork();

// Asks the frame to wait for the coordinator's next game (a guest after joining or after
// a game ended).
void PostNetJoined(QObject* frame);
