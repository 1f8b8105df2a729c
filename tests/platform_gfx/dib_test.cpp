#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "picture_fixtures.h"
#include "platform/Dib.h"

using namespace picture_fixture;

namespace {
bool ReadInto(CDIB& dib, const std::vector<uint8_t>& bytes)
{
    return dib.ReadBytes(bytes.data(), bytes.size());
}
} // namespace

TEST(Dib, NewPictureIsAGreyRampedSixteenSquare)
{
    CDIB dib;
    EXPECT_EQ(dib.GetWidth(), 16);
    EXPECT_EQ(dib.GetHeight(), 16);
    EXPECT_EQ(dib.Colors()[200], 0x00C8C8C8u);
    ASSERT_TRUE(dib.Create(53, 4));
    EXPECT_EQ(dib.GetStride(), 56);
    EXPECT_EQ(*dib.GetPixelAddress(52, 3), 0);
    EXPECT_EQ(dib.GetPixelAddress(53, 0), nullptr);
    EXPECT_EQ(dib.GetPixelAddress(0, 4), nullptr);
    EXPECT_EQ(dib.GetPixelAddress(-1, 0), nullptr);
    EXPECT_EQ(dib.GetPixelAddress(1, 2) - dib.GetPixelAddress(0, 0), 2 * 56 + 1);
    EXPECT_FALSE(dib.Create(0, 5));
    EXPECT_FALSE(dib.Create(5, kBmpMaxSide + 1));
    EXPECT_EQ(dib.GetWidth(), 53); // unchanged by the refused sizes
}

