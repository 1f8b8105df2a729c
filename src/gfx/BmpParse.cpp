/*
 * Reads 8-bit uncompressed BMP files into a top-down picture with a colour table, and writes such
 * pictures back as Windows BMP files. ParseBmp checks sizes and offsets step by step before it
 * reads what they cover, and hands over the result only at the end. Numbers pass through small
 * helpers that work byte by byte in little-endian order, so neither the machine's byte order nor
 * alignment matters.
 */
#include "gfx/BmpParse.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kWinHeaderSize = 40;
constexpr uint32_t kCoreHeaderSize = 12;

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p)
{
    // The casts come before the shifts because a byte promoted to int could overflow when shifted
    // by 24.
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
void Put16(std::vector<uint8_t>& v, uint32_t x)
{
    v.push_back(static_cast<uint8_t>(x));
    v.push_back(static_cast<uint8_t>(x >> 8));
}
void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    Put16(v, x & 0xFFFF);
    Put16(v, x >> 16);
}

// Returns false in each case, so a check can report and leave in one statement. The error pointer
// may be null.
bool Fail(std::string* error, const char* text)
{
    if (error)
        *error = text;
    return false;
}

} // namespace

int BmpNumColorEntries(const BmpInfoHeader& h)
{
    // Zero in clrUsed means the full table for the bit depth. The 12-byte header has no such
    // field, and a huge count is capped to fit an int.
    if (h.size != kCoreHeaderSize && h.clrUsed != 0)
        return h.clrUsed > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<int>(h.clrUsed);
    switch (h.bitCount) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    default:
        return 0;
    }
}

bool ParseBmp(const uint8_t* data, size_t size, BmpImage& out, std::string* error)
{
    if (!data || size < kFileHeaderSize)
        return Fail(error, "the file is too short for a BMP file header");
    if (U16(data) != 0x4D42)
        return Fail(error, "not a BMP file (it does not begin with \"BM\")");
    const uint32_t fileSize = U32(data + 2);
    const uint32_t bitsOffset = U32(data + 10);

    // The header's own size field takes four bytes, so 18 bytes must be there before it can be
    // read.
    if (size < kFileHeaderSize + 4)
        return Fail(error, "the file ends inside the bitmap header");
    const uint8_t* h = data + kFileHeaderSize;
    BmpInfoHeader header;
    const uint32_t headerSize = U32(h);
    bool core = false;
    if (headerSize == kWinHeaderSize) {
        if (size < kFileHeaderSize + kWinHeaderSize)
            return Fail(error, "the file ends inside the bitmap header");
        header.width = static_cast<int32_t>(U32(h + 4));
        header.height = static_cast<int32_t>(U32(h + 8));
        header.planes = U16(h + 12);
        header.bitCount = U16(h + 14);
        header.compression = U32(h + 16);
        header.sizeImage = U32(h + 20);
        header.xPelsPerMeter = static_cast<int32_t>(U32(h + 24));
        header.yPelsPerMeter = static_cast<int32_t>(U32(h + 28));
        header.clrUsed = U32(h + 32);
        header.clrImportant = U32(h + 36);
    } else if (headerSize == kCoreHeaderSize) {
        if (size < kFileHeaderSize + kCoreHeaderSize)
            return Fail(error, "the file ends inside the bitmap header");
        core = true;
        header.width = U16(h + 4);
        header.height = U16(h + 6);
        header.planes = U16(h + 8);
        header.bitCount = U16(h + 10);
    } else {
        return Fail(error, "unsupported bitmap header (only the 40-byte Windows and the 12-byte "
                           "OS/2 headers are read)");
    }

    if (header.bitCount != 8)
        return Fail(error, "not an 8-bit bitmap (only 256-colour pictures are read)");
    if (header.compression != 0)
        return Fail(error, "compressed bitmap (only uncompressed pictures are read)");
    // Height is signed, and a negative one marks a top-down file, which is refused here. The copy
    // loop below can therefore count on bottom-up rows.
    if (header.width <= 0 || header.height <= 0)
        return Fail(error, "the bitmap's width or height is zero or negative");
    if (header.width > kBmpMaxSide || header.height > kBmpMaxSide)
        return Fail(error, "the bitmap is too large");

    // The colour table follows the header: 3-byte entries for OS/2, 4-byte for Windows.
    const int colorCount = core ? 256 : BmpNumColorEntries(header);
    // The picture's table has room for 256 colours, so a larger count must stop here before the
    // copy.
    if (colorCount > 256)
        return Fail(error, "the colour table has more than 256 entries");
    const size_t entrySize = core ? 3 : 4;
    const size_t tableStart = kFileHeaderSize + (core ? kCoreHeaderSize : kWinHeaderSize);
    // With 256 colours the table ends at 14 + 40 + 1024 = 1078 for Windows and at 14 + 12 + 768 =
    // 794 for OS/2.
    const size_t tableEnd = tableStart + static_cast<size_t>(colorCount) * entrySize;
    if (tableEnd > size)
        return Fail(error, "the colour table runs past the end of the file");
    if (tableEnd > bitsOffset)
        return Fail(error, "the colour table runs into the pixel data");

    const int stride = BmpStride(header.width);
    const uint64_t need = static_cast<uint64_t>(stride) * static_cast<uint64_t>(header.height);
    // The offset is compared first because the unsigned subtraction would wrap if it were larger
    // than the file size. Together with the next check this keeps the row copies inside the
    // buffer.
    if (bitsOffset > fileSize || fileSize - bitsOffset < need)
        return Fail(error, "the header's file size leaves too little pixel data");
    if (fileSize > size)
        return Fail(error, "the file is truncated (shorter than its header says)");

    BmpImage img;
    img.header = header;
    // Both header kinds leave here in the 40-byte form, as the short one's fields were widened
    // above.
    img.header.size = kWinHeaderSize;
    img.colorCount = colorCount;
    img.stride = stride;
    for (int i = 0; i < colorCount; ++i) {
        const uint8_t* e = data + tableStart + static_cast<size_t>(i) * entrySize;
        img.colors[static_cast<size_t>(i)] =
            static_cast<BmpColor>(e[0]) | (static_cast<BmpColor>(e[1]) << 8) |
            (static_cast<BmpColor>(e[2]) << 16) | (core ? 0u : static_cast<BmpColor>(e[3]) << 24);
    }
    // Files store the bottom row first; we keep rows top-down.
    img.pixels.resize(static_cast<size_t>(need));
    const uint8_t* bits = data + bitsOffset;
    for (int row = 0; row < header.height; ++row) {
        // In a picture of three rows, row 0 is read from file row 2.
        const size_t from = static_cast<size_t>(header.height - 1 - row) * stride;
        std::memcpy(img.pixels.data() + static_cast<size_t>(row) * stride, bits + from,
                    static_cast<size_t>(stride));
    }
    // The caller's picture is replaced only now, so a failed parse leaves it unchanged.
    out = std::move(img);
    if (error)
        error->clear();
    return true;
}

