#pragma once

#include <QPoint>
#include <QString>

#include "games/common/TableBase.h"

// The trick loop of the plain trick games, over CPlayer seats: the human's card, a
// remote card checked and relayed by the coordinator, a guest following the coordinator's
// cards, a computer's card, the full trick handed to the game, and a lost seat played on
// by the computer from where it stood. The game answers the hooks with its engine and
// keeps its own phrases, scoring and hand end.
class CTrickTable : public CPlayerTable
{
public:
    using CPlayerTable::CPlayerTable;

    // The frame's hooks, answered here for every trick game; a game with phases of its
    // own (passing, bidding) overrides and calls these for the trick part.
    bool IsCardPlayable(int k) override { return IsTrickCardPlayable(k); }
    void OnCardClick(int k) override { OnTrickCardClick(k); }
    void OnRemoteCard(int seat, CCard card) override { OnTrickRemoteCard(seat, card); }
    void OnSeatLost(int seat) override { OnTrickSeatLost(seat); }

protected:
    // --- Hooks the game answers ---
    // The game's own loop name (HeartsPlayTricks ...), which calls RunTrickLoop.
    virtual void PlayTricks() = 0;
    virtual bool IsLegalFor(int seat, CCard card) const = 0;
    // Plays the card from the seat's hand in the engine; false when refused.
    virtual bool PlayCardFor(int seat, CCard card) = 0;
    // A computer seat chooses and plays its card (the engine plays it); the empty card
    // when it found none. It may speak (a lead's phrase).
    virtual CCard PlayComputerCard(int seat) = 0;
    // Every seat has played: score the trick, announce it (ShowTrickWon), start the next
    // one and answer true to go on, or end the hand (or find the table ended) and answer
    // false.
    virtual bool EndOfTrick() = 0;
    virtual QPoint TrickSpot(int seat) const = 0; // design coordinates
    virtual void DrawTrick() = 0;
    virtual void HumanAutoMouse() = 0;
    // After a card reached the trick (before the count moves on).
    virtual void OnCardOnTrick(int /*seat*/, CCard /*card*/) {}
    virtual QString YourTurnText() const = 0;
    virtual QString WaitingForText(int seat) const = 0;
    // Cards in a full trick and the seat after `seat` in the play: every seat round the
    // table unless the game leaves one out (a lone hand).
    virtual int TrickSize() const { return SeatCount(); }
    virtual int NextTrickSeat(int seat) const { return (seat + 1) % SeatCount(); }

    // --- The loop and its steps ---
    // Runs the trick loop until the human's or a remote seat's turn, or the hand's end.
    void RunTrickLoop();
    bool IsTrickCardPlayable(int k) const;
    void OnTrickCardClick(int k);
    // Coordinator: a guest's card for the awaited seat, held and legal, else dropped.
    void OnTrickRemoteCard(int seat, CCard card);
    void OnTrickSeatLost(int seat);
    // The card leaves the seat's hand for its trick spot; the next seat's turn.
    void CardToTrick(int seat, double fromX, double fromY, CCard card);
    // The trick is over: panels redrawn, the winner to play, the speaker's phrase (-1:
    // none), "<winner> won the trick." (in the status too when asked) in a notice, the
    // balloon hidden. False when the table ended meanwhile.
    bool ShowTrickWon(int winner, int speaker, int event, int picture, bool inStatus);
    // The human's turn: the hand laid out, pick mode on, AutoMouse or (off) the hover
    // test where the pointer is.
    void StartHumanTurn();
    // The hover test where the pointer now is (the hand cursor over a playable card).
    void HoverAtPointer();
    virtual void DrawSeatPanels() = 0;
};
