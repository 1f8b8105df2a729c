/*
 * Checks the arithmetic behind the opponent screen, the card back box and the suit box without
 * opening a window. The geometry tests build a DisplayScale for size 0, 1 or 2, take rectangles
 * from the layout functions and send points back through the hit tests, so drawing and clicking
 * are held to the same numbers. The selection and blink tests feed in clicks or tick numbers and
 * compare the resulting state. The tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <set>

#include "dialogs/CardDialogsLayout.h"
#include "dialogs/OpponentsLayout.h"

namespace {

// --- Opponent screen ---

TEST(OpponentsGrid, EveryPointHitsTheCellItLiesInOrNothing)
{
    for (int size = 0; size < 3; ++size) {
        const DisplayScale s = DisplayScale::ForSize(size);
        const OpponentsWindowLayout w = OpponentsWindowOf(s);
        TableRect hits[12];
        for (int k = 0; k < 12; ++k)
            hits[k] = OpponentCellOf(s, k).hit;
        // Walks the client area pixel by pixel, because a rounding slip may show in a single row
        // or column at one size only. The rectangles depend on the size alone, so they are
        // computed beforehand.
        for (int y = 0; y < w.clientH; ++y)
            for (int x = 0; x < w.clientW; ++x) {
                const int c = OpponentAt(s, x, y);
                ASSERT_GE(c, -1);
                ASSERT_LT(c, 12) << "size " << size << " at " << x << "," << y;
                // Cells never overlap, and a point outside all of them picks nobody.
                int holders = 0;
                for (const TableRect& hit : hits)
                    holders += hit.Contains(x, y) ? 1 : 0;
                ASSERT_EQ(holders, c >= 0 ? 1 : 0) << size << " " << x << "," << y;
            }
    }
}

TEST(OpponentsGrid, BelowTheFourthRowIsNotAFifthRow)
{
    // At 800 x 600 the grid ends at 43 + 4 x 112 = 491, while 395 scales to 493: the two
    // rows of pixels between used to give row 4 (the next column's first character, or
    // a thirteenth one in the last column).
    const DisplayScale s = DisplayScale::ForSize(1);
    for (int y : {491, 492})
        for (int x : {s.S(10), s.S(410) + 5, s.S(590)})
            EXPECT_EQ(OpponentAt(s, x, y), -1) << x << "," << y;
    // One pixel higher is still inside: 490 is the last line of row 3. Characters are numbered
    // down the columns, so column 2 gives 2 x 4 + 3 = 11.
    EXPECT_EQ(OpponentAt(s, s.S(410) + 5, 490), 11);
    // Every portrait lies in its own cell.
    for (int size = 0; size < 3; ++size) {
        const DisplayScale z = DisplayScale::ForSize(size);
        for (int c = 0; c < 12; ++c) {
            const OpponentCell cell = OpponentCellOf(z, c);
            EXPECT_EQ(OpponentAt(z, cell.portraitX, cell.portraitY), c);
            EXPECT_EQ(
                OpponentAt(z, cell.portraitX + z.portrait - 1, cell.portraitY + z.portrait - 1), c);
        }
    }

    struct Case
    {
        int size, x, y, expect;
    };
    // Points on both sides of the borders. At size 0 the rows start at 35 + 90 x row and column 1
    // starts at 210, so (210, 125) is column 1, row 1: 1 x 4 + 1 = 5. There x = 190 still hits and
    // 191 does not, and y = 395 is already below the grid.
    const Case cases[] = {
        {0, 10, 35, 0},   {0, 190, 124, 0},  {0, 191, 100, -1}, {0, 209, 100, -1},
        {0, 210, 125, 5}, {0, 590, 394, 11}, {0, 100, 395, -1}, {0, 100, 34, -1},
        {2, 16, 56, 0},   {2, 304, 631, 3},  {2, 16, 632, -1},  {2, 944, 631, 11},
    };
    for (const Case& c : cases)
        EXPECT_EQ(OpponentAt(DisplayScale::ForSize(c.size), c.x, c.y), c.expect)
            << c.size << " " << c.x << "," << c.y;
}

TEST(OpponentsGrid, DesignPlacesAtTheSmallestSize)
{
    const DisplayScale s = DisplayScale::ForSize(0);
    const OpponentCell rex = OpponentCellOf(s, 5); // column 1, row 1
    EXPECT_EQ(rex.portraitX, 210);
    EXPECT_EQ(rex.portraitY, 125);
    EXPECT_EQ(rex.textX, 290);
    EXPECT_EQ(rex.textY[0], 130);
    EXPECT_EQ(rex.textY[3], 175);
    EXPECT_EQ(rex.frame, (TableRect{205, 120, 400, 203}));
    // The repainted square covers the whole outline.
    EXPECT_EQ(rex.repaint.United(rex.frame), rex.repaint);
}

TEST(OpponentSelection, ChoosingAndDeselectingKeepsTheOrder)
{
    // The arguments are the number required, the maximum and the excluded character, -1 for none.
    COpponentSelection sel(3, 3, -1);
    EXPECT_EQ(sel.Toggle(2), COpponentSelection::Click::Selected);
    EXPECT_EQ(sel.Toggle(5), COpponentSelection::Click::Selected);
    EXPECT_EQ(sel.Toggle(9), COpponentSelection::Click::Selected);
    EXPECT_TRUE(sel.IsComplete());
    EXPECT_EQ(sel.Toggle(7), COpponentSelection::Click::Full);
    EXPECT_EQ(sel.Chosen(), (std::array<int, 3>{2, 5, 9}));
    // Deselecting closes the gap: {2, 5, 9} without 2 becomes {5, 9, -1}. Free slots therefore
    // stay at the end, and the next choice lands behind the older ones.
    EXPECT_EQ(sel.Toggle(2), COpponentSelection::Click::Deselected);
    EXPECT_EQ(sel.Chosen(), (std::array<int, 3>{5, 9, -1}));
    EXPECT_FALSE(sel.IsComplete());
    EXPECT_EQ(sel.Toggle(1), COpponentSelection::Click::Selected);
    EXPECT_EQ(sel.Chosen(), (std::array<int, 3>{5, 9, 1}));
}

TEST(OpponentSelection, MaximumOneReplacesAndRequiredOneIsEnough)
{
    COpponentSelection one(1, 1, -1);
    EXPECT_EQ(one.Toggle(4), COpponentSelection::Click::Selected);
    EXPECT_EQ(one.Toggle(8), COpponentSelection::Click::Replaced);
    EXPECT_EQ(one.Replaced(), 4);
    EXPECT_EQ(one.Chosen(), (std::array<int, 3>{8, -1, -1}));

    COpponentSelection upTo3(1, 3, -1);
    EXPECT_FALSE(upTo3.IsComplete());
    upTo3.Toggle(6);
    EXPECT_TRUE(upTo3.IsComplete());
    EXPECT_EQ(upTo3.Chosen(), (std::array<int, 3>{6, -1, -1}));

    COpponentSelection two(2, 2, 3);
    // OpponentAt answers -1 for a miss, and 12 is one past the last character, so neither may
    // reach the slots. That 0 and 1 both fit afterwards shows that the ignored clicks used up no
    // place.
    EXPECT_EQ(two.Toggle(3), COpponentSelection::Click::Ignored); // the excluded partner
    EXPECT_EQ(two.Toggle(-1), COpponentSelection::Click::Ignored);
    EXPECT_EQ(two.Toggle(12), COpponentSelection::Click::Ignored);
    two.Toggle(0);
    two.Toggle(1);
    EXPECT_EQ(two.Toggle(2), COpponentSelection::Click::Full);
    EXPECT_EQ(two.Chosen(), (std::array<int, 3>{0, 1, -1}));
}

TEST(OpponentsBlink, EachGroupShutsAndOpensOnItsTicks)
{
    EXPECT_EQ(BlinkStepAt(0).group, -1); // nothing at the opening tick
    struct Case
    {
        int tick, group, picture;
    };
    // Picture 2 has the eyes shut and 3 has them open. Ticks 15 and 30 are multiples of 5 as well,
    // yet they belong to group 0, and tick 10 opens group 2 instead of shutting group 1.
    for (const Case c : {Case{15, 0, 2},
                         {16, 0, 3},
                         {5, 1, 2},
                         {6, 1, 3},
                         {9, 2, 2},
                         {10, 2, 3},
                         {20, 1, 2},
                         {30, 0, 2},
                         {2, -1, 3},
                         {14, -1, 3}}) {
        EXPECT_EQ(BlinkStepAt(c.tick).group, c.group) << c.tick;
        if (c.group >= 0) {
            EXPECT_EQ(BlinkStepAt(c.tick).picture, c.picture) << c.tick;
        }
    }
    std::set<int> all;
    for (int g = 0; g < 3; ++g)
        for (int c : BlinkGroup(g))
            all.insert(c);
    EXPECT_EQ(all.size(), 12u);
}

// --- Card back box ---

TEST(CardBackLayout, BackNineAndTheGapAtTheSmallestSize)
{
    const DisplayScale s = DisplayScale::ForSize(0);
    // With eight backs to a row, back 9 is the second of the second row: left = 10 + 52 + 15 = 77,
    // top = 10 + 82 + 15 = 107. Back 0 ends at 62, so x = 70 is in the gap.
    EXPECT_EQ(CardBackRect(s, 9).left, 77);
    EXPECT_EQ(CardBackRect(s, 9).top, 107);
    EXPECT_EQ(CardBackAt(s, 77, 107), 9);
    EXPECT_EQ(CardBackAt(s, 70, 50), -1);
    EXPECT_EQ(CardBackDialogSize(s).width, (52 + 15) * 8 + 25);
    EXPECT_EQ(CardBackDialogSize(s).height, 2 * 82 + 65);
}

TEST(CardBackLayout, EveryBackIsClickedWhereItIsDrawnAtEverySize)
{
    for (int size = 0; size < 3; ++size) {
        const DisplayScale s = DisplayScale::ForSize(size);
        for (int back = 0; back < 16; ++back) {
            const TableRect r = CardBackRect(s, back);
            EXPECT_EQ(r.Width(), s.cardW);
            // Edges belong to the back, the gap after it to nothing.
            EXPECT_EQ(CardBackAt(s, r.left, r.top), back) << size;
            // right is left + cardW, and that pixel still counts as a hit. The miss beside it is
            // therefore tested 2 pixels further on.
            EXPECT_EQ(CardBackAt(s, r.right, r.bottom), back) << size;
            EXPECT_EQ(CardBackAt(s, r.right + 2, r.top + 5), -1) << size;
            EXPECT_EQ(CardBackAt(s, r.left + 5, r.top - 2), -1) << size;
            // The frame stays inside the box.
            const BackFrame f = CardBackFrame(s, back);
            EXPECT_GE(f.outer.left, 0);
            EXPECT_LE(f.outer.right, CardBackDialogSize(s).width);
        }
        // The second row sits 15 (scaled) below the first.
        EXPECT_EQ(CardBackRect(s, 8).top, 10 + s.cardH + s.S(15)) << size;
    }
    // The gap of 15 scales to 18 here while the margin of 10 stays as it is, so x = 92 is exactly
    // the left edge of back 9.
    EXPECT_EQ(CardBackAt(DisplayScale::ForSize(1), 10 + 64 + 18, 130), 9);
}

// --- Suit box ---

TEST(SuitLayout, TheFourAcesAtEverySize)
{
    for (int size = 0; size < 3; ++size) {
        const DisplayScale s = DisplayScale::ForSize(size);
        const TableRect hearts = SuitAceRect(s, 3);
        EXPECT_EQ(hearts.left, s.S(15));
        EXPECT_EQ(hearts.top, s.S(10));
        // Suit 2 sits diagonally opposite suit 3. At size 0 its corner is 52 + 35 = 87 across and
        // 82 + 30 = 112 down.
        EXPECT_EQ(SuitAceRect(s, 2).left, s.cardW + s.S(35));
        EXPECT_EQ(SuitAceRect(s, 2).top, s.cardH + s.S(30));
        for (int suit = 0; suit < 4; ++suit) {
            const TableRect r = SuitAceRect(s, suit);
            EXPECT_EQ(SuitAt(s, r.left, r.top), suit);
            EXPECT_EQ(SuitAt(s, r.right, r.bottom), suit);
            EXPECT_EQ(SuitAt(s, r.left - 1, r.top), -1);
            // Everything fits in the box.
            EXPECT_LE(r.right, SuitDialogSize(s).width);
            EXPECT_LE(r.bottom, SuitCancelTop(s));
        }
        EXPECT_EQ(SuitAt(s, SuitDialogSize(s).width - 2, SuitDialogSize(s).height - 2), -1);
    }
    // The bottom-right ace is spades.
    const DisplayScale s0 = DisplayScale::ForSize(0);
    EXPECT_EQ(SuitAt(s0, 52 + 35 + 10, 82 + 30 + 10), 2);
}

} // namespace
