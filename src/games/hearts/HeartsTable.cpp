/*
 * Runs a Hearts game at the table, alone, as coordinator or as guest, with the cards and scores
 * kept in m_engine and the turn and selection state in the frame. A game goes from rules and seats
 * to the deal and the pass, then waits for input. The pass handlers count the passes in
 * m_passesIn, and once they are in, FinishHeartsPassing starts the trick loop. The end of a trick
 * leads to the next one or to the score, and from there to a new deal or the end of the game.
 * Dialogs and network waits can end the game, so the steps after them first ask whether it is
 * still running.
 */
#include "games/hearts/HeartsTable.h"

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
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/PassedCardsDlg.h"
#include "dialogs/Roster.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/RegistryRules.h"
#include "games/common/TableDrawing.h"
#include "games/hearts/HeartsDialogs.h"
#include "games/hearts/HeartsRemotePlayer.h"
#include "games/hearts/HeartsSaveCheck.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandInput.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "net/RemoteMoveGate.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kHeartsKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Hearts");

// Trick spots and the seat panels in table coordinates.
constexpr int kTrickX[4] = {275, 255, 275, 295};
constexpr int kTrickY[4] = {185, 165, 145, 165};

// The full stop belongs to the word because it closes the status sentence. A hand without a pass
// does not get here: StartHeartsPassing goes straight to play.
const char* PassWord(int direction)
{
    switch (direction) {
    case kPassLeft:
        return "left.";
    case kPassAcross:
        return "across.";
    default:
        return "right.";
    }
}

// The rules values under the key, with their defaults.
constexpr RuleValue<HeartsRules> kRuleValues[] = {
    {"WinningScore", &HeartsRules::winningScore, 100},
    {"DeuceLead", &HeartsRules::deuceLead, 1},
    {"HeartsBrokenBeforeLed", &HeartsRules::heartsBrokenBeforeLed, 1},
    {"PassOptions", &HeartsRules::passOptions, 0},
    {"GoTo0", &HeartsRules::goTo0, 0},
    {"ShootingAdd26", &HeartsRules::shootingAdd26, 0},
    {"PointCardsOnFirstTrick", &HeartsRules::pointCardsOnFirstTrick, 1},
    {"QuitAfterPoints", &HeartsRules::quitAfterPoints, 0}};

} // namespace

HeartsRules ReadHeartsRules()
{
    // Reading and writing walk the same table, so an option added to kRuleValues is covered in
    // both directions.
    return ReadRuleValues(kHeartsKey, kRuleValues);
}

void WriteHeartsRules(const HeartsRules& r)
{
    WriteRuleValues(kHeartsKey, r, kRuleValues);
}

// The base class receives m_ui before that member is constructed and may only keep a reference to
// it. The hooks are therefore filled in the constructor body.
CHeartsTable::CHeartsTable(CMainFrame& frame)
    : CTrickTable(frame, m_ui, kGameHearts, QStringLiteral("Vantrell - Hearts")),
      m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

void CHeartsTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameHearts, 3, 1);
    m_ui.showPassedCards = [f](const CCard* cards) { CPassedCardsDlg dlg(cards, f); };
    m_ui.showScoreSheet = [this, f] {
        QueueVoicePeek();
        HoldVoices();
        CHeartsScoreDlg dlg(f, m_engine, m_rules.shootingAdd26 != 0, f);
        QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const HeartsRules& rules) {
        CHeartsRulesDlg dlg(f, rules, true);
        dlg.exec();
    };
}

// --- Rules ---

