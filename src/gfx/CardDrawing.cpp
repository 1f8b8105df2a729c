/*
 * Draws single cards, portraits and whole hands by copying loaded pictures to the surface's back
 * buffer. Positions arrive as doubles and are cut toward zero only at the copy. DrawHand prepares
 * a hand by clearing its area and computing the layout, then PaintHandCards sends each card
 * through DrawCardFace or DrawCardBack. The card copies add no dirty rectangle, so DrawHand adds
 * one for its area and other callers must add theirs.
 */
#include "gfx/CardDrawing.h"

void DrawCardFace(CTableSurface& surface, const CTablePictures& pictures, double x, double y,
                  CCard card)
{
    if (!card.IsValid())
        return;
    const int W = pictures.scale.cardW;
    const int H = pictures.scale.cardH;
    const SheetCell cell = FaceSheetCell(card.suit, card.rank, W, H);
    pictures.faceSheet.CopyBits(surface.BackBuffer(), static_cast<int>(x), static_cast<int>(y), W,
                                H, cell.x, cell.y, PaletteIndex(kTransparentIndex));
}

void DrawCardBack(CTableSurface& surface, const CTablePictures& pictures, int back, double x,
                  double y)
{
    // The value indexes cardBacks directly, so one outside 0..15 falls back to back 0 instead of
    // being skipped.
    if (back < 0 || back > 15)
        back = 0;
    const CDIB& pic = pictures.cardBacks[back];
    pic.CopyBits(surface.BackBuffer(), static_cast<int>(x), static_cast<int>(y),
                 pictures.scale.cardW, pictures.scale.cardH, 0, 0, PaletteIndex(kTransparentIndex));
}

void DrawPortrait(CTableSurface& surface, const CTablePictures& pictures, int character,
                  int picture, double x, double y)
{
    if (character < 0 || character > 11 || picture < 0 || picture > 7)
        return;
    const CDIB* pic = pictures.portraits[character][picture].get();
    if (pic)
        surface.DrawPicture(*pic, static_cast<int>(x), static_cast<int>(y));
}

void PaintHandCards(CTableSurface& surface, const CTablePictures& pictures, const CPlayer& player,
                    int seat, bool showDealt, const HandPaint& how, const HandLayout& layout)
{
    // Selection belongs to seat 0, so pass mode raises nothing in the other hands.
    const bool passMode = how.passMode && seat == 0;
    const auto order =
        HandDisplayOrder(HandOrderForGame(how.gameKind), how.euchreTrump, how.euchreSameColor);
    const int raise = pictures.scale.S(12);
    for (const HandCardPlace& place : HandCardPlaces(player, showDealt, layout, order)) {
        if (how.faceUp || showDealt) {
            // place.k indexes how.selected, so the pointer and both bounds are tested first; a
            // card past the array stays at its normal height. A raised card moves up 12, 15 or 19
            // pixels at sizes 0, 1 and 2.
            const bool raised = passMode && how.selected && place.k >= 0 &&
                                place.k < kMaxSelected && how.selected[place.k];
            DrawCardFace(surface, pictures, place.x, place.y - (raised ? raise : 0), place.card);
        } else {
            DrawCardBack(surface, pictures, how.cardBack, place.x, place.y);
        }
    }
}

HandPaintResult DrawHand(CTableSurface& surface, const CTablePictures& pictures,
                         const CPlayer& player, int seat, bool showDealt, const HandPaint& how)
{
    HandPaintResult result;
    if (seat < 0 || seat > 3)
        return result;
    const DisplayScale& s = pictures.scale;
    const bool passMode = how.passMode && seat == 0;
    result.area = HandArea(seat, how.gameKind, passMode, how.crazy8TwoPlayers, s);
    surface.FillRect(
        QRect(result.area.left, result.area.top, result.area.Width(), result.area.Height()),
        how.backColor);

    const int layoutSeat = HandLayoutSeat(seat, how.gameKind, how.crazy8TwoPlayers);
    // The count must describe the same cards PaintHandCards will walk, dealt or still held, or the
    // layout would not fit them.
    const int count = showDealt ? player.GetDealtCount() : player.GetCardCount();
    LayoutHand(layoutSeat, count, s, result.layout);
    PaintHandCards(surface, pictures, player, seat, showDealt, how, result.layout);
    surface.AddDirtyRect(result.area);
    result.redrawSeatPanel = passMode;
    return result;
}
