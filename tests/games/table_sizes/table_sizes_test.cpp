// Every game's table at every display size: started through New Game, played to the
// first moment it waits for the player, and checked on the grabbed window; then played on
// to its first score sheet, shown as the player sees it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStatusBar>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "characters/SpeechBalloon.h"
#include "drawn_texts.h"
#include "games/crazy8/Crazy8Dialogs.h"
#include "games/crazy8_table/crazy8_table_fixture.h"
#include "games/cribbage_table/cribbage_table_fixture.h"
#include "games/euchre/EuchreDialogs.h"
#include "games/euchre_table/euchre_table_fixture.h"
#include "games/hearts/HeartsDialogs.h"
#include "games/hearts_table/hearts_table_fixture.h"
#include "games/ohhell/OhHellDialogs.h"
#include "games/ohhell_table/ohhell_table_fixture.h"
#include "games/pinochle/PinochleDialogs.h"
#include "games/pinochle_table/pinochle_table_fixture.h"
#include "games/pitch/AuctionPitchDialogs.h"
#include "games/pitch_table/pitch_table_fixture.h"
#include "games/spades/SpadesDialogs.h"
#include "games/spades_table/spades_table_fixture.h"
#include "games/thirtyone/ThirtyOneDialogs.h"
#include "games/thirtyone/thirtyone_table_fixture.h"
#include "games/whist/WhistDialogs.h"
#include "games/whist_table/whist_table_fixture.h"
#include "table_probe.h"

