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
    default:
        return PHRASE_TRUMP_HEARTS;
    }
}

// The 12 x 12 suit symbols beside "Trump:", by suit (clubs, diamonds, spades, hearts).
constexpr const char* kSuitSymbols[4][12] = {
    {"....####....", "...######...", "...######...", "....####....", ".##..##..##.", "############",
     "############", ".##..##..##.", ".....##.....", "....####....", "...######...",
     "............"},
    {".....##.....", "....####....", "...######...", "..########..", ".##########.", "############",
     "############", ".##########.", "..########..", "...######...", "....####....",
     ".....##....."},
    {".....##.....", "....####....", "...######...", "..########..", ".##########.", "############",
     "############", ".####..####.", ".....##.....", "....####....", "...######...",
     "............"},
    {"............", ".###....###.", "#####..#####", "############", "############", "############",
     ".##########.", "..########..", "...######...", "....####....", ".....##.....",
     "............"},
};

void DrawSuitSymbol(CTableSurface& surface, int x, int y, int suit)
{
    if (suit < 0 || suit > 3)
        return;
    const QColor color = suit == kDiamonds || suit == kHearts ? QColor(255, 0, 0) : QColor(0, 0, 0);
    for (int row = 0; row < 12; ++row)
        for (int col = 0; col < 12; ++col)
            if (kSuitSymbols[suit][row][col] == '#')
                surface.FillRect(QRect(x + col, y + row, 1, 1), color);
}

} // namespace

WhistRules ReadWhistRules()
{
    WhistRules r;
    r.teamPlay = static_cast<int32_t>(ReadRegDword(kWhistKey, QStringLiteral("TeamPlay"), 1));
    r.winningScore =
        static_cast<int32_t>(ReadRegDword(kWhistKey, QStringLiteral("WinningScore"), 7));
    r.Normalise();
    return r;
}

void WriteWhistRules(const WhistRules& r)
{
    WriteRegDword(kWhistKey, QStringLiteral("TeamPlay"), static_cast<uint32_t>(r.teamPlay));
    WriteRegDword(kWhistKey, QStringLiteral("WinningScore"), static_cast<uint32_t>(r.winningScore));
}

CWhistTable::CWhistTable(CMainFrame& frame) : CGameTable(frame), m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

void CWhistTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameWhist, 2, 2);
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

bool CWhistTable::Running() const
{
    return Frame().m_gameKind == kGameWhist && !WaitsAborted();
}

QString CWhistTable::SeatName(int seat) const
{
    const CPlayer* p = m_engine.GetPlayer(seat);
    return p ? QString::fromStdString(p->GetName()) : QString();
}

