#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TrickTableFlow.h"
#include "games/euchre/EuchreEngine.h"
#include "games/euchre/EuchreRules.h"

// What the Euchre table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct EuchreTableUi : TableUi
{
    // The bidding questions: Yes or No, No the default.
    std::function<int(const QString&)> askBid;
    // The suit chooser of the second round: a suit other than excluded, or -1 for "Pass".
    std::function<int(int excludedSuit)> chooseTrump;
    // Exactly `count` characters, never `excluded` (the partner already chosen), in
    // selection order, under the given title. False: Cancel.
    std::function<bool(const QString& title, int count, int excluded, int chosen[3])>
        chooseCharacters;
    std::function<void()> showScoreSheet;
    std::function<void(const EuchreRules&)> showRulesReadOnly;
};

// Rules read from and written to the "Euchre" key, brought into range.
EuchreRules ReadEuchreRules();
void WriteEuchreRules(const EuchreRules& rules);

// The Euchre game on the main frame: the deal, both bidding rounds, the dealer's swap,
// the tricks, the score sheet, the game end, the multiplayer branches and the saved game.
class CEuchreTable : public CTrickTable
{
public:
    explicit CEuchreTable(CMainFrame& frame);

    EuchreTableUi& Ui() { return m_ui; }
    CEuchreEngine& Engine() { return m_engine; }
    const EuchreRules& Rules() const { return m_rules; }
    bool ShowAll() const { return m_showAll != 0; }
    bool TurnedUp() const { return m_turnedUp != 0; }

    // CGameTable hooks.
    void NewGame() override { NewEuchreGame(); }
    void ChangeRules() override { ChangeEuchreRules(); }
    void OnCardClick(int k) override { OnEuchreCardClick(k); }
    bool IsCardPlayable(int k) override { return IsEuchreCardPlayable(k); }
    void OnPassButton() override { OnEuchrePassButton(); }
    void AutoMouse() override { EuchreAutoMouse(); }
    void DrawTable() override { DrawEuchreTable(); }
    void DrawSeatPanel(int seat) override { DrawEuchreSeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SaveEuchreGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumeEuchreGame(file); }
    void EndGame() override { EndEuchreGame(); }
    void OnRemoteCard(int seat, CCard card) override { OnEuchreRemoteCard(seat, card); }
    void OnRemoteChoice(int seat, int value) override { OnEuchreRemoteBid(seat, value, -1); }
    void OnRemoteChoicePair(int seat, int value, int second) override
    {
        OnEuchreRemoteBid(seat, value, second);
    }
    void OnSeatLost(int seat) override { OnEuchreSeatLost(seat); }
    // The dealer's swap is the dealer's move whoever leads.
    int AwaitedRemoteSeat() const override;
    const CPlayer* Player(int seat) const override { return m_engine.GetPlayer(seat); }
    // Once trump is made the bowers head the trump suit.
    std::vector<CCard> HumanDisplayOrder() const override;

    void NewEuchreGame();
    void NextEuchreGame();
    void EndEuchreGame();
    void ChangeEuchreRules();
    void EuchreBidRound1();
    void EuchreBidRound2();
    void EuchrePlayTricks();
    void OnEuchrePassButton();
    void OnEuchreCardClick(int k);
    bool IsEuchreCardPlayable(int k) const;
    void OnEuchreRemoteBid(int seat, int bid, int suit);
    void OnEuchreRemoteCard(int seat, CCard card);
    void OnEuchreSeatLost(int seat);
    void EuchreAutoMouse();
    void DrawEuchreTable();
    void DrawEuchreTrick();
    void DrawEuchreSeatPanels();
    void DrawEuchreSeatPanel(int seat);
    bool SaveEuchreGame(CBlockWriter& out);
    bool ResumeEuchreGame(const std::vector<uint8_t>& file);

private:
    void InstallDefaultUi();
    // Deals (or receives) a hand with the current dealer; false when the game ended.
    bool DealStep();
    // A new deal with the next dealer and the first round of its bidding.
    void NextDeal();
    void StartBidding();
    // The phrase of a bid in the seat's balloon; false when the window is closing.
    bool AnnounceBid(int seat, int bid, int suit, bool secondRound);
    bool AskHumanBid(int bidsMade, int& bid, int& suit);
    // A guest reads the bid of seat s from the coordinator; false when the table ended.
    bool ReceiveBid(int seat, bool secondRound, int& bid, int& suit);
    bool ValidBid(int bid, int suit, bool secondRound) const;
    void RecordBid(int seat, int bid, int suit, bool secondRound);
    void PassedOut();
    // Trump is made: the first leader, the display suits and the dealer's swap.
    void StartPlay();
    // The dealer's discard is known: the turned card joins the dealer's hand.
    void FinishSwap(CCard discard);
    void BeginTricks();
    void EndOfHand();
    void EndOfGame(int winner);
    void DrawEuchreHands();

    // The shared layer's hooks.
    void SendRulesToGuests() override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void OnTableEnded() override;
    void NextGame() override { NextEuchreGame(); }
    void PlayTricks() override { EuchrePlayTricks(); }
    bool IsLegalFor(int seat, CCard card) const override
    {
        return m_engine.IsLegalPlay(seat, card);
    }
    bool PlayCardFor(int seat, CCard card) override { return m_engine.PlayCard(seat, card); }
    CCard PlayComputerCard(int seat) override;
    bool EndOfTrick() override;
    QPoint TrickSpot(int seat) const override;
    void DrawTrick() override { DrawEuchreTrick(); }
    void DrawSeatPanels() override { DrawEuchreSeatPanels(); }
    void HumanAutoMouse() override { EuchreAutoMouse(); }
    QString YourTurnText() const override { return QStringLiteral("Select a card to play."); }
    QString WaitingForText(int seat) const override
    {
        return QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to play a card.");
    }
    int TrickSize() const override;
    int NextTrickSeat(int seat) const override;

    EuchreTableUi m_ui;
    CEuchreEngine m_engine;
    EuchreRules m_rules;
    int32_t m_showAll = 0;
    int32_t m_turnedUp = 0;
    // The human's bid question or suit chooser is up.
    bool m_askingBid = false;
    QRect m_panelText[4];
};
