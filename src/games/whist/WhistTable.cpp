/*
 * Runs a Whist game on the main frame from the choice of rules to the final result. A start seats
 * the players, deals, announces trumps and enters the shared trick loop, which comes back through
 * PlayComputerCard and EndOfTrick; the last trick leads to EndOfHand, which either ends the game
 * or deals again. Dealer, leader and current seat live in the frame, cards and scores in the
 * engine, and the two must agree. The table can stop during a dialog or a network read, so Running
 * is checked before play goes on.
 */
#include "games/whist/WhistTable.h"

#include <QApplication>
#include <QFont>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/Phrases.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/OpponentsDlg.h"
#include "dialogs/Roster.h"
#include "dialogs/TrumpCardDlg.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/RegistryRules.h"
#include "games/common/TableDrawing.h"
#include "games/spades/SpadesSaveCheck.h"
#include "games/whist/WhistDialogs.h"
#include "games/whist/WhistRemotePlayer.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kWhistKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Whist");

// Trick spots in table coordinates.
constexpr int kTrickX[4] = {285, 265, 285, 305};
// Both arrays are indexed by seat: seat 0 lies lowest, 1 to the left, 2 at the top and 3 to the
// right.
constexpr int kTrickY[4] = {175, 155, 135, 155};

int TrumpPhrase(int suit)
{
    switch (suit) {
    case kClubs:
        return PHRASE_TRUMP_CLUBS;
    case kDiamonds:
        return PHRASE_TRUMP_DIAMONDS;
    case kSpades:
        return PHRASE_TRUMP_SPADES;
    // Hearts share this branch with values that are no suit at all.
    default:
        return PHRASE_TRUMP_HEARTS;
    }
}

// The rules values under the key, with their defaults.
constexpr RuleValue<WhistRules> kRuleValues[] = {{"TeamPlay", &WhistRules::teamPlay, 1},
                                                 {"WinningScore", &WhistRules::winningScore, 7}};

} // namespace

WhistRules ReadWhistRules()
{
    return ReadRuleValues(kWhistKey, kRuleValues);
}

void WriteWhistRules(const WhistRules& r)
{
    WriteRuleValues(kWhistKey, r, kRuleValues);
}

// The base is constructed before m_ui, so its constructor may keep the reference but must not use
// the object yet. The default handlers are therefore installed in the body.
CWhistTable::CWhistTable(CMainFrame& frame)
    : CTrickTable(frame, m_ui, kGameWhist, QStringLiteral("Vantrell - Whist")),
      m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

// The handlers hold a plain pointer to the frame, and the score sheet one also holds this table,
// so neither may be gone when a handler runs.
void CWhistTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameWhist, 2, 2);
    // The character pictures are loaded just for this dialog and freed on each way out, including
    // a failed load. The chosen array is written only when the dialog is accepted.
    m_ui.chooseCharacters = [f](const QString& title, int count, int excluded, int chosen[3]) {
        const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, -1);
        if (!loaded.ok) {
            ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
            FreeCharacterPictures(g_pictures);
            return false;
        }
        COpponentsDlg dlg(kGameWhist, f, title, count, count, excluded);
        const bool ok = dlg.exec() == QDialog::Accepted;
        if (ok)
            dlg.GetChosen(chosen[0], chosen[1], chosen[2]);
        FreeCharacterPictures(g_pictures);
        return ok;
    };
    m_ui.showTrumpCard = [f](CCard card) { CTrumpCardDlg dlg(card, f); };
    m_ui.showScoreSheet = [this, f] {
        QueueVoicePeek();
        HoldVoices();
        CWhistScoreDlg dlg(f, m_engine, f);
        QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const WhistRules& rules) {
        CWhistRulesDlg dlg(f, rules, true);
        dlg.exec();
    };
}

// --- Rules ---

