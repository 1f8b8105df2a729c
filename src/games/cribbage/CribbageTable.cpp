/*
 * Runs a two-player game of cribbage on the table frame, as a local game, as the coordinator or as
 * a guest. A hand goes through DealHand, BeginCribSelection, StartCribbagePegging, CribbagePegging
 * and Counting, which deals the next one. The pegging loop returns whenever it needs a click or a
 * remote card, and the handlers for those enter it again. m_engine holds cards and scores, while
 * the frame's current seat, mode and wait flags say who is awaited. A message or pause may end the
 * game, so steps check their results, Running() and m_gameNumber before they go on.
 */
#include "games/cribbage/CribbageTable.h"

#include <QApplication>
#include <QFont>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/MusicPlayer.h"
#include "characters/Phrases.h"
#include "characters/SpeechBalloon.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/RegistryRules.h"
#include "games/cribbage/CribbageRemotePlayer.h"
#include "games/cribbage/CribbageSaveCheck.h"
#include "gfx/HandInput.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "net/RemoteMoveGate.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kCribbageKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Cribbage");
const QColor kLightGrey(192, 192, 192);
const QColor kBlack(0, 0, 0);
// The opponent's balloon sits at the top of the table.
constexpr int kBalloonPosition = 2;
constexpr int kPicture = 3;

// The pixel size follows the display scale and is kept at 1 or more, because Qt refuses a pixel
// size of zero or less.
QFont TableFont(const CMainFrame& f)
{
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(18)));
    return font;
}

// The rules values under the key, with their defaults.
constexpr RuleValue<CribbageRules> kRuleValues[] = {
    {"BoardOption", &CribbageRules::boardOption, 0},
    {"CribbageOptions", &CribbageRules::cribbageOptions, 0}};

} // namespace

CribbageRules ReadCribbageRules()
{
    return ReadRuleValues(kCribbageKey, kRuleValues);
}

void WriteCribbageRules(const CribbageRules& r)
{
    WriteRuleValues(kCribbageKey, r, kRuleValues);
}

// The engine keeps references to the global deck and random source, so dealing or loading through
// m_engine changes the shared deck.
CCribbageTable::CCribbageTable(CMainFrame& frame)
    : CPlayerTable(frame, m_ui, kGameCribbage, QStringLiteral("Vantrell - Cribbage")),
      m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

// Fills the m_ui hooks through which the game steps reach balloons, voices and dialogs. The
// lambdas capture the frame pointer, so the frame must outlive them.
void CCribbageTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    // Comes first, because the assignments below add to or replace what the shared defaults put in
    // m_ui.
    InstallDefaultTableUi(m_ui, *f, kGameCribbage, 1, 3);
    // One balloon, for player 1, at the top of the table.
    m_ui.createBalloon = [f](int seat, int character) {
        if (seat != 1)
            return;
        // The frame's slot owns the balloon, so the old one is deleted before it is overwritten;
        // deleting a null pointer does nothing.
        delete f->m_pBalloon[1];
        f->m_pBalloon[1] = new CSpeechBalloon(f, character, kBalloonPosition);
    };
    m_ui.sayText = [f](const QString& text) {
        if (f->m_pBalloon[1])
            f->m_pBalloon[1]->ShowPhrase(text, kPicture, true);
    };
    m_ui.speakNumber = [](int character, int number) { QueueNumberClip(character, number); };
    m_ui.showCount = [f](const CribbageCountView& view) {
        f->QueueVoicePeek();
        HoldVoices();
        CCribbageCountDlg dlg(f, view);
        f->QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const CribbageRules& rules) {
        CCribbageRulesDlg dlg(f, rules, true);
        dlg.exec();
    };
}

int CCribbageTable::OpponentCharacter() const
{
    return SeatCharacter(1);
}

// m_opponentSeat is a frame seat, not a player number, and its range is checked before it indexes
// m_remoteSeat. Once OnCribbageSeatLost clears that flag this turns false, and the computer moves
// for player 1.
bool CCribbageTable::OpponentIsRemote() const
{
    const CMainFrame& f = Frame();
    return f.m_coordinator && m_opponentSeat >= 1 && m_opponentSeat <= 3 &&
           f.m_remoteSeat[m_opponentSeat];
}

// Turns player 1's move into the frame seat it must come from: with the guest in frame seat 3 this
// gives 3 while m_currentSeat is 1, and -1 on player 0's move.
int CCribbageTable::AwaitedRemoteSeat() const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind == kGameCribbage && f.m_currentSeat == 1 && OpponentIsRemote())
        return m_opponentSeat;
    return -1;
}

// Input stays held until the hook returns. The table may have closed by then, so the pegging steps
// test Running() afterwards.
void CCribbageTable::ShowMessage(const QString& text)
{
    CInputHold hold;
    m_ui.message(text);
}

// False when the wait fails or the table has stopped running; callers then leave their step at
// once.
bool CCribbageTable::Wait()
{
    return WaitMilliseconds(Frame().m_readDelay) && Running();
}

// --- Rules ---

