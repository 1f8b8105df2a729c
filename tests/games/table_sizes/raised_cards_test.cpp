// Cards raised while the player picks cards to pass or to lay away are drawn whole, with
// the seat panel above them drawn again, at every display size.

#include <gtest/gtest.h>

#include <string>

#include "games/cribbage_table/cribbage_table_fixture.h"
#include "games/hearts_table/hearts_table_fixture.h"
#include "gfx/CardDrawing.h"
#include "gfx/DisplayScale.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "table_probe.h"

namespace vantrell_test {
namespace {

// Every pixel of a raised card's visible strip above the lowered cards is the face's own,
// wherever the face is not see-through.
std::string RaisedCardFaults(CMainFrame& f)
{
    const CPlayer& hand = *f.m_pPassHand;
    const DisplayScale& s = f.Scale();
    const int raise = s.S(12);
    const auto order = HandDisplayOrder(HandOrderForGame(f.GameKind()), f.m_euchreDisplayTrump,
                                        f.m_euchreDisplaySameColor);
    const CDIB& buffer = f.Surface().BackBuffer();
    std::string faults;
    int raised = 0;
    for (const HandCardPlace& place : HandCardPlaces(hand, false, f.m_handLayout, order)) {
        if (!f.m_selected[place.k])
            continue;
        ++raised;
        const SheetCell cell = FaceSheetCell(place.card.suit, place.card.rank, s.cardW, s.cardH);
        const int shown = place.k == 0 ? s.cardW : f.m_handLayout.stepX;
        int wrong = 0;
        for (int dy = 0; dy < raise; ++dy)
            for (int dx = 0; dx < shown; ++dx) {
                const uint8_t face =
                    *g_pictures.faceSheet.GetPixelAddress(cell.x + dx, cell.y + dy);
                if (face != kTransparentIndex &&
                    *buffer.GetPixelAddress(place.x + dx, place.y - raise + dy) != face)
                    ++wrong;
            }
        if (wrong)
            faults += "card k=" + std::to_string(place.k) + ": " + std::to_string(wrong) +
                      " pixels not its face; ";
    }
    if (raised == 0)
        faults += "no card raised";
    return faults;
}

// Selects `count` cards from the right end of the hand by clicking them.
void SelectFromTheRight(CMainFrame& f, int count)
{
    const HandLayout& l = f.m_handLayout;
    for (int k = 0; k < count; ++k) {
        const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
        f.OnTableMousePress(Qt::LeftButton, p, p);
    }
}

template <class Fixture> void CheckRaisedCards(int newCommand, int count)
{
    for (const int width : {640, 800, 1024}) {
        SCOPED_TRACE(width);
        ProbeOf<Fixture> probe;
        probe.Start(width);
        CMainFrame& f = probe.Frame();
        f.OnCommand(newCommand);
        ASSERT_TRUE(f.m_passMode);
        ASSERT_NE(f.m_pPassHand, nullptr);
        SelectFromTheRight(f, count);
        EXPECT_EQ(f.m_selectedCount, count);
        EXPECT_EQ(RaisedCardFaults(f), "");
        probe.Stop();
    }
}

TEST(RaisedCards, HeartsPassDrawsTheRaisedCardsWhole)
{
    CheckRaisedCards<HeartsTableTest>(ID_NEW_HEARTS, 3);
}

TEST(RaisedCards, CribbageCribDrawsTheRaisedCardsWhole)
{
    CheckRaisedCards<CribbageTableTest>(ID_NEW_CRIBBAGE, 2);
}

} // namespace
} // namespace vantrell_test
