/*
 * Checks the calculations behind the records screen on plain values, with no dialog and no
 * settings: the key and title of a game kind, the text of a winning ratio, the two rankings and
 * the split into pages. The locale test changes state of the whole process and has to put it back.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "dialogs/RecordsMaths.h"
#include "frame/SavedGame.h"

namespace {

TEST(RecordsKeys, OneSpellingPerGameKind)
{
    const char* keys[] = {"Crazy8", "Spades", "AuctionPitch", "Hearts", "Cribbage",
                          "Euchre", "Whist",  "OhHell",       "31",     "Pinochle"};
    for (int kind = 1; kind <= 10; ++kind)
        EXPECT_STREQ(GameRecordsKey(kind), keys[kind - 1]) << kind;
    EXPECT_STREQ(GameRecordsKey(kGameHearts), "Hearts");
    EXPECT_STREQ(GameRecordsKey(kGamePinochle), "Pinochle");
    EXPECT_STREQ(GameRecordsTitle(kGameCrazy8), "Crazy 8 Records");
    EXPECT_STREQ(GameRecordsTitle(kGameAuctionPitch), "Auction Pitch Records");
    EXPECT_STREQ(GameRecordsTitle(kGameThirtyOne), "31 Records");
    for (int bad : {0, 11, -1}) {
        EXPECT_EQ(GameRecordsKey(bad), nullptr);
        EXPECT_EQ(GameRecordsTitle(bad), nullptr);
    }
}

TEST(RecordsRatio, PrintedWithAPointInEveryLocale)
{
    EXPECT_EQ(FormatRatioLine(3, 1), "0.750 (3-1)");
    EXPECT_EQ(FormatRatioLine(0, 4), "0.000 (0-4)");
    EXPECT_EQ(FormatRatioLine(2, 1), "0.667 (2-1)");
    // Counts near the DWORD limit: the sum must not wrap to a small number.
    EXPECT_EQ(FormatRatioLine(0xFFFFFFFFu, 0xFFFFFFFFu), "0.500 (4294967295-4294967295)");
    // The sum here is 4294967296, one more than 32 bits hold. Added as 32-bit numbers it would
    // wrap to 0 and leave nothing sensible to divide by.
    EXPECT_DOUBLE_EQ(WinningRatio(0xFFFFFFFFu, 1), 0xFFFFFFFFu / 4294967296.0);
    EXPECT_EQ(WinningRatio(0, 0), 0.0);

    // A locale whose decimal mark is a comma, when the machine has one.
    const char* old = std::setlocale(LC_NUMERIC, nullptr);
    // Copied into a string because a later setlocale call may overwrite the text behind the
    // returned pointer.
    const std::string saved = old ? old : "C";
    // setlocale returns null and changes nothing for a locale that is not installed, so the loop
    // stops at the first one that works.
    for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "de_DE"})
        if (std::setlocale(LC_NUMERIC, name))
            break;
    EXPECT_EQ(FormatRatioLine(3, 1), "0.750 (3-1)");
    std::setlocale(LC_NUMERIC, saved.c_str());
}

TEST(RecordsRanking, ByWinsAndByRatioLargestFirstTiesInArrivalOrder)
{
    const std::vector<RecordEntry> entries = {
        {0, 3, 1},  // 0.75
        {4, 5, 5},  // 0.5
        {9, 1, 0},  // 1.0
        {20, 5, 0}, // 1.0, ties with 9 on ratio and with 4 on wins
        {21, 0, 2}, // 0.0
    };
    auto ids = [](const std::vector<RecordEntry>& v) {
        std::vector<int> out;
        for (const RecordEntry& e : v)
            out.push_back(e.id);
        return out;
    };
    // 4 and 20 both have 5 wins, and 9 and 20 both have a ratio of 1.0. In each ranking the one
    // listed earlier in entries comes first.
    EXPECT_EQ(ids(RankByWins(entries)), (std::vector<int>{4, 20, 0, 9, 21}));
    EXPECT_EQ(ids(RankByRatio(entries)), (std::vector<int>{9, 20, 0, 4, 21}));
    EXPECT_TRUE(RankByWins({}).empty());
}

TEST(RecordsPages, TenToAPage)
{
    struct Case
    {
        int entries, pages;
    };
    // A started page counts as a whole one: 21 entries need 3 pages.
    for (const Case c : {Case{0, 0}, {1, 1}, {10, 1}, {11, 2}, {20, 2}, {21, 3}, {32, 4}})
        EXPECT_EQ(RecordPageCount(c.entries), c.pages) << c.entries;

    // Eleven entries: page two holds the eleventh alone.
    EXPECT_EQ(RecordPageSpan(0, 11).first, 0);
    EXPECT_EQ(RecordPageSpan(0, 11).end, 10);
    EXPECT_EQ(RecordPageSpan(1, 11).first, 10);
    EXPECT_EQ(RecordPageSpan(1, 11).end, 11);
    // Past the end or with nothing: an empty page.
    EXPECT_EQ(RecordPageSpan(2, 11).end - RecordPageSpan(2, 11).first, 0);
    EXPECT_EQ(RecordPageSpan(0, 0).end, 0);
    EXPECT_EQ(RecordPageSpan(-1, 11).end, 0);
}

} // namespace
