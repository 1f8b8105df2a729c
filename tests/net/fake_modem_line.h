#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <mutex>
#include <poll.h>
#include <pty.h>
#include <string>
#include <sys/eventfd.h>
#include <termios.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace nettest {

// Two modems and the telephone line between them, on two pty pairs. Side 0 dials, side 1
// answers. In command mode each side answers AT commands; once connected the bytes pass
// to the other side through filter, which may change or drop them. As on a real line, the
// answering side hears RING again and again until it answers, so a call placed before it
// is ready (its port opening flushes, its set-up replies skip RING) is not lost.
class FakeLine
{
public:
    using Filter = std::function<void(int from, std::vector<uint8_t>& chunk)>;

    // cable: no modems, the two ports wired straight together.
    explicit FakeLine(bool cable = false)
    {
        for (Side& s : m_sides) {
            char name[128] = {};
            EXPECT_EQ(::openpty(&s.master, &s.slave, name, nullptr, nullptr), 0);
            termios tio{};
            ::tcgetattr(s.slave, &tio);
            ::cfmakeraw(&tio);
            ::tcsetattr(s.slave, TCSANOW, &tio);
            s.path = name;
            s.data = cable;
        }
        m_wake = ::eventfd(0, EFD_NONBLOCK);
        m_thread = std::thread(&FakeLine::Loop, this);
    }

    ~FakeLine()
    {
        m_stop = true;
        Wake();
        m_thread.join();
        for (Side& s : m_sides) {
            if (s.master >= 0)
                ::close(s.master);
            ::close(s.slave);
        }
        ::close(m_wake);
    }

    const char* Path(int side) const { return m_sides[side].path.c_str(); }

    // What the dialling modem says to ATDT instead of ringing the other side.
    void SetDialResult(const std::string& result)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_dialResult = result;
    }
    void SetSilent() { m_silent = true; }
    void SetFilter(Filter filter)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_filter = std::move(filter);
    }
    // Once the handshake is over the line carries nothing but frames: fn sees each whole
    // frame however the ports cut the bytes up, and returns false to drop it.
    using FrameFilter = std::function<bool(int from, uint8_t* frame)>;
    void SetFrameFilter(FrameFilter fn)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_frameFilter = std::move(fn);
        for (Side& s : m_sides)
            s.pending.clear();
    }
    std::vector<std::string> Commands(int side)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_sides[side].commands;
    }
    // Bytes straight to one side's port, as if from the line.
    void Inject(int side, const std::vector<uint8_t>& bytes)
    {
        [[maybe_unused]] ssize_t n = ::write(m_sides[side].master, bytes.data(), bytes.size());
    }
    // The carrier drops: both modems say so and stop carrying data.
    void DropCarrier()
    {
        m_dropCarrier = true;
        Wake();
    }
    // The device goes away under one side.
    void ClosePort(int side)
    {
        m_closeSide = side;
        Wake();
    }

