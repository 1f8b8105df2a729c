/*
 * Runs a Crazy 8's table in three roles: alone, as the coordinator of guests, or as a guest that
 * replays what the coordinator sends. Two loops drive the turns, Crazy8PlayTurns and
 * Crazy8GuestPlayTurns; each returns when it needs a click or a guest's message, and the handler
 * for that event calls the loop again. The state between those calls is the frame's m_currentSeat,
 * m_passes, m_pickMode and m_waitRemotePlay together with m_draws here. The order of messages sent
 * on the coordinator has to match the order of reads on the guest, because both keep their own
 * engine in step from them.
 */
#include "games/crazy8/Crazy8Table.h"

#include <QFont>
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/Phrases.h"
#include "characters/SpeechBalloon.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/OpponentsDlg.h"
#include "dialogs/SuitDlg.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/RegistryRules.h"
#include "games/common/TableDrawing.h"
#include "games/crazy8/Crazy8Dialogs.h"
#include "games/crazy8/Crazy8RemotePlayer.h"
#include "games/crazy8/Crazy8SaveCheck.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kCrazy8Key = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Crazy8");
const QString kSelectText = QStringLiteral("Select a card to play, or draw from the deck.");
const QColor kLightGrey(192, 192, 192);

// Built on first use with the queue of g_remotePlayer, so the Crazy 8's messages are read from
// that same queue in their order of arrival.
CCrazy8RemotePlayer& Reader()
{
    static CCrazy8RemotePlayer reader(g_remotePlayer.GetQueue());
    return reader;
}

// The value -1, used here for a cancelled choice or a card that names nothing, fails this test.
bool IsSuit(int suit)
{
    return suit >= 0 && suit < 4;
}

// The rules values under the key, with their defaults.
constexpr RuleValue<Crazy8Rules> kRuleValues[] = {
    {"WinningScore", &Crazy8Rules::winningScore, Crazy8Rules::kDefaultWinningScore},
    {"DrawTwo", &Crazy8Rules::drawTwo, 0},
    {"SkipNext", &Crazy8Rules::skipNext, 0},
    {"ChangeDirections", &Crazy8Rules::changeDirections, 0},
    {"OnlyDrawOne", &Crazy8Rules::onlyDrawOne, 0}};

} // namespace

Crazy8Rules ReadCrazy8Rules()
{
    return ReadRuleValues(kCrazy8Key, kRuleValues);
}

void WriteCrazy8Rules(const Crazy8Rules& r)
{
    WriteRuleValues(kCrazy8Key, r, kRuleValues);
}

// The engine plays on the shared deck and random source; ResumeCrazy8Game therefore tries a file
// on a separate deck first.
CCrazy8Table::CCrazy8Table(CMainFrame& frame)
    : CPlayerTable(frame, m_ui, kGameCrazy8, QStringLiteral("Vantrell - Crazy 8's")),
      m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

// The common defaults go in first and the Crazy 8's entries are assigned after them, so the later
// ones stand. The turn code reaches dialogs, balloons and messages through m_ui, which lets these
// hooks be replaced without touching the rules of play. Some of the lambdas capture this, so they
// may not outlive the table.
void CCrazy8Table::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameCrazy8, 2, 3);
    m_ui.chooseSeats = [f](const QString& title, int required, int maximum, int chosen[3]) {
        // The character pictures are loaded for the dialog alone, and both the failed load and the
        // normal path free them again.
        const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, -1);
        if (!loaded.ok) {
            ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
            FreeCharacterPictures(g_pictures);
            return false;
        }
        COpponentsDlg dlg(kGameCrazy8, f, title, required, maximum);
        const bool ok = dlg.exec() == QDialog::Accepted;
        if (ok)
            dlg.GetChosen(chosen[0], chosen[1], chosen[2]);
        FreeCharacterPictures(g_pictures);
        return ok;
    };
    m_ui.createBalloonAt = [f](int seat, int character, int position) {
        if (seat < 1 || seat > 3)
            return;
        // The old balloon goes before its replacement is made, so a seat owns at most one;
        // deleting a null pointer does nothing.
        delete f->m_pBalloon[seat];
        f->m_pBalloon[seat] = new CSpeechBalloon(f, character, position);
    };
    // The layer makes the balloons seat by seat; a two-handed game's opponent sits on top.
    m_ui.createBalloon = [this](int seat, int character) {
        const int position = seat == 1 && m_engine.GetPlayerCount() == 2 ? 2 : seat;
        m_ui.createBalloonAt(seat, character, position);
    };
    m_ui.showScoreSheet = [this, f] {
        QueueVoicePeek();
        HoldVoices();
        CCrazy8ScoreDlg dlg(f, m_engine, f);
        QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const Crazy8Rules& rules) {
        CCrazy8RulesDlg dlg(f, rules, true);
        dlg.exec();
    };
    m_ui.editRules = [f](Crazy8Rules& rules) {
        CCrazy8RulesDlg dlg(f, rules, false);
        if (dlg.exec() != QDialog::Accepted)
            return false;
        rules = dlg.Rules();
        return true;
    };
    m_ui.chooseSuit = [f] {
        CSuitDlg dlg(f, false);
        // Cancel and a value that is no suit both come back as -1, which the card click treats as
        // nothing played.
        return dlg.exec() == IDOK && IsSuit(dlg.GetSuit()) ? dlg.GetSuit() : -1;
    };
}

int CCrazy8Table::SeatCount() const
{
    // Before any players are set up the engine counts 0, and the table reports four seats instead.
    const int n = m_engine.GetPlayerCount();
    return n > 0 ? n : 4;
}

// Forgets what the guest had read ahead from the coordinator; a held hand or answer left here
// would be taken up by the next table.
void CCrazy8Table::OnTableEnded()
{
    Frame().m_crazy8TwoPlayers = false;
    m_haveNextHand = false;
    m_heldAgain = -1;
}

// Hands out the play-again answer that came in place of a move, once: reading it resets the field
// to -1. False means that no answer is waiting and the output is untouched.
bool CCrazy8Table::HeldPlayAgain(int& answer)
{
    if (m_heldAgain < 0)
        return false;
    answer = m_heldAgain;
    m_heldAgain = -1;
    return true;
}

bool CCrazy8Table::HandOver() const
{
    return Crazy8HandOver(m_engine, Frame().m_passes);
}

// The two-player flag matters because a lone opponent sits at the top, not at the side. OpenTable
// and ResumeCrazy8Game set the flag before anything is laid out.
HandLayout CCrazy8Table::SeatLayout(int seat, int count) const
{
    const CMainFrame& f = Frame();
    return f.LayoutHand(HandLayoutSeat(seat, kGameCrazy8, f.m_crazy8TwoPlayers), count);
}

// Ids 0 to 19 mark a computer character. Seat 0 is the local human whatever its id. The guest's
// loop uses this to work out whether a pass counts.
bool CCrazy8Table::IsComputerSeat(int seat) const
{
    const CPlayer* p = m_engine.GetPlayer(seat);
    return seat != 0 && p && p->GetPlayerId() >= 0 && p->GetPlayerId() < 20;
}

void CCrazy8Table::SayFor(int seat, int event, int picture)
{
    // Only the other seats have balloons and voices.
    if (seat < 1 || seat >= m_engine.GetPlayerCount())
        return;
    m_ui.say(seat, m_engine.GetPlayer(seat)->GetCharacter(), event, picture, false);
}

