/*
 * Feeds a text width, a type word and an owner rectangle to the layout functions and checks the
 * numbers that come back, without opening a window. Button edges are relative to the box, while
 * the box position and the pointer target include the owner's corner. Tests that pass a text width
 * of 0 get the minimum box, so the middle of the button row lies at 110.
 */
#include <gtest/gtest.h>

#include "dialogs/MessageBoxLayout.h"

namespace {

const BoxRect kOwner{100, 50, 640, 480};

TEST(MessageBoxLayout, WidthFollowsTheTextWithA220Minimum)
{
    // The text plus 60 is 160, below the minimum, so the width becomes 220. The single 60 wide
    // button is centred on 110 and spans 80 to 140.
    const BoxLayout narrow = LayoutMessageBox(100, MB_OK, kOwner);
    EXPECT_EQ(narrow.width, 220);
    ASSERT_EQ(narrow.buttons.size(), 1u);
    EXPECT_EQ(narrow.buttons[0].left, 80);
    EXPECT_EQ(narrow.buttons[0].right, 140);

    // Here 300 + 60 = 360 exceeds the minimum. The box is centred across the owner, but its top
    // edge, not its middle, lies at half the owner's height.
    const BoxLayout wide = LayoutMessageBox(300, MB_OK, kOwner);
    EXPECT_EQ(wide.width, 360);
    EXPECT_EQ(wide.buttons[0].left, 150);
    EXPECT_EQ(wide.buttons[0].right, 210);
    EXPECT_EQ(wide.x, 100 + (640 - 360) / 2);
    EXPECT_EQ(wide.y, 50 + 240);
}

TEST(MessageBoxLayout, ButtonsOfEveryType)
{
    struct Case
    {
        unsigned type;
        std::vector<int> ids;
        std::vector<int> lefts; // relative to half the width
        int cancel;
    };
    const Case cases[] = {
        {MB_OK, {IDOK}, {-30}, IDCANCEL},
        {MB_OKCANCEL, {IDOK, IDCANCEL}, {-70, 10}, IDCANCEL},
        {MB_ABORTRETRYIGNORE, {IDABORT, IDRETRY, IDIGNORE}, {-100, -30, 40}, IDCANCEL},
        {MB_YESNOCANCEL, {IDYES, IDNO, IDCANCEL}, {-100, -30, 40}, IDCANCEL},
        {MB_YESNO, {IDYES, IDNO}, {-70, 10}, IDNO},
        {MB_RETRYCANCEL, {IDRETRY, IDCANCEL}, {-70, 10}, IDCANCEL},
        {MB_YESNO | 0x30, {IDYES, IDNO}, {-70, 10}, IDNO}, // icon bits change nothing
    };
    for (const Case& c : cases) {
        const BoxLayout box = LayoutMessageBox(0, c.type, kOwner);
        ASSERT_EQ(box.buttons.size(), c.ids.size()) << c.type;
        for (size_t i = 0; i < c.ids.size(); ++i) {
            // Two buttons start at 40 and 120 with a gap of 20; three start at 10, 80 and 150 with
            // gaps of 10.
            EXPECT_EQ(box.buttons[i].id, c.ids[i]) << c.type;
            EXPECT_EQ(box.buttons[i].left, 110 + c.lefts[i]) << c.type;
            EXPECT_EQ(box.buttons[i].right - box.buttons[i].left, 60);
        }
        EXPECT_EQ(box.cancelResult, c.cancel) << c.type;
        EXPECT_EQ(box.defaultButton, 0);
    }
    EXPECT_EQ(LayoutMessageBox(0, MB_YESNO, kOwner).buttons[0].label, "&Yes");
}

TEST(MessageBoxLayout, DefaultButtonAndPointer)
{
    const BoxLayout no = LayoutMessageBox(0, MB_YESNO | MB_DEFBUTTON2, kOwner);
    EXPECT_EQ(no.defaultButton, 1);
    // Box at x 310: "&No" spans 120..180, its centre is 150; the button row's centre is 52.
    EXPECT_EQ(no.x, 310);
    EXPECT_EQ(no.pointerX, 310 + 150);
    EXPECT_EQ(no.pointerY, 290 + 52);

    EXPECT_EQ(LayoutMessageBox(0, MB_YESNOCANCEL | MB_DEFBUTTON3, kOwner).defaultButton, 2);
    // A third default on a two-button type keeps the first.
    EXPECT_EQ(LayoutMessageBox(0, MB_YESNO | MB_DEFBUTTON3, kOwner).defaultButton, 0);
}

TEST(MessageBoxLayout, PlacementWithoutOwnerAndWhenWiderThanTheOwner)
{
    const BoxLayout none = LayoutMessageBox(0, MB_OK, BoxRect{0, 0, 640, 480});
    EXPECT_EQ(none.x, 210);
    EXPECT_EQ(none.y, 240);
    // The box is 760 wide, so centring on the 640 wide owner would give x = 40; it stops at the
    // owner's left edge instead.
    const BoxLayout wide = LayoutMessageBox(700, MB_OK, kOwner);
    EXPECT_EQ(wide.x, 100);
}

TEST(NoticeBoxLayout, SitsTwoThirdsDownWithOneOk)
{
    // The top is at 600 * 2 / 3 = 400, and the pointer goes 52 below it, onto the button row.
    const BoxLayout box = LayoutNoticeBox(100, BoxRect{0, 0, 800, 600});
    EXPECT_EQ(box.width, 220);
    EXPECT_EQ(box.x, 290);
    EXPECT_EQ(box.y, 400);
    ASSERT_EQ(box.buttons.size(), 1u);
    EXPECT_EQ(box.buttons[0].left, 80);
    EXPECT_EQ(box.pointerX, 290 + 110);
    EXPECT_EQ(box.pointerY, 452);
}

} // namespace