bool CWhistTable::NetworkFailed(int type)
{
    Frame().HandleNetworkError(type);
    // The handler ends the game; make sure of it whatever it decided.
    EndWhistGame();
    return true;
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

bool CWhistTable::ChooseSeats(SeatRecord seats[4])
{
    CMainFrame& f = Frame();
    seats[0] = f.m_localPlayer;
    if (f.m_guest) {
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        const int got = g_remotePlayer.ReceiveSeating(seats);
        if (got != 0)
            return !NetworkFailed(got);
        return true;
    }
    auto guestAt = [&f](int s) { return f.m_coordinator && f.m_remoteSeat[s]; };
    auto ask = [&](const QString& status, const QString& title, int count, int excluded,
                   int chosen[3]) {
        f.SetStatusMessage(status);
        bool ok;
        {
            CInputHold hold;
            ok = m_ui.chooseCharacters(title, count, excluded, chosen);
        }
        f.SetStatusMessage(QString());
        return ok;
    };
    int partner = -1;
    int chosen[3] = {-1, -1, -1};
    if (m_rules.teamPlay) {
        if (!guestAt(2)) {
            int one[3] = {-1, -1, -1};
            if (!ask(f.m_coordinator ? QStringLiteral("Choose your partner.")
                                     : QStringLiteral("Choose a partner."),
                     QStringLiteral("Choose a partner"), 1, -1, one))
                return false;
            partner = one[0];
        }
        const int n = (guestAt(1) ? 0 : 1) + (guestAt(3) ? 0 : 1);
        if (n > 0) {
            const QString status = f.m_coordinator
                                       ? QStringLiteral("Choose your %1 opponents").arg(n)
                                       : QStringLiteral("Choose your 2 opponents.");
            const QString title = f.m_coordinator
                                      ? QStringLiteral("Choose your %1 opponents").arg(n)
                                      : QStringLiteral("Choose your 2 opponents");
            if (!ask(status, title, n, partner, chosen))
                return false;
        }
    } else {
        const int n = (guestAt(1) ? 0 : 1) + (guestAt(2) ? 0 : 1) + (guestAt(3) ? 0 : 1);
        if (n > 0) {
            const QString status = f.m_coordinator
                                       ? QStringLiteral("Choose your %1 opponents").arg(n)
                                       : QStringLiteral("Choose your 3 opponents.");
            const QString title = f.m_coordinator
                                      ? QStringLiteral("Choose your %1 opponents").arg(n)
                                      : QStringLiteral("Choose your 3 opponents");
            if (!ask(status, title, n, -1, chosen))
                return false;
        }
    }
    auto seatCharacter = [](SeatRecord& seat, int c) {
        seat.name = IsValidCharacter(c) ? g_characters[c].name : "";
        seat.playerId = c;
        seat.character = c;
    };
    int next = 0;
    for (int s = 1; s < 4; ++s) {
        if (guestAt(s))
            seats[s] = f.m_seats[s];
        else if (s == 2 && partner >= 0)
            seatCharacter(seats[s], partner);
        else
            seatCharacter(seats[s], chosen[next++]);
    }
    if (f.m_coordinator) {
        g_coordinatorSession.SendGameSelected(kGameWhist);
        g_coordinatorSession.SendRules(MSG_WHIST_RULES, {m_rules.winningScore, m_rules.teamPlay});
        f.SetStatusMessage(QStringLiteral("Sending player information."));
        g_coordinatorSession.SendSeating(seats, false);
    }
    return true;
}

bool CWhistTable::StartTable(const SeatRecord seats[4])
{
    CMainFrame& f = Frame();
    for (int s = 1; s < 4; ++s) {
        const int c = seats[s].character;
        if (!IsValidCharacter(c))
            continue;
        const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, c);
        if (!loaded.ok) {
            m_ui.message(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
            FreeCharacterPictures(g_pictures);
            return false;
        }
    }
    f.UseGameMenu();
    f.setWindowTitle(QStringLiteral("Vantrell - Whist"));
    f.SetGameKind(kGameWhist);
    f.RestartMusic();
    for (int s = 1; s < 4; ++s)
        m_ui.createBalloon(s, seats[s].character);
    return true;
}

void CWhistTable::NewWhistGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    if (f.m_guest) {
        WhistRules r;
        const int got = g_whistRemotePlayer.ReceiveRules(&r.winningScore, &r.teamPlay);
        if (got != 0) {
            NetworkFailed(got);
            return;
        }
        r.Normalise();
        m_rules = r;
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    } else {
        m_rules = ReadWhistRules();
    }
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handOver = 0;

    SeatRecord seats[4];
    if (!ChooseSeats(seats))
        return;
    if (f.m_guest)
        for (int s = 1; s < 4; ++s)
            if (seats[s].playerId != seats[s].character) // a human: our own roster's id
                seats[s].playerId = FindOrAddRosterPlayer(QString::fromStdString(seats[s].name));
    if (!StartTable(seats))
        return;

    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    if (f.m_dealer < 0) {
        NetworkFailed(MSG_BAD_FRAME);
        return;
    }
    f.m_leader = WhistFirstLeader(f.m_dealer);
    m_engine.SetupPlayers(seats);
    m_engine.ApplyRules(m_rules);
    if (!DealHand(true) || !Running())
        return;
    f.m_currentSeat = f.m_leader;
    DrawWhistTable();
    AnnounceTrump();
    if (!Running())
        return;
    f.m_trickCount = 0;
    m_engine.StartTrick(f.m_leader);
    WhistPlayTricks();
}