namespace vantrell_test {
namespace {

// Each game's real score sheet for the table's state, built but not run.
std::unique_ptr<QDialog> RealSheet(CHeartsTable& t, CMainFrame& f)
{
    return std::make_unique<CHeartsScoreDlg>(&f, t.Engine(), false, &f, false);
}
std::unique_ptr<QDialog> RealSheet(CSpadesTable& t, CMainFrame& f)
{
    return std::make_unique<CSpadesScoreDlg>(&f, t.Engine(), false);
}
std::unique_ptr<QDialog> RealSheet(CCrazy8Table& t, CMainFrame& f)
{
    return std::make_unique<CCrazy8ScoreDlg>(&f, t.Engine(), &f, false);
}
std::unique_ptr<QDialog> RealSheet(CEuchreTable& t, CMainFrame& f)
{
    return std::make_unique<CEuchreScoreDlg>(&f, t.Engine(), &f, false);
}
std::unique_ptr<QDialog> RealSheet(COhHellTable& t, CMainFrame& f)
{
    return std::make_unique<COhHellScoreDlg>(&f, t.Engine(), false);
}
std::unique_ptr<QDialog> RealSheet(CPinochleTable& t, CMainFrame& f)
{
    return std::make_unique<CPinochleScoreDlg>(&f, t.Engine(), false);
}
std::unique_ptr<QDialog> RealSheet(CAuctionPitchTable& t, CMainFrame& f)
{
    return std::make_unique<CAuctionPitchScoreDlg>(&f, t.Engine(), false);
}
std::unique_ptr<QDialog> RealSheet(CWhistTable& t, CMainFrame& f)
{
    return std::make_unique<CWhistScoreDlg>(&f, t.Engine(), &f, false);
}
std::unique_ptr<QDialog> RealSheet(CThirtyOneTable& t, CMainFrame& f)
{
    return std::make_unique<CThirtyOneScoreDlg>(&f, t.Engine(), f.m_remoteSeat, f.m_guest, false);
}

// The texts the table shows now: each one drawn stays until a fill or a picture covers
// any of it; drawn again in the same place, it counts once.
class TableTexts
{
public:
    void Watch(CTableSurface& surface)
    {
        m_surface = &surface;
        surface.SetDrawObserver([this](const QRect& box, const QString* text) {
            const QRectF b(box);
            std::erase_if(m_live, [&](const DrawnText& t) {
                return text ? t.box == b && t.text == *text : t.box.intersects(b);
            });
            if (text)
                m_live.push_back({*text, b});
        });
    }
    // Before the frame goes: the surface dies with it.
    void Unwatch()
    {
        if (m_surface)
            m_surface->SetDrawObserver({});
        m_surface = nullptr;
    }
    std::vector<DrawnText> Shown(QPoint offset) const
    {
        std::vector<DrawnText> out = m_live;
        for (DrawnText& t : out)
            t.box.translate(offset);
        return out;
    }

private:
    CTableSurface* m_surface = nullptr;
    std::vector<DrawnText> m_live;
};

// A table probe that also shows the game's real score sheet each time the table does.
template <class Fixture> class SheetProbe : public ProbeOf<Fixture>
{
public:
    void OnScoreSheet(std::function<void(QDialog&)> seen) override
    {
        auto& ui = this->m_table->Ui();
        if constexpr (requires { ui.showScoreSheet; }) {
            auto before = ui.showScoreSheet;
            ui.showScoreSheet = [this, seen, before] {
                std::unique_ptr<QDialog> sheet = RealSheet(*this->m_table, *this->m_frame);
                sheet->show();
                QCoreApplication::processEvents();
                seen(*sheet);
                sheet->close();
                return before();
            };
        }
    }
};

class SpadesProbe : public SheetProbe<SpadesTableTest>
{
public:
    void OnHookAsk(std::function<void()> asked) override
    {
        // The bid strip itself is on the table while the player is asked.
        humanBid = [this, asked](const CSpadesEngine& engine) {
            CSpadesBidDlg strip(m_frame.get(), engine);
            strip.show();
            QCoreApplication::processEvents();
            asked();
            strip.close();
            return 3;
        };
    }
};

// The bidding games ask through hooks; each answers as its fixture does by default.
class EuchreProbe : public SheetProbe<EuchreTableTest>
{
public:
    void OnHookAsk(std::function<void()> asked) override
    {
        answerBid = [asked](const QString&) {
            asked();
            return IDNO;
        };
        nameTrump = [asked](int) {
            asked();
            return -1;
        };
    }
};

class PitchProbe : public SheetProbe<PitchTableTest>
{
public:
    void OnHookAsk(std::function<void()> asked) override
    {
        humanBid = [asked](int, bool) {
            asked();
            return 0;
        };
    }
};

class OhHellProbe : public SheetProbe<OhHellTableTest>
{
public:
    void OnHookAsk(std::function<void()> asked) override
    {
        onBid = [this, asked](int) {
            asked();
            return m_table->Engine().ChooseBid(0);
        };
    }
};

class PinochleProbe : public SheetProbe<PinochleTableTest>
{
public:
    void OnHookAsk(std::function<void()> asked) override
    {
        onBid = [asked](int, int) {
            asked();
            return 0;
        };
    }
};

struct GameCase
{
    const char* name;
    int newCommand;
    std::function<std::unique_ptr<Probe>()> make;
    // Where the trump or called suit's label starts, in design units, its y below the
    // card height (the label sits under the trick); x < 0: the game shows none.
    int labelX = -1, labelY = 0;
    size_t panels = 4; // seats with a name panel
    bool scaledPanels = true;
    // Why the suit symbol is not yet as it must be; the case is skipped while it fails.
    const char* symbolFault = nullptr;
    // Why the status is not yet right while the player is asked through a hook.
    const char* askFault = nullptr;
    bool scoreSheet = true; // shows a score sheet (Cribbage counts on its board)
};

template <class P> std::unique_ptr<Probe> Make()
{
    return std::make_unique<P>();
}

const GameCase kGames[] = {
    {"Crazy8", ID_NEW_CRAZY8, Make<SheetProbe<Crazy8TableTest>>, 285, 168},
    {"Spades", ID_NEW_SPADES, Make<SpadesProbe>},
    {"Pitch", ID_NEW_PITCH, Make<PitchProbe>, 285, 185},
    {"Hearts", ID_NEW_HEARTS, Make<SheetProbe<HeartsTableTest>>},
    {"Cribbage", ID_NEW_CRIBBAGE, Make<SheetProbe<CribbageTableTest>>, -1, 0, 2, true, nullptr,
     nullptr, false},
    {"Euchre", ID_NEW_EUCHRE, Make<EuchreProbe>, 280, 170},
    {"Whist", ID_NEW_WHIST, Make<SheetProbe<WhistTableTest>>, 280, 180},
    {"OhHell", ID_NEW_OHHELL, Make<OhHellProbe>, 280, 180},
    // 31's panels keep the 18-pixel face at every size.
    {"ThirtyOne", ID_NEW_THIRTYONE, Make<SheetProbe<ThirtyOneTableTest>>, -1, 0, 4, false},
    {"Pinochle", ID_NEW_PINOCHLE, Make<PinochleProbe>, 280, 170},
};

struct DisplayCase
{
    int desktopWidth;
    QSize window;
};

const DisplayCase kSizes[] = {
    {640, {640, 480}},
    {800, {800, 600}},
    {1024, {1024, 768}},
};

std::string Str(const QRect& r)
{
    return QStringLiteral("(%1,%2 %3x%4)")
        .arg(r.x())
        .arg(r.y())
        .arg(r.width())
        .arg(r.height())
        .toStdString();
}

// Seat 0's hand as the frame laid it out.
QRect HandRect(const CMainFrame& f)
{
    const HandLayout& l = f.m_handLayout;
    return QRect(QPoint(l.left, l.top), QPoint(l.right, l.bottom));
}

// The bounds of every pixel outside `shown` that is not the table's colour (the
// commonest index of the buffer); null when there is none.
QRect InkOutside(const CDIB& buffer, const QRect& shown)
{
    int counts[256] = {};
    for (int y = 0; y < buffer.GetHeight(); ++y) {
        const uint8_t* row = buffer.GetPixelAddress(0, y);
        for (int x = 0; x < buffer.GetWidth(); ++x)
            ++counts[row[x]];
    }
    const int table = static_cast<int>(std::max_element(counts, counts + 256) - counts);
    QRect ink;
    for (int y = 0; y < buffer.GetHeight(); ++y) {
        const uint8_t* row = buffer.GetPixelAddress(0, y);
        for (int x = 0; x < buffer.GetWidth(); ++x)
            if (row[x] != table && !shown.contains(x, y))
                ink |= QRect(x, y, 1, 1);
    }
    return ink;
}

bool IsSymbolInk(QRgb p)
{
    const bool black = qRed(p) < 50 && qGreen(p) < 50 && qBlue(p) < 50;
    const bool red = qRed(p) > 200 && qGreen(p) < 60 && qBlue(p) < 60;
    return black || red;
}

// The seat panels' text colour (the default yellow).
bool IsPanelInk(QRgb p)
{
    return qRed(p) > 150 && qGreen(p) > 150 && qBlue(p) < 80;
}

// The bounds of each 8-connected patch of ink inside `area`.
std::vector<QRect> Patches(const QImage& image, const QRect& area, bool (*isInk)(QRgb))
{
    const int w = area.width(), h = area.height();
    std::vector<char> seen(static_cast<size_t>(w * h), 0);
    auto mark = [&](int x, int y) -> char& { return seen[static_cast<size_t>(y * w + x)]; };
    auto ink = [&](int x, int y) { return isInk(image.pixel(area.x() + x, area.y() + y)); };
    std::vector<QRect> patches;
    for (int y0 = 0; y0 < h; ++y0)
        for (int x0 = 0; x0 < w; ++x0) {
            if (mark(x0, y0) || !ink(x0, y0))
                continue;
            QRect box(x0, y0, 1, 1);
            std::vector<QPoint> todo{{x0, y0}};
            mark(x0, y0) = 1;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                box |= QRect(p, QSize(1, 1));
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int x = p.x() + dx, y = p.y() + dy;
                        if (x < 0 || y < 0 || x >= w || y >= h || mark(x, y) || !ink(x, y))
                            continue;
                        mark(x, y) = 1;
                        todo.push_back({x, y});
                    }
            }
            patches.push_back(box.translated(area.topLeft()));
        }
    return patches;
}

