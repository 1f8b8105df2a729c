/*
 * Holds the measurements of the three table sizes and derives picture file names and face-sheet
 * cells from them. The name functions go through ForSize, so an unknown size gives the names of
 * size 0.
 */
#include "gfx/DisplayScale.h"

#include <cstdio>

DisplayScale DisplayScale::ForSize(int size)
{
    DisplayScale s;
    switch (size) {
    case 1:
        s = {1, 1.25, 800, 600, 64, 102, 94, 15, 'B'};
        break;
    case 2:
        s = {2, 1.6, 1024, 768, 82, 130, 120, 18, 'C'};
        break;
    // The member defaults in DisplayScale already describe size 0.
    default:
        break;
    }
    return s;
}

static char Letter(int size)
{
    return DisplayScale::ForSize(size).letter;
}

std::string FaceSheetFileName(int size)
{
    static const char* const names[] = {"front640.bmp", "front800.bmp", "front102.bmp"};
    // The index is the size ForSize settled on, not the argument, which keeps it within the three
    // names.
    return names[DisplayScale::ForSize(size).size];
}

std::string CardBackFileName(int back, int size)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "B%02d_%c.bmp", back, Letter(size));
    return buf;
}

std::string CribBoardFileName(int board, int size)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "CRIB%d%c.BMP", board, Letter(size));
    return buf;
}

std::string CribPegFileName(int peg, int size)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "PEG%d%c.BMP", peg, Letter(size));
    return buf;
}

std::string PortraitFileName(int character, int picture, int size)
{
    char buf[32];
    // Characters count from 0 here but from 1 in the file names: character 0, picture 3 at size 1
    // gives CHR01_3B.BMP.
    std::snprintf(buf, sizeof buf, "CHR%02d_%1d%c.BMP", character + 1, picture, Letter(size));
    return buf;
}

SheetCell FaceSheetCell(int suit, int rank, int cardW, int cardH)
{
    // Card suits are clubs, diamonds, spades, hearts; the sheet's rows are spades, clubs,
    // hearts, diamonds.
    static const int rowOfSuit[4] = {1, 3, 0, 2};
    SheetCell cell;
    // Rank 0 is the two and rank 12 the ace, which wraps to column 0. Shared borders make the
    // pitch one pixel less than the card: with 52-pixel cards, rank 0 starts at x 51.
    cell.x = ((rank + 1) % 13) * (cardW - 1);
    cell.y = (suit >= 0 && suit < 4 ? rowOfSuit[suit] : 0) * (cardH - 1);
    return cell;
}