void CCribbageTable::ChangeCribbageRules()
{
    // Reading first lets the dialog start from the stored values; on a cancel m_rules keeps them
    // and nothing is written.
    m_rules = ReadCribbageRules();
    CCribbageRulesDlg dlg(&Frame(), m_rules, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WriteCribbageRules(m_rules);
}

// --- Start ---

bool CCribbageTable::ChooseSeats(SeatRecord seats[4])
{
    CMainFrame& f = Frame();
    for (int s = 0; s < 4; ++s)
        seats[s] = SeatRecord{"", -1, -1};
    if (f.m_coordinator) {
        // The one guest keeps the frame seat it joined in; every guest hears itself as
        // player 1, so the seating goes out the same to all.
        m_opponentSeat = 0;
        // Stops at the first remote seat: with a guest in frame seat 3 only, m_opponentSeat
        // becomes 3 and player 1 gets the record of m_seats[3]. With no guest it falls back to
        // seat 1, which the computer plays.
        for (int s = 1; s < 4 && m_opponentSeat == 0; ++s)
            if (f.m_remoteSeat[s])
                m_opponentSeat = s;
        if (m_opponentSeat == 0)
            m_opponentSeat = 1;
        seats[0] = f.m_localPlayer;
        seats[1] = f.m_seats[m_opponentSeat];
        f.SetStatusMessage(QStringLiteral("Sending player information."));
        // The rules go out before the seating because a guest reads them in that order, in
        // NewCribbageGame ahead of ChooseSeats.
        g_coordinatorSession.SendGameSelected(kGameCribbage);
        SendRulesToGuests();
        g_coordinatorSession.SendSeating(seats, true);
        return true;
    }
    SeatingPlan plan;
    plan.pick = [this](const QString&, int count, int, int chosen[3]) {
        return m_ui.chooseOpponents(count, chosen) && IsValidCharacter(chosen[0]);
    };
    plan.guestStatus = QStringLiteral("Getting player information.");
    return CTableBase::ChooseSeats(seats, plan);
}

void CCribbageTable::SendRulesToGuests()
{
    // The order is fixed by ReceiveRules, which takes value 0 as the board and value 1 as the game
    // length.
    g_coordinatorSession.SendRules(MSG_CRIBBAGE_RULES,
                                   {m_rules.boardOption, m_rules.cribbageOptions});
}

// Starts only from an idle frame, with m_gameKind 0. The rules, the player count, the seating,
// StartTable and the deal can each stop the start, and a later step relies on the earlier ones
// having succeeded.
void CCribbageTable::NewCribbageGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    if (f.m_guest) {
        // The guest keeps its own board and plays the coordinator's game length.
        m_rules = ReadCribbageRules();
        CCribbageRemotePlayer reader(g_remotePlayer.GetQueue());
        int board = 0, length = 0;
        if (!GuestRead([&] { return reader.ReceiveRules(&board, &length); },
                       [&] {
                           // m_rules is changed only after this check, so a refused message leaves
                           // the guest's stored rules in place.
                           CribbageRules sent{board, length};
                           return RulesInRange(sent);
                       }))
            return;
        m_rules.cribbageOptions = length;
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    } else {
        m_rules = ReadCribbageRules();
    }
    if (f.m_coordinator) {
        int remote = 0;
        for (int s = 1; s < 4; ++s)
            remote += f.m_remoteSeat[s] ? 1 : 0;
        // Checked before ChooseSeats, which sends the game selection, so with two remote seats the
        // game is refused before any guest hears of it.
        if (remote > 1) {
            ShowMessage(QStringLiteral("Cribbage can only be played with 2 players."));
            return;
        }
    }
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;

    SeatRecord seats[4];
    if (!ChooseSeats(seats))
        return;
    if (!StartTable(seats))
        return;

    // Each machine numbers its own player 0, so dealer 0 at the coordinator and dealer 1 at the
    // guest are the same person.
    f.m_dealer = f.m_guest ? 1 : 0;
    m_engine.SetupPlayers(seats);
    m_engine.SetGameLength(m_rules.cribbageOptions);
    // A new number tells a pegging loop still on the call stack that its game is over.
    ++m_gameNumber;
    if (!DealHand())
        return;
    m_pegs.Reset();
    BeginCribSelection(true);
}

// The coordinator deals and sends both hands, while a guest clears its engine and fills it from
// the messages. Only the guest's read can return false; the caller must then stop without opening
// the crib selection.
bool CCribbageTable::DealHand()
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.ClearHand(f.m_dealer);
        f.SetDealerText(SeatName(f.m_dealer));
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        // Two hands of six, one for each player, no card in both.
        if (!ReceiveDealtHands(
                6, [this](int seat, const int hand[52]) { m_engine.SetHand(seat, hand); }))
            return false;
    } else {
        m_engine.Deal(f.m_dealer);
        f.SetDealerText(SeatName(f.m_dealer));
        if (f.m_coordinator) {
            f.SetStatusMessage(QStringLiteral("Sending player information."));
            g_coordinatorSession.SendHand(0, *m_engine.GetHand(0));
            g_coordinatorSession.SendHand(1, *m_engine.GetHand(1));
        }
    }
    return true;
}

// Steps shared by every deal once the hands are in: the opponent's crib cards, the table
// and the human's selection.
void CCribbageTable::BeginCribSelection(bool firstOfGame)
{
    CMainFrame& f = Frame();
    m_localCribDone = false;
    m_remoteCribDone = false;
    // Three cases: a remote opponent's crib cards come later through OnCribbageRemotePass, the
    // computer throws now, and a guest reads its opponent's cards in ReadGuestCribAndStarter after
    // its own throw.
    if (f.m_coordinator && OpponentIsRemote()) {
        f.m_waitRemotePass = true;
    } else if (!f.m_guest) {
        m_engine.ChooseDiscards(1);
        // A coordinator whose guest left waits for no crib from that seat any more.
        m_remoteCribDone = true;
    }
    f.m_currentSeat = 1 - f.m_dealer;
    DrawCribbageTable();
    if (f.m_dealer == 1)
        f.SetStatusMessage(QStringLiteral("Select two cards to place in ") + SeatName(1) +
                           QStringLiteral("'s crib."));
    else if (firstOfGame)
        f.SetStatusMessage(QStringLiteral("Select two cards to put in your crib."));
    else
        f.SetStatusMessage(QStringLiteral("Select two cards to place in your crib."));
    f.BeginPassSelection(m_engine.GetHand(0));
}

// Plays again with the same seats. GameOverTest has already put the loser in m_dealer, so DealHand
// can use it as it stands.
void CCribbageTable::NextCribbageGame()
{
    CMainFrame& f = Frame();
    m_ui.hideBalloon(1);
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    f.RestartMusic();
    m_engine.ResetScores();
    ++m_gameNumber;
    if (!DealHand())
        return;
    m_pegs.Reset();
    m_engine.SetGameLength(m_rules.cribbageOptions);
    // The loser deals; the prompt goes by the dealer.
    BeginCribSelection(f.m_dealer == 0);
}

void CCribbageTable::EndCribbageGame()
{
    EndTable();
}

void CCribbageTable::FreeSeats()
{
    m_engine.FreePlayers();
}

void CCribbageTable::OnTableEnded()
{
    m_localCribDone = m_remoteCribDone = false;
    // Makes a CribbagePegging loop that is still running further up the stack stop at its next
    // test.
    ++m_gameNumber;
}

// --- The crib ---

