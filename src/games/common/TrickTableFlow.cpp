/*
 * Drives a trick game from card to card. The loop plays computer seats and a guest's incoming
 * cards in place, but returns when it needs the local player or, on the coordinator, a remote
 * seat. The click, remote-card and lost-seat handlers then finish that turn and call PlayTricks to
 * enter the loop again. Progress lives in the frame's m_currentSeat and m_trickCount, so the loop
 * can resume from them alone. Table state is tested again after animations and notices, because
 * the table may end during them.
 */
#include "games/common/TrickTableFlow.h"

#include <QApplication>
#include <QCursor>
#include <QWidget>

#include "app/AppGlobals.h"
#include "frame/MainFrame.h"
#include "games/common/TrickTable.h"
#include "gfx/HandLayout.h"
#include "net/NetEvents.h"
#include "platform/Waits.h"

void CTrickTable::RunTrickLoop()
{
    CMainFrame& f = Frame();
    while (Running()) {
        // A full trick is dealt with before any seat is asked. The count is reset first, so the
        // next pass starts a new trick unless EndOfTrick ends the loop.
        if (f.m_trickCount >= TrickSize()) {
            f.m_trickCount = 0;
            if (!EndOfTrick())
                return;
            continue;
        }

        const int seat = f.m_currentSeat;
        if (seat == 0) {
            if (f.m_guest) {
                f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
                if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                    return;
            }
            StartHumanTurn();
            return;
        }

        // Delivers pending update requests now, so the table is repainted before the wait or the
        // computer's choice begins.
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        f.SetStatusMessage(WaitingForText(seat));
        CCard card;
        if (f.m_guest) {
            // The coordinator's card must be one this seat holds and may play.
            if (!GuestRead([&card] { return g_remotePlayer.ReceiveCard(&card); },
                           [&] {
                               // PlayCardFor comes last because it changes the engine; the tests
                               // before it stop a bad card from getting that far.
                               return card.IsValid() && Player(seat)->HasCard(card) &&
                                      IsLegalFor(seat, card) && PlayCardFor(seat, card);
                           }))
                return;
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            // The flag is set before the request goes out, since OnTrickRemoteCard drops any card
            // that arrives while it is clear.
            f.m_waitRemotePlay = true;
            g_coordinatorSession.SendGo(seat);
            return;
        } else {
            card = PlayComputerCard(seat);
            if (card.IsEmpty()) {
                {
                    CInputHold hold;
                    BaseUi().message(QStringLiteral("ERROR: No card chosen!"));
                }
                // The message waits for the user, and the table may have ended by the time it
                // closes.
                if (!Running())
                    return;
                // The trick still needs a card from this seat: its first legal one.
                card = FirstLegalByIndex([&](CCard c) { return IsLegalFor(seat, c); });
                if (card.IsEmpty() || !PlayCardFor(seat, card))
                    return;
            }
            if (f.m_coordinator)
                g_coordinatorSession.SendCard(seat, card, -1, false);
        }
        // The card has already left the hand, so one is added to lay the hand out as it was. The
        // flight starts at the last card's place, one card size in from the right and bottom
        // edges.
        const HandLayout from = f.LayoutHand(seat, Player(seat)->GetCardCount() + 1);
        CardToTrick(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    }
}

void CTrickTable::StartHumanTurn()
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(YourTurnText());
    f.m_handCount = Player(0)->GetCardCount();
    f.m_handLayout = f.LayoutHand(0, f.m_handCount);
    // Pick mode must be on before the hover test or AutoMouse runs, because IsTrickCardPlayable
    // refuses every card without it.
    f.m_pickMode = true;
    if (g_autoMouse)
        HumanAutoMouse();
    else
        HoverAtPointer();
}

void CTrickTable::HoverAtPointer()
{
    CMainFrame& f = Frame();
    if (QWidget* view = f.TableWidget())
        f.OnTableMouseMove(view->mapFromGlobal(QCursor::pos()), Qt::NoButton);
}

