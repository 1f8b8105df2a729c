/*
 * Holds 8-bit pictures as bytes that index a 256-colour table, and copies or paints them. Pixels
 * come zeroed from Create or parsed by ReadBytes, where Load and Read both end. The colours exist
 * twice, as packed values and as a Qt colour table, so code that changes the first must rebuild
 * the second. Block copies move raw indices between pictures, while painting wraps the same bytes
 * in a QImage.
 */
#include "platform/Dib.h"

#include <QFile>
#include <QIODevice>
#include <QPainter>
#include <algorithm>
#include <cstring>

#include "gfx/PaletteMaths.h"

CDIB::CDIB()
{
    Create(16, 16);
}

void CDIB::RebuildTable()
{
    m_table.resize(256);
    // qRgb makes each entry fully opaque, index 241 too, so painting through Qt shows the pixels
    // that a keyed CopyBits would skip.
    for (int i = 0; i < 256; ++i)
        m_table[i] = qRgb((m_colors[static_cast<size_t>(i)] >> 16) & 0xFF,
                          (m_colors[static_cast<size_t>(i)] >> 8) & 0xFF,
                          m_colors[static_cast<size_t>(i)] & 0xFF);
}

void CDIB::SetColors(const std::array<BmpColor, 256>& colors)
{
    m_colors = colors;
    RebuildTable();
}

bool CDIB::Create(int width, int height)
{
    if (width <= 0 || height <= 0 || width > kBmpMaxSide || height > kBmpMaxSide)
        return false;
    BmpInfoHeader h;
    h.width = width;
    h.height = height;
    m_header = h;
    for (uint32_t i = 0; i < 256; ++i)
        m_colors[i] = (i << 16) | (i << 8) | i;
    RebuildTable();
    m_stride = BmpStride(width);
    m_bits.assign(static_cast<size_t>(m_stride) * static_cast<size_t>(height), 0);
    return true;
}

// Moves the pixel buffer out of img. The stride must come with it, as row offsets only fit the
// buffer it was parsed with.
void CDIB::Take(BmpImage&& img)
{
    m_header = img.header;
    m_colors = img.colors;
    RebuildTable();
    m_stride = img.stride;
    m_bits = std::move(img.pixels);
}

bool CDIB::ReadBytes(const uint8_t* data, size_t size)
{
    // Parsing into a local picture keeps the current one whole when the data is refused.
    BmpImage img;
    std::string err;
    if (!ParseBmp(data, size, img, &err)) {
        m_error = QString::fromStdString(err);
        return false;
    }
    Take(std::move(img));
    m_error.clear();
    return true;
}

bool CDIB::Read(QIODevice& file)
{
    // Pictures are at most a few megabytes; a larger file is not one of ours.
    constexpr qint64 kMaxFile = qint64(kBmpMaxSide) * kBmpMaxSide + 64 * 1024;
    const qint64 left = file.size() - file.pos();
    if (!file.isSequential() && left > kMaxFile) {
        m_error = QStringLiteral("the file is too large for a picture");
        return false;
    }
    // A sequential device can't tell its size beforehand, so one byte more than the limit is asked
    // for: getting it proves the data is too long.
    const QByteArray data = file.read(kMaxFile + 1);
    if (data.size() > kMaxFile) {
        m_error = QStringLiteral("the file is too large for a picture");
        return false;
    }
    return ReadBytes(reinterpret_cast<const uint8_t*>(data.constData()),
                     static_cast<size_t>(data.size()));
}

bool CDIB::Load(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = QStringLiteral("Failed to open file");
        return false;
    }
    return Read(f);
}

uint8_t* CDIB::GetPixelAddress(int x, int y)
{
    if (x < 0 || y < 0 || x >= GetWidth() || y >= GetHeight())
        return nullptr;
    return m_bits.data() + static_cast<size_t>(y) * m_stride + x;
}

const uint8_t* CDIB::GetPixelAddress(int x, int y) const
{
    return const_cast<CDIB*>(this)->GetPixelAddress(x, y);
}

