#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A serial device in raw mode (8 data bits, no parity, 1 stop bit). The path is opened
// directly, never through a shell. Every wait takes a cancel descriptor (an eventfd) so a
// blocked thread can be released from another one.
class CSerialPort
{
public:
    CSerialPort() = default;
    ~CSerialPort() { Close(); }
    CSerialPort(const CSerialPort&) = delete;
    CSerialPort& operator=(const CSerialPort&) = delete;

    // False with the error number in *error when the device cannot be opened or set up.
    bool Open(const std::string& path, int baud, bool hardwareFlow, int* error);
    void Close();
    bool IsOpen() const { return m_fd >= 0; }
    int Fd() const { return m_fd; }

    enum : int
    {
        kTimedOut = 0,
        kCancelled = -2,
        kEnded = -1, // the line hung up, the far end closed, or a read failed
    };
    // Reads up to size bytes. Waits at most firstMs for the first byte (-1: no limit), then
    // gives up after a gap of gapMs between bytes. Returns the bytes read (> 0), kTimedOut
    // when nothing came, kCancelled, or kEnded (with errno kept in LastError()).
    // With a timeoutFd (a non-blocking eventfd in semaphore mode) the times are not used:
    // each count on it ends one timed wait, after the bytes already there have been taken.
    int Read(uint8_t* buffer, size_t size, int firstMs, int gapMs, int cancelFd,
             int timeoutFd = -1);
    // Writes all bytes, waiting for room at most timeoutMs. False when the line ended, the
    // wait was cancelled or timed out.
    bool WriteAll(const uint8_t* data, size_t size, int timeoutMs, int cancelFd);
    // With watch set, the carrier dropping hangs the port up (reads end); a cable without
    // the carrier line wired must not watch.
    bool WatchCarrier(bool watch);
    // Drops whatever has arrived and not been read; bytes written still leave.
    void Purge();
    int LastError() const { return m_lastError; }

private:
    int m_fd = -1;
    int m_lastError = 0;
};
