#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>
#include <functional>
#include <string>
#include <vector>

#include "app/TheDeck.h"
#include "characters/Phrases.h"
#include "frame/Commands.h"
#include "frame/SavedGame.h"
#include "games/common/TableFixture.h"
#include "games/cribbage/CribbageRules.h"
#include "games/cribbage/CribbageTable.h"

namespace vantrell_test {

inline const QString kCribbageKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Cribbage");

// "5H", "TC", "AS": rank then suit, as the tests spell cards.
inline CCard Crd(const char* text)
{
    const std::string ranks = "23456789TJQKA";
    const std::string suits = "CDSH";
    return CCard(static_cast<int>(suits.find(text[1])), static_cast<int>(ranks.find(text[0])));
}

// A frame with the real Cribbage table, instant waits and instant answers to every dialog.
class CribbageTableTest : public TableTest
{
protected:
    CribbageTableTest() : TableTest(kGameCribbage, kCribbageKey) {}

    void InstallGameUi(CGameTable& table) override
    {
        m_table = static_cast<CCribbageTable*>(&table);
        CribbageTableUi& ui = m_table->Ui();
        InstallInstantUi(ui);
        ui.showCount = [this](const CribbageCountView& view) {
            counts.push_back(view);
            if (onCount)
                onCount(view);
        };
        ui.showRulesReadOnly = [this](const CribbageRules& rules) {
            ++readOnlyRules;
            shownRules = rules;
        };
        ui.say = [this](int seat, int, int event, int, bool) {
            said.push_back(event);
            saidBy.push_back(seat);
        };
        ui.sayText = [this](const QString& text) { balloonTexts.push_back(text); };
        ui.speakNumber = [](int, int) {};
    }

    void SetRules(int board, int length)
    {
        WriteRegDword(kCribbageKey, "BoardOption", static_cast<uint32_t>(board));
        WriteRegDword(kCribbageKey, "CribbageOptions", static_cast<uint32_t>(length));
    }

    int Said(int event) const
    {
        return static_cast<int>(std::count(said.begin(), said.end(), event));
    }
    int Messages(const QString& text) const
    {
        return static_cast<int>(std::count(messages.begin(), messages.end(), text));
    }

    // Clicks the first card of the human's hand that fits the count; false when none.
    bool ClickPlayableCard()
    {
        CMainFrame& f = *m_frame;
        for (int k = 0; k < f.m_handCount; ++k)
            if (m_table->IsCribbageCardPlayable(k)) {
                ClickCard(k);
                return true;
            }
        return false;
    }

    // Raises the human's cards k0 and k1 and presses "ToCrib".
    std::vector<CCard> CribCards(int k0 = 0, int k1 = 5)
    {
        CMainFrame& f = *m_frame;
        std::vector<CCard> cards;
        for (int k : {k0, k1}) {
            cards.push_back(m_table->HumanCardAt(k));
            ClickCard(k);
        }
        EXPECT_TRUE(f.PassButton()->isEnabled());
        f.PassButton()->click();
        return cards;
    }

    // Plays on (the human's crib cards and pegging) until the game ends or `until` says stop.
    void PlayOn(const std::function<bool()>& until = {}, int maxSteps = 20000)
    {
        CMainFrame& f = *m_frame;
        for (int step = 0; step < maxSteps && f.GameKind() == kGameCribbage; ++step) {
            if (until && until())
                return;
            if (f.m_passMode)
                CribCards();
            else if (f.m_pickMode)
                ASSERT_TRUE(ClickPlayableCard());
            else
                QCoreApplication::processEvents();
        }
    }

    // A table saved at the human's pegging turn, built from named cards: each player's four
    // pegging cards, the crib, the starter, and the cards already pegged in this sequence
    // (played alternately from the non-dealer). Scores are set as given.
    struct Position
    {
        std::vector<const char*> human, opponent, crib;
        const char* starter = "2D";
        int dealer = 1;
        std::vector<const char*> pegged; // alternately, non-dealer first
        int scores[2] = {0, 0};
        int gameLength = 0;
        int current = 0;
        enum Phase
        {
            Pick,
            Loop,
            Pass
        } phase = Pick;
        // Cards pegged in earlier sequences of this hand, by player.
        std::vector<const char*> humanGone, opponentGone;
        // Crib selection: the card the cut will turn up (the only card left in the stock).
        const char* cut = nullptr;
        int selected[2] = {-1, -1};
    };

