#pragma once

// 8-bit pictures sharing one 256-colour palette.
//
// The frame and the table code hold every picture (face sheet, backs, portraits, title
// images) as a CDIB, read from the BITMAPS folder with Load() (which keeps a readable
// reason in LastError() when a file is refused). Pictures are composed onto the table's
// back buffer with CopyBits and the transparent key 241; widgets that show a picture
// directly (dialogs, balloons) use Draw / DrawRect / DrawStretched with a QPainter.
// Pixel rows are kept top row first, so Image() can hand Qt the bits without a copy.

#include <QImage>
#include <QList>
#include <QRect>
#include <QString>
#include <QtGlobal>
#include <array>
#include <cstdint>
#include <vector>

#include "gfx/BmpParse.h"

class QIODevice;
class QPainter;

// The transparent colour of every card, back and portrait picture.
constexpr int kTransparentIndex = 241;
// The old platform's palette-index colour reference; CopyBits compares its low byte.
constexpr int PaletteIndex(int i)
{
    return 0x01000000 | (i & 0xFF);
}
constexpr int kNoKey = -1; // CopyBits copies every byte

class CDIBPalette;

class CDIB
{
public:
    CDIB(); // an empty 16 x 16 picture
    CDIB(const CDIB&) = default;
    CDIB& operator=(const CDIB&) = default;

    // A zeroed width x height picture with a grey ramp for colours. False (and the picture
    // unchanged) for sizes outside 1..kBmpMaxSide.
    bool Create(int width, int height);

    // Reads a BMP file; on failure the picture stays as it was and LastError() says why.
    bool Load(const QString& path);
    // Reads from the device's current position to its end.
    bool Read(QIODevice& file);
    bool ReadBytes(const uint8_t* data, size_t size);
    const QString& LastError() const { return m_error; }

    int GetWidth() const { return m_header.width; }
    int GetHeight() const { return m_header.height; }
    int GetStride() const { return m_stride; }
    QRect GetRect() const { return QRect(0, 0, GetWidth(), GetHeight()); }
    const BmpInfoHeader& Header() const { return m_header; }
    const std::array<BmpColor, 256>& Colors() const { return m_colors; }
    void SetColors(const std::array<BmpColor, 256>& colors);

    // Pixel (x, y), top-down; null outside the picture.
    uint8_t* GetPixelAddress(int x, int y);
    const uint8_t* GetPixelAddress(int x, int y) const;
    uint8_t* Bits() { return m_bits.data(); }
    const uint8_t* Bits() const { return m_bits.data(); }

    // Every picture already uses the shared palette's indices.
    bool MapColorsToPalette(const CDIBPalette&) { return true; }

    // Copies the w x h block at (xSrc, ySrc) into dest at (xDest, yDest). With a key other
    // than kNoKey, source bytes equal to its low byte leave the destination as it was.
    // The block is clipped to both pictures.
    void CopyBits(CDIB& dest, int xDest, int yDest, int w, int h, int xSrc, int ySrc,
                  int key) const;

    // Painting into a widget: 1:1 at (x, y), a part of it, or scaled into a rectangle.
    void Draw(QPainter& painter, int x, int y) const;
    void DrawRect(QPainter& painter, int x, int y, int w, int h, int xSrc, int ySrc) const;
    void DrawStretched(QPainter& painter, const QRect& target, const QRect& source) const;
    void DrawStretched(QPainter& painter, const QRect& target) const
    {
        DrawStretched(painter, target, GetRect());
    }

    // A QImage (Format_Indexed8) over the picture's own bits; valid while the picture
    // is neither changed in size nor destroyed.
    QImage Image() const;
    QImage Image(const QRect& part) const;
    const QList<QRgb>& ColorTable() const { return m_table; }

    static int NumColorEntries(const BmpInfoHeader& header) { return BmpNumColorEntries(header); }
    static bool IsWinDIB(const BmpInfoHeader& header) { return header.size != 12; }

private:
    void Take(BmpImage&& img);
    void RebuildTable();

    BmpInfoHeader m_header;
    std::array<BmpColor, 256> m_colors{};
    QList<QRgb> m_table;
    int m_stride = 0;
    std::vector<uint8_t> m_bits;
    QString m_error;
};

// The logical palette built from a picture's colour table. On today's displays there are
// no reserved system colours, so it holds the picture's 256 colours as they are; the
// table feeds the back buffer and colour lookups (nearest entry for a chosen colour).
class CDIBPalette
{
public:
    bool Create(const CDIB& dib);
    bool IsValid() const { return m_valid; }
    const QList<QRgb>& Table() const { return m_table; }
    const std::array<BmpColor, 256>& Colors() const { return m_colors; }
    int NearestIndex(QRgb color) const;

private:
    bool m_valid = false;
    std::array<BmpColor, 256> m_colors{};
    QList<QRgb> m_table;
};
