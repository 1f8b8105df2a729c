#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <future>
#include <map>
#include <netinet/in.h>
#include <poll.h>
#include <sched.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "net/SocketLink.h"

namespace {

using namespace std::chrono_literals;

// A guest listening on a free loopback port, accepted in the background.
struct ListeningGuest
{
    CSocketListener listener;
    std::future<bool> accepted;

    explicit ListeningGuest(const char* address = "127.0.0.1")
    {
        EXPECT_TRUE(listener.Open(address, 0));
        accepted = std::async(std::launch::async, [this] { return listener.Accept(); });
    }
};

int RawConnect(uint16_t port)
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(port);
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    EXPECT_EQ(::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    return s;
}

TEST(SocketLink, ShortMessageTravelsAsAWholeFrame)
{
    ListeningGuest guest;
    CSocketLink coordinator;
    ASSERT_TRUE(coordinator.Open("127.0.0.1", guest.listener.BoundPort()));
    ASSERT_TRUE(guest.accepted.get());
    uint8_t message[24] = {4, 0, 0, 0};
    message[12] = 3;
    message[16] = 10;
    EXPECT_EQ(coordinator.Write(message, 24), 128);
    uint8_t frame[128];
    std::memset(frame, 0xAA, sizeof frame);
    ASSERT_EQ(guest.listener.Read(frame, 128), 128);
    EXPECT_EQ(frame[0], 4);
    EXPECT_EQ(frame[12], 3);
    EXPECT_EQ(frame[16], 10);
    for (int i = 24; i < 128; ++i)
        EXPECT_EQ(frame[i], 0);
}

TEST(SocketLink, FramesAreAssembledFromAnyChunks)
{
    for (size_t chunk : {size_t(1), size_t(50), size_t(77)}) {
        ListeningGuest guest;
        const int raw = RawConnect(guest.listener.BoundPort());
        ASSERT_TRUE(guest.accepted.get());
        uint8_t frames[256];
        for (int i = 0; i < 256; ++i)
            frames[i] = static_cast<uint8_t>(i);
        std::thread writer([&] {
            for (size_t sent = 0; sent < sizeof frames; sent += chunk) {
                ::send(raw, frames + sent, std::min(chunk, sizeof frames - sent), MSG_NOSIGNAL);
                std::this_thread::sleep_for(1ms);
            }
        });
        uint8_t frame[128];
        ASSERT_EQ(guest.listener.Read(frame, 128), 128) << chunk;
        EXPECT_EQ(std::memcmp(frame, frames, 128), 0) << chunk;
        ASSERT_EQ(guest.listener.Read(frame, 128), 128) << chunk;
        EXPECT_EQ(std::memcmp(frame, frames + 128, 128), 0) << chunk;
        writer.join();
        ::close(raw);
    }
}

TEST(SocketLink, PeerClosingMidFrameEndsTheRead)
{
    ListeningGuest guest;
    const int raw = RawConnect(guest.listener.BoundPort());
    ASSERT_TRUE(guest.accepted.get());
    uint8_t half[60] = {1};
    ::send(raw, half, sizeof half, MSG_NOSIGNAL);
    ::close(raw);
    uint8_t frame[128];
    EXPECT_EQ(guest.listener.Read(frame, 128), 0);
    EXPECT_FALSE(guest.listener.IsConnected());
    EXPECT_FALSE(guest.listener.ClosedLocally());
    // Writing to a link whose peer went away must not raise SIGPIPE.
    for (int i = 0; i < 50; ++i)
        guest.listener.Write(frame, 128);
    std::this_thread::sleep_for(20ms);
}

TEST(SocketLink, ShutdownEndsABlockedReadPromptly)
{
    ListeningGuest guest;
    CSocketLink coordinator;
    ASSERT_TRUE(coordinator.Open("127.0.0.1", guest.listener.BoundPort()));
    ASSERT_TRUE(guest.accepted.get());
    std::atomic<int> result{-1};
    std::thread reader([&] {
        uint8_t frame[128];
        result = guest.listener.Read(frame, 128);
    });
    std::this_thread::sleep_for(20ms);
    const auto start = std::chrono::steady_clock::now();
    guest.listener.Shutdown();
    reader.join();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(guest.listener.ClosedLocally());
}

TEST(SocketLink, CloseReturnsPromptlyWhenThePeerHasStoppedReading)
{
    ListeningGuest guest; // accepts, then never reads
    CSocketLink coordinator;
    ASSERT_TRUE(coordinator.Open("127.0.0.1", guest.listener.BoundPort()));
    ASSERT_TRUE(guest.accepted.get());
    uint8_t frame[128] = {4};
    for (int i = 0; i < 100000; ++i)
        coordinator.Write(frame, 128);
    auto closing = std::async(std::launch::async, [&] { coordinator.Close(); });
    const bool prompt = closing.wait_for(5s) == std::future_status::ready;
    if (!prompt)
        guest.listener.Close(); // free the stuck writer so the test can end
    closing.get();
    EXPECT_TRUE(prompt);
    EXPECT_FALSE(coordinator.IsConnected());
}

// A peer that stops reading while we keep sending: what waits to leave stays bounded, and
// the link fails as a broken one would (its reader sees the end, not a local close).
TEST(SocketLink, ANonReadingPeerBreaksTheLinkOnceItsSendQueueIsFull)
{
    ListeningGuest guest;
    CSocketLink coordinator;
    ASSERT_TRUE(coordinator.Open("127.0.0.1", guest.listener.BoundPort()));
    ASSERT_TRUE(guest.accepted.get());
    auto reading = std::async(std::launch::async, [&] {
        uint8_t in[128];
        return coordinator.Read(in, 128);
    });
    const uint8_t frame[128] = {27};
    // The kernel's buffers take their share first; past them only the queue is left.
    constexpr int kMostFrames = 1000000;
    int taken = 0;
    while (taken < kMostFrames && coordinator.Write(frame, 128) == 128)
        ++taken;
    EXPECT_LT(taken, kMostFrames) << taken;
    EXPECT_GE(taken, kMaxQueuedFrames);
    EXPECT_EQ(coordinator.Write(frame, 128), 0);
    EXPECT_FALSE(coordinator.IsConnected());
    EXPECT_EQ(coordinator.LastError(), ENOBUFS);
    EXPECT_EQ(reading.get(), 0);
    EXPECT_FALSE(coordinator.ClosedLocally());
    // The peer sees its end once it reads what got through.
    uint8_t in[128];
    int read = 0;
    while (guest.listener.Read(in, 128) == 128)
        ++read;
    EXPECT_LE(read, taken);
}

TEST(SocketLink, PeerResetUnderLoadRecordsOneErrorSafely)
{
    // The reader and the writer both fail when the peer resets; the error they store is
    // read meanwhile from a third thread (the case is for the thread sanitizer).
    for (int round = 0; round < 5; ++round) {
        const int listenFd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ASSERT_EQ(::bind(listenFd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
        ASSERT_EQ(::listen(listenFd, 1), 0);
        socklen_t len = sizeof a;
        ::getsockname(listenFd, reinterpret_cast<sockaddr*>(&a), &len);
        CSocketLink coordinator;
        ASSERT_TRUE(coordinator.Open("127.0.0.1", ntohs(a.sin_port)));
        const int peer = ::accept(listenFd, nullptr, nullptr);
        ASSERT_GE(peer, 0);
        std::atomic<bool> stop{false};
        std::thread reader([&] {
            uint8_t in[128];
            while (coordinator.Read(in, 128) > 0) {
            }
        });
        std::thread watcher([&] {
            while (!stop)
                (void)coordinator.LastErrorText().size();
        });
        uint8_t frame[128] = {4};
        for (int i = 0; i < 2000; ++i)
            coordinator.Write(frame, 128);
        // A reset rather than an orderly end.
        const linger hard{1, 0};
        ::setsockopt(peer, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
        ::close(peer);
        for (int i = 0; i < 2000 && coordinator.IsConnected(); ++i)
            coordinator.Write(frame, 128);
        reader.join();
        stop = true;
        watcher.join();
        EXPECT_FALSE(coordinator.IsConnected());
        EXPECT_FALSE(coordinator.LastErrorText().empty());
        coordinator.Close();
        ::close(listenFd);
    }
}

TEST(SocketListener, CancelEndsAcceptAndPortIsFreeAgain)
{
    CSocketListener first;
    ASSERT_TRUE(first.Open("127.0.0.1", 0));
    const uint16_t port = first.BoundPort();
    CSocketListener second;
    EXPECT_FALSE(second.Open("127.0.0.1", port)); // a second listener cannot bind
    EXPECT_NE(second.LastError(), 0);

    auto accepted = std::async(std::launch::async, [&] { return first.Accept(); });
    std::this_thread::sleep_for(20ms);
    const auto start = std::chrono::steady_clock::now();
    first.CancelAccept();
    EXPECT_FALSE(accepted.get());
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    first.Close();

    CSocketListener again;
    EXPECT_TRUE(again.Open("127.0.0.1", port));
}

TEST(SocketListener, OnlyAPeerThatTakesTheGreetingBecomesTheLink)
{
    CSocketListener listener;
    ASSERT_TRUE(listener.Open("127.0.0.1", 0));
    const uint16_t port = listener.BoundPort();
    NetFrame hello{};
    hello[0] = 1;
    hello[12] = 'G';
    listener.SetGreeting(hello, 200);
    auto accepted = std::async(std::launch::async, [&] { return listener.Accept(); });

    // A scan connects and hangs up at once, with an orderly end and with a reset.
    ::close(RawConnect(port));
    const int reset = RawConnect(port);
    const linger hard{1, 0};
    ::setsockopt(reset, SOL_SOCKET, SO_LINGER, &hard, sizeof hard);
    ::close(reset);
    EXPECT_EQ(accepted.wait_for(600ms), std::future_status::timeout);

    CSocketLink coordinator;
    ASSERT_TRUE(coordinator.Open("127.0.0.1", port));
    ASSERT_TRUE(accepted.get());
    uint8_t frame[128];
    ASSERT_EQ(coordinator.Read(frame, 128), 128);
    EXPECT_EQ(frame[0], 1);
    EXPECT_EQ(frame[12], 'G');

    // Linked: the port takes no more connections.
    CSocketLink late;
    EXPECT_FALSE(late.Open("127.0.0.1", port, 500));
    // The link itself works both ways.
    uint8_t go[12] = {6};
    coordinator.Write(go, 12);
    ASSERT_EQ(listener.Read(frame, 128), 128);
    EXPECT_EQ(frame[0], 6);
}

TEST(SocketLink, ConnectingToNobodyFailsWithAnError)
{
    CSocketListener closed;
    ASSERT_TRUE(closed.Open("127.0.0.1", 0));
    const uint16_t port = closed.BoundPort();
    closed.Close();
    CSocketLink link;
    EXPECT_FALSE(link.Open("127.0.0.1", port, 500));
    EXPECT_EQ(link.LastErrorText(), "connect failed");
    EXPECT_NE(link.LastError(), 0);
    EXPECT_FALSE(link.Open("not an address", port, 500));
}

TEST(Discovery, ThreeRespondersAnswerWithTheirNames)
{
    // Each responder on its own loopback address; the request goes to each of them.
    CDiscoveryResponder responders[3];
    const char* addresses[3] = {"127.0.0.2", "127.0.0.3", "127.0.0.4"};
    const std::string names[3] = {"Ann", std::string(60, 'L'), "Cy"};
    const uint16_t port = 40000 + static_cast<uint16_t>(::getpid() % 20000);
    for (int i = 0; i < 3; ++i) {
        int error = 0;
        ASSERT_TRUE(responders[i].Start(names[i], &error, addresses[i], port)) << error;
    }
    // A stray datagram on the port gets no answer and does not stop the responder.
    {
        const int s = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, "127.0.0.2", &a.sin_addr);
        const char junk[] = "hello?";
        ::sendto(s, junk, sizeof junk, 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::close(s);
    }
    std::vector<DiscoveryRecord> records;
    int error = -1;
    ASSERT_TRUE(RunDiscovery(records, &error, {addresses[0], addresses[1], addresses[2]}, port, 300,
                             -1, "127.0.0.1"));
    EXPECT_EQ(error, 0);
    ASSERT_EQ(records.size(), 3u);
    std::map<std::string, std::string> byAddress;
    for (const DiscoveryRecord& r : records)
        byAddress[r.address] = r.name;
    EXPECT_EQ(byAddress["127.0.0.2"], "Ann");
    EXPECT_EQ(byAddress["127.0.0.3"], std::string(39, 'L'));
    EXPECT_EQ(byAddress["127.0.0.4"], "Cy");

    // Once stopped, the port is free for the next Listen.
    for (CDiscoveryResponder& r : responders)
        r.Stop();
    CDiscoveryResponder next;
    ASSERT_TRUE(next.Start("Again", &error, addresses[0], port));
}

// A UDP socket on a loopback address, standing for a peer built to the datagram format.
struct UdpPeer
{
    int fd;
    explicit UdpPeer(const char* address, uint16_t port = 0)
    {
        fd = ::socket(AF_INET, SOCK_DGRAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &a.sin_addr);
        EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    }
    ~UdpPeer() { ::close(fd); }
    void SendTo(const char* address, uint16_t port, const std::vector<uint8_t>& data) const
    {
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_port = htons(port);
        ::inet_pton(AF_INET, address, &a.sin_addr);
        ::sendto(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
    }
    // The next datagram within waitMs, or nothing.
    std::vector<uint8_t> Receive(int waitMs, sockaddr_in* from = nullptr) const
    {
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, waitMs) != 1)
            return {};
        std::vector<uint8_t> data(2048);
        sockaddr_in f{};
        socklen_t len = sizeof f;
        const ssize_t n =
            ::recvfrom(fd, data.data(), data.size(), 0, reinterpret_cast<sockaddr*>(&f), &len);
        data.resize(n > 0 ? static_cast<size_t>(n) : 0);
        if (from)
            *from = f;
        return data;
    }
};

uint16_t DiscoveryTestPort(int offset)
{
    return static_cast<uint16_t>(40000 + (::getpid() + offset) % 20000);
}

TEST(Discovery, ResponderAnswersOnlyAFullRequestAndOnceASecondPerSender)
{
    const uint16_t port = DiscoveryTestPort(7);
    CDiscoveryResponder responder;
    int error = 0;
    ASSERT_TRUE(responder.Start("Dee", &error, "127.0.0.6", port)) << error;
    UdpPeer coordinator("127.0.0.7");

    // Short, long and forged-small requests get nothing.
    for (size_t size : {size_t(0), size_t(18), size_t(255), size_t(257)})
        coordinator.SendTo("127.0.0.6", port, std::vector<uint8_t>(size, 0));
    EXPECT_TRUE(coordinator.Receive(150).empty());

    // A full-size request, whatever it holds, gets one answer: the name and nothing else.
    coordinator.SendTo("127.0.0.6", port, std::vector<uint8_t>(256, 0x33));
    const std::vector<uint8_t> answer = coordinator.Receive(1000);
    ASSERT_EQ(answer.size(), 256u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(answer.data())), "Dee");
    for (size_t i = 3; i < answer.size(); ++i)
        EXPECT_EQ(answer[i], 0) << i;

    // A burst from the same sender is answered at most once a second.
    for (int i = 0; i < 50; ++i)
        coordinator.SendTo("127.0.0.6", port, std::vector<uint8_t>(256, 0));
    EXPECT_TRUE(coordinator.Receive(300).empty());
    // Another sender is answered meanwhile.
    UdpPeer other("127.0.0.8");
    other.SendTo("127.0.0.6", port, std::vector<uint8_t>(256, 0));
    EXPECT_EQ(other.Receive(1000).size(), 256u);
}

// The responder's memory of answered senders, on a clock the test steps.
TEST(Discovery, TheAnswerLimiterRemembersABoundedTableOfSenders)
{
    using Clock = CAnswerLimiter::Clock;
    CAnswerLimiter limiter(3);
    const Clock::time_point t0{};
    EXPECT_TRUE(limiter.MayAnswer(1, t0));
    EXPECT_FALSE(limiter.MayAnswer(1, t0 + 999ms)); // once a second per sender
    EXPECT_TRUE(limiter.MayAnswer(2, t0 + 100ms));
    EXPECT_TRUE(limiter.MayAnswer(3, t0 + 200ms));
    // Full, as under a flood from many addresses: a new sender waits for the oldest to go.
    EXPECT_FALSE(limiter.MayAnswer(4, t0 + 300ms));
    EXPECT_EQ(limiter.Remembered(), 3u);
    EXPECT_TRUE(limiter.MayAnswer(4, t0 + 1000ms));  // sender 1 has expired
    EXPECT_FALSE(limiter.MayAnswer(1, t0 + 1000ms)); // and the table is full again
    EXPECT_TRUE(limiter.MayAnswer(1, t0 + 1100ms));  // sender 2 has expired
    EXPECT_FALSE(limiter.MayAnswer(2, t0 + 1150ms));
    // Later senders 3 and 4 have gone too; 1 is still within its second.
    EXPECT_TRUE(limiter.MayAnswer(4, t0 + 2000ms));
    EXPECT_FALSE(limiter.MayAnswer(1, t0 + 2000ms));
    EXPECT_EQ(limiter.Remembered(), 2u);
    limiter.Clear();
    EXPECT_TRUE(limiter.MayAnswer(1, t0 + 2000ms));
}

TEST(Discovery, CoordinatorFindsAPeerThatSpeaksTheDatagramFormat)
{
    // The peer sees an empty request of 256 bytes and answers with its bare name.
    const uint16_t port = DiscoveryTestPort(11);
    UdpPeer guest("127.0.0.9", port);
    std::thread answering([&] {
        sockaddr_in from{};
        const std::vector<uint8_t> request = guest.Receive(2000, &from);
        EXPECT_EQ(request, std::vector<uint8_t>(256, 0));
        std::vector<uint8_t> answer(256, 0);
        std::memcpy(answer.data(), "Eve", 3);
        ::sendto(guest.fd, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                 sizeof from);
        const char shortAnswer[] = "Flo";
        ::sendto(guest.fd, shortAnswer, sizeof shortAnswer, 0, reinterpret_cast<sockaddr*>(&from),
                 sizeof from);
    });
    std::vector<DiscoveryRecord> records;
    int error = -1;
    ASSERT_TRUE(RunDiscovery(records, &error, {"127.0.0.9"}, port, 300, -1, "127.0.0.1"));
    answering.join();
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "Eve");
    EXPECT_EQ(records[0].address, "127.0.0.9");
    EXPECT_EQ(records[1].name, "Flo");
}

// Runs body in a child process inside a network namespace of its own, where a veth
// interface is up with 10.78.0.1/24 and there is no default route. The child's exit code
// is body's; 77 when the namespace cannot be made (not root).
int InFreshNetworkNamespace(const std::function<int()>& body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNET) != 0)
            ::_exit(77);
        const int setup =
            std::system("ip link set lo up && ip link add v0 type veth peer name v1 && "
                        "ip addr add 10.78.0.1/24 broadcast 10.78.0.255 dev v0 && "
                        "ip link set v0 up && ip link set v1 up");
        if (setup != 0)
            ::_exit(77);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 100;
}

