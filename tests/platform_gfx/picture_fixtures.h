#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <string>

#include "bmp_fixtures.h"
#include "gfx/DisplayScale.h"
#include "platform/Dib.h"

// Pictures written into a temporary BITMAPS folder, so the loaders read real files.
namespace picture_fixture {

// Index i is a distinct colour; 241 (see-through) is magenta.
inline std::array<BmpColor, 256> Colors()
{
    std::array<BmpColor, 256> c{};
    for (uint32_t i = 0; i < 256; ++i)
        c[i] = (i << 16) | (((i * 7) & 0xFF) << 8) | ((i * 13) & 0xFF);
    c[241] = 0x00FF00FF;
    return c;
}

inline std::vector<uint8_t> Bmp(int w, int h, const std::function<uint8_t(int, int)>& pixel)
{
    std::vector<uint8_t> px(static_cast<size_t>(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[static_cast<size_t>(y * w + x)] = pixel(x, y);
    return WriteBmp8(w, h, Colors(), px.data(), w);
}

inline std::vector<uint8_t> Solid(int w, int h, uint8_t index)
{
    return Bmp(w, h, [index](int, int) { return index; });
}

inline void WriteFile(const QString& path, const std::vector<uint8_t>& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
}

// A face sheet whose cell of (suit, rank) is filled with index 10 + suit * 13 + rank and
// has a see-through 2-pixel frame on the inside of its shared border.
inline std::vector<uint8_t> FaceSheet(int size)
{
    const DisplayScale s = DisplayScale::ForSize(size);
    const int W = s.cardW, H = s.cardH;
    return Bmp(13 * (W - 1) + 1, 4 * (H - 1) + 1, [&](int x, int y) -> uint8_t {
        for (int suit = 0; suit < 4; ++suit)
            for (int rank = 0; rank < 13; ++rank) {
                const SheetCell c = FaceSheetCell(suit, rank, W, H);
                if (x > c.x && x < c.x + W - 1 && y > c.y && y < c.y + H - 1) {
                    if (x < c.x + 3 || y < c.y + 3)
                        return 241;
                    return static_cast<uint8_t>(10 + suit * 13 + rank);
                }
            }
        return 1;
    });
}

// Every table picture of a size; names as the loader asks for them unless `rename`
// changes one (empty: leave that file out).
inline void WriteTableSet(const QString& dir, int size,
                          const std::function<QString(const QString&)>& rename = {})
{
    const DisplayScale s = DisplayScale::ForSize(size);
    auto put = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        QString n = QString::fromStdString(name);
        if (rename)
            n = rename(n);
        if (!n.isEmpty())
            WriteFile(QDir(dir).filePath(n), bytes);
    };
    put(FaceSheetFileName(size), FaceSheet(size));
    for (int i = 1; i <= 16; ++i)
        put(CardBackFileName(i, size), Solid(s.cardW, s.cardH, static_cast<uint8_t>(100 + i)));
    for (int i = 1; i <= 3; ++i)
        put(CribBoardFileName(i, size), Solid(40, 20, static_cast<uint8_t>(130 + i)));
    for (int i = 1; i <= 2; ++i)
        put(CribPegFileName(i, size), Solid(4, 4, static_cast<uint8_t>(140 + i)));
}

} // namespace picture_fixture
