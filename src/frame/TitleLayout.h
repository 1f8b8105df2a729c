#pragma once

#include <string>

// Where the ten game buttons of the title screen lie, at the three table sizes
// (0 640x480, 1 800x600, 2 1024x768). Rectangles hold their edges (inclusive).
struct TitleRect
{
    int left = 0, top = 0, right = 0, bottom = 0;
    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
};

// Top-left corner of button 1..10's picture.
TitleRect TitleButtonPlace(int displaySize, int button);
// The part of button 1..10 that takes a click.
TitleRect TitleButtonHitBox(int displaySize, int button);
// What is redrawn when the button changes between normal and pressed.
TitleRect TitleButtonDirtyRect(int displaySize, int button);
// The button under a point, 1..10 (the last hit box that holds it), or 0.
int TitleButtonAt(int displaySize, int x, int y);

// The title picture is shorter than the client area it fills: row y of the filled area
// shows this row of the picture (rows repeated evenly; the top and bottom rows kept).
int TitleSourceRow(int row, int pictureHeight, int clientHeight);

// Picture files of the title screen ("TITLE_A.BMP", "MN_A1_03.BMP", "MN_A2_03.BMP").
std::string TitleImageFileName(int displaySize);
std::string TitleButtonFileName(int displaySize, int button, bool pressed);

// The status text over button 1..10 ("Play a game of Hearts.").
const char* TitleButtonPrompt(int button);