void CCrazy8Table::HideBalloons()
{
    for (int s = 1; s < m_engine.GetPlayerCount(); ++s)
        m_ui.hideBalloon(s);
}

// --- Rules ---

void CCrazy8Table::ChangeCrazy8Rules()
{
    Crazy8Rules rules = ReadCrazy8Rules();
    // Stored even if the dialog is then cancelled, so m_rules matches the registry either way.
    m_rules = rules;
    if (!m_ui.editRules(rules))
        return;
    // Normalised before both the copy and the write, so the table and the registry get the same
    // values in range.
    rules.Normalise();
    m_rules = rules;
    WriteCrazy8Rules(m_rules);
}

// --- Start ---

bool CCrazy8Table::ChooseCrazy8Seats(SeatRecord seats[4])
{
    CMainFrame& f = Frame();
    // Two to four seats: up to three opponents, and on the coordinator as many as the
    // guests' seats leave, with no gap before a guest further round the table.
    int required = 1, maximum = 3;
    QString text = QStringLiteral("Choose up to 3 opponents");
    QString status = QStringLiteral("Choose up to 3 opponents.");
    if (f.m_coordinator) {
        int remote = 0, highest = 0;
        for (int s = 1; s < 4; ++s)
            if (f.m_remoteSeat[s]) {
                ++remote;
                highest = s;
            }
        maximum = 3 - remote;
        // The seats fill from seat 1 upward: a guest further on needs the seats before it.
        required = highest == 3 ? maximum : highest == 2 ? maximum - 1 : 0;
        required = std::max(required, 0);
        text = (required == maximum ? QStringLiteral("Choose %1 opponents.")
                                    : QStringLiteral("Choose up to %1 opponents."))
                   .arg(maximum);
        status = text;
    }
    SeatingPlan plan;
    plan.guestStatus = QStringLiteral("Getting player information.");
    plan.sendingStatus = QStringLiteral("Sending player information.");
    plan.guestAnyCount = true;
    // The arguments for title and counts are ignored in favour of the values worked out above,
    // which are captured by reference; the plan may therefore not be used after this function
    // returns.
    plan.pick = [&](const QString&, int, int, int chosen[3]) {
        f.SetStatusMessage(status);
        int asked[3] = {-1, -1, -1};
        if (!m_ui.chooseSeats(text, required, maximum, asked))
            return false;
        // Only real characters, each once, in the order chosen.
        std::vector<int> picked;
        for (int c : asked)
            if (IsValidCharacter(c) && std::find(picked.begin(), picked.end(), c) == picked.end() &&
                static_cast<int>(picked.size()) < maximum)
                picked.push_back(c);
        // Checked after the filtering: a choice of the same character twice counts as one, so with
        // two required it fails.
        if (static_cast<int>(picked.size()) < required)
            return false;
        for (size_t i = 0; i < 3; ++i)
            chosen[i] = i < picked.size() ? picked[i] : -1;
        return true;
    };
    // The required count leaves no gap before a guest's seat.
    return ChooseSeats(seats, plan);
}

// The flag is set once the table has started, and DealHand and StartHand come later, so the first
// layout already knows whether there are two seats.
bool CCrazy8Table::OpenTable(const SeatRecord seats[4])
{
    if (!StartTable(seats))
        return false;
    Frame().m_crazy8TwoPlayers = m_engine.GetPlayerCount() == 2;
    return true;
}

void CCrazy8Table::SendRulesToGuests()
{
    // These five values go out in the order in which ReceiveRules fills its outputs. A change to
    // one side needs the same change to the other.
    g_coordinatorSession.SendRules(MSG_CRAZY8_RULES,
                                   {m_rules.winningScore, m_rules.drawTwo, m_rules.skipNext,
                                    m_rules.changeDirections, m_rules.onlyDrawOne});
}

// Builds a new table in a fixed order: rules, seats, engine players, table, first deal. It does
// nothing unless no game is running. A step that fails or is cancelled ends the start, and nothing
// is dealt before the table is open.
void CCrazy8Table::NewCrazy8Game()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    // The rules come either from the registry reader or from the coordinator's message; the lambda
    // returns 0 for success, or the type that came instead.
    if (!TakeNewGameRules(
            m_rules, ReadCrazy8Rules,
            [&](Crazy8Rules& r) {
                return Reader().ReceiveRules(&r.winningScore, &r.drawTwo, &r.skipNext,
                                             &r.changeDirections, &r.onlyDrawOne);
            },
            m_ui.showRulesReadOnly))
        return;
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;

    SeatRecord seats[4];
    if (!ChooseCrazy8Seats(seats))
        return;
    // The players are needed before OpenTable, which counts them for the two-player flag. If the
    // table does not open they are freed again.
    m_engine.SetupPlayers(seats);
    m_rules.ApplyTo(m_engine);
    if (!OpenTable(seats)) {
        m_engine.FreePlayers();
        f.SetStatusMessage(QString());
        return;
    }
    // The coordinator deals first. It is seat 0 at its own table but another seat as the guest
    // sees it, so the number is translated; a negative result becomes 0.
    f.m_dealer = f.m_guest ? std::max(0, g_remotePlayer.ToLocalSeat(0)) : 0;
    if (!DealHand())
        return;
    StartHand();
}

// Prepares one hand in any role and returns false if a guest could not receive it. Callers must
// then not go on to StartHand. The dealer has to be set before the call.
bool CCrazy8Table::DealHand()
{
    CMainFrame& f = Frame();
    // Every hand starts with no passes: a hand that ended blocked left them at n.
    f.m_passes = 0;
    m_draws = 0;
    if (f.m_guest)
        return ReceiveDeal();
    m_engine.Deal(f.m_dealer);
    f.SetDealerText(SeatName(f.m_dealer));
    if (f.m_coordinator) {
        f.SetStatusMessage(QStringLiteral("Sending player information."));
        // The hands go out in seat order and the starter last, with no named suit. ReceiveDeal
        // reads them the same way, hands first and then one card.
        for (int s = 0; s < m_engine.GetPlayerCount(); ++s)
            g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
        g_coordinatorSession.SendCard(0, m_engine.GetTopCard(), -1, true);
    }
    return true;
}

// Rebuilds the coordinator's deal on a guest. DealUnseen prepares the engine, then the received
// hands and the starter are filled in. The dealt table collects the cards of all hands, so that
// the starter can be refused if somebody already holds it.
bool CCrazy8Table::ReceiveDeal()
{
    CMainFrame& f = Frame();
    const int n = m_engine.GetPlayerCount();
    m_engine.DealUnseen(f.m_dealer);
    f.SetDealerText(SeatName(f.m_dealer));
    f.SetStatusMessage(QStringLiteral("Getting player information."));
    bool dealt[52] = {};
    // A hand message that arrived while the guest still expected a move was kept in m_nextHand. It
    // is the first hand of this deal and is passed on, since it is no longer in the queue. The
    // flag is cleared at once so that it serves one deal.
    const bool first = m_haveNextHand;
    m_haveNextHand = false;
    if (!ReceiveDealtHands(
            n == 2 ? 7 : 5,
            [&](int seat, const int hand[52]) {
                for (int c = 0; c < 52; ++c)
                    dealt[c] = dealt[c] || hand[c] != 0;
                m_engine.SetHand(seat, hand);
            },
            nullptr, first ? &m_nextHand : nullptr))
        return false;
    CCard starter;
    int suit = -1;
    if (!GuestRead(
            [&] {
                const int got = Reader().ReceiveMove(&starter, &suit);
                // A card message is turned into 0, the success value for GuestRead; other types
                // pass through as the reason for the failure.
                return got == MSG_CARD ? 0 : got;
            },
            [&] { return starter.IsValid() && !dealt[starter.Index()]; }))
        return false;
    m_engine.SetStarter(starter);
    return true;
}