void CWhistTable::ChangeWhistRules()
{
    const WhistRules stored = ReadWhistRules();
    CWhistRulesDlg dlg(&Frame(), stored, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // Takes effect at the next game start; a game in progress keeps its own copies.
    if (Frame().m_gameKind != kGameWhist)
        m_rules = dlg.Rules();
    WriteWhistRules(dlg.Rules());
}

// --- Start ---

void CWhistTable::SendRulesToGuests()
{
    // The order is fixed by ReceiveRules, which reads the winning score from index 0 and team play
    // from index 1.
    g_coordinatorSession.SendRules(MSG_WHIST_RULES, {m_rules.winningScore, m_rules.teamPlay});
}

void CWhistTable::NewWhistGame()
{
    CMainFrame& f = Frame();
    // A start is ignored while some game already occupies the frame.
    if (f.m_gameKind != 0)
        return;
    // The helper gets three ways to deal with rules: read the stored ones, receive the
    // coordinator's, and show them read-only. When it fails, nothing below has been touched.
    if (!TakeNewGameRules(
            m_rules, ReadWhistRules,
            [&](WhistRules& r) {
                return g_whistRemotePlayer.ReceiveRules(&r.winningScore, &r.teamPlay);
            },
            m_ui.showRulesReadOnly))
        return;
    // The human sits in seat 0, the one hand shown face up during play.
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handOver = 0;

    SeatRecord seats[4];
    SeatingPlan plan;
    plan.pick = m_ui.chooseCharacters;
    plan.partnerFirst = m_rules.teamPlay != 0;
    plan.guestStatus = QStringLiteral("Getting player information.");
    plan.sendingStatus = QStringLiteral("Sending player information.");
    if (!ChooseSeats(seats, plan) || !StartTable(seats))
        return;

    // The first dealer is the coordinator's seat 0. A guest numbers the seats from its own place,
    // so it has to translate that seat, and a negative result means the seat could not be matched.
    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    if (f.m_dealer < 0) {
        BadFrame();
        return;
    }
    f.m_leader = WhistFirstLeader(f.m_dealer);
    // Players have to exist before DealHand, which gives them their cards and, on a guest, looks
    // up the dealer's hand.
    m_engine.SetupPlayers(seats);
    m_engine.ApplyRules(m_rules);
    if (!DealHand(true) || !Running())
        return;
    StartFirstTrick();
}

// Expects the hand dealt and the frame's leader set. The table is drawn before the trump
// announcement so that the new cards are on screen while the dialog is open.
void CWhistTable::StartFirstTrick()
{
    CMainFrame& f = Frame();
    f.m_currentSeat = f.m_leader;
    DrawWhistTable();
    AnnounceTrump();
    if (!Running())
        return;
    f.m_trickCount = 0;
    // The engine gets the same leader as the frame before the loop begins; a saved game is refused
    // when the two differ.
    m_engine.StartTrick(f.m_leader);
    WhistPlayTricks();
}

bool CWhistTable::DealHand(bool withStatus)
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        // A guest does not call Deal, so it resets the hand here and sets the trump suit itself
        // further down.
        m_engine.StartHand(f.m_dealer);
        if (withStatus)
            f.SetStatusMessage(QStringLiteral("Getting player information."));
        // The callback's array is const, so SetHand is given a copy of it.
        if (!ReceiveDealtHands(13, [this](int seat, const int hand[52]) {
                int copy[52];
                std::copy(hand, hand + 52, copy);
                m_engine.SetHand(seat, copy);
            }))
            return false;
        // The trump card is the last one dealt: the dealer holds it.
        CCard card;
        // The hands are in place by now, so the card can be checked against the dealer's hand; a
        // card the dealer does not hold is rejected.
        if (!GuestRead([&card] { return g_remotePlayer.ReceiveCard(&card); },
                       [&] { return card.IsValid() && Player(f.m_dealer)->HasCard(card); }))
            return false;
        m_engine.SetTrump(card.suit);
        m_trumpCard = card;
    } else {
        m_trumpCard = m_engine.Deal(f.m_dealer);
        if (f.m_coordinator) {
            if (withStatus)
                f.SetStatusMessage(QStringLiteral("Sending player information."));
            // The four hands go out before the trump card because the guest reads them in that
            // order and checks the card against the dealer's hand.
            for (int s = 0; s < 4; ++s)
                g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
            g_coordinatorSession.SendCard(0, m_trumpCard, -1, true);
        }
    }
    f.SetDealerText(SeatName(f.m_dealer));
    return true;
}

void CWhistTable::AnnounceTrump()
{
    CMainFrame& f = Frame();
    const int dealer = f.m_dealer;
    // A dealer in another seat speaks the trump suit, and the balloon stays up until the trump
    // card dialog returns. With the human dealing there is just the dialog.
    if (dealer != 0)
        m_ui.say(dealer, m_engine.GetPlayer(dealer)->GetCharacter(),
                 TrumpPhrase(m_engine.GetTrump()), 3, true);
    RunWithInputHeld([&] { m_ui.showTrumpCard(m_trumpCard); });
    if (dealer != 0)
        m_ui.hideBalloon(dealer);
}

// Starts another game with the same seats and the rules already in the engine: totals go back to
// zero and the deal moves on, but no players are chosen and no rules are read.
void CWhistTable::NextWhistGame()
{
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handOver = 0;
    f.RestartMusic();
    f.m_dealer = TrickNextDealer(f.m_dealer);
    f.m_leader = WhistFirstLeader(f.m_dealer);
    m_engine.ResetTotals();
    if (!DealHand(true) || !Running())
        return;
    StartFirstTrick();
}

