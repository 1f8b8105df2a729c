#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/GameTable.h"
#include "frame/TableUi.h"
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
class CEuchreTable : public CGameTable
{
public:
    explicit CEuchreTable(CMainFrame& frame);

    EuchreTableUi& Ui() { return m_ui; }
    CEuchreEngine& Engine() { return m_engine; }
    const EuchreRules& Rules() const { return m_rules; }
    bool ShowAll() const { return m_showAll != 0; }
    bool TurnedUp() const { return m_turnedUp != 0; }
    // The card at hand position k of the human's hand, counted from the right-most card
    // (empty beyond the hand).
    CCard HumanCardAt(int k) const;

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
    bool Running() const;
    void InstallDefaultUi();
    bool ChooseSeats(SeatRecord seats[4]);
    bool StartTable(const SeatRecord seats[4]);
    // Deals (or receives) a hand with the current dealer; false when the game ended.
    bool DealStep();
    // A new deal with the next dealer and the first round of its bidding.
    void NextDeal();
    void StartBidding();
    // The phrase of a bid in the seat's balloon; false when the window is closing.
    bool AnnounceBid(int seat, int bid, int suit, bool secondRound);
    bool AskHumanBid(int bidsMade, int& bid, int& suit);
    bool ValidBid(int bid, int suit, bool secondRound) const;
    void RecordBid(int seat, int bid, int suit, bool secondRound);
    void PassedOut();
    // Trump is made: the first leader, the display suits and the dealer's swap.
    void StartPlay();
    // The dealer's discard is known: the turned card joins the dealer's hand.
    void FinishSwap(CCard discard);
    void BeginTricks();
    void AfterCard(int seat, double fromX, double fromY, CCard card);
    void FlyFromSeat(int seat, CCard card);
    void EndOfHand();
    void EndOfGame(int winner);
    QString SeatName(int seat) const;
    bool NetworkFailed(int type);
    void DrawAllHands();

    EuchreTableUi m_ui;
    CEuchreEngine m_engine;
    EuchreRules m_rules;
    int32_t m_showAll = 0;
    int32_t m_turnedUp = 0;
    QRect m_panelText[4];
};