// Patches closer than dx across or dy down merge into one (letters into words, the
// lines of a seat panel into one block).
std::vector<QRect> Blocks(std::vector<QRect> boxes, int dx, int dy)
{
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size(); ++j)
                if (boxes[i].adjusted(-dx, -dy, dx, dy).intersects(boxes[j])) {
                    boxes[i] |= boxes[j];
                    boxes.erase(boxes.begin() + static_cast<std::ptrdiff_t>(j));
                    merged = true;
                    break;
                }
    }
    return boxes;
}

// The suit symbol right of the label: the right-most patch of black or red ink in the
// label's band (lines such as a box's border left out) must have about the symbol's
// size and stand two clear columns away from the label (a glyph touching the colon, or
// one too small to read, fails).
bool SuitSymbolShown(const QImage& table, const QRect& band, int size, std::string* why)
{
    const std::vector<QRect> patches = Patches(table, band, IsSymbolInk);
    const QRect* symbol = nullptr;
    for (const QRect& box : patches)
        if (std::max(box.width(), box.height()) <= size * 2 &&
            (!symbol || box.right() > symbol->right()))
            symbol = &box;
    if (!symbol) {
        *why += "no ink";
        return false;
    }
    const QRect& box = *symbol;
    const int big = std::max(box.width(), box.height());
    const int small = std::min(box.width(), box.height());
    const bool sized = big >= size * 7 / 10 && small >= size / 2 && big <= size * 3 / 2;
    bool apart = true;
    for (const QRect& other : patches)
        if (other.right() < box.left() && other.right() >= box.left() - 2 &&
            other.bottom() >= box.top() && other.top() <= box.bottom())
            apart = false;
    *why += QStringLiteral("the last ink is %1x%2 at %3,%4%5 (the symbol is %6 square)")
                .arg(box.width())
                .arg(box.height())
                .arg(box.x())
                .arg(box.y())
                .arg(apart ? "" : ", touching the label")
                .arg(size)
                .toStdString();
    return sized && apart;
}