bool CWhistTable::DealHand(bool withStatus)
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.StartHand(f.m_dealer);
        if (withStatus)
            f.SetStatusMessage(QStringLiteral("Getting player information."));
        for (int i = 0; i < 4; ++i) {
            int hand[52];
            const int seat = g_remotePlayer.ReceiveHand(hand);
            if (seat < 0)
                return !NetworkFailed(-seat);
            m_engine.SetHand(seat, hand);
        }
        CCard card;
        const int got = g_remotePlayer.ReceiveCard(&card);
        if (got != 0)
            return !NetworkFailed(got);
        if (!card.IsValid())
            return !NetworkFailed(MSG_BAD_FRAME);
        m_engine.SetTrump(card.suit);
        m_trumpCard = card;
    } else {
        m_trumpCard = m_engine.Deal(f.m_dealer);
        if (f.m_coordinator) {
            if (withStatus)
                f.SetStatusMessage(QStringLiteral("Sending player information."));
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
    if (dealer != 0)
        m_ui.say(dealer, m_engine.GetPlayer(dealer)->GetCharacter(),
                 TrumpPhrase(m_engine.GetTrump()), 3, true);
    {
        CInputHold hold;
        m_ui.showTrumpCard(m_trumpCard);
    }
    if (dealer != 0)
        m_ui.hideBalloon(dealer);
}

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
    f.m_currentSeat = f.m_leader;
    DrawWhistTable();
    AnnounceTrump();
    if (!Running())
        return;
    f.m_trickCount = 0;
    m_engine.StartTrick(f.m_leader);
    WhistPlayTricks();
}

void CWhistTable::EndWhistGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameWhist)
        return;
    m_ui.deleteBalloons();
    FreeCharacterPictures(g_pictures);
    f.SetDealerText(QString());
    f.SetStatusMessage(QString());
    m_engine.FreePlayers();
    m_handOver = 0;
    f.m_pickMode = false;
    f.m_waitRemotePlay = false;
    f.ReturnToTitleScreen();
    if (f.m_guest)
        PostNetJoined(&f);
}

// --- Tricks ---

void CWhistTable::WhistPlayTricks()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (f.m_trickCount == 4) {
            f.SetStatusMessage(QString());
            f.m_trickCount = 0;
            const int winner = m_engine.EndTrick();
            f.m_leader = winner;
            DrawWhistSeatPanels();
            f.FlushDirtyRects();
            f.m_currentSeat = winner;
            const QString won = SeatName(winner) + QStringLiteral(" won the trick.");
            if (winner != 0)
                m_ui.say(winner, m_engine.GetPlayer(winner)->GetCharacter(), PHRASE_TRICK_WON, 0,
                         true);
            {
                CInputHold hold;
                m_ui.notice(won);
            }
            if (winner != 0)
                m_ui.hideBalloon(winner);
            if (!Running())
                return;
            if (TrickHandOver(m_engine.GetPlayer(winner)->GetCardCount())) {
                EndOfHand();
                return;
            }
            m_engine.StartTrick(winner);
            DrawWhistTrick();
            f.FlushDirtyRects();
            continue;
        }

        const int seat = f.m_currentSeat;
        if (seat == 0) {
            if (f.m_guest) {
                f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
                const int got = g_remotePlayer.ReceiveTurn();
                if (got != 0) {
                    NetworkFailed(got);
                    return;
                }
            }
            f.m_pickMode = true;
            f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
            f.m_handLayout = f.LayoutHand(0, f.m_handCount);
            WhistAutoMouse(0);
            f.SetStatusMessage(QStringLiteral("Select a card to play."));
            return;
        }

        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                           QStringLiteral(" to play a card."));
        CCard card;
        if (f.m_guest) {
            const int got = g_remotePlayer.ReceiveCard(&card);
            if (got != 0) {
                NetworkFailed(got);
                return;
            }
            // The coordinator's card must be one this seat holds and may play.
            if (!m_engine.IsLegalPlay(seat, card) || !m_engine.PlayCard(seat, card)) {
                NetworkFailed(MSG_BAD_FRAME);
                return;
            }
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            f.m_waitRemotePlay = true;
            g_coordinatorSession.SendGo(seat);
            return;
        } else {
            card = seat == f.m_leader ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
            if (card.IsEmpty()) {
                CInputHold hold;
                m_ui.message(QStringLiteral("ERROR: No card chosen!"));
                return;
            }
            if (f.m_coordinator)
                g_coordinatorSession.SendCard(seat, card, -1, false);
        }
        const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
        AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    }
}

