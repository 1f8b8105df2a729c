// The human's bid strip over the real Spades table at each display size: it stays inside
// the window, clear of the side players' names, with readable buttons, and the bids the
// rules refuse look disabled.

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <cstdlib>

#include "characters/Characters.h"
#include "games/spades/SpadesDialogs.h"
#include "platform/Surface.h"
#include "spades_table_fixture.h"

using namespace vantrell_test;

namespace {

// Where a side seat's two text lines can reach while the human bids (nothing taken yet),
// with the longest name and bid.
QRect SidePanelReach(const CMainFrame& f, int seat)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(18)));
    int width = 0;
    for (const char* line : {"Bid: 13   Taken: 0", "Bid: Nil   Taken: 0"})
        width = std::max(width, CTableSurface::TextExtent(QString::fromLatin1(line), font).width());
    for (const CharacterRecord& c : g_characters)
        width =
            std::max(width, CTableSurface::TextExtent(QString::fromLatin1(c.name), font).width());
    const int height = f.S(20) + CTableSurface::TextExtent(QStringLiteral("Bg"), font).height();
    const int left = seat == 1 ? f.Scale().cardW + f.S(20) : f.S(550) - width;
    return QRect(left, f.S(215), width, height);
}

// Writes the table with the dialog on it when VANTRELL_SHOT_DIR names a folder.
void SaveShot(CMainFrame& f, QWidget& dlg, const QString& name)
{
    const char* dir = std::getenv("VANTRELL_SHOT_DIR");
    if (!dir)
        return;
    QImage shot = f.grab().toImage();
    QPainter p(&shot);
    p.drawPixmap(f.mapFromGlobal(dlg.geometry().topLeft()), dlg.grab());
    p.end();
    shot.save(QString::fromLocal8Bit(dir) + QLatin1Char('/') + name);
}

TEST_F(SpadesTableTest, BidStripFitsBetweenTheSidePlayersAtEveryDisplaySize)
{
    for (int desktop : {640, 800, 1280}) {
        SCOPED_TRACE(desktop);
        MakeFrame(desktop);
        SetRules(1, 500, 1, 0);
        CMainFrame& f = *m_frame;
        bool shown = false;
        m_table->Ui().askBid = [&](const CSpadesEngine& engine) {
            CSpadesBidDlg dlg(&f, engine);
            dlg.show();
            QCoreApplication::processEvents();
            shown = true;
            SaveShot(f, dlg, QStringLiteral("spades-bid-%1.png").arg(f.Scale().width));
            const QWidget* table = f.TableWidget();
            const QRect strip(table->mapFromGlobal(dlg.frameGeometry().topLeft()),
                              dlg.frameGeometry().size());
            EXPECT_TRUE(table->rect().contains(strip)) << strip.x() << "," << strip.y();
            for (int seat : {1, 3})
                EXPECT_FALSE(strip.intersects(SidePanelReach(f, seat)))
                    << "seat " << seat << " strip x " << strip.left() << ".." << strip.right()
                    << " names x " << SidePanelReach(f, seat).left() << ".."
                    << SidePanelReach(f, seat).right();
            // Every caption fits its button, and the buttons keep apart.
            for (int b = 0; b <= 13; ++b) {
                const QPushButton* button = dlg.Button(b);
                EXPECT_GE(button->width(),
                          button->fontMetrics().horizontalAdvance(button->text()) + 2)
                    << b;
                if (b > 0) {
                    EXPECT_FALSE(button->geometry().intersects(dlg.Button(b - 1)->geometry())) << b;
                }
                EXPECT_TRUE(dlg.rect().contains(button->geometry())) << b;
            }
            return 3;
        };
        f.OnCommand(ID_NEW_SPADES);
        PlayOn([&] { return shown; });
        EXPECT_TRUE(shown);
        m_table->EndGame();
    }
}

// A refused bid is drawn unlike an allowed one, also under the program's palette, which
// gives every button black text.
TEST_F(SpadesTableTest, RefusedBidsLookDisabled)
{
    const QPalette saved = QApplication::palette();
    QPalette pal = saved;
    pal.setColor(QPalette::ButtonText, Qt::black);
    pal.setColor(QPalette::Button, QColor(192, 192, 192));
    QApplication::setPalette(pal);
    SetRules(1, 500, 1, 0); // "0" is refused without nil
    CMainFrame& f = *m_frame;
    bool checked = false;
    m_table->Ui().askBid = [&](const CSpadesEngine& engine) {
        CSpadesBidDlg dlg(&f, engine);
        dlg.show();
        QCoreApplication::processEvents();
        EXPECT_FALSE(dlg.Button(0)->isEnabled());
        // The darkest pixel of each caption: black for an allowed bid, grey for a refused one.
        auto darkest = [](QPushButton* b) {
            const QImage img = b->grab().toImage();
            int least = 255;
            const int w = img.width(), h = img.height();
            for (int y = h / 4; y < h - h / 4; ++y)
                for (int x = w / 4; x < w - w / 4; ++x)
                    least = std::min(least, qGray(img.pixel(x, y)));
            return least;
        };
        const int allowed = darkest(dlg.Button(1));
        const int refused = darkest(dlg.Button(0));
        EXPECT_LT(allowed, 60);
        EXPECT_GT(refused, allowed + 50);
        SaveShot(f, dlg, QStringLiteral("spades-bid-refused.png"));
        checked = true;
        return 3;
    };
    f.OnCommand(ID_NEW_SPADES);
    PlayOn([&] { return checked; });
    EXPECT_TRUE(checked);
    m_table->EndGame();
    QApplication::setPalette(saved);
}

} // namespace