void CHeartsTable::ChangeHeartsRules()
{
    // The stored rules replace m_rules even if the dialog is then cancelled.
    m_rules = ReadHeartsRules();
    // The dialog shows an unknown stored passing option as "None" (OK then stores 3),
    // though a game started from it plays the left, right, across, none cycle.
    HeartsRules shown = m_rules;
    shown.passOptions =
        static_cast<int32_t>(ReadRegDword(kHeartsKey, QStringLiteral("PassOptions"), 0));
    CHeartsRulesDlg dlg(&Frame(), shown, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WriteHeartsRules(m_rules);
}

// --- Start ---

void CHeartsTable::SendRulesToGuests()
{
    // The order is the message format: ReceiveRules assigns the values by position, so both lists
    // must change together.
    g_coordinatorSession.SendRules(
        MSG_HEARTS_RULES, {m_rules.winningScore, m_rules.deuceLead, m_rules.heartsBrokenBeforeLed,
                           m_rules.passOptions, m_rules.goTo0, m_rules.shootingAdd26,
                           m_rules.pointCardsOnFirstTrick, m_rules.quitAfterPoints});
}

void CHeartsTable::NewHeartsGame()
{
    CMainFrame& f = Frame();
    // A new game starts only from an idle frame.
    if (f.m_gameKind != 0)
        return;
    if (!TakeNewGameRules(
            m_rules, ReadHeartsRules,
            [&](HeartsRules& r) {
                // The reader works on the queue of the existing remote player, so the rules are
                // taken in their turn from the same stream as the other messages.
                CHeartsRemotePlayer reader(g_remotePlayer.GetQueue());
                return reader.ReceiveRules(&r.winningScore, &r.deuceLead, &r.heartsBrokenBeforeLed,
                                           &r.passOptions, &r.goTo0, &r.shootingAdd26,
                                           &r.pointCardsOnFirstTrick, &r.quitAfterPoints);
            },
            m_ui.showRulesReadOnly))
        return;
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handsFaceUp = 0;

    SeatRecord seats[4];
    SeatingPlan plan;
    plan.pick = [this](const QString&, int count, int, int chosen[3]) {
        return m_ui.chooseOpponents(count, chosen);
    };
    plan.guestStatus = QStringLiteral("Waiting for the coordinator to choose the players.");
    if (!ChooseSeats(seats, plan) || !StartTable(seats))
        return;

    // A guest sees itself as seat 0, so the coordinator's seats 0 and 1 have to be turned into
    // local ones. A negative result means the seat is unknown, and the game stops as on a bad
    // message.
    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    f.m_leader = f.m_guest ? g_remotePlayer.ToLocalSeat(1) : 1;
    if (f.m_dealer < 0 || f.m_leader < 0) {
        BadFrame();
        return;
    }
    // The players must exist before DealHand, which sends their hands.
    m_engine.SetupPlayers(seats);
    m_engine.ApplyRules(m_rules);
    m_engine.ResetTotals();
    if (!DealHand())
        return;
    // From this value the next direction is the first of the cycle: left, or none when passing is
    // switched off.
    m_passDirection = kPassNotYet;
    f.m_trickCount = 0;
    StartHeartsPassing();
}

// Gives every seat its cards for a hand. A guest prepares an empty hand and fills it from the
// coordinator; otherwise the engine deals, and a coordinator sends out the four hands. False means
// the caller must not go on.
bool CHeartsTable::DealHand(const QString& guestStatus)
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.StartHand(f.m_dealer);
        f.SetStatusMessage(guestStatus);
        if (!ReceiveDealtHands(
                13, [this](int seat, const int hand[52]) { m_engine.SetHand(seat, hand); }))
            return false;
    } else {
        m_engine.Deal(f.m_dealer);
        if (f.m_coordinator)
            for (int s = 0; s < 4; ++s)
                g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
    }
    f.SetDealerText(SeatName(f.m_dealer));
    m_pointsPlayed = 0;
    return Running();
}

// Another game with the same players and rules: neither is read again, the totals start over and
// the dealer moves on.
void CHeartsTable::NextHeartsGame()
{
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handsFaceUp = 0;
    f.RestartMusic();
    f.m_dealer = HeartsNextDealer(f.m_dealer);
    // Provisional: SetFirstLeader decides the leader once the passing is done.
    f.m_leader = HeartsNextDealer(f.m_dealer);
    m_engine.ResetTotals();
    if (!DealHand())
        return;
    m_passDirection = kPassNotYet;
    f.m_trickCount = 0;
    StartHeartsPassing();
}

void CHeartsTable::EndHeartsGame()
{
    EndTable();
}

// --- Passing ---

