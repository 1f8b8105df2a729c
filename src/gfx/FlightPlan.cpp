/*
 * Turns two end points and a step size into whole-pixel frame positions, and finds the area they
 * cover. PlanFlight fixes the frame count, signed steps and left-over pixels; FlightFramePositions
 * then spends them frame by frame. Steps and left-overs add up to the full distance, so positions
 * stay between the two ends.
 */
#include "gfx/FlightPlan.h"

#include <algorithm>
#include <cstdlib>

FlightPace FlightPaceForRate(int rate)
{
    switch (rate) {
    case 1:
        return {4, 5};
    case 3:
        return {12, 0};
    default:
        return {6, 5};
    }
}

static int Toward(int diff, int amount)
{
    return diff > 0 ? amount : -amount;
}

FlightPlan PlanFlight(double x0, double y0, double x1, double y1, int step)
{
    FlightPlan p;
    p.x0 = static_cast<int>(x0);
    p.y0 = static_cast<int>(y0);
    p.x1 = static_cast<int>(x1);
    p.y1 = static_cast<int>(y1);
    if (step <= 0)
        step = 1;
    const int dx = p.x1 - p.x0;
    const int dy = p.y1 - p.y0;
    const int ax = std::abs(dx);
    const int ay = std::abs(dy);

    if (dx == 0) {
        p.frames = ay / step;
        p.stepY = Toward(dy, step);
        p.extraY = ay - p.frames * step;
    } else if (dy == 0) {
        p.frames = ax / step;
        p.stepX = Toward(dx, step);
        p.extraX = ax - p.frames * step;
    } else if (ax > ay) {
        // From (0, 0) to (100, 30) with step 6 there are 16 frames: stepX 6 with 4 pixels over,
        // stepY 1 with 14 over. Equal distances take the branch below, where y leads.
        p.frames = ax / step;
        p.stepX = Toward(dx, step);
        // A distance below one step gives 0 frames, which must not be divided by.
        if (p.frames > 0) {
            p.stepY = dy / p.frames;
            p.extraY = ay - p.frames * std::abs(p.stepY);
        }
        p.extraX = ax - p.frames * step;
    } else {
        p.frames = ay / step;
        p.stepY = Toward(dy, step);
        if (p.frames > 0) {
            p.stepX = dx / p.frames;
            p.extraX = ax - p.frames * std::abs(p.stepX);
        }
        p.extraY = ay - p.frames * step;
    }
    if (p.frames == 0)
        p.stepX = p.stepY = p.extraX = p.extraY = 0;
    return p;
}

std::vector<FlightPoint> FlightFramePositions(const FlightPlan& plan)
{
    std::vector<FlightPoint> out;
    out.reserve(static_cast<size_t>(std::max(plan.frames, 0)));
    int x = plan.x0;
    int y = plan.y0;
    int extraX = plan.extraX;
    int extraY = plan.extraY;
    // Left-overs are stored unsigned, so the direction is kept apart. For equal coordinates it is
    // -1, but then there is no left-over to spend.
    const int dirX = plan.x1 > plan.x0 ? 1 : -1;
    const int dirY = plan.y1 > plan.y0 ? 1 : -1;
    for (int frame = plan.frames; frame >= 1; --frame) {
        // The first frame shows the start, so stepping alone would end one step short; the last is
        // therefore set to the destination. In the example above the last two frames are (88, 28)
        // and (100, 30). A single frame shows only the destination.
        if (frame == 1)
            out.push_back({plan.x1, plan.y1});
        else
            out.push_back({x, y});
        x += plan.stepX;
        y += plan.stepY;
        if (extraX > 0) {
            x += dirX;
            --extraX;
        }
        if (extraY > 0) {
            y += dirY;
            --extraY;
        }
    }
    return out;
}

TableRect FlightBox(const FlightPlan& plan, int cardW, int cardH)
{
    const int left = std::min(plan.x0, plan.x1);
    const int top = std::min(plan.y0, plan.y1);
    // One card is added to the distance on each axis so the box holds the card at both ends: a
    // 100-pixel move of a 52-pixel card needs 152.
    return TableRect::FromSize(left, top, cardW + std::abs(plan.x1 - plan.x0),
                               cardH + std::abs(plan.y1 - plan.y0));
}
