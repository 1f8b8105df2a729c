/*
 * Drives a serial device through a non-blocking descriptor, so that waiting happens in poll,
 * inside Wait, and can be cancelled. Read waits before each read and gathers bytes until the
 * buffer is full or the line goes quiet; WriteAll writes first and waits only when the driver has
 * no room. Open must succeed before either can work, and m_fd is -1 whenever no port is open.
 */
#include "net/SerialPort.h"

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t SpeedFor(int baud)
{
    switch (baud) {
    case 1200:
        return B1200;
    case 2400:
        return B2400;
    case 4800:
        return B4800;
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    default:
        // B0 stands for a rate that is not in the list. Open refuses it, since setting B0 on a
        // line would hang it up.
        return B0;
    }
}

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    // Never negative, because poll takes a negative time as no limit; a deadline already past
    // gives 0, a single look without waiting.
    return left > 0 ? static_cast<int>(left) : 0;
}

// 1 ready, 0 timed out, -2 cancelled, -1 hung up or failed. A count on timeoutFd (when
// given) stands for timeoutMs running out and is used up; a wait without limit stays so.
int Wait(int fd, short events, int cancelFd, int timeoutMs, int timeoutFd = -1)
{
    if (timeoutMs < 0)
        timeoutFd = -1;
    pollfd fds[3] = {{fd, events, 0}, {cancelFd, POLLIN, 0}, {timeoutFd, POLLIN, 0}};
    // With a timeout descriptor the clock is switched off, and a count on it ends the wait
    // instead.
    if (timeoutFd >= 0)
        timeoutMs = -1;
    for (;;) {
        // A negative descriptor is skipped by poll.
        const int n = ::poll(fds, 3, timeoutMs);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            return 0;
        // Tested first, so a cancel wins even when data is ready at the same moment.
        if (fds[1].revents & POLLIN)
            return -2;
        // Data still waiting is read before a hang-up or a time-out is reported.
        if (fds[0].revents & events)
            return 1;
        // Only a port with no event of its own can time out here; a hang-up or error falls through
        // to -1.
        if (fds[0].revents == 0 && (fds[2].revents & POLLIN)) {
            uint64_t count = 0;
            if (::read(timeoutFd, &count, sizeof count) < 0 && errno == EAGAIN)
                continue; // another reader took it
            return 0;
        }
        return -1;
    }
}

} // namespace

bool CSerialPort::Open(const std::string& path, int baud, bool hardwareFlow, int* error)
{
    // An earlier port is given up first, so a failed Open leaves the object closed.
    Close();
    const speed_t speed = SpeedFor(baud);
    if (path.empty() || speed == B0) {
        if (error)
            *error = EINVAL;
        return false;
    }
    // O_NONBLOCK keeps open from waiting for a carrier and makes a read or write that cannot
    // proceed fail with EAGAIN. O_NOCTTY keeps the device from becoming the controlling terminal,
    // and O_CLOEXEC keeps child programs from inheriting it.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (error)
            *error = errno;
        return false;
    }
    termios tio{};
    if (::tcgetattr(fd, &tio) < 0) {
        if (error)
            *error = errno;
        ::close(fd);
        return false;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD | HUPCL; // closing the port hangs up
    tio.c_cflag &= ~(CSTOPB | PARENB);
    if (hardwareFlow)
        tio.c_cflag |= CRTSCTS;
    else
        tio.c_cflag &= ~CRTSCTS;
    // Software flow control would take the bytes 0x11 and 0x13 out of binary data as start and
    // stop signals.
    tio.c_iflag &= ~(IXON | IXOFF | IXANY);
    // With a minimum of 1, a read that finds nothing fails with EAGAIN instead of returning 0,
    // which Read takes for the end of the line.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speed);
    ::cfsetospeed(&tio, speed);
    if (::tcsetattr(fd, TCSANOW, &tio) < 0) {
        if (error)
            *error = errno;
        ::close(fd);
        return false;
    }
    // One program on the port at a time.
    ::ioctl(fd, TIOCEXCL);
    ::tcflush(fd, TCIOFLUSH);
    m_fd = fd;
    m_lastError = 0;
    return true;
}

void CSerialPort::Close()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}

int CSerialPort::Read(uint8_t* buffer, size_t size, int firstMs, int gapMs, int cancelFd,
                      int timeoutFd)
{
    if (m_fd < 0)
        return kEnded;
    size_t got = 0;
    while (got < size) {
        // The gap starts afresh after each piece. With size 128, firstMs 1000 and gapMs 50, forty
        // bytes followed by 50 ms of silence return 40.
        const int ready = Wait(m_fd, POLLIN, cancelFd, got == 0 ? firstMs : gapMs, timeoutFd);
        if (ready == -2)
            return kCancelled;
        // Leaves with what has arrived; if that is nothing, the 0 returned equals kTimedOut.
        if (ready == 0)
            break;
        const ssize_t n = ready == 1 ? ::read(m_fd, buffer + got, size - got) : -1;
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0) {
            m_lastError = n == 0 ? 0 : errno;
            return kEnded;
        }
        got += static_cast<size_t>(n);
    }
    return static_cast<int>(got);
}

bool CSerialPort::WriteAll(const uint8_t* data, size_t size, int timeoutMs, int cancelFd)
{
    if (m_fd < 0)
        return false;
    // One deadline covers the whole block, so a line that takes a few bytes at a time cannot
    // stretch the limit.
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    size_t sent = 0;
    while (sent < size) {
        const ssize_t n = ::write(m_fd, data + sent, size - sent);
        if (n > 0) {
            sent += static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN) {
            m_lastError = errno;
            return false;
        }
        if (Wait(m_fd, POLLOUT, cancelFd, MsLeft(deadline)) != 1) {
            m_lastError = ETIMEDOUT;
            return false;
        }
    }
    return true;
}

bool CSerialPort::WatchCarrier(bool watch)
{
    // The current settings are read back and only CLOCAL is changed, so speed and flow control
    // stay as Open set them.
    termios tio{};
    if (m_fd < 0 || ::tcgetattr(m_fd, &tio) < 0)
        return false;
    if (watch)
        tio.c_cflag &= ~CLOCAL;
    else
        tio.c_cflag |= CLOCAL;
    return ::tcsetattr(m_fd, TCSANOW, &tio) == 0;
}

void CSerialPort::Purge()
{
    // Input only: what we wrote last (the final synchronisation block) may still sit in
    // the driver's queue on a real line, and the far end is waiting for it.
    if (m_fd >= 0)
        ::tcflush(m_fd, TCIFLUSH);
}
