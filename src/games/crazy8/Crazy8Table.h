#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TableBase.h"
#include "games/crazy8/Crazy8Engine.h"
#include "games/crazy8/Crazy8Rules.h"
#include "gfx/HandLayout.h"
#include "net/NetMessage.h"

// What the Crazy 8's table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct Crazy8TableUi : TableUi
{
    // Between `required` and `maximum` characters for the free seats, in the order chosen,
    // -1 in the empty slots. False: Cancel.
    std::function<bool(const QString& title, int required, int maximum, int chosen[3])> chooseSeats;
    // The balloon of a seat at a place of the table (1 left, 2 top, 3 right).
    std::function<void(int seat, int character, int position)> createBalloonAt;
    std::function<void()> showScoreSheet;
    std::function<void(const Crazy8Rules&)> showRulesReadOnly;
    // The rules, editable; false on Cancel.
    std::function<bool(Crazy8Rules&)> editRules;
    // The suit named with an eight, -1 on Cancel.
    std::function<int()> chooseSuit;
};

// Rules read from and written to the "Crazy8" key, brought into range.
Crazy8Rules ReadCrazy8Rules();
void WriteCrazy8Rules(const Crazy8Rules& rules);

// The Crazy 8's game on the main frame: starting alone, as the coordinator or as a guest,
// the deals, the turns of every kind of seat, the score sheet, the match end, the table's
// drawing and the saved game. Not a trick game: the layer gives it the seating, the start
// and end, the game's end, the guarded guest reads and the human hand; the turn loop with
// its draws, the eight's suit and the special cards is its own.
class CCrazy8Table : public CPlayerTable
{
public:
    // The deck, the only target beside the hand.
    static constexpr int kDeckTarget = 1;

    explicit CCrazy8Table(CMainFrame& frame);

    Crazy8TableUi& Ui() { return m_ui; }
    CCrazy8Engine& Engine() { return m_engine; }
    const Crazy8Rules& Rules() const { return m_rules; }
    int DrawsThisTurn() const { return m_draws; }
    // A card's index in the human's display order from the left.
    int DisplayIndex(CCard card) const;

    // The seats in play (two to four); four before any are set.
    int SeatCount() const override;
    const CPlayer* Player(int seat) const override { return m_engine.GetPlayer(seat); }

    // CGameTable hooks.
    void NewGame() override { NewCrazy8Game(); }
    void ChangeRules() override { ChangeCrazy8Rules(); }
    void OnCardClick(int k) override { OnCrazy8CardClick(k); }
    bool IsCardPlayable(int k) override { return IsCrazy8CardPlayable(k); }
    int TargetAt(int x, int y) override { return IsCrazy8DeckHit(x, y) ? kDeckTarget : 0; }
    void OnTargetClick(int target) override
    {
        if (target == kDeckTarget)
            OnCrazy8DeckClick();
    }
    void AutoMouse() override { Crazy8AutoMouse(); }
    void DrawTable() override { DrawCrazy8Table(); }
    void DrawSeatPanel(int seat) override { DrawCrazy8SeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SaveCrazy8Game(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumeCrazy8Game(file); }
    void EndGame() override { EndCrazy8Game(); }
    void OnRemoteCard(int seat, CCard card) override { OnCrazy8RemoteCard(seat, card, -1); }
    void OnRemoteCardValue(int seat, CCard card, int value) override
    {
        OnCrazy8RemoteCard(seat, card, value);
    }
    void OnRemoteDraw(int seat) override { OnCrazy8RemoteDraw(seat); }
    void OnSeatLost(int seat) override { OnCrazy8SeatLost(seat); }

    void NewCrazy8Game();
    void NextCrazy8Game();
    void EndCrazy8Game();
    void ChangeCrazy8Rules();
    void Crazy8PlayTurns();
    void Crazy8GuestPlayTurns();
    void OnCrazy8CardClick(int k);
    void OnCrazy8DeckClick();
    void OnCrazy8RemoteCard(int seat, CCard card, int suit);
    void OnCrazy8RemoteDraw(int seat);
    void OnCrazy8SeatLost(int seat);
    bool IsCrazy8CardPlayable(int k) const;
    bool IsCrazy8DeckHit(int x, int y) const;
    void Crazy8AutoMouse();
    void DrawCrazy8Table();
    void DrawCrazy8Centre();
    void DrawCrazy8Discard();
    void DrawCrazy8Stock();
    void DrawCrazy8SeatPanels();
    void DrawCrazy8SeatPanel(int seat);
    bool SaveCrazy8Game(CBlockWriter& out);
    bool ResumeCrazy8Game(const std::vector<uint8_t>& file);

protected:
    void SendRulesToGuests() override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void OnTableEnded() override;
    void NextGame() override { NextCrazy8Game(); }
    bool HeldPlayAgain(int& answer) override;

private:
    bool HandOver() const;
    void InstallDefaultUi();
    bool ChooseCrazy8Seats(SeatRecord seats[4]);
    bool OpenTable(const SeatRecord seats[4]);
    bool DealHand();
    bool ReceiveDeal();
    void StartHand();
    void FinishHand();
    void EndOfMatch(int winner);
    // The turn of one kind of seat; true when the table now waits (human or remote).
    bool HumanTurn();
    bool RemoteTurn(int seat);
    void ComputerTurn(int seat);
    // A pass that counts; true when it ended the hand (the message has been shown).
    bool CountPass();
    void SeatPasses(int seat);
    // After a card lies on the pile: the draws, skip or reversal it causes; then the seat
    // to act. False when a guest's read failed (the game has ended).
    bool ApplyCardEffect(int seat, CCard card, int namedSuit);
    bool GuestReadsDraws(int seat, int count);
    bool GuestTakesDraw(int seat, CCard card);
    bool GuestTakesPlay(int seat, CCard card, int suit);
    // One move of a seat the guest awaits; false when the table has ended.
    bool GuestReadMove(int& type, CCard& card, int& suit);
    // A deal or a play-again answer where the guest awaited a move or its turn: the
    // coordinator ended the hand (it plays a lost seat by its own count). False when that
    // cannot be so.
    bool GuestTakesHandEnd(const NetMessage& next);
    bool CardIsUnseen(CCard card) const;
    bool IsComputerSeat(int seat) const;
    void FlyToHand(int seat, CCard card);
    void FlyToPile(int seat, CCard card, double fromX, double fromY);
    void PlaySeatCard(int seat, CCard card);
    void RedrawSeat(int seat);
    void HideBalloons();
    void SayFor(int seat, int event, int picture);
    HandLayout SeatLayout(int seat, int count) const;

    Crazy8TableUi m_ui;
    CCrazy8Engine m_engine;
    Crazy8Rules m_rules;
    int32_t m_draws = 0; // cards the seat to act drew in its current turn
    QRect m_panelText[4];
    // What came where a move was awaited once the coordinator had ended the hand: the
    // next hand's first frame, or the play-again answer after the match.
    NetMessage m_nextHand;
    bool m_haveNextHand = false;
    int m_heldAgain = -1;
};
