/*
 * Runs a table of 31 for a lone player, a coordinator or a guest. ThirtyOnePlayTurns is the hub:
 * it plays the other seats and returns when the local player or a remote seat must act, and the
 * click, button, remote card and lost seat handlers finish the step and call it again. The frame's
 * current seat and its pickup, pick and wait flags decide which input is accepted; m_engine holds
 * cards and lives, m_knock the knock. A guest runs the same loop on the coordinator's messages and
 * must read them in sending order.
 */
#include "games/thirtyone/ThirtyOneTable.h"

#include <QApplication>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/PhraseTexts.h"
#include "characters/Phrases.h"
#include "characters/SpeechBalloon.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/TableDrawing.h"
#include "games/thirtyone/ThirtyOneDialogs.h"
#include "games/thirtyone/ThirtyOneRemotePlayer.h"
#include "games/thirtyone/ThirtyOneSaveCheck.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandLayout.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kThirtyOneKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\31");
const QColor kLightGrey(192, 192, 192);

// A guest's pickup requests travel as cards: the ace of spades draws from the stock, the
// ace of clubs takes the upcard; the empty card knocks (or stands after a knock).
const CCard kDrawCode(kSpades, kAce);
// Both codes are requests only while m_waitRemotePickup is set. Once the seat holds four cards and
// m_waitRemotePlay is set, the same ace of spades is an ordinary discard.
const CCard kTakeUpcardCode(kClubs, kAce);

} // namespace

ThirtyOneRules ReadThirtyOneRules()
{
    ThirtyOneRules r;
    // The registry value is unsigned, so it goes through int32_t to bring back a sign: 0xFFFFFFFF
    // becomes -1, which Normalise replaces with 3.
    r.startingPoints = static_cast<int>(static_cast<int32_t>(
        ReadRegDword(kThirtyOneKey, QStringLiteral("StartingPoints"),
                     static_cast<uint32_t>(ThirtyOneRules::kDefaultStartingPoints))));
    r.blitzOption = static_cast<int>(
        static_cast<int32_t>(ReadRegDword(kThirtyOneKey, QStringLiteral("BlitzOptions"), 0)));
    r.Normalise();
    return r;
}

// Writes the values as they are; the caller normalises them first.
void WriteThirtyOneRules(const ThirtyOneRules& r)
{
    WriteRegDword(kThirtyOneKey, QStringLiteral("StartingPoints"),
                  static_cast<uint32_t>(r.startingPoints));
    WriteRegDword(kThirtyOneKey, QStringLiteral("BlitzOptions"),
                  static_cast<uint32_t>(r.blitzOption));
}

CThirtyOneTable::CThirtyOneTable(CMainFrame& frame)
    : CPlayerTable(frame, m_ui, kGameThirtyOne, QStringLiteral("Vantrell - 31")),
      m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

// The table reaches its dialogs, balloons and voices through the callbacks in m_ui. The lambdas
// keep a pointer to the frame, so the frame must outlive them.
void CThirtyOneTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameThirtyOne, 1, 1);
    m_ui.showScoreSheet = [this, f] {
        f->QueueVoicePeek();
        HoldVoices();
        CThirtyOneScoreDlg dlg(f, m_engine, f->m_remoteSeat, f->m_guest);
        f->QueueVoiceNoPeek();
        // True means the player chose to quit; EndOfHand then lets the engine finish the game.
        return dlg.Result() == 1;
    };
    m_ui.showRulesReadOnly = [f](const ThirtyOneRules& rules) {
        CThirtyOneRulesDlg dlg(f, rules.startingPoints, rules.blitzOption, true);
        dlg.exec();
    };
    // A cancelled dialog leaves the caller's rules untouched and returns false, so nothing is
    // stored.
    m_ui.editRules = [f](ThirtyOneRules& rules) {
        CThirtyOneRulesDlg dlg(f, rules.startingPoints, rules.blitzOption, false);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        rules.startingPoints = dlg.StartingAmount();
        rules.blitzOption = dlg.BlitzOption();
        return true;
    };
    m_ui.sayNumber = [f](int seat, int character, int event, int picture, int number) {
        char clip[8] = {};
        QString text = QString::fromStdString(
            ThePhraseBook().ChoosePhrase(character, event, theRandom(), clip));
        // Only a phrase with %d gets the number, in the text and in the voice alike. The clip is
        // played even when the seat has no balloon; an empty clip name plays nothing.
        const bool withNumber = text.contains(QStringLiteral("%d"));
        if (withNumber)
            text.replace(QStringLiteral("%d"), QString::number(number));
        if (seat >= 1 && seat <= 3 && f->m_pBalloon[seat] && !text.isEmpty())
            f->m_pBalloon[seat]->ShowPhrase(text, picture, false);
        if (clip[0]) {
            if (withNumber)
                SpeakNumberPhrase(clip, number, 0);
            else
                QueueVoiceClip(clip);
        }
    };
    m_ui.sayText = [f](int seat, const QString& text, int picture) {
        if (seat >= 1 && seat <= 3 && f->m_pBalloon[seat])
            f->m_pBalloon[seat]->ShowPhrase(text, picture, false);
    };
}

