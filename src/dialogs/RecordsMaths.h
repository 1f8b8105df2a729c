#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The records of every game, as numbers: which settings key a game keeps them under, the
// two rankings of the records dialog and its pages.

// The records key of game kind 1..10 ("Crazy8" ... "Pinochle"); the same names as the
// games' rules keys. Every reader and writer of records goes through this one table, so
// a game's records are never written under one spelling and read under another (the
// store compares key names with their letter case). Null outside 1..10.
const char* GameRecordsKey(int gameKind);
// "Crazy 8 Records" ... "Pinochle Records"; null outside 1..10.
const char* GameRecordsTitle(int gameKind);

struct RecordEntry
{
    int32_t id = 0; // 0..11 a character, 20 and up a human of the roster
    uint32_t wins = 0;
    uint32_t losses = 0;
};

// wins / (wins + losses), summed in 64 bits so huge counts cannot wrap; 0 with no games.
double WinningRatio(uint32_t wins, uint32_t losses);
// "0.750 (3-1)": three decimals with a point whatever the locale.
std::string FormatRatioLine(uint32_t wins, uint32_t losses);

// Largest first. Entries that tie keep the order they came in (characters, then the
// roster), so a page never reshuffles between two openings.
std::vector<RecordEntry> RankByWins(std::vector<RecordEntry> entries);
std::vector<RecordEntry> RankByRatio(std::vector<RecordEntry> entries);

inline constexpr int kRecordsPerPage = 10;

// Pages needed for n entries (0 for none).
int RecordPageCount(int entries);
// The index range [first, end) of the entries shown on a page.
struct PageSpan
{
    int first = 0;
    int end = 0;
};
PageSpan RecordPageSpan(int page, int entries);
