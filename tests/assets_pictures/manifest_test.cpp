// Every picture the program loads from BITMAPS, read back as the program will read it.
#include <gtest/gtest.h>

#include "gfx/BmpParse.h"

#include <array>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The path comes from a macro fixed at build time, so the tests read the generated folder in place
// and never write to it.
const std::string kDir = VANTRELL_BITMAPS_DIR;
// This is a palette index, not a colour. Pixels are compared with it as stored bytes, so another
// entry of the same colour would not count as see-through.
constexpr uint8_t kKey = 241;

// A file that can't be opened gives an empty vector rather than an error, so callers check the
// size before reading fixed offsets.
std::vector<uint8_t> ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), {});
}

// Little-endian and without a bounds check: the caller must know that at + 3 lies inside b. Each
// byte is widened before its shift, because a plain byte would become a signed int and shifting it
// by 24 could reach the sign bit.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
uint16_t U16(const std::vector<uint8_t>& b, size_t at)
{
    return uint16_t(b[at] | b[at + 1] << 8);
}

// An empty error means the other fields are complete. After a failed load the pixels may be empty,
// so error has to be checked before At is used.
struct Picture
{
    std::string error;
    int width = 0, height = 0;
    // Each entry is the four file bytes blue, green, red and a spare one read as one little-endian
    // number, which puts red in bits 16 to 23 and blue in the lowest byte.
    std::array<uint32_t, 256> palette{};
    std::vector<uint8_t> pixels; // top row first
    // No range check here; callers with computed positions test them first, as Dark does.
    uint8_t At(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Reads an uncompressed 8-bit Windows BMP; error says what is wrong with it.
Picture Load(const std::string& name)
{
    Picture p;
    const std::vector<uint8_t> b = ReadAll(kDir + "/" + name);
    // The two headers and 256 colours of four bytes take 1078 bytes. Once this passes, every fixed
    // offset read below is in range. The comma expression sets error and then returns p.
    if (b.size() < 14 + 40 + 1024)
        return p.error = name + ": missing or too short", p;
    if (b[0] != 'B' || b[1] != 'M')
        return p.error = name + ": no BM magic", p;
    // Catches a file that was cut short or had bytes added after its header was written.
    if (U32(b, 2) != b.size())
        return p.error = name + ": file size field wrong", p;
    // The palette is read from offset 54, which is 14 + 40, so any other header length would shift
    // it.
    if (U32(b, 14) != 40)
        return p.error = name + ": not a Windows info header", p;
    // Both fields are signed in the format. A top-down picture has a negative height and is turned
    // away by the size check further down.
    p.width = int(U32(b, 18));
    p.height = int(U32(b, 22));
    if (U16(b, 26) != 1 || U16(b, 28) != 8 || U32(b, 30) != 0)
        return p.error = name + ": not uncompressed 8-bit", p;
    // For 8-bit pictures a colour count of zero stands for the full 256.
    const uint32_t used = U32(b, 46);
    if (used != 0 && used != 256)
        return p.error = name + ": colour table not 256 entries", p;
    for (int i = 0; i < 256; ++i)
        p.palette[size_t(i)] = U32(b, 54 + size_t(i) * 4);
    // Rows are padded to a multiple of four bytes: a width of 82 takes 84 bytes in the file, while
    // a width of 52 needs no padding.
    const size_t stride = (size_t(p.width) + 3) & ~size_t(3);
    const size_t offset = U32(b, 10);
    // The sign tests come first, so the multiplication and the resize below work only with
    // positive sizes.
    if (p.width <= 0 || p.height <= 0 || offset + stride * size_t(p.height) > b.size())
        return p.error = name + ": pixel data short", p;
    p.pixels.resize(size_t(p.width) * size_t(p.height));
    // The file stores the bottom row first. With a height of 82, y = 0 reads stored row 81, and
    // the padding at the end of each row is dropped.
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x)
            p.pixels[size_t(y) * size_t(p.width) + size_t(x)] =
                b[offset + size_t(p.height - 1 - y) * stride + size_t(x)];
    return p;
}

// Loaded on the first call and kept for the rest of the run. A failed load is kept as well, so the
// palette test checks its error before comparing anything with it.
const Picture& Reference()
{
    static const Picture b01 = Load("B01_A.bmp");
    return b01;
}

// The sizes are listed rather than worked out from factor because they don't all follow from it:
// 52 * 1.25 is 65, which is the width of the B button, but the B card is 64 wide.
struct SizeInfo
{
    char letter;
    double factor;
    int cardW, cardH, portrait, titleW, titleH, buttonW, buttonH;
    const char* sheet;
};
// The order matters: the cribbage tests index their own tables of three by the position of a size
// in this array.
const SizeInfo kSizes[3] = {
    {'A', 1.0, 52, 82, 75, 640, 420, 52, 82, "front640.bmp"},
    {'B', 1.25, 64, 102, 94, 800, 540, 65, 103, "front800.bmp"},
    {'C', 1.6, 82, 130, 120, 1024, 708, 81, 128, "front102.bmp"},
};

// The arguments must match the printf format, as nothing checks them here. A name longer than 63
// characters would be cut, not overrun the buffer.
template <class... Args> std::string Name(const char* format, Args... args)
{
    char s[64];
    std::snprintf(s, sizeof s, format, args...);
    return s;
}

int CountKey(const Picture& p)
{
    int n = 0;
    for (uint8_t v : p.pixels)
        n += v == kKey;
    return n;
}

// Rounded corners are see-through, the middle is not.
void ExpectCardShape(const Picture& p, int x0, int y0, int w, int h, const std::string& what)
{
    // All samples are relative to x0 and y0, so the same checks serve a single card and one cell
    // of a sheet. The last pixel is at w - 1 and h - 1.
    EXPECT_EQ(p.At(x0, y0), kKey) << what << " top-left corner";
    EXPECT_EQ(p.At(x0 + w - 1, y0 + h - 1), kKey) << what << " bottom-right corner";
    EXPECT_NE(p.At(x0 + w / 2, y0 + h / 2), kKey) << what << " centre";
    EXPECT_NE(p.At(x0 + w / 2, y0), kKey) << what << " top edge";
    EXPECT_NE(p.At(x0, y0 + h / 2), kKey) << what << " left edge";
}

// Builds the full list of expected names first, 139 for each size and 417 in all, then loads each
// one and compares its size and palette.
TEST(Pictures, EveryFileHasItsSizeAndTheSharedPalette)
{
    ASSERT_TRUE(Reference().error.empty()) << Reference().error;
    struct Expect
    {
        std::string name;
        int w, h; // 0: any size
    };
    std::vector<Expect> all;
    for (int d = 0; d < 3; ++d) {
        const SizeInfo& s = kSizes[d];
        // Neighbouring cards share a border line, so each card after the first adds one pixel
        // less: for size A the sheet is 13 * 51 + 1 = 664 wide and 4 * 81 + 1 = 325 high.
        all.push_back({s.sheet, 13 * (s.cardW - 1) + 1, 4 * (s.cardH - 1) + 1});
        // The extension is lower case here and for the sheets but upper case for the rest, which
        // matters on a file system that tells them apart.
        for (int i = 1; i <= 16; ++i)
            all.push_back({Name("B%02d_%c.bmp", i, s.letter), s.cardW, s.cardH});
        all.push_back({std::string("TITLE_") + s.letter + ".BMP", s.titleW, s.titleH});
        for (int i = 1; i <= 10; ++i)
            for (int state = 1; state <= 2; ++state)
                all.push_back({Name("MN_%c%d_%02d.BMP", s.letter, state, i), s.buttonW, s.buttonH});
        for (int c = 1; c <= 12; ++c)
            for (int pic = 0; pic <= 7; ++pic)
                all.push_back({Name("CHR%02d_%d%c.BMP", c, pic, s.letter), s.portrait, s.portrait});
        for (int board = 1; board <= 3; ++board)
            all.push_back({Name("CRIB%d%c.BMP", board, s.letter), 0, 0});
        for (int peg = 1; peg <= 2; ++peg)
            all.push_back({Name("PEG%d%c.BMP", peg, s.letter), 0, 0});
    }
    for (const Expect& e : all) {
        const Picture p = Load(e.name);
        ASSERT_TRUE(p.error.empty()) << p.error;
        if (e.w) {
            EXPECT_EQ(p.width, e.w) << e.name;
            EXPECT_EQ(p.height, e.h) << e.name;
        }
        // All 256 entries must match, not just the ones a picture uses, so that an index means the
        // same colour in every file.
        EXPECT_TRUE(p.palette == Reference().palette) << e.name << " has another palette";
    }
    // The file the program probes for its picture folder.
    EXPECT_TRUE(Load("CHR12_1A.BMP").error.empty());
}

// Walks the folder instead of a name list, so a picture that the list above doesn't know is parsed
// too. Load serves as the second opinion on what ParseBmp returns.
TEST(Pictures, TheProgramsOwnReaderTakesEveryPicture)
{
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kDir)) {
        std::string ext = entry.path().extension().string();
        // The folder mixes .bmp and .BMP, so the extension is lowered before comparing. The cast
        // is needed because tolower is undefined for negative char values.
        for (char& ch : ext)
            ch = char(std::tolower(static_cast<unsigned char>(ch)));
        if (ext != ".bmp")
            continue;
        ++count;
        const std::string name = entry.path().filename().string();
        const std::vector<uint8_t> bytes = ReadAll(entry.path().string());
        BmpImage image;
        std::string error;
        ASSERT_TRUE(ParseBmp(bytes.data(), bytes.size(), image, &error)) << name << ": " << error;
        const Picture mine = Load(name);
        ASSERT_TRUE(mine.error.empty()) << mine.error;
        EXPECT_EQ(image.header.width, mine.width) << name;
        EXPECT_EQ(image.colorCount, 256) << name;
        // Compares the first pixel of every seventh row. This is enough to show a wrong stride or
        // a flipped row order, since image.pixels must start with the top row just as At does.
        for (int y = 0; y < mine.height; y += 7)
            EXPECT_EQ(image.pixels[size_t(y) * size_t(image.stride)], mine.At(0, y)) << name;
    }
    // Guards against an empty or half-filled folder, where the loop would pass without checking
    // much. The named pictures alone come to 417.
    EXPECT_GT(count, 400);
}

