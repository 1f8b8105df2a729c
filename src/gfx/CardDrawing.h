#pragma once

// Cards, backs, portraits and whole hands onto the back buffer.
//
// How the frame uses it: CMainFrame::DrawCardFace / DrawCardBack forward here with its
// surface and g_pictures; CMainFrame::DrawHand fills a HandPaint from its own state
// (game kind, pass mode and selection, face-up flag of the seat, card back, background
// colour) and calls DrawHand, then redraws the seat panel when the returned area asks
// for it. Nothing reaches the window until the caller flushes the dirty rectangles.

#include <QColor>

#include "cards/Card.h"
#include "cards/Player.h"
#include "gfx/HandInput.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "platform/Surface.h"

// The face-sheet cell of the card at (trunc x, trunc y), see-through at index 241. Not a
// real card: nothing is drawn.
void DrawCardFace(CTableSurface& surface, const CTablePictures& pictures, double x, double y,
                  CCard card);
// Card back 0..15 the same way.
void DrawCardBack(CTableSurface& surface, const CTablePictures& pictures, int back, double x,
                  double y);
// A loaded portrait (character 0..11, picture 0..7); nothing when it is not loaded.
void DrawPortrait(CTableSurface& surface, const CTablePictures& pictures, int character,
                  int picture, double x, double y);

struct HandPaint
{
    int gameKind = 0;
    bool passMode = false;
    const int* selected = nullptr; // kMaxSelected flags by hand index, used in pass mode
    bool faceUp = false;           // the seat's hand is shown face up
    int cardBack = 0;
    int euchreTrump = -1; // Euchre's display trump and its same-colour suit
    int euchreSameColor = -1;
    bool crazy8TwoPlayers = false; // two-handed Crazy 8's: the opponent sits at the top
    QColor backColor = QColor(0, 128, 0);
};

struct HandPaintResult
{
    TableRect area;               // cleared and added as dirty
    HandLayout layout;            // the layout the cards were laid out with
    bool redrawSeatPanel = false; // pass mode on seat 0: the seat's panel needs drawing again
};

// Clears the seat's hand area, paints its cards (the dealt ones with showDealt, always
// face up then) and adds the area as dirty. Selected cards are raised in pass mode.
HandPaintResult DrawHand(CTableSurface& surface, const CTablePictures& pictures,
                         const CPlayer& player, int seat, bool showDealt, const HandPaint& how);

// The cards alone, laid out as DrawHand laid them: nothing is cleared or marked dirty.
void PaintHandCards(CTableSurface& surface, const CTablePictures& pictures, const CPlayer& player,
                    int seat, bool showDealt, const HandPaint& how, const HandLayout& layout);
