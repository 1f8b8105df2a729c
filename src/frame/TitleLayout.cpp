/*
 * Computes where the title buttons lie and which files and texts belong to them, without keeping
 * any state. Positions are written for 640x480 and scaled by S, and the three button rectangles
 * share ButtonOffset, so drawing, clicking and redrawing stay aligned.
 */
#include "frame/TitleLayout.h"

#include <algorithm>
#include <cstdio>

namespace {

double Factor(int displaySize)
{
    switch (displaySize) {
    case 1:
        return 1.25;
    case 2:
        return 1.6;
    default:
        return 1.0;
    }
}

char Letter(int displaySize)
{
    return displaySize == 1 ? 'B' : displaySize == 2 ? 'C' : 'A';
}

int S(int displaySize, double value)
{
    // The cast drops the fraction: 25 at size 1 is 31.25 and becomes 31.
    return static_cast<int>(value * Factor(displaySize));
}

int ButtonOffset(int displaySize, int button)
{
    // The step is rounded before it is multiplied, which keeps the buttons evenly spaced. Button 3
    // at size 1 is 2 * 73 = 146 along, not the 147 that scaling 118 would give.
    return (button - 1) * S(displaySize, 59);
}

} // namespace

TitleRect TitleButtonPlace(int size, int button)
{
    const int x = S(size, 25) + ButtonOffset(size, button);
    const int y = S(size, 10);
    // Only the corner counts here; right and bottom just repeat it.
    return {x, y, x, y};
}

TitleRect TitleButtonHitBox(int size, int button)
{
    const int off = ButtonOffset(size, button);
    return {S(size, 25) + off, S(size, 10), S(size, 75) + off, S(size, 90)};
}

TitleRect TitleButtonDirtyRect(int size, int button)
{
    const int off = ButtonOffset(size, button);
    return {S(size, 25) + off, S(size, 10), S(size, 77) + off, S(size, 92)};
}

int TitleButtonAt(int size, int x, int y)
{
    int found = 0;
    for (int button = 1; button <= 10; ++button)
        if (TitleButtonHitBox(size, button).Contains(x, y))
            found = button;
    return found;
}

int TitleSourceRow(int row, int pictureHeight, int clientHeight)
{
    if (pictureHeight <= 0)
        return 0;
    if (clientHeight <= pictureHeight)
        return std::clamp(row, 0, pictureHeight - 1);
    // With 400 picture rows in a client of 500, rows 0 and 1 both show row 0, and row 499 shows
    // row 399.
    return std::clamp(row * pictureHeight / clientHeight, 0, pictureHeight - 1);
}

std::string TitleImageFileName(int size)
{
    return std::string("TITLE_") + Letter(size) + ".BMP";
}

std::string TitleButtonFileName(int size, int button, bool pressed)
{
    char name[32];
    std::snprintf(name, sizeof name, "MN_%c%d_%02d.BMP", Letter(size), pressed ? 2 : 1, button);
    return name;
}

const char* TitleButtonPrompt(int button)
{
    static const char* const prompts[10] = {
        "Play a game of Crazy 8s.", "Play a game of Spades.",   "Play a game of Auction Pitch.",
        "Play a game of Hearts.",   "Play a game of Cribbage.", "Play a game of Euchre.",
        "Play a game of Whist.",    "Play a game of Oh Hell.",  "Play a game of 31.",
        "Play a game of Pinochle.",
    };
    // Button 0, meaning no button, gives an empty text, which clears the status line.
    return button >= 1 && button <= 10 ? prompts[button - 1] : "";
}
