#pragma once

#include <string>

// The three fixed table sizes. Every table coordinate is written for 640 x 480 and goes
// through S() (multiply, truncate toward zero); card offsets use cardW / cardH as they are.
//
// The frame picks the size at start-up (from the desktop width), keeps the DisplayScale of
// that size, and hands it to every layout and drawing call.
struct DisplayScale
{
    int size = 0;        // 0, 1, 2
    double factor = 1.0; // 1.0, 1.25, 1.6
    int width = 640;     // window client size
    int height = 480;
    int cardW = 52;
    int cardH = 82;
    int portrait = 75;     // side of a character picture
    int statusFontPx = 12; // status-bar font height in pixels
    char letter = 'A';     // ending of the picture file names

    // Sizes outside 0..2 give size 0.
    static DisplayScale ForSize(int size);

    int S(double value) const { return static_cast<int>(value * factor); }
};

// Picture file names for a size (the name only; the caller puts the folder in front).
std::string FaceSheetFileName(int size);
std::string CardBackFileName(int back, int size);   // back 1..16
std::string CribBoardFileName(int board, int size); // board 1..3
std::string CribPegFileName(int peg, int size);     // peg 1..2
std::string PortraitFileName(int character, int picture,
                             int size); // character 0..11, picture 0..7

// Top-left corner of a card's cell in the face sheet: column 0 holds the aces, then two
// to king; rows spades, clubs, hearts, diamonds. Cells share their border pixels.
struct SheetCell
{
    int x = 0;
    int y = 0;
};
SheetCell FaceSheetCell(int suit, int rank, int cardW, int cardH);
