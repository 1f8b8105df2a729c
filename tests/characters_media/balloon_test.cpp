#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWidget>

#include "app/AppGlobals.h"
#include "characters/BalloonSteps.h"
#include "characters/SpeechBalloon.h"
#include "gfx/TablePictures.h"
#include "platform/Waits.h"

namespace {

TEST(BalloonSteps, TwentyNineCharactersTalkNineStepsThenRestThenBlink)
{
    CBalloonMouth mouth;
    mouth.Start(29, 1);
    EXPECT_EQ(mouth.Current(), 1); // the rest picture until talking starts
    EXPECT_EQ(StartTalkingDelay(1), 350);
    EXPECT_EQ(StartTalkingDelay(3), 50);
    mouth.BeginTalking();
    std::vector<int> drawn;
    for (int i = 0; i < 13; ++i)
        drawn.push_back(mouth.Step());
    EXPECT_EQ(drawn, (std::vector<int>{3, 4, 5, 6, 4, 5, 6, 4, 5, 1, 1, 1, 1}));
    EXPECT_EQ(9 * kMouthStepMs, 1395); // about 1.4 seconds of talking
    // Staying up: nothing, then a blink (2, 3) every 17 steps.
    std::vector<int> later;
    for (int i = 0; i < 34; ++i)
        later.push_back(mouth.Step());
    for (int i = 0; i < 34; ++i) {
        const int t = -4 - i;
        const int expected = (-t) % 17 == 0 ? 2 : (-t) % 17 == 1 ? 3 : -1;
        EXPECT_EQ(later[static_cast<size_t>(i)], expected) << t;
    }
    // A text too short to talk goes to rest at once; a bad rest picture is the talking one.
    mouth.Start(2, 42);
    EXPECT_EQ(mouth.Rest(), 3);
    EXPECT_EQ(mouth.Step(), 3);
}

TEST(BalloonSteps, PlacementAndReadingTime)
{
    const struct
    {
        int position;
        double factor;
        int x, y, w, h;
    } cases[] = {
        {1, 1.0, 2, 110, 250, 100},
        {2, 1.25, 250, 2, 312, 125},
        {3, 1.6, 608, 176, 400, 160},
    };
    for (const auto& c : cases) {
        const BalloonRect r = BalloonPlacement(c.position, c.factor);
        EXPECT_EQ(r.x, c.x);
        EXPECT_EQ(r.y, c.y);
        EXPECT_EQ(r.width, c.w);
        EXPECT_EQ(r.height, c.h);
    }
    EXPECT_EQ(BalloonReadingTime(0), 5000);
    EXPECT_EQ(BalloonReadingTime(1), 4000);
    EXPECT_EQ(BalloonReadingTime(2), 3000);
}

class BalloonWidgetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        table.resize(1024, 768);
        table.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&table));
        // Every period a tenth: 3 s of reading become 300 ms.
        CSpeechBalloon::SetTimeScaleForTests(0.1);
        g_messageSpeed = 2;
        g_animating = 0;
    }
    void TearDown() override
    {
        CSpeechBalloon::SetTimeScaleForTests(1.0);
        g_animating = 0;
    }
    QWidget table;
};

TEST_F(BalloonWidgetTest, ReadingTimeWaitsForTheCardFlight)
{
    CSpeechBalloon balloon(&table, 2, 4, 3);
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_EQ(balloon.geometry(), QRect(608, 176, 400, 160));
    balloon.ShowPhrase(QStringLiteral("O.K. I'll bid 4."), 3, false);
    EXPECT_TRUE(balloon.isVisible());
    EXPECT_EQ(balloon.Text(), QStringLiteral("\"O.K. I'll bid 4.\""));
    QTest::qWait(150);
    EXPECT_TRUE(balloon.isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !balloon.isVisible(); }, 2000));

    g_animating = 1; // a card is in flight when the reading time is over
    balloon.ShowPhrase(QStringLiteral("Again."), 3, false);
    QTest::qWait(600);
    EXPECT_TRUE(balloon.isVisible());
    g_animating = 0;
    EXPECT_TRUE(QTest::qWaitFor([&] { return !balloon.isVisible(); }, 1000));
}

TEST_F(BalloonWidgetTest, ThePortraitIsDrawnWithItsTransparentColour)
{
    // Picture 3 of character 5 is red with a transparent corner (the talking pictures are
    // the same here); picture 1, the rest picture, is blue.
    auto make = [](int index) {
        auto dib = std::make_unique<CDIB>();
        dib->Create(75, 75);
        std::array<BmpColor, 256> colors = dib->Colors();
        colors[200] = 0x00FF0000; // every picture shares one palette
        colors[201] = 0x000000FF;
        colors[kTransparentIndex] = 0x0000FF00;
        dib->SetColors(colors);
        for (int y = 0; y < 75; ++y)
            for (int x = 0; x < 75; ++x)
                *dib->GetPixelAddress(x, y) = static_cast<uint8_t>(
                    index == 200 && x < 10 && y < 10 ? kTransparentIndex : index);
        return dib;
    };
    g_pictures.portraits[5][3] = make(200); // red
    g_pictures.portraits[5][1] = make(201); // blue
    CSpeechBalloon balloon(&table, 0, 5, 2);
    balloon.ShowPhrase(QStringLiteral("Hearts again"), 1, true);
    // The rest picture first, then the talking one drawn over it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return balloon.LastDrawnPicture() == 4; }, 3000));
    const QImage shot = balloon.grab().toImage();
    EXPECT_EQ(shot.pixelColor(10 + 40, 5 + 40), QColor(255, 0, 0));
    // Where picture 3 is transparent, the blue of picture 1 is still there.
    EXPECT_EQ(shot.pixelColor(10 + 2, 5 + 2), QColor(0, 0, 255));
    g_pictures.portraits[5][3].reset();
    g_pictures.portraits[5][1].reset();
}

TEST_F(BalloonWidgetTest, StayKeepsItUpTalkingAndBlinkingUntilHidden)
{
    CSpeechBalloon balloon(&table, 0, 11, 1);
    const QString text = QStringLiteral("I knew that would happen, Hank"); // 30 characters
    balloon.ShowPhrase(text, 1, true);
    // Talked, rested and blinked on, long after any reading time.
    EXPECT_TRUE(QTest::qWaitFor([&] { return balloon.Mouth().Ticks() < -18; }, 5000));
    EXPECT_TRUE(balloon.isVisible());
    EXPECT_GE(balloon.DrawCount(), 10 + 4);
    balloon.HidePhrase();
    EXPECT_FALSE(balloon.isVisible());
    // A new phrase starts over.
    balloon.ShowPhrase(QStringLiteral("Hi"), 3, true);
    EXPECT_EQ(balloon.Mouth().Ticks(), 0);
    EXPECT_TRUE(balloon.isVisible());

    // A character from outside the table shows no portrait but still speaks.
    CSpeechBalloon stranger(&table, 0, 57, 2);
    stranger.ShowPhrase(QStringLiteral("Hello"), 3, true);
    EXPECT_TRUE(stranger.isVisible());
    QTest::qWait(20);
}

} // namespace
