/*
 * Pins the title screen's button boxes, hit testing, picture file names and prompts for the sizes
 * numbered 0 to 2, with buttons counted from 1 and 0 meaning no button.
 */
#include <gtest/gtest.h>

#include "frame/TitleLayout.h"

namespace {

TEST(TitleLayout, HitBoxesAtTheThreeSizes)
{
    struct Case
    {
        int size, x, y, button;
    };
    // Edges count as inside: at size 0 button 1 takes x 25 to 75 and y 10 to 90, while 76 falls in
    // the gap before button 2 at 84.
    const Case cases[] = {
        {0, 25, 10, 1},  {0, 75, 90, 1},    {0, 76, 50, 0},   {0, 84, 50, 2},   {0, 24, 50, 0},
        {0, 50, 9, 0},   {0, 50, 91, 0},    {0, 556, 50, 10}, {0, 606, 90, 10}, {0, 607, 50, 0},
        {1, 31, 12, 1},  {1, 93, 112, 1},   {1, 94, 50, 0},   {1, 104, 50, 2},  {1, 31, 11, 0},
        {1, 31, 113, 0}, {2, 40, 16, 1},    {2, 120, 144, 1}, {2, 121, 50, 0},  {2, 134, 50, 2},
        {2, 40, 15, 0},  {2, 966, 144, 10}, {2, 967, 144, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TitleButtonAt(c.size, c.x, c.y), c.button)
            << "size " << c.size << " at " << c.x << "," << c.y;
}

TEST(TitleLayout, SizeOneButtonsStartAt31And73Apart)
{
    for (int b = 1; b <= 10; ++b) {
        const TitleRect box = TitleButtonHitBox(1, b);
        EXPECT_EQ(box.left, 31 + (b - 1) * 73);
        EXPECT_EQ(box.right - box.left, 62);
        EXPECT_EQ(box.top, 12);
        EXPECT_EQ(box.bottom, 112);
    }
    // The dirty rectangle reaches two pixels past the hit box, whose right edge is 84 + 50 = 134
    // and bottom is 90.
    const TitleRect dirty = TitleButtonDirtyRect(0, 2);
    EXPECT_EQ(dirty.left, 84);
    EXPECT_EQ(dirty.right, 136);
    EXPECT_EQ(dirty.bottom, 92);
}

TEST(TitleLayout, PictureNames)
{
    EXPECT_EQ(TitleImageFileName(0), "TITLE_A.BMP");
    EXPECT_EQ(TitleImageFileName(2), "TITLE_C.BMP");
    // The letter follows the size, the digit after it the flag, and the button number is padded to
    // two digits.
    EXPECT_EQ(TitleButtonFileName(1, 3, false), "MN_B1_03.BMP");
    EXPECT_EQ(TitleButtonFileName(2, 10, true), "MN_C2_10.BMP");
    EXPECT_STREQ(TitleButtonPrompt(1), "Play a game of Crazy 8s.");
    EXPECT_STREQ(TitleButtonPrompt(9), "Play a game of 31.");
    EXPECT_STREQ(TitleButtonPrompt(0), "");
}

} // namespace