void CHeartsTable::SetFirstLeader()
{
    CMainFrame& f = Frame();
    // Must run after the passes are taken in, because the two of clubs may have changed hands.
    f.m_leader = HeartsFirstLeader(f.m_dealer, m_rules.deuceLead != 0, m_engine.FindTwoOfClubs());
    m_engine.StartTrick(f.m_leader);
    f.m_currentSeat = f.m_leader;
    f.m_trickCount = 0;
}

void CHeartsTable::StartHeartsPassing()
{
    CMainFrame& f = Frame();
    // The count and the awaited seats belong to one hand and must be cleared before any computer
    // seat passes below.
    m_passesIn = 0;
    std::fill(std::begin(m_passPending), std::end(m_passPending), false);
    m_passDirection = NextHeartsPassDirection(m_rules.passOptions, m_passDirection);
    if (m_passDirection == kPassNone) {
        DrawHeartsTable();
        SetFirstLeader();
        HeartsPlayTricks();
        return;
    }
    f.SetStatusMessage(QStringLiteral("Choose 3 cards to pass ") +
                       QString::fromLatin1(PassWord(m_passDirection)));
    // A guest leaves the other seats to the coordinator and receives their passes later. On the
    // other side a remote seat is marked as awaited, and each computer seat passes at once, so
    // alone three passes are in before the human chooses.
    if (!f.m_guest) {
        for (int s = 1; s < 4; ++s) {
            if (f.m_coordinator && f.m_remoteSeat[s]) {
                m_passPending[s] = true;
                f.m_waitRemotePass = true;
                continue;
            }
            PassForComputer(s);
        }
    }
    f.BeginPassSelection(m_engine.GetPlayer(0));
    DrawHeartsTable();
    AskForPass();
}

void CHeartsTable::AskForPass()
{
    // The seat that will get the human's cards is the one that asks for them.
    const int target = HeartsPassTarget(0, m_passDirection);
    if (const CPlayer* p = m_engine.GetPlayer(target))
        m_ui.say(target, p->GetCharacter(), PHRASE_ASK_PASS, 3, true);
}

// Also used for a remote seat that is lost before it passed, so the guests still connected get
// these cards as well.
void CHeartsTable::PassForComputer(int seat)
{
    const int target = HeartsPassTarget(seat, m_passDirection);
    m_engine.ChoosePass(seat, target);
    if (Frame().m_coordinator)
        g_coordinatorSession.SendThreeCards(seat, m_engine.GetPlayer(seat)->GetPassedCards(),
                                            false);
    ++m_passesIn;
}

// Takes the cards as given: callers check a pass from the network with IsSoundPass first.
void CHeartsTable::ApplyPass(int seat, const CCard cards[3])
{
    CPlayer* giver = m_engine.GetPlayer(seat);
    CPlayer* taker = m_engine.GetPlayer(HeartsPassTarget(seat, m_passDirection));
    for (int i = 0; i < 3; ++i) {
        giver->PassCard(cards[i]);
        taker->AddReceivedCard(cards[i]);
    }
}

void CHeartsTable::OnHeartsPassButton()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameHearts || m_passDirection < kPassLeft || m_passDirection > kPassRight)
        return;
    const CPlayer* human = m_engine.GetPlayer(0);
    CCard cards[3];
    int n = 0;
    // All three cards are read before any is passed, since the selection goes by position in the
    // hand and the positions shift when a card leaves.
    for (int k = 0; k < human->GetCardCount() && n < 3; ++k)
        if (f.m_selected[k])
            cards[n++] = HumanCardAt(k);
    if (n != 3) {
        // The frame only enables the button at three; stay in the selection otherwise.
        f.BeginPassSelection(m_engine.GetPlayer(0));
        return;
    }
    // The selection is closed and cleared before the hand shrinks, or its marks would point at
    // other cards.
    f.m_passMode = false;
    f.m_pPassHand = nullptr;
    for (int& s : f.m_selected)
        s = 0;
    f.m_selectedCount = 0;
    f.SetStatusMessage(QString());
    m_ui.hideBalloon(HeartsPassTarget(0, m_passDirection));
    ApplyPass(0, cards);
    DrawHeartsTable();
    if (f.m_coordinator) {
        f.SetStatusMessage(QStringLiteral("Passing cards."));
        g_coordinatorSession.SendThreeCards(0, cards, false);
        // The human's pass need not be the last. If a remote seat is still missing,
        // OnHeartsRemotePass or OnHeartsSeatLost finishes the passing.
        if (++m_passesIn == 4)
            FinishHeartsPassing();
        return;
    }
    if (f.m_guest) {
        // The seat is sent as the coordinator numbers it, not as the local seat 0.
        g_guestSession.SendThreeCards(g_remotePlayer.GetOwnSeat(), cards);
        f.SetStatusMessage(QStringLiteral("Getting passed card information."));
        // The other three seats' passes, one each, of cards the giver holds.
        const bool others[4] = {false, true, true, true};
        if (!ReceivePasses(3, others, [this](int seat, const CCard got[3]) {
                if (!IsSoundPass(*m_engine.GetPlayer(seat), got))
                    return false;
                ApplyPass(seat, got);
                return true;
            }))
            return;
    }
    FinishHeartsPassing();
}

