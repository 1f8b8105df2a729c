#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetrics>

#include "picture_fixtures.h"
#include "platform/Surface.h"

using namespace picture_fixture;

namespace {
struct SurfaceTest : ::testing::Test
{
    CTableSurface surface;
    std::vector<QRegion> blits;
    void SetUp() override
    {
        CDIB pal;
        const auto bytes = Solid(2, 2, 0);
        ASSERT_TRUE(pal.ReadBytes(bytes.data(), bytes.size()));
        ASSERT_TRUE(surface.Create(640, 480, pal));
        surface.SetBlitTarget([this](const QRegion& r) { blits.push_back(r); });
    }
    int Pixel(int x, int y) { return *surface.BackBuffer().GetPixelAddress(x, y); }
};
} // namespace

TEST_F(SurfaceTest, BackBufferTakesTheSizeAndColours)
{
    EXPECT_EQ(surface.Width(), 640);
    EXPECT_EQ(surface.Height(), 480);
    EXPECT_EQ(surface.BackBuffer().Colors()[241], 0x00FF00FFu);
    EXPECT_EQ(surface.BackBuffer().ColorTable()[241], qRgb(255, 0, 255));
    CDIB pal;
    EXPECT_FALSE(surface.Create(0, 480, pal));
    EXPECT_EQ(surface.Width(), 640);
}

TEST_F(SurfaceTest, FlushSendsMergedRectanglesOnceAndEmptiesTheList)
{
    surface.FlushDirtyRects();
    EXPECT_TRUE(blits.empty()); // an empty list draws nothing

    surface.AddDirtyRect(QRect(10, 10, 52, 82));
    surface.AddDirtyRect(QRect(16, 14, 52, 82)); // a flight frame: merges
    surface.AddDirtyRect(QRect(300, 300, 10, 10));
    EXPECT_EQ(surface.DirtyRects().Rects().size(), 2u);
    surface.FlushDirtyRects();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0], QRegion(QRect(10, 10, 58, 86)) + QRegion(QRect(300, 300, 10, 10)));
    EXPECT_TRUE(surface.DirtyRects().IsEmpty());

    // Rectangles are clipped to the table; one wholly outside sends nothing.
    blits.clear();
    surface.AddDirtyRect(QRect(620, 470, 52, 82));
    surface.AddDirtyRect(QRect(-100, -100, 50, 50));
    surface.FlushDirtyRects();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0], QRegion(QRect(620, 470, 20, 10)));
}

TEST_F(SurfaceTest, WholeBlitDropsPendingRectangles)
{
    surface.AddDirtyRect(QRect(1, 1, 5, 5));
    surface.BlitToWindow();
    ASSERT_EQ(blits.size(), 1u);
    EXPECT_EQ(blits[0], QRegion(QRect(0, 0, 640, 480)));
    EXPECT_TRUE(surface.DirtyRects().IsEmpty());
    surface.DiscardDirtyRects();
    surface.AddDirtyRect(QRect(1, 1, 5, 5));
    surface.DiscardDirtyRects();
    surface.FlushDirtyRects();
    EXPECT_EQ(blits.size(), 1u);
}

TEST_F(SurfaceTest, FillsUseTheNearestPaletteColour)
{
    surface.FillRect(QRect(630, 470, 100, 100), QColor(254, 1, 253)); // clipped at the edge
    EXPECT_EQ(Pixel(639, 479), 241);
    EXPECT_EQ(Pixel(629, 479), 0);
    surface.FillRectIndex(QRect(0, 0, 3, 1), 77);
    EXPECT_EQ(Pixel(2, 0), 77);
    EXPECT_EQ(Pixel(3, 0), 0);
    EXPECT_EQ(surface.ColorIndex(QColor(255, 0, 255)), 241);
}

TEST_F(SurfaceTest, TextLandsInsideItsExtentInTheTextColour)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(14);
    const QString text = QStringLiteral("Dealer: Mara");
    const QSize extent = CTableSurface::TextExtent(text, font);
    EXPECT_EQ(extent.height(), QFontMetrics(font).height());
    EXPECT_GT(extent.width(), 40);

    surface.DrawText(100, 200, text, font, QColor(255, 0, 255));
    int inside = 0, outside = 0;
    for (int y = 190; y < 230; ++y)
        for (int x = 90; x < 100 + extent.width() + 10; ++x) {
            const int p = Pixel(x, y);
            if (p == 0)
                continue;
            EXPECT_EQ(p, 241);
            const bool in = x >= 100 - 2 && x < 100 + extent.width() + 2 && y >= 200 &&
                            y < 200 + extent.height();
            (in ? inside : outside)++;
        }
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);

    // Centred in a rectangle; text at the table's edge is clipped, not a crash.
    surface.DrawTextInRect(QRect(0, 0, 200, 20), Qt::AlignHCenter | Qt::AlignTop, text, font,
                           QColor(255, 0, 255));
    EXPECT_EQ(Pixel(5, 10), 0);
    surface.DrawText(630, 475, text, font, QColor(255, 0, 255));
    surface.DrawText(-50, -5, text, font, QColor(255, 0, 255));
}
