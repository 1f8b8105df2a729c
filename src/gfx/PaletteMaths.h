#pragma once

#include <array>
#include <cstdint>

#include "gfx/BmpParse.h"

// The shared 256-colour palette: how it is built from a picture's colour table around a
// device's reserved colours, and which entry stands for an arbitrary colour.

constexpr uint8_t kPaletteReserved = 0x01; // the entry belongs to the program, not the system

struct PaletteEntry
{
    uint8_t red = 0;
    uint8_t green = 0;
    uint8_t blue = 0;
    uint8_t flags = 0;
    bool operator==(const PaletteEntry&) const = default;
};
using LogicalPalette = std::array<PaletteEntry, 256>;

// noStatic: the device lets the program use every entry (0 stays black, 255 white).
// Otherwise the device's first and last deviceColors / 2 entries stay the system's; a
// device that reports more than 256 colours counts as 2, one that reports -1 (no palette
// at all, today's displays) keeps none, so the picture's colours are taken whole.
LogicalPalette BuildLogicalPalette(const std::array<BmpColor, 256>& picture, bool noStatic,
                                   int deviceColors, const LogicalPalette& system);

// The entry nearest to a colour (squared distance in RGB; the lowest index on a tie).
int NearestPaletteIndex(const std::array<BmpColor, 256>& colors, int red, int green, int blue);