void CCribbageTable::OnCribbagePassButton()
{
    CMainFrame& f = Frame();
    // m_localCribDone blocks a second press while the coordinator still waits for the guest's crib
    // cards.
    if (f.m_gameKind != kGameCribbage || !m_engine.HasPlayers() || m_localCribDone)
        return;
    const CPlayer* human = m_engine.GetHand(0);
    // The third place stays empty, as the crib message carries three cards and its reader accepts
    // two different ones followed by nothing. Both are looked up before the first discard, since
    // removing a card could shift the positions HumanCardAt reads.
    CCard list[3];
    int n = 0;
    for (int k = 0; k < human->GetCardCount() && k < 13; ++k)
        if (f.m_selected[k] && n < 2)
            list[n++] = HumanCardAt(k);
    if (n != 2 || human->GetCardCount() != 6) {
        // The frame only enables the button at two; stay in the selection otherwise.
        f.BeginPassSelection(m_engine.GetHand(0));
        return;
    }
    f.SetStatusMessage(QString());
    f.m_passMode = false;
    f.m_pPassHand = nullptr;
    for (int& s : f.m_selected)
        s = 0;
    f.m_selectedCount = 0;
    m_engine.DiscardToCrib(0, list[0]);
    m_engine.DiscardToCrib(0, list[1]);
    // After the human's throw a guest goes on to read the coordinator's crib cards and starter.
    // The coordinator sends its cards and starts only when both cribs are in. In a local game the
    // computer threw in BeginCribSelection, so pegging starts at once.
    if (f.m_guest) {
        g_guestSession.SendThreeCards(g_remotePlayer.GetOwnSeat(), list);
        StartCribbagePegging();
        return;
    }
    if (f.m_coordinator) {
        g_coordinatorSession.SendThreeCards(0, list, false);
        CribDone(true);
        return;
    }
    StartCribbagePegging();
}

// Either side may finish first: the flag is set before both are tested, so the second call starts
// the pegging and the first only redraws.
void CCribbageTable::CribDone(bool local)
{
    (local ? m_localCribDone : m_remoteCribDone) = true;
    if (m_localCribDone && m_remoteCribDone) {
        StartCribbagePegging();
        return;
    }
    DrawCribbageTable();
}

void CCribbageTable::OnCribbageRemotePass(int seat, const CCard cards[3])
{
    CMainFrame& f = Frame();
    // Looked at when it is delivered: only an awaited crib of two cards the guest holds.
    if (f.m_gameKind != kGameCribbage || !f.m_coordinator || !f.m_waitRemotePass ||
        seat != m_opponentSeat || m_remoteCribDone || !OpponentIsRemote())
        return;
    const CPlayer* giver = m_engine.GetHand(1);
    // The two cards are compared because a card named twice would pass both HasCard tests. A
    // refused message changes nothing, and the wait goes on.
    if (!giver || giver->GetCardCount() != 6 || cards[0] == cards[1] || !giver->HasCard(cards[0]) ||
        !giver->HasCard(cards[1]))
        return;
    m_engine.DiscardToCrib(1, cards[0]);
    m_engine.DiscardToCrib(1, cards[1]);
    // Cleared before CribDone, which may run into the pegging; OnCribbageSeatLost takes a set flag
    // as a crib still owed.
    f.m_waitRemotePass = false;
    CribDone(false);
}

// Hands player 1 to the computer in mid-game. Clearing m_remoteSeat makes OpponentIsRemote false,
// and then only a step that was waiting for the guest has to be finished here.
void CCribbageTable::OnCribbageSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameCribbage || seat != m_opponentSeat || !m_engine.HasPlayers())
        return;
    if (seat >= 1 && seat <= 3)
        f.m_remoteSeat[seat] = false;
    // The second test finds a crib still owed when no wait flag is set: no starter yet and six
    // cards still in the hand.
    if (f.m_waitRemotePass || (!m_remoteCribDone && m_engine.GetStarter().IsEmpty() &&
                               m_engine.GetHand(1)->GetCardCount() == 6)) {
        // The computer throws for player 1 from the hand it holds.
        f.m_waitRemotePass = false;
        if (!m_remoteCribDone)
            m_engine.ChooseDiscards(1);
        m_remoteCribDone = true;
        // If the human has not thrown yet, CribDone starts the pegging later, as the remote flag
        // is now set.
        if (m_localCribDone)
            StartCribbagePegging();
        return;
    }
    // The seat to move is still 1, so the loop comes back to PlayerOneTurn, which now picks a card
    // with ChoosePlay.
    if (f.m_waitRemotePlay && f.m_currentSeat == 1) {
        f.m_waitRemotePlay = false;
        CribbagePegging();
    }
}

// --- The cut ---

bool CCribbageTable::ReadGuestCribAndStarter()
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(QStringLiteral("Getting passed cards."));
    // The opponent's crib: two different cards of its hand and nothing in the third place.
    const bool opponent[4] = {false, true, false, false};
    if (!ReceivePasses(1, opponent, [this](int, const CCard list[3]) {
            // The pair is checked before the first discard, so a bad pair moves no card; a card
            // the hand cannot give up also fails the read.
            return AreDistinctCribCards(list) && m_engine.DiscardToCrib(1, list[0]) &&
                   m_engine.DiscardToCrib(1, list[1]);
        }))
        return false;
    CCard starter;
    if (!GuestRead([&] { return g_remotePlayer.ReceiveCard(&starter); }))
        return false;
    // The starter comes from the stock: no card of a hand or the crib.
    bool placed = !starter.IsValid();
    const CCribbageEngine& e = m_engine;
    for (const CPlayer* p : {e.GetHand(0), e.GetHand(1), &e.GetCrib()})
        placed = placed || p->WasDealt(starter) || p->HasCard(starter);
    if (placed)
        return !BadFrame();
    m_engine.SetStarter(starter);
    f.SetStatusMessage(QString());
    return true;
}