// Picks the first seat from the dealer, draws the table and enters the loop for the role. The seat
// has to be set first, since the loops start from m_currentSeat.
void CCrazy8Table::StartHand()
{
    CMainFrame& f = Frame();
    f.m_currentSeat = Crazy8FirstSeat(f.m_dealer, m_engine.GetPlayerCount());
    m_draws = 0;
    DrawCrazy8Table();
    if (f.m_guest)
        Crazy8GuestPlayTurns();
    else
        Crazy8PlayTurns();
}

// Starts another match at the same table: the players and rules stay, the totals go back to zero
// and the deal moves on one seat.
void CCrazy8Table::NextCrazy8Game()
{
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    f.RestartMusic();
    f.m_dealer = Crazy8NextDealer(f.m_dealer, m_engine.GetPlayerCount());
    m_engine.ResetTotals();
    if (!DealHand())
        return;
    StartHand();
}

void CCrazy8Table::EndCrazy8Game()
{
    EndTable();
}

// --- End of a hand and of the match ---

void CCrazy8Table::FinishHand()
{
    CMainFrame& f = Frame();
    const int n = m_engine.GetPlayerCount();
    f.m_pickMode = false;
    f.m_waitRemotePlay = false;
    // The opponents' hands are turned up while the score sheet is open and set face down again
    // afterwards, ready for the next deal. Seat 0 is left out because it is face up throughout.
    for (int s = 1; s < n; ++s) {
        f.m_faceUp[s] = 1;
        f.DrawHand(*m_engine.GetPlayer(s), s, false);
    }
    // Scored before the panels are drawn, so they show the new totals, and before the winner is
    // looked for below.
    m_engine.ScoreHand();
    DrawCrazy8SeatPanels();
    f.FlushDirtyRects();
    RunWithInputHeld(m_ui.showScoreSheet);
    for (int s = 1; s < 4; ++s)
        f.m_faceUp[s] = 0;
    // The table can end while the score sheet is open; after that there is no next hand to deal.
    if (!Running())
        return;
    const int winner = Crazy8MatchWinner(m_engine, m_rules.winningScore);
    // A hand end taken from the coordinator must agree with the score on the match's end.
    if ((m_heldAgain >= 0 && winner < 0) || (m_haveNextHand && winner >= 0)) {
        BadFrame();
        return;
    }
    if (winner >= 0) {
        EndOfMatch(winner);
        return;
    }
    // With no winner yet the deal moves on and the next hand starts from here. StartHand enters
    // the turn loop again, so nothing may follow it that expects the old hand.
    f.m_dealer = Crazy8NextDealer(f.m_dealer, n);
    if (!DealHand())
        return;
    StartHand();
}

void CCrazy8Table::EndOfMatch(int winner)
{
    bool won[4] = {};
    won[winner] = true;
    FinishGame(won, SeatName(winner) + QStringLiteral(" won the game."));
}

// --- Turns alone and on the coordinator ---

bool CCrazy8Table::CountPass()
{
    // Counts one pass and tells whether it ended the hand. With three seats the first two passes
    // return false and the third shows the message and returns true. A played card sets the count
    // back to 0, so the passes have to come in a row.
    CMainFrame& f = Frame();
    ++f.m_passes;
    if (!Crazy8HandOverByPasses(m_engine, f.m_passes))
        return false;
    CInputHold hold;
    m_ui.message(QStringLiteral("There are no cards left"));
    return true;
}

// Plays turn after turn until the hand ends, the table stops or a person has to act. HumanTurn and
// RemoteTurn return true when they wait for input; false means that the seat has passed and the
// loop goes on.
void CCrazy8Table::Crazy8PlayTurns()
{
    CMainFrame& f = Frame();
    while (Running()) {
        // Tested before each turn, which covers both a hand emptied by the last card and a full
        // round of passes.
        if (HandOver()) {
            FinishHand();
            return;
        }
        const int seat = f.m_currentSeat;
        if (seat == 0) {
            if (HumanTurn())
                return;
            continue;
        }
        if (f.m_coordinator && f.m_remoteSeat[seat]) {
            if (RemoteTurn(seat))
                return;
            continue;
        }
        ComputerTurn(seat);
        if (!Running())
            return;
        // A pause of one second keeps computer moves apart; there is none before the human's turn.
        if (f.m_currentSeat != 0 && !WaitSeconds(1))
            return;
    }
}

// Opens seat 0's turn. If a card can be played or drawn, the click handlers are enabled and true
// is returned. Otherwise the pass is sent, shown and counted here.
bool CCrazy8Table::HumanTurn()
{
    CMainFrame& f = Frame();
    f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
    f.m_handLayout = f.LayoutHand(0, f.m_handCount);
    m_draws = 0;
    f.SetStatusMessage(kSelectText);
    if (m_engine.CanPlay(0) || m_engine.GetStockCount() > 0) {
        // Set before the pointer moves, so the table already accepts a click on the card or deck
        // pointed at.
        f.m_pickMode = true;
        Crazy8AutoMouse();
        return true;
    }
    // An empty card in a draw message means a pass; the guests read it that way in their loop.
    if (f.m_coordinator)
        g_coordinatorSession.SendDraw(0, kEmptyCard, false);
    RunWithInputHeld([&] { m_ui.message(QStringLiteral("You have to pass.")); });
    f.m_currentSeat = m_engine.NextPlayer(0);
    m_draws = 0;
    CountPass();
    return false;
}

// Tells the guest that it may act, then waits for its message if it has a move. The go is sent
// even when the seat must pass, because the guest reads it before it looks at its own hand.
bool CCrazy8Table::RemoteTurn(int seat)
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to go."));
    m_draws = 0;
    g_coordinatorSession.SendGo(seat);
    if (m_engine.CanPlay(seat) || m_engine.GetStockCount() > 0) {
        f.m_waitRemotePlay = true;
        return true;
    }
    // Its guest sees the same and passes by itself.
    g_coordinatorSession.SendDraw(seat, kEmptyCard, false);
    f.SetStatusMessage(SeatName(seat) + QStringLiteral(" has to pass."));
    SayFor(seat, PHRASE_MUST_PASS, 3);
    f.m_currentSeat = m_engine.NextPlayer(seat);
    CountPass();
    return false;
}