void CHeartsTable::OnHeartsRemotePass(int seat, const CCard cards[3])
{
    CMainFrame& f = Frame();
    // Checked when it is delivered, not when it came: only an awaited pass of cards the
    // seat holds is taken.
    if (f.m_gameKind != kGameHearts || !f.m_coordinator || seat < 1 || seat > 3 ||
        !f.m_remoteSeat[seat] || !m_passPending[seat])
        return;
    if (!IsSoundPass(*m_engine.GetPlayer(seat), cards))
        return;
    // Cleared before the pass is applied, so a second pass from the same seat fails the test
    // above.
    m_passPending[seat] = false;
    f.SetStatusMessage(QStringLiteral("Getting passed card information."));
    ApplyPass(seat, cards);
    ++m_passesIn;
    g_coordinatorSession.SendThreeCards(seat, cards, false);
    NoteRemotePassesIn();
    if (m_passesIn == 4)
        FinishHeartsPassing();
}

// Only the human's pass may be left: no remote seat is awaited any more.
void CHeartsTable::NoteRemotePassesIn()
{
    if (std::none_of(std::begin(m_passPending), std::end(m_passPending), [](bool p) { return p; }))
        Frame().m_waitRemotePass = false;
}

void CHeartsTable::OnHeartsSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameHearts || seat < 1 || seat > 3)
        return;
    // From here on the seat is the computer's. If its pass was still awaited it is made now, and
    // it may be the fourth one; otherwise the trick code takes over.
    f.m_remoteSeat[seat] = false;
    if (m_passPending[seat]) {
        m_passPending[seat] = false;
        PassForComputer(seat);
        NoteRemotePassesIn();
        if (m_passesIn == 4)
            FinishHeartsPassing();
        return;
    }
    OnTrickSeatLost(seat);
}

void CHeartsTable::FinishHeartsPassing()
{
    CMainFrame& f = Frame();
    f.m_waitRemotePass = false;
    CCard received[3];
    for (int s = 0; s < 4; ++s) {
        // Every seat has to take in its received cards before play, not only the human, whose
        // three are copied for the dialog.
        const CCard* got = m_engine.GetPlayer(s)->TakeReceivedCards();
        if (s == 0 && got)
            std::copy(got, got + 3, received);
    }
    f.SetStatusMessage(QString());
    DrawHeartsTable();
    RunWithInputHeld([&] { m_ui.showPassedCards(received); });
    // The game may have ended while the dialog was open.
    if (!Running())
        return;
    SetFirstLeader();
    DrawHeartsTable();
    HeartsPlayTricks();
}

// --- Tricks ---

void CHeartsTable::HeartsPlayTricks()
{
    RunTrickLoop();
}