void CTrickTable::CardToTrick(int seat, double fromX, double fromY, CCard card)
{
    CMainFrame& f = Frame();
    // The hand is redrawn without the card first, so the card is not seen in the hand and in
    // flight at once.
    f.DrawHand(*Player(seat), seat, false);
    f.FlushDirtyRects();
    const QPoint spot = TrickSpot(seat);
    f.AnimateCardFace(fromX, fromY, f.S(spot.x()), f.S(spot.y()), card, false);
    // If the seats went away during the animation, stop before the hooks use them; the count and
    // turn then stay as they were.
    if (!HasSeats())
        return;
    DrawTrick();
    f.FlushDirtyRects();
    OnCardOnTrick(seat, card);
    // The count and the turn move only after OnCardOnTrick, so a game's hook still sees the number
    // of cards before this one and this seat as current.
    ++f.m_trickCount;
    f.m_currentSeat = NextTrickSeat(seat);
}

bool CTrickTable::ShowTrickWon(int winner, int speaker, int event, int picture, bool inStatus)
{
    CMainFrame& f = Frame();
    DrawSeatPanels();
    f.FlushDirtyRects();
    // The winner is made current before the phrase and the notice, so the next trick's leader is
    // already set while they are up.
    f.m_currentSeat = winner;
    // Seat 0 is the local player and never speaks here, so 0 is treated like -1.
    if (speaker > 0)
        BaseUi().say(speaker, SeatCharacter(speaker), event, picture, true);
    const QString won = SeatName(winner) + QStringLiteral(" won the trick.");
    if (inStatus)
        f.SetStatusMessage(won);
    {
        CInputHold hold;
        BaseUi().notice(won);
    }
    if (speaker > 0)
        BaseUi().hideBalloon(speaker);
    return Running();
}

bool CTrickTable::IsTrickCardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != Kind() || !f.m_pickMode || f.m_currentSeat != 0)
        return false;
    const CCard card = HumanCardAt(k);
    return !card.IsEmpty() && IsLegalFor(0, card);
}

void CTrickTable::OnTrickCardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsTrickCardPlayable(k))
        return;
    const CCard card = HumanCardAt(k);
    // Count and layout are taken before PlayCardFor removes the card, as the flight must start
    // from where the card was clicked.
    const int countBefore = Player(0)->GetCardCount();
    const HandLayout layout = f.LayoutHand(0, countBefore);
    if (!PlayCardFor(0, card))
        return;
    f.m_pickMode = false;
    // Out of pick mode the hover test shows the arrow.
    HoverAtPointer();
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    // Card indexes run against the layout's direction: with 13 cards, k = 12 lies at the layout's
    // left and top, and k = 0 is 12 steps further on.
    const int steps = countBefore - k - 1;
    CardToTrick(0, layout.left + layout.stepX * steps, layout.top + layout.stepY * steps, card);
    PlayTricks();
}

void CTrickTable::OnTrickRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    // The seat's range is tested before it indexes m_remoteSeat, and the card must be valid before
    // the hand and the rules are asked about it. A card that fails leaves the wait in force.
    if (f.m_gameKind != Kind() || !f.m_coordinator || !f.m_waitRemotePlay || seat < 1 ||
        seat >= SeatCount() || seat != f.m_currentSeat || !f.m_remoteSeat[seat] ||
        !card.IsValid() || !Player(seat)->HasCard(card) || !IsLegalFor(seat, card))
        return;
    if (!PlayCardFor(seat, card))
        return;
    // Clearing the flag as soon as the card is accepted makes a repeated card for the same turn
    // drop out at the test above.
    f.m_waitRemotePlay = false;
    HoverAtPointer();
    g_coordinatorSession.SendCard(seat, card, -1, false);
    const HandLayout from = f.LayoutHand(seat, Player(seat)->GetCardCount() + 1);
    CardToTrick(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    PlayTricks();
}

void CTrickTable::OnTrickSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != Kind() || seat < 1 || seat >= SeatCount())
        return;
    // Cleared before PlayTricks so that the loop takes the computer branch for this seat. If
    // another seat is to play, nothing more is needed: the loop sees the change when it gets here.
    f.m_remoteSeat[seat] = false;
    // The computer plays the seat from where it stood.
    if (f.m_waitRemotePlay && f.m_currentSeat == seat) {
        f.m_waitRemotePlay = false;
        PlayTricks();
    }
}