void CThirtyOneTable::Say(int seat, int event, int picture)
{
    // Only seats 1 to 3 have balloons, so a call for seat 0, or before the players are set up, is
    // silently dropped.
    if (seat < 1 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    m_ui.say(seat, m_engine.GetPlayer(seat)->GetCharacter(), event, picture, false);
}

void CThirtyOneTable::HideBalloons()
{
    for (int s = 1; s < 4; ++s)
        m_ui.hideBalloon(s);
}

// --- Rules ---

void CThirtyOneTable::ChangeThirtyOneRules()
{
    // The dialog starts from the stored rules, not from those of the running game. During a game
    // of 31 the edit goes only to the registry, which NewThirtyOneGame reads again; otherwise
    // m_rules follows at once.
    ThirtyOneRules rules = ReadThirtyOneRules();
    // A game in progress keeps its own rules; they change at the next game.
    if (Frame().m_gameKind != kGameThirtyOne)
        m_rules = rules;
    if (!m_ui.editRules(rules))
        return;
    rules.Normalise();
    if (Frame().m_gameKind != kGameThirtyOne)
        m_rules = rules;
    WriteThirtyOneRules(rules);
}

// --- Start ---

void CThirtyOneTable::SendRulesToGuests()
{
    g_coordinatorSession.SendRules(MSG_THIRTYONE_RULES,
                                   {m_rules.startingPoints, m_rules.blitzOption});
}

// The steps depend on each other: the rules come first because they give the starting amount, then
// the seats, then the dealer, and only then the deal. A guest takes rules, seats and cards from
// the coordinator; a failed or refused read at any step leaves before the first turn.
void CThirtyOneTable::NewThirtyOneGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    f.m_pickMode = f.m_pickupMode = f.m_waitRemotePlay = f.m_waitRemotePickup = false;
    if (f.m_guest) {
        ThirtyOneRules r;
        if (!GuestRead(
                [&r] {
                    return g_thirtyOneRemotePlayer.ReceiveRules(&r.startingPoints, &r.blitzOption);
                },
                [&r] { return RulesInRange(r); }))
            return;
        m_rules = r;
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    } else {
        m_rules = ReadThirtyOneRules();
    }
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showDealt = 0;

    SeatRecord seats[4];
    SeatingPlan plan;
    plan.pick = [this](const QString&, int count, int, int chosen[3]) {
        if (!m_ui.chooseOpponents(count, chosen))
            return false;
        // A choice that contains an unknown character counts as no choice, so the seats are never
        // filled with it.
        return std::all_of(chosen, chosen + count, IsValidCharacter);
    };
    plan.guestStatus = QStringLiteral("Getting player information.");
    plan.sendingStatus = QStringLiteral("Sending player information.");
    if (!ChooseSeats(seats, plan) || !StartTable(seats))
        return;
    if (f.m_guest) {
        // Each machine numbers its own player 0. The coordinator's first dealer is its seat 0 and
        // the first leader its seat 1, so a guest has to translate both; a negative result means
        // the seat could not be mapped.
        f.m_dealer = g_remotePlayer.ToLocalSeat(0);
        f.m_leader = g_remotePlayer.ToLocalSeat(1);
        if (f.m_dealer < 0 || f.m_leader < 0) {
            BadFrame();
            return;
        }
    } else {
        f.m_dealer = 0;
        f.m_leader = 1;
    }
    m_engine.SetStartingAmount(m_rules.startingPoints);
    m_engine.SetupPlayers(seats);
    if (!DealHand(false))
        return;
    StartThirtyOneHand();
}

// Returns false only on a guest whose deal could not be read. A guest starts the hand without
// dealing and fills it from messages, while the others deal from the shared deck and a coordinator
// passes the result on.
bool CThirtyOneTable::DealHand(bool withStatus)
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.StartHand(f.m_dealer);
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        return ReceiveDeal();
    }
    m_engine.Deal(f.m_dealer);
    if (f.m_coordinator) {
        if (withStatus)
            f.SetStatusMessage(QStringLiteral("Sending player information."));
        SendDeal();
    }
    return true;
}

void CThirtyOneTable::SendDeal()
{
    // The upcard goes out before the four hands, the order in which ReceiveDeal reads them.
    g_coordinatorSession.SendCard(0, m_engine.GetUpcard(), -1, true);
    for (int s = 0; s < 4; ++s)
        g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
}

// Everything is read into local arrays and checked before the first SetHand, so a refused deal
// leaves the hands in the engine as StartHand left them.
bool CThirtyOneTable::ReceiveDeal()
{
    CCard upcard;
    if (!GuestRead([&upcard] { return g_remotePlayer.ReceiveCard(&upcard); },
                   [&upcard] { return upcard.IsValid(); }))
        return false;
    // Three cards for a seat in the game and none for one that is out; the upcard is in
    // nobody's hand.
    int counts[4];
    for (int s = 0; s < 4; ++s)
        counts[s] = m_engine.GetPlayer(s)->IsOut() ? 0 : 3;
    int hands[4][52] = {};
    if (!ReceiveDealtHands(
            3, [&hands](int seat, const int hand[52]) { std::copy(hand, hand + 52, hands[seat]); },
            counts))
        return false;
    // The index of the upcard is looked up in each hand's 52 flags; a hit would mean that one card
    // lies in two places.
    for (int s = 0; s < 4; ++s)
        if (hands[s][upcard.Index()])
            return !BadFrame();
    for (int s = 0; s < 4; ++s)
        m_engine.SetHand(s, hands[s]);
    m_engine.ShowUpcard(upcard);
    return true;
}

void CThirtyOneTable::PlaceButton()
{
    CMainFrame& f = Frame();
    QPushButton* button = f.PassButton();
    button->setText(QStringLiteral("Knock"));
    button->move(f.S(380), f.S(300));
    button->setEnabled(false);
    button->hide();
}

// Expects the cards to be dealt already: the drawing shows the new hands and the leader is the
// first active seat after the dealer. With dealer 0 and seat 1 out, seat 2 leads. The fresh
// ThirtyOneKnock matters, since an old knock would end the new hand at once.
void CThirtyOneTable::PrepareHand()
{
    CMainFrame& f = Frame();
    DrawThirtyOneTable();
    f.m_leader = m_engine.NextActiveSeat(f.m_dealer);
    f.SetDealerText(SeatName(f.m_dealer));
    f.m_currentSeat = f.m_leader;
    f.m_pickupMode = f.m_pickMode = f.m_waitRemotePlay = false;
    m_knock = ThirtyOneKnock{};
    PlaceButton();
}

void CThirtyOneTable::StartThirtyOneHand()
{
    PrepareHand();
    ThirtyOnePlayTurns();
}

