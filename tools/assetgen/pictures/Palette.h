#pragma once

#include <QImage>

#include <array>
#include <cstdint>
#include <vector>

// The one 256-colour palette every picture carries. Index 241 marks see-through pixels.
namespace pal {

constexpr uint8_t kTransparent = 241;

struct Rgb
{
    uint8_t r, g, b;
};

const std::array<Rgb, 256>& Colors();

// Nearest palette index for a colour (never the transparent index).
uint8_t Nearest(uint8_t r, uint8_t g, uint8_t b);

// An 8-bit picture: width x height indices, top row first.
struct Indexed
{
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    uint8_t& At(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Maps an ARGB picture to palette indices; pixels with alpha below 128 become transparent.
Indexed Quantize(const QImage& image, bool dither = false);

// The palette as a QImage colour table, for previews.
QList<QRgb> ColorTable();

} // namespace pal
