#include <algorithm>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

#include "cards/Player.h"
#include "net/RemotePlayer.h"
#include "net/Sessions.h"
#include "net/SocketLink.h"

namespace {

using namespace std::chrono_literals;

// Records what the reader threads post, as the frame's event queue would.
class RecordingEvents : public INetEvents
{
public:
    struct Event
    {
        std::string kind;
        int seat;
        CCard card;
        int a;
        int b;
    };

    bool PostCard(int seat, CCard card, int value) override
    {
        return Add({"card", seat, card, value, 0});
    }
    bool PostReady(int seat) override { return Add({"ready", seat, {}, 0, 0}); }
    bool PostThreeCards(int seat, int giver, const CCard cards[3]) override
    {
        return Add({"three", seat, cards[0], giver, 0});
    }
    bool PostChoice(int seat, int first, int second) override
    {
        return Add({"choice", seat, {}, first, second});
    }
    void PostSeatLost(int seat) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back({"lost", seat, {}, 0, 0});
        m_ready.notify_all();
    }
    bool PostChatLine(const std::string& name, const std::string& text) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (Full())
            return false;
        m_chat.push_back(name + ": " + text);
        m_ready.notify_all();
        return true;
    }
    void PostBadFrame(int seat, const std::string&) override { Add({"bad", seat, {}, 0, 0}); }

    // Models a user interface that has stopped looking: at most room events and lines wait,
    // a post beyond them is refused (0: no limit).
    void SetRoom(size_t room)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_room = room;
    }
    size_t Posted()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.size() + m_chat.size();
    }

    // Waits, taking nothing, until a seat is lost; what was posted before it then. Nothing
    // is taken while the flood runs, so no room frees up and the count is the bound's.
    size_t PostedBeforeLost()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        auto isLost = [](const Event& e) { return e.kind == "lost"; };
        const bool lost = m_ready.wait_for(
            lock, 2s, [&] { return std::any_of(m_events.begin(), m_events.end(), isLost); });
        EXPECT_TRUE(lost);
        return m_events.size() + m_chat.size() - (lost ? 1 : 0);
    }

    Event Next()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        EXPECT_TRUE(m_ready.wait_for(lock, 2s, [this] { return !m_events.empty(); }));
        if (m_events.empty())
            return {"timeout", -1, {}, 0, 0};
        Event e = m_events.front();
        m_events.pop_front();
        return e;
    }
    std::string NextChat()
    {
        std::unique_lock<std::mutex> lock(m_mutex);
        EXPECT_TRUE(m_ready.wait_for(lock, 2s, [this] { return !m_chat.empty(); }));
        if (m_chat.empty())
            return "timeout";
        std::string line = m_chat.front();
        m_chat.pop_front();
        return line;
    }
    bool Quiet(std::chrono::milliseconds wait)
    {
        std::this_thread::sleep_for(wait);
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events.empty();
    }

private:
    bool Full() const { return m_room > 0 && m_events.size() + m_chat.size() >= m_room; }
    bool Add(const Event& e)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (Full())
            return false;
        m_events.push_back(e);
        m_ready.notify_all();
        return true;
    }
    size_t m_room = 0;
    std::mutex m_mutex;
    std::condition_variable m_ready;
    std::deque<Event> m_events;
    std::deque<std::string> m_chat;
};

// One coordinator and three guests in this process, linked over loopback.
struct Group
{
    RecordingEvents coordinatorEvents;
    CCoordinatorSession coordinator;
    CMessageQueue queues[3];
    RecordingEvents guestEvents[3];
    std::unique_ptr<CGuestSession> guests[3];
    std::unique_ptr<CRemotePlayer> readers[3];

    Group()
    {
        coordinator.SetEvents(&coordinatorEvents);
        for (int g = 0; g < 3; ++g) {
            auto listener = std::make_unique<CSocketListener>();
            const std::string address = "127.0.0." + std::to_string(10 + g);
            EXPECT_TRUE(listener->Open(address, 0));
            std::thread accept([&] { EXPECT_TRUE(listener->Accept()); });
            auto link = std::make_unique<CSocketLink>();
            EXPECT_TRUE(link->Open(address, listener->BoundPort()));
            accept.join();
            guests[g] = std::make_unique<CGuestSession>(queues[g]);
            guests[g]->SetEvents(&guestEvents[g]);
            guests[g]->Start(std::move(listener));
            coordinator.StartSeatReader(g + 1, std::move(link));
            readers[g] = std::make_unique<CRemotePlayer>(&queues[g]);
        }
    }
};

