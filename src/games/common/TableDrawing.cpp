/*
 * Paints the parts a card table has in common: the panel beside a seat, the trick area and suit
 * symbols with their labels. Most positions in design units go through the frame's S() before they
 * reach the surface, and the frame-level drawers do nothing without a surface. Panels and the
 * trick area also report the rectangle they touched as dirty, while the suit and label drawers
 * leave that to their caller. The trump label is a suit label with fixed text and font, and a suit
 * label in turn paints its symbol from a 12 by 12 mask.
 */
#include "games/common/TableDrawing.h"

#include <QFont>
#include <algorithm>

#include "app/AppGlobals.h"
#include "frame/MainFrame.h"
#include "gfx/TablePictures.h"
#include "platform/Surface.h"

void DrawTwoLineSeatPanel(CMainFrame& f, int seat, const QRect& box, const QString& name,
                          const QString& second, QRect& lastDrawn, const SeatPanelPlaces& at)
{
    if (!f.HasSurface() || seat < 0 || seat > 3)
        return;
    const int W = f.Scale().cardW;
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(at.scaledFont ? std::max(1, f.S(18)) : 18);
    const QString lines[2] = {name, second};
    const int nameY = f.S(at.nameY[seat]);
    // A long name runs past the box; what was drawn last time is cleared too.
    QRect drawn;
    // Both lines are measured before anything is painted, because the union of their rectangles
    // becomes the next call's lastDrawn.
    QRect places[2];
    for (int i = 0; i < 2; ++i) {
        const QSize size = CTableSurface::TextExtent(lines[i], font);
        int x = 0;
        switch (seat) {
        case 0:
        case 2:
            x = f.S(at.centreX) - size.width() / 2;
            break;
        case 1:
            x = W + f.S(at.leftX);
            break;
        default:
            x = f.S(at.rightX) - size.width();
            break;
        }
        places[i] = QRect(QPoint(x, nameY + i * f.S(20)), size);
        drawn |= places[i];
    }
    // The bounding rectangle of the box and the previous text is cleared, so a shorter name leaves
    // no tail of a longer one.
    const QRect cleared = box | lastDrawn;
    f.Surface().FillRect(cleared, g_backColor);
    for (int i = 0; i < 2; ++i)
        f.Surface().DrawText(places[i].x(), places[i].y(), lines[i], font, g_textColor);
    lastDrawn = drawn;
    f.AddDirtyRect(cleared | drawn);
}

QRect ScaledPanelBox(const CMainFrame& f, int seat, const QRect designBoxes[4])
{
    if (seat < 0 || seat > 3)
        return QRect();
    const QRect& d = designBoxes[seat];
    const int dx = seat == 1 ? f.Scale().cardW : 0;
    // The two corners are scaled separately and both stay inclusive. If S doubled its argument, a
    // left of 10 and a right of 19 would become 20 and 38, a width of 19 rather than 20.
    return QRect(QPoint(f.S(d.left()) + dx, f.S(d.top())),
                 QPoint(f.S(d.right()) + dx, f.S(d.bottom())));
}

void DrawTrickArea(CMainFrame& f, const QRect& area, bool greyBox, const CCard trick[], int seats,
                   int leader, const QPoint designSpots[])
{
    if (!f.HasSurface())
        return;
    if (greyBox) {
        f.Surface().FillRect(area, QColor(0, 0, 0));
        f.Surface().FillRect(area.adjusted(1, 1, -1, -1), kTrickBoxGrey);
    } else {
        f.Surface().FillRect(area, g_backColor);
    }
    for (int i = 0; i < seats; ++i) {
        // With leader 2 and four seats the order is 2, 3, 0, 1, so where spots overlap a later
        // card lies over an earlier one.
        const int s = (leader + i) % seats;
        if (!trick[s].IsEmpty())
            f.DrawCardFace(f.S(designSpots[s].x()), f.S(designSpots[s].y()), trick[s]);
    }
    f.AddDirtyRect(area);
}

void DrawSuitSymbol(CTableSurface& surface, int x, int y, int size, int suit)
{
    if (suit < 0 || suit > 3 || size <= 0)
        return;
    const SuitSymbolMask& mask = SuitSymbol(suit);
    const QColor color = suit == kDiamonds || suit == kHearts ? QColor(255, 0, 0) : QColor(0, 0, 0);
    // Runs of ink along a row go out as one rectangle each.
    for (int row = 0; row < size; ++row) {
        // Nearest-pixel scaling: at size 24, rows 0 and 1 both read mask row 0 and row 23 reads
        // row 11. As row stays below size, the index cannot pass 11.
        const int my = row * 12 / size;
        int start = -1;
        // The extra step at col == size counts as no ink, which closes a run that reaches the
        // right edge. The col < size test must come first to keep the mask index in range.
        for (int col = 0; col <= size; ++col) {
            const bool ink = col < size && mask.ink[my][col * 12 / size];
            if (ink && start < 0)
                start = col;
            if (!ink && start >= 0) {
                surface.FillRect(QRect(x + start, y + row, col - start, 1), color);
                start = -1;
            }
        }
    }
}

void DrawSuitLabel(CMainFrame& f, const QString& label, const QFont& font, int labelX, int labelY,
                   int symbolX, int symbolY, int suit, const QColor& tile)
{
    if (!f.HasSurface())
        return;
    f.Surface().DrawText(labelX, labelY, label, font, QColor(0, 0, 0));
    if (suit < 0 || suit > 3)
        return;
    const int size = std::max(12, f.S(12));
    const int pad = std::max(1, size / 8);
    const int labelRight = labelX + CTableSurface::TextExtent(label, font).width();
    // With size 12, pad 1, a scaled gap of 4 and a label ending at 50, x is at least 55. The tile
    // then starts at 54, which leaves the full gap beside the label.
    const int x = std::max(symbolX, labelRight + std::max(4, f.S(4)) + pad);
    f.Surface().FillRect(QRect(x - pad, symbolY - pad, size + 2 * pad, size + 2 * pad), tile);
    DrawSuitSymbol(f.Surface(), x, symbolY, size, suit);
}

QFont TrumpLabelFont(const CMainFrame& f)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(15)));
    return font;
}

void DrawTrumpLabel(CMainFrame& f, int labelX, int labelY, int symbolX, int symbolY, int suit,
                    const QColor& tile)
{
    DrawSuitLabel(f, QStringLiteral("Trump:"), TrumpLabelFont(f), labelX, labelY, symbolX, symbolY,
                  suit, tile);
}
