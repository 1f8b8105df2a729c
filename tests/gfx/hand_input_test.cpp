#include <gtest/gtest.h>

#include "gfx/HandInput.h"

namespace {
constexpr int kHeartsGame = 4, kCribbage = 5, kEuchre = 6;

struct Hand13 : ::testing::Test
{
    DisplayScale s = DisplayScale::ForSize(0);
    HandLayout l;
    int selected[kMaxSelected] = {};
    void SetUp() override { ASSERT_TRUE(LayoutHand(0, 13, s, l)); }
};
} // namespace

TEST_F(Hand13, ClickHitsTheVisibleCard)
{
    // 13 cards 30 apart from x = 110; the right-most card spans 470..522.
    struct Case
    {
        int x, y, k;
    };
    const Case cases[] = {
        {521, 400, 0},  // right-most card
        {470, 400, 0},  // its left edge is on top of its neighbour
        {469, 400, 1},  // just left of it: the next card
        {115, 350, 12}, // the left-most card's visible strip
        {110, 328, 12}, // corner, edges inclusive
        {522, 410, 0},  // bottom-right corner of the layout
        {109, 350, -1}, // left of the hand
        {523, 350, -1}, // right of the hand
        {300, 327, -1}, // above it
        {300, 411, -1}, // below it
    };
    for (const Case& c : cases)
        EXPECT_EQ(HitTestHand(l, 13, s.cardW, s.cardH, c.x, c.y), c.k) << c.x << "," << c.y;
}

TEST_F(Hand13, PassModeRaisesSelectedCards)
{
    selected[0] = 1; // the right-most card is raised by 12
    EXPECT_EQ(HitTestPassClick(l, 13, s, selected, 500, 316), 0);  // band above the hand
    EXPECT_EQ(HitTestPassClick(l, 13, s, selected, 500, 315), -1); // above the band
    EXPECT_EQ(HitTestPassClick(l, 13, s, selected, 500, 397), 0);
    // The raised card's box stops before 398; below it the card under it shows.
    EXPECT_EQ(HitTestPassClick(l, 13, s, selected, 480, 398), 1);
    EXPECT_EQ(HitTestPassClick(l, 13, s, selected, 515, 400), -1); // nothing under there
    // An unselected card is hit in its own box only.
    EXPECT_EQ(HitTestPassClick(l, 13, s, selected, 450, 320), -1);
    EXPECT_EQ(HitTestPassClick(l, 13, s, selected, 450, 330), 1);
    // The hover band is 10 pixels.
    EXPECT_EQ(HitTestPassHover(l, 13, s, selected, 500, 318), 0);
    EXPECT_EQ(HitTestPassHover(l, 13, s, selected, 500, 317), -1);
}

TEST_F(Hand13, SelectionRules)
{
    int count = 0;
    const PassRules hearts = PassRulesForGame(kHeartsGame);
    EXPECT_EQ(ApplyPassClick(0, selected, count, hearts), PassClick::Selected);
    EXPECT_EQ(ApplyPassClick(5, selected, count, hearts), PassClick::Selected);
    EXPECT_FALSE(IsPassButtonEnabled(count, hearts));
    EXPECT_EQ(ApplyPassClick(12, selected, count, hearts), PassClick::Selected);
    EXPECT_TRUE(IsPassButtonEnabled(count, hearts));
    EXPECT_EQ(ApplyPassClick(3, selected, count, hearts), PassClick::TooMany);
    EXPECT_STREQ(hearts.tooManyText, "You already selected three cards.");
    EXPECT_EQ(count, 3);
    EXPECT_EQ(selected[3], 0);
    EXPECT_EQ(ApplyPassClick(5, selected, count, hearts), PassClick::Deselected);
    EXPECT_EQ(count, 2);
    EXPECT_FALSE(IsPassButtonEnabled(count, hearts));
    EXPECT_EQ(ApplyPassClick(13, selected, count, hearts), PassClick::Ignored);
    EXPECT_EQ(ApplyPassClick(-1, selected, count, hearts), PassClick::Ignored);

    int crib[kMaxSelected] = {};
    int cribCount = 0;
    const PassRules cribbage = PassRulesForGame(kCribbage);
    ApplyPassClick(1, crib, cribCount, cribbage);
    ApplyPassClick(2, crib, cribCount, cribbage);
    EXPECT_TRUE(IsPassButtonEnabled(cribCount, cribbage));
    EXPECT_EQ(ApplyPassClick(3, crib, cribCount, cribbage), PassClick::TooMany);
    EXPECT_STREQ(cribbage.tooManyText, "You already selected two cards.");

    int eu[kMaxSelected] = {};
    int euCount = 0;
    const PassRules euchre = PassRulesForGame(kEuchre);
    EXPECT_EQ(ApplyPassClick(4, eu, euCount, euchre), PassClick::Moved);
    EXPECT_EQ(ApplyPassClick(7, eu, euCount, euchre), PassClick::Moved);
    EXPECT_EQ(euCount, 1);
    EXPECT_EQ(eu[4], 0);
    EXPECT_EQ(eu[7], 1);
    EXPECT_TRUE(IsPassButtonEnabled(euCount, euchre));
}