TEST(RemotePlayer, SeatRenumbering)
{
    CMessageQueue q;
    CRemotePlayer r(&q);
    ASSERT_TRUE(r.SetSeats(2, 4));
    EXPECT_EQ(r.ToLocalSeat(0), 2);
    EXPECT_EQ(r.ToLocalSeat(1), 3);
    EXPECT_EQ(r.ToLocalSeat(2), 0);
    EXPECT_EQ(r.ToLocalSeat(3), 1);
    EXPECT_EQ(r.ToLocalSeat(4), -1);
    EXPECT_EQ(r.ToLocalSeat(-1), -1);
    ASSERT_TRUE(r.SetSeats(1, 2));
    EXPECT_EQ(r.ToLocalSeat(1), 0);
    EXPECT_EQ(r.ToLocalSeat(0), 1);
    EXPECT_FALSE(r.SetSeats(0, 0));
    EXPECT_FALSE(r.SetSeats(-1, 4));
    EXPECT_FALSE(r.SetSeats(4, 4));
    EXPECT_EQ(r.GetPlayerCount(), 2); // refused calls change nothing
}

void PutFrame(CMessageQueue& q, const NetMessage& m)
{
    const NetFrame f = EncodeNetMessage(m);
    q.Put(f.data());
}

TEST(RemotePlayer, ReadersReturnTheTypeThatCameInstead)
{
    CMessageQueue q;
    CRemotePlayer r(&q);
    int hand[52];
    PutFrame(q, MakeEmpty(MSG_QUIT_GAME));
    EXPECT_EQ(r.ReceiveHand(hand), -MSG_QUIT_GAME);

    PutFrame(q, MakeEmpty(MSG_LINK_BROKEN));
    EXPECT_EQ(r.ReceivePlayAgain(), -MSG_LINK_BROKEN);
    PutFrame(q, MakeEmpty(MSG_GO));
    EXPECT_EQ(r.ReceivePlayAgain(), 0);
    PutFrame(q, MakePlayAgain(1));
    EXPECT_EQ(r.ReceivePlayAgain(), 1);

    // A seating with an empty third record: two players, seats 2 and 3 empty.
    PutFrame(q, MakeSeating({"Coord", 20, -1}, {"Guest", 21, 4}, 1));
    PutFrame(q, MakeSeating({"", -1, -1}, {"Ghost", 22, 5}, 1));
    SeatRecord seats[4];
    ASSERT_EQ(r.ReceiveSeating(seats), 0);
    EXPECT_EQ(r.GetPlayerCount(), 2);
    EXPECT_EQ(seats[0].name, "Guest");
    EXPECT_EQ(seats[1].name, "Coord");
    EXPECT_EQ(seats[2].playerId, -1);
    EXPECT_EQ(seats[3].playerId, -1);

    // A seating that puts this guest outside the seats in play is refused.
    PutFrame(q, MakeSeating({"Coord", 20, -1}, {"Guest", 21, 4}, 3));
    PutFrame(q, MakeSeating({"", -1, -1}, {"", -1, -1}, 3));
    EXPECT_EQ(r.ReceiveSeating(seats), MSG_BAD_FRAME);

    // A damaged frame is an error, never data.
    NetFrame bad = EncodeNetMessage(MakeCard(MSG_CARD, CCard(1, 1)));
    bad[12] = 9;
    q.Put(bad.data());
    CCard card;
    EXPECT_EQ(r.ReceiveCard(&card), MSG_BAD_FRAME);
}