// Plays a computer seat to the end of its turn: try a card, draw while nothing fits, then play or
// pass. On each way out that keeps the game going the seat is moved on, except when a pass ends
// the hand; the loop then finds it over.
void CCrazy8Table::ComputerTurn(int seat)
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) + QStringLiteral(" to go."));
    CCard card = m_engine.ComputerPlay(seat);
    // A seat taken over mid-turn (its guest was lost) goes on from the draws it made.
    for (int attempt = m_draws; !card.IsValid(); ++attempt) {
        // With the one-card option the turn ends after one draw. This pass is not counted toward
        // the end of the hand.
        if (attempt >= 1 && m_engine.GetOnlyDrawOne()) {
            if (f.m_coordinator)
                g_coordinatorSession.SendDraw(seat, kEmptyCard, false);
            SayFor(seat, PHRASE_MUST_PASS, 3);
            f.m_currentSeat = m_engine.NextPlayer(seat);
            m_draws = 0;
            return;
        }
        // Reached after four draws without a playable card, just before the fifth.
        if (attempt == 4)
            SayFor(seat, PHRASE_PICK_UP_MANY, 1);
        const CCard drawn = m_engine.DrawCard(seat);
        if (!drawn.IsValid()) {
            if (f.m_coordinator)
                g_coordinatorSession.SendDraw(seat, kEmptyCard, false);
            // The stock ran dry while drawing, so this pass counts. When it completes the round,
            // the seat is left as it is and the turn loop finishes the hand.
            if (CountPass())
                return;
            f.SetStatusMessage(SeatName(seat) + QStringLiteral(" has to pass."));
            SayFor(seat, PHRASE_MUST_PASS, 3);
            f.m_currentSeat = m_engine.NextPlayer(seat);
            m_draws = 0;
            return;
        }
        ++m_draws;
        if (f.m_coordinator)
            g_coordinatorSession.SendDraw(seat, drawn, false);
        DrawCrazy8Stock();
        FlyToHand(seat, drawn);
        RedrawSeat(seat);
        if (!Running())
            return;
        // Asked again after each draw, as the new card may fit; a valid card ends the loop.
        card = m_engine.ComputerPlay(seat);
    }

    // A played card breaks the run of passes.
    f.m_passes = 0;
    RedrawSeat(seat);
    const int suit = Crazy8NamesSuit(m_engine, seat, card) ? m_engine.ChooseSuit(seat) : -1;
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(seat, card, suit, false);
    // The played card has already left the hand, so one is added to get the layout it flies from.
    // It starts at the bottom right corner, where the last card of that layout lies.
    const HandLayout from = SeatLayout(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
    FlyToPile(seat, card, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH);
    m_engine.PushDiscard(card);
    DrawCrazy8Discard();
    f.FlushDirtyRects();
    ApplyCardEffect(seat, card, suit);
}

// Carries out what Crazy8CardEffect reports and then sets the next seat. The card must already be
// out of the hand and on the pile, because both rule functions look at the cards left. False means
// that the table stopped or a guest could not read the draws, and the caller must not go on.
bool CCrazy8Table::ApplyCardEffect(int seat, CCard card, int namedSuit)
{
    CMainFrame& f = Frame();
    const Crazy8Effect effect = Crazy8CardEffect(m_engine, seat, card);
    if (effect.drawSeat >= 0) {
        const int v = effect.drawSeat;
        if (v != 0) {
            f.SetStatusMessage(SeatName(v) + QStringLiteral(" has to draw two cards."));
            SayFor(v, PHRASE_DRAW_TWO, 1);
        } else {
            f.SetStatusMessage(QStringLiteral("You have to draw two cards."));
            SayFor(seat, PHRASE_GIVE_DRAW_TWO, 0);
        }
        // The guest cannot draw from its own stock, since it does not know the cards; it reads as
        // many as drawCount says.
        if (f.m_guest) {
            if (!GuestReadsDraws(v, effect.drawCount))
                return false;
        } else {
            for (int i = 0; i < 2; ++i) {
                const CCard drawn = m_engine.DrawCard(v);
                // With one card in the stock the first pass deals it and the second stops here
                // without sending anything, which matches a drawCount of 1 on the guest.
                if (!drawn.IsValid())
                    break;
                if (f.m_coordinator)
                    g_coordinatorSession.SendDraw(v, drawn, true);
                DrawCrazy8Stock();
                FlyToHand(v, drawn);
                RedrawSeat(v);
            }
        }
        f.SetStatusMessage(QString());
    } else if (effect.skippedSeat >= 0) {
        const int w = effect.skippedSeat;
        if (w != 0) {
            f.SetStatusMessage(SeatName(w) + QStringLiteral(" loses a turn."));
            SayFor(w, PHRASE_TURN_SKIPPED, 1);
        } else {
            SayFor(seat, PHRASE_SKIP_NEXT, 0);
            f.SetStatusMessage(QStringLiteral("You lose your turn."));
        }
    } else if (effect.reverse) {
        f.SetStatusMessage(QStringLiteral("Change directions."));
        SayFor(seat, PHRASE_REVERSE, 3);
        // Toggled before the next seat is asked for. With four seats a King from seat 1 thus gives
        // the turn to seat 0, not to seat 2, if play was going forward.
        m_engine.ToggleDirection();
    }
    const int next = Crazy8SeatAfterPlay(m_engine, seat, effect);
    if (next >= 0 && card.rank == kEight && IsSuit(namedSuit))
        SayFor(seat, PHRASE_SUIT_CLUBS + namedSuit, 3);
    // When the player went out there is no next seat, and m_currentSeat stays where it is until
    // the loop sees the finished hand.
    if (next >= 0) {
        f.m_currentSeat = next;
        m_draws = 0;
    }
    return Running();
}

// Counts the held cards that come before this one in the display order. If the hand holds the
// first, third and fourth card of that order, the fourth has index 2. A card that is not held gets
// the place where it would be inserted.
int CCrazy8Table::DisplayIndex(CCard card) const
{
    const CPlayer* p = m_engine.GetPlayer(0);
    if (!p)
        return 0;
    int index = 0;
    for (const CCard c : HumanDisplayOrder()) {
        if (c == card)
            return index;
        if (p->HasCard(c))
            ++index;
    }
    return index;
}

// Used as the guard for a click, so the turn, the waiting state and the rules are checked in one
// place. A position without a card gives an invalid card and false.
bool CCrazy8Table::IsCrazy8CardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameCrazy8 || !f.m_pickMode || f.m_currentSeat != 0)
        return false;
    const CCard card = HumanCardAt(k);
    return card.IsValid() && m_engine.IsPlayable(card);
}

// Plays a card for the human: name a suit if needed, tell the others, change the engine, animate,
// apply the effect and return to the loop. Nothing is sent or changed before the suit is settled,
// so a cancelled choice leaves the turn as it was.
void CCrazy8Table::OnCrazy8CardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsCrazy8CardPlayable(k))
        return;
    const CCard card = HumanCardAt(k);
    CPlayer* human = m_engine.GetPlayer(0);
    const int countBefore = human->GetCardCount();
    HideBalloons();
    const HandLayout from = f.LayoutHand(0, countBefore);
    int suit = -1;
    // The card is still in the hand here, so more than 1 means that it is not the last one. A last
    // eight goes out without a suit.
    if (card.rank == kEight && countBefore > 1) {
        {
            CInputHold hold;
            suit = m_ui.chooseSuit();
        }
        // Cancel: nothing played, the human chooses again.
        if (!IsSuit(suit) || !Running() || !f.m_pickMode)
            return;
    }
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, suit, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, suit);
    // Switched off before the animation, so a second click cannot play another card in the same
    // turn.
    f.m_pickMode = false;
    m_draws = 0;
    f.SetStatusMessage(QString());
    f.m_passes = 0;
    human->PlayCard(card);
    m_engine.PlayToPile(card);
    // The named suit is set once the eight lies on the pile, and before the discard is drawn with
    // its suit label.
    if (IsSuit(suit))
        m_engine.SetCurrentSuit(suit);
    RedrawSeat(0);
    // The clicked position counts from the far end of the layout: with five cards, k = 0 flies
    // from step 4 and k = 4 from step 0.
    const int place = countBefore - k - 1;
    FlyToPile(0, card, from.left + place * from.stepX, from.top + place * from.stepY);
    DrawCrazy8Discard();
    f.FlushDirtyRects();
    if (!ApplyCardEffect(0, card, suit))
        return;
    if (f.m_guest)
        Crazy8GuestPlayTurns();
    else
        Crazy8PlayTurns();
}

