/*
 * Moves fixed-size frames over TCP between a coordinator and its guests, and finds guests by UDP
 * broadcast. A connecting or accepting side hands its socket to Attach, which starts a writer
 * thread; from then on Write only queues, while Read blocks in the caller's thread. Blocking waits
 * for incoming data go through one poll helper that also watches an eventfd, so another thread can
 * end them by signalling it. A link is ended with Shutdown, which wakes the reader, and then
 * Close, which flushes, joins the writer and frees the socket. Discovery runs apart from the
 * links: one side broadcasts and collects names, the other answers at a limited rate.
 */
#include "net/SocketLink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <random>

namespace {

// Takes the descriptor by reference and leaves -1 behind, so a repeated call does nothing. Closing
// the old number twice could hit an unrelated descriptor that has since been given the same
// number.
void CloseFd(int& fd)
{
    if (fd >= 0) {
        ::close(fd);
        fd = -1;
    }
}

// Makes an eventfd readable. Nothing here reads the counter back, so the signal sticks: a wait
// that begins after it ends at once too.
void Signal(int fd)
{
    if (fd >= 0) {
        // An eventfd takes writes of exactly eight bytes. The result can be ignored, because a
        // write refused for a full counter means the descriptor is readable already.
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
    }
}

bool ParseAddress(const std::string& text, in_addr& out)
{
    return ::inet_pton(AF_INET, text.c_str(), &out) == 1;
}

// Waits until fd is ready for events or cancelFd is signalled. Returns 1 ready, 0 cancelled
// or timed out, -1 error.
int PollWithCancel(int fd, short events, int cancelFd, int timeoutMs)
{
    pollfd fds[2] = {{fd, events, 0}, {cancelFd, POLLIN, 0}};
    // Without a cancel descriptor only the first entry is polled, and the check of fds[1] below is
    // skipped with it.
    const nfds_t count = cancelFd >= 0 ? 2 : 1;
    for (;;) {
        const int n = ::poll(fds, count, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        // Cancellation is looked at first, so it wins when fd is ready at the same moment.
        if (count == 2 && (fds[1].revents & POLLIN))
            return 0;
        // Also reached when fd reports only an error or a hang-up, so 1 means that the next call
        // on fd will not block, not that it will succeed.
        return 1;
    }
}

constexpr size_t kDiscoveryNameBytes = 39;

} // namespace

CSocketLink::CSocketLink()
{
    // Lives as long as the object, not the connection: Close leaves it open and the destructor
    // frees it.
    m_cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
}

CSocketLink::~CSocketLink()
{
    // The qualified name states which Close runs, since a virtual call in a destructor does not
    // reach a derived class. After a listener's own destructor this is a second Close, which finds
    // no writer and no socket left.
    CSocketLink::Close();
    CloseFd(m_cancelFd);
}

bool CSocketLink::Open(const std::string& address, uint16_t port, int timeoutMs)
{
    sockaddr_in peer{};
    peer.sin_family = AF_INET;
    peer.sin_port = htons(port);
    if (!ParseAddress(address, peer.sin_addr)) {
        SetError(EINVAL, "connect failed");
        return false;
    }
    // Non-blocking, so that connect returns at once with EINPROGRESS and the wait can be limited
    // and cancelled; Attach turns blocking mode back on.
    int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (s < 0) {
        SetError(errno, "socket failed");
        return false;
    }
    int rc = ::connect(s, reinterpret_cast<sockaddr*>(&peer), sizeof peer);
    if (rc < 0 && errno == EINPROGRESS) {
        // Wait for the connection, the timeout or a shutdown, whichever comes first.
        const int ready = PollWithCancel(s, POLLOUT, m_cancelFd, timeoutMs);
        // Stays in place when the poll times out, is cancelled or fails, so those cases are all
        // reported as ETIMEDOUT. When the socket becomes writable, SO_ERROR replaces it with the
        // real outcome, 0 for a connection made.
        int soError = ETIMEDOUT;
        if (ready == 1) {
            socklen_t len = sizeof soError;
            ::getsockopt(s, SOL_SOCKET, SO_ERROR, &soError, &len);
        }
        rc = soError == 0 ? 0 : -1;
        // Put back into errno so that the failure branch below serves both an immediate refusal
        // and a late one.
        errno = soError;
    }
    if (rc < 0) {
        // Stored before the close, which may overwrite errno.
        SetError(errno, "connect failed");
        ::close(s);
        return false;
    }
    Attach(s, peer);
    return true;
}

void CSocketLink::Attach(int socket, const sockaddr_in& peer)
{
    // Blocking from here on: reads wait in poll with the cancel descriptor.
    const int flags = ::fcntl(socket, F_GETFL);
    ::fcntl(socket, F_SETFL, flags & ~O_NONBLOCK);
    const int one = 1;
    ::setsockopt(socket, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    // The writer reads these members, so they are set before its thread starts. The two writer
    // flags must be cleared here, or a writer would stop as soon as its queue ran empty.
    m_dataSocket = socket;
    m_peer = peer;
    m_shutDown = false;
    m_stopWriter = false;
    m_writerDone = false;
    m_connected = true;
    m_writer = std::thread(&CSocketLink::WriterLoop, this);
}

bool CSocketLink::WaitReadable(int fd, int timeoutMs)
{
    return PollWithCancel(fd, POLLIN, m_cancelFd, timeoutMs) == 1;
}

// Returns one whole frame or 0, never a part. TCP keeps no message borders, so the loop goes on
// until the frame is full: if the first recv brings 10 bytes, the next one asks for kNetFrameSize
// - 10 and stores them at out + 10. A larger size still yields a single frame.
int CSocketLink::Read(void* frame, int size)
{
    if (size < kNetFrameSize || m_dataSocket < 0)
        return 0;
    auto* out = static_cast<uint8_t*>(frame);
    int got = 0;
    while (got < kNetFrameSize) {
        // No time limit: a silent peer keeps the reader here until data, an end of stream or a
        // signal on m_cancelFd arrives.
        if (m_shutDown || !WaitReadable(m_dataSocket, -1))
            return 0;
        const ssize_t n = ::recv(m_dataSocket, out + got, kNetFrameSize - got, 0);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A peer's reset may already have been reported to the writer; an end of
            // stream after it must not wipe that error out.
            if (n < 0)
                SetError(errno, "connection ended");
            else if (LastError() == 0)
                SetError(0, "connection ended");
            m_connected = false;
            return 0;
        }
        got += static_cast<int>(n);
    }
    return kNetFrameSize;
}

// Success means queued, not delivered; a later send error shows up through LastError and a cleared
// m_connected.
int CSocketLink::Write(const void* message, int length)
{
    if (!m_connected || m_dataSocket < 0)
        return 0;
    // Zero-filled first, so a short message is padded with zeros, a long one is cut to the frame
    // size and a negative length copies nothing.
    NetFrame frame{};
    std::memcpy(frame.data(), message, std::min(std::max(length, 0), kNetFrameSize));
    {
        std::lock_guard<std::mutex> lock(m_sendMutex);
        // A peer that stops reading lets the queue grow up to this limit, and then the link is
        // given up. Break is called with m_sendMutex held, so it must not lock that mutex itself.
        if (static_cast<int>(m_sendQueue.size()) >= kMaxQueuedFrames) {
            m_sendQueue.clear();
            Break(ENOBUFS, "send queue full");
            return 0;
        }
        m_sendQueue.push_back(frame);
    }
    m_sendReady.notify_one();
    return kNetFrameSize;
}

void CSocketLink::Break(int error, const std::string& why)
{
    SetError(error, why);
    // Cleared before the socket is shut down: the writer's send then fails, sees the link already
    // marked as ended and leaves the stored reason alone.
    m_connected = false;
    m_shutDown = true;
    Signal(m_cancelFd);
    // Only shut down, not closed, because the reader and the writer may still be using the
    // descriptor. This also wakes a writer blocked in send.
    if (m_dataSocket >= 0)
        ::shutdown(m_dataSocket, SHUT_RDWR);
}

void CSocketLink::WriterLoop()
{
    // Reports the writer's end on whichever return is taken, so Close need not wait out its full
    // time after a failed send. It locks m_sendMutex, so no return may leave that lock held in a
    // scope outside this object's.
    struct Done
    {
        CSocketLink* link;
        ~Done()
        {
            {
                std::lock_guard<std::mutex> lock(link->m_sendMutex);
                link->m_writerDone = true;
            }
            link->m_writerFinished.notify_all();
        }
    } done{this};
    for (;;) {
        NetFrame frame;
        {
            std::unique_lock<std::mutex> lock(m_sendMutex);
            // A stop request alone does not end the loop: the thread returns only once the queue
            // is empty, so frames queued before Close still go out.
            m_sendReady.wait(lock, [this] { return m_stopWriter || !m_sendQueue.empty(); });
            if (m_sendQueue.empty())
                return;
            // Copied out so that the lock is free during send; otherwise Write would wait for the
            // network along with this thread.
            frame = m_sendQueue.front();
            m_sendQueue.pop_front();
        }
        size_t sent = 0;
        // send may take only part of a frame, and the rest must follow before the next frame
        // starts or the peer loses its alignment. MSG_NOSIGNAL turns a write to a closed
        // connection into an error instead of a SIGPIPE, which by default ends the process.
        while (sent < frame.size()) {
            const ssize_t n =
                ::send(m_dataSocket, frame.data() + sent, frame.size() - sent, MSG_NOSIGNAL);
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0) {
                // A link broken on purpose keeps the reason it was broken for.
                if (m_connected)
                    SetError(errno, "send failed");
                m_connected = false;
                std::lock_guard<std::mutex> lock(m_sendMutex);
                m_sendQueue.clear();
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }
}

// Ends reading only. The sending direction stays open and m_connected is not touched, so queued
// frames can still leave until Close.
void CSocketLink::Shutdown()
{
    m_closedLocally = true;
    m_shutDown = true;
    Signal(m_cancelFd);
    if (m_dataSocket >= 0)
        ::shutdown(m_dataSocket, SHUT_RD);
}

// Frees the descriptor that Read uses, so a reader thread should first be ended with Shutdown and
// joined. Calling it again is harmless.
void CSocketLink::Close()
{
    if (m_writer.joinable()) {
        // Let frames already queued leave (the last move, a quit), then stop; a peer that
        // has stopped reading gets a moment, then the connection is cut under the writer
        // so the user interface never waits on it.
        bool flushed;
        {
            std::unique_lock<std::mutex> lock(m_sendMutex);
            m_stopWriter = true;
            m_sendReady.notify_one();
            // The wait releases m_sendMutex, which lets the writer keep taking frames meanwhile.
            flushed = m_writerFinished.wait_for(lock, std::chrono::milliseconds(kCloseFlushMs),
                                                [this] { return m_writerDone; });
            // Both steps are needed to end a stuck writer: the empty queue gives it nothing more
            // to send, and the shutdown below frees it from the send it is blocked in.
            if (!flushed)
                m_sendQueue.clear();
        }
        if (!flushed && m_dataSocket >= 0)
            ::shutdown(m_dataSocket, SHUT_RDWR);
        // Must come before the descriptor is closed, as the writer would otherwise send on a
        // number that may already belong to something else.
        m_writer.join();
    }
    if (m_dataSocket >= 0) {
        Shutdown();
        ::shutdown(m_dataSocket, SHUT_RDWR);
        CloseFd(m_dataSocket);
    }
    m_connected = false;
}

std::string CSocketLink::PeerAddress() const
{
    char text[INET_ADDRSTRLEN] = {};
    ::inet_ntop(AF_INET, &m_peer.sin_addr, text, sizeof text);
    return text;
}

CSocketListener::~CSocketListener()
{
    CSocketListener::Close();
}

bool CSocketListener::Open(const std::string& bindAddress, uint16_t port)
{
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    if (!ParseAddress(bindAddress, local.sin_addr)) {
        SetError(EINVAL, "bind failed");
        return false;
    }
    m_listenSocket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenSocket < 0) {
        SetError(errno, "socket failed");
        return false;
    }
    const int one = 1;
    // Lets a new Listen bind while connections of an old game linger in TIME_WAIT; a
    // second live listener on the same port still fails to bind.
    ::setsockopt(m_listenSocket, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    if (::bind(m_listenSocket, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0 ||
        ::listen(m_listenSocket, 4) < 0) {
        SetError(errno, "bind failed");
        CloseFd(m_listenSocket);
        return false;
    }
    // Asks the system for the address in use, because with port 0 it picks a free port itself.
    sockaddr_in bound{};
    socklen_t len = sizeof bound;
    ::getsockname(m_listenSocket, reinterpret_cast<sockaddr*>(&bound), &len);
    m_boundPort = ntohs(bound.sin_port);
    m_acceptCancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    return true;
}

// Blocks until one peer is taken, the wait is cancelled or an error occurs. Peers that leave early
// do not end it; the loop waits for the next one.
bool CSocketListener::Accept()
{
    if (m_listenSocket < 0)
        return false;
    // This overwrites the 0 of a CancelAccept made just before, but that call's signal is still
    // pending on the eventfd, so the first poll returns cancelled all the same.
    m_acceptState = 1;
    for (;;) {
        const int ready = PollWithCancel(m_listenSocket, POLLIN, m_acceptCancelFd, -1);
        if (m_acceptState != 1 || ready != 1) {
            if (ready < 0)
                SetError(errno, "accept failed");
            m_acceptState = 0;
            return false;
        }
        sockaddr_in peer{};
        socklen_t len = sizeof peer;
        const int s =
            ::accept4(m_listenSocket, reinterpret_cast<sockaddr*>(&peer), &len, SOCK_CLOEXEC);
        if (s < 0) {
            // These concern a single attempt, such as a peer that gave up before it was accepted,
            // and leave the listening socket usable.
            if (errno == EINTR || errno == ECONNABORTED || errno == EAGAIN)
                continue;
            SetError(errno, "accept failed");
            m_acceptState = 0;
            return false;
        }
        // A cancel can arrive between the poll and accept4; the new connection is then dropped
        // instead of becoming the link.
        if (m_acceptState != 1) {
            ::close(s);
            return false;
        }
        if (m_hasGreeting) {
            const int greeted = Greet(s);
            if (greeted != 1) {
                ::close(s);
                // Only a cancelled wait ends Accept. With 0, just this peer is dropped and the
                // next one gets its turn.
                if (greeted < 0) {
                    m_acceptState = 0;
                    return false;
                }
                continue;
            }
        }
        Attach(s, peer);
        m_acceptState = 2;
        // Linked: nobody else may connect and sit unanswered in the backlog.
        CloseFd(m_listenSocket);
        return true;
    }
}

// To be called before Accept, which reads these plain members without a lock.
void CSocketListener::SetGreeting(const NetFrame& greeting, int settleMs)
{
    m_greeting = greeting;
    m_settleMs = settleMs;
    m_hasGreeting = true;
}

int CSocketListener::Greet(int socket)
{
    // Bounded: a peer that takes nothing is not a coordinator.
    const timeval sendLimit{1, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &sendLimit, sizeof sendLimit);
    size_t sent = 0;
    while (sent < m_greeting.size()) {
        const ssize_t n =
            ::send(socket, m_greeting.data() + sent, m_greeting.size() - sent, MSG_NOSIGNAL);
        if (n < 0 && errno == EINTR)
            continue;
        // Includes the send limit running out, which send reports as an error.
        if (n <= 0)
            return 0;
        sent += static_cast<size_t>(n);
    }
    // A zero time means no limit. The socket passes to the writer next, where a slow peer must not
    // make a send fail after one second.
    const timeval noLimit{0, 0};
    ::setsockopt(socket, SOL_SOCKET, SO_SNDTIMEO, &noLimit, sizeof noLimit);
    // A coordinator reads the greeting and stays; a frame it sends meanwhile (a chat line)
    // is left for the reader.
    pollfd fds[2] = {{socket, POLLRDHUP, 0}, {m_acceptCancelFd, POLLIN, 0}};
    for (;;) {
        const int n = ::poll(fds, 2, m_settleMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return 0;
        // Checked before the peer's state, so that a cancel is not mistaken for a peer that left
        // and answered with another wait.
        if ((fds[1].revents & POLLIN) || m_acceptState != 1)
            return -1;
        if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR))
            return 0;
        // Reached when m_settleMs passes without an event: poll returns 0, both revents are 0 and
        // the peer counts as having stayed.
        return 1;
    }
}

bool CSocketListener::CancelAccept()
{
    // The state goes to 0 before the signal, so the thread it wakes already finds the accept
    // cancelled.
    m_acceptState = 0;
    Signal(m_acceptCancelFd);
    return true;
}

void CSocketListener::Close()
{
    CancelAccept();
    CSocketLink::Close();
    CloseFd(m_listenSocket);
    CloseFd(m_acceptCancelFd);
}

bool IsDiscoveryRequest(const uint8_t* /*data*/, size_t size)
{
    return size == kDiscoveryDatagramSize;
}

std::vector<uint8_t> MakeDiscoveryAnswer(const std::string& playerName)
{
    std::vector<uint8_t> answer(kDiscoveryDatagramSize, 0);
    // Leaves at least one zero at the end as terminator: of a 300-byte name 255 bytes are copied,
    // and byte 255 stays 0.
    const size_t length = std::min<size_t>(playerName.size(), kDiscoveryDatagramSize - 1);
    std::memcpy(answer.data(), playerName.data(), length);
    return answer;
}

bool ParseDiscoveryAnswer(const uint8_t* data, size_t size, std::string& name)
{
    if (size == 0)
        return false;
    const void* zero = std::memchr(data, 0, size);
    // An answer without a terminator is accepted, and its whole size counts as the name.
    const size_t length =
        zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
    // The loop below looks at the first byte cut off. If a two-byte character fills bytes 38 and
    // 39, the cut at 39 leaves data[39], a continuation byte, outside; one byte is popped,
    // data[38] is a lead byte, and the name ends at 38 bytes.
    name.assign(reinterpret_cast<const char*>(data), std::min(length, kDiscoveryNameBytes));
    // Never cut a UTF-8 character in half.
    while (!name.empty() && length > kDiscoveryNameBytes &&
           (static_cast<uint8_t>(data[name.size()]) & 0xC0) == 0x80)
        name.pop_back();
    return true;
}

std::vector<std::string> DiscoveryBroadcastTargets()
{
    // Put in first, so there is a target even when the interfaces cannot be listed.
    std::vector<std::string> targets{"255.255.255.255"};
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0)
        return targets;
    for (const ifaddrs* i = list; i; i = i->ifa_next) {
        // An interface can be listed without an address, hence the null test. ifa_broadaddr shares
        // its storage with the point-to-point destination address, so it is a broadcast address
        // only when IFF_BROADCAST is set.
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_broadaddr ||
            !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_BROADCAST) ||
            (i->ifa_flags & IFF_LOOPBACK))
            continue;
        char text[INET_ADDRSTRLEN] = {};
        const auto* b = reinterpret_cast<const sockaddr_in*>(i->ifa_broadaddr);
        if (!::inet_ntop(AF_INET, &b->sin_addr, text, sizeof text))
            continue;
        if (std::find(targets.begin(), targets.end(), text) == targets.end())
            targets.emplace_back(text);
    }
    ::freeifaddrs(list);
    return targets;
}