TEST(Sessions, ACoordinatorAndThreeGuestsPlayOverLoopback)
{
    Group group;
    for (int g = 0; g < 3; ++g)
        EXPECT_TRUE(group.guests[g]->IsConnected());

    // Game, seating and hands reach every guest, seats in its own numbering.
    group.coordinator.SendGameSelected(4);
    SeatRecord seats[4] = {{"Coord", 20, -1}, {"Ann", 21, -1}, {"Bo", 22, -1}, {"Cy", 23, -1}};
    group.coordinator.SendSeating(seats, false);
    CPlayer hands[4];
    for (int s = 0; s < 4; ++s) {
        hands[s].AddCard(CCard(s, 12));
        group.coordinator.SendHand(s, hands[s]);
    }
    for (int g = 0; g < 3; ++g) {
        int kind = 0;
        ASSERT_EQ(group.readers[g]->ReceiveGameSelected(&kind), 0);
        EXPECT_EQ(kind, 4);
        SeatRecord local[4];
        ASSERT_EQ(group.readers[g]->ReceiveSeating(local), 0);
        EXPECT_EQ(local[0].name, seats[g + 1].name);
        EXPECT_EQ(local[(4 - (g + 1)) % 4].name, "Coord");
        for (int s = 0; s < 4; ++s) {
            int hand[52];
            const int seat = group.readers[g]->ReceiveHand(hand);
            EXPECT_EQ(seat, (4 + s - (g + 1)) % 4);
            EXPECT_EQ(hand[CCard(s, 12).Index()], 1);
        }
    }

    // A guest's move reaches the coordinator with the seat of its link.
    group.guests[1]->SendCard(CCard(kHearts, kTwo), -1);
    auto e = group.coordinatorEvents.Next();
    EXPECT_EQ(e.kind, "card");
    EXPECT_EQ(e.seat, 2);
    EXPECT_EQ(e.card, CCard(kHearts, kTwo));
    const CCard three[3] = {CCard(0, 1), CCard(0, 2), CCard(0, 3)};
    group.guests[2]->SendThreeCards(3, three);
    e = group.coordinatorEvents.Next();
    EXPECT_EQ(e.kind, "three");
    EXPECT_EQ(e.seat, 3);
    group.guests[0]->SendChoice(5, 2);
    e = group.coordinatorEvents.Next();
    EXPECT_EQ(e.kind, "choice");
    EXPECT_EQ(e.seat, 1);
    EXPECT_EQ(e.a, 5);
    EXPECT_EQ(e.b, 2);

    // The coordinator forwards it to everyone but the guest who played it.
    group.coordinator.SendCard(2, CCard(kHearts, kTwo), -1, false);
    group.coordinator.SendGo(2);
    for (int g : {0, 2}) {
        CCard card;
        ASSERT_EQ(group.readers[g]->ReceiveCard(&card), 0);
        EXPECT_EQ(card, CCard(kHearts, kTwo));
    }
    EXPECT_EQ(group.readers[1]->ReceiveTurn(), 0); // the GO, not its own card back

    // Chat goes both ways and never into the inbound queue.
    group.guests[0]->SendChat("Ann", "hi all");
    EXPECT_EQ(group.coordinatorEvents.NextChat(), "Ann: hi all");
    group.coordinator.SendChat("Coord", "welcome");
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(group.guestEvents[g].NextChat(), "Coord: welcome");
    EXPECT_EQ(group.queues[0].Count(), 0);

    // After the quit, a guest's move senders stay silent.
    group.coordinator.SendQuitGame();
    for (int i = 0; i < 200 && !group.guests[0]->IsQuitPending(); ++i)
        std::this_thread::sleep_for(2ms);
    ASSERT_TRUE(group.guests[0]->IsQuitPending());
    group.guests[0]->SendCard(CCard(0, 0), -1);
    EXPECT_TRUE(group.coordinatorEvents.Quiet(50ms));
    int kind;
    EXPECT_EQ(group.readers[0]->ReceiveGameSelected(&kind), MSG_QUIT_GAME);
}

TEST(Sessions, ACutLinkLosesTheSeatOnceAndBreaksTheGuestOnce)
{
    Group group;
    // The guest in seat 2 goes away without a word.
    group.guests[1].reset();
    auto e = group.coordinatorEvents.Next();
    EXPECT_EQ(e.kind, "lost");
    EXPECT_EQ(e.seat, 2);
    EXPECT_TRUE(group.coordinatorEvents.Quiet(50ms));

    // The coordinator goes away: every remaining guest reads exactly one broken link.
    group.coordinator.CloseAll();
    for (int g : {0, 2}) {
        int kind;
        EXPECT_EQ(group.readers[g]->ReceiveGameSelected(&kind), MSG_LINK_BROKEN);
        EXPECT_EQ(group.queues[g].Count(), 0);
    }
    EXPECT_TRUE(group.coordinatorEvents.Quiet(20ms)); // closing here loses no seat
    // Disconnecting afterwards adds nothing more.
    group.guests[0]->Disconnect();
    EXPECT_EQ(group.queues[0].Count(), 0);
}

