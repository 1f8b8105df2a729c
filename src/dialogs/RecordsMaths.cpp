/*
 * Supplies the tables and arithmetic behind the records: key and title per game, win ratio and its
 * text, two rankings and the split into pages. The functions keep no state. The rankings take
 * their list by value and return it sorted, so the caller's own list keeps its order.
 */
#include "dialogs/RecordsMaths.h"

#include <algorithm>
#include <charconv>

#include "frame/SavedGame.h"

namespace {

struct GameNames
{
    int kind;
    const char* key;
    const char* title;
};

// In game-kind order, so the kind indexes it (checked below).
constexpr GameNames kGames[kGameKinds] = {
    {kGameCrazy8, "Crazy8", "Crazy 8 Records"},
    {kGameSpades, "Spades", "Spades Records"},
    {kGameAuctionPitch, "AuctionPitch", "Auction Pitch Records"},
    {kGameHearts, "Hearts", "Hearts Records"},
    {kGameCribbage, "Cribbage", "Cribbage Records"},
    {kGameEuchre, "Euchre", "Euchre Records"},
    {kGameWhist, "Whist", "Whist Records"},
    {kGameOhHell, "OhHell", "Oh Hell Records"},
    {kGameThirtyOne, "31", "31 Records"},
    {kGamePinochle, "Pinochle", "Pinochle Records"},
};

// Evaluated at compile time. A game put in the wrong row stops the build instead of sending its
// records to another game's key.
constexpr bool InKindOrder()
{
    for (int i = 0; i < kGameKinds; ++i)
        if (kGames[i].kind != i + 1)
            return false;
    return true;
}
static_assert(InKindOrder());

} // namespace

const char* GameRecordsKey(int gameKind)
{
    return IsGameKind(gameKind) ? kGames[gameKind - 1].key : nullptr;
}

const char* GameRecordsTitle(int gameKind)
{
    return IsGameKind(gameKind) ? kGames[gameKind - 1].title : nullptr;
}

double WinningRatio(uint32_t wins, uint32_t losses)
{
    const uint64_t games = uint64_t{wins} + uint64_t{losses};
    // Without the zero test, 0/0 would give NaN, which has no place in the ordering that
    // RankByRatio needs.
    return games == 0 ? 0.0 : static_cast<double>(wins) / static_cast<double>(games);
}

std::string FormatRatioLine(uint32_t wins, uint32_t losses)
{
    // to_chars never looks at the locale, unlike printf's "%1.3f".
    char ratio[32];
    // A ratio between 0 and 1 takes five characters, so the buffer cannot run out. to_chars writes
    // no terminator, hence the end pointer below. 2 wins and 1 loss give "0.667 (2-1)".
    const auto res = std::to_chars(ratio, ratio + sizeof ratio, WinningRatio(wins, losses),
                                   std::chars_format::fixed, 3);
    std::string text(ratio, res.ptr);
    text += " (";
    text += std::to_string(wins);
    text += '-';
    text += std::to_string(losses);
    text += ')';
    return text;
}

std::vector<RecordEntry> RankByWins(std::vector<RecordEntry> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecordEntry& a, const RecordEntry& b) { return a.wins > b.wins; });
    return entries;
}

std::vector<RecordEntry> RankByRatio(std::vector<RecordEntry> entries)
{
    // Compares the full ratio, not the three printed decimals, so two lines that look equal may
    // still be ranked. A 3-1 record comes before 10-5 here, but after it in RankByWins.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const RecordEntry& a, const RecordEntry& b) {
                         return WinningRatio(a.wins, a.losses) > WinningRatio(b.wins, b.losses);
                     });
    return entries;
}

int RecordPageCount(int entries)
{
    if (entries <= 0)
        return 0;
    // Rounds up: 21 entries give 30 / 10 = 3 pages.
    return (entries + kRecordsPerPage - 1) / kRecordsPerPage;
}

PageSpan RecordPageSpan(int page, int entries)
{
    if (page < 0 || entries <= 0)
        return {};
    // With 25 entries, page 2 gives [20, 25), and page 3 gives the empty range [25, 25), so a page
    // past the end reads nothing.
    const int first = std::min(page * kRecordsPerPage, entries);
    return {first, std::min(first + kRecordsPerPage, entries)};
}
