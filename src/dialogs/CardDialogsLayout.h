#pragma once

#include "gfx/DisplayScale.h"
#include "gfx/TableRect.h"

// Where the small card dialogs put their pictures, and what a click there means. Drawing
// and hit tests share these functions.

// Card-back box: backs 0..7 in the first row, 8..15 in the second, W + 15 (scaled) apart.
// Both rows are drawn where they are clicked (10 + row (H + 15 scaled)).
TableRect CardBackRect(const DisplayScale& scale, int back);
// The back under a client point (edges included), or -1.
int CardBackAt(const DisplayScale& scale, int x, int y);
// The two black outlines around a selected back: inner and outer (right/bottom exclusive).
struct BackFrame
{
    TableRect inner;
    TableRect outer;
};
BackFrame CardBackFrame(const DisplayScale& scale, int back);

// Window (client) size of each box; the OK or Cancel button's place follows.
struct DialogSize
{
    int width = 0;
    int height = 0;
};
DialogSize CardBackDialogSize(const DisplayScale& scale);
DialogSize PassedCardsDialogSize(const DisplayScale& scale);
DialogSize TrumpCardDialogSize(const DisplayScale& scale);
DialogSize SuitDialogSize(const DisplayScale& scale);

// Passed cards i = 0..2 and the trump card (unscaled offsets, as the boxes are sized).
TableRect PassedCardRect(const DisplayScale& scale, int index);
TableRect TrumpCardRect(const DisplayScale& scale);

// Suit box: the four aces, hearts and diamonds above, clubs and spades below.
TableRect SuitAceRect(const DisplayScale& scale, int suit);
// The suit (0 clubs, 1 diamonds, 2 spades, 3 hearts) of the ace under a point, edges
// included, or -1.
int SuitAt(const DisplayScale& scale, int x, int y);
// Top of the suit box's Cancel button.
int SuitCancelTop(const DisplayScale& scale);