bool RunDiscovery(std::vector<DiscoveryRecord>& records, int* error,
                  const std::vector<std::string>& targets, uint16_t port, int windowMs,
                  int cancelFd, const std::string& bindAddress)
{
    records.clear();
    int s = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in local{};
    // The port stays 0, so the system picks a free one. Answers find their way back because the
    // responder replies to the address and port a request came from.
    local.sin_family = AF_INET;
    const int one = 1;
    if (s < 0 || !ParseAddress(bindAddress, local.sin_addr) ||
        ::bind(s, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0 ||
        ::setsockopt(s, SOL_SOCKET, SO_BROADCAST, &one, sizeof one) < 0) {
        if (error)
            *error = errno ? errno : EINVAL;
        if (s >= 0)
            ::close(s);
        return false;
    }
    const uint8_t request[kDiscoveryDatagramSize] = {};
    // One refused target (the limited broadcast without a default route) does not end the
    // search while another request got out.
    int firstError = 0;
    bool anySent = false;
    for (const std::string& address : targets.empty() ? DiscoveryBroadcastTargets() : targets) {
        sockaddr_in target{};
        target.sin_family = AF_INET;
        target.sin_port = htons(port);
        if (ParseAddress(address, target.sin_addr) &&
            ::sendto(s, request, sizeof request, 0, reinterpret_cast<sockaddr*>(&target),
                     sizeof target) == static_cast<ssize_t>(sizeof request)) {
            anySent = true;
        } else if (!firstError) {
            firstError = errno ? errno : EINVAL;
        }
    }
    if (!anySent) {
        if (error)
            *error = firstError;
        ::close(s);
        return false;
    }
    // A fixed end point, with the rest worked out anew on each turn, keeps incoming answers from
    // stretching the window: with 3000 ms and an answer after 1200 ms, the next wait is at most
    // 1800 ms.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(windowMs);
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                              deadline - std::chrono::steady_clock::now())
                              .count();
        if (left <= 0 || PollWithCancel(s, POLLIN, cancelFd, static_cast<int>(left)) != 1)
            break;
        uint8_t answer[kDiscoveryDatagramSize + 1];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n =
            ::recvfrom(s, answer, sizeof answer, 0, reinterpret_cast<sockaddr*>(&from), &len);
        std::string name;
        if (n <= 0 || !ParseDiscoveryAnswer(answer, static_cast<size_t>(n), name))
            continue;
        // Once the list is full, further answers are still read and dropped until the window
        // closes.
        if (static_cast<int>(records.size()) >= kMaxDiscoveryRecords)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        ::inet_ntop(AF_INET, &from.sin_addr, text, sizeof text);
        // Records are not checked for duplicates; each accepted datagram adds one.
        records.push_back({name, text});
    }
    ::close(s);
    if (error)
        *error = 0;
    // An empty list is a success too: the search ran and nobody answered.
    return true;
}