    std::vector<uint8_t> SavedPosition(const Position& pos)
    {
        CMainFrame& f = *m_frame;
        CRandom random(5);
        CDeck deck(random);
        CCribbageEngine e(deck, random);
        SeatRecord seats[4] = {f.m_localPlayer, {"", 3, 3}, {"", -1, -1}, {"", -1, -1}};
        e.SetupPlayers(seats);
        // Every card is placed by hand; the stock is filled with the others at the end.
        deck.Shuffle();
        while (deck.GetRemaining() > 0)
            deck.DrawCard();
        e.SetGameLength(pos.gameLength);
        e.ClearHand(pos.dealer);
        int flags[2][52] = {};
        const std::vector<const char*>* held[2] = {&pos.human, &pos.opponent};
        for (int p = 0; p < 2; ++p)
            for (const char* c : *held[p])
                flags[p][Crd(c).Index()] = 1;
        // Pegged cards were dealt to whoever played them.
        for (size_t i = 0; i < pos.pegged.size(); ++i) {
            const int p = (1 - pos.dealer + static_cast<int>(i)) % 2;
            flags[p][Crd(pos.pegged[i]).Index()] = 1;
        }
        for (const char* c : pos.humanGone)
            flags[0][Crd(c).Index()] = 1;
        for (const char* c : pos.opponentGone)
            flags[1][Crd(c).Index()] = 1;
        // In the crib selection only the opponent's two cards are in.
        const bool pass = pos.phase == Position::Pass;
        for (size_t i = 0; i < pos.crib.size(); ++i)
            flags[i < 2 && !pass ? 0 : 1][Crd(pos.crib[i]).Index()] = 1;
        e.SetHand(0, flags[0]);
        e.SetHand(1, flags[1]);
        for (size_t i = 0; i < pos.crib.size(); ++i)
            EXPECT_TRUE(e.DiscardToCrib(i < 2 && !pass ? 0 : 1, Crd(pos.crib[i])));
        for (const char* c : pos.humanGone)
            e.GetHand(0)->PlayCard(Crd(c));
        for (const char* c : pos.opponentGone)
            e.GetHand(1)->PlayCard(Crd(c));
        // The stock holds the rest, so that every card of the deck is somewhere.
        bool used[52] = {};
        used[Crd(pass ? pos.cut : pos.starter).Index()] = true;
        const CPlayer* places[3] = {e.GetHand(0), e.GetHand(1), &e.GetCrib()};
        for (const CPlayer* p : places)
            for (int i = 0; i < 52; ++i)
                used[i] = used[i] || p->HasCard(CCard::FromIndex(i)) ||
                          p->GetPlayedCount(CCard::FromIndex(i));
        for (int i = 0; i < 52; ++i) {
            if (!used[i]) {
                EXPECT_TRUE(deck.ReturnToTop(CCard::FromIndex(i)));
            }
        }
        if (pass)
            EXPECT_TRUE(deck.ReturnToTop(Crd(pos.cut)));
        else
            e.SetStarter(Crd(pos.starter));
        e.ResetSequence();
        for (size_t i = 0; i < pos.pegged.size(); ++i)
            EXPECT_TRUE(e.PlayCard((1 - pos.dealer + static_cast<int>(i)) % 2, Crd(pos.pegged[i])));
        e.ResetScores();
        e.AddScore(0, pos.scores[0]);
        e.AddScore(1, pos.scores[1]);

        CBlockWriter out;
        WriteSavedGameHeader(out, kGameCribbage);
        e.Save(out);
        CommonTableBlock common = f.MakeCommonBlock();
        common.pickMode = pos.phase == Position::Pick ? 1 : 0;
        common.passMode = pass ? 1 : 0;
        common.currentSeat = pos.current;
        common.dealer = pos.dealer;
        common.selectedCount = 0;
        for (int32_t& s : common.selected)
            s = 0;
        for (int k : pos.selected)
            if (k >= 0) {
                common.selected[k] = 1;
                ++common.selectedCount;
            }
        WriteCommonBlock(out, common);
        for (int32_t v : {pos.scores[0], 0, pos.scores[1], 0, 0, pos.gameLength})
            out.PutInt32(v);
        return out.Bytes();
    }

    // Clicks the human's card by name.
    void ClickNamed(const char* name)
    {
        for (int k = 0; k < m_frame->m_handCount; ++k)
            if (m_table->HumanCardAt(k) == Crd(name)) {
                ClickCard(k);
                return;
            }
        ADD_FAILURE() << "no " << name << " in the hand";
    }

    CCribbageTable* m_table = nullptr;
    int readOnlyRules = 0;
    CribbageRules shownRules;
    std::vector<CribbageCountView> counts;
    std::vector<int> said, saidBy;
    std::vector<QString> balloonTexts;
    std::function<void(const CribbageCountView&)> onCount;
};

} // namespace vantrell_test