void CWhistTable::EndWhistGame()
{
    EndTable();
}

// --- Tricks ---

void CWhistTable::WhistPlayTricks()
{
    RunTrickLoop();
}

// False stops the loop that called this. That matters after EndOfHand, which may already have
// dealt the next hand and played it in a trick loop of its own; going on here would play on top of
// it.
bool CWhistTable::EndOfTrick()
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(QString());
    const int winner = m_engine.EndTrick();
    f.m_leader = winner;
    if (!ShowTrickWon(winner, winner, PHRASE_TRICK_WON, 0, false))
        return false;
    // The winner has played to this trick, so its remaining card count tells whether the hand is
    // finished.
    if (TrickHandOver(m_engine.GetPlayer(winner)->GetCardCount())) {
        EndOfHand();
        return false;
    }
    // The old trick is cleared in the engine first, so that the drawing below shows an empty trick
    // area.
    m_engine.StartTrick(winner);
    DrawWhistTrick();
    f.FlushDirtyRects();
    return true;
}

CCard CWhistTable::PlayComputerCard(int seat)
{
    // The frame's leader has to be up to date here, because it alone decides between leading and
    // following.
    return seat == Frame().m_leader ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
}

QPoint CWhistTable::TrickSpot(int seat) const
{
    return QPoint(kTrickX[seat], kTrickY[seat]);
}

bool CWhistTable::IsWhistCardPlayable(int k) const
{
    return IsTrickCardPlayable(k);
}

void CWhistTable::OnWhistCardClick(int k)
{
    OnTrickCardClick(k);
}

void CWhistTable::OnWhistRemoteCard(int seat, CCard card)
{
    OnTrickRemoteCard(seat, card);
}

void CWhistTable::OnWhistSeatLost(int seat)
{
    OnTrickSeatLost(seat);
}

void CWhistTable::WhistAutoMouse(int)
{
    // Seat 0 is the human, so the pointer goes to the first card that seat may legally play.
    PointAtFirstLegal([this](CCard c) { return m_engine.IsLegalPlay(0, c); });
}

// --- End of a hand and of the game ---

void CWhistTable::EndOfHand()
{
    CMainFrame& f = Frame();
    // Scoring comes before the score sheet, which shows the engine's points. The hand-over flag is
    // up just while the table is redrawn and the sheet is open, and it changes how DrawAllHands
    // shows the cards.
    m_engine.ScoreHand();
    m_handOver = 1;
    DrawWhistTable();
    RunWithInputHeld(m_ui.showScoreSheet);
    m_handOver = 0;
    if (!Running())
        return;
    int hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    const int32_t t32[4] = {totals[0], totals[1], totals[2], totals[3]};
    // A negative result means that nobody has won yet. Otherwise it is a team number in team play
    // and a seat in solo play, which is how EndOfGame reads it.
    const int winner =
        TrickGameWinner(t32, m_engine.GetTeamPlay() != 0, m_engine.GetWinningScore());
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    // The deal moves on before DealHand, which reads the dealer from the frame; the leader is then
    // derived from the new dealer.
    f.m_dealer = TrickNextDealer(f.m_dealer);
    if (!DealHand(false) || !Running())
        return;
    f.m_leader = WhistFirstLeader(f.m_dealer);
    StartFirstTrick();
}

void CWhistTable::EndOfGame(int winner)
{
    const bool team = m_engine.GetTeamPlay() != 0;
    // Team play names the team (0 seats 0 and 2, 1 seats 1 and 3), solo play the seat.
    bool won[4];
    for (int s = 0; s < 4; ++s)
        won[s] = team ? s % 2 == winner : s == winner;
    // The winning team's number is also its first seat, and the partner sits two further on: team
    // 1 is seats 1 and 3.
    const QString text = team ? SeatName(winner) + QStringLiteral(" and ") + SeatName(winner + 2) +
                                    QStringLiteral(" won the game.")
                              : SeatName(winner) + QStringLiteral(" won the game.");
    FinishGame(won, text);
}

// --- Drawing ---

void CWhistTable::DrawWhistTable()
{
    CMainFrame& f = Frame();
    // Without a surface or seated players there is nothing to draw, so early paint requests end
    // here.
    if (!f.HasSurface() || m_engine.GetPlayer(0) == nullptr)
        return;
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    DrawAllHands(m_handOver != 0);
    DrawWhistTrick();
    DrawWhistSeatPanels();
    // Everything is composed on the surface first and shown in one step.
    f.Surface().BlitToWindow();
}

void CWhistTable::DrawWhistSeatPanels()
{
    DrawAllSeatPanels();
}

