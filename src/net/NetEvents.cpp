/*
 * Carries reports from the links to the user-interface thread as heap-allocated Qt events. A
 * counted post takes a place in its seat's counter, and the event's destructor gives the place
 * back, which bounds how far a link can run ahead of the window. The receivers are atomic
 * pointers; while one is null, its events are dropped. InstallNetwork connects the sessions to
 * this object, and CloseNetwork closes them before it clears the receivers.
 */
#include "net/NetEvents.h"

#include <QCoreApplication>
#include <QDebug>

#include "net/QueuePump.h"

// Objects of one file are destroyed in reverse order, so g_netEvents outlives the sessions that
// were given its address.
CPostingNetEvents g_netEvents;
CCoordinatorSession g_coordinatorSession;
CGuestSession g_guestSession(g_guestQueue);
CRemotePlayer g_remotePlayer(&g_guestQueue);

// Takes ownership of event: Qt deletes it after delivery, or it is deleted here when there is no
// receiver.
void CPostingNetEvents::Post(QObject* receiver, QEvent* event)
{
    if (receiver)
        QCoreApplication::postEvent(receiver, event);
    else
        delete event;
}

bool CPostingNetEvents::PostCounted(QObject* receiver, int seat, CPostedEvent* event)
{
    // A seat outside 0..3 is counted in slot 0 instead of indexing past the array.
    std::atomic<int>& waiting = m_waiting[static_cast<size_t>(seat >= 0 && seat < 4 ? seat : 0)];
    // Adding before testing keeps two threads from both taking the last place. With 255 waiting
    // the old value passes and the count becomes 256; the next post sees 256, takes its addition
    // back and is refused.
    if (waiting.fetch_add(1, std::memory_order_relaxed) >= kMaxWaitingEvents) {
        waiting.fetch_sub(1, std::memory_order_relaxed);
        delete event;
        return false;
    }
    // Must come before Post, since the event may be handled and deleted as soon as it is posted. A
    // refused event was never counted in, so deleting it does not subtract twice.
    event->CountIn(&waiting);
    Post(receiver, event);
    return true;
}

int CPostingNetEvents::Waiting(int seat) const
{
    return seat >= 0 && seat < 4 ? m_waiting[static_cast<size_t>(seat)].load() : 0;
}

bool CPostingNetEvents::PostCard(int seat, CCard card, int value)
{
    auto* e = new CNetMoveEvent(NetEvent::Card, seat);
    e->card = card;
    e->value = value;
    return PostCounted(m_receiver, seat, e);
}

bool CPostingNetEvents::PostReady(int seat)
{
    return PostCounted(m_receiver, seat, new CNetMoveEvent(NetEvent::Ready, seat));
}

bool CPostingNetEvents::PostThreeCards(int seat, int giver, const CCard cards[3])
{
    // The cards are copied into the event, so the caller's array need not outlive this call.
    auto* e = new CNetMoveEvent(NetEvent::ThreeCards, seat);
    e->value = giver;
    std::copy(cards, cards + 3, e->cards.begin());
    return PostCounted(m_receiver, seat, e);
}

bool CPostingNetEvents::PostChoice(int seat, int first, int second)
{
    auto* e = new CNetMoveEvent(NetEvent::Choice, seat);
    e->value = first;
    e->second = second;
    return PostCounted(m_receiver, seat, e);
}

void CPostingNetEvents::PostSeatLost(int seat)
{
    // The link's last word: never refused.
    Post(m_receiver, new CNetMoveEvent(NetEvent::SeatLost, seat));
}

bool CPostingNetEvents::PostChatLine(const std::string& name, const std::string& text)
{
    // No chat window: the line is dropped.
    QObject* chat = m_chatReceiver;
    // Returns true because a dropped line is not a refusal, which would cost the sender its link.
    if (!chat)
        return true;
    // Counted in slot 0, while the event itself keeps seat -1.
    return PostCounted(
        chat, 0, new CChatLineEvent(QString::fromStdString(name), QString::fromStdString(text)));
}

bool CPostingNetEvents::PostSeatChatLine(int seat, const std::string& name, const std::string& text)
{
    // Read once, so the test and the post use the same pointer even if it is cleared in between.
    QObject* chat = m_chatReceiver;
    if (!chat)
        return true;
    return PostCounted(
        chat, seat,
        new CChatLineEvent(QString::fromStdString(name), QString::fromStdString(text), seat));
}

void CPostingNetEvents::PostBadFrame(int seat, const std::string& why)
{
    const size_t i = static_cast<size_t>(seat >= 0 && seat < 4 ? seat : 0);
    // exchange returns the old flag, so only the first damaged frame logs, even if two threads
    // report together.
    if (!m_badFrameNoted[i].exchange(true))
        qWarning("Dropping damaged frames from seat %d: %s", seat, why.c_str());
}

void CPostingNetEvents::LinkStarted(int seat)
{
    if (seat >= 0 && seat < 4)
        m_badFrameNoted[static_cast<size_t>(seat)] = false;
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
    // The sessions close first, so what they report while closing still finds a receiver.
    g_coordinatorSession.CloseAll();
    g_guestSession.Disconnect();
    g_netEvents.SetReceiver(nullptr);
    g_netEvents.SetChatReceiver(nullptr);
}

void PostNetJoined(QObject* frame)
{
    // Bypasses the counters and the stored receiver; the frame gets it later, from its event loop.
    QCoreApplication::postEvent(frame, new QEvent(NetEvent::Joined));
}