// Plays again with the same players and with m_rules as they stand, without reading the registry.
// All four seats are in again after ResetAmounts, so plain counting finds the leader: dealer 3 is
// followed by dealer 0 and leader 1.
void CThirtyOneTable::NextThirtyOneGame()
{
    CMainFrame& f = Frame();
    f.m_pickupMode = f.m_pickMode = f.m_waitRemotePickup = f.m_waitRemotePlay = false;
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showDealt = 0;
    f.RestartMusic();
    f.m_dealer = ThirtyOnePlayAgainDealer(f.m_dealer);
    f.m_leader = (f.m_dealer + 1) % 4;
    m_engine.SetStartingAmount(m_rules.startingPoints);
    m_engine.ResetAmounts();
    if (!DealHand(false))
        return;
    StartThirtyOneHand();
}

void CThirtyOneTable::EndThirtyOneGame()
{
    EndTable();
}

// --- The turn loop ---

void CThirtyOneTable::ThirtyOnePlayTurns()
{
    // Each pass either ends the hand, plays one seat, or sets up a wait and returns to the event
    // loop. The handler that receives the awaited input must move m_currentSeat or the mode flags
    // on before it calls this again, or the same seat would be asked twice.
    CMainFrame& f = Frame();
    while (Running()) {
        // A seat that has picked up owes its discard before the hand may end: four cards
        // are no hand to count (a seat taken over from a lost link between the two).
        const CPlayer* mover = m_engine.GetPlayer(f.m_currentSeat);
        const bool midTurn = f.m_pickMode || (mover && mover->GetCardCount() == 4);
        if (!midTurn) {
            int blitzSeat = -1;
            // The test runs before every turn, so a blitz in the dealt cards ends the hand before
            // anyone has moved.
            if (ThirtyOneHandOver(m_engine, m_rules.blitzOption, m_knock, &blitzSeat)) {
                // Seat 0 has no balloon, so its blitz is not announced here.
                if (blitzSeat > 0) {
                    Say(blitzSeat, PHRASE_HAS_31, 0);
                }
                if (!EndOfHand())
                    return;
                // EndOfHand has already dealt the next hand, so the loop goes on with its leader.
                continue;
            }
        }
        f.PassButton()->setEnabled(false);
        f.PassButton()->hide();

        const int seat = f.m_currentSeat;
        if (seat != 0 && f.m_coordinator && f.m_remoteSeat[seat]) {
            f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                               QStringLiteral(" to go."));
            // The flag is set before the go is sent, because OnThirtyOneRemoteCard drops a card
            // that arrives while neither wait flag is set.
            f.m_waitRemotePickup = true;
            g_coordinatorSession.SendGo(seat);
            return;
        }
        if (seat != 0) {
            if (!PlaySeatTurn(seat))
                return;
            // Seats that are out are skipped, so the next seat need not be seat + 1. The pause is
            // left out when the local player is next.
            f.m_currentSeat = m_engine.NextActiveSeat(seat);
            if (f.m_currentSeat != 0 && !WaitMilliseconds(f.m_readDelay - 1000))
                return;
            continue;
        }
        if (f.m_guest) {
            // Not yet the human's move: no click may act during the wait.
            const bool pick = f.m_pickMode;
            f.m_pickMode = false;
            f.SetStatusMessage(QStringLiteral("Waiting for coordinator."));
            // A guest waits here twice in a turn, before its pickup and again before its discard,
            // matching the two SendGo calls the coordinator makes for a remote seat.
            if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                return;
            f.m_pickMode = pick;
        }
        if (f.m_pickMode) {
            // The layout is stored for the hand with the picked up card in it, so that clicks are
            // matched against four cards and not three.
            f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
            f.m_handLayout = f.LayoutHand(0, f.m_handCount);
            f.SetStatusMessage(QStringLiteral("Discard."));
            ThirtyOneAutoMouse();
            return;
        }
        // Reached only with three cards in hand. The stock, the upcard and the button are all open
        // now, and the first one used clears m_pickupMode.
        f.m_pickupMode = true;
        QPushButton* button = f.PassButton();
        button->setText(m_knock.knocked ? QStringLiteral("Stand") : QStringLiteral("Knock"));
        button->show();
        button->setEnabled(true);
        f.SetStatusMessage(QStringLiteral("Pickup a card."));
        ThirtyOneAutoMouse();
        return;
    }
}

// A guest's check on a drawn card: it must be valid, in nobody's hand and nowhere in the discard
// pile, and the stock must have a card to give. The four players must be set up, as GetPlayer is
// used without a null check.
bool CThirtyOneTable::CardIsUnseen(CCard card) const
{
    if (!card.IsValid() || m_engine.GetStockCount() <= 0)
        return false;
    for (int s = 0; s < 4; ++s)
        if (m_engine.GetPlayer(s)->HasCard(card))
            return false;
    for (int i = 0; i < m_engine.GetPileCount(); ++i)
        if (m_engine.GetAt(i) == card)
            return false;
    return true;
}