// Runs once both cribs are in. A guest takes the coordinator's crib cards and then the starter,
// which is the order they are sent in: OnCribbagePassButton sends the cards before CribDone can
// lead here.
void CCribbageTable::StartCribbagePegging()
{
    CMainFrame& f = Frame();
    if (!Running())
        return;
    if (f.m_guest) {
        if (!ReadGuestCribAndStarter())
            return;
    } else {
        m_engine.CutStarter();
        if (f.m_coordinator)
            g_coordinatorSession.SendCard(0, m_engine.GetStarter(), -1, false);
    }
    DrawCribbageTable();
    const int dealer = f.m_dealer;
    if (m_engine.GetStarter().rank == kJack) {
        // His heels: the engine has already given the dealer 2.
        AdvanceCribbagePegs(dealer);
        DrawCribbageSeatPanel(dealer);
        f.FlushDirtyRects();
        if (dealer == 1) {
            m_ui.say(1, OpponentCharacter(), PHRASE_HIS_HEELS, kPicture, true);
            if (!Wait())
                return;
            m_ui.hideBalloon(1);
        } else {
            ShowMessage(QStringLiteral("His heels for two."));
        }
        // The heels can win: a dealer on 119 in a game to 121 reaches 121 before any card is
        // pegged.
        if (GameOverTest(dealer))
            return;
    }
    f.m_currentSeat = 1 - dealer;
    m_engine.ResetSequence();
    CribbagePegging();
}

// --- The pegging ---

void CCribbageTable::ScoredPoints(int player)
{
    // Adds no points itself: the engine must hold the new score before the call. The flush puts
    // the pegs and score on the screen before a message or pause follows.
    AdvanceCribbagePegs(player);
    DrawCribbageSeatPanel(player);
    Frame().FlushDirtyRects();
}

// Plays on until somebody has to be waited for. It returns with m_pickMode set for a click or
// m_waitRemotePlay set for a remote card, and OnCribbageCardClick or OnCribbageRemoteCard enters
// it again. The finished pegging and the stuck count are handled before the turns, so in the turn
// code at least one player can play.
void CCribbageTable::CribbagePegging()
{
    CMainFrame& f = Frame();
    // A game that ended inside a step (and may have been played again) is not this one.
    const int game = m_gameNumber;
    while (Running() && game == m_gameNumber) {
        if (CribbagePeggingDone(m_engine)) {
            Counting();
            return;
        }
        if (CribbageNobodyCanPlay(m_engine)) {
            // This also follows a 31 with cards left: nobody can add to 31 and the marker is -1,
            // so no go is paid. The seat CribbageAfterPlay named then leads, or the other one if
            // that hand is empty.
            const CribbageStuck stuck = CribbageCloseSequence(m_engine, f.m_currentSeat);
            if (stuck.goScorer == 1) {
                ScoredPoints(1);
                m_ui.say(1, OpponentCharacter(), PHRASE_ONE_FOR_GO, kPicture, true);
                if (!Wait())
                    return;
                m_ui.hideBalloon(1);
                if (GameOverTest(1))
                    return;
            } else if (stuck.goScorer == 0) {
                ScoredPoints(0);
                ShowMessage(QStringLiteral("You score one point for the go."));
                if (!Running() || GameOverTest(0))
                    return;
                m_ui.hideBalloon(1);
            }
            f.m_currentSeat = stuck.next;
            DrawPeggingArea();
            f.FlushDirtyRects();
            continue;
        }

        if (f.m_currentSeat == 1) {
            if (!PlayerOneTurn())
                return;
            continue;
        }

        // Player 0.
        if (f.m_guest && m_engine.CanPlay(0)) {
            f.SetStatusMessage(QStringLiteral("Waiting for coordinator."));
            if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                return;
        }
        if (m_engine.CanPlay(0)) {
            // OnCribbageCardClick starts its animation from this layout, so it is stored before
            // the click is allowed. m_pickMode comes last, as IsCribbageCardPlayable refuses cards
            // until it is set.
            f.m_handCount = m_engine.GetHand(0)->GetCardCount();
            f.m_handLayout = f.LayoutHand(0, f.m_handCount);
            CribbageAutoMouse();
            f.SetStatusMessage(QStringLiteral("Select a card to play."));
            f.m_pickMode = true;
            return;
        }
        // Player 0 is stuck but player 1 is not, so the go is marked for 0 and the move passes to
        // 1.
        ShowMessage(QStringLiteral("Go"));
        if (!Running())
            return;
        f.m_currentSeat = CribbageSayGo(m_engine, 0);
    }
}

// Player 1's move inside the loop; false when the loop must stop (it waits for the
// network, or the game ended).
bool CCribbageTable::PlayerOneTurn()
{
    CMainFrame& f = Frame();
    // Delivers pending repaints now, so the window is up to date before the computer chooses or a
    // network read waits.
    QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
    f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(1) + QStringLiteral(" to play."));
    // The move arrives later in OnCribbageRemoteCard; false ends the loop until then.
    if (OpponentIsRemote()) {
        g_coordinatorSession.SendGoAll();
        f.m_waitRemotePlay = true;
        return false;
    }
    CCard card;
    if (f.m_guest) {
        if (!GuestRead([&card] { return g_remotePlayer.ReceiveCard(&card); },
                       [&] { return card.IsEmpty() || m_engine.PlayCard(1, card); }))
            return false;
    } else {
        // In either branch a card that is not empty has been pegged by now. That is why the layout
        // below adds 1 to the hand count and the slot is the last one in the sequence.
        card = m_engine.ChoosePlay(1);
    }
    if (card.IsEmpty()) {
        ShowMessage(SeatName(1) + QStringLiteral(" says go."));
        if (!Running())
            return false;
        // A marker that is already set stays, because CribbageCloseSequence pays the go to the
        // player it does not name.
        if (m_engine.GetGoMarker() == -1)
            f.m_currentSeat = CribbageSayGo(m_engine, 1);
        else
            f.m_currentSeat = 0;
        return true;
    }
    const HandLayout from = f.LayoutHand(2, m_engine.GetHand(1)->GetCardCount() + 1);
    f.DrawHand(*m_engine.GetHand(1), 1, false);
    f.FlushDirtyRects();
    // Slots count from 0, so the third card lands at 135 + 15 * 2 = 165 before scaling, where
    // DrawPeggingArea also puts it.
    const int slot = m_engine.GetSequenceLength() - 1;
    f.AnimateCardFace(from.right - f.Scale().cardW, from.bottom - f.Scale().cardH,
                      f.S(135 + 15 * slot), f.S(160), card, true);
    ScoredPoints(1);
    DrawCountBox();
    f.FlushDirtyRects();
    const int announced = AnnounceOpponentPlay(false);
    if (announced < 0)
        return false;
    return AfterOpponentPlay(announced) && !f.m_waitRemotePlay;
}

