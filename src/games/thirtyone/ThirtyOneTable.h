#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TableBase.h"
#include "games/thirtyone/ThirtyOneEngine.h"
#include "games/thirtyone/ThirtyOneRules.h"

// What the 31 table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct ThirtyOneTableUi : TableUi
{
    // The score sheet after a hand: true for "Quit Game".
    std::function<bool()> showScoreSheet;
    std::function<void(const ThirtyOneRules&)> showRulesReadOnly;
    // The rules, editable; false on Cancel.
    std::function<bool(ThirtyOneRules&)> editRules;
    // A phrase of the event whose "%d" (if any) is the number, shown and spoken.
    std::function<void(int seat, int character, int event, int picture, int number)> sayNumber;
    // A text of our own in the seat's balloon, without a voice.
    std::function<void(int seat, const QString& text, int picture)> sayText;
};

// Rules read from and written to the "31" key, brought into range.
ThirtyOneRules ReadThirtyOneRules();
void WriteThirtyOneRules(const ThirtyOneRules& rules);

// The 31 game on the main frame: starting alone, as the coordinator or as a guest, the
// hands with their pickups, discards and knocks, the score sheet, the game end, the
// table's drawing and the saved game.
class CThirtyOneTable : public CPlayerTable
{
public:
    // The targets beside the hand in the pickup phase.
    static constexpr int kStockTarget = 1;
    static constexpr int kDiscardTarget = 2;

    explicit CThirtyOneTable(CMainFrame& frame);

    ThirtyOneTableUi& Ui() { return m_ui; }
    CThirtyOneEngine& Engine() { return m_engine; }
    const ThirtyOneRules& Rules() const { return m_rules; }
    const ThirtyOneKnock& Knock() const { return m_knock; }

    // CGameTable hooks.
    void NewGame() override { NewThirtyOneGame(); }
    void ChangeRules() override { ChangeThirtyOneRules(); }
    void OnCardClick(int k) override { OnThirtyOneCardClick(k); }
    bool IsCardPlayable(int k) override { return IsThirtyOneCardPlayable(k); }
    int TargetAt(int x, int y) override;
    void OnTargetClick(int target) override;
    void OnPassButton() override { OnThirtyOnePassButton(); }
    void AutoMouse() override { ThirtyOneAutoMouse(); }
    void DrawTable() override { DrawThirtyOneTable(); }
    void DrawSeatPanel(int seat) override { DrawThirtyOneSeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SaveThirtyOneGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumeThirtyOneGame(file); }
    void EndGame() override { EndThirtyOneGame(); }
    const CPlayer* Player(int seat) const override { return m_engine.GetPlayer(seat); }
    void OnRemoteCard(int seat, CCard card) override { OnThirtyOneRemoteCard(seat, card); }
    void OnRemoteDraw(int seat) override { OnThirtyOneRemoteDraw(seat); }
    void OnSeatLost(int seat) override { OnThirtyOneSeatLost(seat); }

    void NewThirtyOneGame();
    void StartThirtyOneHand();
    void ThirtyOnePlayTurns();
    void NextThirtyOneGame();
    void EndThirtyOneGame();
    void ChangeThirtyOneRules();
    // Pickup phase: 1 the stock, 0 the discard pile; discard phase: the hand card k.
    void OnThirtyOneCardClick(int which);
    void OnThirtyOnePassButton();
    void OnThirtyOneRemoteCard(int seat, CCard card);
    void OnThirtyOneRemoteDraw(int seat);
    void OnThirtyOneSeatLost(int seat);
    bool IsThirtyOneCardPlayable(int k) const;
    bool IsThirtyOneStockHit(int x, int y) const;
    bool IsThirtyOneDiscardHit(int x, int y) const;
    void ThirtyOneAutoMouse();
    void DrawThirtyOneTable();
    void DrawThirtyOneSeatPanels();
    void DrawThirtyOneSeatPanel(int seat);
    void DrawThirtyOnePiles();
    bool SaveThirtyOneGame(CBlockWriter& out);
    bool ResumeThirtyOneGame(const std::vector<uint8_t>& file);

private:
    void InstallDefaultUi();
    // Deals (or on a guest receives) a hand: the upcard and the four hands.
    bool DealHand(bool withStatus);
    bool ReceiveDeal();
    // Sets a dealt hand up for its first turn (the turn loop is the caller's).
    void PrepareHand();
    void PlaceButton();
    // One turn of a seat played here (a computer seat, or any other seat on a guest);
    // false when the loop must stop.
    bool PlaySeatTurn(int seat);
    // The end of a hand; true when the next hand has been dealt and the loop goes on.
    bool EndOfHand();
    void EndOfGame();
    // A guest's read of one seat's move (knock, pickup or discard) from the coordinator.
    bool ReceiveSeatMove(CCard* card, bool* took);
    bool CardIsUnseen(CCard card) const;
    void HideBalloons();
    void Say(int seat, int event, int picture);
    void FlyToSlot(int seat, CCard card, bool fromPile, bool face);
    void FlyToPile(int seat, CCard card);
    void SendDeal();

    // The shared layer's hooks.
    void SendRulesToGuests() override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void NextGame() override { NextThirtyOneGame(); }

    ThirtyOneTableUi m_ui;
    CThirtyOneEngine m_engine;
    ThirtyOneRules m_rules;
    ThirtyOneKnock m_knock;
    int32_t m_showDealt = 0;
    QRect m_panelText[4];
};