TEST(Pictures, TransparentColourMarksOnlyWhatShouldShowThrough)
{
    for (const SizeInfo& s : kSizes) {
        // Cell 1 of the A sheet starts at x = 51, which is also the last column of cell 0. The
        // corner pixel there belongs to both cards and must be the key for each.
        const Picture sheet = Load(s.sheet);
        ASSERT_TRUE(sheet.error.empty()) << sheet.error;
        // Every cell of the face sheet is a card of its own, sharing border pixels.
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 13; ++col)
                ExpectCardShape(sheet, col * (s.cardW - 1), row * (s.cardH - 1), s.cardW, s.cardH,
                                std::string(s.sheet) + " cell " + std::to_string(row) + "," +
                                    std::to_string(col));
        for (int i = 1; i <= 16; ++i) {
            const std::string name = Name("B%02d_%c.bmp", i, s.letter);
            const Picture back = Load(name);
            ASSERT_TRUE(back.error.empty()) << back.error;
            ExpectCardShape(back, 0, 0, s.cardW, s.cardH, name);
        }
        // The title is drawn with the key, so it must hold none; portraits are drawn over
        // each other while talking, so a see-through pixel would let the old mouth show.
        const Picture title = Load(std::string("TITLE_") + s.letter + ".BMP");
        EXPECT_EQ(CountKey(title), 0) << "title";
        for (int c = 1; c <= 12; ++c)
            for (int pic = 0; pic <= 7; ++pic) {
                const std::string name = Name("CHR%02d_%d%c.BMP", c, pic, s.letter);
                EXPECT_EQ(CountKey(Load(name)), 0) << name;
            }
        // A peg needs see-through corners so that the board shows around it, and a solid middle to
        // cover the hole.
        for (int peg = 1; peg <= 2; ++peg) {
            const Picture p = Load(Name("PEG%d%c.BMP", peg, s.letter));
            EXPECT_EQ(p.At(0, 0), kKey);
            EXPECT_NE(p.At(p.width / 2, p.height / 2), kKey);
        }
    }
}