bool CHeartsTable::EndOfTrick()
{
    CMainFrame& f = Frame();
    const CCard* trick = m_engine.GetTrick();
    int queenFrom = -1;
    bool heart = false;
    // Looks at the cards before TrickWinner closes the trick, because the remark depends on who
    // played the queen and whether a heart fell.
    for (int s = 0; s < 4; ++s) {
        if (trick[s] == CHeartsEngine::kQueenOfSpades)
            queenFrom = s;
        heart = heart || trick[s].suit == kHearts;
    }
    const int winner = m_engine.TrickWinner();
    // A winner other than the human comments on the trick. When the human takes the queen from
    // another seat, that seat speaks instead. The human's own queen, or a trick without her won by
    // the human, gets no remark.
    int speaker = -1, event = 0, picture = 0;
    if (queenFrom < 0 && winner != 0) {
        speaker = winner;
        event = heart ? PHRASE_TOOK_HEARTS : PHRASE_CLEAN_TRICK;
        picture = 3;
    } else if (queenFrom >= 0 && winner != 0) {
        speaker = winner;
        event = PHRASE_TOOK_QUEEN;
        picture = 1;
    } else if (queenFrom > 0) {
        speaker = queenFrom;
        event = PHRASE_GAVE_QUEEN;
    }
    if (!ShowTrickWon(winner, speaker, event, picture, true))
        return false;
    // After a whole trick all hands are the same size, so the winner's count tells whether the
    // hand is played out.
    if (HeartsHandOver(m_engine.GetPlayer(winner)->GetCardCount(), m_rules.quitAfterPoints != 0,
                       m_engine.AllPointsTaken())) {
        // EndOfHand starts the next hand itself, so false is returned to end this trick loop.
        EndOfHand();
        return false;
    }
    // The engine and the frame each keep the leader, and both must move to the winner.
    m_engine.StartTrick(winner);
    f.m_leader = winner;
    DrawHeartsTrick();
    f.FlushDirtyRects();
    return true;
}

CCard CHeartsTable::PlayComputerCard(int seat)
{
    const bool leading = Frame().m_trickCount == 0;
    // Both calls have already played the card in the engine when they return it.
    const CCard card = leading ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
    if (leading && card == CHeartsEngine::kTwoOfClubs && m_rules.deuceLead)
        m_ui.say(seat, m_engine.GetPlayer(seat)->GetCharacter(), PHRASE_LEAD_DEUCE, 3, false);
    return card;
}

QPoint CHeartsTable::TrickSpot(int seat) const
{
    return QPoint(kTrickX[seat], kTrickY[seat]);
}

void CHeartsTable::OnCardOnTrick(int, CCard card)
{
    // Stays set until DealHand clears it for the next hand.
    if (CHeartsEngine::IsPointCard(card))
        m_pointsPlayed = 1;
}

bool CHeartsTable::IsHeartsCardPlayable(int k) const
{
    return IsTrickCardPlayable(k);
}

void CHeartsTable::OnHeartsCardClick(int k)
{
    OnTrickCardClick(k);
}

void CHeartsTable::OnHeartsRemoteCard(int seat, CCard card)
{
    OnTrickRemoteCard(seat, card);
}

void CHeartsTable::HeartsAutoMouse()
{
    PointAtFirstLegal([this](CCard c) { return m_engine.IsLegalPlay(0, c); });
}

// --- End of a hand and of the game ---

void CHeartsTable::EndOfHand()
{
    CMainFrame& f = Frame();
    // Scored first, so the panels and the score sheet show the new totals. The hands lie face up
    // just while the sheet is open.
    m_engine.ScoreHand();
    m_handsFaceUp = 1;
    DrawHeartsTable();
    RunWithInputHeld(m_ui.showScoreSheet);
    m_handsFaceUp = 0;
    if (!Running())
        return;
    int hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    const int32_t t32[4] = {totals[0], totals[1], totals[2], totals[3]};
    // Without a winner the dealer moves on and another hand is dealt. The pass direction is left
    // alone so that the cycle continues, unlike at the start of a game.
    const int winner = HeartsGameWinner(t32, m_rules.winningScore);
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    f.m_dealer = HeartsNextDealer(f.m_dealer);
    if (!f.m_guest)
        f.SetStatusMessage(f.m_coordinator ? QStringLiteral("Sending player information.")
                                           : QString());
    if (!DealHand(QStringLiteral("Getting player information.")))
        return;
    StartHeartsPassing();
}