// Plays a whole turn of a computer seat or, on a guest, of any other seat as reported. True means
// the turn is complete and the caller may move on; false means a read failed, a card was refused
// or the table stopped running.
bool CThirtyOneTable::PlaySeatTurn(int seat)
{
    CMainFrame& f = Frame();
    CPlayer* player = m_engine.GetPlayer(seat);
    f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to go."));
    // A seat taken over from a lost link after its pickup goes straight to its discard.
    const bool pickedUp = !f.m_guest && player->GetCardCount() == 4;
    if (!pickedUp) {
        CCard card;
        bool took = false;
        bool knock;
        if (f.m_guest) {
            if (!ReceiveSeatMove(&card, &took))
                return false;
            knock = card.IsEmpty();
        } else {
            knock = m_engine.ShouldKnock(seat);
        }
        // The turn is counted before it is played, also when the seat then stands, so it must not
        // be counted again at the discard.
        if (m_knock.knocked) {
            ThirtyOneCountTurnAfterKnock(m_knock);
            // A computer that wants to knock after a knock stands only with 31; with 30 it falls
            // through and picks up a card. A guest takes a reported stand as it is, because the
            // decision was made by the coordinator.
            if (knock &&
                (f.m_guest || ThirtyOneStandsAfterKnock(knock, m_engine.HandValue(seat)))) {
                if (f.m_coordinator)
                    g_coordinatorSession.SendKnock(seat, false);
                m_ui.sayText(seat, QStringLiteral("I stand!"), 3);
                return true;
            }
        } else if (knock) {
            if (f.m_coordinator)
                g_coordinatorSession.SendKnock(seat, false);
            Say(seat, PHRASE_KNOCK, 3);
            ThirtyOneKnocks(m_knock);
            return true;
        }
        // The pickup.
        if (f.m_guest ? took : m_engine.ShouldTakeUpcard(seat, m_knock.knocked)) {
            // The card reported as taken must be the one on top of the guest's own pile; a
            // difference means the two tables no longer agree.
            if (f.m_guest && (m_engine.GetPileCount() == 0 || card != m_engine.GetUpcard()))
                return !BadFrame();
            card = m_engine.TakeUpcard(seat);
            if (f.m_coordinator)
                g_coordinatorSession.SendTakeDiscard(seat, card, false);
            FlyToSlot(seat, card, true, true);
        } else {
            if (f.m_guest) {
                if (!CardIsUnseen(card))
                    return !BadFrame();
                m_engine.AddDrawnCard(seat, card);
            } else {
                // On the coordinator the engine picks the card itself; a guest can only add the
                // card it was told about, hence the two calls.
                card = m_engine.DrawFromStock(seat);
                if (f.m_coordinator)
                    g_coordinatorSession.SendDraw(seat, card, false);
            }
            FlyToSlot(seat, card, false, false);
        }
        if (!Running())
            return false;
    } else {
        // The seat was taken over between pickup and discard. A remote turn is counted at its
        // discard, so this one has not been counted yet.
        ThirtyOneCountTurnAfterKnock(m_knock);
    }
    // The discard.
    CCard discard;
    if (f.m_guest) {
        // The reported discard must be among the four cards the guest holds for that seat, the one
        // just picked up included.
        if (!GuestRead([&discard] { return g_remotePlayer.ReceiveCard(&discard); },
                       [&] { return discard.IsValid() && player->HasCard(discard); }))
            return false;
    } else {
        discard = m_engine.ChooseDiscard(seat);
        if (f.m_coordinator)
            g_coordinatorSession.SendCard(seat, discard, -1, false);
    }
    if (!m_engine.Discard(seat, discard))
        return false;
    FlyToPile(seat, discard);
    return Running();
}

// Shows a pickup after the engine has made it. The piles are repainted first so that the card is
// gone from its pile when it starts to fly, and the hand is drawn with it only once it has landed.
// A card from the pile flies face up, as everybody has seen it.
void CThirtyOneTable::FlyToSlot(int seat, CCard card, bool fromPile, bool face)
{
    CMainFrame& f = Frame();
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const CPlayer* player = m_engine.GetPlayer(seat);
    // The card is in the hand already: the layout for the hand as it is now gives its slot.
    const HandLayout slot = f.LayoutHand(seat, player->GetCardCount());
    DrawThirtyOnePiles();
    f.FlushDirtyRects();
    const double fromX = (fromPile ? f.S(170) : f.S(250)) + W + f.S(10);
    const double fromY = f.S(165);
    if (face)
        f.AnimateCardFace(fromX, fromY, slot.right - W, slot.bottom - H, card, false);
    else
        f.AnimateCardBack(f.m_cardBack, fromX, fromY, slot.right - W, slot.bottom - H, false);
    f.DrawHand(*player, seat, m_showDealt != 0);
    DrawThirtyOnePiles();
    f.FlushDirtyRects();
}

// Shows a discard after the engine has made it, so the hand is drawn without the card before the
// flight and the pile with it afterwards.
void CThirtyOneTable::FlyToPile(int seat, CCard card)
{
    CMainFrame& f = Frame();
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const CPlayer* player = m_engine.GetPlayer(seat);
    f.DrawHand(*player, seat, m_showDealt != 0);
    f.FlushDirtyRects();
    // Delivers the waiting repaint requests now; otherwise the old hand could stay on the screen
    // while the card is already flying.
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    // The card has left the hand, so one is added to get the layout it flew from: three cards left
    // give the layout for four.
    const HandLayout from = f.LayoutHand(seat, player->GetCardCount() + 1);
    f.AnimateCardFace(from.right - W, from.bottom - H, f.S(170) + W + f.S(10), f.S(165), card,
                      true);
    DrawThirtyOnePiles();
    f.FlushDirtyRects();
}

// --- The end of a hand and of the game ---

