#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TrickTableFlow.h"
#include "games/ohhell/OhHellEngine.h"
#include "games/ohhell/OhHellRules.h"

// What the Oh Hell table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct OhHellTableUi : TableUi
{
    // The human's bid for a hand of this many cards (0..cardsPerHand).
    std::function<int(int cardsPerHand)> chooseBid;
    std::function<void(CCard turned)> showTrumpCard;
    std::function<void()> showScoreSheet;
    std::function<void(const COhHellRules&)> showRulesReadOnly;
    // The seat's bid phrase with the number in it, spoken.
    std::function<void(int seat, int character, int bid)> sayBid;
};

// Rules read from and written to the "OhHell" key, brought into range.
COhHellRules ReadOhHellRules();
void WriteOhHellRules(const COhHellRules& rules);

// The Oh Hell game on the main frame: the deal and trump, the bids, the tricks, the score
// sheet, the game end, the multiplayer branches and the saved game.
class COhHellTable : public CTrickTable
{
public:
    explicit COhHellTable(CMainFrame& frame);

    OhHellTableUi& Ui() { return m_ui; }
    COhHellEngine& Engine() { return m_engine; }
    const COhHellRules& Rules() const { return m_rules; }
    bool HandOver() const { return m_handOver != 0; }
    CCard TurnedCard() const { return m_turned; }

    // CGameTable hooks.
    void NewGame() override { NewOhHellGame(); }
    void ChangeRules() override { ChangeOhHellRules(); }
    void OnCardClick(int k) override { OnOhHellCardClick(k); }
    bool IsCardPlayable(int k) override { return IsOhHellCardPlayable(k); }
    void AutoMouse() override { OhHellAutoMouse(); }
    void DrawTable() override { DrawOhHellTable(); }
    void DrawSeatPanel(int seat) override { DrawOhHellSeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SaveOhHellGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumeOhHellGame(file); }
    void EndGame() override { EndOhHellGame(); }
    void OnRemoteCard(int seat, CCard card) override { OnOhHellRemoteCard(seat, card); }
    void OnRemoteChoice(int seat, int value) override { OnOhHellRemoteBid(seat, value); }
    void OnSeatLost(int seat) override { OnOhHellSeatLost(seat); }
    const CPlayer* Player(int seat) const override { return m_engine.GetPlayer(seat); }

    void NewOhHellGame();
    void NextOhHellGame();
    void EndOhHellGame();
    void ChangeOhHellRules();
    void OhHellBidding();
    void OnOhHellRemoteBid(int seat, int bid);
    void OhHellPlayTricks();
    void OnOhHellCardClick(int k);
    bool IsOhHellCardPlayable(int k) const;
    void OnOhHellRemoteCard(int seat, CCard card);
    void OnOhHellSeatLost(int seat);
    void OhHellAutoMouse();
    void DrawOhHellTable();
    void DrawOhHellSeatPanels();
    void DrawOhHellSeatPanel(int seat);
    void DrawOhHellTrick();
    bool SaveOhHellGame(CBlockWriter& out);
    bool ResumeOhHellGame(const std::vector<uint8_t>& file);

private:
    void InstallDefaultUi();
    void StartHand();
    bool DealHand();
    void AnnounceTrump();
    bool TakeBid(int seat, int bid);
    void EndOfHand();
    void EndOfGame(int winner);

    // The shared layer's hooks.
    void SendRulesToGuests() override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void OnTableEnded() override;
    void NextGame() override { NextOhHellGame(); }
    void PlayTricks() override { OhHellPlayTricks(); }
    bool IsLegalFor(int seat, CCard card) const override
    {
        return m_engine.IsLegalPlay(seat, card);
    }
    bool PlayCardFor(int seat, CCard card) override;
    CCard PlayComputerCard(int seat) override;
    bool EndOfTrick() override;
    QPoint TrickSpot(int seat) const override;
    void DrawTrick() override { DrawOhHellTrick(); }
    void DrawSeatPanels() override { DrawOhHellSeatPanels(); }
    void HumanAutoMouse() override { OhHellAutoMouse(); }
    QString YourTurnText() const override { return QStringLiteral("Select a card to play."); }
    QString WaitingForText(int seat) const override
    {
        return QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to play a card.");
    }

    OhHellTableUi m_ui;
    COhHellEngine m_engine;
    COhHellRules m_rules;
    CCard m_turned;
    int32_t m_handOver = 0;
    // The human's bid dialog is up: the table waits for the human in the bidding.
    bool m_humanBidding = false;
    QRect m_panelText[4];
};
