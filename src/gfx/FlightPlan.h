#pragma once

#include <vector>

#include "gfx/TableRect.h"

// How a card flies from one place to another: whole-pixel steps of the animation rate's
// size along the longer axis, the shorter axis following in equal steps, the left-over
// pixels spent one per frame in the first frames. Pure arithmetic; the drawing side
// (CardFlight) walks the frames.

struct FlightPace
{
    int step = 6;    // pixels per frame along the longer axis
    int frameMs = 5; // least time per frame
};

// Rate 1 slow, 2 normal, 3 fast; anything else flies at the normal pace.
FlightPace FlightPaceForRate(int rate);

struct FlightPoint
{
    int x = 0;
    int y = 0;
    constexpr bool operator==(const FlightPoint&) const = default;
};

struct FlightPlan
{
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // truncated end points
    int frames = 0;                     // 0: the card does not move visibly
    int stepX = 0, stepY = 0;           // signed move per frame
    int extraX = 0, extraY = 0;         // left-over pixels, one per frame from the first
};

FlightPlan PlanFlight(double x0, double y0, double x1, double y1, int step);

// Where each frame draws the card; the last is always the destination.
std::vector<FlightPoint> FlightFramePositions(const FlightPlan& plan);

// The box the card sweeps over, whose background is saved before the first frame.
TableRect FlightBox(const FlightPlan& plan, int cardW, int cardH);
