#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <netinet/in.h>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "net/Link.h"
#include "net/NetMessage.h"

constexpr uint16_t kLinkPort = 5845;
constexpr uint16_t kDiscoveryPort = 54806;
constexpr int kConnectTimeoutMs = 5000;
// How long Close lets frames already queued leave before it cuts the connection.
constexpr int kCloseFlushMs = 1000;

// A TCP link. The coordinator opens one to each guest; a guest's listener becomes one
// when it accepts. Frames are assembled from partial reads; sending goes through a queue
// drained by the link's own writer thread, so the caller never waits on the network.
class CSocketLink : public CLink
{
public:
    CSocketLink();
    ~CSocketLink() override;
    CSocketLink(const CSocketLink&) = delete;
    CSocketLink& operator=(const CSocketLink&) = delete;

    // Coordinator side: connects to a guest, waiting at most timeoutMs.
    bool Open(const std::string& address, uint16_t port = kLinkPort,
              int timeoutMs = kConnectTimeoutMs);

    int Read(void* frame, int size) override;
    int Write(const void* message, int length) override;
    void Shutdown() override;
    void Close() override;
    void Break(int error, const std::string& why) override;

    // The peer's IPv4 address as text, once connected.
    std::string PeerAddress() const;

protected:
    // Takes a connected socket: starts the writer, marks the link connected.
    void Attach(int socket, const sockaddr_in& peer);
    bool WaitReadable(int fd, int timeoutMs);

    int m_dataSocket = -1;
    int m_cancelFd = -1; // eventfd: readable once the link is shut down
    sockaddr_in m_peer{};

private:
    void WriterLoop();

    std::mutex m_sendMutex;
    std::condition_variable m_sendReady;
    std::deque<NetFrame> m_sendQueue;
    bool m_stopWriter = false;
    bool m_writerDone = false;
    std::condition_variable m_writerFinished;
    std::thread m_writer;
    std::atomic<bool> m_shutDown{false};
};

// Guest side: listens for the coordinator and, after Accept, is the guest's link.
class CSocketListener : public CSocketLink, public CListener
{
public:
    CSocketListener() = default;
    ~CSocketListener() override;

    // Binds and listens; false with the error stored when the port is taken.
    bool Open(const std::string& bindAddress = "0.0.0.0", uint16_t port = kLinkPort);
    // With a greeting set, Accept sends it to each peer that connects and takes the peer
    // only when it is still there settleMs later; one that hangs up (a port scan) is
    // dropped and the wait goes on.
    void SetGreeting(const NetFrame& greeting, int settleMs);
    bool Accept() override;
    bool CancelAccept() override;
    void Close() override;
    // The port actually bound (useful when 0 was asked for).
    uint16_t BoundPort() const { return m_boundPort; }

private:
    int m_listenSocket = -1;
    int m_acceptCancelFd = -1;
    std::atomic<int> m_acceptState{0}; // 0 idle or cancelled, 1 accepting, 2 accepted
    uint16_t m_boundPort = 0;
    bool m_hasGreeting = false;
    NetFrame m_greeting{};
    int m_settleMs = 0;

    // 1 the peer took the greeting and stayed, 0 it went away, -1 the wait was cancelled.
    int Greet(int socket);
};

// One answer to the coordinator's discovery broadcast.
struct DiscoveryRecord
{
    std::string name; // at most 39 characters
    std::string address;
};

constexpr int kMaxDiscoveryRecords = 1000;
constexpr int kDiscoveryDatagramSize = 256;

// Where a discovery request goes: the limited broadcast address and the broadcast address
// of every interface that is up (a network without a default route refuses the former).
std::vector<std::string> DiscoveryBroadcastTargets();

// Coordinator: sends one request to each target (empty: DiscoveryBroadcastTargets()) and
// collects answers for windowMs. cancelFd, when not -1, is an eventfd that ends the
// collection early. Fails with the error number in *error when the socket cannot be made
// or no request could be sent at all.
bool RunDiscovery(std::vector<DiscoveryRecord>& records, int* error,
                  const std::vector<std::string>& targets = {}, uint16_t port = kDiscoveryPort,
                  int windowMs = 3000, int cancelFd = -1,
                  const std::string& bindAddress = "0.0.0.0");

// When each sender of discovery requests was last answered: at most one answer an interval
// to any address, so forged requests cannot turn the responder into an amplifier. Remembers
// up to a fixed number of senders; a sender beyond them waits until the oldest expires. A
// request costs the same however full the table is (a forged-source flood keeps it full),
// and the table's hash is salted, so chosen addresses cannot pile into one bucket.
class CAnswerLimiter
{
public:
    using Clock = std::chrono::steady_clock;
    static constexpr size_t kMaxRememberedSenders = 4096;

    explicit CAnswerLimiter(size_t capacity = kMaxRememberedSenders);
    void SetInterval(std::chrono::milliseconds interval) { m_interval = interval; }
    // True (and the answer remembered) when sender may be answered at now; now never goes
    // back between calls.
    bool MayAnswer(uint32_t sender, Clock::time_point now);
    void Clear();
    size_t Remembered() const { return m_last.size(); }

private:
    struct SaltedHash
    {
        uint64_t salt;
        size_t operator()(uint32_t key) const;
    };

    size_t m_capacity;
    std::chrono::milliseconds m_interval{1000};
    std::unordered_map<uint32_t, Clock::time_point, SaltedHash> m_last;
    // The same answers in the order given, oldest first: what expires is at the front.
    std::deque<std::pair<uint32_t, Clock::time_point>> m_order;
};

// Guest: answers discovery requests with the player's name while listening.
class CDiscoveryResponder
{
public:
    ~CDiscoveryResponder() { Stop(); }
    // Binds the discovery port and starts answering; false with *error when it is taken.
    bool Start(const std::string& playerName, int* error,
               const std::string& bindAddress = "0.0.0.0", uint16_t port = kDiscoveryPort);
    // The least time between two answers to one sender (one second unless set).
    void SetAnswerInterval(std::chrono::milliseconds interval) { m_limiter.SetInterval(interval); }
    // Stops answering, closes the socket and joins the thread.
    void Stop();
    bool IsRunning() const { return m_thread.joinable(); }

private:
    void Loop();

    std::string m_name;
    CAnswerLimiter m_limiter;
    int m_socket = -1;
    int m_cancelFd = -1;
    std::thread m_thread;
};

// A request is a datagram of exactly the request size; its content carries nothing.
bool IsDiscoveryRequest(const uint8_t* data, size_t size);
// The answer: the player's name, NUL-terminated, at the start of a request-sized datagram.
std::vector<uint8_t> MakeDiscoveryAnswer(const std::string& playerName);
// The name an answer begins with, cut to 39 bytes; false for an empty datagram.
bool ParseDiscoveryAnswer(const uint8_t* data, size_t size, std::string& name);
