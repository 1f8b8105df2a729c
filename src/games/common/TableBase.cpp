/*
 * Carries a card table through what does not depend on its game: choosing seats, starting,
 * finishing a game and ending. Two values guard this. The frame's game kind tells whether this
 * table is the one running, and m_generation changes whenever a table starts or ends. A guest's
 * reads let events through, so the table can end inside one; GuestRead compares the generation
 * afterwards, and its callers here stop at once when it returns false. CPlayerTable answers the
 * seat questions from CPlayer records, and PickCharacters can serve as the picker in a seating
 * plan.
 */
#include "games/common/TableBase.h"

#include <QPushButton>
#include <algorithm>
#include <utility>

#include "app/AppGlobals.h"
#include "characters/Characters.h"
#include "dialogs/MessageBox.h"
#include "dialogs/OpponentsDlg.h"
#include "dialogs/Roster.h"
#include "frame/MainFrame.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "platform/Waits.h"

CTableBase::CTableBase(CMainFrame& frame, TableUi& ui, int gameKind, QString windowTitle)
    : CGameTable(frame), m_baseUi(ui), m_kind(gameKind), m_title(std::move(windowTitle))
{
}

bool CTableBase::Running() const
{
    return Frame().m_gameKind == m_kind && !WaitsAborted();
}

QString CTableBase::SeatName(int seat) const
{
    // HasSeats comes first because the seats may already be freed; the caller then gets an empty
    // name.
    if (!HasSeats() || seat < 0 || seat >= SeatCount())
        return QString();
    return QString::fromStdString(SeatPlayerName(seat));
}

bool CTableBase::NetworkFailed(int type)
{
    // This also works before a game has started: EndTable returns early while the frame's kind is
    // not ours.
    Frame().HandleNetworkError(type);
    // The handler ends the game; make sure of it whatever it decided.
    EndTable();
    return true;
}

bool CTableBase::BadFrame()
{
    return NetworkFailed(MSG_BAD_FRAME);
}

// --- Seats ---