// The opponent's balloon and voice for its card; the number of things shown, or -1 when
// the game ended or the table closes.
int CCribbageTable::AnnounceOpponentPlay(bool remote)
{
    const int character = OpponentCharacter();
    const int count = m_engine.GetCount();
    // These are points, not cards: 2, 6 and 12 stand for two, three and four of a kind. A run's
    // points equal its length.
    const int pairs = m_engine.PeggingPairs();
    const int run = m_engine.PeggingRun();
    int shown = 0;
    if (count != 15 && count != 31)
        m_ui.speakNumber(character, count);
    if (count == 15) {
        m_ui.sayText(remote ? QStringLiteral("15 for 2") : QStringLiteral("15 for 2. "));
        m_ui.speakNumber(character, 15);
        m_ui.speakNumber(character, 2);
        ++shown;
    }
    if (pairs == 2 || pairs == 6 || pairs == 12) {
        // The pause comes only between two announcements, so the first can be read before the next
        // replaces it.
        if (shown > 0 && !Wait())
            return -1;
        const int event = pairs == 2   ? PHRASE_PAIR
                          : pairs == 6 ? PHRASE_PAIR_ROYAL
                                       : PHRASE_DOUBLE_PAIR_ROYAL;
        m_ui.say(1, character, event, kPicture, true);
        ++shown;
    }
    if (run >= 3 && run <= 7) {
        if (shown > 0 && !Wait())
            return -1;
        // Run phrases follow each other in number, so a run of 5 uses PHRASE_RUN_3 + 2. Seven is
        // the longest possible: ace to seven makes 28, and an eighth card would pass 31.
        m_ui.say(1, character, PHRASE_RUN_3 + (run - 3), kPicture, true);
        ++shown;
    }
    if (shown > 0) {
        ScoredPoints(1);
        // PlayCard has already added these points, so a win ends the game before CribbageAfterPlay
        // can add more for a 31 or the last card.
        if (CribbageHasWon(m_engine.GetScore(1), m_engine.GetGameLength())) {
            if (remote && !Wait())
                return -1;
            GameOverTest(1);
            return -1;
        }
    }
    return shown;
}

// The 31, the last card, or the go after the opponent's card.
bool CCribbageTable::AfterOpponentPlay(int announced)
{
    CMainFrame& f = Frame();
    // Taken before CribbageAfterPlay, which may set or clear the marker.
    const int goBefore = m_engine.GetGoMarker();
    const bool thirtyOne = m_engine.GetCount() == 31;
    const bool last = !thirtyOne && CribbagePeggingDone(m_engine);
    // Judged from the engine in advance, so an earlier announcement gets its pause before the 31
    // or last-card points are added.
    if ((thirtyOne || last) && announced > 0 && !Wait())
        return false;
    const CribbageAfterCard after = CribbageAfterPlay(m_engine, 1);
    if (after.thirtyOne || after.lastCard) {
        ScoredPoints(1);
        m_ui.say(1, OpponentCharacter(), after.thirtyOne ? PHRASE_THIRTY_ONE : PHRASE_LAST_CARD,
                 kPicture, true);
        if (!Wait())
            return false;
        m_ui.hideBalloon(1);
        // A won game has been played again or closed by now: this play is over.
        if (GameOverTest(1))
            return false;
    } else if (after.otherSaysGo && goBefore == -1) {
        ShowMessage(QStringLiteral("Go"));
        if (!Running())
            return false;
    }
    f.m_currentSeat = after.next;
    return Running();
}

void CCribbageTable::OnCribbageRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    // A card that does not fit the awaited move is dropped and the wait flag stays set, so the
    // right card can still arrive.
    if (f.m_gameKind != kGameCribbage || !f.m_coordinator || !f.m_waitRemotePlay ||
        seat != m_opponentSeat || f.m_currentSeat != 1 || !OpponentIsRemote() ||
        !m_engine.HasPlayers() || !m_engine.GetHand(1)->HasCard(card) ||
        !m_engine.CanPlayCard(1, card))
        return;
    f.SetStatusMessage(QString());
    // Laid out while the hand still holds the card, so unlike in PlayerOneTurn no 1 is added.
    const HandLayout from = f.LayoutHand(2, m_engine.GetHand(1)->GetCardCount());
    // Cleared before the animation and pauses, so another card delivered meanwhile fails the test
    // above.
    f.m_waitRemotePlay = false;
    if (!m_engine.PlayCard(1, card))
        return;
    f.DrawHand(*m_engine.GetHand(1), 1, false);
    f.FlushDirtyRects();
    const int slot = m_engine.GetSequenceLength() - 1;
    f.AnimateCardFace(from.right - f.Scale().cardW, from.bottom - f.Scale().cardH,
                      f.S(135 + 15 * slot), f.S(160), card, true);
    ScoredPoints(1);
    DrawCountBox();
    f.FlushDirtyRects();
    const int announced = AnnounceOpponentPlay(true);
    if (announced < 0 || !AfterOpponentPlay(announced))
        return;
    CribbagePegging();
}

bool CCribbageTable::IsCribbageCardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameCribbage || !f.m_pickMode || !m_engine.HasPlayers())
        return false;
    return m_engine.CanPlayCard(0, HumanCardAt(k));
}