// Draws one card for the human. The turn then goes one of three ways: a pass if nothing more can
// be done, back to the guest's loop to wait for the coordinator, or another choice at this table.
void CCrazy8Table::OnCrazy8DeckClick()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameCrazy8 || !f.m_pickMode || f.m_currentSeat != 0 ||
        !Crazy8MayDraw(m_engine, m_draws))
        return;
    // Off while the card is fetched and animated, so a further click on the deck cannot draw
    // twice.
    f.m_pickMode = false;
    CCard drawn;
    if (f.m_guest) {
        // The go asks the coordinator for a card. The answer is taken only if it is a draw with a
        // card not yet seen in a hand or on the pile.
        g_guestSession.SendGo();
        int suit = -1;
        if (!GuestRead(
                [&] {
                    const int got = Reader().ReceiveMove(&drawn, &suit);
                    return got == MSG_DRAW ? 0 : got;
                },
                [&] { return CardIsUnseen(drawn); }))
            return;
        m_engine.AddDrawnCard(0, drawn);
    } else {
        drawn = m_engine.DrawCard(0);
        if (!drawn.IsValid()) {
            f.m_pickMode = true;
            return;
        }
        if (f.m_coordinator)
            g_coordinatorSession.SendDraw(0, drawn, false);
    }
    HideBalloons();
    // Raised before the checks below, because the one-card limit depends on it.
    ++m_draws;
    f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
    f.m_handLayout = f.LayoutHand(0, f.m_handCount);
    DrawCrazy8Stock();
    FlyToHand(0, drawn);
    RedrawSeat(0);
    if (!Running())
        return;
    // A drawn card that can be played keeps the turn, even with the stock empty or the one-card
    // limit reached.
    if (!m_engine.CanPlay(0) &&
        (m_engine.GetStockCount() == 0 || (m_engine.GetOnlyDrawOne() && m_draws > 0))) {
        // Passing right after a draw does not count toward the end of the hand.
        if (f.m_coordinator)
            g_coordinatorSession.SendDraw(0, kEmptyCard, false);
        RunWithInputHeld([&] { m_ui.message(QStringLiteral("You have to pass.")); });
        f.m_currentSeat = m_engine.NextPlayer(0);
        m_draws = 0;
        f.SetStatusMessage(QString());
        if (f.m_guest)
            Crazy8GuestPlayTurns();
        else
            Crazy8PlayTurns();
        return;
    }
    if (f.m_guest) {
        // The coordinator gives the go-ahead again before the human chooses.
        Crazy8GuestPlayTurns();
        return;
    }
    f.m_pickMode = true;
    Crazy8AutoMouse();
}

// Plays a card sent by a guest. A message that does not fit the seat, the hand or the rules is
// dropped without an answer, and the table goes on waiting. An accepted card is sent out first and
// then follows the same steps as the human's own.
void CCrazy8Table::OnCrazy8RemoteCard(int seat, CCard card, int suit)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameCrazy8 || !f.m_coordinator || !f.m_waitRemotePlay ||
        seat != f.m_currentSeat || seat < 1 || seat >= m_engine.GetPlayerCount() ||
        !f.m_remoteSeat[seat])
        return;
    CPlayer* player = m_engine.GetPlayer(seat);
    if (!card.IsValid() || !player->HasCard(card) || !m_engine.IsPlayable(card))
        return;
    // An eight that is not the last card must name a suit.
    const bool names = card.rank == kEight && player->GetCardCount() > 1;
    if (names && !IsSuit(suit))
        return;
    // A suit sent along with any other card, or with a last eight, is discarded so that the guests
    // do not receive it.
    if (!names)
        suit = -1;
    HideBalloons();
    g_coordinatorSession.SendCard(seat, card, suit, false);
    f.m_waitRemotePlay = false;
    m_draws = 0;
    f.SetStatusMessage(QString());
    f.m_passes = 0;
    player->PlayCard(card);
    m_engine.PlayToPile(card);
    if (names)
        m_engine.SetCurrentSuit(suit);
    RedrawSeat(seat);
    const HandLayout from = SeatLayout(seat, player->GetCardCount() + 1);
    FlyToPile(seat, card, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH);
    DrawCrazy8Discard();
    f.FlushDirtyRects();
    if (!ApplyCardEffect(seat, card, suit))
        return;
    Crazy8PlayTurns();
}

// Draws for a guest that asked for a card. The same conditions as for a card apply, and a second
// request in one turn is dropped under the one-card option. Afterwards the seat gets another go if
// it can still act; if not, the pass is announced for it.
void CCrazy8Table::OnCrazy8RemoteDraw(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameCrazy8 || !f.m_coordinator || !f.m_waitRemotePlay ||
        seat != f.m_currentSeat || seat < 1 || seat >= m_engine.GetPlayerCount() ||
        !f.m_remoteSeat[seat])
        return;
    if (m_draws > 0 && m_engine.GetOnlyDrawOne())
        return;
    const CCard drawn = m_engine.DrawCard(seat);
    if (!drawn.IsValid())
        return;
    g_coordinatorSession.SendDraw(seat, drawn, true);
    HideBalloons();
    ++m_draws;
    DrawCrazy8Stock();
    FlyToHand(seat, drawn);
    RedrawSeat(seat);
    if (!Running())
        return;
    // With the one-card option m_draws is 1 here, so only a playable card brings another go.
    // Without it, a card left in the stock is enough.
    if (m_engine.CanPlay(seat) ||
        (m_engine.GetStockCount() > 0 && (m_draws < 1 || !m_engine.GetOnlyDrawOne()))) {
        g_coordinatorSession.SendGo(seat);
        return;
    }
    g_coordinatorSession.SendDraw(seat, kEmptyCard, false);
    f.SetStatusMessage(SeatName(seat) + QStringLiteral(" has to pass."));
    SayFor(seat, PHRASE_MUST_PASS, 3);
    // This pass follows a draw, so CountPass is not called, just as for the human.
    f.m_currentSeat = m_engine.NextPlayer(seat);
    m_draws = 0;
    f.m_waitRemotePlay = false;
    Crazy8PlayTurns();
}

void CCrazy8Table::OnCrazy8SeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameCrazy8 || seat < 1 || seat > 3)
        return;
    // Cleared first, so that the loop treats the seat as a computer's. If it was waiting for this
    // seat, m_draws is kept and ComputerTurn goes on from that number. A seat lost out of turn
    // needs nothing more until its turn comes.
    f.m_remoteSeat[seat] = false;
    // The computer plays the seat on from where it stood.
    if (f.m_waitRemotePlay && f.m_currentSeat == seat) {
        f.m_waitRemotePlay = false;
        Crazy8PlayTurns();
    }
}

// --- Turns on a guest ---

bool CCrazy8Table::CardIsUnseen(CCard card) const
{
    // Whether a received card can have come from the stock: it must be real, the stock must not be
    // empty, and no hand or pile may show it. The guest compares with its own copy of the table,
    // which holds the cards of every seat.
    if (!card.IsValid() || m_engine.GetStockCount() <= 0)
        return false;
    for (int s = 0; s < m_engine.GetPlayerCount(); ++s)
        if (m_engine.GetPlayer(s)->HasCard(card))
            return false;
    const CCardPile& pile = m_engine.GetDiscardPile();
    for (int i = 0; i < pile.GetCount(); ++i)
        if (pile.GetAt(i) == card)
            return false;
    return true;
}

