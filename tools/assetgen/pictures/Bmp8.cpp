/*
 * Encodes an indexed picture as an uncompressed 8-bit BMP in memory, and stores bytes on disk by
 * way of a temporary file. The encoder works out the sizes first, then appends headers, colour
 * table and rows strictly in file order.
 */
#include "Bmp8.h"

#include <cstdio>
#include <filesystem>

namespace {

void Put16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t>& out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

} // namespace

std::vector<uint8_t> EncodeBmp8(const pal::Indexed& picture)
{
    // BMP rows fill whole multiples of 4 bytes: a width of 71 gives a stride of 72 and one padding
    // byte.
    const uint32_t stride = (uint32_t(picture.width) + 3) & ~3u;
    const uint32_t imageSize = stride * uint32_t(picture.height);
    const uint32_t offset = 14 + 40 + 256 * 4;
    std::vector<uint8_t> out;
    out.reserve(offset + imageSize);
    // File header.
    out.push_back('B');
    out.push_back('M');
    Put32(out, offset + imageSize);
    Put32(out, 0);
    Put32(out, offset);
    // Info header.
    Put32(out, 40);
    Put32(out, uint32_t(picture.width));
    Put32(out, uint32_t(picture.height));
    Put16(out, 1);
    Put16(out, 8);
    Put32(out, 0); // no compression
    Put32(out, imageSize);
    Put32(out, 2835); // 72 dpi
    Put32(out, 2835);
    Put32(out, 256);
    Put32(out, 0);
    // The pixel offset above counts on exactly 256 colours; with another number the rows would not
    // start where the header says.
    for (const pal::Rgb& c : pal::Colors()) {
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // A positive height in the header means that the bottom row comes first.
    for (int y = picture.height - 1; y >= 0; --y) {
        const uint8_t* row = &picture.pixels[size_t(y) * size_t(picture.width)];
        out.insert(out.end(), row, row + picture.width);
        for (uint32_t pad = uint32_t(picture.width); pad < stride; ++pad)
            out.push_back(0);
    }
    return out;
}

bool WriteFileAtomically(const std::string& path, const std::vector<uint8_t>& bytes)
{
    const std::string temp = path + ".part";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose flushes the buffer, so a full disk may show up only here. The old file stays
    // untouched until the rename.
    if (std::fclose(f) != 0 || !ok) {
        std::remove(temp.c_str());
        return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}