TEST(Pictures, CardBacksAndPortraitsDiffer)
{
    for (const SizeInfo& s : kSizes) {
        // Keyed by the whole pixel data: when emplace finds an equal picture it inserts nothing
        // and returns the earlier entry, whose name goes into the message. A new map for each size
        // keeps the comparison within that size.
        std::map<std::vector<uint8_t>, std::string> seen;
        for (int i = 1; i <= 16; ++i) {
            const std::string name = Name("B%02d_%c.bmp", i, s.letter);
            const auto [it, fresh] = seen.emplace(Load(name).pixels, name);
            EXPECT_TRUE(fresh) << name << " looks like " << it->second;
        }
        // Rest pictures of two characters never match; within one character only the
        // face's middle changes, so the frame around it is identical in all eight.
        std::map<std::vector<uint8_t>, int> faces;
        for (int c = 1; c <= 12; ++c) {
            // Picture 3 is the rest picture against which the other seven are measured.
            const Picture rest = Load(Name("CHR%02d_3%c.BMP", c, s.letter));
            EXPECT_TRUE(faces.emplace(rest.pixels, c).second) << "character " << c;
            for (int pic = 0; pic <= 7; ++pic) {
                const Picture p = Load(Name("CHR%02d_%d%c.BMP", c, pic, s.letter));
                for (int y = 0; y < p.height; ++y)
                    for (int x = 0; x < p.width; ++x) {
                        // The middle that may change lies strictly between one fifth and four
                        // fifths each way. In a portrait of 75 pixels that is 16 to 59.
                        const bool face = x > p.width / 5 && x < p.width * 4 / 5 &&
                                          y > p.height / 5 && y < p.height * 4 / 5;
                        if (!face && p.At(x, y) != rest.At(x, y)) {
                            ADD_FAILURE() << "CHR" << c << " picture " << pic << " moves at " << x
                                          << "," << y;
                            // Setting both counters to their limits ends both loops, so a picture
                            // that moves reports one pixel instead of thousands.
                            x = p.width;
                            y = p.height;
                        }
                    }
                // Picture 3 is the rest picture itself and would always be equal. Each of the
                // others must change something inside the face.
                if (pic != 3) {
                    EXPECT_NE(p.pixels, rest.pixels) << "CHR" << c << " picture " << pic;
                }
            }
        }
    }
}