bool CThirtyOneTable::EndOfHand()
{
    // All input flags go off first, because the phrases, messages and score sheet below wait and
    // no click or remote card may count as a move meanwhile.
    CMainFrame& f = Frame();
    f.m_pickupMode = f.m_pickMode = f.m_waitRemotePickup = f.m_waitRemotePlay = false;
    f.PassButton()->hide();
    // Nobody is waited for while the hand is scored.
    f.SetStatusMessage(QString());
    for (int s = 1; s < 4; ++s) {
        f.m_faceUp[s] = 1;
        f.DrawHand(*m_engine.GetPlayer(s), s, m_showDealt != 0);
    }
    f.FlushDirtyRects();
    // Only the flags are turned back, without drawing: the cards stay visible on the table, and
    // the next hand is drawn face down.
    for (int s = 1; s < 4; ++s)
        f.m_faceUp[s] = 0;

    m_engine.ChargeLosers(m_rules.blitzOption, m_knock.knocked);
    bool spoke = false;
    // The low score phrase belongs to a hand ended by a knock. When a blitz ended it, the losers
    // say nothing about their values.
    if (m_knock.knocked || !m_engine.FindBlitz(m_rules.blitzOption, nullptr)) {
        for (int s = 1; s < 4; ++s)
            if (m_engine.IsLoser(s)) {
                m_ui.sayNumber(s, m_engine.GetPlayer(s)->GetCharacter(), PHRASE_LOW_SCORE, 1,
                               m_engine.GetValue(s));
                spoke = true;
            }
        if (spoke && !WaitMilliseconds(f.m_readDelay))
            return false;
    }
    spoke = false;
    for (int s = 0; s < 4; ++s) {
        // IsJustOut is true for exactly -1, so a seat at kLongOut is not announced a second time.
        if (!m_engine.IsJustOut(s))
            continue;
        if (s == 0) {
            CInputHold hold;
            m_ui.message(QStringLiteral("%1's game is over.").arg(SeatName(0)));
        } else {
            Say(s, PHRASE_OUT_OF_GAME, 1);
            spoke = true;
        }
    }
    if (spoke && !WaitMilliseconds(f.m_readDelay))
        return false;
    if (!Running())
        return false;
    // Seat 1's panel reaches into the piles' box.
    DrawThirtyOneSeatPanels();
    DrawThirtyOnePiles();
    f.FlushDirtyRects();
    bool quit;
    {
        CInputHold hold;
        quit = m_ui.showScoreSheet();
    }
    // The sheet is a modal wait, and the table may have stopped running by the time it closes.
    if (!Running())
        return false;
    // The rest is simulated only while two or more seats are in. The cards are cleared because no
    // hand of the simulated part was shown, and false tells the turn loop to stop.
    if (quit && m_engine.CountActive() > 1) {
        m_engine.MarkOutPlayers();
        m_engine.SimulateRest();
        for (int s = 0; s < 4; ++s) {
            m_engine.GetPlayer(s)->ClearCards();
            f.DrawHand(*m_engine.GetPlayer(s), s, false);
        }
        DrawThirtyOneSeatPanels();
        DrawThirtyOnePiles();
        f.FlushDirtyRects();
        EndOfGame();
        return false;
    }
    // Seats are put out only after the phrases and the sheet have used their amounts, but before
    // the deal, which gives cards to the seats still in.
    m_engine.MarkOutPlayers();
    if (ThirtyOneGameOver(m_engine)) {
        EndOfGame();
        return false;
    }
    HideBalloons();
    f.m_dealer = ThirtyOneNextDealer(m_engine, f.m_dealer);
    f.m_currentSeat = m_engine.NextActiveSeat(f.m_dealer);
    if (!DealHand(true))
        return false;
    // PrepareHand and not StartThirtyOneHand: the turn loop is the caller, and starting it from
    // here would nest one loop in another for each hand.
    PrepareHand();
    return true;
}

// At most one entry of won is true, as a single seat number is compared with 0 to 3.
void CThirtyOneTable::EndOfGame()
{
    const int winner = ThirtyOneWinner(m_engine);
    const bool won[4] = {winner == 0, winner == 1, winner == 2, winner == 3};
    FinishGame(won, SeatName(winner) + QStringLiteral(" won the game."));
}

bool CThirtyOneTable::ReceiveSeatMove(CCard* card, bool* took)
{
    int value = -1;
    return GuestRead([&] { return g_thirtyOneRemotePlayer.ReceiveMove(card, &value, took); });
}

// --- The local player's moves ---

bool CThirtyOneTable::IsThirtyOneCardPlayable(int k) const
{
    // Cards can be chosen only in the discard half of the local turn. The index is held against
    // the hand as it is now, so an old click on a fourth card fails once three are left.
    const CMainFrame& f = Frame();
    return f.m_gameKind == kGameThirtyOne && f.m_pickMode && f.m_currentSeat == 0 &&
           m_engine.GetPlayer(0) && k >= 0 && k < m_engine.GetPlayer(0)->GetCardCount();
}

// The boxes are measured in scaled units. With W = 71 and no scaling, the stock answers from x =
// 321 to 392 and the discard pile from 241 to 312, so they do not overlap. An empty pile does not
// answer.
bool CThirtyOneTable::IsThirtyOneStockHit(int x, int y) const
{
    const CMainFrame& f = Frame();
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    return x >= W + f.S(250) && x <= 2 * W + f.S(250) && y >= f.S(160) && y <= H + f.S(160) &&
           m_engine.GetStockCount() > 0;
}

bool CThirtyOneTable::IsThirtyOneDiscardHit(int x, int y) const
{
    const CMainFrame& f = Frame();
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    return x >= W + f.S(170) && x <= 2 * W + f.S(170) && y >= f.S(160) && y <= H + f.S(160) &&
           m_engine.GetPileCount() > 0;
}

int CThirtyOneTable::TargetAt(int x, int y)
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameThirtyOne || !f.m_pickupMode || f.m_currentSeat != 0 ||
        m_engine.GetPlayerCount() == 0)
        return 0;
    if (IsThirtyOneStockHit(x, y))
        return kStockTarget;
    if (IsThirtyOneDiscardHit(x, y))
        return kDiscardTarget;
    return 0;
}

void CThirtyOneTable::OnTargetClick(int target)
{
    if (target == kStockTarget)
        OnThirtyOneCardClick(1);
    else if (target == kDiscardTarget)
        OnThirtyOneCardClick(0);
}

