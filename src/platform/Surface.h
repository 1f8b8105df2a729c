#pragma once

// The table's back buffer: one 8-bit picture as large as the window, with the shared
// palette, and the list of dirty rectangles that go to the window on a flush.
//
// The frame owns one CTableSurface. At start-up (and on a display-size change) it calls
// Create() with the window size and the first card back for the colours, and hands the
// surface to its CTableView (gfx/TableView.h), which installs itself as the blit target.
// All table drawing goes here: pictures with DrawPicture / CopyBits on BackBuffer(),
// fills, text. Nothing reaches the window until AddDirtyRect + FlushDirtyRects, or
// BlitToWindow() for the whole table.

#include <QColor>
#include <QFont>
#include <QRect>
#include <QRegion>
#include <QString>
#include <functional>

class QPainter;

#include "gfx/DirtyRects.h"
#include "platform/Dib.h"

class CTableSurface
{
public:
    using BlitTarget = std::function<void(const QRegion&)>;

    // The back buffer of width x height with paletteDib's colours; the table starts in
    // palette index 0. False for an impossible size (the surface is then unchanged).
    bool Create(int width, int height, const CDIB& paletteDib);
    bool IsValid() const { return m_valid; }
    int Width() const { return m_buffer.GetWidth(); }
    int Height() const { return m_buffer.GetHeight(); }
    QRect Rect() const { return QRect(0, 0, Width(), Height()); }

    CDIB& BackBuffer() { return m_buffer; }
    const CDIB& BackBuffer() const { return m_buffer; }
    const CDIBPalette& Palette() const { return m_palette; }

    // Where flushed rectangles go (the view's repaint); none: flushes only empty the list.
    void SetBlitTarget(BlitTarget target) { m_target = std::move(target); }

    void AddDirtyRect(const QRect& rect);
    void AddDirtyRect(const TableRect& rect);
    // Sends every pending rectangle to the window, newest first, and empties the list.
    void FlushDirtyRects();
    void DiscardDirtyRects() { m_dirty.Clear(); }
    const CDirtyRectList& DirtyRects() const { return m_dirty; }
    // One rectangle at once (clipped to the table), or with none: the whole table, and
    // the pending list is dropped.
    void BlitToWindow(const QRect& rect);
    void BlitToWindow();

    // Drawing into the back buffer (clipped to it).
    void FillRect(const QRect& rect, QColor color);
    void FillRectIndex(const QRect& rect, int index);
    // The whole picture at (x, y), see-through where it has index 241.
    void DrawPicture(const CDIB& picture, int x, int y, bool transparent = true);
    // Text with the font's own metrics; (x, y) is the top-left of the text's line box,
    // as with the old platform's text-out. Transparent background.
    void DrawText(int x, int y, const QString& text, const QFont& font, QColor color);
    // Text laid out in a rectangle with Qt alignment flags (Qt::AlignHCenter ...).
    void DrawTextInRect(const QRect& rect, int flags, const QString& text, const QFont& font,
                        QColor color);
    static QSize TextExtent(const QString& text, const QFont& font);

    // For checks of what the table shows: told of every text drawn, with the box its ink
    // covers, and of every fill or picture put over the table (text null).
    using DrawObserver = std::function<void(const QRect& box, const QString* text)>;
    void SetDrawObserver(DrawObserver observer) { m_observer = std::move(observer); }

    // The palette entry used for a colour (nearest match, cached).
    int ColorIndex(QColor color) const;

private:
    void DrawTextMask(const QRect& box, const QString& text, const QFont& font, QColor color,
                      const std::function<void(QPainter&)>& paint);

    bool m_valid = false;
    CDIB m_buffer;
    CDIBPalette m_palette;
    CDirtyRectList m_dirty;
    BlitTarget m_target;
    DrawObserver m_observer;
    mutable QRgb m_lastColor = 0;
    mutable int m_lastIndex = -1;
};
