#pragma once

#include "Palette.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

// Suits in the order of the face sheet's rows.
enum Suit
{
    kSpades = 0,
    kClubs = 1,
    kHearts = 2,
    kDiamonds = 3
};

inline bool IsRed(int suit)
{
    return suit == kHearts || suit == kDiamonds;
}

const QColor kCardRed(200, 0, 0);
const QColor kCardBlack(0, 0, 0);
const QColor kCardBorder(38, 38, 38);

// The suit's outline in a box of the given size centred on the origin, point up.
QPainterPath SuitPath(int suit, double size);
void DrawSuit(QPainter& p, int suit, QPointF centre, double size, bool upsideDown = false,
              QColor color = QColor());

// Rounded card outline: pixels outside the corners become transparent and the edge
// pixels take the border colour. Symmetric in both axes, so neighbouring cells of the
// face sheet agree on the border they share.
void ApplyCardFrame(QImage& card, QColor border = kCardBorder);
int CardCornerRadius(int width);
bool InsideCard(int x, int y, int w, int h);

QFont Font(const char* family, double pixelSize, bool bold, double stretch = 100);
// Text drawn centred on a point, fitted to maxWidth by narrowing the font.
void DrawTextCentred(QPainter& p, const QString& text, QPointF centre, double pixelSize, bool bold,
                     double maxWidth, const char* family = "DejaVu Sans");
