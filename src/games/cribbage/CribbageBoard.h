#pragma once

#include <cstdint>

// Where the pegs of the cribbage boards sit, and how they leapfrog. Pure maths; the table
// draws the pictures at these places.

enum CribbageBoardKind
{
    kBoardStandard = 0,
    kBoardRaceTrack = 1,
    kBoardSShaped = 2,
};

struct CribbageHole
{
    int32_t x0, y0, x1, y1;
};

extern const CribbageHole kRaceTrackHoles[3][122];
extern const CribbageHole kSShapedHoles[3][122];
extern const int kRaceTrackOffset[3];
extern const int kSShapedOffset[3];

// Two pegs per player, each on a score 0..121. The back peg jumps to where the front peg
// was whenever the score moves on.
struct CribbagePegs
{
    int32_t front[2] = {0, 0};
    int32_t back[2] = {0, 0};

    void Reset() { *this = CribbagePegs(); }
    // The player's score is `score` now; nothing moves when the front peg is already there.
    void Advance(int player, int score);
    // Every peg on a score 0..121 and the back peg never ahead of the front one.
    bool IsValid() const;
};

struct CribbagePoint
{
    int x = 0;
    int y = 0;
    bool operator==(const CribbagePoint&) const = default;
};

// Top-left corner of the board picture at display factor `factor`.
CribbagePoint CribbageBoardPlace(int board, double factor);

// Top-left corner of a peg of `player` standing on `score`. `front` tells the front peg
// from the back one (they start in different holes); `frontScore` is the player's front
// peg, which decides the Race Track's back peg at the start. gameLength 1 is the game to 61.
CribbagePoint CribbagePegPlace(int board, int displaySize, double factor, int player, bool front,
                               int score, int frontScore, int gameLength);
