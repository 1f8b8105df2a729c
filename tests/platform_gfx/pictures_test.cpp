#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "gfx/CardDrawing.h"
#include "gfx/TablePictures.h"
#include "picture_fixtures.h"

using namespace picture_fixture;

TEST(Pictures, LoadsTheWholeSetForASize)
{
    for (int size = 0; size < 3; ++size) {
        QTemporaryDir dir;
        WriteTableSet(dir.path(), size);
        CTablePictures pics;
        const PictureLoadResult r = LoadTableBitmaps(pics, dir.path(), size);
        ASSERT_TRUE(r.ok) << r.missingPath.toStdString();
        const DisplayScale s = DisplayScale::ForSize(size);
        EXPECT_EQ(pics.scale.size, size);
        EXPECT_EQ(pics.faceSheet.GetWidth(), 13 * (s.cardW - 1) + 1);
        EXPECT_EQ(pics.cardBacks[15].GetHeight(), s.cardH);
        EXPECT_EQ(*pics.cardBacks[15].GetPixelAddress(0, 0), 116);
        EXPECT_EQ(*pics.cribBoards[2].GetPixelAddress(0, 0), 133);
        EXPECT_EQ(*pics.cribPegs[1].GetPixelAddress(0, 0), 142);
    }
}

TEST(Pictures, FindsNamesInAnyLetterCase)
{
    QTemporaryDir dir;
    WriteTableSet(dir.path(), 0, [](const QString& n) {
        return n.startsWith(QLatin1String("B0")) ? n.toLower() : n.toUpper();
    });
    CTablePictures pics;
    EXPECT_TRUE(LoadTableBitmaps(pics, dir.path(), 0).ok);
    EXPECT_EQ(FindPictureFile(dir.path(), QStringLiteral("b01_a.BMP")),
              dir.filePath(QStringLiteral("b01_a.bmp")));
    EXPECT_TRUE(FindPictureFile(dir.path(), QStringLiteral("B99_A.bmp")).isEmpty());
    EXPECT_TRUE(FindPictureFile(dir.filePath("nowhere"), QStringLiteral("B01_A.bmp")).isEmpty());
}

TEST(Pictures, FirstMissingFileEndsTheLoadAndIsNamed)
{
    QTemporaryDir dir;
    WriteTableSet(dir.path(), 1,
                  [](const QString& n) { return n == QLatin1String("B07_B.bmp") ? QString() : n; });
    CTablePictures pics;
    const PictureLoadResult r = LoadTableBitmaps(pics, dir.path(), 1);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.missingPath, dir.filePath(QStringLiteral("B07_B.bmp")));
    EXPECT_EQ(pics.faceSheet.GetWidth(), 13 * 63 + 1); // loaded before it
    EXPECT_EQ(pics.cardBacks[5].GetWidth(), 64);
    EXPECT_EQ(pics.cardBacks[6].GetWidth(), 16); // never read
    EXPECT_EQ(pics.cribBoards[0].GetWidth(), 16);

    EXPECT_TRUE(LoadTableBitmaps(pics, dir.path(), 3).ok); // no such size: nothing to load
}

TEST(Pictures, BrokenFileKeepsThePreviousPictureSilently)
{
    QTemporaryDir dir;
    WriteTableSet(dir.path(), 0);
    CTablePictures pics;
    ASSERT_TRUE(LoadTableBitmaps(pics, dir.path(), 0).ok);
    auto broken = Solid(52, 82, 3);
    bmp_fixture::Set16(broken, 28, 24);
    WriteFile(dir.filePath(QStringLiteral("B02_A.bmp")), broken);
    EXPECT_TRUE(LoadTableBitmaps(pics, dir.path(), 0).ok);
    EXPECT_EQ(*pics.cardBacks[1].GetPixelAddress(0, 0), 102);
}