void CCribbageTable::OnCribbageCardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsCribbageCardPlayable(k) || f.m_currentSeat != 0)
        return;
    const CCard card = HumanCardAt(k);
    // Taken before the card leaves the hand, as the animation starts from the old layout. With
    // four cards, position 0 starts three steps from the left edge and position 3 starts at the
    // edge itself.
    const int countBefore = m_engine.GetHand(0)->GetCardCount();
    if (!m_engine.PlayCard(0, card))
        return;
    // Sent only after the engine took the card, so a refused click never reaches the other side.
    if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    else if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    m_ui.hideBalloon(1);
    f.SetStatusMessage(QString());
    // Further clicks are refused from here until the loop asks for a card again.
    f.m_pickMode = false;
    f.DrawHand(*m_engine.GetHand(0), 0, false);
    f.FlushDirtyRects();
    const int slot = m_engine.GetSequenceLength() - 1;
    const double x = f.m_handLayout.left + f.m_handLayout.stepX * (countBefore - k - 1);
    f.AnimateCardFace(x, f.m_handLayout.top, f.S(135 + 15 * slot), f.S(160), card, true);
    ScoredPoints(0);
    DrawCountBox();
    f.FlushDirtyRects();

    QString text;
    if (m_engine.GetCount() == 15)
        text += QStringLiteral("15 for 2. ");
    switch (m_engine.PeggingPairs()) {
    case 2:
        text += QStringLiteral("A pair for 2. ");
        break;
    case 6:
        text += QStringLiteral("Pair royal for 6. ");
        break;
    case 12:
        text += QStringLiteral("Double pair royal for 12. ");
        break;
    default:
        break;
    }
    const int run = m_engine.PeggingRun();
    // arg replaces both markers, so a run of 4 reads "A run of 4 for 4."
    if (run > 0)
        text += QStringLiteral("A run of %1 for %1.").arg(run);
    if (!text.isEmpty()) {
        DrawCribbageSeatPanel(0);
        f.FlushDirtyRects();
        ShowMessage(text);
        if (!Running())
            return;
        // Points made by the card itself can win before any 31 or last-card point is added.
        if (CribbageHasWon(m_engine.GetScore(0), m_engine.GetGameLength())) {
            if (!Wait())
                return;
            GameOverTest(0);
            return;
        }
    }

    const int goBefore = m_engine.GetGoMarker();
    const CribbageAfterCard after = CribbageAfterPlay(m_engine, 0);
    if (after.thirtyOne) {
        ScoredPoints(0);
        ShowMessage(QStringLiteral("31 for 2"));
        if (!Running() || GameOverTest(0))
            return;
    } else if (after.lastCard) {
        ScoredPoints(0);
        ShowMessage(QStringLiteral("One for the last card."));
        if (!Running() || GameOverTest(0))
            return;
    } else if (after.otherSaysGo && goBefore == -1) {
        m_ui.say(1, OpponentCharacter(), PHRASE_GO, kPicture, true);
    }
    f.m_currentSeat = after.next;
    CribbagePegging();
}

void CCribbageTable::CribbageAutoMouse()
{
    PointAtFirstLegal([this](CCard c) { return m_engine.CanPlayCard(0, c); });
}

// --- Counting and the game end ---

void CCribbageTable::Counting()
{
    CMainFrame& f = Frame();
    m_ui.hideBalloon(1);
    f.SetStatusMessage(QStringLiteral("Scoring hands."));
    const int dealer = m_engine.GetDealer();
    // With dealer 0 the order is 1, 0, -1, and player 0 also owns the crib. The win test follows
    // each count, so a non-dealer who gets home first wins even if the dealer's cards would have
    // reached the cap too.
    for (int who : CribbageCountOrder(dealer)) {
        const int owner = CribbageCountOwner(who, dealer);
        int breakdown[kCribBreakdownSize];
        m_engine.AddScore(owner, m_engine.CountHand(who, m_engine.GetStarter(), breakdown));
        ScoredPoints(owner);
        RunWithInputHeld([&] { m_ui.showCount(MakeCribbageCountView(m_engine, who)); });
        if (!Running() || GameOverTest(owner))
            return;
    }
    // The deal changes sides before DealHand, which passes m_dealer to the engine.
    f.m_dealer = 1 - dealer;
    f.SetStatusMessage(QString());
    if (!DealHand())
        return;
    BeginCribSelection(false);
}

// Tests only the player who has just scored. True means that FinishGame has run and may have
// started another game or closed the table, so the caller must return without touching the hand.
bool CCribbageTable::GameOverTest(int p)
{
    CMainFrame& f = Frame();
    if (!CribbageHasWon(m_engine.GetScore(p), m_engine.GetGameLength()))
        return false;
    const QString text = QStringLiteral("%1 won the game, %2 to %3.")
                             .arg(SeatName(p))
                             .arg(m_engine.GetScore(p))
                             .arg(m_engine.GetScore(1 - p));
    // Set before FinishGame, since NextCribbageGame deals by this value.
    f.m_dealer = CribbageNextGameDealer(p);
    f.m_pickMode = false;
    const bool won[4] = {p == 0, p == 1, false, false};
    FinishGame(won, text);
    return true;
}

// --- Boards and pegs ---

void CCribbageTable::AdvanceCribbagePegs(int player)
{
    m_pegs.Advance(player, m_engine.GetScore(player));
}

void CCribbageTable::DrawCribbageBoard()
{
    CMainFrame& f = Frame();
    const int board = m_rules.boardOption;
    // The clamp keeps an option outside 0 to 2 from indexing past the board pictures.
    const CDIB& picture = g_pictures.cribBoards[std::clamp(board, 0, 2)];
    const CribbagePoint at = CribbageBoardPlace(board, f.Scale().factor);
    f.Surface().DrawPicture(picture, at.x, at.y);
    f.AddDirtyRect(QRect(at.x, at.y, picture.GetWidth(), picture.GetHeight()));
}

void CCribbageTable::DrawPegs(int player)
{
    CMainFrame& f = Frame();
    const CDIB& peg = g_pictures.cribPegs[player];
    const int front = m_pegs.front[player];
    // The back peg goes first, so the front peg lies on top where the two overlap.
    for (bool isFront : {false, true}) {
        const int score = isFront ? front : m_pegs.back[player];
        const CribbagePoint at =
            CribbagePegPlace(m_rules.boardOption, f.DisplaySize(), f.Scale().factor, player,
                             isFront, score, front, m_engine.GetGameLength());
        f.Surface().DrawPicture(peg, at.x, at.y);
    }
}

void CCribbageTable::DrawCribbageSeatPanels()
{
    DrawCribbageSeatPanel(0);
    DrawCribbageSeatPanel(1);
}

void CCribbageTable::DrawSeatPanel(int seat)
{
    if (seat == 0 || seat == 1)
        DrawCribbageSeatPanel(seat);
}

