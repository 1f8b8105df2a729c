#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// Reading the program's pictures: 8-bit uncompressed BMP files with a Windows (40-byte)
// or OS/2 (12-byte) header. Anything else is refused with a reason, never half read.
// Pure code, so it can be fuzzed; CDIB (platform/Dib.h) wraps it for Qt.

// The 40-byte bitmap info header, field by field. An OS/2 header converts into it with
// only width, height, planes and bit count set.
struct BmpInfoHeader
{
    uint32_t size = 40;
    int32_t width = 0;
    int32_t height = 0;
    uint16_t planes = 1;
    uint16_t bitCount = 8;
    uint32_t compression = 0;
    uint32_t sizeImage = 0;
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;
    uint32_t clrUsed = 0;
    uint32_t clrImportant = 0;
    bool operator==(const BmpInfoHeader&) const = default;
};

// Largest side we accept; the biggest table picture is 1024 pixels wide.
constexpr int kBmpMaxSide = 8192;

// One colour-table entry as stored: blue, green, red, 0 in memory, so 0x00RRGGBB.
using BmpColor = uint32_t;

struct BmpImage
{
    BmpInfoHeader header;               // size is always 40 after reading
    std::array<BmpColor, 256> colors{}; // entries past the file's own count are 0
    int colorCount = 0;
    int stride = 0;              // (width + 3) & ~3
    std::vector<uint8_t> pixels; // stride * height bytes, top row first
};

// Row length in bytes of an 8-bit picture.
constexpr int BmpStride(int width)
{
    return (width + 3) & ~3;
}

// The header's colour count: clrUsed when a Windows header gives one, else 2, 16 or 256
// by bit depth, else 0.
int BmpNumColorEntries(const BmpInfoHeader& header);

// Parses a whole BMP file held in memory. On failure `out` is untouched and `error`
// (when given) says why.
bool ParseBmp(const uint8_t* data, size_t size, BmpImage& out, std::string* error);

// Writes an 8-bit BMP with a Windows header (used for fixtures and the scratch copies).
// `pixels` top row first with the given stride.
std::vector<uint8_t> WriteBmp8(int width, int height, const std::array<BmpColor, 256>& colors,
                               const uint8_t* pixels, int stride);