private:
    struct Side
    {
        int master = -1;
        int slave = -1;
        std::string path;
        std::string line;
        bool data = false;
        bool autoAnswer = false;
        std::vector<std::string> commands;
        std::vector<uint8_t> pending; // the start of a frame not yet whole
    };

    void Wake()
    {
        const uint64_t one = 1;
        [[maybe_unused]] ssize_t n = ::write(m_wake, &one, sizeof one);
    }

    void Say(int side, const std::string& text)
    {
        const std::string line = "\r\n" + text + "\r\n";
        [[maybe_unused]] ssize_t n = ::write(m_sides[side].master, line.data(), line.size());
    }

    void Connect()
    {
        m_rings = 0;
        for (int side = 0; side < 2; ++side) {
            Say(side, "CONNECT 33600");
            m_sides[side].data = true;
        }
    }

    void HandleCommand(int side, const std::string& command)
    {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_sides[side].commands.push_back(command);
        }
        if (m_silent)
            return;
        if (side == 0)
            m_rings = 0; // a new command hangs up a call still ringing
        if (side == 0 && command.rfind("ATDT", 0) == 0) {
            std::string result;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                result = m_dialResult;
            }
            if (!result.empty()) {
                Say(0, result);
                return;
            }
            m_rings = kMaxRings;
            Ring();
            return;
        }
        if (side == 1 && command == "ATA") {
            Connect();
            return;
        }
        if (command == "ATS0=1")
            m_sides[side].autoAnswer = true;
        Say(side, "OK");
    }

    void Ring()
    {
        --m_rings;
        m_nextRing = std::chrono::steady_clock::now() + kRingEvery;
        Say(1, "RING");
        if (m_sides[1].autoAnswer)
            Connect();
    }

    void Loop()
    {
        while (!m_stop) {
            if (m_rings > 0 && std::chrono::steady_clock::now() >= m_nextRing)
                Ring();
            if (m_dropCarrier.exchange(false)) {
                m_rings = 0;
                for (int side = 0; side < 2; ++side) {
                    m_sides[side].data = false;
                    Say(side, "NO CARRIER");
                }
            }
            const int closing = m_closeSide.exchange(-1);
            if (closing >= 0) {
                ::close(m_sides[closing].master);
                ::close(m_sides[closing].slave);
                m_sides[closing].master = -1;
                m_sides[closing].slave = ::open("/dev/null", O_RDONLY);
            }
            pollfd fds[3] = {{m_sides[0].master, POLLIN, 0},
                             {m_sides[1].master, POLLIN, 0},
                             {m_wake, POLLIN, 0}};
            if (::poll(fds, 3, m_rings > 0 ? 10 : 100) <= 0)
                continue;
            if (fds[2].revents & POLLIN) {
                uint64_t v;
                [[maybe_unused]] ssize_t n = ::read(m_wake, &v, sizeof v);
            }
            for (int side = 0; side < 2; ++side) {
                if (!(fds[side].revents & POLLIN))
                    continue;
                std::vector<uint8_t> chunk(4096);
                const ssize_t n = ::read(m_sides[side].master, chunk.data(), chunk.size());
                if (n <= 0)
                    continue;
                chunk.resize(static_cast<size_t>(n));
                Side& s = m_sides[side];
                if (s.data) {
                    {
                        std::lock_guard<std::mutex> lock(m_mutex);
                        if (m_filter)
                            m_filter(side, chunk);
                        if (m_frameFilter)
                            chunk = WholeFrames(side, chunk);
                    }
                    const int other = m_sides[1 - side].master;
                    if (m_sides[1 - side].data && other >= 0 && !chunk.empty()) [[maybe_unused]]
                        ssize_t w = ::write(other, chunk.data(), chunk.size());
                    continue;
                }
                for (const uint8_t c : chunk) {
                    if (c == '\r') {
                        HandleCommand(side, s.line);
                        s.line.clear();
                    } else if (c != '\n') {
                        s.line.push_back(static_cast<char>(c));
                    }
                }
            }
        }
    }

    std::vector<uint8_t> WholeFrames(int side, const std::vector<uint8_t>& chunk)
    {
        std::vector<uint8_t>& pending = m_sides[side].pending;
        pending.insert(pending.end(), chunk.begin(), chunk.end());
        std::vector<uint8_t> kept;
        size_t at = 0;
        for (; at + kFrame <= pending.size(); at += kFrame)
            if (m_frameFilter(side, pending.data() + at))
                kept.insert(kept.end(), pending.begin() + static_cast<long>(at),
                            pending.begin() + static_cast<long>(at + kFrame));
        pending.erase(pending.begin(), pending.begin() + static_cast<long>(at));
        return kept;
    }

    static constexpr size_t kFrame = 128;
    static constexpr int kMaxRings = 100; // a few bytes each: never fills a pty nobody reads
    static constexpr std::chrono::milliseconds kRingEvery{100};
    int m_rings = 0; // rings left of the call in progress; the loop's thread only
    std::chrono::steady_clock::time_point m_nextRing;
    Side m_sides[2];
    std::string m_dialResult;
    std::atomic<bool> m_silent{false};
    std::mutex m_mutex;
    Filter m_filter;
    FrameFilter m_frameFilter;
    std::atomic<bool> m_dropCarrier{false};
    std::atomic<int> m_closeSide{-1};
    std::atomic<bool> m_stop{false};
    int m_wake = -1;
    std::thread m_thread;
};

} // namespace nettest