bool CTableBase::ChooseSeats(SeatRecord seats[4], const SeatingPlan& plan)
{
    CMainFrame& f = Frame();
    const int count = SeatCount();
    seats[0] = f.m_localPlayer;
    if (f.m_guest) {
        f.SetStatusMessage(plan.guestStatus);
        // With a SeatCount() of 4, guestAnyCount accepts 2, 3 or 4 seated players; without it only
        // 4 will do. Another count is refused as a bad frame.
        const bool any = plan.guestAnyCount;
        if (!GuestRead([seats] { return g_remotePlayer.ReceiveSeating(seats); },
                       [count, any] {
                           const int n = g_remotePlayer.GetPlayerCount();
                           return any ? n >= 2 && n <= count : n == count;
                       }))
            return false;
        // Our own seat's wins and losses belong to our own roster entry, and so do the
        // other humans' (the coordinator's ids mean nothing here).
        seats[0].playerId = f.m_localPlayer.playerId;
        const int seated = g_remotePlayer.GetPlayerCount();
        // A computer seat carries the same number as playerId and character, so a difference marks
        // a human, who is looked up by name. Seats past the received count are left alone.
        for (int s = 1; s < seated; ++s)
            if (seats[s].playerId != seats[s].character)
                seats[s].playerId = FindOrAddRosterPlayer(QString::fromStdString(seats[s].name));
        return true;
    }
    // A seat held by a guest needs no choice. m_remoteSeat counts only while this side
    // coordinates.
    auto held = [&f](int s) { return f.m_coordinator && f.m_remoteSeat[s]; };
    auto ask = [&](const QString& status, const QString& title, int n, int excluded,
                   int chosen[3]) {
        f.SetStatusMessage(status);
        bool ok;
        {
            CInputHold hold;
            ok = plan.pick(title, n, excluded, chosen);
        }
        f.SetStatusMessage(QString());
        return ok;
    };
    // Stays -1, which excludes nobody from the opponents, when no partner is chosen here: the game
    // does not ask for one first, or a guest already holds seat 2.
    int partner = -1;
    const bool partnerFirst = plan.partnerFirst && count == 4;
    if (partnerFirst && !held(2)) {
        int one[3] = {-1, -1, -1};
        const QString status = !plan.partnerStatus.isEmpty() ? plan.partnerStatus
                               : f.m_coordinator ? QStringLiteral("Choose your partner.")
                                                 : QStringLiteral("Choose a partner.");
        if (!ask(status, QStringLiteral("Choose a partner"), 1, -1, one))
            return false;
        partner = one[0];
    }
    // Counts the seats the second dialog must fill. Playing alone at four seats with a partner
    // chosen first, seats 1 and 3 remain, so free is 2; a guest in seat 1 makes it 1. At 0 the
    // dialog is skipped.
    int free = 0;
    for (int s = 1; s < count; ++s)
        free += held(s) || (partnerFirst && s == 2) ? 0 : 1;
    int chosen[3] = {-1, -1, -1};
    if (free > 0) {
        const QString title = OpponentsTitle(m_kind, free);
        // Alone the whole table is chosen: the sentence keeps its full stop.
        const QString status =
            f.m_coordinator || plan.statusIsTitle ? title : title + QLatin1Char('.');
        if (!ask(status, title, free, partner, chosen))
            return false;
    }
    auto seatCharacter = [](SeatRecord& seat, int c) {
        seat.name = IsValidCharacter(c) ? g_characters[c].name : "";
        seat.playerId = c;
        seat.character = c;
    };
    // Advances only for seats filled from chosen[], the same ones counted in free. With a guest in
    // seat 1 and no partner, seats 2 and 3 take chosen[0] and chosen[1]. The held test comes
    // first, so a guest in seat 2 is not replaced by the partner value of -1.
    int next = 0;
    for (int s = 1; s < count; ++s) {
        if (held(s))
            seats[s] = f.m_seats[s];
        else if (partnerFirst && s == 2)
            seatCharacter(seats[s], partner);
        else
            seatCharacter(seats[s], chosen[next++]);
    }
    // Nothing is sent until every seat is filled, so cancelling a dialog above leaves the guests
    // untold.
    if (f.m_coordinator) {
        g_coordinatorSession.SendGameSelected(m_kind);
        SendRulesToGuests();
        if (!plan.sendingStatus.isEmpty())
            f.SetStatusMessage(plan.sendingStatus);
        g_coordinatorSession.SendSeating(seats, false);
    }
    return true;
}

void CTableBase::ForgetSeatPlayer(int seat)
{
    // Only the id becomes -1, which makes FinishGame skip the seat when it records results. Seat
    // 0, the local player, is never forgotten.
    if (Frame().m_gameKind == m_kind && HasSeats() && seat > 0 && seat < SeatCount())
        SetSeatPlayerId(seat, -1);
}

// --- Start and end ---

bool CTableBase::StartTable(const SeatRecord seats[4])
{
    CMainFrame& f = Frame();
    // Pictures load before the frame is changed, so a missing one is undone by freeing the
    // pictures alone. Seats without a valid character have none to load.
    for (int s = 1; s < SeatCount(); ++s) {
        const int c = seats[s].character;
        if (!IsValidCharacter(c))
            continue;
        const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, c);
        if (!loaded.ok) {
            m_baseUi.message(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
            FreeCharacterPictures(g_pictures);
            return false;
        }
    }
    // Nothing below can refuse the start. A guest read begun before this point sees the new
    // generation and returns false.
    ++m_generation;
    f.UseGameMenu();
    f.setWindowTitle(m_title);
    f.SetGameKind(m_kind);
    f.RestartMusic();
    for (int s = 1; s < SeatCount(); ++s)
        m_baseUi.createBalloon(s, seats[s].character);
    return true;
}

