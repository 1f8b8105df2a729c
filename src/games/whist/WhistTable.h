#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TrickTableFlow.h"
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
class CWhistTable : public CTrickTable
{
public:
    explicit CWhistTable(CMainFrame& frame);

    WhistTableUi& Ui() { return m_ui; }
    CWhistEngine& Engine() { return m_engine; }
    const WhistRules& Rules() const { return m_rules; }
    bool HandOver() const { return m_handOver != 0; }
    CCard TrumpCard() const { return m_trumpCard; }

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
    const CPlayer* Player(int seat) const override { return m_engine.GetPlayer(seat); }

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
    void InstallDefaultUi();
    // Deals (or on a guest receives) a hand with its trump card.
    bool DealHand(bool withStatus);
    void AnnounceTrump();
    void StartFirstTrick();
    void EndOfHand();
    void EndOfGame(int winner);

    // The shared layer's hooks.
    void SendRulesToGuests() override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void OnTableEnded() override { m_handOver = 0; }
    void NextGame() override { NextWhistGame(); }
    void PlayTricks() override { WhistPlayTricks(); }
    bool IsLegalFor(int seat, CCard card) const override
    {
        return m_engine.IsLegalPlay(seat, card);
    }
    bool PlayCardFor(int seat, CCard card) override { return m_engine.PlayCard(seat, card); }
    CCard PlayComputerCard(int seat) override;
    bool EndOfTrick() override;
    QPoint TrickSpot(int seat) const override;
    void DrawTrick() override { DrawWhistTrick(); }
    void DrawSeatPanels() override { DrawWhistSeatPanels(); }
    void HumanAutoMouse() override { WhistAutoMouse(0); }
    QString YourTurnText() const override { return QStringLiteral("Select a card to play."); }
    QString WaitingForText(int seat) const override
    {
        return QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to play a card.");
    }

    WhistTableUi m_ui;
    CWhistEngine m_engine;
    WhistRules m_rules;
    int32_t m_handOver = 0;
    CCard m_trumpCard;
    QRect m_panelText[4];
};
