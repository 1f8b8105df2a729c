/*
 * Turns a score into the pixel place of a peg on one of three cribbage boards, and keeps the front
 * and back scores the pegs stand on. CribbagePegPlace first forces its arguments into table range,
 * then sends the Standard board to arithmetic over a row of constants and the other two boards to
 * tables of holes. Placing a peg changes no state; only Advance does.
 */
#include "games/cribbage/CribbageBoard.h"

namespace {

struct StandardConstants
{
    int top, step, baseY, col0Up, col0Down, col1Down, col1Up;
};

// One row per display size. Only the column values are later multiplied by the display factor;
// top, step and baseY are used as they stand.
constexpr StandardConstants kStandard[3] = {{366, 12, 390, 486, 502, 533, 549},
                                            {458, 15, 486, 485, 501, 533, 549},
                                            {573, 19, 603, 487, 504, 534, 550}};

int Trunc(double v)
{
    return static_cast<int>(v);
}

int ClampSize(int d)
{
    return d >= 0 && d <= 2 ? d : 0;
}

bool AtFinish(int score, int gameLength)
{
    return score >= (gameLength == 1 ? 61 : 121);
}

CribbagePoint StandardPeg(int d, double s, int player, bool front, int n, int gameLength)
{
    const StandardConstants& k = kStandard[d];
    const int up = player == 0 ? k.col0Up : k.col1Up;
    const int down = player == 0 ? k.col0Down : k.col1Down;
    if (n <= 0) {
        // The two start holes: player 0's front peg up, player 1's front peg down.
        int column;
        if (player == 0)
            column = front ? k.col0Up : k.col0Down;
        else
            column = front ? k.col1Down : k.col1Up;
        return {Trunc(column * s), k.baseY};
    }
    // Tested before the score ranges, or a finished game to 61 would put its peg on the first hole
    // of the second lap.
    if (AtFinish(n, gameLength))
        return {Trunc(down * s), k.baseY};
    // Thirty holes go up and thirty come down, twice over. At size 0, score 1 is at y 366, scores
    // 30 and 31 are both at 366 - 29 * 12 = 18, and 60 is back at 366.
    int step = 0;
    int column = up;
    if (n <= 30) {
        step = n - 1;
    } else if (n <= 60) {
        step = 60 - n;
        column = down;
    } else if (n <= 90) {
        step = n - 61;
    } else {
        step = 120 - n;
        column = down;
    }
    int y = k.top - step * k.step;
    if (d == 2)
        y += step / 8;
    return {Trunc(column * s), y};
}

CribbagePoint TrackPeg(int board, int d, int player, bool front, int n, int frontScore,
                       int gameLength)
{
    const CribbageHole* holes = board == kBoardRaceTrack ? kRaceTrackHoles[d] : kSShapedHoles[d];
    const int offset = board == kBoardRaceTrack ? kRaceTrackOffset[d] : kSShapedOffset[d];
    auto at = [&](int entry) {
        const CribbageHole& h = holes[entry];
        return CribbagePoint{offset + (player == 0 ? h.x0 : h.x1), player == 0 ? h.y0 : h.y1};
    };
    if (n <= 0) {
        if (front)
            return at(0);
        // The back peg waits in entry 120 while the front peg is at the start too, and takes entry
        // 0 once the front peg has left it.
        if (board == kBoardRaceTrack)
            return at(frontScore <= 0 ? 120 : 0);
        return {at(121).x, at(0).y};
    }
    if (AtFinish(n, gameLength) || n > 121)
        return at(121);
    return at(n);
}

} // namespace

void CribbagePegs::Advance(int player, int score)
{
    // A repeated call with the same score must stop here, or the back peg would be pulled up onto
    // the front one.
    if ((player != 0 && player != 1) || front[player] == score)
        return;
    back[player] = front[player];
    front[player] = score;
}

bool CribbagePegs::IsValid() const
{
    for (int p = 0; p < 2; ++p)
        if (front[p] < 0 || front[p] > 121 || back[p] < 0 || back[p] > front[p])
            return false;
    return true;
}

CribbagePoint CribbageBoardPlace(int board, double factor)
{
    switch (board) {
    case kBoardStandard:
        return {Trunc(475 * factor), Trunc(5 * factor)};
    case kBoardRaceTrack:
        return {Trunc(435 * factor), Trunc(3 * factor)};
    default:
        return {Trunc(425 * factor), Trunc(3 * factor)};
    }
}

CribbagePoint CribbagePegPlace(int board, int displaySize, double factor, int player, bool front,
                               int score, int frontScore, int gameLength)
{
    const int d = ClampSize(displaySize);
    player = player == 1 ? 1 : 0;
    if (board == kBoardStandard)
        return StandardPeg(d, factor, player, front, score, gameLength);
    return TrackPeg(board == kBoardRaceTrack ? kBoardRaceTrack : kBoardSShaped, d, player, front,
                    score, frontScore, gameLength);
}
