/*
 * Finds the card under the pointer and applies pass-mode clicks to the caller's selection flags
 * and count. HandlePassClick runs the whole chain: rules for the game, hit test against the
 * current selection, the change itself, then the button state. Nothing is stored here, so the
 * caller must keep selectedCount equal to the number of set flags between calls.
 */
#include "gfx/HandInput.h"

namespace {
constexpr int kCribbageKind = 5;
constexpr int kEuchreKind = 6;

bool IsSelected(const int selected[kMaxSelected], int k)
{
    return k >= 0 && k < kMaxSelected && selected[k] != 0;
}
} // namespace

int HitTestHand(const HandLayout& l, int count, int W, int H, int x, int y)
{
    if (x < l.left || x > l.right || y < l.top || y > l.bottom)
        return -1;
    // Card 0 sits in the bottom right corner and each further card one step back, so the first
    // match is the one on top. With right 300, W 52 and stepX 15, x 260 hits card 0 and x 240 hits
    // card 1.
    int cx = l.right - W;
    int cy = l.bottom - H;
    for (int k = 0; k < count; ++k) {
        if (x >= cx && x <= cx + W && y >= cy && y <= cy + H)
            return k;
        cx -= l.stepX;
        cy -= l.stepY;
    }
    return -1;
}

int HitTestPassHand(const HandLayout& l, int count, int W, int H, const int selected[kMaxSelected],
                    int band, int raise, int x, int y)
{
    if (x < l.left || x > l.right || y < l.top - band || y > l.bottom)
        return -1;
    int cx = l.right - W;
    int cy = l.bottom - H;
    for (int k = 0; k < count; ++k) {
        if (x >= cx && x <= cx + W) {
            if (IsSelected(selected, k)) {
                // A raised card leaves a free strip below it. With cy 380, H 82 and raise 12 it
                // covers y 368 to 449, so y 455 falls through to the next card that reaches there.
                if (y >= cy - raise && y < cy - raise + H)
                    return k;
            } else if (y >= cy && y <= cy + H) {
                return k;
            }
        }
        cx -= l.stepX;
        cy -= l.stepY;
    }
    return -1;
}

int HitTestPassClick(const HandLayout& l, int count, const DisplayScale& s,
                     const int selected[kMaxSelected], int x, int y)
{
    return HitTestPassHand(l, count, s.cardW, s.cardH, selected, 12, s.S(12), x, y);
}

int HitTestPassHover(const HandLayout& l, int count, const DisplayScale& s,
                     const int selected[kMaxSelected], int x, int y)
{
    return HitTestPassHand(l, count, s.cardW, s.cardH, selected, 10, 10, x, y);
}

PassRules PassRulesForGame(int gameKind)
{
    // With singleMoves set, ApplyPassClick returns before its count check, so this game never gets
    // TooMany.
    if (gameKind == kEuchreKind)
        return {1, true, ""};
    if (gameKind == kCribbageKind)
        return {2, false, "You already selected two cards."};
    return {};
}

PassClick ApplyPassClick(int k, int selected[kMaxSelected], int& selectedCount,
                         const PassRules& rules)
{
    if (k < 0 || k >= kMaxSelected)
        return PassClick::Ignored;
    // Lowering is tested before the limit, so a full selection can still be changed: with two
    // needed and two raised, a raised card goes down while a third is refused.
    if (selected[k]) {
        selected[k] = 0;
        --selectedCount;
        return PassClick::Deselected;
    }
    if (rules.singleMoves) {
        // Clearing every flag keeps one card at most raised, which is why the count can be set to
        // 1 outright.
        for (int i = 0; i < kMaxSelected; ++i)
            selected[i] = 0;
        selected[k] = 1;
        selectedCount = 1;
        return PassClick::Moved;
    }
    if (selectedCount >= rules.needed)
        return PassClick::TooMany;
    selected[k] = 1;
    ++selectedCount;
    return PassClick::Selected;
}

PassClickOutcome HandlePassClick(const HandLayout& l, int count, const DisplayScale& s,
                                 int selected[kMaxSelected], int& selectedCount, int gameKind,
                                 int x, int y)
{
    PassClickOutcome out;
    const PassRules rules = PassRulesForGame(gameKind);
    out.k = HitTestPassClick(l, count, s, selected, x, y);
    if (out.k >= 0)
        out.result = ApplyPassClick(out.k, selected, selectedCount, rules);
    if (out.result == PassClick::TooMany)
        out.message = rules.tooManyText;
    // Worked out after any change, and also on a miss, so the caller can apply it after every
    // click.
    out.buttonEnabled = IsPassButtonEnabled(selectedCount, rules);
    return out;
}

bool PassHoverShowsHand(int k, const int selected[kMaxSelected], int selectedCount, int gameKind)
{
    if (k < 0)
        return false;
    // In Euchre a click moves the selection, so the count does not matter there.
    return IsSelected(selected, k) || selectedCount < 3 || gameKind == kEuchreKind;
}

ButtonPlace ActionButtonHome(const DisplayScale& s)
{
    return {"Pass Cards", s.S(400), s.S(280), s.S(90), s.S(25)};
}

ButtonPlace PassButtonPlace(int gameKind, const DisplayScale& s)
{
    if (gameKind == kEuchreKind)
        return {"Swap", s.S(380), s.S(300), s.S(90), s.S(25)};
    // Each coordinate is truncated on its own: at size 1 the 90 by 25 button becomes 112 by 31.
    if (gameKind == kCribbageKind)
        return {"ToCrib", s.S(330), s.S(255), s.S(90), s.S(25)};
    return {"Pass", s.S(380), s.S(280), s.S(90), s.S(25)};
}

TablePoint HandCardPointerPoint(const HandLayout& l, int index, int cardH)
{
    // The index runs from the left, opposite to k, so it equals count - 1 - k. Two thirds of a
    // step keeps the point on the strip the next card leaves uncovered: stepX 15 gives 10 pixels
    // in, and cardH 82 gives 31 down.
    return {l.left + index * l.stepX + 2 * l.stepX / 3, l.top + index * l.stepY + cardH / 2 - 10};
}
