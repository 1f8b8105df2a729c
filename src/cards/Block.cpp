/*
 * Turns integers, raw bytes and fixed-width text into a flat byte vector and back. The writer only
 * appends; the reader walks forward through a range it doesn't own. Once a read falls short or a
 * text field has no zero byte, the failed flag stays set and later reads give zeros or empty text
 * without moving on.
 */
#include "cards/Block.h"

#include <cstring>

void CBlockWriter::PutInt32(int32_t value)
{
    // Shifting an unsigned copy fixes the byte order whatever the host uses: 258 becomes 2, 1, 0,
    // 0.
    const uint32_t v = static_cast<uint32_t>(value);
    const uint8_t bytes[4] = {static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 8),
                              static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 24)};
    m_bytes.insert(m_bytes.end(), bytes, bytes + 4);
}

void CBlockWriter::PutBytes(const void* data, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(data);
    m_bytes.insert(m_bytes.end(), p, p + size);
}

void CBlockWriter::PutFixedString(const std::string& text, size_t fieldSize)
{
    // Without this exit, fieldSize - 1 would wrap to the largest size_t.
    if (fieldSize == 0)
        return;
    size_t length = text.size() < fieldSize - 1 ? text.size() : fieldSize - 1;
    // Step back over UTF-8 continuation bytes so a cut never splits a character.
    if (length < text.size())
        while (length > 0 && (static_cast<uint8_t>(text[length]) & 0xC0) == 0x80)
            --length;
    const size_t start = m_bytes.size();
    m_bytes.resize(start + fieldSize, 0);
    std::memcpy(m_bytes.data() + start, text.data(), length);
}

int32_t CBlockReader::Int32()
{
    if (!m_ok || m_size - m_pos < 4) {
        m_ok = false;
        return 0;
    }
    const uint8_t* p = m_data + m_pos;
    m_pos += 4;
    const uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                       (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

uint8_t CBlockReader::Byte()
{
    if (!m_ok || m_pos >= m_size) {
        m_ok = false;
        return 0;
    }
    return m_data[m_pos++];
}

bool CBlockReader::Bytes(void* out, size_t size)
{
    // Comparing with what is left, rather than adding to the position, can't overflow for a huge
    // size.
    if (!m_ok || m_size - m_pos < size) {
        m_ok = false;
        std::memset(out, 0, size);
        return false;
    }
    std::memcpy(out, m_data + m_pos, size);
    m_pos += size;
    return true;
}

std::string CBlockReader::FixedString(size_t fieldSize)
{
    if (!m_ok || m_size - m_pos < fieldSize) {
        m_ok = false;
        return {};
    }
    const char* p = reinterpret_cast<const char*>(m_data + m_pos);
    // Skips the whole field, so the next read lines up however short the text is.
    m_pos += fieldSize;
    const void* zero = std::memchr(p, 0, fieldSize);
    if (!zero) {
        m_ok = false;
        return {};
    }
    return std::string(p, static_cast<const char*>(zero) - p);
}