// The source must hold height rows, stride bytes apart, with at least width bytes in each; none of
// this is checked.
std::vector<uint8_t> WriteBmp8(int width, int height, const std::array<BmpColor, 256>& colors,
                               const uint8_t* pixels, int stride)
{
    const int outStride = BmpStride(width);
    // The table is written with its full 256 entries, so the pixels start at byte 1078.
    const uint32_t bitsOffset = 14 + 40 + 256 * 4;
    const uint32_t imageSize = static_cast<uint32_t>(outStride) * static_cast<uint32_t>(height);
    std::vector<uint8_t> v;
    v.reserve(bitsOffset + imageSize);
    Put16(v, 0x4D42);
    Put32(v, bitsOffset + imageSize);
    Put32(v, 0);
    Put32(v, bitsOffset);
    Put32(v, 40);
    Put32(v, static_cast<uint32_t>(width));
    Put32(v, static_cast<uint32_t>(height));
    Put16(v, 1);
    Put16(v, 8);
    // These six fields run from compression to clrImportant. Zero stands for uncompressed data
    // and, in clrUsed, for a full table of 256 colours.
    for (int i = 0; i < 6; ++i)
        Put32(v, 0);
    for (BmpColor c : colors)
        Put32(v, c);
    for (int row = height - 1; row >= 0; --row) {
        const uint8_t* src = pixels + static_cast<size_t>(row) * stride;
        v.insert(v.end(), src, src + width);
        // File rows are padded to a multiple of four bytes: a width of 5 gets three zeros.
        v.insert(v.end(), static_cast<size_t>(outStride - width), 0);
    }
    return v;
}
