/*
 * Draws fills, pictures and text into an 8-bit back buffer and tells a callback which areas to
 * repaint. Create must succeed before text is drawn or anything is sent on. Drawing marks nothing
 * dirty: the caller adds rectangles, and a flush joins them into one region for the target.
 * Colours become palette indices through ColorIndex, and an optional observer hears of what was
 * drawn.
 */
#include "platform/Surface.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <cstring>

bool CTableSurface::Create(int width, int height, const CDIB& paletteDib)
{
    // Buffer and palette are built aside and moved in only when both have succeeded.
    CDIB buffer;
    if (!buffer.Create(width, height))
        return false;
    CDIBPalette palette;
    if (!palette.Create(paletteDib))
        return false;
    buffer.SetColors(palette.Colors());
    m_buffer = std::move(buffer);
    m_palette = std::move(palette);
    m_dirty.Clear();
    // The cached index belongs to the old palette; -1 forces a new search.
    m_lastIndex = -1;
    m_valid = true;
    return true;
}

void CTableSurface::AddDirtyRect(const QRect& rect)
{
    // QRect::right() is the last pixel inside, while TableRect ends one past it: left 10 and width
    // 5 give 15, not 14.
    AddDirtyRect(
        TableRect{rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()});
}

void CTableSurface::AddDirtyRect(const TableRect& rect)
{
    m_dirty.Add(rect);
}

void CTableSurface::FlushDirtyRects()
{
    QRegion region;
    TableRect r;
    while (m_dirty.TakeNewest(r)) {
        const QRect q = QRect(r.left, r.top, r.Width(), r.Height()).intersected(Rect());
        if (!q.isEmpty())
            region += q;
    }
    if (m_valid && m_target && !region.isEmpty())
        m_target(region);
}

void CTableSurface::BlitToWindow(const QRect& rect)
{
    if (!m_valid)
        return;
    const QRect q = rect.intersected(Rect());
    if (m_target && !q.isEmpty())
        m_target(QRegion(q));
}

void CTableSurface::BlitToWindow()
{
    if (!m_valid)
        return;
    // A full repaint covers the pending rectangles too, so a later flush need not repeat them.
    m_dirty.Clear();
    if (m_target)
        m_target(QRegion(Rect()));
}

int CTableSurface::ColorIndex(QColor color) const
{
    const QRgb rgb = color.rgb();
    if (m_lastIndex < 0 || rgb != m_lastColor) {
        m_lastColor = rgb;
        m_lastIndex = m_palette.IsValid() ? m_palette.NearestIndex(rgb) : 0;
    }
    return m_lastIndex;
}

void CTableSurface::FillRectIndex(const QRect& rect, int index)
{
    // Clipping first keeps every address below inside the buffer, where GetPixelAddress does not
    // return null.
    const QRect r = rect.intersected(Rect());
    if (r.isEmpty())
        return;
    for (int y = r.top(); y <= r.bottom(); ++y)
        std::memset(m_buffer.GetPixelAddress(r.left(), y), index & 0xFF,
                    static_cast<size_t>(r.width()));
    if (m_observer)
        m_observer(r, nullptr);
}

void CTableSurface::FillRect(const QRect& rect, QColor color)
{
    FillRectIndex(rect, ColorIndex(color));
}

void CTableSurface::DrawPicture(const CDIB& picture, int x, int y, bool transparent)
{
    picture.CopyBits(m_buffer, x, y, picture.GetWidth(), picture.GetHeight(), 0, 0,
                     transparent ? PaletteIndex(kTransparentIndex) : kNoKey);
    if (m_observer)
        m_observer(QRect(x, y, picture.GetWidth(), picture.GetHeight()).intersected(Rect()),
                   nullptr);
}

QSize CTableSurface::TextExtent(const QString& text, const QFont& font)
{
    const QFontMetrics fm(font);
    return QSize(fm.horizontalAdvance(text), fm.height());
}

void CTableSurface::DrawText(int x, int y, const QString& text, const QFont& font, QColor color)
{
    const QSize extent = TextExtent(text, font);
    // A little room on both sides for glyphs that overhang their advance (italics).
    const QFontMetrics fm(font);
    // The box starts pad pixels left of x and the pen pad pixels into it: x 100 and pad 7 give 93
    // and then 100 again.
    const int pad = fm.averageCharWidth();
    const int ascent = fm.ascent();
    DrawTextMask(QRect(x - pad, y, extent.width() + 2 * pad, extent.height()), text, font, color,
                 [&](QPainter& p) { p.drawText(QPoint(pad, ascent), text); });
}

void CTableSurface::DrawTextInRect(const QRect& rect, int flags, const QString& text,
                                   const QFont& font, QColor color)
{
    // TextDontClip lets text run out of rect, but the mask still ends at the box.
    DrawTextMask(rect, text, font, color, [&](QPainter& p) {
        p.drawText(QRect(QPoint(0, 0), rect.size()), flags | Qt::TextDontClip, text);
    });
}

void CTableSurface::DrawTextMask(const QRect& box, const QString& text, const QFont& font,
                                 QColor color, const std::function<void(QPainter&)>& paint)
{
    if (!m_valid || box.isEmpty())
        return;
    const QRect clipped = box.intersected(Rect());
    if (clipped.isEmpty())
        return;
    // Render the glyphs as a coverage mask, then set the covered pixels to the palette
    // entry of the colour: the table has 256 colours, so no blending.
    QImage mask(clipped.size(), QImage::Format_Alpha8);
    mask.fill(0);
    {
        // The inner block ends the painter before the mask's bytes are read.
        QPainter p(&mask);
        QFont f = font;
        f.setStyleStrategy(QFont::NoAntialias);
        p.setFont(f);
        p.setPen(Qt::black);
        // paint works in box coordinates, but the mask starts at the clipped corner: a box at -5
        // clipped to 0 shifts the text by -5.
        p.translate(box.topLeft() - clipped.topLeft());
        paint(p);
    }
    const uint8_t index = static_cast<uint8_t>(ColorIndex(color));
    QRect ink;
    for (int y = 0; y < mask.height(); ++y) {
        const uchar* m = mask.constScanLine(y);
        uint8_t* d = m_buffer.GetPixelAddress(clipped.left(), clipped.top() + y);
        for (int x = 0; x < mask.width(); ++x) {
            if (m[x] >= 128) {
                d[x] = index;
                if (m_observer)
                    ink |= QRect(clipped.left() + x, clipped.top() + y, 1, 1);
            }
        }
    }
    // Text without any covered pixel, such as spaces, is not reported.
    if (m_observer && !ink.isNull())
        m_observer(ink, &text);
}
