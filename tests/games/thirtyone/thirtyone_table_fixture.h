#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QString>
#include <functional>
#include <vector>

#include "app/TheDeck.h"
#include "cards/Block.h"
#include "games/common/TableFixture.h"
#include "games/thirtyone/ThirtyOneTable.h"

namespace vantrell_test {

inline const QString kThirtyOneKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\31");

// One phrase a seat said, as the table asked for it.
struct ThirtyOneSaid
{
    int seat = 0;
    int event = -1; // -1 for a text of the table's own
    int number = -1;
    QString text;
};

// What the score sheet showed when it came up.
struct ThirtyOneSheet
{
    bool losers[4] = {};
    int amounts[4] = {};
    int values[4] = {};
    bool listed[4] = {};
    bool offersQuit = false;
    bool closesItself = false;
};

// A frame with the real 31 table, instant waits and instant answers to every dialog.
class ThirtyOneTableTest : public TableTest
{
protected:
    ThirtyOneTableTest() : TableTest(kGameThirtyOne, kThirtyOneKey) {}

    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<CThirtyOneTable*>(&table);
        ThirtyOneTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        ui.chooseOpponents = [this](int count, int chosen[3]) {
            opponentCounts.push_back(count);
            for (int i = 0; i < count; ++i)
                chosen[i] = i + 3;
            return !cancelOpponents;
        };
        ui.showScoreSheet = [this] {
            const CThirtyOneEngine& e = m_table->Engine();
            ThirtyOneSheet sheet;
            for (int s = 0; s < 4; ++s) {
                sheet.losers[s] = e.IsLoser(s);
                sheet.amounts[s] = e.GetAmountLeft(s);
                sheet.values[s] = e.GetValue(s);
                sheet.listed[s] = e.IsActive(s) || e.IsJustOut(s);
            }
            const CMainFrame& f = *m_frame;
            sheet.offersQuit = ThirtyOneOffersQuitGame(e, f.m_remoteSeat, f.m_guest);
            sheet.closesItself = ThirtyOneSheetClosesItself(e, f.m_remoteSeat, f.m_guest);
            sheets.push_back(sheet);
            if (onScoreSheet)
                onScoreSheet();
            // "Quit Game" can be pressed only where the sheet shows it.
            return quitGame && sheet.offersQuit;
        };
        ui.showRulesReadOnly = [this](const ThirtyOneRules& r) {
            ++readOnlyRules;
            shownRules = r;
        };
        ui.editRules = [this](ThirtyOneRules& r) {
            ++editedRules;
            if (!rulesAnswer)
                return false;
            r = *rulesAnswer;
            return true;
        };
        ui.say = [this](int seat, int, int event, int, bool) {
            said.push_back({seat, event, -1, {}});
        };
        ui.sayNumber = [this](int seat, int, int event, int, int number) {
            said.push_back({seat, event, number, {}});
        };
        ui.sayText = [this](int seat, const QString& text, int) {
            said.push_back({seat, -1, -1, text});
        };
        ui.createBalloon = [](int, int) {};
        ui.deleteBalloons = [] {};
        ui.hideBalloon = [](int) {};
    }

    void SetRules(int startingPoints, int blitzOption = 0)
    {
        WriteRegDword(kThirtyOneKey, "StartingPoints", static_cast<uint32_t>(startingPoints));
        WriteRegDword(kThirtyOneKey, "BlitzOptions", static_cast<uint32_t>(blitzOption));
    }

    CThirtyOneEngine& Engine() { return m_table->Engine(); }

    // Client points of the stock and the discard pile.
    QPoint StockPoint() const
    {
        const CMainFrame& f = *m_frame;
        return QPoint(f.Scale().cardW * 3 / 2 + f.S(250), f.S(160) + f.Scale().cardH / 2);
    }
    QPoint PilePoint() const
    {
        const CMainFrame& f = *m_frame;
        return QPoint(f.Scale().cardW * 3 / 2 + f.S(170), f.S(160) + f.Scale().cardH / 2);
    }
    void Click(QPoint p) { m_frame->OnTableMousePress(Qt::LeftButton, p, p); }
    void PressButton() { m_frame->OnCommand(ID_PASS_BUTTON); }

