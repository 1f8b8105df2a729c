/*
 * Checks how a 256-colour picture becomes a logical palette with the display's static colours kept
 * at both ends, and which index is closest to a given colour. The ramp gives each index a colour
 * of its own, so an entry taken from the wrong place shows.
 */
#include <gtest/gtest.h>

#include "gfx/PaletteMaths.h"

namespace {
std::array<BmpColor, 256> Ramp()
{
    std::array<BmpColor, 256> c{};
    // Red rises with the index while green falls: index 10 packs to 0x000AF507, expected below as
    // {10, 245, 7}.
    for (uint32_t i = 0; i < 256; ++i)
        c[i] = (i << 16) | ((255 - i) << 8) | 7;
    return c;
}
} // namespace

TEST(Palette, StaticColoursKeptAroundThePicture)
{
    LogicalPalette system;
    for (int i = 0; i < 256; ++i)
        system[static_cast<size_t>(i)] = {1, 2, 3, 0};
    const auto pic = Ramp();

    const LogicalPalette twenty = BuildLogicalPalette(pic, false, 20, system);
    EXPECT_EQ(twenty[9], (PaletteEntry{1, 2, 3, 0}));
    EXPECT_EQ(twenty[246], (PaletteEntry{1, 2, 3, 0}));
    EXPECT_EQ(twenty[10], (PaletteEntry{10, 245, 7, kPaletteReserved}));
    EXPECT_EQ(twenty[245], (PaletteEntry{245, 10, 7, kPaletteReserved}));

    // A true-colour display reports no palette: every entry comes from the picture.
    const LogicalPalette none = BuildLogicalPalette(pic, false, -1, system);
    EXPECT_EQ(none[0], (PaletteEntry{0, 255, 7, kPaletteReserved}));
    EXPECT_EQ(none[255], (PaletteEntry{255, 0, 7, kPaletteReserved}));

    // Even with 256 static colours reported, only the two ends are fixed here, to black and white.
    const LogicalPalette noStatic = BuildLogicalPalette(pic, true, 256, system);
    EXPECT_EQ(noStatic[0], (PaletteEntry{0, 0, 0, 0}));
    EXPECT_EQ(noStatic[255], (PaletteEntry{255, 255, 255, 0}));
    EXPECT_EQ(noStatic[100], (PaletteEntry{100, 155, 7, kPaletteReserved}));
}

TEST(Palette, NearestIndex)
{
    std::array<BmpColor, 256> c{};
    c[3] = 0x00FF0000;   // red
    c[200] = 0x000000FF; // blue
    c[201] = 0x000000FF; // same again: the lower index wins
    EXPECT_EQ(NearestPaletteIndex(c, 250, 10, 0), 3);
    EXPECT_EQ(NearestPaletteIndex(c, 0, 0, 240), 200);
    // Unset entries are black, so index 0 wins the tie.
    EXPECT_EQ(NearestPaletteIndex(c, 0, 0, 0), 0);
}