void CTableBase::EndTable()
{
    CMainFrame& f = Frame();
    // Without this test, NetworkFailed's call after its handler could clear the texts and flags of
    // another game.
    if (f.m_gameKind != m_kind)
        return;
    // A read or a flow still on the stack finds its table gone by this.
    ++m_generation;
    m_baseUi.deleteBalloons();
    FreeCharacterPictures(g_pictures);
    f.SetDealerText(QString());
    f.SetStatusMessage(QString());
    FreeSeats();
    OnTableEnded();
    // The frame outlives this table, so a flag left set would carry into the next game;
    // CanSaveNow, for one, refuses while a remote wait is marked.
    f.m_pickMode = false;
    f.m_passMode = false;
    f.m_pickupMode = false;
    f.m_waitRemotePlay = false;
    f.m_waitRemotePass = false;
    f.m_waitRemoteBid = false;
    f.m_waitRemotePickup = false;
    f.m_waitRemoteTrump = false;
    f.m_pPassHand = nullptr;
    f.PassButton()->hide();
    f.ReturnToTitleScreen();
    if (f.m_guest)
        PostNetJoined(&f);
}

// --- The end of a game ---

void CTableBase::FinishGame(const bool won[4], const QString& text)
{
    CMainFrame& f = Frame();
    // A seat whose human left holds no id: nobody is recorded for it.
    for (int s = 0; s < SeatCount(); ++s)
        if (SeatPlayerId(s) >= 0)
            m_baseUi.record(SeatPlayerId(s), won[s]);
    f.SetStatusMessage(text);
    m_baseUi.stopMusic();
    bool again = false;
    {
        // Input stays held through the boxes and the wait for an answer, and is released before
        // NextGame or EndTable runs.
        CInputHold hold;
        m_baseUi.endOfGameMedia(won[0]);
        m_baseUi.message(text);
        m_baseUi.showRecords();
        if (f.m_guest) {
            int answer = 0;
            if (!HeldPlayAgain(answer)) {
                f.SetStatusMessage(QStringLiteral("Waiting for coordinator"));
                // A negative result is the type of a wrong frame: -7 becomes 7, which GuestRead
                // treats as a failure. Both 0 and 1 are answers and count as a good read; only 1
                // plays again.
                if (!GuestRead([&answer] {
                        answer = g_remotePlayer.ReceivePlayAgain();
                        return answer < 0 ? -answer : 0;
                    }))
                    return;
                f.SetStatusMessage(QString());
            }
            again = answer == 1;
        } else {
            // An answer that is not No (Escape) plays again.
            again = m_baseUi.askYesNo(QStringLiteral("Do you want to play again?")) != IDNO;
            if (f.m_coordinator)
                g_coordinatorSession.SendPlayAgain(again ? 1 : 0);
        }
    }
    // Events may have ended the table during the boxes or the guest's wait, and then neither step
    // below may touch it.
    if (!Running())
        return;
    if (again)
        NextGame();
    else
        EndTable();
}

// --- Saved games ---

bool CTableBase::CanSaveNow(bool wholePhase) const
{
    const CMainFrame& f = Frame();
    return f.m_gameKind == m_kind && !f.m_coordinator && !f.m_guest && g_busy == 0 &&
           !f.m_waitRemotePlay && !f.m_waitRemotePass && !f.m_waitRemoteBid &&
           !f.m_waitRemotePickup && !f.m_waitRemoteTrump && wholePhase;
}

bool CTableBase::SavedGameHeaderFits(CBlockReader& in) const
{
    // Kind 0 means no game is running. It is tested first, so a refusal on that ground leaves the
    // reader where it was.
    return Frame().m_gameKind == 0 && ReadSavedGameHeader(in, m_kind);
}

