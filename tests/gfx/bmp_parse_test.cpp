/*
 * Runs ParseBmp on files built in memory and compares the resulting header, colours and pixels
 * with the values the fixtures were made from. Accepted files cover both header kinds and a
 * shortened colour table. Refused files each start from one good file with a single aspect
 * spoiled, and must give a fitting error text while leaving the caller's image untouched.
 * BmpNumColorEntries is also checked directly on hand-filled headers.
 */
#include <gtest/gtest.h>

#include "bmp_fixtures.h"
#include "gfx/BmpParse.h"

using namespace bmp_fixture;

namespace {
bool Parse(const std::vector<uint8_t>& f, BmpImage& img, std::string* err = nullptr)
{
    return ParseBmp(f.data(), f.size(), img, err);
}
} // namespace

TEST(BmpParse, WindowsFileReadsTopDown)
{
    for (int w : {52, 53}) {
        BmpImage img;
        ASSERT_TRUE(Parse(WinBmp(w, 82), img));
        EXPECT_EQ(img.header.width, w);
        EXPECT_EQ(img.header.height, 82);
        // Rows are padded to a multiple of 4 bytes: 52 already is one, 53 becomes 56.
        EXPECT_EQ(img.stride, w == 52 ? 52 : 56);
        EXPECT_EQ(img.pixels.size(), static_cast<size_t>(img.stride * 82));
        EXPECT_EQ(img.colorCount, 256);
        EXPECT_EQ(img.colors, TestColors());
        // Row 0 is the picture's top row, although the file stores it last.
        EXPECT_EQ(img.pixels[0], 0);
        EXPECT_EQ(img.pixels[static_cast<size_t>(img.stride) * 2 + 3], 3 + 14);
        // The last pixel of the last row, before any padding: for w = 53, 52 + 567 = 619, and 619
        // & 0xFF = 107.
        EXPECT_EQ(img.pixels[static_cast<size_t>(img.stride) * 81 + w - 1],
                  (w - 1 + 7 * 81) & 0xFF);
    }
}

TEST(BmpParse, Os2HeaderReadsLikeTheWindowsFile)
{
    BmpImage win, os2;
    ASSERT_TRUE(Parse(WinBmp(53, 20), win));
    std::string err;
    ASSERT_TRUE(Parse(Os2Bmp(53, 20), os2, &err)) << err;
    EXPECT_EQ(os2.header, win.header);
    // The parser reports the 12-byte header in the 40-byte form, which is what lets the whole
    // headers compare equal above.
    EXPECT_EQ(os2.header.size, 40u);
    EXPECT_EQ(os2.colors, win.colors);
    EXPECT_EQ(os2.pixels, win.pixels);
}

TEST(BmpParse, RefusesWhatItCannotShow)
{
    const std::vector<uint8_t> good = WinBmp(16, 8);
    struct Case
    {
        const char* name;
        std::vector<uint8_t> file;
        const char* reason; // a word the error text must hold
    };
    std::vector<Case> cases;
    // Each edit gets a fresh copy of the good file, so faults never add up between cases.
    auto with = [&](const char* name, const char* reason, auto edit) {
        std::vector<uint8_t> f = good;
        edit(f);
        cases.push_back({name, f, reason});
    };
    with("empty", "short", [](auto& f) { f.clear(); });
    with("not BM", "BM", [](auto& f) { f[0] = 'P'; });
    // Leaves the 14-byte file header and only 16 of the 40 info header bytes.
    with("header cut", "header", [](auto& f) { f.resize(30); });
    with("V5 header", "header", [](auto& f) { Set32(f, 14, 124); });
    with("24-bit", "8-bit", [](auto& f) { Set16(f, 28, 24); });
    with("RLE8", "compressed", [](auto& f) { Set32(f, 30, 1); });
    with("negative height", "negative", [](auto& f) { Set32(f, 22, static_cast<uint32_t>(-8)); });
    with("zero width", "zero", [](auto& f) { Set32(f, 18, 0); });
    with("huge", "large", [](auto& f) { Set32(f, 18, 100000); });
    // Both sides are the largest positive signed 32-bit value, so neither counts as negative or
    // zero and the size limit has to refuse them.
    with("huge, size fits", "large", [](auto& f) {
        Set32(f, 18, 0x7FFFFFFF);
        Set32(f, 22, 0x7FFFFFFF);
    });
    with("colour count", "256", [](auto& f) { Set32(f, 46, 257); });
    // 200 entries need 800 bytes, but only 100 follow the headers.
    with("colour table past end", "colour table", [](auto& f) {
        Set32(f, 46, 200);
        f.resize(14 + 40 + 100);
    });
    // The table starts at byte 54, so pixels at 60 would leave it 6 bytes instead of 1024.
    with("colour table into pixels", "colour table", [](auto& f) { Set32(f, 10, 60); });
    with("pixels cut", "truncated", [](auto& f) { f.resize(f.size() - 1); });
    // The buffer stays whole; only the size field shrinks, leaving room for 100 of the 16 * 8 =
    // 128 pixel bytes.
    with("file size too small", "pixel data", [](auto& f) { Set32(f, 2, 14 + 40 + 1024 + 100); });
    // In 32 bits, this offset plus 128 pixel bytes wraps round to 112, which would look like a
    // valid end.
    with("offset past size", "pixel data", [](auto& f) { Set32(f, 10, 0xFFFFFFF0u); });

    for (const Case& c : cases) {
        BmpImage img;
        img.header.width = 99; // stays as it was on failure
        std::string err;
        EXPECT_FALSE(Parse(c.file, img, &err)) << c.name;
        EXPECT_NE(err.find(c.reason), std::string::npos) << c.name << ": " << err;
        EXPECT_EQ(img.header.width, 99) << c.name;
        EXPECT_TRUE(img.pixels.empty()) << c.name;
    }
}

TEST(BmpParse, FewerColoursThanTheDepthAllows)
{
    // clrUsed 16: 16 table entries, pixels start right after them.
    const auto px = Pattern(8, 2);
    std::vector<uint8_t> f = WriteBmp8(8, 2, TestColors(), px.data(), 8);
    const size_t pixelsAt = 14 + 40 + 1024;
    // Keeps the 54 header bytes and 16 * 4 = 64 colour bytes; the size, offset and colour count
    // fields must then be patched to match.
    std::vector<uint8_t> small(f.begin(), f.begin() + 14 + 40 + 64);
    small.insert(small.end(), f.begin() + static_cast<long>(pixelsAt), f.end());
    Set32(small, 2, static_cast<uint32_t>(small.size()));
    Set32(small, 10, 14 + 40 + 64);
    Set32(small, 46, 16);
    BmpImage img;
    std::string err;
    ASSERT_TRUE(Parse(small, img, &err)) << err;
    EXPECT_EQ(img.colorCount, 16);
    EXPECT_EQ(img.colors[15], TestColors()[15]);
    // The source table's entry 16 is not 0, so this proves that entries past the count stay empty.
    EXPECT_EQ(img.colors[16], 0u);
    EXPECT_EQ(BmpNumColorEntries(img.header), 16);
}

TEST(BmpParse, ColourEntriesByDepth)
{
    BmpInfoHeader h;
    for (auto [bits, n] : {std::pair{1, 2}, {4, 16}, {8, 256}, {24, 0}}) {
        h.bitCount = static_cast<uint16_t>(bits);
        EXPECT_EQ(BmpNumColorEntries(h), n);
    }
    h.size = 12;
    h.clrUsed = 5; // the OS/2 header has no used-colour count
    h.bitCount = 8;
    EXPECT_EQ(BmpNumColorEntries(h), 256);
}
