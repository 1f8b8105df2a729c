#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TableBase.h"
#include "games/cribbage/CribbageBoard.h"
#include "games/cribbage/CribbageDialogs.h"
#include "games/cribbage/CribbageEngine.h"
#include "games/cribbage/CribbageRules.h"

// What the Cribbage table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct CribbageTableUi : TableUi
{
    // The count view of one counted hand or crib.
    std::function<void(const CribbageCountView&)> showCount;
    std::function<void(const CribbageRules&)> showRulesReadOnly;
    // A text of the table's own (the running count of the pegging) in the opponent's balloon.
    std::function<void(const QString& text)> sayText;
    // The opponent's character speaks numbers (the count, "15 for 2").
    std::function<void(int character, int number)> speakNumber;
};

// Rules read from and written to the "Cribbage" key.
CribbageRules ReadCribbageRules();
void WriteCribbageRules(const CribbageRules& rules);

// The Cribbage game on the main frame: player 0 the local human at the bottom, player 1
// the opponent at the top (a computer, or the one network player). The deal, the crib,
// the cut, the pegging, the counting, the boards, the multiplayer branches and the saved
// game.
class CCribbageTable : public CPlayerTable
{
public:
    explicit CCribbageTable(CMainFrame& frame);

    CribbageTableUi& Ui() { return m_ui; }
    CCribbageEngine& Engine() { return m_engine; }
    const CribbageRules& Rules() const { return m_rules; }
    const CribbagePegs& Pegs() const { return m_pegs; }

    // The layer's seats: player 0 the human, player 1 the opponent.
    int SeatCount() const override { return 2; }
    const CPlayer* Player(int seat) const override { return m_engine.GetHand(seat); }

    // CGameTable hooks.
    void NewGame() override { NewCribbageGame(); }
    void ChangeRules() override { ChangeCribbageRules(); }
    void OnCardClick(int k) override { OnCribbageCardClick(k); }
    bool IsCardPlayable(int k) override { return IsCribbageCardPlayable(k); }
    void OnPassButton() override { OnCribbagePassButton(); }
    void AutoMouse() override { CribbageAutoMouse(); }
    void DrawTable() override { DrawCribbageTable(); }
    void DrawSeatPanel(int seat) override;
    bool SaveGame(CBlockWriter& out) override { return SaveCribbageGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumeCribbageGame(file); }
    void EndGame() override { EndCribbageGame(); }
    void OnRemoteCard(int seat, CCard card) override { OnCribbageRemoteCard(seat, card); }
    void OnRemotePass(int seat, const CCard (&cards)[3]) override
    {
        OnCribbageRemotePass(seat, cards);
    }
    void OnSeatLost(int seat) override { OnCribbageSeatLost(seat); }
    // The network opponent sits in whichever frame seat it joined, while the table numbers
    // it player 1.
    int AwaitedRemoteSeat() const override;

    void NewCribbageGame();
    void NextCribbageGame();
    void EndCribbageGame();
    void ChangeCribbageRules();
    void OnCribbagePassButton();
    void OnCribbageRemotePass(int seat, const CCard cards[3]);
    void OnCribbageSeatLost(int seat);
    void StartCribbagePegging();
    void CribbagePegging();
    void OnCribbageCardClick(int k);
    bool IsCribbageCardPlayable(int k) const;
    void OnCribbageRemoteCard(int seat, CCard card);
    void CribbageAutoMouse();
    void AdvanceCribbagePegs(int player);
    void DrawCribbageTable();
    void DrawCribbageBoard();
    void DrawCribbageSeatPanels();
    void DrawCribbageSeatPanel(int player);
    bool SaveCribbageGame(CBlockWriter& out);
    // A file of another game shows "That file is not a saved game of cribbage." and changes
    // nothing (true: the refusal has been told). A damaged file: false, nothing changed.
    bool ResumeCribbageGame(const std::vector<uint8_t>& file);

private:
    // The layer's Running, and the players still there.
    bool Running() const { return CTableBase::Running() && HasSeats(); }
    void FreeSeats() override;
    void OnTableEnded() override;
    void NextGame() override { NextCribbageGame(); }
    void SendRulesToGuests() override;
    void InstallDefaultUi();
    bool ChooseSeats(SeatRecord seats[4]);
    bool DealHand();
    void BeginCribSelection(bool firstOfGame);
    void CribDone(bool local);
    bool ReadGuestCribAndStarter();
    bool GameOverTest(int player);
    void Counting();
    bool Wait();
    bool PlayerOneTurn();
    int AnnounceOpponentPlay(bool remote);
    // False when the play must go no further (the game ended, or the table closes).
    bool AfterOpponentPlay(int announced);
    void ScoredPoints(int player);
    QRect PeggingArea() const;
    void DrawPeggingArea();
    void DrawCountBox();
    void DrawCrib();
    void DrawPegs(int player);
    void ShowMessage(const QString& text);
    int OpponentCharacter() const;
    bool OpponentIsRemote() const;

    CribbageTableUi m_ui;
    CCribbageEngine m_engine;
    CribbageRules m_rules;
    CribbagePegs m_pegs;
    bool m_localCribDone = false;
    bool m_remoteCribDone = false;
    // Counts the games played at this table: a play that sees it change knows its game
    // ended under it (play again keeps the table, so the layer's generation stays).
    int m_gameNumber = 0;
    // The frame seat of the network opponent on the coordinator (the first remote seat).
    int m_opponentSeat = 1;
};
