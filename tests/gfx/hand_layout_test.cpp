/*
 * Checks where each seat's cards go and in which order they are shown. LayoutHand gives a hand's
 * extent and the step between cards, HandDisplayOrder gives a sequence of all 52 cards, and
 * HandCardPlaces joins the two for the cards a player holds. HandArea and HandLayoutSeat cover the
 * surrounding rectangles and the cases where a seat uses another seat's place.
 */
#include <gtest/gtest.h>

#include "gfx/HandLayout.h"

namespace {
// Uses EXPECT because gtest's ASSERT macros work only in functions returning void; a failure is
// recorded and the layout still returned.
HandLayout Layout(int seat, int count, int size = 0)
{
    HandLayout l;
    EXPECT_TRUE(LayoutHand(seat, count, DisplayScale::ForSize(size), l));
    return l;
}
} // namespace

TEST(HandLayout, TableOfSeatsAndCounts)
{
    struct Case
    {
        int seat, count, size;
        HandLayout want;
    };
    // Each layout lists the x range, the y range, then the x and y steps. Few cards lie side by
    // side: 8 * 52 from 110 ends at 526. Thirteen must overlap to stay within 530: (530 - 110 -
    // 52) / 12 truncates to 30, so the hand ends at 110 + 360 + 52 = 522.
    const Case cases[] = {
        {0, 8, 0, {110, 526, 328, 410, 52, 0}},  {0, 13, 0, {110, 522, 328, 410, 30, 0}},
        {0, 1, 0, {110, 162, 328, 410, 52, 0}},  {0, 0, 0, {110, 110, 328, 410, 52, 0}},
        {2, 13, 0, {110, 530, 5, 87, 28, 0}},    {2, 6, 0, {110, 422, 5, 87, 52, 0}},
        {1, 13, 0, {5, 57, 5, 420, 0, 25}},      {1, 5, 0, {5, 57, 5, 415, 0, 82}},
        {3, 13, 0, {570, 622, 5, 420, 0, 25}},   {0, 13, 1, {137, 657, 410, 512, 38, 0}},
        {0, 13, 2, {176, 846, 526, 656, 49, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Layout(c.seat, c.count, c.size), c.want)
            << "seat " << c.seat << " count " << c.count << " size " << c.size;
}

TEST(HandLayout, SpreadBottomHandEndsExactlyOnItsRight)
{
    for (int size = 0; size < 3; ++size) {
        const DisplayScale s = DisplayScale::ForSize(size);
        for (int n = 2; n <= 30; ++n) {
            HandLayout l;
            ASSERT_TRUE(LayoutHand(0, n, s, l));
            // This does not hold for the top seat: its 13 cards at step 28 end at 498, while its
            // right says 530.
            EXPECT_EQ(l.left + (n - 1) * l.stepX + s.cardW, l.right) << size << " " << n;
            EXPECT_LE(l.right, s.S(530));
        }
    }
}

TEST(HandLayout, SeatOutsideTableLeavesLayoutAlone)
{
    HandLayout l{1, 2, 3, 4, 5, 6};
    EXPECT_FALSE(LayoutHand(4, 13, DisplayScale::ForSize(0), l));
    EXPECT_FALSE(LayoutHand(-1, 13, DisplayScale::ForSize(0), l));
    EXPECT_EQ(l, (HandLayout{1, 2, 3, 4, 5, 6}));
}

TEST(HandLayout, DisplayOrders)
{
    const auto standard = HandDisplayOrder(HandOrder::Standard);
    ASSERT_EQ(standard.size(), 52u);
    EXPECT_EQ(standard[0], CCard(kClubs, kAce));
    EXPECT_EQ(standard[12], CCard(kClubs, kTwo));
    EXPECT_EQ(standard[13], CCard(kDiamonds, kAce));
    EXPECT_EQ(standard[51], CCard(kHearts, kTwo));

    const auto crazy = HandDisplayOrder(HandOrder::Crazy8);
    EXPECT_EQ(crazy[0], CCard(kClubs, kKing));
    EXPECT_EQ(crazy[12], CCard(kClubs, kAce));

    // Cribbage order goes by rank first, so the four aces fill places 0 to 3 and the twos begin at
    // 4.
    const auto crib = HandDisplayOrder(HandOrder::Cribbage);
    EXPECT_EQ(crib[0], CCard(kClubs, kAce));
    EXPECT_EQ(crib[3], CCard(kHearts, kAce));
    EXPECT_EQ(crib[4], CCard(kClubs, kTwo));
    EXPECT_EQ(crib[51], CCard(kHearts, kKing));

    // Trump hearts: the jack of hearts and of diamonds lead the hearts and leave their runs.
    const auto euchre = HandDisplayOrder(HandOrder::Euchre, kHearts, kDiamonds);
    // The runs are 13 clubs, 12 diamonds without their jack, 13 spades and 14 hearts, which still
    // makes 52. Hearts therefore start at 13 + 12 + 13 = 38, with the two jacks ahead of the ace.
    ASSERT_EQ(euchre.size(), 52u);
    EXPECT_EQ(euchre[13], CCard(kDiamonds, kAce));
    EXPECT_EQ(euchre[13 + 3], CCard(kDiamonds, kTen)); // no jack of diamonds in its run
    EXPECT_EQ(euchre[13 + 12 + 13], CCard(kHearts, kJack));
    EXPECT_EQ(euchre[13 + 12 + 14], CCard(kDiamonds, kJack));
    EXPECT_EQ(euchre[13 + 12 + 15], CCard(kHearts, kAce));
    // While bidding every jack stays in its own suit.
    EXPECT_EQ(HandDisplayOrder(HandOrder::Euchre, -1, -1), standard);
}

TEST(HandLayout, AreasAndSeatSwaps)
{
    const DisplayScale s = DisplayScale::ForSize(0);
    EXPECT_EQ(HandArea(0, 4, false, false, s), (TableRect{108, 326, 535, 414}));
    // The first flag moves the top edge up by 12 pixels, from 326 to 314, the same distance a
    // selected card is raised.
    EXPECT_EQ(HandArea(0, 4, true, false, s), (TableRect{108, 314, 535, 414}));
    EXPECT_EQ(HandArea(0, 5, false, false, s), (TableRect{108, 326, 320, 414}));
    EXPECT_EQ(HandArea(0, 5, true, false, s), (TableRect{108, 314, 425, 414}));
    EXPECT_EQ(HandArea(1, 4, false, false, s), (TableRect{4, 3, 60, 430}));
    EXPECT_EQ(HandArea(1, 5, false, false, s), (TableRect{108, 3, 421, 92}));
    EXPECT_EQ(HandArea(1, 1, false, true, s), (TableRect{108, 3, 535, 92}));
    EXPECT_EQ(HandArea(3, 1, false, false, s), (TableRect{570, 3, 624, 430}));
    // Seat 1 is laid out as seat 2 here, which is why its areas above turn from a tall strip into
    // a wide one at the top.
    EXPECT_EQ(HandLayoutSeat(1, 5, false), 2);
    EXPECT_EQ(HandLayoutSeat(1, 1, true), 2);
    EXPECT_EQ(HandLayoutSeat(1, 1, false), 1);
}

TEST(HandLayout, CardPlacesWalkHeldCardsWithIndexFromTheRight)
{
    CPlayer p;
    p.AddCard(CCard(kHearts, kTwo));
    p.AddCard(CCard(kClubs, kAce));
    p.AddCard(CCard(kSpades, kQueen));
    HandLayout l;
    ASSERT_TRUE(LayoutHand(0, p.GetCardCount(), DisplayScale::ForSize(0), l));
    // Cards come out in display order, not in the order they were added. The k index runs the
    // other way: of three cards the left-most has k = 2 and the right-most k = 0.
    const auto places = HandCardPlaces(p, false, l, HandDisplayOrder(HandOrder::Standard));
    ASSERT_EQ(places.size(), 3u);
    EXPECT_EQ(places[0].card, CCard(kClubs, kAce));
    EXPECT_EQ(places[0].x, 110);
    EXPECT_EQ(places[0].k, 2);
    EXPECT_EQ(places[1].card, CCard(kSpades, kQueen));
    EXPECT_EQ(places[1].x, 162);
    EXPECT_EQ(places[2].card, CCard(kHearts, kTwo));
    EXPECT_EQ(places[2].k, 0);
}