TEST(Pictures, CharacterPortraits)
{
    QTemporaryDir dir;
    CTablePictures pics;
    pics.scale = DisplayScale::ForSize(0);
    for (int ch = 0; ch < 12; ++ch)
        for (int pic = 0; pic < 8; ++pic)
            if (ch != 4 || pic < 3) // character 4 lacks pictures 3 to 7
                WriteFile(dir.filePath(QString::fromStdString(PortraitFileName(ch, pic, 0))),
                          Solid(75, 75, static_cast<uint8_t>(ch * 8 + pic)));

    PictureLoadResult r = LoadCharacterPictures(pics, dir.path(), 2);
    ASSERT_TRUE(r.ok);
    ASSERT_TRUE(pics.portraits[2][7]);
    EXPECT_EQ(*pics.portraits[2][7]->GetPixelAddress(0, 0), 23);
    EXPECT_FALSE(pics.portraits[3][0]);

    r = LoadCharacterPictures(pics, dir.path(), 4);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.missingPath.endsWith(QLatin1String("CHR05_3A.BMP")));

    FreeCharacterPictures(pics);
    r = LoadCharacterPictures(pics, dir.path(), -1);
    EXPECT_FALSE(r.ok); // stops at character 4's picture 3
    EXPECT_TRUE(pics.portraits[3][3] && pics.portraits[3][2]);
    EXPECT_FALSE(pics.portraits[4][2]);
    EXPECT_FALSE(pics.portraits[0][0]);
    FreeCharacterPictures(pics);
    EXPECT_FALSE(pics.portraits[3][3]);
    EXPECT_TRUE(LoadCharacterPictures(pics, dir.path(), 12).ok); // not a character
}

namespace {
struct DrawTest : ::testing::Test
{
    QTemporaryDir dir;
    CTablePictures pics;
    CTableSurface surface;
    void SetUp() override
    {
        WriteTableSet(dir.path(), 0);
        ASSERT_TRUE(LoadTableBitmaps(pics, dir.path(), 0).ok);
        ASSERT_TRUE(surface.Create(640, 480, pics.cardBacks[0]));
        surface.FillRectIndex(surface.Rect(), 5);
    }
    int Pixel(int x, int y) { return *surface.BackBuffer().GetPixelAddress(x, y); }
};
} // namespace

TEST_F(DrawTest, CardFaceComesFromItsCellWithSeeThroughPixels)
{
    DrawCardFace(surface, pics, 100.9, 50.2, CCard(kDiamonds, kKing));
    EXPECT_EQ(Pixel(100 + 20, 50 + 20), 10 + kDiamonds * 13 + kKing);
    EXPECT_EQ(Pixel(100 + 2, 50 + 20), 5); // see-through frame
    EXPECT_EQ(Pixel(100, 50), 1);          // the cell's border
    EXPECT_EQ(Pixel(100 + 51, 50 + 81), 1);
    EXPECT_EQ(Pixel(100 + 52, 50 + 20), 5); // beside the card
    DrawCardFace(surface, pics, 0, 0, kEmptyCard);
    EXPECT_EQ(Pixel(20, 20), 5);
    DrawCardBack(surface, pics, 15, 600, 440); // hangs over the edge: clipped
    EXPECT_EQ(Pixel(639, 479), 116);
    EXPECT_EQ(Pixel(599, 479), 5);

    WriteFile(dir.filePath(QStringLiteral("CHR03_1A.BMP")),
              Bmp(75, 75, [](int x, int) -> uint8_t { return x < 5 ? 241 : 77; }));
    pics.portraits[2][1] = std::make_unique<CDIB>();
    ASSERT_TRUE(pics.portraits[2][1]->Load(dir.filePath(QStringLiteral("CHR03_1A.BMP"))));
    DrawPortrait(surface, pics, 2, 1, 300, 200);
    EXPECT_EQ(Pixel(302, 210), 5); // see-through
    EXPECT_EQ(Pixel(310, 210), 77);
    DrawPortrait(surface, pics, 2, 2, 0, 0); // not loaded: nothing
    DrawPortrait(surface, pics, 12, 0, 0, 0);
    EXPECT_EQ(Pixel(1, 1), 5);
}

