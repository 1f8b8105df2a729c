#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "games/cribbage/CribbageBoard.h"

namespace {

const std::string kDir = VANTRELL_BITMAPS_DIR;
constexpr double kFactor[3] = {1.0, 1.25, 1.6};
constexpr char kLetter[3] = {'A', 'B', 'C'};

struct Size
{
    int width = 0, height = 0;
};

// Width and height from a BMP's info header.
Size BmpSize(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> head(26);
    in.read(reinterpret_cast<char*>(head.data()), 26);
    auto i32 = [&](int at) {
        return static_cast<int>(head[at] | head[at + 1] << 8 | head[at + 2] << 16 |
                                head[at + 3] << 24);
    };
    Size s;
    if (in)
        s = {i32(18), std::abs(i32(22))};
    return s;
}

std::string Picture(const char* name, int d)
{
    return kDir + "/" + name + kLetter[d] + ".BMP";
}

TEST(CribbageBoard, StandardBoardHolesFollowTheTrack)
{
    struct Case
    {
        int d, player;
        bool front;
        int score, gameLength;
        CribbagePoint place;
    };
    const Case cases[] = {
        // The start holes: player 0's front peg up, back peg down; player 1 the other way.
        {0, 0, true, 0, 0, {486, 390}},
        {0, 0, false, 0, 0, {502, 390}},
        {0, 1, true, 0, 0, {533, 390}},
        {0, 1, false, 0, 0, {549, 390}},
        // Hole 1 at the bottom of the up column, 30 at its top, 31 at the top of the down one.
        {0, 0, true, 1, 0, {486, 366}},
        {0, 0, true, 2, 0, {486, 354}},
        {0, 0, true, 30, 0, {486, 366 - 29 * 12}},
        {0, 0, true, 31, 0, {502, 366 - 29 * 12}},
        {0, 0, true, 58, 0, {502, 366 - 2 * 12}},
        {0, 0, true, 63, 0, {486, 366 - 2 * 12}},
        {0, 1, true, 95, 0, {533, 366 - 25 * 12}},
        // The finish hole, in both game lengths.
        {0, 0, true, 121, 0, {502, 390}},
        {0, 1, true, 121, 0, {533, 390}},
        {0, 0, true, 61, 1, {502, 390}},
        {0, 0, true, 61, 0, {486, 366}},
        // The largest size: columns scaled, one pixel more every eight holes.
        {2, 0, true, 30, 0, {static_cast<int>(487 * 1.6), 25}},
        {1, 1, true, 1, 0, {static_cast<int>(549 * 1.25), 458}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "d " << c.d << " player " << c.player << " score " << c.score);
        EXPECT_EQ(CribbagePegPlace(kBoardStandard, c.d, kFactor[c.d], c.player, c.front, c.score,
                                   c.score, c.gameLength),
                  c.place);
    }
}

TEST(CribbageBoard, TrackBoardsTakeTheirHolesFromTheTables)
{
    // A few holes of each track at 640 x 480.
    EXPECT_EQ(CribbagePegPlace(kBoardRaceTrack, 0, 1.0, 0, true, 10, 10, 0),
              (CribbagePoint{432 + 15, 69}));
    EXPECT_EQ(CribbagePegPlace(kBoardRaceTrack, 0, 1.0, 1, true, 30, 30, 0),
              (CribbagePoint{432 + 73, 188}));
    EXPECT_EQ(CribbagePegPlace(kBoardSShaped, 0, 1.0, 0, true, 2, 2, 0),
              (CribbagePoint{422 + 20, 322}));
    EXPECT_EQ(CribbagePegPlace(kBoardSShaped, 0, 1.0, 1, true, 60, 60, 0),
              (CribbagePoint{422 + 51, 294}));
    // The finish hole at 121, and at 61 in the short game.
    EXPECT_EQ(CribbagePegPlace(kBoardSShaped, 0, 1.0, 0, true, 121, 121, 0),
              (CribbagePoint{422 + 31, 258}));
    EXPECT_EQ(CribbagePegPlace(kBoardSShaped, 0, 1.0, 0, true, 61, 61, 1),
              (CribbagePoint{422 + 31, 258}));
    // The back peg at the start: on the Race Track the hole behind the start until the
    // front peg moves; on the S-Shaped board the finish column at the start row.
    EXPECT_EQ(CribbagePegPlace(kBoardRaceTrack, 0, 1.0, 0, false, 0, 0, 0),
              (CribbagePoint{432 + 15, 234}));
    EXPECT_EQ(CribbagePegPlace(kBoardRaceTrack, 0, 1.0, 0, false, 0, 2, 0),
              (CribbagePoint{432 + 15, 221}));
    EXPECT_EQ(CribbagePegPlace(kBoardSShaped, 0, 1.0, 1, false, 0, 0, 0),
              (CribbagePoint{422 + 51, 258}));
    // Any board number but 0 and 1 is the S-Shaped one.
    EXPECT_EQ(CribbagePegPlace(7, 0, 1.0, 1, true, 60, 60, 0),
              CribbagePegPlace(kBoardSShaped, 0, 1.0, 1, true, 60, 60, 0));
    EXPECT_EQ(CribbageBoardPlace(7, 1.6), (CribbagePoint{680, 4}));
    EXPECT_EQ(CribbageBoardPlace(kBoardStandard, 1.25), (CribbagePoint{593, 6}));
}

TEST(CribbageBoard, PegsLeapfrog)
{
    CribbagePegs pegs;
    pegs.Advance(0, 2);
    EXPECT_EQ(pegs.front[0], 2);
    EXPECT_EQ(pegs.back[0], 0);
    pegs.Advance(0, 2); // no change of score: nothing moves
    EXPECT_EQ(pegs.back[0], 0);
    pegs.Advance(0, 58);
    pegs.Advance(0, 63);
    EXPECT_EQ(pegs.front[0], 63);
    EXPECT_EQ(pegs.back[0], 58);
    EXPECT_EQ(pegs.front[1], 0);
    EXPECT_TRUE(pegs.IsValid());
    pegs.Advance(5, 9);
    EXPECT_TRUE(pegs.IsValid());
    CribbagePegs bad;
    bad.back[1] = 3;
    EXPECT_FALSE(bad.IsValid());
    bad = CribbagePegs();
    bad.front[0] = 122;
    EXPECT_FALSE(bad.IsValid());
}

// The table in the program is the one the pictures were painted from.
TEST(CribbageBoard, HoleTablesMatchThePegHoleFile)
{
    std::ifstream in(kDir + "/PEGHOLES.TXT");
    ASSERT_TRUE(in) << kDir;
    std::map<std::pair<int, char>, std::pair<int, std::vector<CribbageHole>>> file;
    std::pair<int, std::vector<CribbageHole>>* current = nullptr;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream s(line);
        if (line.rfind("board", 0) == 0) {
            std::string word;
            int number = 0, offset = 0;
            char letter = 0;
            s >> word >> number >> letter >> offset;
            current = &file[{number, letter}];
            current->first = offset;
            continue;
        }
        int score = 0;
        CribbageHole h{};
        ASSERT_TRUE(current && (s >> score >> h.x0 >> h.y0 >> h.x1 >> h.y1)) << line;
        current->second.push_back(h);
    }
    for (int d = 0; d < 3; ++d) {
        for (int board : {2, 3}) {
            const auto& [offset, rows] = file[{board, kLetter[d]}];
            const CribbageHole* table = board == 2 ? kRaceTrackHoles[d] : kSShapedHoles[d];
            EXPECT_EQ(offset, board == 2 ? kRaceTrackOffset[d] : kSShapedOffset[d]);
            ASSERT_EQ(rows.size(), 122u);
            for (int n = 0; n < 122; ++n) {
                SCOPED_TRACE(testing::Message() << "board " << board << " d " << d << " n " << n);
                EXPECT_EQ(rows[n].x0, table[n].x0);
                EXPECT_EQ(rows[n].y0, table[n].y0);
                EXPECT_EQ(rows[n].x1, table[n].x1);
                EXPECT_EQ(rows[n].y1, table[n].y1);
            }
        }
    }
}

