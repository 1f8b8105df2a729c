#pragma once

#include <algorithm>
#include <array>

#include "cards/Card.h"
#include "cards/Player.h"

// Questions the computer players of the trick games ask of one seat's own record.
namespace hand_query {

// The lowest held card of the suit above the given rank, or the empty card.
inline CCard Lowest(const CPlayer& p, int suit, int above = -1)
{
    for (int r = above + 1; r <= kAce; ++r)
        if (p.HasCard(CCard(suit, r)))
            return CCard(suit, r);
    return kEmptyCard;
}

// The highest held card of the suit below the given rank, or the empty card.
inline CCard Highest(const CPlayer& p, int suit, int below = 13)
{
    for (int r = below - 1; r >= kTwo; --r)
        if (p.HasCard(CCard(suit, r)))
            return CCard(suit, r);
    return kEmptyCard;
}

// Suits by rating, best first; equal ratings keep suit order.
template <typename Rate> std::array<int, 4> SortSuits(Rate rate)
{
    std::array<int, 4> order = {0, 1, 2, 3};
    std::array<int, 4> rating;
    for (int s = 0; s < 4; ++s)
        rating[s] = rate(s);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rating[a] > rating[b]; });
    return order;
}

// Held cards of a suit counted from each end: sure with no unseen card beyond them,
// likely with at most the threshold share of the unseen cards beyond them.
struct LowHigh
{
    int sureLow = 0;
    int likelyLow = 0;
    int sureHigh = 0;
    int likelyHigh = 0;
};

inline LowHigh CountLowHigh(const CPlayer& p, int suit, double threshold)
{
    LowHigh out;
    const int unseen = 13 - p.CountKnownInSuit(suit);
    int u = 0;
    for (int r = kTwo; r <= kAce; ++r) {
        const CCard c(suit, r);
        if (p.HasCard(c)) {
            if (u == 0)
                ++out.sureLow;
            else if (unseen > 0 && static_cast<double>(u) / unseen <= threshold)
                ++out.likelyLow;
            else
                break;
        }
        if (!p.IsKnown(c))
            ++u;
    }
    u = 0;
    for (int r = kAce; r >= kTwo; --r) {
        const CCard c(suit, r);
        if (p.HasCard(c)) {
            if (u == 0)
                ++out.sureHigh;
            else if (unseen > 0 && static_cast<double>(u) / unseen <= threshold)
                ++out.likelyHigh;
            else
                break;
        }
        if (!p.IsKnown(c))
            ++u;
    }
    return out;
}

} // namespace hand_query