// The salt is drawn once per limiter and stays with the map, since entries could not be found
// again under another one. Reserving the full capacity up front avoids rehashing while requests
// come in.
CAnswerLimiter::CAnswerLimiter(size_t capacity)
    : m_capacity(capacity), m_last(0, SaltedHash{std::random_device{}()})
{
    m_last.reserve(capacity);
}

size_t CAnswerLimiter::SaltedHash::operator()(uint32_t key) const
{
    // splitmix64 over the salted key.
    uint64_t z = key ^ salt;
    z += 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<size_t>(z ^ (z >> 31));
}

bool CAnswerLimiter::MayAnswer(uint32_t sender, Clock::time_point now)
{
    // Each remembered sender has exactly one entry in m_order: it is answered again only
    // after its entry has expired and left here.
    while (!m_order.empty() && now - m_order.front().second >= m_interval) {
        m_last.erase(m_order.front().first);
        m_order.pop_front();
    }
    if (m_last.count(sender) != 0 || m_last.size() >= m_capacity)
        return false; // answered lately, or a flood from many addresses: once it has passed
    m_last.emplace(sender, now);
    m_order.emplace_back(sender, now);
    return true;
}

void CAnswerLimiter::Clear()
{
    // Both containers hold the same senders and have to be emptied together.
    m_last.clear();
    m_order.clear();
}