// The number means two things: during the pickup 1 is the stock and 0 the upcard, and during the
// discard it is the index of a card in the hand. The mode flags tell which applies.
void CThirtyOneTable::OnThirtyOneCardClick(int which)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameThirtyOne || f.m_currentSeat != 0 || !m_engine.GetPlayer(0))
        return;
    CPlayer* player = m_engine.GetPlayer(0);
    const int W = f.Scale().cardW;
    if (f.m_pickupMode) {
        if (which != 0 && which != 1)
            return;
        if (which == 0 && m_engine.GetPileCount() == 0)
            return; // the pile is empty right after a refill
        // Taken before the pickup, when the hand still has three cards, hence the one added for
        // the slot the new card will need.
        const HandLayout layout = f.LayoutHand(0, player->GetCardCount() + 1);
        // Cleared before the guest's wait and the animation, during which a second click could
        // otherwise pick up another card.
        f.m_pickupMode = false;
        f.PassButton()->setEnabled(false);
        f.PassButton()->hide();
        CCard card;
        if (which == 1) {
            if (f.m_guest) {
                // A guest does not know the next stock card, so it asks and waits for the answer.
                // The upcard lies open, so there the guest moves it at once and only reports it.
                g_guestSession.SendCard(kDrawCode, -1);
                bool took = false;
                if (!ReceiveSeatMove(&card, &took))
                    return;
                if (took || !CardIsUnseen(card)) {
                    BadFrame();
                    return;
                }
                m_engine.AddDrawnCard(0, card);
            } else {
                card = m_engine.DrawFromStock(0);
                if (f.m_coordinator)
                    g_coordinatorSession.SendDraw(0, card, false);
            }
        } else {
            // The engine moves the card before the message is sent, since the card it returns is
            // the one to report.
            card = m_engine.TakeUpcard(0);
            if (f.m_coordinator)
                g_coordinatorSession.SendTakeDiscard(0, card, false);
            else if (f.m_guest)
                g_guestSession.SendCard(kTakeUpcardCode, -1);
        }
        // Counts the cards of the hand that come before the new one in display order. With two
        // before it, the card flies to layout.left + 2 * stepX, where DrawHand is then expected to
        // show it.
        int g = 0;
        for (const CCard c : HumanDisplayOrder()) {
            if (c == card)
                break;
            g += player->HasCard(c) ? 1 : 0;
        }
        DrawThirtyOnePiles();
        f.FlushDirtyRects();
        const double fromX = (which == 0 ? f.S(170) : f.S(250)) + W + f.S(10);
        f.AnimateCardFace(fromX, f.S(165), layout.left + g * layout.stepX,
                          layout.top + g * layout.stepY, card, false);
        f.DrawHand(*player, 0, m_showDealt != 0);
        f.FlushDirtyRects();
        // With this set the loop skips its test for the end of the hand and stays with seat 0 for
        // the discard.
        f.m_pickMode = true;
        ThirtyOnePlayTurns();
        return;
    }
    if (!IsThirtyOneCardPlayable(which))
        return;
    // The turn counts when its discard is made, and before the loop below tests whether the hand
    // is over.
    ThirtyOneCountTurnAfterKnock(m_knock);
    // The index belongs to the hand of four, so the card is looked up before Discard changes the
    // hand.
    const CCard card = HumanCardAt(which);
    HideBalloons();
    const int count = player->GetCardCount();
    const HandLayout layout = f.LayoutHand(0, count);
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    // Cleared before the drawing and the animation so that the next click cannot throw a second
    // card.
    f.m_pickMode = false;
    f.SetStatusMessage(QString());
    m_engine.Discard(0, card);
    f.DrawHand(*player, 0, m_showDealt != 0);
    f.FlushDirtyRects();
    // Index 0 lies farthest from the start of the layout: with four cards, index 0 gives 3 steps
    // and index 3 gives 0.
    const int steps = count - which - 1;
    f.AnimateCardFace(layout.left + layout.stepX * steps, layout.top + layout.stepY * steps,
                      f.S(170) + W + f.S(10), f.S(165), card, true);
    DrawThirtyOnePiles();
    f.FlushDirtyRects();
    f.m_currentSeat = m_engine.NextActiveSeat(0);
    ThirtyOnePlayTurns();
}

void CThirtyOneTable::OnThirtyOnePassButton()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameThirtyOne || !f.m_pickupMode || f.m_currentSeat != 0)
        return;
    // The same button is "Stand" after a knock and "Knock" before one. A stand uses up a turn,
    // whereas a knock restarts the count at 0.
    if (m_knock.knocked)
        ThirtyOneCountTurnAfterKnock(m_knock);
    else
        ThirtyOneKnocks(m_knock);
    if (f.m_coordinator)
        g_coordinatorSession.SendKnock(0, false);
    else if (f.m_guest)
        g_guestSession.SendCard(kEmptyCard, -1);
    f.m_pickupMode = false;
    f.m_currentSeat = m_engine.NextActiveSeat(0);
    ThirtyOnePlayTurns();
}

void CThirtyOneTable::ThirtyOneAutoMouse()
{
    CMainFrame& f = Frame();
    if (!g_autoMouse || !m_engine.GetPlayer(0))
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    if (f.m_pickupMode) {
        // Points over the stock, the usual pickup, even when the discard pile is open too.
        MovePointerTo(f.TableWidget(), QPoint(3 * W / 2 + f.S(265), f.S(160) + H / 2));
        return;
    }
    // Any card may be discarded in 31, so the test accepts each one.
    if (f.m_pickMode)
        PointAtFirstLegal([](CCard) { return true; });
}

// --- Remote seats on the coordinator ---