void CHeartsTable::EndOfGame(int winner)
{
    bool won[4];
    for (int s = 0; s < 4; ++s)
        won[s] = s == winner;
    FinishGame(won, SeatName(winner) + QStringLiteral(" won the game."));
}

// --- Drawing ---

void CHeartsTable::DrawHeartsTable()
{
    CMainFrame& f = Frame();
    // Drawing can be asked for before a game has players or the window has a surface.
    if (!f.HasSurface() || m_engine.GetPlayer(0) == nullptr)
        return;
    // The background goes first because it wipes the whole surface; the window is updated once,
    // when everything is in place.
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    DrawHeartsSeatPanels();
    DrawAllHands(m_handsFaceUp != 0);
    DrawHeartsTrick();
    f.Surface().BlitToWindow();
}

void CHeartsTable::DrawHeartsSeatPanels()
{
    DrawAllSeatPanels();
}

void CHeartsTable::DrawHeartsSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    // Seat 1's x counts from the left hand's card width.
    static const QRect kBoxes[4] = {
        QRect(QPoint(175, 280), QPoint(500, 320)), QRect(QPoint(20, 195), QPoint(180, 255)),
        QRect(QPoint(175, 90), QPoint(500, 130)), QRect(QPoint(400, 195), QPoint(552, 255))};
    const QRect box = ScaledPanelBox(f, seat, kBoxes);
    int hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    DrawTwoLineSeatPanel(f, seat, box, SeatName(seat),
                         QStringLiteral("Hand: %1   Total: %2").arg(hand[seat]).arg(totals[seat]),
                         m_panelText[seat]);
}

void CHeartsTable::DrawHeartsTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.GetPlayer(0))
        return;
    // Covers the four trick spots with 14 units to spare: 255 - 14 = 241 and 145 - 14 = 131 at the
    // top left, 295 + 14 = 309 and 185 + 14 = 199 plus one card at the bottom right.
    const QRect area(QPoint(f.S(241), f.S(131)),
                     QPoint(f.S(309) + f.Scale().cardW, f.S(199) + f.Scale().cardH));
    const QPoint spots[4] = {TrickSpot(0), TrickSpot(1), TrickSpot(2), TrickSpot(3)};
    DrawTrickArea(f, area, true, m_engine.GetTrick(), 4, m_engine.GetLeader(), spots);
}

// --- Saved game ---

bool CHeartsTable::SaveHeartsGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_pickMode || f.m_passMode))
        return false;
    WriteSavedGameHeader(out, kGameHearts);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    // ResumeHeartsGame reads these values by position, so the order is the file format. The
    // quit-after-points rule is not among them.
    for (int32_t v :
         {m_rules.winningScore, m_pointsPlayed, m_handsFaceUp, m_rules.deuceLead,
          m_rules.heartsBrokenBeforeLed, m_rules.passOptions, m_rules.goTo0, m_rules.shootingAdd26,
          m_rules.pointCardsOnFirstTrick, m_passDirection, m_passesIn})
        out.PutInt32(v);
    return true;
}

