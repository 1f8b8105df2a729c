/*
 * Holds the geometry of the card dialogs as pure functions of the display scale, without any
 * state. The hit tests walk the same rectangles that the drawing code asks for, so a picture and
 * its click area move together when an offset changes.
 */
#include "dialogs/CardDialogsLayout.h"

namespace {

// A rectangle whose right and bottom edges belong to it (the click tests include them).
bool ContainsClosed(const TableRect& r, int x, int y)
{
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

} // namespace

TableRect CardBackRect(const DisplayScale& s, int back)
{
    // A number outside the sixteen gets an empty rectangle.
    if (back < 0 || back > 15)
        return {};
    // Eight backs to a row: back 10 gives row 1 and column 2, the third place in the lower row.
    const int row = back / 8;
    const int col = back % 8;
    const int x = 10 + col * (s.cardW + s.S(15));
    const int y = 10 + row * (s.cardH + s.S(15));
    return TableRect::FromSize(x, y, s.cardW, s.cardH);
}

int CardBackAt(const DisplayScale& s, int x, int y)
{
    for (int back = 0; back < 16; ++back)
        if (ContainsClosed(CardBackRect(s, back), x, y))
            return back;
    return -1;
}

BackFrame CardBackFrame(const DisplayScale& s, int back)
{
    const TableRect r = CardBackRect(s, back);
    const int x = r.left, y = r.top, W = s.cardW, H = s.cardH;
    // With a 71 by 96 card at 10,10 the inner outline is 7,8 to 85,109 and the outer 6,7 to
    // 86,110, one pixel further out on each side.
    return {{x - 3, y - 2, x + W + 4, y + H + 3}, {x - 4, y - 3, x + W + 5, y + H + 4}};
}

DialogSize CardBackDialogSize(const DisplayScale& s)
{
    return {(s.cardW + s.S(15)) * 8 + s.S(25), 2 * s.cardH + s.S(65)};
}

DialogSize PassedCardsDialogSize(const DisplayScale& s)
{
    // The cards end at 10 + 3 W + 2 * 15, which leaves 30 pixels on the right.
    return {3 * s.cardW + 70, s.cardH + 65};
}

DialogSize TrumpCardDialogSize(const DisplayScale& s)
{
    return {s.cardW + 70, s.cardH + 65};
}

DialogSize SuitDialogSize(const DisplayScale& s)
{
    return {s.S(165), s.S(250)};
}

TableRect PassedCardRect(const DisplayScale& s, int index)
{
    if (index < 0 || index > 2)
        return {};
    return TableRect::FromSize(10 + index * (s.cardW + 15), 10, s.cardW, s.cardH);
}

TableRect TrumpCardRect(const DisplayScale& s)
{
    return TableRect::FromSize(25, 10, s.cardW, s.cardH);
}

TableRect SuitAceRect(const DisplayScale& s, int suit)
{
    const int left = s.S(15), right = s.cardW + s.S(35);
    const int top = s.S(10), bottom = s.cardH + s.S(30);
    switch (suit) {
    case 3:
        return TableRect::FromSize(left, top, s.cardW, s.cardH);
    case 1:
        return TableRect::FromSize(right, top, s.cardW, s.cardH);
    case 0:
        return TableRect::FromSize(left, bottom, s.cardW, s.cardH);
    case 2:
        return TableRect::FromSize(right, bottom, s.cardW, s.cardH);
    default:
        return {};
    }
}

int SuitAt(const DisplayScale& s, int x, int y)
{
    // The gaps between the aces keep their closed edges apart, so the order of the search does not
    // affect the answer.
    for (int suit : {3, 1, 0, 2})
        if (ContainsClosed(SuitAceRect(s, suit), x, y))
            return suit;
    return -1;
}

int SuitCancelTop(const DisplayScale& s)
{
    return s.S(200);
}
