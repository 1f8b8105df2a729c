#pragma once

#include <QRect>
#include <QString>
#include <functional>

#include "frame/TableUi.h"
#include "games/common/TrickTableFlow.h"
#include "games/spades/SpadesEngine.h"
#include "games/spades/SpadesRules.h"

// What the Spades table shows or asks beyond the shared table seam. Each has a working
// default; tests replace them with instant answers.
struct SpadesTableUi : TableUi
{
    // The partner for seat 2 (false: Cancel).
    std::function<bool(int* partner)> choosePartner;
    // Exactly `count` characters, never `excluded` (-1 for none). False: Cancel.
    std::function<bool(int count, int excluded, int chosen[3])> chooseOpponentsExcept;
    // The human's bid, 0 to 13, among those the engine allows seat 0 now.
    std::function<int(const CSpadesEngine& engine)> askBid;
    // A computer or remote seat's bid in its balloon, spoken with the number.
    std::function<void(int seat, int character, int bid, bool nil)> sayBid;
    std::function<void(const CCard cards[3])> showPassedCards;
    std::function<void()> showScoreSheet;
    std::function<void(const SpadesRules&)> showRulesReadOnly;
};

// Rules read from and written to the "Spades" key, brought into range.
SpadesRules ReadSpadesRules();
void WriteSpadesRules(const SpadesRules& rules);

// The Spades game on the main frame: the deal, the bidding, the nil exchange, the tricks,
// the score sheet, the game end, the multiplayer branches and the saved game.
class CSpadesTable : public CTrickTable
{
public:
    explicit CSpadesTable(CMainFrame& frame);

    SpadesTableUi& Ui() { return m_ui; }
    CSpadesEngine& Engine() { return m_engine; }
    const SpadesRules& Rules() const { return m_rules; }
    bool HandOver() const { return m_handOver != 0; }
    bool SpadePlayed() const { return m_spadePlayed != 0; }
    bool PassPending(int seat) const { return seat >= 0 && seat < 4 && m_passPending[seat]; }

    // CGameTable hooks.
    void NewGame() override { NewSpadesGame(); }
    void ChangeRules() override { ChangeSpadesRules(); }
    void OnCardClick(int k) override { OnSpadesCardClick(k); }
    bool IsCardPlayable(int k) override { return IsSpadesCardPlayable(k); }
    void OnPassButton() override { OnSpadesPassButton(); }
    void AutoMouse() override { SpadesAutoMouse(); }
    void DrawTable() override { DrawSpadesTable(); }
    void DrawSeatPanel(int seat) override { DrawSpadesSeatPanel(seat); }
    bool SaveGame(CBlockWriter& out) override { return SaveSpadesGame(out); }
    bool ResumeGame(const std::vector<uint8_t>& file) override { return ResumeSpadesGame(file); }
    void EndGame() override { EndSpadesGame(); }
    void OnRemoteCard(int seat, CCard card) override { OnSpadesRemoteCard(seat, card); }
    void OnRemoteChoice(int seat, int value) override { OnSpadesRemoteBid(seat, value); }
    void OnRemotePass(int seat, const CCard (&cards)[3]) override
    {
        OnSpadesRemotePass(seat, cards);
    }
    void OnSeatLost(int seat) override { OnSpadesSeatLost(seat); }
    const CPlayer* Player(int seat) const override { return m_engine.GetPlayer(seat); }

    void NewSpadesGame();
    void NextSpadesGame();
    void EndSpadesGame();
    void ChangeSpadesRules();
    void SpadesBidding();
    void OnSpadesRemoteBid(int seat, int bid);
    void OnSpadesPassButton();
    void OnSpadesRemotePass(int seat, const CCard cards[3]);
    void OnSpadesSeatLost(int seat);
    void SpadesPlayTricks();
    void OnSpadesCardClick(int k);
    bool IsSpadesCardPlayable(int k) const;
    void OnSpadesRemoteCard(int seat, CCard card);
    void SpadesAutoMouse();
    void DrawSpadesTable();
    void DrawSpadesSeatPanels();
    void DrawSpadesSeatPanel(int seat);
    void DrawSpadesTrick();
    bool SaveSpadesGame(CBlockWriter& out);
    bool ResumeSpadesGame(const std::vector<uint8_t>& file);

private:
    void InstallDefaultUi();
    bool DealHand();
    void StartHandBidding();
    // False when the table ended during the announcement.
    bool AnnounceBid(int seat, int bid);
    void AfterBidding();
    bool PairExchanges(int first) const;
    void PassForComputer(int seat);
    bool ApplyPass(int seat, const CCard cards[3]);
    bool ReadPasses(int count, const bool expected[4]);
    bool AnyPassPending() const;
    void FinishExchange();
    void StartPlay();
    void EndOfHand();
    void EndOfGame(int winner);

    // The shared layer's hooks.
    void SendRulesToGuests() override;
    void FreeSeats() override { m_engine.FreePlayers(); }
    void OnTableEnded() override;
    void NextGame() override { NextSpadesGame(); }
    void PlayTricks() override { SpadesPlayTricks(); }
    bool IsLegalFor(int seat, CCard card) const override
    {
        return m_engine.IsLegalPlay(seat, card);
    }
    bool PlayCardFor(int seat, CCard card) override { return m_engine.PlayCard(seat, card); }
    CCard PlayComputerCard(int seat) override;
    bool EndOfTrick() override;
    QPoint TrickSpot(int seat) const override;
    void DrawTrick() override { DrawSpadesTrick(); }
    void DrawSeatPanels() override { DrawSpadesSeatPanels(); }
    void HumanAutoMouse() override { SpadesAutoMouse(); }
    void OnCardOnTrick(int seat, CCard card) override;
    QString YourTurnText() const override { return QStringLiteral("Choose a card."); }
    QString WaitingForText(int seat) const override
    {
        return QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to play a card.");
    }

    SpadesTableUi m_ui;
    CSpadesEngine m_engine;
    SpadesRules m_rules;
    int32_t m_handOver = 0;
    int32_t m_spadePlayed = 0;
    int32_t m_passPending[4] = {0, 0, 0, 0};
    // The human's bid dialog is open: the table waits for the human, a save is whole.
    bool m_askingBid = false;
    QRect m_panelText[4];
};