void CThirtyOneTable::OnThirtyOneRemoteCard(int seat, CCard card)
{
    // Handles what a remote seat sends in the two halves of its turn, first the pickup request and
    // then the discard. A message from a seat that is not to act, or outside a wait, is ignored
    // without touching the game.
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameThirtyOne || !f.m_coordinator || seat < 1 || seat > 3 ||
        seat != f.m_currentSeat || !f.m_remoteSeat[seat] ||
        !(f.m_waitRemotePickup || f.m_waitRemotePlay))
        return;
    CPlayer* player = m_engine.GetPlayer(seat);
    if (f.m_waitRemotePickup) {
        // A seat that was taken over after its pickup owes only its discard.
        if (player->GetCardCount() != 3)
            return;
        if (card == kDrawCode) {
            OnThirtyOneRemoteDraw(seat);
            return;
        }
        if (card == kTakeUpcardCode) {
            if (m_engine.GetPileCount() == 0)
                return;
            // The upcard is moved, reported and shown before the wait changes from pickup to
            // discard; the second go, sent last, lets the guest choose its discard.
            const CCard got = m_engine.TakeUpcard(seat);
            g_coordinatorSession.SendTakeDiscard(seat, got, false);
            FlyToSlot(seat, got, true, true);
            if (!Running())
                return;
            f.m_waitRemotePickup = false;
            f.m_waitRemotePlay = true;
            g_coordinatorSession.SendGo(seat);
            return;
        }
        if (card.IsEmpty()) {
            // A knock or stand ends the turn without a pickup, so no wait flag may stay set when
            // the loop moves to the next seat.
            f.m_waitRemotePickup = false;
            g_coordinatorSession.SendKnock(seat, false);
            if (m_knock.knocked) {
                m_ui.sayText(seat, QStringLiteral("I stand!"), 3);
                ThirtyOneCountTurnAfterKnock(m_knock);
            } else {
                Say(seat, PHRASE_KNOCK, 3);
                ThirtyOneKnocks(m_knock);
            }
            f.m_currentSeat = m_engine.NextActiveSeat(seat);
            ThirtyOnePlayTurns();
        }
        return; // anything else is no move of the pickup
    }
    // A card the seat does not hold is ignored while the wait stays on, so a proper discard can
    // still follow.
    if (!card.IsValid() || player->GetCardCount() != 4 || !player->HasCard(card))
        return;
    f.m_waitRemotePlay = false;
    m_engine.Discard(seat, card);
    // Counted here and not at the pickup, which is why PlaySeatTurn counts a seat it takes over
    // with four cards.
    ThirtyOneCountTurnAfterKnock(m_knock);
    g_coordinatorSession.SendCard(seat, card, -1, false);
    FlyToPile(seat, card);
    if (!Running())
        return;
    f.m_currentSeat = m_engine.NextActiveSeat(seat);
    ThirtyOnePlayTurns();
}

void CThirtyOneTable::OnThirtyOneRemoteDraw(int seat)
{
    CMainFrame& f = Frame();
    // The conditions are tested again in full, so a call that does not come through
    // OnThirtyOneRemoteCard cannot draw out of turn or twice.
    if (f.m_gameKind != kGameThirtyOne || !f.m_coordinator || seat < 1 || seat > 3 ||
        seat != f.m_currentSeat || !f.m_remoteSeat[seat] || !f.m_waitRemotePickup ||
        m_engine.GetPlayer(seat)->GetCardCount() != 3)
        return;
    const CCard card = m_engine.DrawFromStock(seat);
    if (!card.IsValid())
        return;
    // The drawing guest learns its card this way too.
    g_coordinatorSession.SendDraw(seat, card, true);
    HideBalloons();
    // The card flies face up only if that seat's hand is shown, so a draw from the stock does not
    // give it away.
    FlyToSlot(seat, card, false, f.m_faceUp[seat] != 0);
    if (!Running())
        return;
    // The seat has drawn: what it sends next is its discard.
    f.m_waitRemotePickup = false;
    f.m_waitRemotePlay = true;
    g_coordinatorSession.SendGo(seat);
}

void CThirtyOneTable::OnThirtyOneSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameThirtyOne || seat < 1 || seat > 3)
        return;
    // Cleared in any case, even when another seat is to act: the loop reads it when this seat's
    // turn comes and then plays it as a computer seat.
    f.m_remoteSeat[seat] = false;
    // The computer plays the seat on from where it stood.
    if ((f.m_waitRemotePickup || f.m_waitRemotePlay) && f.m_currentSeat == seat) {
        // The wait is dropped first, then the loop finds the same seat with three or four cards
        // and plays a whole turn or just the discard.
        f.m_waitRemotePickup = f.m_waitRemotePlay = false;
        ThirtyOnePlayTurns();
    }
}

// --- Drawing ---

void CThirtyOneTable::DrawThirtyOneTable()
{
    CMainFrame& f = Frame();
    // Without a surface or players there is nothing to draw; a repaint may come before the first
    // deal.
    if (!f.HasSurface() || m_engine.GetPlayerCount() == 0)
        return;
    f.Surface().FillRect(QRect(QPoint(0, 0), QPoint(f.S(640), f.S(480))), g_backColor);
    DrawThirtyOneSeatPanels();
    for (int s = 0; s < 4; ++s)
        f.DrawHand(*m_engine.GetPlayer(s), s, m_showDealt != 0);
    DrawThirtyOnePiles();
    f.Surface().BlitToWindow();
}

void CThirtyOneTable::DrawThirtyOneSeatPanels()
{
    DrawAllSeatPanels();
}

void CThirtyOneTable::DrawThirtyOneSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (seat < 0 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    static const QRect kBoxes[4] = {
        QRect(QPoint(175, 280), QPoint(500, 320)), QRect(QPoint(20, 195), QPoint(170, 255)),
        QRect(QPoint(175, 90), QPoint(500, 130)), QRect(QPoint(410, 195), QPoint(552, 255))};
    // Any negative amount shows "Game Over", whether the seat went out in this hand or earlier; 0
    // still shows, as the seat is playing for its last life.
    const int amount = m_engine.GetAmountLeft(seat);
    SeatPanelPlaces at;
    at.scaledFont = false; // 18 pixels at every size
    DrawTwoLineSeatPanel(f, seat, ScaledPanelBox(f, seat, kBoxes), SeatName(seat),
                         amount < 0 ? QStringLiteral("Game Over")
                                    : QStringLiteral("Amount Left: %1").arg(amount),
                         m_panelText[seat], at);
}