void CWhistTable::AfterCard(int seat, double fromX, double fromY, CCard card)
{
    CMainFrame& f = Frame();
    f.DrawHand(*m_engine.GetPlayer(seat), seat, false);
    f.FlushDirtyRects();
    f.AnimateCardFace(fromX, fromY, f.S(kTrickX[seat]), f.S(kTrickY[seat]), card, false);
    DrawWhistTrick();
    f.FlushDirtyRects();
    ++f.m_trickCount;
    f.m_currentSeat = (seat + 1) % 4;
}

CCard CWhistTable::HumanCardAt(int k) const
{
    const CPlayer* p = m_engine.GetPlayer(0);
    if (!p || k < 0 || k >= p->GetCardCount())
        return kEmptyCard;
    const std::vector<CCard> order = HandDisplayOrder(HandOrder::Standard);
    int seen = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (p->HasCard(*it) && seen++ == k)
            return *it;
    return kEmptyCard;
}

bool CWhistTable::IsWhistCardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameWhist || !f.m_pickMode || f.m_currentSeat != 0)
        return false;
    const CCard card = HumanCardAt(k);
    return !card.IsEmpty() && m_engine.IsLegalPlay(0, card);
}

void CWhistTable::OnWhistCardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsWhistCardPlayable(k))
        return;
    const CCard card = HumanCardAt(k);
    const int countBefore = m_engine.GetPlayer(0)->GetCardCount();
    const HandLayout layout = f.LayoutHand(0, countBefore);
    if (!m_engine.PlayCard(0, card))
        return;
    f.m_pickMode = false;
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    const int steps = countBefore - k - 1;
    AfterCard(0, layout.left + layout.stepX * steps, layout.top + layout.stepY * steps, card);
    WhistPlayTricks();
}

void CWhistTable::OnWhistRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameWhist || !f.m_coordinator || !f.m_waitRemotePlay || seat < 1 ||
        seat > 3 || seat != f.m_currentSeat || !f.m_remoteSeat[seat] || !card.IsValid() ||
        !m_engine.GetPlayer(seat)->HasCard(card) || !m_engine.IsLegalPlay(seat, card))
        return;
    if (!m_engine.PlayCard(seat, card))
        return;
    f.m_waitRemotePlay = false;
    g_coordinatorSession.SendCard(seat, card, -1, false);
    const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
    AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    WhistPlayTricks();
}

void CWhistTable::OnWhistSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameWhist || seat < 1 || seat > 3)
        return;
    f.m_remoteSeat[seat] = false;
    // The computer plays the seat from where it stood.
    if (f.m_waitRemotePlay && f.m_currentSeat == seat) {
        f.m_waitRemotePlay = false;
        WhistPlayTricks();
    }
}

void CWhistTable::WhistAutoMouse(int)
{
    CMainFrame& f = Frame();
    if (!g_autoMouse || !m_engine.GetPlayer(0))
        return;
    const int count = m_engine.GetPlayer(0)->GetCardCount();
    // AutoMouse counts from the left-most card.
    for (int index = 0; index < count; ++index)
        if (m_engine.IsLegalPlay(0, HumanCardAt(count - 1 - index))) {
            f.PointToHandCard(index);
            return;
        }
}

// --- End of a hand and of the game ---

