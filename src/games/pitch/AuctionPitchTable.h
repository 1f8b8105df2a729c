#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TrickTableFlow.h"
#include "games/pitch/PitchEngine.h"
#include "games/pitch/PitchRules.h"

// What the Auction Pitch table shows or asks beyond the shared table seam. Each has a
// working default; tests replace them with instant answers.
struct AuctionPitchTableUi : TableUi
{
    // The human's bid: 0 a pass, 1 to 4.
    std::function<int(int highBid, bool isDealer, const CPitchRules&)> askBid;
    std::function<void()> showScoreSheet;
    std::function<void(const CPitchRules&)> showRulesReadOnly;
};

// Rules read from and written to the "AuctionPitch" key.
CPitchRules ReadAuctionPitchRules();
void WriteAuctionPitchRules(const CPitchRules& rules);

// The Auction Pitch game on the main frame: the deal, the auction, the tricks, the score
// sheet, the game end, the multiplayer branches and the saved game.
class CAuctionPitchTable : public CTrickTable
{
public:
    explicit CAuctionPitchTable(CMainFrame& frame);

    AuctionPitchTableUi& Ui() { return m_ui; }
    CAuctionPitchEngine& Engine() { return m_engine; }
    const CPitchRules& Rules() const { return m_rules; }
    bool ShowAll() const { return m_showAll != 0; }
    // The second line of a seat panel ("Bid: 2   Score: 5").
    QString SeatPanelLine(int seat) const;

    // CGameTable hooks.
    void NewGame() override { NewAuctionPitchGame(); }
    void ChangeRules() override { ChangeAuctionPitchRules(); }
    void OnCardClick(int k) override { OnAuctionPitchCardClick(k); }
    bool IsCardPlayable(int k) override { return IsAuctionPitchCardPlayable(k); }
    void AutoMouse() override { AuctionPitchAutoMouse(0); }
    void DrawTable() override { DrawAuctionPitchTable(); }
    void DrawSeatPanel(int seat) override { DrawAuctionPitchSeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SaveAuctionPitchGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override
    {
        return ResumeAuctionPitchGame(file);
    }
    void EndGame() override { EndAuctionPitchGame(); }
    void OnRemoteCard(int seat, CCard card) override { OnAuctionPitchRemoteCard(seat, card); }
    void OnRemoteChoice(int seat, int value) override { OnAuctionPitchRemoteBid(seat, value); }
    void OnSeatLost(int seat) override { OnAuctionPitchSeatLost(seat); }
    const CPlayer* Player(int seat) const override { return m_engine.GetPlayer(seat); }

    void NewAuctionPitchGame();
    void NextAuctionPitchGame();
    void EndAuctionPitchGame();
    void ChangeAuctionPitchRules();
    void AuctionPitchBidding();
    void AuctionPitchPlayTricks();
    void OnAuctionPitchCardClick(int k);
    bool IsAuctionPitchCardPlayable(int k) const;
    void AuctionPitchAutoMouse(int);
    void OnAuctionPitchRemoteBid(int seat, int bid);
    void OnAuctionPitchRemoteCard(int seat, CCard card);
    void OnAuctionPitchSeatLost(int seat);
    void DrawAuctionPitchTable();
    void DrawAuctionPitchSeatPanels();
    void DrawAuctionPitchSeatPanel(int seat);
    void DrawAuctionPitchTrick();
    bool SaveAuctionPitchGame(CBlockWriter& out);
    bool ResumeAuctionPitchGame(const std::vector<uint8_t>& file);

private:
    void InstallDefaultUi();
    bool DealHand();
    void StartAuction();
    void AfterBid(int seat, int bid);
    void PassedOut();
    void AuctionOver();
    void EndOfHand();
    void EndOfGame(int winner);

    // The shared layer's hooks.
    void SendRulesToGuests() override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void OnTableEnded() override;
    void NextGame() override { NextAuctionPitchGame(); }
    void PlayTricks() override { AuctionPitchPlayTricks(); }
    bool IsLegalFor(int seat, CCard card) const override
    {
        return m_engine.IsLegalPlay(seat, card);
    }
    bool PlayCardFor(int seat, CCard card) override;
    CCard PlayComputerCard(int seat) override;
    bool EndOfTrick() override;
    QPoint TrickSpot(int seat) const override;
    void DrawTrick() override { DrawAuctionPitchTrick(); }
    void DrawSeatPanels() override { DrawAuctionPitchSeatPanels(); }
    void HumanAutoMouse() override { AuctionPitchAutoMouse(0); }
    QString YourTurnText() const override { return QStringLiteral("Select a card to play."); }
    QString WaitingForText(int seat) const override
    {
        return QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to play.");
    }

    AuctionPitchTableUi m_ui;
    CAuctionPitchEngine m_engine;
    CPitchRules m_rules;
    int32_t m_showAll = 0;
    // The human's bid dialog is up: the auction waits for the human.
    bool m_askingBid = false;
    QRect m_panelText[4];
};
