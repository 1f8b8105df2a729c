// "Trump:" under the trick is written one way in every trick game: the same letters at
// the same height over each game's own place for it, at every display size.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "games/euchre_table/euchre_table_fixture.h"
#include "games/ohhell_table/ohhell_table_fixture.h"
#include "games/pinochle_table/pinochle_table_fixture.h"
#include "games/pitch_table/pitch_table_fixture.h"
#include "games/whist_table/whist_table_fixture.h"
#include "table_probe.h"

namespace vantrell_test {
namespace {

struct LabelCase
{
    const char* name;
    int newCommand;
    std::function<std::unique_ptr<Probe>()> make;
    std::function<int(CMainFrame&)> trump;
    // The top of the label's line box at this size (H the card height).
    std::function<int(const CMainFrame&, int H)> labelY;
    int labelX;
};

template <class F> std::unique_ptr<Probe> Make()
{
    return std::make_unique<ProbeOf<F>>();
}

// The trump of the table of that kind.
template <class Table, int Kind> int TrumpOf(CMainFrame& f)
{
    return static_cast<Table*>(f.Table(Kind))->Engine().GetTrump();
}

const LabelCase kCases[] = {
    // 10 pixels below the design place, not 10 design units.
    {"Euchre", ID_NEW_EUCHRE, Make<EuchreTableTest>, TrumpOf<CEuchreTable, kGameEuchre>,
     [](const CMainFrame& f, int H) { return f.S(170) + H + 10; }, 280},
    {"Pinochle", ID_NEW_PINOCHLE, Make<PinochleTableTest>, TrumpOf<CPinochleTable, kGamePinochle>,
     [](const CMainFrame& f, int H) { return f.S(170) + H + 10; }, 280},
    {"Whist", ID_NEW_WHIST, Make<WhistTableTest>, TrumpOf<CWhistTable, kGameWhist>,
     [](const CMainFrame& f, int H) { return f.S(170) + f.S(10) + H; }, 280},
    {"OhHell", ID_NEW_OHHELL, Make<OhHellTableTest>, TrumpOf<COhHellTable, kGameOhHell>,
     [](const CMainFrame& f, int H) { return f.S(170) + H + f.S(10); }, 280},
    {"Pitch", ID_NEW_PITCH, Make<PitchTableTest>, TrumpOf<CAuctionPitchTable, kGameAuctionPitch>,
     [](const CMainFrame& f, int H) { return f.S(185) + H; }, 285},
};

// The bounds of black ink left of the symbol, from a little above the label's line box to
// its font size below.
QRect LabelInk(CMainFrame& f, int x, int y)
{
    const CDIB& buffer = f.Surface().BackBuffer();
    const int black = f.Surface().ColorIndex(QColor(0, 0, 0));
    QRect ink;
    for (int yy = y - f.S(4); yy < y + f.S(15) + 2; ++yy)
        for (int xx = x; xx < x + f.S(46); ++xx)
            if (*buffer.GetPixelAddress(xx, yy) == black)
                ink |= QRect(xx - x, yy - y, 1, 1);
    return ink;
}

TEST(TrumpLabel, EveryGameWritesItAlikeAtItsOwnPlace)
{
    for (const int width : {640, 800, 1024}) {
        SCOPED_TRACE(width);
        std::map<std::string, QRect> inks;
        for (const LabelCase& c : kCases) {
            SCOPED_TRACE(c.name);
            std::unique_ptr<Probe> probe = c.make();
            probe->Start(width);
            CMainFrame& f = probe->Frame();
            f.OnCommand(c.newCommand);
            probe->Play([&] { return f.m_pickMode && c.trump(f) >= 0; });
            if (f.m_pickMode && c.trump(f) >= 0)
                inks[c.name] = LabelInk(f, f.S(c.labelX), c.labelY(f, f.Scale().cardH));
            else
                ADD_FAILURE() << "no wait for a card with trump named";
            probe->Stop();
        }
        const QRect& first = inks[kCases[0].name];
        EXPECT_FALSE(first.isEmpty());
        for (const auto& [name, ink] : inks)
            EXPECT_EQ(ink, first) << name << ": ink at " << ink.x() << "," << ink.y() << " "
                                  << ink.width() << "x" << ink.height() << ", not " << first.x()
                                  << "," << first.y() << " " << first.width() << "x"
                                  << first.height();
    }
}

} // namespace
} // namespace vantrell_test
