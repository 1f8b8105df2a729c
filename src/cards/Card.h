#pragma once

#include <cstdint>

// One playing card as the program has always stored it: suit then rank, both 32-bit.
// Suits 0 clubs, 1 diamonds, 2 spades, 3 hearts; ranks 0..12 for two..ace.
// {-1, -1} is the empty card: no card, nothing to play, a pass.
struct CCard
{
    int32_t suit = -1;
    int32_t rank = -1;

    constexpr CCard() = default;
    constexpr CCard(int32_t s, int32_t r) : suit(s), rank(r) {}

    constexpr int32_t GetSuit() const { return suit; }
    constexpr int32_t GetRank() const { return rank; }

    constexpr bool IsEmpty() const { return suit == -1 && rank == -1; }
    // A real card: suit 0..3 and rank 0..12.
    constexpr bool IsValid() const { return suit >= 0 && suit < 4 && rank >= 0 && rank < 13; }
    // Index in the 52-entry tables; only meaningful for a valid card.
    constexpr int Index() const { return suit * 13 + rank; }

    static constexpr CCard FromIndex(int index) { return CCard(index / 13, index % 13); }

    constexpr bool operator==(const CCard& other) const
    {
        return suit == other.suit && rank == other.rank;
    }
    constexpr bool operator!=(const CCard& other) const { return !(*this == other); }
};

constexpr CCard kEmptyCard{};

enum Suit : int32_t
{
    kClubs = 0,
    kDiamonds = 1,
    kSpades = 2,
    kHearts = 3
};
enum Rank : int32_t
{
    kTwo = 0,
    kThree,
    kFour,
    kFive,
    kSix,
    kSeven,
    kEight,
    kNine,
    kTen,
    kJack,
    kQueen,
    kKing,
    kAce
};

// A card as it may reach us from a file or a peer: real or empty, nothing else.
constexpr bool IsValidOrEmpty(const CCard& c)
{
    return c.IsValid() || c.IsEmpty();
}