TEST(Discovery, FindsPlayersOnANetworkWithoutADefaultRoute)
{
    const int result = InFreshNetworkNamespace([] {
        const uint16_t port = 54806;
        std::vector<DiscoveryRecord> records;
        int error = 0;
        // The limited broadcast alone is refused here.
        if (RunDiscovery(records, &error, {"255.255.255.255"}, port, 50, -1) ||
            error != ENETUNREACH)
            return 1;
        CDiscoveryResponder responder;
        if (!responder.Start("Gil", &error, "0.0.0.0", port))
            return 2;
        if (!RunDiscovery(records, &error, {}, port, 300, -1) || error != 0)
            return 3;
        if (records.size() != 1 || records[0].name != "Gil" || records[0].address != "10.78.0.1")
            return 4;
        return 0;
    });
    if (result == 77)
        GTEST_SKIP() << "needs root to make a network namespace";
    EXPECT_EQ(result, 0);
}

TEST(Discovery, CancelEndsTheCollectionEarly)
{
    const int cancel = ::eventfd(0, 0);
    const uint64_t one = 1;
    ASSERT_EQ(::write(cancel, &one, sizeof one), 8);
    std::vector<DiscoveryRecord> records;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(RunDiscovery(records, nullptr, {"127.0.0.5"}, 1, 3000, cancel, "127.0.0.1"));
    EXPECT_LT(std::chrono::steady_clock::now() - start, 100ms);
    EXPECT_TRUE(records.empty());
    ::close(cancel);
}

} // namespace
