#pragma once

#include <array>

#include "gfx/DisplayScale.h"
#include "gfx/TableRect.h"

// The opponent screen's grid: twelve characters in three columns by skill (0..3, 4..7,
// 8..11), four rows each. Drawing, the selection frames and the click test all take their
// places from OpponentCellOf, so a click can only ever land on a cell that is drawn.

struct OpponentCell
{
    int column = 0;
    int row = 0;
    int portraitX = 0; // top-left of the portrait
    int portraitY = 0;
    int textX = 0;     // the four text lines start here
    int textY[4] = {}; // name, age, home town, record
    TableRect frame;   // the selection outline (right and bottom exclusive)
    TableRect repaint; // the area copied to the window after a frame change
    TableRect hit;     // where a click picks this character
};

OpponentCell OpponentCellOf(const DisplayScale& scale, int character);

// The character under a client point, or -1 (between columns, above or below the grid).
int OpponentAt(const DisplayScale& scale, int x, int y);

struct OpponentsWindowLayout
{
    int clientW = 0;
    int clientH = 0;
    int okX = 0, okY = 0;
    int cancelX = 0, cancelY = 0;
    int headingX[3] = {};
    int headingY = 0;
};
OpponentsWindowLayout OpponentsWindowOf(const DisplayScale& scale);

// Which choices are made, in the order they were made; -1 for an empty place.
class COpponentSelection
{
public:
    enum class Click
    {
        Ignored,    // not a character, or the excluded one
        Selected,   // put into the first empty place
        Replaced,   // maximum 1: took the place of the earlier choice (Replaced())
        Deselected, // was chosen: removed, later choices moved up
        Full,       // the maximum is already chosen: "You have already selected ..."
    };

    // required and maximum are 1..3 (other values are taken into that range).
    COpponentSelection(int required, int maximum, int excluded);

    Click Toggle(int character);
    // The character a Replaced click displaced.
    int Replaced() const { return m_replaced; }
    bool IsChosen(int character) const;
    // Enough are chosen for OK.
    bool IsComplete() const;
    const std::array<int, 3>& Chosen() const { return m_chosen; }
    int Excluded() const { return m_excluded; }

private:
    std::array<int, 3> m_chosen{-1, -1, -1};
    int m_required;
    int m_maximum;
    int m_excluded;
    int m_replaced = -1;
};

// The portrait blink of one 200 ms tick: tick n (counted from 0) shows picture 2 (eyes
// shut) or 3 (open) for one group of four characters, or nothing.
struct BlinkStep
{
    int group = -1; // 0..2, -1 for nothing this tick
    int picture = 3;
};
BlinkStep BlinkStepAt(int tick);
// The four characters of a blink group.
const std::array<int, 4>& BlinkGroup(int group);
