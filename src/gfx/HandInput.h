#pragma once

#include "gfx/DisplayScale.h"
#include "gfx/HandLayout.h"

// The pointer against seat 0's hand: which card a click or hover hits, what a click does
// to the card selection of the action button, where that button sits, and where AutoMouse
// puts the pointer. The frame owns the button and the selection array; these functions
// only compute. Hand index k is counted from the right-most card.

constexpr int kMaxSelected = 13; // the selection array's size; indices past it are ignored

// Pick mode: the card under (x, y), or -1. The point must lie inside the layout (edges
// inclusive); each card's cardW x cardH box is edge-inclusive too and the right-most
// (top-most) card wins.
int HitTestHand(const HandLayout& layout, int count, int cardW, int cardH, int x, int y);

// Pass mode: as above within the band from top - band to bottom, where a selected card's
// box is raised by `raise` pixels (its top edge included, its bottom edge excluded).
// `selected` holds kMaxSelected flags by hand index.
int HitTestPassHand(const HandLayout& layout, int count, int cardW, int cardH,
                    const int selected[kMaxSelected], int band, int raise, int x, int y);

// Click and hover bands of pass mode: the click uses a band of 12 and a raise of S(12),
// the hover a band and raise of 10 unscaled.
int HitTestPassClick(const HandLayout& layout, int count, const DisplayScale& scale,
                     const int selected[kMaxSelected], int x, int y);
int HitTestPassHover(const HandLayout& layout, int count, const DisplayScale& scale,
                     const int selected[kMaxSelected], int x, int y);

// How many cards the action button wants and what refusing a further one says.
struct PassRules
{
    int needed = 3;
    bool singleMoves = false; // Euchre: a click moves the one selection
    const char* tooManyText = "You already selected three cards.";
};
PassRules PassRulesForGame(int gameKind);

enum class PassClick
{
    Ignored,    // index past the selection array
    Deselected, // a raised card was lowered
    Selected,   // a card was raised
    Moved,      // Euchre: the selection moved to this card
    TooMany,    // refused: show rules.tooManyText, nothing changed
};
PassClick ApplyPassClick(int k, int selected[kMaxSelected], int& selectedCount,
                         const PassRules& rules);
inline bool IsPassButtonEnabled(int selectedCount, const PassRules& rules)
{
    return selectedCount == rules.needed;
}

// A whole pass-mode click at (x, y): hit test, selection change and the button's state.
// k is -1 and nothing changes when no card is hit. Unless result is Ignored or TooMany
// (show `message`), the frame paints seat 0's hand again and flushes; when the button
// turns enabled with AutoMouse on, the pointer goes to its centre.
struct PassClickOutcome
{
    int k = -1;
    PassClick result = PassClick::Ignored;
    bool buttonEnabled = false;
    const char* message = nullptr; // the refusal text for TooMany
};
PassClickOutcome HandlePassClick(const HandLayout& layout, int count, const DisplayScale& scale,
                                 int selected[kMaxSelected], int& selectedCount, int gameKind,
                                 int x, int y);

// Pass-mode hover over card k (already hit): the hand cursor shows when the card is
// selected, fewer than three are selected, or the game is Euchre.
bool PassHoverShowsHand(int k, const int selected[kMaxSelected], int selectedCount, int gameKind);

// Caption and place of the action button (top-left, size) in table coordinates.
struct ButtonPlace
{
    const char* caption = "Pass Cards";
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};
// Where the button sits after start-up and every display-size change, caption unchanged.
ButtonPlace ActionButtonHome(const DisplayScale& scale);
// The caption and place BeginPassSelection gives it for a game.
ButtonPlace PassButtonPlace(int gameKind, const DisplayScale& scale);

// AutoMouse: the table point over card `index` counted from the left.
struct TablePoint
{
    int x = 0;
    int y = 0;
    constexpr bool operator==(const TablePoint&) const = default;
};
TablePoint HandCardPointerPoint(const HandLayout& layout, int index, int cardH);
