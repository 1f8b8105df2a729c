/*
 * Builds 8-bit BMP files as byte vectors from one colour table and one pixel pattern, so a test
 * can work out an expected pixel from its coordinates. WinBmp hands both to WriteBmp8, while
 * Os2Bmp places its bytes through Set16 and Set32. Equal sizes therefore give the same picture in
 * two formats, ready to compare after parsing.
 */
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "gfx/BmpParse.h"

// Small BMP files built in memory, so every test shows the exact bytes it feeds in.
namespace bmp_fixture {

inline std::array<BmpColor, 256> TestColors()
{
    std::array<BmpColor, 256> c{};
    // No entry is 0 and no two are equal, so a cleared or shifted entry shows up; entry 1 is
    // 0x0103FE.
    for (uint32_t i = 0; i < 256; ++i)
        c[i] = (i << 16) | ((i * 3 & 0xFF) << 8) | (255 - i);
    return c;
}

// Pixel (x, y) = (x + 7 * y) & 0xFF, top row first.
inline std::vector<uint8_t> Pattern(int w, int h)
{
    std::vector<uint8_t> p(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>((x + 7 * y) & 0xFF);
    return p;
}

inline std::vector<uint8_t> WinBmp(int w, int h)
{
    const auto px = Pattern(w, h);
    return WriteBmp8(w, h, TestColors(), px.data(), w);
}

// Stores the low byte first on any host; at + 1 must lie inside f, because operator[] does not
// check.
inline void Set16(std::vector<uint8_t>& f, size_t at, uint32_t v)
{
    f[at] = static_cast<uint8_t>(v);
    f[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Set32(std::vector<uint8_t>& f, size_t at, uint32_t v)
{
    Set16(f, at, v & 0xFFFF);
    Set16(f, at + 2, v >> 16);
}

// The same picture with a 12-byte OS/2 header and 3-byte colour entries.
inline std::vector<uint8_t> Os2Bmp(int w, int h)
{
    const auto px = Pattern(w, h);
    const auto colors = TestColors();
    const int stride = BmpStride(w);
    const uint32_t offset = 14 + 12 + 256 * 3;
    std::vector<uint8_t> f(offset + static_cast<size_t>(stride * h), 0);
    Set16(f, 0, 0x4D42);
    Set32(f, 2, static_cast<uint32_t>(f.size()));
    Set32(f, 10, offset);
    Set32(f, 14, 12);
    Set16(f, 18, static_cast<uint32_t>(w));
    Set16(f, 20, static_cast<uint32_t>(h));
    Set16(f, 22, 1);
    Set16(f, 24, 8);
    for (size_t i = 0; i < 256; ++i) {
        f[26 + i * 3] = static_cast<uint8_t>(colors[i]);
        f[26 + i * 3 + 1] = static_cast<uint8_t>(colors[i] >> 8);
        f[26 + i * 3 + 2] = static_cast<uint8_t>(colors[i] >> 16);
    }
    // File rows run bottom up: with h = 20, picture row 0 lands in file row 19. Padding bytes keep
    // their initial 0.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            f[offset + static_cast<size_t>((h - 1 - y) * stride + x)] =
                px[static_cast<size_t>(y * w + x)];
    return f;
}

} // namespace bmp_fixture