void CWhistTable::DrawWhistSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    // Seat 1's x counts from the left hand's card width.
    static const QRect kBoxes[4] = {
        QRect(QPoint(200, 280), QPoint(440, 325)), QRect(QPoint(20, 195), QPoint(170, 255)),
        QRect(QPoint(200, 90), QPoint(440, 131)), QRect(QPoint(410, 195), QPoint(552, 255))};
    const QRect box = ScaledPanelBox(f, seat, kBoxes);
    DrawTwoLineSeatPanel(f, seat, box, SeatName(seat),
                         QStringLiteral("Tricks Taken: %1").arg(m_engine.GetTricks(seat)),
                         m_panelText[seat]);
}

void CWhistTable::DrawWhistTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.GetPlayer(0))
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    // Unscaled, the area runs from x 251 to 319 plus a card width while the spots run from 265 to
    // 305, which leaves 14 units free on either side.
    const QRect area(QPoint(f.S(251), f.S(131)), QPoint(f.S(319) + W, f.S(199) + H));
    const QPoint spots[4] = {TrickSpot(0), TrickSpot(1), TrickSpot(2), TrickSpot(3)};
    DrawTrickArea(f, area, false, m_engine.GetTrick(), 4, m_engine.GetLeader(), spots);
    DrawTrumpLabel(f, f.S(280), f.S(170) + f.S(10) + H, f.S(330), f.S(172) + f.S(10) + H,
                   m_engine.GetTrump());
}

// --- Saved game ---

bool CWhistTable::SaveWhistGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_pickMode))
        return false;
    // ResumeWhistGame reads these parts in the same order and accepts no bytes after the last one.
    WriteSavedGameHeader(out, kGameWhist);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    out.PutInt32(m_handOver);
    out.PutInt32(m_rules.winningScore);
    out.PutInt32(m_rules.teamPlay);
    return true;
}

// Reads and checks everything in local objects first, so a false result leaves the current table
// as it was.
bool CWhistTable::ResumeWhistGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    CBlockReader in(file);
    CWhistEngine engine(theDeck(), theRandom());
    CommonTableBlock common;
    if (!ReadSavedGameStart(in, engine, common))
        return false;
    const int32_t handOver = in.Int32();
    WhistRules rules;
    rules.winningScore = in.Int32();
    rules.teamPlay = in.Int32();
    if (!in.Ok() || !in.AtEnd())
        return false;
    if ((handOver != 0 && handOver != 1) || rules.winningScore < 1 || rules.winningScore > 10000 ||
        (rules.teamPlay != 0 && rules.teamPlay != 1))
        return false;

    // The hand in the file must be one the trick loop can play on.
    if (engine.GetTrump() < 0 || common.passMode || common.pickupMode ||
        common.dealer != engine.GetDealer() || common.leader != engine.GetLeader() ||
        common.trickCount != engine.GetTrickCount() ||
        common.currentSeat != (common.leader + common.trickCount) % 4)
        return false;
    // Seats 1 to 3 need a character that exists; seat 0 is the human and is not checked.
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    int tricksDone = 0;
    for (int s = 0; s < 4; ++s)
        tricksDone += engine.GetTricks(s);
    // Thirteen finished tricks would leave no card to play, so at most twelve are accepted.
    if (tricksDone > 12)
        return false;
    const CCard* trick = engine.GetTrick();
    // After five tricks a seat with a card on the current trick must hold 13 - 5 - 1 = 7 cards,
    // the others 8.
    for (int s = 0; s < 4; ++s)
        if (engine.GetPlayer(s)->GetCardCount() != 13 - tricksDone - (trick[s].IsValid() ? 1 : 0))
            return false;
    // A pick can wait only for seat 0 and an unfinished trick. With leader 2 and two cards down,
    // (2 + 2) % 4 gives seat 0.
    if (common.pickMode && (common.currentSeat != 0 || common.trickCount > 3))
        return false;

    if (!TrumpTrickSaveConsistent(engine, common))
        return false;

    // Whole and consistent: take it over.
    m_engine = engine;
    m_rules = rules;
    // The flag from the file was checked for range but is not used, since the resumed hand is
    // still in play. The trump card itself is not saved either; the engine keeps its suit.
    m_handOver = 0;
    m_trumpCard = kEmptyCard;
    f.ApplyCommonBlock(common);
    f.m_waitRemotePlay = false;
    RunWithInputHeld([&] { m_ui.showRulesReadOnly(m_rules); });
    // Pick mode is set aside until the table is running and drawn. The human's turn is then opened
    // afresh, or the trick loop takes over for the other seats.
    const bool pick = f.m_pickMode;
    f.m_pickMode = false;
    // The file has been taken over by now, so the result is true even if the table does not start.
    if (!ResumeTable())
        return true;
    DrawWhistTable();
    if (pick) {
        StartHumanTurn();
        return true;
    }
    WhistPlayTricks();
    return true;
}