// ---- Cribbage boards -------------------------------------------------------------------

struct Row
{
    // x0, y0 is the place of player 0's peg and x1, y1 that of player 1's at the same score. The x
    // values still need the table's offset; the y values don't.
    int x0, y0, x1, y1;
};
// The index of a row is its score, which the reader enforces while filling the table.
struct Table
{
    int offset = 0;
    std::vector<Row> rows;
};

// board number and size letter -> table
std::map<std::pair<int, char>, Table> ReadPegTables(std::string& error)
{
    // On failure error is set and whatever was read so far is returned. On success error is left
    // untouched, so the caller must pass it in empty.
    std::map<std::pair<int, char>, Table> out;
    std::ifstream in(kDir + "/PEGHOLES.TXT");
    if (!in) {
        error = "PEGHOLES.TXT missing";
        return out;
    }
    std::string line;
    // Points into the map, which is fine across later insertions because std::map never moves its
    // elements.
    Table* current = nullptr;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        if (line.rfind("board", 0) == 0) {
            std::string word;
            int number = 0, offset = 0;
            char letter = 0;
            s >> word >> number >> letter >> offset;
            // A repeated header finds the table already filled, so rows that start again at score
            // 0 are refused below.
            current = &out[{number, letter}];
            current->offset = offset;
            continue;
        }
        int score;
        Row r;
        // The order of the tests counts: current must exist before its rows are looked at, and
        // score has a value only once the read has been tried. Scores must run 0, 1, 2 and so on
        // without gaps or repeats.
        if (!current || !(s >> score >> r.x0 >> r.y0 >> r.x1 >> r.y1) ||
            score != int(current->rows.size())) {
            error = "bad line: " + line;
            return out;
        }
        current->rows.push_back(r);
    }
    return out;
}

