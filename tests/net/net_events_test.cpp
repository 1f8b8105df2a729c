#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <thread>

#include "net/NetEvents.h"
#include "net/QueuePump.h"

namespace {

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
        const CCard three[3] = {CCard(0, 0), CCard(0, 1), CCard(0, 2)};
        events.PostThreeCards(1, 1, three);
        events.PostSeatLost(3);
        events.PostChatLine("Ann", "dropped: no chat window yet");
    });
    reader.join();
    events.SetChatReceiver(&chat);
    events.PostChatLine("Ann", "<b>hi</b>");
    QCoreApplication::sendPostedEvents();
    const std::vector<std::pair<int, int>> expected = {
        {5000, 2}, {5003, 3}, {5001, 1}, {5002, 1}, {5004, 3}};
    EXPECT_EQ(frame.seen, expected);
    EXPECT_EQ(frame.card, CCard(kSpades, kQueen));
    EXPECT_EQ(chat.chat, "Ann: <b>hi</b>");
    events.SetReceiver(nullptr);
    events.PostReady(1); // nobody to receive it: nothing happens
}

TEST(NetEvents, GuestReadersWaitWithTheWindowAlive)
{
    Receiver frame;
    InstallNetwork(&frame);
    bool painted = false;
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
    coordinator.join();
    CloseNetwork();
}

} // namespace
