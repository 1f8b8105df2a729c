/*
 * Checks that a card pile gives back the last card first, and fixes the bytes it saves. A block is
 * a count followed by the cards from bottom to top, each as suit and rank. One test loads such a
 * block over another pile; the other feeds in damaged blocks, which must be refused while the pile
 * keeps its card.
 */
#include <gtest/gtest.h>

#include "cards/CardPile.h"

namespace {

TEST(CardPile, BlockBytesAndOrder)
{
    CCardPile pile;
    // Peeking at or popping an empty pile yields the empty card.
    EXPECT_TRUE(pile.PeekTop().IsEmpty());
    EXPECT_TRUE(pile.PopTop().IsEmpty());
    pile.Push(CCard(kClubs, kTwo));
    pile.Push(CCard(kHearts, kFive));
    pile.Push(CCard(kSpades, kAce));

    CBlockWriter out;
    pile.Save(out);
    // Four bytes per number, low byte first: count 3, then suit and rank pairs 0,0 and 3,3 and
    // 2,12. That makes 4 + 3 * 8 = 28 bytes.
    const std::vector<uint8_t> expected = {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 3, 0,
                                           0, 0, 3, 0, 0, 0, 2, 0, 0, 0, 12, 0, 0, 0};
    EXPECT_EQ(out.Bytes(), expected);

    // Loading replaces whatever the pile held.
    CCardPile other;
    other.Push(CCard(kDiamonds, kKing));
    CBlockReader in(out.Bytes());
    ASSERT_TRUE(other.Load(in));
    EXPECT_EQ(other.GetCount(), 3);
    EXPECT_EQ(other.PeekTop(), CCard(kSpades, kAce));
    EXPECT_EQ(other.GetAt(0), CCard(kClubs, kTwo));
    EXPECT_EQ(other.PopTop(), CCard(kSpades, kAce));
    EXPECT_EQ(other.PeekTop(), CCard(kHearts, kFive));
}

TEST(CardPile, DamagedBlocksLeaveThePileAlone)
{
    // Suit 4 and rank 13 are the first values past the ranges 0 to 3 and 0 to 12.
    const std::vector<std::vector<uint8_t>> blocks = {
        {},                                    // nothing at all
        {2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0},  // count 2, one card
        {1, 0, 0, 0, 4, 0, 0, 0, 3, 0, 0, 0},  // suit 4
        {1, 0, 0, 0, 1, 0, 0, 0, 13, 0, 0, 0}, // rank 13
        {0xff, 0xff, 0xff, 0xff},              // count -1
        {0, 1, 0, 0},                          // count 256
    };
    for (const auto& bytes : blocks) {
        CCardPile pile;
        pile.Push(CCard(kDiamonds, kKing));
        CBlockReader in(bytes);
        EXPECT_FALSE(pile.Load(in));
        EXPECT_EQ(pile.GetCount(), 1);
        EXPECT_EQ(pile.PeekTop(), CCard(kDiamonds, kKing));
    }
}

} // namespace