// Only the width is taken, and the caller uses it for both directions, so pegs are treated as
// square.
int PegSize(const SizeInfo& s)
{
    return Load(std::string("PEG1") + s.letter + ".BMP").width;
}

// A position outside the picture counts as not dark, so a wrong table entry fails the test instead
// of reading out of range. Dark means that the three channels add up to less than 200: a grey of
// 66 passes with 198, one of 67 doesn't.
bool Dark(const Picture& p, int x, int y)
{
    if (x < 0 || y < 0 || x >= p.width || y >= p.height)
        return false;
    const uint32_t c = p.palette[p.At(x, y)];
    const int r = (c >> 16) & 255, g = (c >> 8) & 255, b = c & 255;
    return p.At(x, y) != kKey && r + g + b < 200;
}

TEST(CribbageBoards, TrackTablesAreCompleteAndKeepTheFixedHoles)
{
    std::string error;
    const auto tables = ReadPegTables(error);
    ASSERT_TRUE(error.empty()) << error;
    // Indexed by board - 2 and then by size in the order of kSizes.
    const int offsets[2][3] = {{432, 540, 693}, {422, 528, 674}};
    for (int board = 2; board <= 3; ++board)
        for (int d = 0; d < 3; ++d) {
            const auto it = tables.find({board, kSizes[d].letter});
            ASSERT_NE(it, tables.end()) << board << kSizes[d].letter;
            EXPECT_EQ(it->second.offset, offsets[board - 2][d]);
            const auto& rows = it->second.rows;
            // Rows 0 to 121: the start, 120 holes in two laps of 60, and the finish.
            ASSERT_EQ(rows.size(), 122u);
            // The second lap runs over the holes of the first.
            for (int n = 1; n <= 60; ++n) {
                EXPECT_EQ(rows[size_t(n)].x0, rows[size_t(n + 60)].x0) << n;
                EXPECT_EQ(rows[size_t(n)].y1, rows[size_t(n + 60)].y1) << n;
            }
            // On board 2 the finish is the start hole again. Board 3 has separate ones: in size A
            // the start is at x 18 and 64, the finish at 31 and 51.
            if (board == 2) {
                EXPECT_EQ(rows[121].x0, rows[0].x0);
                EXPECT_EQ(rows[121].y0, rows[0].y0);
                EXPECT_EQ(rows[121].x1, rows[0].x1);
            }
        }
    // These fixed places are in size A pixels, before the table's offset is added, so they are
    // compared with the A tables only.
    const std::map<int, Row> race = {{0, {15, 221, 27, 221}},  {1, {15, 209, 27, 209}},
                                     {2, {15, 194, 27, 194}},  {10, {15, 69, 28, 70}},
                                     {30, {87, 184, 73, 188}}, {60, {15, 234, 27, 234}},
                                     {121, {15, 221, 27, 221}}};
    const std::map<int, Row> sShape = {{0, {18, 258, 64, 258}},  {1, {18, 294, 64, 294}},
                                       {2, {20, 322, 65, 316}},  {30, {147, 123, 189, 123}},
                                       {60, {31, 294, 51, 294}}, {121, {31, 258, 51, 258}}};
    for (const auto& [board, fixed] : {std::pair{2, race}, std::pair{3, sShape}}) {
        const auto& rows = tables.at({board, 'A'}).rows;
        for (const auto& [score, r] : fixed) {
            const Row& got = rows[size_t(score)];
            EXPECT_EQ(got.x0, r.x0) << "board " << board << " score " << score;
            EXPECT_EQ(got.y0, r.y0) << "board " << board << " score " << score;
            EXPECT_EQ(got.x1, r.x1) << "board " << board << " score " << score;
            EXPECT_EQ(got.y1, r.y1) << "board " << board << " score " << score;
        }
    }
}

