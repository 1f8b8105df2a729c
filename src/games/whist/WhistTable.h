#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/GameTable.h"
#include "frame/TableUi.h"
#include "games/whist/WhistEngine.h"
#include "games/whist/WhistRules.h"

// What the Whist table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct WhistTableUi : TableUi
{
    // Exactly `count` characters, never `excluded`, under the dialog's title. False: Cancel.
    std::function<bool(const QString& title, int count, int excluded, int chosen[3])>
        chooseCharacters;
    std::function<void(CCard trumpCard)> showTrumpCard;
    std::function<void()> showScoreSheet;
    std::function<void(const WhistRules&)> showRulesReadOnly;
};

// Rules read from and written to the "Whist" key, brought into range.
WhistRules ReadWhistRules();
void WriteWhistRules(const WhistRules& rules);

// The Whist game on the main frame: the deal with its trump card, the tricks, the score
// sheet, the game end, the multiplayer branches and the saved game.
class CWhistTable : public CGameTable
{
public:
    explicit CWhistTable(CMainFrame& frame);

    WhistTableUi& Ui() { return m_ui; }
    CWhistEngine& Engine() { return m_engine; }
    const WhistRules& Rules() const { return m_rules; }
    bool HandOver() const { return m_handOver != 0; }
    CCard TrumpCard() const { return m_trumpCard; }
    // The card at hand position k of the human's hand (empty beyond the hand).
    CCard HumanCardAt(int k) const;

    // CGameTable hooks.
    void NewGame() override { NewWhistGame(); }
    void ChangeRules() override { ChangeWhistRules(); }
    void OnCardClick(int k) override { OnWhistCardClick(k); }
    bool IsCardPlayable(int k) override { return IsWhistCardPlayable(k); }
    void AutoMouse() override { WhistAutoMouse(0); }
    void DrawTable() override { DrawWhistTable(); }
    void DrawSeatPanel(int seat) override { DrawWhistSeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SaveWhistGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumeWhistGame(file); }
    void EndGame() override { EndWhistGame(); }
    void OnRemoteCard(int seat, CCard card) override { OnWhistRemoteCard(seat, card); }
    void OnSeatLost(int seat) override { OnWhistSeatLost(seat); }

    void NewWhistGame();
    void NextWhistGame();
    void EndWhistGame();
    void ChangeWhistRules();
    void WhistPlayTricks();
    void OnWhistCardClick(int k);
    void OnWhistRemoteCard(int seat, CCard card);
    void OnWhistSeatLost(int seat);
    bool IsWhistCardPlayable(int k) const;
    void WhistAutoMouse(int);
    void DrawWhistTable();
    void DrawWhistSeatPanels();
    void DrawWhistSeatPanel(int seat);
    void DrawWhistTrick();
    bool SaveWhistGame(CBlockWriter& out);
    bool ResumeWhistGame(const std::vector<uint8_t>& file);

private:
    bool Running() const;
    void InstallDefaultUi();
    bool ChooseSeats(SeatRecord seats[4]);
    bool StartTable(const SeatRecord seats[4]);
    // Deals (or on a guest receives) a hand with its trump card.
    bool DealHand(bool withStatus);
    void AnnounceTrump();
    void AfterCard(int seat, double fromX, double fromY, CCard card);
    void EndOfHand();
    void EndOfGame(int winner);
    QString SeatName(int seat) const;
    bool NetworkFailed(int type);

    WhistTableUi m_ui;
    CWhistEngine m_engine;
    WhistRules m_rules;
    int32_t m_handOver = 0;
    CCard m_trumpCard;
    QRect m_panelText[4];
};