    // The human's turn, from its pickup prompt: draws from the stock and discards the card
    // at hand position `discard` (from the right).
    void DrawAndDiscard(int discard = 0)
    {
        ASSERT_TRUE(m_frame->m_pickupMode);
        Click(StockPoint());
        ASSERT_TRUE(m_frame->m_pickMode);
        ClickCard(discard);
    }

    // Plays the human's turns (draw, discard the right-most card) until the game ends or
    // `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        for (int step = 0; step < maxSteps && f.GameKind() == kGameThirtyOne; ++step) {
            if (until && until())
                return;
            if (f.m_pickupMode)
                Click(StockPoint());
            else if (f.m_pickMode)
                ClickCard(0);
            else
                QCoreApplication::processEvents();
        }
    }

    // Lays out a hand as the test wants it, consistent in every card: the four hands, the
    // upcard alone on the pile and the rest of the deck as the stock, `next` drawn first.
    void Rig(const std::vector<std::vector<CCard>>& hands, CCard upcard,
             const std::vector<CCard>& next = {})
    {
        CThirtyOneEngine& e = Engine();
        bool used[52] = {};
        for (int s = 0; s < 4; ++s) {
            int flags[52] = {};
            for (const CCard& c : hands[static_cast<size_t>(s)]) {
                flags[c.Index()] = 1;
                used[c.Index()] = true;
            }
            e.SetHand(s, flags);
        }
        e.Clear();
        e.Push(upcard);
        used[upcard.Index()] = true;
        std::vector<CCard> stock(next);
        for (const CCard& c : next)
            used[c.Index()] = true;
        for (int i = 0; i < 52; ++i)
            if (!used[i])
                stock.push_back(CCard::FromIndex(i));
        CBlockWriter out;
        uint8_t ones[52], inStock[52] = {};
        std::fill(std::begin(ones), std::end(ones), uint8_t{1});
        for (const CCard& c : stock)
            inStock[c.Index()] = 1;
        out.PutBytes(ones, 52);
        out.PutBytes(inStock, 52);
        for (int i = 0; i < CDeck::kMaxOrder; ++i)
            out.PutCard(i < static_cast<int>(stock.size()) ? stock[static_cast<size_t>(i)]
                                                           : kEmptyCard);
        out.PutInt32(0);
        out.PutInt32(static_cast<int32_t>(stock.size()));
        out.PutInt32(52);
        out.PutInt32(1);
        CBlockReader in(out.Bytes());
        ASSERT_TRUE(theDeck().Load(in));
        m_frame->m_handCount = e.GetPlayer(0)->GetCardCount();
        m_frame->m_handLayout = m_frame->LayoutHand(0, m_frame->m_handCount);
    }

    // Plays to the human's next pickup before any knock, lays the hands out and knocks.
    void KnockWith(const std::vector<std::vector<CCard>>& hands,
                   CCard upcard = CCard(kClubs, kKing))
    {
        CMainFrame& f = *m_frame;
        PlayOn([&] { return f.m_pickupMode && !m_table->Knock().knocked; });
        ASSERT_TRUE(f.m_pickupMode);
        Rig(hands, upcard);
        PressButton();
    }

    // Every card exactly once among the hands, the pile and the stock.
    void ExpectEveryCardOnce()
    {
        CThirtyOneEngine& e = Engine();
        int seen[52] = {};
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < 52; ++i)
                seen[i] += e.GetPlayer(s)->HasCard(CCard::FromIndex(i));
        for (int i = 0; i < e.GetPileCount(); ++i)
            ++seen[e.GetAt(i).Index()];
        const CDeck& d = theDeck();
        for (int i = d.GetNext(); i < d.GetNext() + d.GetRemaining(); ++i)
            ++seen[d.GetOrderSlot(i).Index()];
        for (int i = 0; i < 52; ++i)
            EXPECT_EQ(seen[i], 1) << CCard::FromIndex(i).Index();
    }

    int CountSaid(int event) const
    {
        int n = 0;
        for (const ThirtyOneSaid& s : said)
            n += s.event == event;
        return n;
    }

    CThirtyOneTable* m_table = nullptr;
    int readOnlyRules = 0, editedRules = 0;
    bool cancelOpponents = false, quitGame = false;
    const ThirtyOneRules* rulesAnswer = nullptr;
    ThirtyOneRules shownRules;
    std::vector<int> opponentCounts;
    std::vector<ThirtyOneSheet> sheets;
    std::vector<ThirtyOneSaid> said;
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