TEST(Dib, LoadsFilesAndKeepsThePictureOnFailure)
{
    QTemporaryDir dir;
    const QString good = dir.filePath("good.bmp");
    WriteFile(good, Bmp(52, 82, [](int x, int y) { return static_cast<uint8_t>(x + y); }));
    CDIB dib;
    ASSERT_TRUE(dib.Load(good)) << dib.LastError().toStdString();
    EXPECT_EQ(dib.GetWidth(), 52);
    EXPECT_EQ(dib.GetHeight(), 82);
    EXPECT_EQ(dib.GetStride(), 52);
    EXPECT_EQ(*dib.GetPixelAddress(3, 80), 83);
    EXPECT_EQ(dib.Colors()[241], 0x00FF00FFu);

    // An OS/2 file reads through Load too.
    const QString os2 = dir.filePath("os2.bmp");
    WriteFile(os2, bmp_fixture::Os2Bmp(9, 3));
    CDIB other;
    ASSERT_TRUE(other.Load(os2)) << other.LastError().toStdString();
    EXPECT_EQ(other.GetWidth(), 9);

    struct Bad
    {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    std::vector<uint8_t> rle = Solid(8, 8, 3);
    bmp_fixture::Set32(rle, 30, 1);
    std::vector<uint8_t> deep = Solid(8, 8, 3);
    bmp_fixture::Set16(deep, 28, 24);
    std::vector<uint8_t> cut = Solid(8, 8, 3);
    cut.resize(cut.size() - 10);
    const Bad bad[] = {
        {"rle", rle, "compressed"},
        {"24-bit", deep, "8-bit"},
        {"truncated", cut, "truncated"},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!', '!', '!'}, "BM"}};
    for (const Bad& b : bad) {
        const QString path = dir.filePath(QString::fromLatin1(b.name));
        WriteFile(path, b.bytes);
        EXPECT_FALSE(dib.Load(path)) << b.name;
        EXPECT_TRUE(dib.LastError().contains(QLatin1String(b.reason)))
            << b.name << ": " << dib.LastError().toStdString();
        EXPECT_EQ(dib.GetWidth(), 52) << b.name;
        EXPECT_EQ(*dib.GetPixelAddress(3, 80), 83) << b.name;
    }
    EXPECT_FALSE(dib.Load(dir.filePath("missing.bmp")));
    EXPECT_EQ(dib.LastError(), QStringLiteral("Failed to open file"));
}

TEST(Dib, ReadStartsAtTheDevicePosition)
{
    QByteArray data("junk");
    const auto bmp = Solid(5, 5, 9);
    data.append(reinterpret_cast<const char*>(bmp.data()), static_cast<qsizetype>(bmp.size()));
    QBuffer buf(&data);
    buf.open(QIODevice::ReadOnly);
    buf.seek(4);
    CDIB dib;
    ASSERT_TRUE(dib.Read(buf));
    EXPECT_EQ(*dib.GetPixelAddress(4, 4), 9);
}

TEST(Dib, CopyBitsWithAndWithoutTheKey)
{
    CDIB src, dst;
    ASSERT_TRUE(ReadInto(src, Bmp(4, 4, [](int x, int y) -> uint8_t {
                             return x == y ? 241 : static_cast<uint8_t>(1 + x + 4 * y);
                         })));
    ASSERT_TRUE(dst.Create(6, 6));
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 6; ++x)
            *dst.GetPixelAddress(x, y) = 200;

    src.CopyBits(dst, 1, 1, 4, 4, 0, 0, PaletteIndex(kTransparentIndex));
    EXPECT_EQ(*dst.GetPixelAddress(1, 1), 200); // under a see-through pixel
    EXPECT_EQ(*dst.GetPixelAddress(2, 2), 200);
    EXPECT_EQ(*dst.GetPixelAddress(2, 1), 2);
    EXPECT_EQ(*dst.GetPixelAddress(1, 4), 13);
    EXPECT_EQ(*dst.GetPixelAddress(0, 0), 200); // outside the block

    src.CopyBits(dst, 1, 1, 4, 4, 0, 0, kNoKey);
    EXPECT_EQ(*dst.GetPixelAddress(1, 1), 241);
    EXPECT_EQ(*dst.GetPixelAddress(4, 4), 241);

    // Nothing at all for an empty block.
    CDIB before = dst;
    src.CopyBits(dst, 0, 0, 0, 4, 0, 0, kNoKey);
    src.CopyBits(dst, 0, 0, 4, 0, 0, 0, kNoKey);
    EXPECT_EQ(std::vector<uint8_t>(dst.Bits(), dst.Bits() + 6 * 8),
              std::vector<uint8_t>(before.Bits(), before.Bits() + 6 * 8));
}

TEST(Dib, CopyBitsClipsAtBothPictures)
{
    CDIB src, dst;
    ASSERT_TRUE(
        ReadInto(src, Bmp(4, 4, [](int x, int y) { return static_cast<uint8_t>(1 + x + 4 * y); })));
    ASSERT_TRUE(dst.Create(6, 6));
    // Hanging over every edge of the destination.
    src.CopyBits(dst, -2, -1, 4, 4, 0, 0, kNoKey);
    EXPECT_EQ(*dst.GetPixelAddress(0, 0), 1 + 2 + 4);
    EXPECT_EQ(*dst.GetPixelAddress(1, 2), 1 + 3 + 12);
    EXPECT_EQ(*dst.GetPixelAddress(2, 0), 0);
    src.CopyBits(dst, 4, 4, 4, 4, 0, 0, kNoKey);
    EXPECT_EQ(*dst.GetPixelAddress(5, 5), 1 + 1 + 4);
    // Asking for more than the source has.
    src.CopyBits(dst, 0, 3, 10, 10, 2, -1, kNoKey);
    EXPECT_EQ(*dst.GetPixelAddress(0, 4), 3);
    EXPECT_EQ(*dst.GetPixelAddress(1, 5), 1 + 3 + 4);
    // Entirely outside: nothing happens, nothing breaks.
    src.CopyBits(dst, 100, 100, 4, 4, 0, 0, kNoKey);
    src.CopyBits(dst, -100, 0, 4, 4, 0, 0, 241);
    src.CopyBits(dst, 0, 0, 4, 4, 50, 50, kNoKey);
}

TEST(Dib, DrawsOneToOneAndStretched)
{
    CDIB dib;
    ASSERT_TRUE(
        ReadInto(dib, Bmp(2, 2, [](int x, int y) { return static_cast<uint8_t>(x + 2 * y); })));
    QImage target(8, 8, QImage::Format_RGB32);
    target.fill(Qt::white);
    {
        QPainter p(&target);
        dib.Draw(p, 1, 1);
        dib.DrawRect(p, 5, 0, 1, 1, 1, 1);
        dib.DrawStretched(p, QRect(4, 4, 4, 4));
    }
    const auto c = Colors();
    auto rgb = [&](int i) { return QColor(QRgb(0xFF000000u | c[static_cast<size_t>(i)])); };
    EXPECT_EQ(target.pixelColor(1, 1), rgb(0));
    EXPECT_EQ(target.pixelColor(2, 2), rgb(3));
    EXPECT_EQ(target.pixelColor(5, 0), rgb(3));
    EXPECT_EQ(target.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(target.pixelColor(4, 4), rgb(0));
    EXPECT_EQ(target.pixelColor(5, 5), rgb(0));
    EXPECT_EQ(target.pixelColor(7, 7), rgb(3));
    EXPECT_EQ(target.pixelColor(7, 4), rgb(1));
}

TEST(Dib, PaletteTakesThePictureColours)
{
    CDIB dib;
    ASSERT_TRUE(ReadInto(dib, Solid(2, 2, 0)));
    CDIBPalette pal;
    ASSERT_TRUE(pal.Create(dib));
    EXPECT_EQ(pal.Table()[241], qRgb(255, 0, 255));
    EXPECT_EQ(pal.NearestIndex(qRgb(250, 5, 250)), 241);
    EXPECT_EQ(pal.Colors(), dib.Colors());
}