TEST_F(Hand13, WholePassClicks)
{
    int count = 0;
    // Three clicks on the right-most card's visible area at the hand's bottom: select, then
    // the raised card is no longer there (its box moved up), so the next card is hit.
    PassClickOutcome o = HandlePassClick(l, 13, s, selected, count, kHeartsGame, 500, 405);
    EXPECT_EQ(o.k, 0);
    EXPECT_EQ(o.result, PassClick::Selected);
    o = HandlePassClick(l, 13, s, selected, count, kHeartsGame, 480, 405);
    EXPECT_EQ(o.k, 1);
    o = HandlePassClick(l, 13, s, selected, count, kHeartsGame, 115, 380);
    EXPECT_EQ(o.k, 12);
    EXPECT_TRUE(o.buttonEnabled);
    o = HandlePassClick(l, 13, s, selected, count, kHeartsGame, 300, 380);
    EXPECT_EQ(o.result, PassClick::TooMany);
    EXPECT_STREQ(o.message, "You already selected three cards.");
    EXPECT_TRUE(o.buttonEnabled);
    // Clicking the raised right-most card in its raised place lowers it.
    o = HandlePassClick(l, 13, s, selected, count, kHeartsGame, 500, 320);
    EXPECT_EQ(o.k, 0);
    EXPECT_EQ(o.result, PassClick::Deselected);
    EXPECT_FALSE(o.buttonEnabled);
    // Off the hand: nothing.
    o = HandlePassClick(l, 13, s, selected, count, kHeartsGame, 50, 50);
    EXPECT_EQ(o.k, -1);
    EXPECT_EQ(o.result, PassClick::Ignored);
    EXPECT_EQ(count, 2);
}

TEST_F(Hand13, HoverCursorInPassMode)
{
    selected[2] = 1;
    EXPECT_TRUE(PassHoverShowsHand(2, selected, 3, kHeartsGame));
    EXPECT_FALSE(PassHoverShowsHand(4, selected, 3, kHeartsGame));
    EXPECT_TRUE(PassHoverShowsHand(4, selected, 2, kHeartsGame));
    EXPECT_TRUE(PassHoverShowsHand(4, selected, 3, kEuchre));
    EXPECT_FALSE(PassHoverShowsHand(-1, selected, 0, kHeartsGame));
}

TEST(HandInput, ButtonPlacesAndPointer)
{
    const DisplayScale one = DisplayScale::ForSize(1);
    const ButtonPlace home = ActionButtonHome(one);
    EXPECT_EQ(home.x, 500);
    EXPECT_EQ(home.y, 350);
    EXPECT_EQ(home.w, 112);
    EXPECT_EQ(home.h, 31);
    EXPECT_STREQ(home.caption, "Pass Cards");

    const DisplayScale zero = DisplayScale::ForSize(0);
    const ButtonPlace swap = PassButtonPlace(kEuchre, zero);
    EXPECT_STREQ(swap.caption, "Swap");
    EXPECT_EQ(swap.x, 380);
    EXPECT_EQ(swap.y, 300);
    const ButtonPlace crib = PassButtonPlace(kCribbage, zero);
    EXPECT_STREQ(crib.caption, "ToCrib");
    EXPECT_EQ(crib.x, 330);
    EXPECT_EQ(crib.y, 255);
    const ButtonPlace pass = PassButtonPlace(kHearts, zero);
    EXPECT_STREQ(pass.caption, "Pass");
    EXPECT_EQ(pass.x, 380);
    EXPECT_EQ(pass.y, 280);
    EXPECT_EQ(pass.w, 90);
    EXPECT_EQ(pass.h, 25);

    HandLayout l;
    ASSERT_TRUE(LayoutHand(0, 13, zero, l));
    EXPECT_EQ(HandCardPointerPoint(l, 0, zero.cardH), (TablePoint{130, 359}));
    EXPECT_EQ(HandCardPointerPoint(l, 12, zero.cardH), (TablePoint{490, 359}));
}