// Adds a received card to a seat after checking it. For seat 0 the stored layout is refreshed as
// well, since clicks are matched against a hand that now has one more card.
bool CCrazy8Table::GuestTakesDraw(int seat, CCard card)
{
    if (!CardIsUnseen(card))
        return !BadFrame();
    m_engine.AddDrawnCard(seat, card);
    if (seat == 0) {
        CMainFrame& f = Frame();
        f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
        f.m_handLayout = f.LayoutHand(0, f.m_handCount);
    }
    DrawCrazy8Stock();
    FlyToHand(seat, card);
    RedrawSeat(seat);
    return Running();
}

bool CCrazy8Table::GuestReadsDraws(int seat, int count)
{
    // The coordinator sends one message per card it could deal, and no more: the guest's
    // stock count is in step, so it reads just that many.
    for (int i = 0; i < count; ++i) {
        CCard card;
        int suit = -1;
        if (!GuestRead([&] {
                const int got = Reader().ReceiveMove(&card, &suit);
                // A forced draw may come as either type; both carry the card, and the suit is not
                // used here.
                return got == MSG_CARD || got == MSG_DRAW ? 0 : got;
            }))
            return false;
        if (!card.IsValid())
            break;
        if (!GuestTakesDraw(seat, card))
            return false;
    }
    return true;
}

// Repeats on the guest a card that the coordinator announced. It is checked against the guest's
// own engine before anything changes, so a play that does not fit the hand, the pile or the suit
// is rejected with the table intact.
bool CCrazy8Table::GuestTakesPlay(int seat, CCard card, int suit)
{
    CMainFrame& f = Frame();
    CPlayer* player = m_engine.GetPlayer(seat);
    if (!card.IsValid() || !player->HasCard(card) || !m_engine.IsPlayable(card))
        return !BadFrame();
    // An eight that is not the seat's last card names a suit, as the coordinator checks.
    if (card.rank == kEight && player->GetCardCount() > 1 && !IsSuit(suit))
        return !BadFrame();
    f.m_passes = 0;
    player->PlayCard(card);
    m_engine.PlayToPile(card);
    RedrawSeat(seat);
    const HandLayout from = SeatLayout(seat, player->GetCardCount() + 1);
    FlyToPile(seat, card, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH);
    DrawCrazy8Discard();
    f.FlushDirtyRects();
    // Asked after the card has left the hand, so it tests for more than 0 cards where the check
    // above tested for more than 1.
    const bool names = Crazy8NamesSuit(m_engine, seat, card);
    if (names) {
        m_engine.SetCurrentSuit(suit);
        // The discard was drawn before the named suit was known to the engine, so its label is
        // drawn again.
        DrawCrazy8Discard();
        f.FlushDirtyRects();
    }
    return ApplyCardEffect(seat, card, names ? suit : -1);
}

// Reads one message in a seat's turn and leaves it to the caller to judge the type. A hand or
// play-again message is kept whole in m_nextHand, because it belongs to the end of the hand and is
// needed there. The suit changes with a card message alone.
bool CCrazy8Table::GuestReadMove(int& type, CCard& card, int& suit)
{
    NetMessage m;
    if (!GuestReadMessage(m))
        return false;
    type = m.type;
    card = kEmptyCard;
    switch (m.type) {
    case MSG_CARD:
        card = m.card;
        suit = m.value;
        break;
    case MSG_DRAW:
        card = m.card;
        break;
    case MSG_HAND:
    case MSG_PLAY_AGAIN:
        m_nextHand = m;
        break;
    default:
        break;
    }
    return true;
}

bool CCrazy8Table::GuestTakesHandEnd(const NetMessage& next)
{
    CMainFrame& f = Frame();
    // The guest counts a lost seat's passes as a human's; the coordinator's computer may
    // count one more. Only that one pass can be missing here: anything else is no hand
    // end (whether the match is over FinishHand checks against the score).
    if (!Crazy8HandOverByPasses(m_engine, f.m_passes + 1))
        return !BadFrame();
    // The message has left the queue, so it is held for whoever needs it next: the answer for
    // HeldPlayAgain, or the first hand for ReceiveDeal.
    if (next.type == MSG_PLAY_AGAIN) {
        m_heldAgain = next.value == 1 ? 1 : 0;
    } else {
        m_nextHand = next;
        m_haveNextHand = true;
    }
    // Brings the count to the number of seats, as it stands on the coordinator.
    ++f.m_passes;
    CInputHold hold;
    m_ui.message(QStringLiteral("There are no cards left"));
    return Running();
}

// The guest's side of the turn loop. It decides nothing for other seats but reads their moves
// until the turn ends. For its own seat it waits for the go and then returns to let the human
// click. Each way out is the end of the hand, a click to come, a stopped table or a failed read.
void CCrazy8Table::Crazy8GuestPlayTurns()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (HandOver()) {
            FinishHand();
            return;
        }
        const int seat = f.m_currentSeat;
        if (seat == 0) {
            f.SetStatusMessage(QStringLiteral("Waiting for coordinator."));
            NetMessage turn;
            if (!GuestReadMessage(turn))
                return;
            // The next hand or the play-again question instead of a go means that the coordinator
            // already counts the hand as over.
            if (turn.type == MSG_HAND || turn.type == MSG_PLAY_AGAIN) {
                if (GuestTakesHandEnd(turn))
                    FinishHand();
                return;
            }
            if (turn.type != MSG_GO && turn.type != MSG_BID_TURN) {
                NetworkFailed(turn.type);
                return;
            }
            // Laid out again, as the hand may have grown since the last turn, for instance by a
            // Two.
            f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
            f.m_handLayout = f.LayoutHand(0, f.m_handCount);
            f.SetStatusMessage(kSelectText);
            if (m_engine.CanPlay(0) || m_engine.GetStockCount() > 0) {
                f.m_pickMode = true;
                Crazy8AutoMouse();
                return;
            }
            // The coordinator sees the same and tells the others.
            RunWithInputHeld([&] { m_ui.message(QStringLiteral("You have to pass.")); });
            f.m_currentSeat = m_engine.NextPlayer(0);
            m_draws = 0;
            CountPass();
            continue;
        }

        f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                           QStringLiteral(" to go."));
        // One turn can take several messages: any number of drawn cards, then a played card or a
        // pass. Drawn cards stay in this loop, while the other two leave it.
        for (;;) {
            CCard card;
            int suit = -1;
            int got = 0;
            if (!GuestReadMove(got, card, suit))
                return;
            if (got == MSG_HAND || got == MSG_PLAY_AGAIN) {
                if (GuestTakesHandEnd(m_nextHand))
                    FinishHand();
                return;
            }
            if (got == MSG_DRAW && card.IsValid()) {
                if (!GuestTakesDraw(seat, card))
                    return;
                ++m_draws;
                continue;
            }
            if (got == MSG_DRAW) {
                // The pass message does not say whether it counts. It does when the seat
                // drew nothing this turn, or when a computer found the stock empty while
                // drawing without the one-card limit; a pass right after a draw does not.
                const bool counted =
                    m_draws == 0 || (IsComputerSeat(seat) && m_engine.GetStockCount() == 0 &&
                                     !m_engine.GetOnlyDrawOne());
                SayFor(seat, PHRASE_MUST_PASS, 3);
                // If the pass ended the hand the seat is not moved on; the outer loop sees the
                // finished hand on its next round.
                if (counted && CountPass())
                    break;
                f.m_currentSeat = m_engine.NextPlayer(seat);
                break;
            }
            if (got == MSG_CARD) {
                if (!GuestTakesPlay(seat, card, suit))
                    return;
                break;
            }
            NetworkFailed(got);
            return;
        }
        if (!Running())
            return;
        if (f.m_currentSeat != 0 && !WaitSeconds(1))
            return;
        // Reset after the turn, because the test for a counted pass needs the number of draws made
        // during it.
        m_draws = 0;
    }
}