void CWhistTable::EndOfHand()
{
    CMainFrame& f = Frame();
    m_engine.ScoreHand();
    m_handOver = 1;
    DrawWhistTable();
    {
        CInputHold hold;
        m_ui.showScoreSheet();
    }
    m_handOver = 0;
    if (!Running())
        return;
    int hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    const int32_t t32[4] = {totals[0], totals[1], totals[2], totals[3]};
    const int winner =
        TrickGameWinner(t32, m_engine.GetTeamPlay() != 0, m_engine.GetWinningScore());
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    f.m_dealer = TrickNextDealer(f.m_dealer);
    if (!DealHand(false) || !Running())
        return;
    f.m_leader = WhistFirstLeader(f.m_dealer);
    f.m_currentSeat = f.m_leader;
    DrawWhistTable();
    AnnounceTrump();
    if (!Running())
        return;
    m_engine.StartTrick(f.m_leader);
    f.m_trickCount = 0;
    WhistPlayTricks();
}

void CWhistTable::EndOfGame(int winner)
{
    CMainFrame& f = Frame();
    const bool team = m_engine.GetTeamPlay() != 0;
    // Team play names the team (0 seats 0 and 2, 1 seats 1 and 3), solo play the seat.
    for (int s = 0; s < 4; ++s)
        m_ui.record(m_engine.GetPlayer(s)->GetPlayerId(), team ? s % 2 == winner : s == winner);
    const QString text = team ? SeatName(winner) + QStringLiteral(" and ") + SeatName(winner + 2) +
                                    QStringLiteral(" won the game.")
                              : SeatName(winner) + QStringLiteral(" won the game.");
    f.SetStatusMessage(text);
    m_ui.stopMusic();
    bool again = false;
    {
        CInputHold hold;
        m_ui.endOfGameMedia(winner == 0);
        m_ui.message(text);
        m_ui.showRecords();
        if (f.m_guest) {
            f.SetStatusMessage(QStringLiteral("Waiting for coordinator"));
            const int got = g_remotePlayer.ReceivePlayAgain();
            f.SetStatusMessage(QString());
            if (got < 0) {
                NetworkFailed(-got);
                return;
            }
            again = got == 1;
        } else {
            again = m_ui.askYesNo(QStringLiteral("Do you want to play again?")) != IDNO;
            if (f.m_coordinator)
                g_coordinatorSession.SendPlayAgain(again ? 1 : 0);
        }
    }
    if (f.m_gameKind != kGameWhist)
        return;
    if (again)
        NextWhistGame();
    else
        EndWhistGame();
}

// --- Drawing ---

void CWhistTable::DrawWhistTable()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayer(0) == nullptr)
        return;
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    for (int s = 0; s < 4; ++s) {
        // At the end of a hand every hand is shown as it was dealt, face up.
        const int saved = f.m_faceUp[s];
        if (m_handOver)
            f.m_faceUp[s] = 1;
        f.DrawHand(*m_engine.GetPlayer(s), s, m_handOver != 0);
        f.m_faceUp[s] = saved;
    }
    DrawWhistTrick();
    DrawWhistSeatPanels();
    f.Surface().BlitToWindow();
}

void CWhistTable::DrawWhistSeatPanels()
{
    for (int s = 0; s < 4; ++s)
        DrawWhistSeatPanel(s);
}

void CWhistTable::DrawWhistSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    const int W = f.Scale().cardW;
    QRect box;
    int lineY = 0;
    switch (seat) {
    case 0:
        box = QRect(QPoint(f.S(200), f.S(280)), QPoint(f.S(440), f.S(325)));
        lineY = f.S(280);
        break;
    case 1:
        box = QRect(QPoint(W + f.S(20), f.S(195)), QPoint(W + f.S(170), f.S(255)));
        lineY = f.S(215);
        break;
    case 2:
        box = QRect(QPoint(f.S(200), f.S(90)), QPoint(f.S(440), f.S(131)));
        lineY = f.S(90);
        break;
    default:
        box = QRect(QPoint(f.S(410), f.S(195)), QPoint(f.S(552), f.S(255)));
        lineY = f.S(215);
        break;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(18)));
    const QString lines[2] = {SeatName(seat),
                              QStringLiteral("Tricks Taken: %1").arg(m_engine.GetTricks(seat))};
    // A long name runs past the box; what was drawn last time is cleared too.
    QRect drawn;
    QRect places[2];
    for (int i = 0; i < 2; ++i) {
        const QSize size = CTableSurface::TextExtent(lines[i], font);
        int x = 0;
        switch (seat) {
        case 0:
        case 2:
            x = f.S(310) - size.width() / 2;
            break;
        case 1:
            x = W + f.S(20);
            break;
        default:
            x = f.S(550) - size.width();
            break;
        }
        places[i] = QRect(QPoint(x, lineY + i * f.S(20)), size);
        drawn |= places[i];
    }
    const QRect cleared = box | m_panelText[seat];
    f.Surface().FillRect(cleared, g_backColor);
    for (int i = 0; i < 2; ++i)
        f.Surface().DrawText(places[i].x(), places[i].y(), lines[i], font, g_textColor);
    m_panelText[seat] = drawn;
    f.AddDirtyRect(cleared | drawn);
}

