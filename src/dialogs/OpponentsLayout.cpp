/*
 * Works out where the twelve characters sit on the opponent screen, which of them are chosen, and
 * which portraits blink on a given tick. Positions are recomputed from the scale on each call,
 * with nothing cached, and the click test asks the same cell function that supplies the drawing
 * positions. The selection object is the one thing here with state: Toggle changes it, and
 * IsChosen and IsComplete read it. The blink functions are pure lookups from a tick or group
 * number.
 */
#include "dialogs/OpponentsLayout.h"

#include <algorithm>

namespace {

constexpr int kRows = 4;
constexpr int kColumns = 3;

} // namespace

OpponentCell OpponentCellOf(const DisplayScale& s, int character)
{
    OpponentCell c;
    if (character < 0 || character >= kRows * kColumns)
        return c;
    c.column = character / kRows;
    c.row = character % kRows;
    const int col = c.column, row = c.row;
    c.portraitX = s.S(10) + col * s.S(200);
    c.portraitY = s.S(35) + row * s.S(90);
    c.textX = s.S(90) + col * s.S(200);
    for (int i = 0; i < 4; ++i)
        c.textY[i] = s.S(40 + 15 * i) + row * s.S(90);
    c.frame = {s.S(5) + col * s.S(200), s.S(30) + row * s.S(90), (col + 1) * s.S(200),
               s.S(113) + row * s.S(90)};
    // The union keeps the whole outline inside the copied area even if separately scaled numbers
    // round differently.
    c.repaint = TableRect::FromSize(c.frame.left, c.frame.top, s.S(196), s.S(84)).United(c.frame);
    // Columns take x from 10 to 190 inclusive; rows are 90 high from 35, and the grid
    // ends with its fourth row.
    c.hit = {s.S(10) + col * s.S(200), s.S(35) + row * s.S(90), s.S(190) + col * s.S(200) + 1,
             s.S(35) + (row + 1) * s.S(90)};
    return c;
}

int OpponentAt(const DisplayScale& s, int x, int y)
{
    for (int c = 0; c < kRows * kColumns; ++c)
        if (OpponentCellOf(s, c).hit.Contains(x, y))
            return c;
    return -1;
}

OpponentsWindowLayout OpponentsWindowOf(const DisplayScale& s)
{
    OpponentsWindowLayout w;
    w.clientW = s.S(620);
    w.clientH = s.S(430);
    w.okX = s.S(180);
    w.okY = s.S(390);
    w.cancelX = s.S(320);
    w.cancelY = s.S(390);
    w.headingX[0] = s.S(38);
    w.headingX[1] = s.S(235);
    w.headingX[2] = s.S(445);
    w.headingY = s.S(4);
    return w;
}

// After clamping, required is also held to maximum, so OK can be reached: required 3 with maximum
// 2 becomes 2, and required 0 becomes 1.
COpponentSelection::COpponentSelection(int required, int maximum, int excluded)
    : m_required(std::clamp(required, 1, 3)), m_maximum(std::clamp(maximum, 1, 3)),
      m_excluded(excluded)
{
    m_required = std::min(m_required, m_maximum);
}

// Empty places hold -1, so without the sign test a search for -1 would report it as chosen.
bool COpponentSelection::IsChosen(int character) const
{
    return character >= 0 &&
           std::find(m_chosen.begin(), m_chosen.end(), character) != m_chosen.end();
}

COpponentSelection::Click COpponentSelection::Toggle(int character)
{
    m_replaced = -1;
    if (character < 0 || character >= kRows * kColumns || character == m_excluded)
        return Click::Ignored;
    // Tested before the limits, so that a chosen character can still be dropped when all places
    // are taken.
    if (IsChosen(character)) {
        // Closes the gap to keep the choices packed at the front: {4, 7, 9} without 4 becomes {7,
        // 9, -1}.
        auto end = std::remove(m_chosen.begin(), m_chosen.end(), character);
        std::fill(end, m_chosen.end(), -1);
        return Click::Deselected;
    }
    const int count = static_cast<int>(
        std::count_if(m_chosen.begin(), m_chosen.end(), [](int c) { return c >= 0; }));
    if (m_maximum == 1 && count >= 1) {
        m_replaced = m_chosen[0];
        m_chosen = {character, -1, -1};
        return Click::Replaced;
    }
    if (count >= m_maximum)
        return Click::Full;
    // As the places are packed, the count is also the index of the first empty one.
    m_chosen[static_cast<size_t>(count)] = character;
    return Click::Selected;
}

bool COpponentSelection::IsComplete() const
{
    // Packing makes one look enough: if place required - 1 is filled, so are those before it.
    return m_chosen[static_cast<size_t>(m_required - 1)] >= 0;
}

BlinkStep BlinkStepAt(int tick)
{
    if (tick <= 0)
        return {};
    // The pattern repeats every 15 ticks, 3 seconds at 200 ms. Each shut picture is followed by
    // the open one a tick later, so eyes stay shut for one tick. Tick 0 is ruled out above, so
    // group 0 first shuts at tick 15.
    switch (tick % 15) {
    case 0:
        return {0, 2};
    case 1:
        return {0, 3};
    case 5:
        return {1, 2};
    case 6:
        return {1, 3};
    case 9:
        return {2, 2};
    case 10:
        return {2, 3};
    default:
        return {};
    }
}

const std::array<int, 4>& BlinkGroup(int group)
{
    // Each of the twelve characters is in exactly one group. A group of -1 is clamped to group 0,
    // so callers must test for "nothing" first.
    static constexpr std::array<int, 4> kGroups[3] = {{0, 3, 5, 9}, {2, 4, 10, 11}, {1, 6, 7, 8}};
    return kGroups[std::clamp(group, 0, 2)];
}