bool CDiscoveryResponder::Start(const std::string& playerName, int* error,
                                const std::string& bindAddress, uint16_t port)
{
    // Ends an earlier run first, so Start can be called again with another name.
    Stop();
    sockaddr_in local{};
    local.sin_family = AF_INET;
    local.sin_port = htons(port);
    m_socket = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (m_socket < 0 || !ParseAddress(bindAddress, local.sin_addr) ||
        ::bind(m_socket, reinterpret_cast<sockaddr*>(&local), sizeof local) < 0) {
        // Read before CloseFd, which may change errno.
        if (error)
            *error = errno ? errno : EINVAL;
        CloseFd(m_socket);
        return false;
    }
    // The thread reads the name and uses the limiter without a lock, so both are prepared before
    // it starts.
    m_name = playerName;
    m_limiter.Clear();
    // A new eventfd for each run, as the one signalled by Stop would stay readable and end the new
    // loop at once.
    m_cancelFd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    m_thread = std::thread(&CDiscoveryResponder::Loop, this);
    return true;
}

void CDiscoveryResponder::Loop()
{
    const std::vector<uint8_t> answer = MakeDiscoveryAnswer(m_name);
    for (;;) {
        if (PollWithCancel(m_socket, POLLIN, m_cancelFd, -1) != 1)
            return;
        // One byte larger than a request, so that an oversized datagram, which recvfrom cuts to
        // the buffer, still shows a size of 257 and fails the check for exactly 256.
        uint8_t request[kDiscoveryDatagramSize + 1];
        sockaddr_in from{};
        socklen_t len = sizeof from;
        const ssize_t n = ::recvfrom(m_socket, request, sizeof request, 0,
                                     reinterpret_cast<sockaddr*>(&from), &len);
        if (n <= 0 || !IsDiscoveryRequest(request, static_cast<size_t>(n)) ||
            from.sin_family != AF_INET)
            continue;
        // Asked only after the datagram has passed as a request, so a malformed one does not use
        // up its sender's turn.
        if (!m_limiter.MayAnswer(from.sin_addr.s_addr, std::chrono::steady_clock::now()))
            continue;
        ::sendto(m_socket, answer.data(), answer.size(), 0, reinterpret_cast<sockaddr*>(&from),
                 len);
    }
}

void CDiscoveryResponder::Stop()
{
    // The thread polls both descriptors, so it is woken and joined before they are closed. Without
    // a running thread the closes find -1 and do nothing, which lets Start and the destructor call
    // this at any time.
    if (m_thread.joinable()) {
        Signal(m_cancelFd);
        m_thread.join();
    }
    CloseFd(m_socket);
    CloseFd(m_cancelFd);
}