bool CTableBase::ResumeTable()
{
    CMainFrame& f = Frame();
    SeatRecord seats[4];
    for (int s = 0; s < SeatCount(); ++s) {
        seats[s].name = SeatPlayerName(s);
        seats[s].playerId = SeatPlayerId(s);
        seats[s].character = SeatCharacter(s);
    }
    // A failed start leaves the frame's kind unset, so EndTable would do nothing; the return to
    // the title is made here instead.
    if (!StartTable(seats)) {
        f.ReturnToTitleScreen();
        return false;
    }
    f.SetDealerText(SeatName(f.m_dealer));
    return true;
}

// --- A guest's reads ---

bool CTableBase::GuestRead(const std::function<int()>& read)
{
    return GuestRead(read, {});
}

bool CTableBase::GuestRead(const std::function<int()>& read, const std::function<bool()>& sound)
{
    // Taken before the read, since the table may end and another start while it waits.
    const int generation = m_generation;
    // A read pumps events: Game, Quit may end this table (and free its seats) before the
    // frame it waits for comes. Such a table has already gone back to the title screen;
    // what the read brought belongs to nobody.
    const int got = read();
    // Kind 0 passes because seating and rules are read before StartTable sets the kind. An ended
    // table can leave kind 0 as well, which only the generation reveals.
    if (generation != m_generation || (!Running() && Frame().m_gameKind != 0))
        return false;
    if (Frame().m_gameKind != 0 && !HasSeats())
        return false;
    if (got != 0)
        return !NetworkFailed(got);
    // Judged only after a good read, because a wrong frame may not have filled what sound looks
    // at.
    if (sound && !sound())
        return !BadFrame();
    return true;
}

bool CTableBase::IsGuest() const
{
    return Frame().m_guest;
}

bool CTableBase::GuestReadMessage(NetMessage& out)
{
    // The read reports 0 whatever came, so the caller has to test the type in out itself.
    return GuestRead([&out] {
        out = g_remotePlayer.Receive();
        return 0;
    });
}

bool CTableBase::ReceiveDealtHands(int perSeat,
                                   const std::function<void(int seat, const int hand[52])>& take,
                                   const int* counts, const NetMessage* firstHand)
{
    const int seats = SeatCount();
    bool got[4] = {false, false, false, false};
    bool dealt[52] = {};
    for (int i = 0; i < seats; ++i) {
        int hand[52];
        int seat = -1;
        // This frame did not pass through ReceiveHand, so its type, seat and card entries are
        // checked here. One entry above 1 refuses the whole hand.
        if (i == 0 && firstHand) {
            seat = firstHand->type == MSG_HAND ? g_remotePlayer.ToLocalSeat(firstHand->value) : -1;
            for (int c = 0; c < 52; ++c) {
                hand[c] = firstHand->hand[c];
                if (hand[c] > 1)
                    seat = -1;
            }
            if (seat < 0)
                return !BadFrame();
        } else if (!GuestRead([&] {
                       seat = g_remotePlayer.ReceiveHand(hand);
                       return seat < 0 ? -seat : 0;
                   }))
            return false;
        // One hand for each seat, sharing no card with another, of the count dealt.
        bool sound = seat >= 0 && seat < seats && !got[seat];
        int n = 0;
        for (int c = 0; c < 52 && sound; ++c)
            if (hand[c]) {
                sound = !dealt[c];
                dealt[c] = true;
                ++n;
            }
        // An unsound seat stops the test before counts[seat] is read. With perSeat 13, a hand of
        // 12 is refused, and so is one of 13 that repeats a card from an earlier hand.
        if (!sound || n != (counts ? counts[seat] : perSeat))
            return !BadFrame();
        // Each hand is handed over as soon as it passes, so take may already have run for some
        // seats when a later hand fails.
        got[seat] = true;
        take(seat, hand);
    }
    return true;
}

