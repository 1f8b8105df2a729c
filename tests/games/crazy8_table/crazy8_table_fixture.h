#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "app/TheDeck.h"
#include "characters/Phrases.h"
#include "frame/Commands.h"
#include "games/common/TableFixture.h"
#include "games/common/TestCards.h"
#include "games/crazy8/Crazy8Table.h"
#include "platform/Waits.h"

namespace vantrell_test {

inline const QString kCrazy8Key = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Crazy8");

// Cards from a space-separated list: "9H 3H 8S".
inline std::vector<CCard> Cards(const std::string& text)
{
    std::vector<CCard> cards;
    for (size_t i = 0; i + 1 < text.size(); i += 3)
        cards.push_back(Card(text.c_str() + i));
    return cards;
}

// A frame with the real Crazy 8's table, instant waits and instant answers to every dialog.
class Crazy8TableTest : public TableTest
{
protected:
    Crazy8TableTest() : TableTest(kGameCrazy8, kCrazy8Key) {}

    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<CCrazy8Table*>(&table);
        Crazy8TableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        ui.chooseSeats = [this](const QString& title, int required, int maximum, int chosen[3]) {
            seatTitle = title;
            seatRange = {required, maximum};
            for (int i = 0; i < 3; ++i)
                chosen[i] = i < opponents ? i + 3 : -1;
            return opponents >= 0;
        };
        ui.createBalloonAt = [this](int seat, int, int position) {
            balloonPlaces.push_back({seat, position});
        };
        ui.say = [this](int seat, int, int event, int, bool) { said.push_back({seat, event}); };
        ui.hideBalloon = [](int) {};
        ui.deleteBalloons = [] {};
        ui.showScoreSheet = [this] {
            ++scoreSheets;
            if (onScoreSheet)
                onScoreSheet();
        };
        ui.showRulesReadOnly = [this](const Crazy8Rules&) { ++readOnlyRules; };
        ui.chooseSuit = [this] {
            ++suitAsks;
            return suitAnswer;
        };
    }

    CCrazy8Engine& Engine() { return m_table->Engine(); }

    void SetRules(int winningScore, int drawTwo = 0, int skipNext = 0, int changeDirections = 0,
                  int onlyDrawOne = 0)
    {
        WriteRegDword(kCrazy8Key, "WinningScore", static_cast<uint32_t>(winningScore));
        WriteRegDword(kCrazy8Key, "DrawTwo", static_cast<uint32_t>(drawTwo));
        WriteRegDword(kCrazy8Key, "SkipNext", static_cast<uint32_t>(skipNext));
        WriteRegDword(kCrazy8Key, "ChangeDirections", static_cast<uint32_t>(changeDirections));
        WriteRegDword(kCrazy8Key, "OnlyDrawOne", static_cast<uint32_t>(onlyDrawOne));
    }

    // The position from the right of the first card of the human's hand the engine
    // allows, -1 when none.
    int PlayableCard()
    {
        for (int k = 0; k < m_frame->m_handCount; ++k)
            if (Engine().IsPlayable(m_table->HumanCardAt(k)))
                return k;
        return -1;
    }

    QPoint DeckPoint() const
    {
        const CMainFrame& f = *m_frame;
        return QPoint(f.S(260) + f.Scale().cardW + 5, f.S(160) + 5);
    }

    void ClickDeck()
    {
        const QPoint p = DeckPoint();
        m_frame->OnTableMousePress(Qt::LeftButton, p, p);
    }

    // One move of the human: a playable card, else a draw.
    void HumanMove()
    {
        const int k = PlayableCard();
        if (k >= 0)
            ClickCard(k);
        else
            ClickDeck();
    }

    // Plays on until the game ends or `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        for (int step = 0; step < maxSteps && f.GameKind() == kGameCrazy8; ++step) {
            if (until && until())
                return;
            if (f.m_pickMode)
                HumanMove();
            else
                QCoreApplication::processEvents();
        }
    }

    // A hand laid out at will on the running table: the seats' cards, the pile's top and the
    // suit to follow, the stock from its next card on; every other card lies under the top
    // of the pile, so the 52 stay whole. Then the seat to act takes its turn.
    struct Layout
    {
        std::vector<std::vector<CCard>> hands;
        CCard top;
        int suit = -1;
        std::vector<CCard> stock;
    };
    void Rig(const Layout& layout, int seatToAct, int passes = 0)
    {
        CMainFrame& f = *m_frame;
        CCrazy8Engine& e = Engine();
        f.m_pickMode = false;
        f.m_waitRemotePlay = false;
        e.DealUnseen(0);
        bool used[52] = {};
        for (size_t s = 0; s < layout.hands.size(); ++s) {
            int flags[52] = {};
            for (CCard c : layout.hands[s])
                flags[c.Index()] = 1, used[c.Index()] = true;
            e.SetHand(static_cast<int>(s), flags);
        }
        used[layout.top.Index()] = true;
        for (CCard c : layout.stock)
            used[c.Index()] = true;
        for (int i = 0; i < 52; ++i)
            if (!used[i])
                e.PlayToPile(CCard::FromIndex(i));
        e.PlayToPile(layout.top);
        e.SetCurrentSuit(layout.suit >= 0 ? layout.suit : layout.top.suit);
        // The stock as a deck block: every card once, these in the stock from slot 0.
        CBlockWriter deck;
        uint8_t composition[52], inStock[52] = {};
        std::fill(std::begin(composition), std::end(composition), 1);
        for (CCard c : layout.stock)
            inStock[c.Index()] = 1;
        deck.PutBytes(composition, 52);
        deck.PutBytes(inStock, 52);
        for (int slot = 0; slot < CDeck::kMaxOrder; ++slot)
            deck.PutCard(slot < static_cast<int>(layout.stock.size())
                             ? layout.stock[static_cast<size_t>(slot)]
                             : kEmptyCard);
        for (int v : {0, static_cast<int>(layout.stock.size()), 52, 1})
            deck.PutInt32(v);
        CBlockReader in(deck.Bytes());
        EXPECT_TRUE(theDeck().Load(in));
        f.m_currentSeat = seatToAct;
        f.m_passes = passes;
        m_table->DrawCrazy8Table();
        m_table->Crazy8PlayTurns();
    }

    bool Said(int seat, int event) const
    {
        return std::find(said.begin(), said.end(), std::make_pair(seat, event)) != said.end();
    }

    CCrazy8Table* m_table = nullptr;
    int opponents = 3;
    int scoreSheets = 0, readOnlyRules = 0, suitAsks = 0;
    int suitAnswer = kHearts;
    QString seatTitle;
    std::pair<int, int> seatRange{-1, -1};
    std::vector<std::pair<int, int>> balloonPlaces;
    std::vector<std::pair<int, int>> said; // seat, phrase event
    std::function<void()> onScoreSheet;
};

} // namespace vantrell_test