void CCribbageTable::DrawCribbageSeatPanel(int player)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || (player != 0 && player != 1) || !m_engine.HasPlayers())
        return;
    const int top = player == 1 ? 90 : 280;
    const QRect box(QPoint(f.S(75), f.S(top)), QPoint(f.S(400), f.S(top + 40)));
    // The bottom panel's first row is the pegging area's bottom edge: clear only below it.
    QRect clear = box;
    if (box.intersects(PeggingArea()))
        clear.setTop(std::max(box.top(), PeggingArea().bottom() + 1));
    f.Surface().FillRect(clear, g_backColor);
    const QFont font = TableFont(f);
    const QString lines[2] = {SeatName(player),
                              QStringLiteral("Score: %1").arg(m_engine.GetScore(player))};
    for (int i = 0; i < 2; ++i) {
        const QSize size = CTableSurface::TextExtent(lines[i], font);
        f.Surface().DrawText(f.S(210) - size.width() / 2, f.S(top + 20 * i), lines[i], font,
                             g_textColor);
    }
    const CDIB& picture = g_pictures.cribBoards[std::clamp(m_rules.boardOption, 0, 2)];
    const CribbagePoint at = CribbageBoardPlace(m_rules.boardOption, f.Scale().factor);
    // On the standard board each player has a half, so only that half and its pegs are redrawn.
    // The other boards are shared: the picture covers both players' pegs, and both pairs must be
    // drawn again.
    if (m_rules.boardOption == kBoardStandard) {
        // Either player's half comes from the left strip of the picture.
        const int half = picture.GetWidth() / 2;
        // The right half starts one column early: for a picture 100 wide at x 400 it begins at
        // 449, the last column of the left half.
        const int x = player == 0 ? at.x : half + at.x - 1;
        picture.CopyBits(f.Surface().BackBuffer(), x, at.y, half, picture.GetHeight(), 0, 0,
                         PaletteIndex(kTransparentIndex));
        DrawPegs(player);
        f.AddDirtyRect(QRect(x, at.y, half, picture.GetHeight()));
    } else {
        f.Surface().DrawPicture(picture, at.x, at.y);
        DrawPegs(0);
        DrawPegs(1);
        f.AddDirtyRect(QRect(at.x, at.y, picture.GetWidth(), picture.GetHeight()));
    }
    f.AddDirtyRect(box);
}

// --- Drawing ---

QRect CCribbageTable::PeggingArea() const
{
    const CMainFrame& f = Frame();
    const DisplayScale& s = f.Scale();
    // A QRect made from two points includes both corners, so bottom() is the last row inside; the
    // seat panel therefore clears from bottom() + 1.
    return QRect(QPoint(f.S(131), f.S(131)),
                 QPoint(f.S(14 + 230) + s.cardW, f.S(14 + 185) + s.cardH));
}

void CCribbageTable::DrawPeggingArea()
{
    CMainFrame& f = Frame();
    const QRect area = PeggingArea();
    f.Surface().FillRect(area, kBlack);
    // Filling one pixel further in leaves the black fill showing as an outline.
    f.Surface().FillRect(area.adjusted(1, 1, -1, -1), kLightGrey);
    const CCard* sequence = m_engine.GetSequence();
    for (int i = 0; i < m_engine.GetSequenceLength(); ++i)
        f.DrawCardFace(f.S(135 + 15 * i), f.S(160), sequence[i]);
    // No count is shown during the crib selection, when there is no starter yet.
    if (m_engine.GetStarter().IsValid()) {
        const QFont font = TableFont(f);
        const QString text = QString::number(m_engine.GetCount());
        const QSize size = CTableSurface::TextExtent(text, font);
        f.Surface().DrawText(f.S(200) - size.width() / 2, f.S(250), text, font, kBlack);
    }
    f.AddDirtyRect(area);
}

void CCribbageTable::DrawCountBox()
{
    CMainFrame& f = Frame();
    if (!m_engine.GetStarter().IsValid())
        return;
    // Inside the pegging area's outline at every size.
    const QRect box = QRect(QPoint(f.S(180), f.S(250)), QPoint(f.S(240), f.S(280)))
                          .intersected(PeggingArea().adjusted(1, 1, -1, -1));
    // Wipes the old number before the new one is drawn and leaves the rest of the pegging area
    // alone.
    f.Surface().FillRect(box, kLightGrey);
    const QFont font = TableFont(f);
    const QString text = QString::number(m_engine.GetCount());
    const QSize size = CTableSurface::TextExtent(text, font);
    f.Surface().DrawText(f.S(210) - size.width() / 2, f.S(250), text, font, kBlack);
    f.AddDirtyRect(box);
}

void CCribbageTable::DrawCrib()
{
    CMainFrame& f = Frame();
    const DisplayScale& s = f.Scale();
    // The whole column is cleared because the crib starts at 10 or at 80 depending on the dealer,
    // and the old backs must go when the deal changes.
    const QRect area(QPoint(f.S(5), f.S(3)), QPoint(s.cardW + f.S(7), f.S(430)));
    f.Surface().FillRect(area, g_backColor);
    const bool opponentDeals = m_engine.GetDealer() == 1;
    const QFont font = TableFont(f);
    f.Surface().DrawText(s.cardW + f.S(10), f.S(opponentDeals ? 50 : 350), QStringLiteral("Crib"),
                         font, g_textColor);
    const int top = f.S(opponentDeals ? 10 : 80);
    for (int i = 0; i < m_engine.GetCrib().GetCardCount(); ++i)
        f.DrawCardBack(f.m_cardBack, f.S(5), top + i * s.cardH);
    f.AddDirtyRect(area);
}

void CCribbageTable::DrawCribbageTable()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.HasPlayers())
        return;
    // Everything is painted on the surface from the background up and shown by one blit at the
    // end. It does nothing without a surface or players.
    f.Surface().FillRect(QRect(QPoint(0, 0), QPoint(f.S(640), f.S(480))), g_backColor);
    f.DrawHand(*m_engine.GetHand(0), 0, false);
    f.DrawHand(*m_engine.GetHand(1), 1, false);
    DrawPeggingArea();
    DrawCribbageBoard();
    // Seven backs, each two pixels left of the last, make the stock look like a pile; the number
    // does not follow the deck.
    for (int i = 0; i < 7; ++i)
        f.DrawCardBack(f.m_cardBack, f.S(370) - 2 * i, f.S(160));
    if (m_engine.GetStarter().IsValid())
        f.DrawCardFace(f.S(305), f.S(160), m_engine.GetStarter());
    DrawCribbageSeatPanels();
    DrawCrib();
    f.Surface().BlitToWindow();
}

// --- Saved game ---

bool CCribbageTable::SaveCribbageGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_pickMode || f.m_passMode) || !m_engine.HasPlayers())
        return false;
    // ReadCribbageFile takes the parts back in this order: header, engine, common block, front and
    // back peg of each player, then the two rules. A change here needs the same change there.
    WriteSavedGameHeader(out, kGameCribbage);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    for (int32_t v : {m_pegs.front[0], m_pegs.back[0], m_pegs.front[1], m_pegs.back[1],
                      m_rules.boardOption, m_rules.cribbageOptions})
        out.PutInt32(v);
    return true;
}