TEST(Sessions, GuestClosingItselfReadsClosedLocally)
{
    Group group;
    group.guests[0]->Disconnect();
    int kind;
    EXPECT_EQ(group.readers[0]->ReceiveGameSelected(&kind), MSG_CLOSED_LOCALLY);
    EXPECT_FALSE(group.guests[0]->IsConnected());
    auto e = group.coordinatorEvents.Next();
    EXPECT_EQ(e.kind, "lost");
    EXPECT_EQ(e.seat, 1);
}

TEST(Sessions, ForgedFramesFromTheWireReachNoOne)
{
    // A coordinator that sends a local-only type or a damaged card: the guest reads bad
    // frames, in their place in the order, and the link stays up.
    CMessageQueue queue;
    CGuestSession guest(queue);
    auto listener = std::make_unique<CSocketListener>();
    ASSERT_TRUE(listener->Open("127.0.0.20", 0));
    std::thread accept([&] { EXPECT_TRUE(listener->Accept()); });
    CSocketLink coordinator;
    ASSERT_TRUE(coordinator.Open("127.0.0.20", listener->BoundPort()));
    accept.join();
    guest.Start(std::move(listener));
    CRemotePlayer reader(&queue);

    NetFrame forged = EncodeNetMessage(MakeEmpty(MSG_GO));
    forged[0] = MSG_LINK_BROKEN;
    coordinator.Write(forged.data(), kNetFrameSize);
    NetFrame badCard = EncodeNetMessage(MakeCard(MSG_CARD, CCard(1, 1)));
    badCard[16] = 40; // rank 40
    coordinator.Write(badCard.data(), kNetFrameSize);
    const NetFrame go = EncodeNetMessage(MakeEmpty(MSG_GO));
    coordinator.Write(go.data(), kNetFrameSize);

    int kind;
    EXPECT_EQ(reader.ReceiveGameSelected(&kind), MSG_BAD_FRAME);
    CCard card;
    EXPECT_EQ(reader.ReceiveCard(&card), MSG_BAD_FRAME);
    EXPECT_EQ(reader.ReceiveTurn(), 0);
    EXPECT_TRUE(guest.IsConnected());

    // From a guest: a damaged frame is dropped with a note, not posted as a move.
    Group group;
    const CCard twice[3] = {CCard(0, 0), CCard(0, 0), CCard(0, 1)};
    group.guests[0]->SendThreeCards(1, twice);
    auto e = group.coordinatorEvents.Next();
    EXPECT_EQ(e.kind, "bad");
    EXPECT_EQ(e.seat, 1);
}

} // namespace

namespace {

// A raw TCP peer on a loopback address, for sending bytes no link would send.
struct RawListener
{
    int listenFd = -1;
    uint16_t port = 0;
    explicit RawListener(const char* address)
    {
        listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        ::inet_pton(AF_INET, address, &a.sin_addr);
        EXPECT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        EXPECT_EQ(::listen(listenFd, 4), 0);
        socklen_t len = sizeof a;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
        port = ntohs(a.sin_port);
    }
    ~RawListener() { ::close(listenFd); }
};

int RawConnectTo(const char* address, uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    ::inet_pton(AF_INET, address, &a.sin_addr);
    EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return s;
}

// One stray byte, then good frames that now all arrive misaligned.
void SendStrayByteThenFrames(int fd, int frames)
{
    const uint8_t stray = 0x5A;
    ASSERT_EQ(::send(fd, &stray, 1, MSG_NOSIGNAL), 1);
    const NetFrame go = EncodeNetMessage(MakeEmpty(MSG_GO));
    for (int i = 0; i < frames; ++i)
        ::send(fd, go.data(), go.size(), MSG_NOSIGNAL);
}

// A guest session whose coordinator is a raw peer; returns the peer's socket.
int StartGuestOnRawCoordinator(CGuestSession& guest, const char* address)
{
    auto listener = std::make_unique<CSocketListener>();
    EXPECT_TRUE(listener->Open(address, 0));
    std::thread accept([&] { EXPECT_TRUE(listener->Accept()); });
    const int coordinator = RawConnectTo(address, listener->BoundPort());
    accept.join();
    guest.Start(std::move(listener));
    return coordinator;
}

// A coordinator's seat whose guest is a raw peer; returns the peer's socket.
int SeatRawGuest(CCoordinatorSession& coordinator, int seat, const RawListener& guest,
                 const char* address)
{
    auto link = std::make_unique<CSocketLink>();
    EXPECT_TRUE(link->Open(address, guest.port));
    const int peer = ::accept(guest.listenFd, nullptr, nullptr);
    EXPECT_GE(peer, 0);
    coordinator.StartSeatReader(seat, std::move(link));
    return peer;
}

TEST(Sessions, AStrayByteBreaksTheLinkAfterABoundedRunOfBadFrames)
{
    // On a guest: a few bad frames, then the usual broken link, and nothing after it.
    {
        CMessageQueue queue;
        CGuestSession guest(queue);
        const int coordinator = StartGuestOnRawCoordinator(guest, "127.0.0.22");
        CRemotePlayer reader(&queue);
        SendStrayByteThenFrames(coordinator, 3 * kMaxBadFrameRun);

        int bad = 0;
        int type = reader.ReceiveTurn();
        while (type == MSG_BAD_FRAME && bad < 3 * kMaxBadFrameRun - 1) {
            ++bad;
            type = reader.ReceiveTurn();
        }
        EXPECT_EQ(type, MSG_LINK_BROKEN);
        EXPECT_LT(bad, kMaxBadFrameRun);
        EXPECT_EQ(queue.Count(), 0);
        ::close(coordinator);
    }
    // On the coordinator: the seat is lost once, though the peer keeps its end open.
    {
        RecordingEvents events;
        CCoordinatorSession coordinator;
        coordinator.SetEvents(&events);
        RawListener guest("127.0.0.23");
        const int peer = SeatRawGuest(coordinator, 2, guest, "127.0.0.23");
        SendStrayByteThenFrames(peer, 3 * kMaxBadFrameRun);

        int bad = 0;
        auto e = events.Next();
        while (e.kind == "bad" && bad < 3 * kMaxBadFrameRun - 1) {
            ++bad;
            e = events.Next();
        }
        EXPECT_EQ(e.kind, "lost");
        EXPECT_EQ(e.seat, 2);
        EXPECT_LT(bad, kMaxBadFrameRun);
        EXPECT_TRUE(events.Quiet(50ms));
        coordinator.CloseAll();
        ::close(peer);
    }
}

} // namespace

