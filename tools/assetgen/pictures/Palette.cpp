/*
 * Builds one fixed 256-colour palette and maps pictures onto it. Colors creates the palette once;
 * the first Nearest call makes TheLookup search it for a coarse grid of colours, so that later
 * calls only index a table. Quantize sends opaque pixels through Nearest and gives see-through
 * ones the index kTransparent.
 */
#include "Palette.h"

#include <algorithm>

namespace pal {
namespace {

// Layout: 0 black, 1 to 15 specials, 16 to 231 a 6 x 6 x 6 cube, 232 to 240 greys, 241
// transparent, 242 to 254 the remaining specials, 255 white.
std::array<Rgb, 256> BuildColors()
{
    std::array<Rgb, 256> c{};
    // Tones the pictures need that a plain colour cube lacks: skin, lips, hair, wood, felt.
    const Rgb specials[] = {
        {255, 231, 209}, {250, 214, 185}, {241, 194, 160}, {230, 176, 140}, {214, 156, 118},
        {196, 136, 98},  {176, 118, 82},  {150, 98, 66},   {124, 80, 52},   {98, 62, 40},
        {74, 46, 30},    {232, 150, 140}, {190, 90, 90},   {240, 210, 120}, {220, 180, 90},
        {165, 70, 40},   {60, 40, 25},    {245, 235, 200}, {190, 140, 80},  {160, 110, 60},
        {130, 85, 45},   {100, 65, 35},   {210, 170, 110}, {0, 110, 50},    {0, 90, 40},
        {0, 70, 30},     {20, 130, 70},   {230, 190, 60},
    };
    static_assert(sizeof(specials) / sizeof(specials[0]) == 28);
    c[0] = {0, 0, 0};
    // s runs on through both loops that place specials: 15 + 13 = 28, the count asserted above. A
    // longer range in either loop would read past the array.
    int s = 0;
    for (int i = 1; i <= 15; ++i)
        c[size_t(i)] = specials[s++];
    const uint8_t levels[6] = {0, 51, 102, 153, 204, 255};
    for (int r = 0; r < 6; ++r)
        for (int g = 0; g < 6; ++g)
            for (int b = 0; b < 6; ++b)
                c[size_t(16 + r * 36 + g * 6 + b)] = {levels[r], levels[g], levels[b]};
    const uint8_t greys[9] = {20, 38, 77, 128, 179, 192, 220, 235, 245};
    for (int i = 0; i < 9; ++i)
        c[size_t(232 + i)] = {greys[i], greys[i], greys[i]};
    c[kTransparent] = {255, 0, 255};
    for (int i = 242; i <= 254; ++i)
        c[size_t(i)] = specials[s++];
    c[255] = {255, 255, 255};
    return c;
}

// 6 bits per channel: fine enough that neighbouring shades never collapse.
constexpr int kBits = 6;
constexpr int kSide = 1 << kBits;

struct Lookup
{
    std::vector<uint8_t> table;
    Lookup() : table(size_t(kSide) * kSide * kSide)
    {
        const auto& c = Colors();
        for (int r = 0; r < kSide; ++r)
            for (int g = 0; g < kSide; ++g)
                for (int b = 0; b < kSide; ++b) {
                    // Repeating the top bits in the low ones spreads 0 to 63 over the full range:
                    // 63 becomes 252 | 3 = 255 and 32 becomes 128 | 2 = 130.
                    const int rr = (r << (8 - kBits)) | (r >> (2 * kBits - 8));
                    const int gg = (g << (8 - kBits)) | (g >> (2 * kBits - 8));
                    const int bb = (b << (8 - kBits)) | (b >> (2 * kBits - 8));
                    table[size_t((r * kSide + g) * kSide + b)] = Search(c, rr, gg, bb);
                }
    }
    static uint8_t Search(const std::array<Rgb, 256>& c, int r, int g, int b)
    {
        int best = 0;
        long bestD = -1;
        for (int i = 0; i < 256; ++i) {
            // Opaque magenta therefore lands on the cube's own (255, 0, 255) at 16 + 5 * 36 + 5 =
            // 201.
            if (i == kTransparent)
                continue;
            const long dr = c[size_t(i)].r - r, dg = c[size_t(i)].g - g, db = c[size_t(i)].b - b;
            // Weighted towards the eye's sensitivity so greens and skin shades hold.
            const long d = 3 * dr * dr + 4 * dg * dg + 2 * db * db;
            // The strict comparison keeps the lowest index on a tie, so black is 0 rather than 16
            // and white is 231 rather than 255.
            if (bestD < 0 || d < bestD) {
                bestD = d;
                best = i;
            }
        }
        return uint8_t(best);
    }
};

const Lookup& TheLookup()
{
    static const Lookup lookup;
    return lookup;
}

} // namespace

const std::array<Rgb, 256>& Colors()
{
    static const std::array<Rgb, 256> colors = BuildColors();
    return colors;
}

uint8_t Nearest(uint8_t r, uint8_t g, uint8_t b)
{
    const auto& t = TheLookup().table;
    return t[size_t((((r >> (8 - kBits)) * kSide) + (g >> (8 - kBits))) * kSide +
                    (b >> (8 - kBits)))];
}

Indexed Quantize(const QImage& source, bool dither)
{
    // 4 x 4 ordered dither, used on large soft gradients so they do not band.
    static const int bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    // This also undoes premultiplied alpha, so half-covered edge pixels are matched by their own
    // colour.
    const QImage image = source.convertToFormat(QImage::Format_ARGB32);
    Indexed out;
    out.width = image.width();
    out.height = image.height();
    out.pixels.resize(size_t(out.width) * size_t(out.height));
    for (int y = 0; y < out.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < out.width; ++x) {
            const QRgb p = line[x];
            if (qAlpha(p) < 128) {
                out.At(x, y) = kTransparent;
                continue;
            }
            // The offset runs from -24 to 21 and is shared by the three channels. The clamp keeps
            // the cast to uint8_t from wrapping.
            const int o = dither ? (bayer[y & 3][x & 3] - 8) * 3 : 0;
            auto c = [o](int v) { return uint8_t(std::clamp(v + o, 0, 255)); };
            out.At(x, y) = Nearest(c(qRed(p)), c(qGreen(p)), c(qBlue(p)));
        }
    }
    return out;
}

QList<QRgb> ColorTable()
{
    QList<QRgb> t;
    for (const Rgb& c : Colors())
        t.push_back(qRgb(c.r, c.g, c.b));
    return t;
}

} // namespace pal
