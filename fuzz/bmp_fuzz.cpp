// Any bytes through the picture parser: it must refuse or read, never read out of bounds,
// and what it accepts must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "gfx/BmpParse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BmpImage img;
    std::string error;
    if (!ParseBmp(data, size, img, &error)) {
        if (error.empty() || !img.pixels.empty())
            std::abort();
        return 0;
    }
    const BmpInfoHeader& h = img.header;
    if (h.width <= 0 || h.height <= 0 || h.width > kBmpMaxSide || h.height > kBmpMaxSide ||
        h.bitCount != 8 || h.compression != 0 || img.stride != BmpStride(h.width) ||
        img.pixels.size() != static_cast<size_t>(img.stride) * static_cast<size_t>(h.height) ||
        img.colorCount < 0 || img.colorCount > 256)
        std::abort();
    // Touch every pixel, so a short buffer shows under the sanitizer.
    unsigned sum = 0;
    for (uint8_t p : img.pixels)
        sum += p;
    // Writing it back and reading again gives the same picture.
    const auto again = WriteBmp8(h.width, h.height, img.colors, img.pixels.data(), img.stride);
    BmpImage round;
    if (!ParseBmp(again.data(), again.size(), round, nullptr) || round.colors != img.colors)
        std::abort();
    // Row padding is not part of the picture; compare what shows.
    for (int y = 0; y < h.height; ++y)
        for (int x = 0; x < h.width; ++x) {
            const size_t at = static_cast<size_t>(y) * img.stride + x;
            if (round.pixels[at] != img.pixels[at])
                std::abort();
        }
    return static_cast<int>(sum & 0);
}