TEST_F(DrawTest, HandOfThirteenFaceUpWithRaisedSelection)
{
    CPlayer p;
    for (int r = 0; r < 13; ++r)
        p.AddCard(CCard(kSpades, r));
    int selected[kMaxSelected] = {};
    selected[0] = 1; // the right-most card: the two of spades
    HandPaint how;
    how.gameKind = 4;
    how.faceUp = true;
    how.passMode = true;
    how.selected = selected;
    how.backColor = QColor(255, 0, 255);
    const HandPaintResult r = DrawHand(surface, pics, p, 0, false, how);
    EXPECT_EQ(r.area, (TableRect{108, 314, 535, 414}));
    EXPECT_TRUE(r.redrawSeatPanel);
    EXPECT_EQ(r.layout.stepX, 30);
    EXPECT_EQ(surface.DirtyRects().Rects().back(), r.area);
    // Left-most: the ace of spades at x 110; its visible strip shows its cell.
    EXPECT_EQ(Pixel(110 + 10, 328 + 20), 10 + kSpades * 13 + kAce);
    // Right-most card (two of spades) raised by 12: at y 316.
    EXPECT_EQ(Pixel(470 + 20, 316 + 20), 10 + kSpades * 13 + kTwo);
    EXPECT_EQ(Pixel(470 + 20, 316 + 81), 1);
    EXPECT_EQ(Pixel(500, 405), 241); // below the raised card: cleared background
    EXPECT_EQ(Pixel(107, 350), 5);   // outside the area

    // Face down, a top seat of the two-handed Crazy 8's layout.
    HandPaint back;
    back.gameKind = 1;
    back.crazy8TwoPlayers = true;
    back.cardBack = 2;
    const HandPaintResult top = DrawHand(surface, pics, p, 1, false, back);
    EXPECT_EQ(top.layout.top, 5);
    EXPECT_EQ(Pixel(115, 10), 103);
}

TEST_F(DrawTest, ShowDealtDrawsTheDealtCardsFaceUp)
{
    CPlayer p;
    p.AddCard(CCard(kClubs, kAce));
    p.AddCard(CCard(kHearts, kFive));
    p.PlayCard(CCard(kHearts, kFive));
    HandPaint how;
    how.gameKind = 4;
    const HandPaintResult r = DrawHand(surface, pics, p, 2, true, how);
    EXPECT_EQ(r.layout.right, 110 + 2 * 52);
    EXPECT_EQ(Pixel(110 + 20, 5 + 20), 10 + kClubs * 13 + kAce);
    EXPECT_EQ(Pixel(162 + 20, 5 + 20), 10 + kHearts * 13 + kFive);
}

TEST(Pictures, StartReadsOnlyTheFirstBackAndTheRestOnce)
{
    QTemporaryDir dir;
    WriteTableSet(dir.path(), 1);
    CTablePictures pics;
    ASSERT_TRUE(LoadStartPictures(pics, dir.path(), 1).ok);
    EXPECT_EQ(pics.scale.size, 1);
    EXPECT_FALSE(pics.complete);
    EXPECT_EQ(pics.cardBacks[0].GetWidth(), 64); // the palette of the back buffer
    EXPECT_EQ(pics.faceSheet.GetWidth(), 16);
    EXPECT_EQ(pics.cardBacks[1].GetWidth(), 16);
    EXPECT_EQ(pics.cribBoards[0].GetWidth(), 16);

    ASSERT_TRUE(EnsureTableBitmaps(pics, dir.path()).ok);
    EXPECT_TRUE(pics.complete);
    EXPECT_EQ(pics.faceSheet.GetWidth(), 13 * 63 + 1);
    EXPECT_EQ(*pics.cardBacks[15].GetPixelAddress(0, 0), 116);
    EXPECT_EQ(*pics.cribPegs[1].GetPixelAddress(0, 0), 142);

    // Read once and kept: a file gone later changes nothing.
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("B16_B.bmp"))));
    EXPECT_TRUE(EnsureTableBitmaps(pics, dir.path()).ok);
    EXPECT_EQ(*pics.cardBacks[15].GetPixelAddress(0, 0), 116);
}

TEST(Pictures, StartStillNamesTheFirstMissingFileOfTheWholeSet)
{
    for (const char* missing : {"front800.bmp", "B07_B.bmp", "CRIB3B.BMP", "PEG2B.BMP"}) {
        SCOPED_TRACE(missing);
        QTemporaryDir dir;
        WriteTableSet(dir.path(), 1, [missing](const QString& n) {
            return n == QLatin1String(missing) || n == QLatin1String("PEG2B.BMP") ? QString() : n;
        });
        CTablePictures pics;
        const PictureLoadResult r = LoadStartPictures(pics, dir.path(), 1);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.missingPath, dir.filePath(QString::fromLatin1(missing)));
    }

    // Gone between the start and the first game: named when the game needs it.
    QTemporaryDir dir;
    WriteTableSet(dir.path(), 0);
    CTablePictures pics;
    ASSERT_TRUE(LoadStartPictures(pics, dir.path(), 0).ok);
    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("CRIB2A.BMP"))));
    const PictureLoadResult r = EnsureTableBitmaps(pics, dir.path());
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.missingPath, dir.filePath(QStringLiteral("CRIB2A.BMP")));
    EXPECT_FALSE(pics.complete);
}
