/*
 * Merges a picture's 256 colours with the entries a device keeps for itself, and finds the palette
 * entry closest to a given colour. Both functions work only on their arguments; colours are
 * unpacked with red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7.
 */
#include "gfx/PaletteMaths.h"

namespace {
PaletteEntry FromColor(BmpColor c, uint8_t flags)
{
    return {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8), static_cast<uint8_t>(c),
            flags};
}
} // namespace

LogicalPalette BuildLogicalPalette(const std::array<BmpColor, 256>& picture, bool noStatic,
                                   int deviceColors, const LogicalPalette& system)
{
    LogicalPalette pal;
    if (noStatic) {
        for (int i = 0; i < 256; ++i)
            pal[static_cast<size_t>(i)] =
                FromColor(picture[static_cast<size_t>(i)], kPaletteReserved);
        pal[0] = {0, 0, 0, 0};
        pal[255] = {255, 255, 255, 0};
        return pal;
    }
    int n = deviceColors > 256 ? 2 : deviceColors;
    int half = n / 2;
    if (half < 0)
        half = 0;
    if (half > 128)
        half = 128;
    pal = system;
    for (int i = 0; i < half; ++i)
        pal[static_cast<size_t>(i)].flags = 0;
    // With deviceColors 20, half is 10: entries 0 to 9 and 246 to 255 stay the system's and the
    // picture fills 10 to 245. With -1, half is 0 and the picture fills all 256.
    for (int i = half; i <= 255 - half; ++i)
        pal[static_cast<size_t>(i)] = FromColor(picture[static_cast<size_t>(i)], kPaletteReserved);
    return pal;
}

int NearestPaletteIndex(const std::array<BmpColor, 256>& colors, int red, int green, int blue)
{
    int best = 0;
    long bestDist = -1;
    for (int i = 0; i < 256; ++i) {
        const BmpColor c = colors[static_cast<size_t>(i)];
        const long dr = static_cast<long>((c >> 16) & 0xFF) - red;
        const long dg = static_cast<long>((c >> 8) & 0xFF) - green;
        const long db = static_cast<long>(c & 0xFF) - blue;
        const long d = dr * dr + dg * dg + db * db;
        if (bestDist < 0 || d < bestDist) {
            best = i;
            bestDist = d;
        }
    }
    return best;
}