void CThirtyOneTable::DrawThirtyOnePiles()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayerCount() == 0)
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    // The whole box is cleared each time, as a shrinking stack would leave old card edges on its
    // right.
    const QRect box(QPoint(f.S(211), f.S(131)),
                    QPoint(2 * (W + f.S(14)) + f.S(265), f.S(185) + H + f.S(14)));
    f.Surface().FillRect(box, QColor(0, 0, 0));
    f.Surface().FillRect(box.adjusted(1, 1, -1, -1), kLightGrey);
    const int n = m_engine.GetPileCount();
    const CCard top = m_engine.GetUpcard();
    if (n > 0 && top.IsValid()) {
        const int left = f.S(170) + W + f.S(10);
        // One card is drawn for every five in the pile plus one, each 2 pixels left of the last.
        // With 12 cards n / 5 is 2, giving cards at left + 4, left + 2 and left, so the top one
        // ends at the fixed place the animations use.
        for (int i = 0; i <= n / 5; ++i)
            f.DrawCardFace(left + 2 * (n / 5) - 2 * i, f.S(165), top);
    }
    const int c = m_engine.GetStockCount();
    if (c > 0) {
        const int left = f.S(250) + W + f.S(10);
        for (int i = 0; i <= c / 5; ++i)
            f.DrawCardBack(f.m_cardBack, left + 2 * (c / 5) - 2 * i, f.S(165));
    }
    f.AddDirtyRect(box);
}

// --- Saved game ---

bool CThirtyOneTable::SaveThirtyOneGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_currentSeat == 0 && (f.m_pickMode || f.m_pickupMode)))
        return false;
    // The order of these writes is the file format; ResumeThirtyOneGame reads the same fields in
    // the same order and refuses a file with bytes left over.
    WriteSavedGameHeader(out, kGameThirtyOne);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    out.PutInt32(m_rules.startingPoints);
    out.PutInt32(m_rules.blitzOption);
    out.PutInt32(m_showDealt);
    out.PutInt32(m_knock.knocked ? 1 : 0);
    out.PutInt32(m_knock.turnsSinceKnock);
    return true;
}

bool CThirtyOneTable::ResumeThirtyOneGame(const std::vector<uint8_t>& file)
{
    // False means that nothing was resumed because a game is running or the file was refused. True
    // means the request was dealt with, which includes the message about a wrong file and a table
    // that could not be resumed.
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    // All five bytes of the magic: the dispatch looked at the first three only.
    const std::string_view magic = SavedGameMagic(kGameThirtyOne);
    if (file.size() < magic.size() || !std::equal(magic.begin(), magic.end(), file.begin())) {
        CInputHold hold;
        m_ui.message(QStringLiteral("That file is not a saved game of 31."));
        return true;
    }
    CBlockReader in(file);
    char bytes[8] = {};
    in.Bytes(bytes, magic.size());
    (void)in.Int32(); // the version is not looked at
    const size_t engineAt = in.Position();
    // Checked on a deck of its own: the shared deck changes only with a whole file.
    CDeck deck(theRandom());
    // A trial load: the fields behind the engine block can be reached only by reading through it,
    // and they have to pass before m_engine may change.
    CThirtyOneEngine engine(deck, theRandom());
    if (!in.Ok() || !engine.Load(in))
        return false;
    CommonTableBlock common;
    if (!ReadCommonBlock(in, common))
        return false;
    ThirtyOneRules rules;
    rules.startingPoints = in.Int32();
    rules.blitzOption = in.Int32();
    const int32_t showDealt = in.Int32();
    const int32_t knocked = in.Int32();
    const int32_t turnsSinceKnock = in.Int32();
    if (!in.Ok() || !in.AtEnd())
        return false;
    // The values are refused here, not normalised: a blitz option of 2 makes the file invalid,
    // where the registry reader would turn it into 1.
    if (rules.startingPoints < ThirtyOneRules::kMinStartingPoints ||
        rules.startingPoints > ThirtyOneRules::kMaxStartingPoints ||
        (rules.blitzOption != 0 && rules.blitzOption != 1) || (showDealt != 0 && showDealt != 1) ||
        (knocked != 0 && knocked != 1))
        return false;

    // Seat 0 is the local player and has no character to check.
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    // The hand in the file must be one the turn loop can play on.
    ThirtyOneKnock knock;
    knock.knocked = knocked != 0;
    knock.turnsSinceKnock = turnsSinceKnock;
    if (!ThirtyOneSaveConsistent(engine, common, knock))
        return false;

    // Whole and consistent: take it over, the stock into the shared deck.
    {
        // The second reader skips the magic and the version, 5 + 4 = 9 bytes, to stand at the
        // engine block again. The min keeps the read within the 16 bytes of header.
        CBlockReader again(file);
        char header[16] = {};
        again.Bytes(header, std::min(engineAt, sizeof header));
        if (!m_engine.Load(again))
            return false;
    }
    m_rules = rules;
    m_showDealt = showDealt;
    m_knock.knocked = knocked != 0;
    m_knock.turnsSinceKnock = turnsSinceKnock;
    // Brings back the seat to act and the modes, so it has to come before m_pickMode is remembered
    // below.
    f.ApplyCommonBlock(common);
    f.m_waitRemotePlay = f.m_waitRemotePickup = false;
    {
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    }
    const bool pick = f.m_pickMode;
    // Both modes are off while the table is set up, so no click can act on a half restored game.
    // Only m_pickMode is put back afterwards; without it the loop asks for the pickup again by
    // itself.
    f.m_pickMode = f.m_pickupMode = false;
    if (!ResumeTable())
        return true;
    // The dealer pane stays empty until the next hand starts.
    f.SetDealerText(QString());
    PlaceButton();
    DrawThirtyOneTable();
    // The loop lays the hand out again for this display size and prompts as saved.
    f.m_pickMode = pick;
    ThirtyOnePlayTurns();
    return true;
}
