#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "gfx/CardDrawing.h"
#include "gfx/CardFlight.h"
#include "picture_fixtures.h"
#include "platform/Waits.h"

using namespace picture_fixture;

namespace {
struct FlightTest : ::testing::Test
{
    QTemporaryDir dir;
    CTablePictures pics;
    CTableSurface surface;
    std::vector<QRegion> blits;
    int animatingSeen = 0;
    void SetUp() override
    {
        WriteTableSet(dir.path(), 0);
        ASSERT_TRUE(LoadTableBitmaps(pics, dir.path(), 0).ok);
        ASSERT_TRUE(surface.Create(640, 480, pics.cardBacks[0]));
        // A table with a pattern, so a restore that misses shows.
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 640; ++x)
                *surface.BackBuffer().GetPixelAddress(x, y) = static_cast<uint8_t>((x ^ y) % 200);
        surface.SetBlitTarget([this](const QRegion& r) {
            blits.push_back(r);
            animatingSeen = std::max(animatingSeen, g_animating);
        });
        SetInstantWaits(true);
    }
    void TearDown() override { SetInstantWaits(false); }
    std::vector<uint8_t> Table() const
    {
        const CDIB& b = surface.BackBuffer();
        return std::vector<uint8_t>(b.Bits(), b.Bits() + b.GetStride() * b.GetHeight());
    }
};
} // namespace

TEST_F(FlightTest, WithoutLeaveDrawnTheTableIsAsBefore)
{
    const auto before = Table();
    ASSERT_TRUE(
        AnimateCardFace(surface, pics, 2, 100, 300, 400, 100, CCard(kHearts, kQueen), false));
    EXPECT_EQ(Table(), before);
    EXPECT_EQ(blits.size(), 51u); // 50 frames and the final restore
    EXPECT_EQ(animatingSeen, 1);
    EXPECT_EQ(g_animating, 0);
    // Each frame sends the old and new place as one merged rectangle.
    EXPECT_EQ(blits[1], QRegion(QRect(100, 296, 58, 86)));
    EXPECT_EQ(blits[0], QRegion(QRect(100, 300, 52, 82)));
}

TEST_F(FlightTest, LeaveDrawnKeepsTheCardAtTheDestination)
{
    const auto before = Table();
    ASSERT_TRUE(AnimateCardBack(surface, pics, 1, 3, 0, 0, 0, 10, true));
    ASSERT_EQ(blits.size(), 2u);
    EXPECT_EQ(blits[1], QRegion(QRect(0, 0, 52, 92))); // old place and new, merged
    CTableSurface expected;
    ASSERT_TRUE(expected.Create(640, 480, pics.cardBacks[0]));
    std::memcpy(expected.BackBuffer().Bits(), before.data(), before.size());
    DrawCardBack(expected, pics, 3, 0, 10);
    const CDIB& e = expected.BackBuffer();
    EXPECT_EQ(Table(), std::vector<uint8_t>(e.Bits(), e.Bits() + e.GetStride() * e.GetHeight()));
}

TEST_F(FlightTest, ShortFlightDrawsNothing)
{
    const auto before = Table();
    EXPECT_TRUE(AnimateCardFace(surface, pics, 3, 10, 10, 15, 12, CCard(kClubs, kTwo), true));
    EXPECT_TRUE(blits.empty());
    EXPECT_EQ(Table(), before);
}

TEST_F(FlightTest, FlightsOverTheEdgesAreClipped)
{
    const auto before = Table();
    EXPECT_TRUE(AnimateCardFace(surface, pics, 3, -40, -60, 610, 450, CCard(kSpades, kAce), false));
    EXPECT_TRUE(AnimateCardBack(surface, pics, 3, 0, 700, 500, -200, -100, false));
    EXPECT_EQ(Table(), before);
    for (const QRegion& r : blits)
        EXPECT_TRUE(QRegion(surface.Rect()).contains(r.boundingRect()));
}

TEST_F(FlightTest, RealFlightTakesItsFrameTimes)
{
    SetInstantWaits(false);
    QElapsedTimer t;
    t.start();
    // Rate 1: 4 pixels a frame, 5 ms a frame: 10 frames, nine pauses of what is left of
    // 5 ms on a millisecond clock (at least 4 ms each when drawing takes under 1 ms).
    ASSERT_TRUE(AnimateCardFace(surface, pics, 1, 0, 0, 40, 0, CCard(kClubs, kTwo), false));
    EXPECT_GE(t.elapsed(), 27);
    EXPECT_LT(t.elapsed(), 1000);
}