// --- Pointer ---

void CCrazy8Table::Crazy8AutoMouse()
{
    // Points at a card worth playing, or at the deck when there is none. A card of the suit to
    // follow comes first, one of the same rank counts if that suit is missing, and an eight if
    // both are missing, so eights are saved.
    CMainFrame& f = Frame();
    if (!g_autoMouse || !m_engine.GetPlayer(0))
        return;
    const CPlayer* p = m_engine.GetPlayer(0);
    const int suit = m_engine.GetCurrentSuit();
    const CCard top = m_engine.GetTopCard();
    const bool holdsSuit = IsSuit(suit) && p->CountInSuit(suit) > 0;
    const bool holdsRank = top.IsValid() && p->CountOfRank(top.rank) > 0;
    int index = 0;
    for (const CCard c : HumanDisplayOrder()) {
        if (!p->HasCard(c))
            continue;
        const bool candidate = c.suit == suit || (!holdsSuit && c.rank == top.rank) ||
                               (!holdsSuit && !holdsRank && c.rank == kEight);
        if (candidate && m_engine.IsPlayable(c)) {
            f.PointToHandCard(index);
            return;
        }
        // Raised for held cards alone, so the index is a place in the hand and not in the full
        // display order.
        ++index;
    }
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    MovePointerTo(f.TableWidget(), QPoint(f.S(260) + W * 3 / 2, f.S(160) + H / 2 - 10));
}

// True when the point lies on the stock, its edges included, and the human may draw now. Once the
// one-card limit is used up, the deck therefore stops being a target.
bool CCrazy8Table::IsCrazy8DeckHit(int x, int y) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameCrazy8 || !f.m_pickMode || f.m_currentSeat != 0 ||
        m_engine.GetPlayerCount() == 0)
        return false;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const int left = f.S(260) + W, top = f.S(160);
    return x >= left && x <= left + W && y >= top && y <= top + H &&
           Crazy8MayDraw(m_engine, m_draws);
}

// --- Drawing ---

void CCrazy8Table::FlyToHand(int seat, CCard card)
{
    // The card has already been added to the hand, so the layout is the final one. Seat 0 receives
    // it at its sorted place; the other seats at the last place, face up or as a back according to
    // m_faceUp, which keeps hidden cards hidden.
    CMainFrame& f = Frame();
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const double x0 = f.S(260) + W, y0 = f.S(160);
    const int count = m_engine.GetPlayer(seat)->GetCardCount();
    if (seat == 0) {
        const HandLayout to = f.LayoutHand(0, count);
        const int i = DisplayIndex(card);
        f.AnimateCardFace(x0, y0, to.left + i * to.stepX, to.top + i * to.stepY, card, false);
        return;
    }
    const HandLayout to = SeatLayout(seat, count);
    if (f.m_faceUp[seat])
        f.AnimateCardFace(x0, y0, to.right - W, to.bottom - H, card, false);
    else
        f.AnimateCardBack(f.m_cardBack, x0, y0, to.right - W, to.bottom - H, false);
}

void CCrazy8Table::FlyToPile(int /*seat*/, CCard card, double fromX, double fromY)
{
    CMainFrame& f = Frame();
    f.AnimateCardFace(fromX, fromY, f.S(250), f.S(160), card, false);
}

// Brings one seat up to date after its hand changed, hand and panel together. Without a surface or
// a player it does nothing, so the turn code can call it freely.
void CCrazy8Table::RedrawSeat(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.GetPlayer(seat))
        return;
    f.DrawHand(*m_engine.GetPlayer(seat), seat, false);
    DrawCrazy8SeatPanel(seat);
    f.FlushDirtyRects();
}

// Draws the whole table from the background up. The fill wipes everything, so the centre, the
// hands and the panels must come after it, and the result goes to the window in one step.
void CCrazy8Table::DrawCrazy8Table()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayer(0) == nullptr)
        return;
    f.Surface().FillRect(QRect(0, 0, f.S(640), f.S(480)), g_backColor);
    DrawCrazy8Centre();
    for (int s = 0; s < m_engine.GetPlayerCount(); ++s)
        f.DrawHand(*m_engine.GetPlayer(s), s, false);
    DrawCrazy8SeatPanels();
    f.Surface().BlitToWindow();
}

void CCrazy8Table::DrawCrazy8Centre()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface())
        return;
    const QRect box(QPoint(f.S(215), f.S(145)), QPoint(f.S(400), f.S(270)));
    f.Surface().FillRect(box, QColor(0, 0, 0));
    // The grey is drawn 3 pixels inside the black, which leaves a black frame. The pile and the
    // stock go on top of it.
    f.Surface().FillRect(box.adjusted(3, 3, -3, -3), kLightGrey);
    DrawCrazy8Discard();
    DrawCrazy8Stock();
    f.AddDirtyRect(box);
}

void CCrazy8Table::DrawCrazy8Discard()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetDiscardPile().IsEmpty())
        return;
    const int H = f.Scale().cardH;
    f.DrawCardFace(f.S(250), f.S(160), m_engine.GetTopCard());
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(15)));
    // The suit to follow, on the discard area's own grey: both colours show on it.
    DrawSuitLabel(f, QStringLiteral("Suit:"), font, f.S(285), f.S(168) + H, f.S(315), f.S(170) + H,
                  m_engine.GetCurrentSuit(), kLightGrey);
    f.AddDirtyRect(QRect(QPoint(f.S(215), f.S(145)), QPoint(f.S(400), f.S(270))));
}

void CCrazy8Table::DrawCrazy8Stock()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface())
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    // The same place from which cards fly to a hand and on which a click counts as a draw; if the
    // stock is moved, those have to move too.
    const int left = f.S(250) + f.S(10) + W;
    // The 20 extra pixels are the widest spread: 52 cards give 52 / 5 = 10 steps of 2 pixels.
    // Clearing them removes the backs of a larger stock drawn before.
    const QRect area(QPoint(left, f.S(160)), QPoint(left + W + 20, f.S(161) + H));
    f.Surface().FillRect(area, kLightGrey);
    const int stock = m_engine.GetStockCount();
    if (stock > 0) {
        // One back for each full five cards and one more. A stock of 23 gives 5 backs, drawn at
        // offsets 8, 6, 4, 2 and 0, so the last one lies on top at the left.
        const int backs = stock / 5 + 1;
        for (int i = 0; i < backs; ++i)
            f.DrawCardBack(f.m_cardBack, left + 2 * (stock / 5) - 2 * i, f.S(160));
    }
    f.AddDirtyRect(area);
}

void CCrazy8Table::DrawCrazy8SeatPanels()
{
    for (int s = 0; s < m_engine.GetPlayerCount(); ++s)
        DrawCrazy8SeatPanel(s);
    Frame().FlushDirtyRects();
}

