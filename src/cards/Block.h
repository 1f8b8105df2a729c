#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cards/Card.h"

// Little-endian block writer and reader used by every saved block and network frame.
// Fields are written one by one, never as a copy of a struct in memory.
class CBlockWriter
{
public:
    void PutInt32(int32_t value);
    void PutByte(uint8_t value) { m_bytes.push_back(value); }
    void PutBytes(const void* data, size_t size);
    void PutCard(const CCard& card)
    {
        PutInt32(card.suit);
        PutInt32(card.rank);
    }
    // Text ended by a zero byte inside a field of fieldSize bytes, cut to fieldSize - 1
    // bytes (never in the middle of a UTF-8 sequence); the rest of the field is zero.
    void PutFixedString(const std::string& text, size_t fieldSize);

    const std::vector<uint8_t>& Bytes() const { return m_bytes; }
    std::vector<uint8_t>& Bytes() { return m_bytes; }
    size_t Size() const { return m_bytes.size(); }

private:
    std::vector<uint8_t> m_bytes;
};

// Reads fields from a byte range. A read past the end yields zero and marks the reader
// failed; callers check Ok() once at the end of a block and commit only then.
class CBlockReader
{
public:
    CBlockReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    explicit CBlockReader(const std::vector<uint8_t>& bytes)
        : m_data(bytes.data()), m_size(bytes.size())
    {
    }

    int32_t Int32();
    uint8_t Byte();
    bool Bytes(void* out, size_t size);
    CCard Card()
    {
        const int32_t suit = Int32();
        const int32_t rank = Int32();
        return CCard(suit, rank);
    }
    // The text of a fixed field up to its first zero byte. Marks the reader failed when
    // the field holds no zero byte (a damaged name must not run into the next field).
    std::string FixedString(size_t fieldSize);

    bool Ok() const { return m_ok; }
    void Fail() { m_ok = false; }
    // Marks the reader failed unless the condition holds; returns the condition.
    bool Check(bool condition)
    {
        if (!condition)
            m_ok = false;
        return condition;
    }
    size_t Position() const { return m_pos; }
    size_t Remaining() const { return m_size - m_pos; }
    bool AtEnd() const { return m_pos == m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_pos = 0;
    bool m_ok = true;
};
