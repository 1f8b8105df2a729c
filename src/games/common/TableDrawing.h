#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

#include "cards/Card.h"

class CMainFrame;
class CTableSurface;

// Drawing every game's table shares: the two-line seat panels, the trick area and the
// suit symbols. Coordinates given here are already scaled unless a name says design.

// Where a seat panel's lines go, in design units: seats 0 and 2 centred on centreX, seat
// 1 from leftX past the left hand's cards, seat 3 ending at rightX; the name line at
// nameY[seat], the second line 20 below.
struct SeatPanelPlaces
{
    int centreX = 310;
    int leftX = 20;
    int rightX = 550;
    int nameY[4] = {280, 215, 90, 215};
    // The font grows with the display unless a game keeps 18 pixels at every size.
    bool scaledFont = true;
};

// A seat panel: the box cleared (with what the last panel drew past it), the player's
// name and one more line in "Times New Roman" 18 at the places given (by default the
// usual ones). `lastDrawn` keeps what was drawn for the next time.
void DrawTwoLineSeatPanel(CMainFrame& f, int seat, const QRect& box, const QString& name,
                          const QString& second, QRect& lastDrawn,
                          const SeatPanelPlaces& at = SeatPanelPlaces());

// A seat panel's box from its design corners (both inclusive, as QRect(QPoint, QPoint));
// seat 1's x counts from the right edge of the left hand's cards (the card width).
QRect ScaledPanelBox(const CMainFrame& f, int seat, const QRect designBoxes[4]);

// The trick area cleared (the table colour, or a grey box with a black border), then the
// trick's cards from the leader round the table, each at its seat's design spot.
void DrawTrickArea(CMainFrame& f, const QRect& area, bool greyBox, const CCard trick[], int seats,
                   int leader, const QPoint designSpots[]);

// The ground inside a grey trick area's border.
inline const QColor kTrickBoxGrey(192, 192, 192);

// The suit's symbol with its top-left at (x, y), `size` pixels square (the 12-pixel
// picture scaled), red for hearts and diamonds and black for the others. Nothing for a
// suit outside 0..3.
void DrawSuitSymbol(CTableSurface& surface, int x, int y, int size, int suit);

// A "Trump:" or "Suit:" label with its top-left at (labelX, labelY) in `font`, then the
// suit's symbol at its scaled size with its top at symbolY, at symbolX or further right,
// so a scaled gap always parts it from the label however wide the machine's font makes
// it. The symbol sits on a tile of `tile` a little larger than itself: white on the
// felt, where a black suit would hardly show. Only the label for a suit outside 0..3.
void DrawSuitLabel(CMainFrame& f, const QString& label, const QFont& font, int labelX, int labelY,
                   int symbolX, int symbolY, int suit, const QColor& tile = QColor(255, 255, 255));

// "Trump:" as every trick game writes it under the trick (Times New Roman 15, growing with
// the display), and the trump suit's symbol as DrawSuitLabel places it.
QFont TrumpLabelFont(const CMainFrame& f);
void DrawTrumpLabel(CMainFrame& f, int labelX, int labelY, int symbolX, int symbolY, int suit,
                    const QColor& tile = QColor(255, 255, 255));