void CDIB::CopyBits(CDIB& dest, int xDest, int yDest, int w, int h, int xSrc, int ySrc,
                    int key) const
{
    if (w <= 0 || h <= 0)
        return;
    // Clip the block against the source, then against the destination, moving both
    // corners together.
    auto clip = [&](int& a, int& b, int& len, int limit) {
        // A block starting before the edge loses that part, and the other corner moves by as much:
        // a = -3, b = 10, len = 8 become 0, 13 and 5.
        if (a < 0) {
            len += a;
            b -= a;
            a = 0;
        }
        // A start beyond the limit makes len negative, which the test after the four calls
        // catches.
        if (a + len > limit)
            len = limit - a;
    };
    clip(xSrc, xDest, w, GetWidth());
    clip(ySrc, yDest, h, GetHeight());
    clip(xDest, xSrc, w, dest.GetWidth());
    clip(yDest, ySrc, h, dest.GetHeight());
    if (w <= 0 || h <= 0)
        return;

    const int sStride = m_stride;
    const int dStride = dest.m_stride;
    const uint8_t* src = m_bits.data() + static_cast<size_t>(ySrc) * sStride + xSrc;
    uint8_t* dst = dest.m_bits.data() + static_cast<size_t>(yDest) * dStride + xDest;
    // Moving a block down inside one picture runs bottom row first, or a row would be overwritten
    // before it is read. With ySrc 0, yDest 1 and h 3 the order is 2, 1, 0.
    const bool overlap = &dest == this && yDest > ySrc;
    if (key == kNoKey) {
        for (int row = 0; row < h; ++row) {
            const int r = overlap ? h - 1 - row : row;
            std::memmove(dst + static_cast<ptrdiff_t>(r) * dStride,
                         src + static_cast<ptrdiff_t>(r) * sStride, static_cast<size_t>(w));
        }
        return;
    }
    // PaletteIndex(241) is 0x010000F1; its low byte, 0xF1, is 241 again.
    const uint8_t k = static_cast<uint8_t>(key & 0xFF);
    for (int row = 0; row < h; ++row) {
        const int r = overlap ? h - 1 - row : row;
        const uint8_t* s = src + static_cast<ptrdiff_t>(r) * sStride;
        uint8_t* d = dst + static_cast<ptrdiff_t>(r) * dStride;
        for (int x = 0; x < w; ++x) {
            if (s[x] != k)
                d[x] = s[x];
        }
    }
}

QImage CDIB::Image() const
{
    return Image(GetRect());
}

QImage CDIB::Image(const QRect& part) const
{
    const QRect r = part.intersected(GetRect());
    if (r.isEmpty())
        return QImage();
    // The picture's full stride steps from row to row even for a narrow part; the first byte is
    // offset to its top-left corner.
    QImage img(m_bits.data() + static_cast<size_t>(r.y()) * m_stride + r.x(), r.width(), r.height(),
               m_stride, QImage::Format_Indexed8);
    img.setColorTable(m_table);
    return img;
}

void CDIB::Draw(QPainter& painter, int x, int y) const
{
    painter.drawImage(QPoint(x, y), Image());
}

void CDIB::DrawRect(QPainter& painter, int x, int y, int w, int h, int xSrc, int ySrc) const
{
    const QImage part = Image(QRect(xSrc, ySrc, w, h));
    if (!part.isNull())
        painter.drawImage(QPoint(x, y), part);
}

void CDIB::DrawStretched(QPainter& painter, const QRect& target, const QRect& source) const
{
    const QImage part = Image(source);
    if (!part.isNull())
        painter.drawImage(target, part);
}

bool CDIBPalette::Create(const CDIB& dib)
{
    const LogicalPalette pal = BuildLogicalPalette(dib.Colors(), false, -1, LogicalPalette{});
    m_table.resize(256);
    for (int i = 0; i < 256; ++i) {
        const PaletteEntry& e = pal[static_cast<size_t>(i)];
        // Packed as 0xRRGGBB for the nearest-colour search: red 255, green 128, blue 0 gives
        // 0xFF8000. The Qt table is filled from the same entry, so both agree.
        m_colors[static_cast<size_t>(i)] =
            (BmpColor(e.red) << 16) | (BmpColor(e.green) << 8) | BmpColor(e.blue);
        m_table[i] = qRgb(e.red, e.green, e.blue);
    }
    m_valid = true;
    return true;
}

int CDIBPalette::NearestIndex(QRgb color) const
{
    return NearestPaletteIndex(m_colors, qRed(color), qGreen(color), qBlue(color));
}