TEST(CribbageBoards, EveryPegPlaceIsAHoleOfThePicture)
{
    std::string error;
    const auto tables = ReadPegTables(error);
    ASSERT_TRUE(error.empty()) << error;
    for (const SizeInfo& s : kSizes) {
        const int peg = PegSize(s);
        // Table places are the peg's top-left corner, so c leads from there to the hole. A peg 5
        // wide gives 2, its exact middle; one 6 wide also gives 2, the left of the two middle
        // pixels.
        const int c = (peg - 1) / 2; // the peg's middle pixel sits on the hole
        // Track boards: the picture goes at (trunc(435 f), trunc(3 f)) or (trunc(425 f), ...).
        for (int board = 2; board <= 3; ++board) {
            const Picture pic = Load(std::string("CRIB") + char('0' + board) + s.letter + ".BMP");
            ASSERT_TRUE(pic.error.empty()) << pic.error;
            // The conversion to int cuts the fraction off and doesn't round: 435 * 1.25 = 543.75
            // becomes 543. Rounding would shift every hole by a pixel.
            const int ox = int((board == 2 ? 435 : 425) * s.factor), oy = int(3 * s.factor);
            const Table& t = tables.at({board, s.letter});
            for (size_t n = 0; n < t.rows.size(); ++n) {
                const Row& r = t.rows[n];
                // Goes from window to picture coordinates. For board 2 in size A, score 0 of
                // player 0 is at 432 + 15 - 435 = 12 across and 221 - 3 = 218 down, plus c each
                // way.
                EXPECT_TRUE(Dark(pic, t.offset + r.x0 - ox + c, r.y0 - oy + c))
                    << "board " << board << s.letter << " score " << n << " player 0";
                EXPECT_TRUE(Dark(pic, t.offset + r.x1 - ox + c, r.y1 - oy + c))
                    << "board " << board << s.letter << " score " << n << " player 1";
            }
        }
        // The standard board's places follow from its column constants.
        struct Std
        {
            // The columns are in unscaled units and get multiplied by factor, while top, step and
            // baseY are already pixels of their size. top is the y of the lowest hole, from which
            // the others count upwards.
            int top, step, baseY, col0Up, col0Down, col1Down, col1Up;
        };
        const Std k[3] = {{366, 12, 390, 486, 502, 533, 549},
                          {458, 15, 486, 485, 501, 533, 549},
                          {573, 19, 603, 487, 504, 534, 550}};
        // Gives the index of s in kSizes. This works only because the loop takes s by reference; a
        // copy would have an unrelated address.
        const int d = int(&s - kSizes);
        const Std& b = k[d];
        const Picture pic = Load(std::string("CRIB1") + s.letter + ".BMP");
        const int ox = int(475 * s.factor), oy = int(5 * s.factor);
        for (int player = 0; player < 2; ++player) {
            const int up = int((player ? b.col1Up : b.col0Up) * s.factor);
            const int down = int((player ? b.col1Down : b.col0Down) * s.factor);
            // Both start holes of a player lie on the baseY line, one under each of that player's
            // two columns.
            EXPECT_TRUE(Dark(pic, up - ox + c, b.baseY - oy + c)) << "start " << player;
            EXPECT_TRUE(Dark(pic, down - ox + c, b.baseY - oy + c)) << "start " << player;
            for (int n = 1; n <= 120; ++n) {
                // The track is two laps of 30 up and 30 down, and kk is the height above the
                // lowest hole. Score 30 is the top of the up column with kk = 29, 31 the top of
                // the down column, 60 its bottom, and 61 falls on the hole of score 1.
                int kk;
                bool onUp;
                if (n <= 30) {
                    kk = n - 1;
                    onUp = true;
                } else if (n <= 60) {
                    kk = 60 - n;
                    onUp = false;
                } else if (n <= 90) {
                    kk = n - 61;
                    onUp = true;
                } else {
                    kk = 120 - n;
                    onUp = false;
                }
                // In size C every eight holes the place moves down by one pixel. At kk = 29 this
                // gives 573 - 551 + 3 = 25.
                const int y = b.top - kk * b.step + (d == 2 ? kk / 8 : 0);
                EXPECT_TRUE(Dark(pic, (onUp ? up : down) - ox + c, y - oy + c))
                    << "standard " << s.letter << " player " << player << " score " << n;
            }
        }
        // Either player's half is redrawn from the left half of the picture.
        const int half = pic.width / 2;
        for (int y = 0; y < pic.height; ++y)
            for (int x = 0; x < half; ++x)
                if (pic.At(half - 1 + x, y) != pic.At(x, y)) {
                    ADD_FAILURE() << "standard " << s.letter << " halves differ at " << x << ","
                                  << y;
                    // Ends both loops after the first difference.
                    x = half;
                    y = pic.height;
                }
    }
}

