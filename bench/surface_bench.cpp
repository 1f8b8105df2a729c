// Table drawing: a 13-card hand painted and flushed to the window, and one frame of a card
// flight (restore the old place, draw the new, flush the merged rectangle).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cstdlib>

#include "gfx/BmpParse.h"
#include "gfx/CardDrawing.h"
#include "gfx/TablePictures.h"
#include "gfx/TableView.h"
#include "platform/Surface.h"

namespace {

// Builds a complete drawing setup from generated bitmaps and times painting on it. Table writes
// the picture files into a temporary folder, loads them, creates the surface and shows a view
// attached to it. Each benchmark makes its own Table before the timed loop, then draws to the
// surface and flushes it. main has to create the QApplication before any of this runs.
struct Table
{
    QTemporaryDir dir;
    CTablePictures pics;
    // Declared before view, so it is destroyed after the view that points to it.
    CTableSurface surface;
    CTableView view;
    CPlayer hand;

    explicit Table(int size)
    {
        const DisplayScale s = DisplayScale::ForSize(size);
        std::array<BmpColor, 256> colors{};
        // Each entry differs because its top byte is i itself; entry 40 gives 0x281808.
        for (uint32_t i = 0; i < 256; ++i)
            colors[i] = (i << 16) | ((i * 7 & 0xFF) << 8) | (i * 13 & 0xFF);
        auto write = [&](const std::string& name, int w, int h) {
            std::vector<uint8_t> px(static_cast<size_t>(w * h));
            for (size_t i = 0; i < px.size(); ++i)
                px[i] = static_cast<uint8_t>(i % 240 == 0 ? 241 : i % 240);
            const auto bytes = WriteBmp8(w, h, colors, px.data(), w);
            QFile f(QDir(dir.path()).filePath(QString::fromStdString(name)));
            f.open(QIODevice::WriteOnly);
            f.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size()));
        };
        // Neighbouring cards share a one-pixel border, so a card width of 71 would give 13 * 70 +
        // 1 = 911 pixels.
        write(FaceSheetFileName(size), 13 * (s.cardW - 1) + 1, 4 * (s.cardH - 1) + 1);
        for (int i = 1; i <= 16; ++i)
            write(CardBackFileName(i, size), s.cardW, s.cardH);
        for (int i = 1; i <= 3; ++i)
            write(CribBoardFileName(i, size), 100, 50);
        for (int i = 1; i <= 2; ++i)
            write(CribPegFileName(i, size), 4, 4);
        if (!LoadTableBitmaps(pics, dir.path(), size).ok)
            std::abort();
        surface.Create(s.width, s.height, pics.cardBacks[0]);
        view.SetSurface(&surface);
        view.show();
        // Handles the pending show events now, so they do not fall into the first timed iteration.
        QApplication::processEvents();
        for (int r = 0; r < 13; ++r)
            hand.AddCard(CCard(r % 4, r));
    }
};

void BM_DrawHandAndFlush(benchmark::State& state)
{
    Table t(static_cast<int>(state.range(0)));
    HandPaint how;
    how.gameKind = 4;
    how.faceUp = true;
    for (auto _ : state) {
        DrawHand(t.surface, t.pics, t.hand, 0, false, how);
        t.surface.FlushDirtyRects();
    }
}
BENCHMARK(BM_DrawHandAndFlush)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_FlightFrame(benchmark::State& state)
{
    Table t(static_cast<int>(state.range(0)));
    const int W = t.pics.scale.cardW, H = t.pics.scale.cardH;
    CDIB saved;
    saved.Create(W + 300, H + 200);
    // Saves the background before any card is drawn. Its origin is surface point (100, 100), hence
    // the x - 100 and y - 100 when restoring.
    t.surface.BackBuffer().CopyBits(saved, 0, 0, W + 300, H + 200, 100, 100, kNoKey);
    int x = 100, y = 100;
    for (auto _ : state) {
        saved.CopyBits(t.surface.BackBuffer(), x, y, W, H, x - 100, y - 100, kNoKey);
        t.surface.AddDirtyRect(QRect(x, y, W, H));
        // x runs from 100 to 394 and y from 100 to 296, both in 50 positions, so they wrap
        // together. The largest offsets, 294 and 196, stay within the 300 and 200 spare pixels of
        // saved.
        x = x >= 394 ? 100 : x + 6;
        y = y >= 296 ? 100 : y + 4;
        DrawCardFace(t.surface, t.pics, x, y, CCard(kHearts, kQueen));
        t.surface.AddDirtyRect(QRect(x, y, W, H));
        t.surface.FlushDirtyRects();
    }
}
BENCHMARK(BM_FlightFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform plugin when constructed. A value
    // already set by the user is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