// Every peg of every score, on every board and size, lands on its board picture.
TEST(CribbageBoard, EveryPegPlaceLiesOnItsBoardPicture)
{
    const char* boards[3] = {"CRIB1", "CRIB2", "CRIB3"};
    for (int d = 0; d < 3; ++d) {
        const Size peg = BmpSize(Picture("PEG1", d));
        ASSERT_GT(peg.width, 0);
        for (int board = 0; board < 3; ++board) {
            const Size pic = BmpSize(Picture(boards[board], d));
            ASSERT_GT(pic.width, 0);
            const CribbagePoint at = CribbageBoardPlace(board, kFactor[d]);
            for (int length = 0; length < 2; ++length)
                for (int player = 0; player < 2; ++player)
                    for (int n = 0; n <= 121; ++n)
                        for (bool front : {true, false}) {
                            const CribbagePoint p = CribbagePegPlace(
                                board, d, kFactor[d], player, front, n, front ? n : 0, length);
                            SCOPED_TRACE(testing::Message() << "board " << board << " d " << d
                                                            << " player " << player << " n " << n);
                            EXPECT_GE(p.x, at.x);
                            EXPECT_GE(p.y, at.y);
                            EXPECT_LE(p.x + peg.width, at.x + pic.width);
                            EXPECT_LE(p.y + peg.height, at.y + pic.height);
                        }
        }
    }
}

} // namespace
