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

// Counts the events of one link that wait for the user-interface thread; each event gives
// its place back when it is destroyed (handled, or dropped with its receiver).
class CPostedEvent : public QEvent
{
public:
    explicit CPostedEvent(QEvent::Type type) : QEvent(type) {}
    ~CPostedEvent() override
    {
        if (m_waiting)
            m_waiting->fetch_sub(1, std::memory_order_relaxed);
    }
    void CountIn(std::atomic<int>* waiting) { m_waiting = waiting; }

private:
    std::atomic<int>* m_waiting = nullptr;
};

// A move or notice from the link of one seat (every field but seat depends on the type).
class CNetMoveEvent : public CPostedEvent
{
public:
    CNetMoveEvent(QEvent::Type type, int seat) : CPostedEvent(type), m_seat(seat) {}

    int Seat() const { return m_seat; }

    CCard card;                   // Card
    int value = -1;               // Card: named suit; Choice: first; ThreeCards: giver
    int second = -1;              // Choice: second
    std::array<CCard, 3> cards{}; // ThreeCards

private:
    int m_seat;
};

class CChatLineEvent : public CPostedEvent
{
public:
    CChatLineEvent(const QString& name, const QString& text, int seat = -1)
        : CPostedEvent(NetEvent::ChatLine), m_name(name), m_text(text), m_seat(seat)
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
// for chat lines). Posting never waits; a receiver that is gone gets nothing. Each link
// (a coordinator's seat 1..3, a guest's one link as seat 0) may have kMaxWaitingEvents
// events waiting; a post beyond that is refused, and its reader breaks the link.
class CPostingNetEvents : public INetEvents
{
public:
    static constexpr int kMaxWaitingEvents = 256;

    // Set on the user-interface thread; cleared before the receiver is destroyed.
    void SetReceiver(QObject* receiver) { m_receiver = receiver; }
    void SetChatReceiver(QObject* receiver) { m_chatReceiver = receiver; }

    bool PostCard(int seat, CCard card, int value) override;
    bool PostReady(int seat) override;
    bool PostThreeCards(int seat, int giver, const CCard cards[3]) override;
    bool PostChoice(int seat, int first, int second) override;
    void PostSeatLost(int seat) override;
    bool PostChatLine(const std::string& name, const std::string& text) override;
    bool PostSeatChatLine(int seat, const std::string& name, const std::string& text) override;
    void PostBadFrame(int seat, const std::string& why) override;
    void LinkStarted(int seat) override;

    // Events of the link on seat that wait for the user-interface thread.
    int Waiting(int seat) const;

private:
    // Posts event for the link on seat; false (and the event deleted) when that link has
    // too many waiting already.
    bool PostCounted(QObject* receiver, int seat, CPostedEvent* event);
    void Post(QObject* receiver, QEvent* event);

    std::atomic<QObject*> m_receiver{nullptr};
    std::atomic<QObject*> m_chatReceiver{nullptr};
    std::array<std::atomic<int>, 4> m_waiting{};
    // One log line per link for its damaged frames, however many it sends.
    std::array<std::atomic<bool>, 4> m_badFrameNoted{};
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
