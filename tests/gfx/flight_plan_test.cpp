#include <gtest/gtest.h>

#include "gfx/FlightPlan.h"

TEST(FlightPlan, PaceByRate)
{
    EXPECT_EQ(FlightPaceForRate(1).step, 4);
    EXPECT_EQ(FlightPaceForRate(1).frameMs, 5);
    EXPECT_EQ(FlightPaceForRate(2).step, 6);
    EXPECT_EQ(FlightPaceForRate(3).step, 12);
    EXPECT_EQ(FlightPaceForRate(3).frameMs, 0);
    // A hand-edited rate flies at the normal pace.
    EXPECT_EQ(FlightPaceForRate(0).step, 6);
    EXPECT_EQ(FlightPaceForRate(9).step, 6);
}

TEST(FlightPlan, Cases)
{
    struct Case
    {
        double x0, y0, x1, y1;
        int rate;
        int frames, stepX, stepY, extraX, extraY;
    };
    const Case cases[] = {
        {100, 300, 400, 100, 2, 50, 6, -4, 0, 0}, // the longer axis leads
        {0, 0, 0, 10, 1, 2, 0, 4, 0, 2},          // straight down, two left over
        {0, 0, 5, 0, 3, 0, 0, 0, 0, 0},           // shorter than one step: no frame
        {200, 50, 190, 90, 1, 10, -1, 4, 0, 0},   // |dy| >= |dx|
        {10.9, 0, 0.2, 37, 2, 6, -1, 6, 4, 1},    // coordinates truncated first
        {0, 0, -25, -3, 2, 4, -6, 0, 1, 3},       // up and left; stepY truncates to 0
    };
    for (const Case& c : cases) {
        const FlightPlan p = PlanFlight(c.x0, c.y0, c.x1, c.y1, FlightPaceForRate(c.rate).step);
        EXPECT_EQ(p.frames, c.frames) << c.x0 << "," << c.y0 << "->" << c.x1 << "," << c.y1;
        EXPECT_EQ(p.stepX, c.stepX);
        EXPECT_EQ(p.stepY, c.stepY);
        EXPECT_EQ(p.extraX, c.extraX);
        EXPECT_EQ(p.extraY, c.extraY);
    }
}

TEST(FlightPlan, FramePositionsSpendLeftoversFirstAndEndOnTarget)
{
    const auto down = FlightFramePositions(PlanFlight(30, 40, 30, 50, 4));
    ASSERT_EQ(down.size(), 2u);
    EXPECT_EQ(down[0], (FlightPoint{30, 40}));
    EXPECT_EQ(down[1], (FlightPoint{30, 50}));

    const auto diag = FlightFramePositions(PlanFlight(100, 300, 400, 100, 6));
    ASSERT_EQ(diag.size(), 50u);
    EXPECT_EQ(diag[0], (FlightPoint{100, 300}));
    EXPECT_EQ(diag[1], (FlightPoint{106, 296}));
    EXPECT_EQ(diag.back(), (FlightPoint{400, 100}));

    // Leftovers: 4 extra x pixels go into the first four moves, one each.
    const auto left = FlightFramePositions(PlanFlight(0, 0, 28, 0, 6));
    ASSERT_EQ(left.size(), 4u);
    EXPECT_EQ(left[1].x, 7);
    EXPECT_EQ(left[2].x, 14);
    EXPECT_EQ(left[3].x, 28);

    EXPECT_TRUE(FlightFramePositions(PlanFlight(0, 0, 5, 0, 12)).empty());
}

TEST(FlightPlan, BoxCoversThePath)
{
    const FlightPlan p = PlanFlight(400, 100, 100, 300, 6);
    EXPECT_EQ(FlightBox(p, 52, 82), (TableRect{100, 100, 452, 382}));
}