namespace {

void SendFrames(int fd, const NetMessage& m, int count)
{
    const NetFrame frame = EncodeNetMessage(m);
    for (int i = 0; i < count; ++i)
        ::send(fd, frame.data(), frame.size(), MSG_NOSIGNAL);
}

// A peer that floods faster than the user interface looks (it has stopped looking here):
// what waits for the user interface stays bounded, and the link breaks as for bad frames.
TEST(Sessions, AFloodThatOutrunsTheUserInterfaceBreaksTheLink)
{
    constexpr size_t kRoom = 64;
    constexpr int kFlood = 40 * static_cast<int>(kRoom);
    // On the coordinator, chat lines or cards from a guest: the seat is lost once.
    for (const NetMessage& flood : {MakeChat("Fay", "spam"), MakeCard(MSG_CARD, CCard(0, 0))}) {
        RecordingEvents events;
        events.SetRoom(kRoom);
        CCoordinatorSession coordinator;
        coordinator.SetEvents(&events);
        RawListener guest("127.0.0.24");
        const int peer = SeatRawGuest(coordinator, 3, guest, "127.0.0.24");
        SendFrames(peer, flood, kFlood);

        // Lines and moves until the seat is lost: no more than the room.
        EXPECT_LE(events.PostedBeforeLost(), kRoom);
        RecordingEvents::Event lost = events.Next();
        while (lost.kind != "lost" && lost.kind != "timeout")
            lost = events.Next();
        EXPECT_EQ(lost.kind, "lost");
        EXPECT_EQ(lost.seat, 3);
        EXPECT_TRUE(events.Quiet(20ms)); // once, and nothing read after it
        coordinator.CloseAll();
        ::close(peer);
    }
    // On a guest, chat lines from the coordinator: the usual broken link, once.
    {
        CMessageQueue queue;
        CGuestSession guest(queue);
        RecordingEvents events;
        events.SetRoom(kRoom);
        guest.SetEvents(&events);
        const int coordinator = StartGuestOnRawCoordinator(guest, "127.0.0.25");
        CRemotePlayer reader(&queue);
        SendFrames(coordinator, MakeChat("Cy", "spam"), kFlood);

        int kind;
        EXPECT_EQ(reader.ReceiveGameSelected(&kind), MSG_LINK_BROKEN);
        EXPECT_EQ(events.Posted(), kRoom);
        EXPECT_EQ(queue.Count(), 0);
        ::close(coordinator);
    }
}

} // namespace