class TableSizesTest : public ::testing::TestWithParam<std::tuple<int, int>>
{
};

TEST_P(TableSizesTest, FirstWaitForThePlayerFitsTheWindow)
{
    const GameCase& game = kGames[std::get<0>(GetParam())];
    const DisplayCase& size = kSizes[std::get<1>(GetParam())];
    TableTexts tableTexts;
    std::unique_ptr<Probe> probe = game.make();
    probe->Start(size.desktopWidth);
    struct Stopper
    {
        Probe* p;
        TableTexts* texts;
        ~Stopper()
        {
            texts->Unwatch();
            p->Stop();
        }
    } stopper{probe.get(), &tableTexts};
    if (HasFatalFailure())
        return;
    CMainFrame& f = probe->Frame();
    const bool trumpGame = game.labelX >= 0;
    tableTexts.Watch(f.Surface());
    const QString tag = QStringLiteral("%1_%2").arg(game.name).arg(size.window.width());

    QImage grab;
    QString status;
    std::vector<QRect> widgets;   // pass button, balloons, dialogs (window coordinates)
    std::vector<QRect> buttons;   // the pass button and the dialogs' buttons
    std::vector<DrawnText> texts; // the table's texts (window coordinates)
    auto capture = [&] {
        if (!grab.isNull())
            return;
        QCoreApplication::processEvents();
        grab = f.grab().toImage();
        status = f.StatusMessage();
        texts = tableTexts.Shown(f.TableWidget()->mapTo(&f, QPoint(0, 0)));
        if (f.PassButton()->isVisible()) {
            widgets.push_back(
                QRect(f.PassButton()->mapTo(&f, QPoint(0, 0)), f.PassButton()->size()));
            buttons.push_back(widgets.back());
        }
        for (CSpeechBalloon* b : f.m_pBalloon)
            if (b && b->isVisible())
                widgets.push_back(QRect(b->mapTo(&f, QPoint(0, 0)), b->size()));
        // A dialog is a window of its own: paint it into the picture where it stands.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w) && w->isVisible()) {
                const QRect place(f.mapFromGlobal(w->mapToGlobal(QPoint(0, 0))), w->size());
                widgets.push_back(place);
                for (const QRect& b : ButtonRects(*w))
                    buttons.push_back(b.translated(place.topLeft()));
                QPainter painter(&grab);
                painter.drawPixmap(place.topLeft(), w->grab());
            }
    };
    // Whenever the table asks the player through a hook (a bid, a suit), the status bar
    // says so; in a game without a trump that is the first wait.
    std::vector<QString> askedStatus;
    probe->OnHookAsk([&] {
        if (!grab.isNull())
            return;
        askedStatus.push_back(f.StatusMessage());
        if (!trumpGame)
            capture();
    });
    // The first score sheet as it comes up: no two of its texts touch, none runs into its
    // buttons or off the sheet.
    std::vector<std::string> sheetFaults;
    bool sheetSeen = false;
    probe->OnScoreSheet([&](QDialog& sheet) {
        if (sheetSeen)
            return;
        sheetSeen = true;
        const std::vector<DrawnText> sheetTexts = PaintedTexts(sheet);
        if (sheetTexts.empty())
            sheetFaults.push_back("no text was drawn");
        for (const std::string& fault :
             TextLayoutFaults(sheetTexts, ButtonRects(sheet), sheet.rect()))
            sheetFaults.push_back(fault);
        if (const char* dir = std::getenv("VANTRELL_TABLE_GRABS"))
            sheet.grab().save(
                QStringLiteral("%1/%2_sheet.png").arg(QString::fromLocal8Bit(dir), tag));
    });
    f.OnCommand(game.newCommand);
    ASSERT_NE(f.GameKind(), 0) << "the game did not start";
    probe->Play([&] {
        if (!grab.isNull())
            return true;
        const bool waits = f.m_pickMode || f.m_pickupMode || (!trumpGame && f.m_passMode);
        if (waits)
            capture();
        return waits;
    });
    ASSERT_FALSE(grab.isNull()) << "the table never waited for the player";
    if (const char* dir = std::getenv("VANTRELL_TABLE_GRABS"))
        grab.save(QStringLiteral("%1/%2.png").arg(QString::fromLocal8Bit(dir), tag));

    EXPECT_EQ(f.size(), size.window) << tag.toStdString();
    EXPECT_EQ(grab.size(), size.window * f.devicePixelRatio()) << tag.toStdString();

    // The table is as large as the window and the bars cover its edges; what the game
    // draws must stay in the part that shows.
    QWidget* view = f.TableWidget();
    const QRect client(f.centralWidget()->mapTo(&f, QPoint(0, 0)), f.centralWidget()->size());
    const QRect tableRect(view->mapTo(&f, QPoint(0, 0)), view->size());
    const QRect shown = client.intersected(tableRect);
    const QRect shownOnTable = shown.translated(-tableRect.topLeft());
    EXPECT_EQ(f.Surface().Rect().size(), view->size()) << tag.toStdString();
    EXPECT_FALSE(f.statusBar()->geometry().intersects(shown)) << tag.toStdString();
    for (const TableRect& r : f.Surface().DirtyRects().Rects()) {
        const QRect q(r.left, r.top, r.right - r.left, r.bottom - r.top);
        EXPECT_TRUE(shownOnTable.contains(q)) << tag.toStdString();
    }
    const QRect hand = HandRect(f);
    EXPECT_TRUE(shownOnTable.contains(hand)) << tag.toStdString() << ": the hand at " << Str(hand)
                                             << " leaves the shown table " << Str(shownOnTable);
    const QRect hidden = InkOutside(f.Surface().BackBuffer(), shownOnTable);
    EXPECT_TRUE(hidden.isNull()) << tag.toStdString() << ": table drawing at " << Str(hidden)
                                 << " is under the bars (shown " << Str(shownOnTable) << ")";
    for (const QRect& w : widgets)
        EXPECT_TRUE(shown.contains(w))
            << tag.toStdString() << ": a widget at " << w.x() << "," << w.y() << " " << w.width()
            << "x" << w.height() << " leaves the table";
    if (std::getenv("VANTRELL_TABLE_GRABS"))
        for (const QRect& w : widgets)
            std::printf("%s: widget %s\n", tag.toUtf8().constData(), Str(w).c_str());

    // Each seat's panel is a block of its own, whole on the shown table.
    const QImage table = grab.copy(tableRect);
    const std::vector<QRect> letters = Patches(table, shownOnTable, IsPanelInk);
    const std::vector<QRect> panels = Blocks(letters, f.S(24), f.S(8));
    // Their letters grow with the table (a capital of the 18-point face is about 12
    // pixels high at the smallest size).
    int tallest = 0;
    for (const QRect& l : letters)
        tallest = std::max(tallest, l.height());
    if (game.scaledPanels) {
        EXPECT_GE(tallest, f.S(11)) << tag.toStdString() << ": the seat panels' letters are "
                                    << tallest << " pixels high at most";
    }
    std::string blocks;
    for (const QRect& p : panels)
        blocks += Str(p) + " ";
    EXPECT_GE(panels.size(), game.panels)
        << tag.toStdString() << ": seat panels run into each other: " << blocks;
    for (const QRect& p : panels)
        EXPECT_TRUE(shownOnTable.adjusted(1, 1, -1, -1).contains(p))
            << tag.toStdString() << ": panel text at " << Str(p) << " runs off the table";

    // No two texts of the table touch (a panel's lines, a label, a heading), and none runs
    // into a button, in the face the machine draws them in.
    EXPECT_FALSE(texts.empty()) << tag.toStdString() << ": no text seen on the table";
    for (const std::string& fault : TextLayoutFaults(texts, buttons, QRect()))
        ADD_FAILURE() << tag.toStdString() << ": " << fault;

    // Faults known to be in a table's own drawing or flow: the case is skipped with the
    // reason while they last, and passes once they are mended.
    std::vector<std::string> known;
    for (const QString& asked : askedStatus) {
        const bool said = !asked.isEmpty() && !asked.startsWith(QStringLiteral("Waiting for"));
        const std::string what = "asked while the status says \"" + asked.toStdString() + "\"";
        if (!said && game.askFault)
            known.push_back(game.askFault + std::string(": ") + what);
        else
            EXPECT_TRUE(said) << tag.toStdString() << ": " << what;
    }
    EXPECT_FALSE(status.isEmpty()) << tag.toStdString();
    EXPECT_FALSE(status.startsWith(QStringLiteral("Waiting for")))
        << tag.toStdString() << ": " << status.toStdString();

    if (trumpGame) {
        const int H = f.Scale().cardH;
        const int symbol = std::max(12, f.S(12));
        const QRect band(QPoint(f.S(game.labelX), f.S(game.labelY) + H - 2),
                         QSize(f.S(130), symbol + f.S(14)));
        std::string why;
        const bool shown = SuitSymbolShown(table, band.intersected(table.rect()), symbol, &why);
        if (!shown && game.symbolFault)
            known.push_back(game.symbolFault + std::string("; ") + why);
        else
            EXPECT_TRUE(shown) << tag.toStdString() << ": no suit symbol beside the label; " << why;
    }
    if (game.scoreSheet) {
        probe->Play([&] { return sheetSeen; });
        EXPECT_TRUE(sheetSeen) << tag.toStdString() << ": no score sheet came up";
        for (const std::string& fault : sheetFaults)
            ADD_FAILURE() << tag.toStdString() << " score sheet: " << fault;
    }
    if (!known.empty()) {
        std::string all;
        for (const std::string& k : known)
            all += "\n  " + k;
        GTEST_SKIP() << tag.toStdString() << ":" << all;
    }
}

INSTANTIATE_TEST_SUITE_P(AllGames, TableSizesTest,
                         ::testing::Combine(::testing::Range(0, 10), ::testing::Range(0, 3)),
                         [](const auto& info) {
                             return std::string(kGames[std::get<0>(info.param)].name) + "_" +
                                    std::to_string(kSizes[std::get<1>(info.param)].window.width());
                         });

} // namespace
} // namespace vantrell_test
