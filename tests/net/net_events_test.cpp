/*
 * Tests how network threads hand their events to the user interface thread. CPostingNetEvents
 * queues Qt events for a receiver, and they are delivered only when the receiver's thread serves
 * them, so the tests post first, serve, and then look at what was recorded. The cases cover the
 * order of events, the limit on events waiting per seat, and a blocking read that keeps the window
 * alive.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <thread>

#include "net/NetEvents.h"
#include "net/QueuePump.h"
#include "net/SocketLink.h"

namespace {

// Takes the place of the game window and the chat window and records what reaches it. Other events
// go on to QObject.
class Receiver : public QObject
{
public:
    std::vector<std::pair<int, int>> seen; // event type offset, seat
    CCard card;
    QString chat;

    bool event(QEvent* e) override
    {
        if (e->type() == NetEvent::ChatLine) {
            auto* line = static_cast<CChatLineEvent*>(e);
            chat = line->Name() + ": " + line->Text();
            return true;
        }
        // The cast is unchecked: it relies on the types from Card to SeatLost being consecutive
        // and all carried by CNetMoveEvent. Chat lines have another class and are handled before.
        if (e->type() >= NetEvent::Card && e->type() <= NetEvent::SeatLost) {
            auto* move = static_cast<CNetMoveEvent*>(e);
            seen.emplace_back(e->type() - QEvent::User, move->Seat());
            if (e->type() == NetEvent::Card)
                card = move->card;
            return true;
        }
        return QObject::event(e);
    }
};

TEST(NetEvents, ReaderThreadPostsReachTheFrameInOrder)
{
    Receiver frame;
    Receiver chat;
    CPostingNetEvents events;
    events.SetReceiver(&frame);
    std::thread reader([&] {
        events.PostCard(2, CCard(kSpades, kQueen), -1);
        events.PostChoice(3, 4, -1);
        events.PostReady(1);
        // This array is gone when the thread ends, before the event is served, so the event cannot
        // rely on it.
        const CCard three[3] = {CCard(0, 0), CCard(0, 1), CCard(0, 2)};
        events.PostThreeCards(1, 1, three);
        events.PostSeatLost(3);
        events.PostChatLine("Ann", "dropped: no chat window yet");
    });
    // Joined before the chat receiver is set, so the first chat line surely finds none.
    reader.join();
    events.SetChatReceiver(&chat);
    events.PostChatLine("Ann", "<b>hi</b>");
    QCoreApplication::sendPostedEvents();
    // The order is that of the posts, not of the type numbers: the choice for seat 3 (5003) comes
    // before the ready of seat 1 (5001).
    const std::vector<std::pair<int, int>> expected = {
        {5000, 2}, {5003, 3}, {5001, 1}, {5002, 1}, {5004, 3}};
    EXPECT_EQ(frame.seen, expected);
    EXPECT_EQ(frame.card, CCard(kSpades, kQueen));
    EXPECT_EQ(chat.chat, "Ann: <b>hi</b>");
    events.SetReceiver(nullptr);
    events.PostReady(1); // nobody to receive it: nothing happens
}

// A coordinator's seat reader on a raw guest that floods while the user interface does
// not look: the events waiting for it stay within the bound and the seat is lost; once the
// events are served their places are free again.
TEST(NetEvents, ALinkMayKeepOnlyABoundedNumberOfEventsWaiting)
{
    constexpr int kMax = CPostingNetEvents::kMaxWaitingEvents;
    Receiver frame;
    Receiver chat;
    CPostingNetEvents events;
    events.SetReceiver(&frame);
    events.SetChatReceiver(&chat);
    CCoordinatorSession coordinator;
    coordinator.SetEvents(&events);

    CSocketListener guest;
    // Port 0 lets the system pick a free port, which BoundPort() then tells.
    ASSERT_TRUE(guest.Open("127.0.0.26", 0));
    std::thread accept([&] { EXPECT_TRUE(guest.Accept()); });
    auto link = std::make_unique<CSocketLink>();
    ASSERT_TRUE(link->Open("127.0.0.26", guest.BoundPort()));
    accept.join();
    coordinator.StartSeatReader(2, std::move(link));
    const NetFrame line = EncodeNetMessage(MakeChat("Flo", "spam"));
    const NetFrame card = EncodeNetMessage(MakeCard(MSG_CARD, CCard(0, 0)));
    // Four times the limit is sent, cards and chat lines in turn, while no events are served here.
    for (int i = 0; i < 4 * kMax; ++i)
        guest.Write((i % 2 ? line : card).data(), kNetFrameSize);
    // The guest sees its link end, after no more frames than it sent.
    uint8_t in[kNetFrameSize];
    while (guest.Read(in, kNetFrameSize) == kNetFrameSize) {
    }
    coordinator.CloseAll();
    EXPECT_EQ(events.Waiting(2), kMax);
    EXPECT_EQ(events.Waiting(1), 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.Waiting(2), 0);
    ASSERT_FALSE(frame.seen.empty());
    EXPECT_EQ(frame.seen.back(), std::make_pair(5004, 2)); // lost once, last
    // Chat lines went to the other receiver. The extra one leaves room for the lost seat.
    EXPECT_LE(frame.seen.size(), static_cast<size_t>(kMax) + 1);
    // Served, the link may post again.
    EXPECT_TRUE(events.PostCard(2, CCard(0, 1), -1));
    // The card just posted is still waiting when the receivers are removed; its place must be
    // freed all the same.
    events.SetReceiver(nullptr);
    events.SetChatReceiver(nullptr);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(events.Waiting(2), 0);
}

TEST(NetEvents, GuestReadersWaitWithTheWindowAlive)
{
    Receiver frame;
    InstallNetwork(&frame);
    bool painted = false;
    // Nothing else here runs an event loop, so this fires only if the waiting read below serves
    // events. The frame comes after 40 ms, well after these 5.
    QTimer::singleShot(5, [&] { painted = true; });
    std::thread coordinator([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        const NetFrame f = EncodeNetMessage(MakeGameSelected(4));
        g_guestQueue.Put(f.data());
    });
    int kind = 0;
    EXPECT_EQ(g_remotePlayer.ReceiveGameSelected(&kind), 0);
    EXPECT_EQ(kind, 4);
    EXPECT_TRUE(painted);
    // The thread uses the global queue, so it must end before the network is closed.
    coordinator.join();
    CloseNetwork();
}

} // namespace