void CWhistTable::DrawWhistTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.GetPlayer(0))
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const QRect area(QPoint(f.S(251), f.S(131)), QPoint(f.S(319) + W, f.S(199) + H));
    f.Surface().FillRect(area, g_backColor);
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(15);
    f.Surface().DrawText(f.S(280), f.S(170) + f.S(10) + H, QStringLiteral("Trump:"), font,
                         QColor(0, 0, 0));
    DrawSuitSymbol(f.Surface(), f.S(330), f.S(172) + f.S(10) + H, m_engine.GetTrump());
    const CCard* trick = m_engine.GetTrick();
    const int leader = m_engine.GetLeader();
    for (int i = 0; i < 4; ++i) {
        const int s = (leader + i) % 4;
        if (!trick[s].IsEmpty())
            f.DrawCardFace(f.S(kTrickX[s]), f.S(kTrickY[s]), trick[s]);
    }
    f.AddDirtyRect(area);
}

// --- Saved game ---

bool CWhistTable::SaveWhistGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (f.m_gameKind != kGameWhist || f.m_coordinator || f.m_guest || g_busy > 0 || !f.m_pickMode)
        return false;
    WriteSavedGameHeader(out, kGameWhist);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    out.PutInt32(m_handOver);
    out.PutInt32(m_rules.winningScore);
    out.PutInt32(m_rules.teamPlay);
    return true;
}

bool CWhistTable::ResumeWhistGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    CBlockReader in(file);
    if (!ReadSavedGameHeader(in, kGameWhist))
        return false;
    CWhistEngine engine(theDeck(), theRandom());
    if (!engine.Load(in))
        return false;
    CommonTableBlock common;
    if (!ReadCommonBlock(in, common))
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
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    int tricksDone = 0;
    for (int s = 0; s < 4; ++s)
        tricksDone += engine.GetTricks(s);
    if (tricksDone > 12)
        return false;
    const CCard* trick = engine.GetTrick();
    for (int s = 0; s < 4; ++s)
        if (engine.GetPlayer(s)->GetCardCount() != 13 - tricksDone - (trick[s].IsValid() ? 1 : 0))
            return false;
    if (common.pickMode && (common.currentSeat != 0 || common.trickCount > 3))
        return false;

    if (!TrumpTrickSaveConsistent(engine, common))
        return false;

    // Whole and consistent: take it over.
    m_engine = engine;
    m_rules = rules;
    m_handOver = 0;
    m_trumpCard = kEmptyCard;
    f.ApplyCommonBlock(common);
    f.m_waitRemotePlay = false;
    {
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    }
    SeatRecord seats[4];
    for (int s = 0; s < 4; ++s) {
        const CPlayer* p = m_engine.GetPlayer(s);
        seats[s].name = p->GetName();
        seats[s].playerId = p->GetPlayerId();
        seats[s].character = p->GetCharacter();
    }
    const bool pick = f.m_pickMode;
    f.m_pickMode = false;
    if (!StartTable(seats)) {
        f.ReturnToTitleScreen();
        return true;
    }
    f.SetDealerText(SeatName(f.m_dealer));
    DrawWhistTable();
    if (pick) {
        // Laid out again for this display size.
        f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
        f.m_handLayout = f.LayoutHand(0, f.m_handCount);
        f.m_pickMode = true;
        f.SetStatusMessage(QStringLiteral("Select a card to play."));
        WhistAutoMouse(0);
        return true;
    }
    WhistPlayTricks();
    return true;
}