namespace {

// Everything of a saved game besides the engine, read and checked.
struct CribbageSavedTable
{
    CommonTableBlock common;
    CribbagePegs pegs;
    CribbageRules rules;
};

bool ReadCribbageFile(const std::vector<uint8_t>& file, CCribbageEngine& engine,
                      CribbageSavedTable& out)
{
    // engine.Load commits its block before the rest is read, so a false return can leave the
    // engine changed. That is why ResumeCribbageGame reads into a scratch engine first.
    CBlockReader in(file);
    if (!ReadSavedGameHeader(in, kGameCribbage) || !engine.Load(in) ||
        !ReadCommonBlock(in, out.common))
        return false;
    out.pegs.front[0] = in.Int32();
    out.pegs.back[0] = in.Int32();
    out.pegs.front[1] = in.Int32();
    out.pegs.back[1] = in.Int32();
    out.rules.boardOption = in.Int32();
    out.rules.cribbageOptions = in.Int32();
    // Bytes left over after the last value make the file as unacceptable as a failed read.
    return in.Ok() && in.AtEnd();
}

// The saved phase is one the table can go on from.
bool CanContinue(const CCribbageEngine& e, const CribbageSavedTable& t)
{
    const CommonTableBlock& c = t.common;
    const CPlayer* human = e.GetHand(0);
    const CPlayer* opponent = e.GetHand(1);
    if (!human || !opponent || !IsValidCharacter(opponent->GetCharacter()) ||
        c.dealer != e.GetDealer() || (c.pickMode && c.passMode) || !t.pegs.IsValid() ||
        t.pegs.front[0] > e.GetScoreCap() || t.pegs.front[1] > e.GetScoreCap() ||
        CribbageWinner(e) != -1)
        return false;
    if (c.passMode) {
        // The computer's crib cards are in; the human still holds six.
        int raised = 0;
        for (int k = 0; k < 13; ++k) {
            // A mark is 0 or 1 and may stand only at the six positions the hand fills; raised then
            // has to agree with the saved count.
            if (c.selected[k] != 0 && (c.selected[k] != 1 || k >= 6))
                return false;
            raised += c.selected[k];
        }
        // The twelve dealt cards must be split 6, 4 and 2 between the human, the opponent and the
        // crib, with nothing cut or pegged.
        return e.GetStarter().IsEmpty() && human->GetCardCount() == 6 &&
               opponent->GetCardCount() == 4 && e.GetCrib().GetCardCount() == 2 &&
               e.GetSequenceLength() == 0 && raised == c.selectedCount && raised <= 2;
    }
    if (!e.GetStarter().IsValid() || e.GetCrib().GetCardCount() != 4 ||
        (c.currentSeat != 0 && c.currentSeat != 1) || human->GetCardCount() > 4 ||
        opponent->GetCardCount() > 4)
        return false;
    // Without a playable card the table would wait for a click that IsCribbageCardPlayable
    // refuses.
    if (c.pickMode)
        return c.currentSeat == 0 && e.CanPlay(0);
    // With neither mode set, ResumeCribbageGame lets the pegging loop work out the next step.
    return true;
}

} // namespace

// False means the frame was busy or the file was refused. True means the request has been dealt
// with, which includes the message for a foreign file and a table that did not resume.
bool CCribbageTable::ResumeCribbageGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    const std::string_view magic = SavedGameMagic(kGameCribbage);
    // The size is tested first, so the comparison cannot run past the end of a short file.
    if (file.size() < magic.size() || !std::equal(magic.begin(), magic.end(), file.begin())) {
        ShowMessage(QStringLiteral("That file is not a saved game of cribbage."));
        return true;
    }
    // Read and checked with a deck of its own, so a refused file touches nothing.
    CRandom scratchRandom;
    CDeck scratchDeck(scratchRandom);
    CCribbageEngine scratch(scratchDeck, scratchRandom);
    CribbageSavedTable saved;
    if (!ReadCribbageFile(file, scratch, saved) || !CanContinue(scratch, saved) ||
        !CribbageSaveConsistent(scratch, scratchDeck, saved.common))
        return false;

    // Whole and consistent: take it over.
    CribbageSavedTable taken;
    if (!ReadCribbageFile(file, m_engine, taken))
        return false;
    m_pegs = taken.pegs;
    m_rules = taken.rules;
    m_rules.Normalise();
    // OnCribbagePassButton ignores presses while the local flag is set, so a resumed selection
    // needs it cleared.
    m_localCribDone = m_remoteCribDone = false;
    f.ApplyCommonBlock(taken.common);
    f.m_waitRemotePass = false;
    f.m_waitRemotePlay = false;
    // The block has just set the modes and marks. They are copied and the modes switched off, so
    // the table accepts no click while ResumeTable sets it up, and they are restored further down.
    const bool pick = f.m_pickMode, pass = f.m_passMode;
    int selected[13];
    std::copy(std::begin(f.m_selected), std::end(f.m_selected), selected);
    const int selectedCount = f.m_selectedCount;
    f.m_pickMode = f.m_passMode = false;
    if (!ResumeTable()) {
        m_engine.FreePlayers();
        return true;
    }
    ++m_gameNumber;
    DrawCribbageTable();
    if (pass) {
        f.SetStatusMessage(f.m_dealer == 1
                               ? QStringLiteral("Select two cards to place in ") + SeatName(1) +
                                     QStringLiteral("'s crib.")
                               : QStringLiteral("Select two cards to put in your crib."));
        f.BeginPassSelection(m_engine.GetHand(0));
        // The saved marks go in after BeginPassSelection has opened the selection, and the second
        // drawing shows them.
        std::copy(std::begin(selected), std::end(selected), f.m_selected);
        f.m_selectedCount = selectedCount;
        f.PassButton()->setEnabled(selectedCount == 2);
        DrawCribbageTable();
        return true;
    }
    if (pick) {
        // Laid out again for this display size.
        f.m_handCount = m_engine.GetHand(0)->GetCardCount();
        f.m_handLayout = f.LayoutHand(0, f.m_handCount);
        CribbageAutoMouse();
        f.SetStatusMessage(QStringLiteral("Select a card to play."));
        f.m_pickMode = true;
        return true;
    }
    CribbagePegging();
    return true;
}
