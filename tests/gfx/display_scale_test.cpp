/*
 * Pins down the three window sizes and what depends on them: scaled lengths, picture file names
 * and the place of each card on the face sheet. DisplayScale::ForSize turns a size number into a
 * record of measures, and its S() scales a length of the 640 x 480 design, dropping the fraction.
 * The expected values are written out so that a change in rounding shows up.
 */
#include <gtest/gtest.h>

#include "gfx/DisplayScale.h"

TEST(DisplayScale, SizesAndTruncation)
{
    struct Case
    {
        int size;
        double factor;
        int w, h, cardW, cardH, portrait;
        char letter;
    };
    // Card sizes are not S() of the smallest card: 52 * 1.25 is 65, yet the card is 64 wide. The
    // portrait's 93.75 becomes 94, not 93. The unknown size 7 falls back to size 0.
    const Case cases[] = {{0, 1.0, 640, 480, 52, 82, 75, 'A'},
                          {1, 1.25, 800, 600, 64, 102, 94, 'B'},
                          {2, 1.6, 1024, 768, 82, 130, 120, 'C'},
                          {7, 1.0, 640, 480, 52, 82, 75, 'A'}};
    for (const Case& c : cases) {
        const DisplayScale s = DisplayScale::ForSize(c.size);
        EXPECT_DOUBLE_EQ(s.factor, c.factor) << c.size;
        EXPECT_EQ(s.width, c.w);
        EXPECT_EQ(s.height, c.h);
        EXPECT_EQ(s.cardW, c.cardW);
        EXPECT_EQ(s.cardH, c.cardH);
        EXPECT_EQ(s.portrait, c.portrait);
        EXPECT_EQ(s.letter, c.letter);
        // The window is the 640 x 480 design scaled.
        EXPECT_EQ(s.S(640), s.width);
        EXPECT_EQ(s.S(480), s.height);
    }
    const DisplayScale one = DisplayScale::ForSize(1);
    EXPECT_EQ(one.S(410), 512); // 512.5 truncated
    EXPECT_EQ(one.S(535), 668); // 668.75 truncated
    EXPECT_EQ(one.S(90), 112);
    EXPECT_EQ(one.S(25), 31);
    EXPECT_EQ(DisplayScale::ForSize(2).S(12), 19);
}

TEST(DisplayScale, PictureFileNames)
{
    EXPECT_EQ(FaceSheetFileName(0), "front640.bmp");
    EXPECT_EQ(FaceSheetFileName(1), "front800.bmp");
    EXPECT_EQ(FaceSheetFileName(2), "front102.bmp");
    EXPECT_EQ(CardBackFileName(7, 1), "B07_B.bmp");
    EXPECT_EQ(CardBackFileName(16, 2), "B16_C.bmp");
    EXPECT_EQ(CribBoardFileName(3, 2), "CRIB3C.BMP");
    EXPECT_EQ(CribPegFileName(1, 0), "PEG1A.BMP");
    // The first number is zero-based and printed one higher in two digits; the last picks the size
    // letter.
    EXPECT_EQ(PortraitFileName(0, 3, 0), "CHR01_3A.BMP");
    EXPECT_EQ(PortraitFileName(11, 7, 1), "CHR12_7B.BMP");
}

TEST(DisplayScale, FaceSheetCells)
{
    // Neighbouring cells share a one-pixel border, so the pitch is W - 1 by H - 1. The ace (rank
    // 12) takes column 0 and the two (rank 0) column 1; rows run spades, clubs, hearts, diamonds.
    const int W = 52, H = 82;
    const SheetCell aceSpades = FaceSheetCell(2, 12, W, H);
    EXPECT_EQ(aceSpades.x, 0);
    EXPECT_EQ(aceSpades.y, 0);
    const SheetCell kingDiamonds = FaceSheetCell(1, 11, W, H);
    EXPECT_EQ(kingDiamonds.x, 12 * (W - 1));
    EXPECT_EQ(kingDiamonds.y, 3 * H - 3);
    const SheetCell twoClubs = FaceSheetCell(0, 0, W, H);
    EXPECT_EQ(twoClubs.x, W - 1);
    EXPECT_EQ(twoClubs.y, H - 1);
    const SheetCell queenHearts = FaceSheetCell(3, 10, 82, 130);
    EXPECT_EQ(queenHearts.x, 11 * 81);
    EXPECT_EQ(queenHearts.y, 2 * 130 - 2);
}