bool CTableBase::ReceivePasses(int count, const bool from[4],
                               const std::function<bool(int seat, const CCard cards[3])>& take)
{
    bool seen[4] = {false, false, false, false};
    for (int i = 0; i < count; ++i) {
        CCard got[3];
        int seat = -1;
        // take comes last because it applies the cards: a pass from an unnamed or repeated seat
        // changes nothing. A negative seat becomes a failed read and never indexes from[].
        if (!GuestRead(
                [&] {
                    seat = g_remotePlayer.ReceiveThreeCards(got);
                    return seat < 0 ? -seat : 0;
                },
                [&] { return seat <= 3 && from[seat] && !seen[seat] && take(seat, got); }))
            return false;
        seen[seat] = true;
    }
    return true;
}

// --- CPlayer seats ---

std::string CPlayerTable::SeatPlayerName(int seat) const
{
    const CPlayer* p = Player(seat);
    return p ? p->GetName() : std::string();
}

int CPlayerTable::SeatCharacter(int seat) const
{
    const CPlayer* p = Player(seat);
    return p ? p->GetCharacter() : -1;
}

int CPlayerTable::SeatPlayerId(int seat) const
{
    const CPlayer* p = Player(seat);
    return p ? p->GetPlayerId() : -1;
}

void CPlayerTable::SetSeatPlayerId(int seat, int id)
{
    // The record is the game engine's own (never a const object); the table reaches its
    // seats through the read-only view only.
    if (CPlayer* p = const_cast<CPlayer*>(Player(seat)))
        p->SetPlayerId(id);
}

CCard CPlayerTable::HumanCardAt(int k) const
{
    const CPlayer* p = Player(0);
    if (!p || k < 0 || k >= p->GetCardCount())
        return kEmptyCard;
    const std::vector<CCard> order = HumanDisplayOrder();
    // Counts held cards only, from the right. If the hand shows A, B, C from left to right, k 0
    // gives C and k 2 gives A.
    int seen = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (p->HasCard(*it) && seen++ == k)
            return *it;
    return kEmptyCard;
}

void CPlayerTable::PointAtFirstLegal(const std::function<bool(CCard)>& legal)
{
    const CPlayer* p = Player(0);
    if (!g_autoMouse || !p)
        return;
    // The two counts run opposite ways: with 13 cards, index 0 asks for HumanCardAt(12). If no
    // card is legal the pointer stays put.
    const int count = p->GetCardCount();
    // AutoMouse counts from the left-most card.
    for (int index = 0; index < count; ++index)
        if (legal(HumanCardAt(count - 1 - index))) {
            Frame().PointToHandCard(index);
            return;
        }
}

void CPlayerTable::DrawAllHands(bool asDealt)
{
    CMainFrame& f = Frame();
    for (int s = 0; s < SeatCount(); ++s) {
        // The flag is raised only for the drawing and then restored, so showing a finished hand
        // does not leave it face up. The seats must still exist here.
        const int saved = f.m_faceUp[s];
        if (asDealt)
            f.m_faceUp[s] = 1;
        f.DrawHand(*Player(s), s, asDealt);
        f.m_faceUp[s] = saved;
    }
}

void CPlayerTable::DrawAllSeatPanels()
{
    for (int s = 0; s < SeatCount(); ++s)
        DrawSeatPanel(s);
}

bool PickCharacters(CMainFrame& f, int gameKind, const QString& title, int count, int excluded,
                    int chosen[3])
{
    const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, -1);
    if (!loaded.ok) {
        ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
        FreeCharacterPictures(g_pictures);
        return false;
    }
    COpponentsDlg dlg(gameKind, &f, title, count, count, excluded);
    // chosen[] is written only on OK; Cancel leaves the caller's values. The pictures stay loaded
    // until the dialog has closed, then are freed either way.
    const bool ok = dlg.exec() == QDialog::Accepted;
    if (ok)
        dlg.GetChosen(chosen[0], chosen[1], chosen[2]);
    FreeCharacterPictures(g_pictures);
    return ok;
}