// Draws a seat's name and total, centred on x, in a box that depends on the seat and on the number
// of players. The old text is cleared first, so the position of the text is remembered per seat.
void CCrazy8Table::DrawCrazy8SeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.GetPlayer(seat))
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    QRect box;
    int x = 0, y = 0;
    switch (seat) {
    case 0:
        box = QRect(QPoint(f.S(200), f.S(280)), QPoint(f.S(440), f.S(325)));
        x = f.S(320);
        y = f.S(280);
        break;
    case 1:
        // A lone opponent sits at the top, so its panel goes below that hand instead of beside the
        // left one.
        if (m_engine.GetPlayerCount() == 2) {
            box = QRect(QPoint(f.S(200), H + f.S(4)), QPoint(f.S(440), H + f.S(64)));
            x = f.S(320);
            y = f.S(90);
        } else {
            box = QRect(QPoint(W + f.S(20), f.S(195)), QPoint(W + f.S(160), f.S(255)));
            x = f.S(75) + W;
            y = f.S(215);
        }
        break;
    case 2:
        box = QRect(QPoint(f.S(200), f.S(90)), QPoint(f.S(440), f.S(135)));
        x = f.S(320);
        y = f.S(90);
        break;
    default:
        box = QRect(QPoint(f.S(410), f.S(215)), QPoint(f.S(552), f.S(255)));
        x = f.S(490);
        y = f.S(215);
        break;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(18)));
    const QString lines[2] = {SeatName(seat), QString::number(m_engine.GetTotal(seat))};
    QRect places[2];
    QRect drawn;
    for (int i = 0; i < 2; ++i) {
        const QSize size = CTableSurface::TextExtent(lines[i], font);
        places[i] = QRect(QPoint(x - size.width() / 2, y + i * f.S(20)), size);
        drawn |= places[i];
    }
    // A long name runs past the box; what was drawn there last time is cleared too. The
    // opponent's panel of a two-handed game reaches into the centre box: never over it.
    QRect cleared = box | m_panelText[seat];
    const QRect centre(QPoint(f.S(215), f.S(145)), QPoint(f.S(400), f.S(270)));
    // With a card height of 96 at a scale of 1, the two-handed panel runs from 100 to 160 and the
    // centre starts at 145, so clearing stops at 144.
    if (cleared.intersects(centre) && cleared.top() < centre.top())
        cleared.setBottom(centre.top() - 1);
    f.Surface().FillRect(cleared, g_backColor);
    for (int i = 0; i < 2; ++i)
        f.Surface().DrawText(places[i].x(), places[i].y(), lines[i], font, g_textColor);
    // Kept for the next call, when a shorter text must also wipe what this one covers.
    m_panelText[seat] = drawn;
    f.AddDirtyRect(cleared | drawn);
}

// --- Saved game ---

bool CCrazy8Table::SaveCrazy8Game(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_pickMode && f.m_currentSeat == 0 && m_engine.GetPlayerCount() > 0))
        return false;
    WriteSavedGameHeader(out, kGameCrazy8);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    // Written after the engine and the common block, in the order in which ResumeCrazy8Game reads
    // them. The number of draws is included so that the one-card limit survives a save in the
    // middle of a turn.
    for (int v : {m_rules.winningScore, m_rules.drawTwo, m_rules.skipNext, m_rules.changeDirections,
                  m_rules.onlyDrawOne, static_cast<int>(m_draws)})
        out.PutInt32(v);
    return true;
}

// Loads a saved game in two passes: the first reads and checks the file on scratch objects, the
// second loads it into the real engine. False means that nothing was resumed because a game is
// running or the file was refused; after the rules have been shown the result is true, even if the
// table does not open.
bool CCrazy8Table::ResumeCrazy8Game(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    const std::string_view magic = SavedGameMagic(kGameCrazy8);
    // The size is tested first, so the comparison does not read past the end of a short file.
    if (file.size() < magic.size() || std::memcmp(file.data(), magic.data(), magic.size()) != 0) {
        m_ui.message(QStringLiteral("That file is not a saved game of crazy 8's."));
        return false;
    }
    CBlockReader in(file);
    // Read into a scratch engine on a scratch deck: the shared deck changes only once the
    // whole file has been found sound.
    CDeck scratchDeck(theRandom());
    CCrazy8Engine engine(scratchDeck, theRandom());
    CommonTableBlock common;
    if (!ReadSavedGameStart(in, engine, common))
        return false;
    Crazy8Rules rules;
    rules.winningScore = in.Int32();
    rules.drawTwo = in.Int32();
    rules.skipNext = in.Int32();
    rules.changeDirections = in.Int32();
    rules.onlyDrawOne = in.Int32();
    const int32_t draws = in.Int32();
    // Bytes missing and bytes left over both refuse the file.
    if (!in.Ok() || !in.AtEnd())
        return false;
    auto flag = [](int v) { return v == 0 || v == 1; };
    if (rules.winningScore < Crazy8Rules::kMinWinningScore ||
        rules.winningScore > Crazy8Rules::kMaxWinningScore || !flag(rules.drawTwo) ||
        !flag(rules.skipNext) || !flag(rules.changeDirections) || !flag(rules.onlyDrawOne) ||
        draws < 0 || draws > 52 || (engine.GetOnlyDrawOne() && draws > 1))
        return false;
    // The saved turn must be one the table can go on with.
    const int n = engine.GetPlayerCount();
    // The passes must be below the number of seats and nobody may be out of cards; otherwise the
    // hand would be over the moment it is resumed.
    if (common.dealer >= n || common.currentSeat >= n || common.passes < 0 || common.passes >= n ||
        Crazy8HandOver(engine, common.passes))
        return false;
    for (int s = 1; s < n; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    // A table that waits for the human needs a playable card or a permitted draw. Without either,
    // no click could move the game on.
    if (common.pickMode &&
        (common.currentSeat != 0 || !Crazy8HasMove(engine, 0, static_cast<int>(draws))))
        return false;
    if (!Crazy8SaveConsistent(engine, scratchDeck, common))
        return false;

    // Whole and consistent: take it over (the same bytes again, into the real engine).
    CBlockReader again(file);
    if (!ReadSavedGameHeader(again, kGameCrazy8) || !m_engine.Load(again))
        return false;
    // The rules, the common block and the draws are taken over after the engine has loaded, so a
    // failed load leaves them as they were.
    m_rules = rules;
    f.ApplyCommonBlock(common);
    m_draws = draws;
    f.m_waitRemotePlay = false;
    // The waiting state is remembered and switched off while the rules are shown and the table is
    // opened, so a click cannot play a card before everything is drawn.
    const bool pick = f.m_pickMode;
    f.m_pickMode = false;
    RunWithInputHeld([&] { m_ui.showRulesReadOnly(m_rules); });
    if (!ResumeTable()) {
        m_engine.FreePlayers();
        return true;
    }
    // Set before drawing, because the layout of the opponents' hands depends on it.
    f.m_crazy8TwoPlayers = n == 2;
    DrawCrazy8Table();
    if (pick) {
        // Laid out again for this display size.
        f.SetStatusMessage(kSelectText);
        f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
        f.m_handLayout = f.LayoutHand(0, f.m_handCount);
        f.m_pickMode = true;
        Crazy8AutoMouse();
        return true;
    }
    // The saved turn was not waiting for the human's click, so the loop takes it up from
    // m_currentSeat.
    Crazy8PlayTurns();
    return true;
}
