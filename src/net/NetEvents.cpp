#include "net/NetEvents.h"

#include <QCoreApplication>
#include <QDebug>

#include "net/QueuePump.h"

CPostingNetEvents g_netEvents;
CCoordinatorSession g_coordinatorSession;
CGuestSession g_guestSession(g_guestQueue);
CRemotePlayer g_remotePlayer(&g_guestQueue);

void CPostingNetEvents::Post(QObject* receiver, QEvent* event)
{
    if (receiver)
        QCoreApplication::postEvent(receiver, event);
    else
        delete event;
}

void CPostingNetEvents::PostCard(int seat, CCard card, int value)
{
    auto* e = new CNetMoveEvent(NetEvent::Card, seat);
    e->card = card;
    e->value = value;
    Post(m_receiver, e);
}

void CPostingNetEvents::PostReady(int seat)
{
    Post(m_receiver, new CNetMoveEvent(NetEvent::Ready, seat));
}

void CPostingNetEvents::PostThreeCards(int seat, int giver, const CCard cards[3])
{
    auto* e = new CNetMoveEvent(NetEvent::ThreeCards, seat);
    e->value = giver;
    std::copy(cards, cards + 3, e->cards.begin());
    Post(m_receiver, e);
}

void CPostingNetEvents::PostChoice(int seat, int first, int second)
{
    auto* e = new CNetMoveEvent(NetEvent::Choice, seat);
    e->value = first;
    e->second = second;
    Post(m_receiver, e);
}

void CPostingNetEvents::PostSeatLost(int seat)
{
    Post(m_receiver, new CNetMoveEvent(NetEvent::SeatLost, seat));
}

void CPostingNetEvents::PostChatLine(const std::string& name, const std::string& text)
{
    // No chat window: the line is dropped.
    if (m_chatReceiver)
        Post(m_chatReceiver,
             new CChatLineEvent(QString::fromStdString(name), QString::fromStdString(text)));
}

void CPostingNetEvents::PostSeatChatLine(int seat, const std::string& name, const std::string& text)
{
    if (m_chatReceiver)
        Post(m_chatReceiver,
             new CChatLineEvent(QString::fromStdString(name), QString::fromStdString(text), seat));
}

void CPostingNetEvents::PostBadFrame(int seat, const std::string& why)
{
    qWarning("Dropped a damaged frame from seat %d: %s", seat, why.c_str());
}

void InstallNetwork(QObject* frame)
{
    g_netEvents.SetReceiver(frame);
    g_coordinatorSession.SetEvents(&g_netEvents);
    g_guestSession.SetEvents(&g_netEvents);
    CRemotePlayer::SetTaker(
        [](CMessageQueue& queue, uint8_t* frameBytes) { GetWithPump(queue, frameBytes); });
}

void CloseNetwork()
{
    g_coordinatorSession.CloseAll();
    g_guestSession.Disconnect();
    g_netEvents.SetReceiver(nullptr);
    g_netEvents.SetChatReceiver(nullptr);
}

void PostNetJoined(QObject* frame)
{
    QCoreApplication::postEvent(frame, new QEvent(NetEvent::Joined));
}
