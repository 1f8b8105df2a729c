/*
 * Binds the Hearts engine, rules and user interface to the trick-game flow of CTrickTable. Outside
 * calls arrive through the public overrides and calls from the shared flow through the private
 * ones; many forward in one line to a Hearts-named method or to m_engine. The engine holds the
 * players and judges whether a card may be played, while the table keeps the state around it, such
 * as the pass direction and the display flags.
 */
#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TrickTableFlow.h"
#include "games/hearts/HeartsEngine.h"
#include "games/hearts/HeartsRules.h"

// What the Hearts table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct HeartsTableUi : TableUi
{
    // The array parameter is really a pointer, so the compiler does not check the count; a
    // replacement may read three cards and no more. Calling an empty std::function throws, so each
    // of these members must stay callable.
    std::function<void(const CCard cards[3])> showPassedCards;
    std::function<void()> showScoreSheet;
    // Returns nothing, so no edit can come back from the window to the table.
    std::function<void(const HeartsRules&)> showRulesReadOnly;
};

// Rules read from and written to the "Hearts" key, brought into range.
HeartsRules ReadHeartsRules();
// The caller's object is const and keeps its values even if they are out of range; read the rules
// back to see them in range.
void WriteHeartsRules(const HeartsRules& rules);

// The Hearts game on the main frame: the deal, the passing, the tricks, the score sheet,
// the game end, the multiplayer branches and the saved game.
class CHeartsTable : public CTrickTable
{
public:
    explicit CHeartsTable(CMainFrame& frame);

    // Hands out the live object, so a single callback can be swapped while the table exists.
    HeartsTableUi& Ui() { return m_ui; }
    // Calls made directly on this reference bypass the table, whose own pass fields and flags do
    // not follow them.
    CHeartsEngine& Engine() { return m_engine; }
    const HeartsRules& Rules() const { return m_rules; }
    int PassDirection() const { return m_passDirection; }
    int PassesIn() const { return m_passesIn; }
    bool HandsFaceUp() const { return m_handsFaceUp != 0; }
    bool PointsPlayed() const { return m_pointsPlayed != 0; }

    // CGameTable hooks.
    void NewGame() override { NewHeartsGame(); }
    void ChangeRules() override { ChangeHeartsRules(); }
    void OnCardClick(int k) override { OnHeartsCardClick(k); }
    bool IsCardPlayable(int k) override { return IsHeartsCardPlayable(k); }
    void OnPassButton() override { OnHeartsPassButton(); }
    void AutoMouse() override { HeartsAutoMouse(); }
    void DrawTable() override { DrawHeartsTable(); }
    void DrawSeatPanel(int seat) override { DrawHeartsSeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SaveHeartsGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumeHeartsGame(file); }
    void EndGame() override { EndHeartsGame(); }
    void OnRemoteCard(int seat, CCard card) override { OnHeartsRemoteCard(seat, card); }
    // The reference to an array lets only exactly three cards in. Once forwarded they are a plain
    // pointer, and the count is a convention that OnHeartsRemotePass has to trust.
    void OnRemotePass(int seat, const CCard (&cards)[3]) override
    {
        OnHeartsRemotePass(seat, cards);
    }
    void OnSeatLost(int seat) override { OnHeartsSeatLost(seat); }
    // The pointer comes straight from the engine. Fetch it again after FreeSeats(), which has the
    // engine free its players.
    const CPlayer* Player(int seat) const override { return m_engine.GetPlayer(seat); }

    void NewHeartsGame();
    void NextHeartsGame();
    void EndHeartsGame();
    void ChangeHeartsRules();
    void StartHeartsPassing();
    void OnHeartsPassButton();
    void OnHeartsRemotePass(int seat, const CCard cards[3]);
    void OnHeartsSeatLost(int seat);
    void FinishHeartsPassing();
    void HeartsPlayTricks();
    void OnHeartsCardClick(int k);
    bool IsHeartsCardPlayable(int k) const;
    void OnHeartsRemoteCard(int seat, CCard card);
    void HeartsAutoMouse();
    void DrawHeartsTable();
    void DrawHeartsSeatPanels();
    void DrawHeartsSeatPanel(int seat);
    void DrawHeartsTrick();
    bool SaveHeartsGame(CBlockWriter& out);
    bool ResumeHeartsGame(const std::vector<uint8_t>& file);

private:
    void NoteRemotePassesIn();
    void InstallDefaultUi();
    // False when the table ended while a guest received the hands. A guest shows guestStatus while
    // it reads the hands.
    bool DealHand(const QString& guestStatus =
                      QStringLiteral("Getting player information from the coordinator."));
    void SetFirstLeader();
    void ApplyPass(int seat, const CCard cards[3]);
    void PassForComputer(int seat);
    void EndOfHand();
    void EndOfGame(int winner);
    void AskForPass();

    // The shared layer's hooks.
    void SendRulesToGuests() override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void NextGame() override { NextHeartsGame(); }
    void PlayTricks() override { HeartsPlayTricks(); }
    // The same engine test serves every seat number; nothing here tells a local player from a
    // remote or computer one.
    bool IsLegalFor(int seat, CCard card) const override
    {
        return m_engine.IsLegalPlay(seat, card);
    }
    // The engine's result is passed on unchanged, so the shared flow learns from it whether the
    // call succeeded.
    bool PlayCardFor(int seat, CCard card) override { return m_engine.PlayCard(seat, card); }
    CCard PlayComputerCard(int seat) override;
    bool EndOfTrick() override;
    QPoint TrickSpot(int seat) const override;
    void DrawTrick() override { DrawHeartsTrick(); }
    void DrawSeatPanels() override { DrawHeartsSeatPanels(); }
    // AutoMouse() ends in the same method, so a change to HeartsAutoMouse() affects both routes.
    void HumanAutoMouse() override { HeartsAutoMouse(); }
    void OnCardOnTrick(int seat, CCard card) override;
    QString YourTurnText() const override { return QStringLiteral("Choose card to play."); }
    QString WaitingForText(int seat) const override
    {
        return QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to play.");
    }

    HeartsTableUi m_ui;
    CHeartsEngine m_engine;
    HeartsRules m_rules;
    int32_t m_passDirection = 0;
    int32_t m_passesIn = 0;
    // One flag per seat, indexed 0 to 3.
    bool m_passPending[4] = {false, false, false, false};
    // Kept as an integer; HandsFaceUp() reads any nonzero value as true, and PointsPlayed() treats
    // m_pointsPlayed likewise.
    int32_t m_handsFaceUp = 0;
    int32_t m_pointsPlayed = 0;
    // One rectangle per seat. Each starts as a null QRect, which covers no pixels until it is
    // assigned.
    QRect m_panelText[4];
};
