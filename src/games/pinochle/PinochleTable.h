#pragma once

#include <QRect>
#include <QString>
#include <functional>
#include <vector>

#include "frame/TableUi.h"
#include "games/common/TableBase.h"
#include "games/pinochle/PinochleEngine.h"
#include "games/pinochle/PinochleRules.h"

// What the Pinochle table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct PinochleTableUi : TableUi
{
    // The human's partner (one character). False: Cancel.
    std::function<bool(int& partner)> choosePartner;
    // `count` opponents, the partner left out. False: Cancel.
    std::function<bool(int count, int excluded, int chosen[3])> choosePinochleOpponents;
    // The human's bid: 0 for a pass.
    std::function<int(int highBid, int gameType)> askBid;
    // The human names trump: a suit 0..3.
    std::function<int()> askTrump;
    // A bid in the seat's balloon with the spoken number; withPhrase: the bid phrase of
    // the character, else the bare number.
    std::function<void(int seat, int character, int bid, bool withPhrase)> sayBid;
    std::function<void()> showScoreSheet;
    std::function<void(const PinochleRules&)> showRulesReadOnly;
};

// Rules read from and written to the "Pinochle" key, brought into range.
PinochleRules ReadPinochleRules();
void WritePinochleRules(const PinochleRules& rules);

// The cards of a Pinochle hand from left to right as they are painted: clubs, diamonds,
// spades, hearts; ace, ten, king, queen, jack, nine; each copy once.
std::vector<CCard> PinochleHandOrder(const CPinochlePlayer& player, bool dealt);

// The Pinochle game on the main frame: the auction, trump and meld, the tricks, the
// score sheet, the game end, the multiplayer branches and the saved game.
class CPinochleTable : public CTableBase
{
public:
    explicit CPinochleTable(CMainFrame& frame);

    PinochleTableUi& Ui() { return m_ui; }
    CPinochleEngine& Engine() { return m_engine; }
    const PinochleRules& Rules() const { return m_rules; }
    int Goal() const { return m_goal; }
    bool ShowHands() const { return m_showHands != 0; }
    bool InAuction() const { return m_inAuction != 0; }
    // The card at hand index k of the human's hand (from the right; empty beyond it).
    CCard HumanCardAt(int k) const;

    // The seats, as the engine holds them.
    bool HasSeats() const override { return m_engine.HasPlayers(); }
    std::string SeatPlayerName(int seat) const override;
    int SeatCharacter(int seat) const override;
    int SeatPlayerId(int seat) const override;

    // CGameTable hooks.
    void NewGame() override { NewPinochleGame(); }
    void ChangeRules() override { ChangePinochleRules(); }
    void OnCardClick(int k) override { OnPinochleCardClick(k); }
    bool IsCardPlayable(int k) override { return IsPinochleCardPlayable(k); }
    void AutoMouse() override { PinochleAutoMouse(0); }
    void DrawTable() override { DrawPinochleTable(); }
    void DrawSeatPanel(int seat) override { DrawPinochleSeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SavePinochleGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumePinochleGame(file); }
    void EndGame() override { EndPinochleGame(); }
    void OnRemoteCard(int seat, CCard card) override { OnPinochleRemoteCard(seat, card); }
    void OnRemoteChoice(int seat, int value) override { OnPinochleRemoteBid(seat, value); }
    void OnSeatLost(int seat) override { OnPinochleSeatLost(seat); }

    void NewPinochleGame();
    void NextPinochleGame();
    void EndPinochleGame();
    void ChangePinochleRules();
    void PinochleBidding();
    void PinochleTrumpAndMeld();
    void PinochlePlayTricks();
    void OnPinochleCardClick(int k);
    bool IsPinochleCardPlayable(int k) const;
    void PinochleAutoMouse(int);
    void OnPinochleRemoteBid(int seat, int bid);
    void OnPinochleRemoteCard(int seat, CCard card);
    void OnPinochleSeatLost(int seat);
    void DrawPinochleTable();
    void DrawPinochleHand(int seat, bool showDealt, bool meldView, int firstSuit);
    void DrawPinochleSeatPanels();
    void DrawPinochleSeatPanel(int seat);
    void DrawPinochleTrick();
    void DrawPinochleMelds();
    bool SavePinochleGame(CBlockWriter& out);
    bool ResumePinochleGame(const std::vector<uint8_t>& file);

protected:
    void SetSeatPlayerId(int seat, int id) override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void OnTableEnded() override;
    void NextGame() override { NextPinochleGame(); }
    void SendRulesToGuests() override;

private:
    void InstallDefaultUi();
    // The deal of every hand (network included); false when the game ended meanwhile.
    bool DealHand();
    void StartAuction();
    void AnnounceBid(int seat, int bid, bool alwaysPhrase);
    void AskHumanTrump();
    void AfterCard(int seat, double fromX, double fromY, CCard card);
    void EndOfHand();
    void EndOfGame(int team);
    void ShowAllHands();
    // The human's card is awaited: the hand laid out, pick mode on, the pointer placed.
    void StartHumanTurn();

    PinochleTableUi m_ui;
    CPinochleEngine m_engine;
    PinochleRules m_rules;
    int32_t m_goal = 1000;
    int32_t m_showHands = 0;
    int32_t m_inAuction = 0;
    // The human's bid is being asked: the auction may be saved there.
    bool m_askingBid = false;
    QRect m_panelText[4];
};