// Reads a saved game into local values, checks them and only then touches the table, so a refused
// file leaves the present state as it was.
bool CHeartsTable::ResumeHeartsGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    CBlockReader in(file);
    CHeartsEngine engine(theDeck(), theRandom());
    CommonTableBlock common;
    if (!ReadSavedGameStart(in, engine, common))
        return false;
    // Starts from the present rules so that quitAfterPoints, which the file does not carry, keeps
    // its value.
    HeartsRules rules = m_rules;
    int32_t pointsPlayed = 0, handsFaceUp = 0, passDirection = 0, passesIn = 0;
    rules.winningScore = in.Int32();
    pointsPlayed = in.Int32();
    handsFaceUp = in.Int32();
    rules.deuceLead = in.Int32();
    rules.heartsBrokenBeforeLed = in.Int32();
    rules.passOptions = in.Int32();
    rules.goTo0 = in.Int32();
    rules.shootingAdd26 = in.Int32();
    rules.pointCardsOnFirstTrick = in.Int32();
    passDirection = in.Int32();
    passesIn = in.Int32();
    // Data left over is refused like missing data.
    if (!in.Ok() || !in.AtEnd())
        return false;
    auto flag = [](int32_t v) { return v == 0 || v == 1; };
    if (rules.winningScore < kHeartsMinWinningScore ||
        rules.winningScore > kHeartsMaxWinningScore || !flag(pointsPlayed) || !flag(handsFaceUp) ||
        !flag(rules.deuceLead) || !flag(rules.heartsBrokenBeforeLed) || rules.passOptions < 0 ||
        rules.passOptions > 3 || !flag(rules.goTo0) || !flag(rules.shootingAdd26) ||
        !flag(rules.pointCardsOnFirstTrick) || passDirection < 0 || passDirection > 4 ||
        passesIn < 0 || passesIn > 4)
        return false;
    // The phase it was saved in must be one the table can continue.
    const CPlayer* human = engine.GetPlayer(0);
    // Exactly one mode must be set: the human is either choosing a card to play or choosing cards
    // to pass.
    if (!human || common.pickMode == common.passMode)
        return false;
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    if (common.passMode) {
        // The human has not passed yet, so the hand is still full, and the raised cards must agree
        // with the stored count.
        if (passDirection < kPassLeft || passDirection > kPassRight ||
            human->GetCardCount() != 13 || common.selectedCount < 0 || common.selectedCount > 3)
            return false;
        int raised = 0;
        for (int k = 0; k < 13; ++k)
            raised += common.selected[k] ? 1 : 0;
        if (raised != common.selectedCount)
            return false;
    } else {
        // It must be the human's turn. With leader 2 and two cards on the trick, (2 + 2) % 4 = 0
        // is seat 0, whose place on the trick must still be empty.
        if (common.currentSeat != 0 || common.trickCount != engine.GetTrickCount() ||
            common.trickCount > 3 || (engine.GetLeader() + common.trickCount) % 4 != 0 ||
            human->GetCardCount() == 0 || engine.GetTrick()[0].IsValid())
            return false;
    }
    if (!HeartsSaveConsistent(engine, common, passDirection, passesIn))
        return false;

    // Whole and consistent: take it over.
    m_engine = engine;
    m_rules = rules;
    m_rules.Normalise();
    m_pointsPlayed = pointsPlayed;
    // The hands come back face down whatever the file says; the saved flag is merely checked for
    // range.
    m_handsFaceUp = 0;
    m_passDirection = passDirection;
    m_passesIn = passesIn;
    std::fill(std::begin(m_passPending), std::end(m_passPending), false);
    f.ApplyCommonBlock(common);
    // No remote seat is awaited in a resumed game.
    f.m_waitRemotePass = false;
    f.m_waitRemotePlay = false;
    RunWithInputHeld([&] { m_ui.showRulesReadOnly(m_rules); });
    // The modes and the selection are set aside while ResumeTable runs, so the table is not taken
    // to be waiting for the human before it is drawn.
    const bool pick = f.m_pickMode, pass = f.m_passMode;
    int selected[13];
    std::copy(std::begin(f.m_selected), std::end(f.m_selected), selected);
    const int selectedCount = f.m_selectedCount;
    f.m_pickMode = f.m_passMode = false;
    // The result tells whether the file was accepted, so it stays true even if the table does not
    // go on.
    if (!ResumeTable())
        return true;
    if (pass) {
        f.SetStatusMessage(QStringLiteral("Choose 3 cards to pass ") +
                           QString::fromLatin1(PassWord(m_passDirection)));
        // Opens a fresh selection, so the saved cards are raised again after it, and the button is
        // set to match their number.
        f.BeginPassSelection(m_engine.GetPlayer(0));
        std::copy(std::begin(selected), std::end(selected), f.m_selected);
        f.m_selectedCount = selectedCount;
        f.PassButton()->setEnabled(selectedCount == 3);
        DrawHeartsTable();
        AskForPass();
        return true;
    }
    DrawHeartsTable();
    if (pick) {
        // Laid out again for this display size.
        StartHumanTurn();
        return true;
    }
    HeartsPlayTricks();
    return true;
}