// ---- Videos ----------------------------------------------------------------------------

struct Chunk
{
    // data is an offset from the start of the file, not from the parent chunk, so it can be passed
    // straight to U32 or back to Children.
    std::string id;
    size_t data, size; // where the chunk's data starts, and its size
};

// Lists the chunks directly inside a range without going into them. A chunk that runs past the end
// stops the walk silently, and the callers notice it by the number of chunks returned.
std::vector<Chunk> Children(const std::vector<uint8_t>& b, size_t from, size_t to)
{
    std::vector<Chunk> out;
    while (from + 8 <= to) {
        Chunk c{std::string(b.begin() + long(from), b.begin() + long(from + 4)), from + 8,
                U32(b, from + 4)};
        if (c.data + c.size > to)
            break;
        out.push_back(c);
        // Chunks start on even offsets: data of 5 bytes is followed by one padding byte that its
        // size doesn't count.
        from = c.data + c.size + (c.size & 1);
    }
    return out;
}

TEST(Videos, AviFilesParse)
{
    for (const char* name : {"ZLMLIK30.AVI", "UWIN.AVI", "ULOSE.AVI"}) {
        SCOPED_TRACE(name);
        const std::vector<uint8_t> b = ReadAll(kDir + "/" + name);
        ASSERT_GT(b.size(), 1000u);
        ASSERT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
        // The RIFF size leaves out its own eight bytes of tag and length.
        ASSERT_EQ(U32(b, 4) + 8, b.size());
        ASSERT_EQ(std::string(b.begin() + 8, b.begin() + 12), "AVI ");
        // The first chunk follows the twelve bytes of "RIFF", size and "AVI ". Exactly three
        // chunks in this order are required, so the code below can use fixed indexes.
        const auto top = Children(b, 12, b.size());
        ASSERT_EQ(top.size(), 3u);
        ASSERT_EQ(top[0].id, "LIST");
        ASSERT_EQ(std::string(b.begin() + long(top[0].data), b.begin() + long(top[0].data + 4)),
                  "hdrl");
        ASSERT_EQ(top[1].id, "LIST");
        ASSERT_EQ(std::string(b.begin() + long(top[1].data), b.begin() + long(top[1].data + 4)),
                  "movi");
        ASSERT_EQ(top[2].id, "idx1");
        // The data of a LIST begins with its four-letter type, so its children start four bytes
        // later.
        const auto hdrl = Children(b, top[0].data + 4, top[0].data + top[0].size);
        ASSERT_EQ(hdrl.size(), 3u);
        ASSERT_EQ(hdrl[0].id, "avih");
        const uint32_t usPerFrame = U32(b, hdrl[0].data);
        const uint32_t frames = U32(b, hdrl[0].data + 16);
        EXPECT_EQ(U32(b, hdrl[0].data + 24), 2u) << "streams";
        // For example, 60 frames of 66667 microseconds give about 4.0 seconds.
        const double seconds = frames * usPerFrame / 1e6;
        EXPECT_GE(seconds, 3.0);
        EXPECT_LE(seconds, 6.0);
        // Video then audio stream headers.
        const char* types[2] = {"vids", "auds"};
        for (int s = 0; s < 2; ++s) {
            // hdrl[0] is the main header, so stream s is at 1 + s. The order fixes the stream
            // numbers that the chunk names use further down.
            const auto strl = Children(b, hdrl[size_t(1 + s)].data + 4,
                                       hdrl[size_t(1 + s)].data + hdrl[size_t(1 + s)].size);
            ASSERT_EQ(strl.size(), 2u);
            ASSERT_EQ(strl[0].id, "strh");
            ASSERT_EQ(strl[1].id, "strf");
            EXPECT_EQ(
                std::string(b.begin() + long(strl[0].data), b.begin() + long(strl[0].data + 4)),
                types[s]);
            if (s == 0) {
                EXPECT_EQ(std::string(b.begin() + long(strl[0].data + 4),
                                      b.begin() + long(strl[0].data + 8)),
                          "MJPG");
                // The stream header repeats the frame count of the main header, and the two must
                // agree.
                EXPECT_EQ(U32(b, strl[0].data + 32), frames) << "stream length";
            } else {
                // In the audio format block the format tag comes first, with 1 for plain PCM, and
                // the sample width is at byte 14.
                EXPECT_EQ(U16(b, strl[1].data), 1) << "PCM";
                EXPECT_EQ(U16(b, strl[1].data + 14), 16) << "bits";
            }
        }
        // The index points at every chunk of the movi list, and every frame is a JPEG.
        const size_t movi = top[1].data; // offsets count from the "movi" type
        // An index entry has four fields of four bytes: chunk name, flags, offset and size. The
        // flags are not checked.
        const size_t entries = top[2].size / 16;
        uint32_t videoChunks = 0, audioChunks = 0;
        for (size_t i = 0; i < entries; ++i) {
            const size_t e = top[2].data + i * 16;
            const std::string id(b.begin() + long(e), b.begin() + long(e + 4));
            const size_t at = movi + U32(b, e + 8);
            // Keeps the name and size of the chunk within the file before they are compared with
            // the index entry.
            ASSERT_LT(at + 8, b.size());
            ASSERT_EQ(std::string(b.begin() + long(at), b.begin() + long(at + 4)), id);
            ASSERT_EQ(U32(b, at + 4), U32(b, e + 12));
            // The digits are the stream number, 00 for video and 01 for audio, matching the header
            // order checked above. Any other chunk name fails.
            if (id == "00dc") {
                ++videoChunks;
                // FF D8 is the marker that opens every JPEG.
                EXPECT_EQ(b[at + 8], 0xFF);
                EXPECT_EQ(b[at + 9], 0xD8);
            } else {
                ASSERT_EQ(id, "01wb");
                ++audioChunks;
            }
        }
        // Ties the index to the headers: a frame missing from the index would make the counts
        // differ.
        EXPECT_EQ(videoChunks, frames);
        EXPECT_GT(audioChunks, 0u);
    }
}

} // namespace
