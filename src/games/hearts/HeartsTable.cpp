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
#include "games/hearts/HeartsDialogs.h"
#include "games/hearts/HeartsRemotePlayer.h"
#include "games/hearts/HeartsSaveCheck.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandInput.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kHeartsKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Hearts");

// Trick spots and the seat panels in table coordinates.
constexpr int kTrickX[4] = {275, 255, 275, 295};
constexpr int kTrickY[4] = {185, 165, 145, 165};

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

} // namespace

HeartsRules ReadHeartsRules()
{
    HeartsRules r;
    auto read = [](const char* name, int32_t def) {
        return static_cast<int32_t>(
            ReadRegDword(kHeartsKey, QString::fromLatin1(name), static_cast<uint32_t>(def)));
    };
    r.winningScore = read("WinningScore", 100);
    r.deuceLead = read("DeuceLead", 1);
    r.heartsBrokenBeforeLed = read("HeartsBrokenBeforeLed", 1);
    r.passOptions = read("PassOptions", 0);
    r.goTo0 = read("GoTo0", 0);
    r.shootingAdd26 = read("ShootingAdd26", 0);
    r.pointCardsOnFirstTrick = read("PointCardsOnFirstTrick", 1);
    r.quitAfterPoints = read("QuitAfterPoints", 0);
    r.Normalise();
    return r;
}

void WriteHeartsRules(const HeartsRules& r)
{
    auto write = [](const char* name, int32_t v) {
        WriteRegDword(kHeartsKey, QString::fromLatin1(name), static_cast<uint32_t>(v));
    };
    write("WinningScore", r.winningScore);
    write("DeuceLead", r.deuceLead);
    write("HeartsBrokenBeforeLed", r.heartsBrokenBeforeLed);
    write("PassOptions", r.passOptions);
    write("GoTo0", r.goTo0);
    write("ShootingAdd26", r.shootingAdd26);
    write("PointCardsOnFirstTrick", r.pointCardsOnFirstTrick);
    write("QuitAfterPoints", r.quitAfterPoints);
}

CHeartsTable::CHeartsTable(CMainFrame& frame) : CGameTable(frame), m_engine(theDeck(), theRandom())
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

bool CHeartsTable::Running() const
{
    return Frame().m_gameKind == kGameHearts && !WaitsAborted();
}

QString CHeartsTable::SeatName(int seat) const
{
    const CPlayer* p = m_engine.GetPlayer(seat);
    return p ? QString::fromStdString(p->GetName()) : QString();
}

bool CHeartsTable::NetworkFailed(int type)
{
    Frame().HandleNetworkError(type);
    // The handler ends the game; make sure of it whatever it decided.
    EndHeartsGame();
    return true;
}

// --- Rules ---

void CHeartsTable::ChangeHeartsRules()
{
    m_rules = ReadHeartsRules();
    CHeartsRulesDlg dlg(&Frame(), m_rules, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WriteHeartsRules(m_rules);
}

// --- Start ---

bool CHeartsTable::ChooseSeats(SeatRecord seats[4])
{
    CMainFrame& f = Frame();
    seats[0] = f.m_localPlayer;
    if (f.m_guest) {
        f.SetStatusMessage(QStringLiteral("Waiting for the coordinator to choose the players."));
        const int got = g_remotePlayer.ReceiveSeating(seats);
        if (got != 0)
            return !NetworkFailed(got);
        return true;
    }
    int free = 3;
    if (f.m_coordinator)
        for (int s = 1; s < 4; ++s)
            free -= f.m_remoteSeat[s] ? 1 : 0;
    int chosen[3] = {-1, -1, -1};
    if (free > 0) {
        const QString ask = free == 3 ? QStringLiteral("Choose your 3 opponents.")
                                      : QStringLiteral("Choose your %1 opponents").arg(free);
        f.SetStatusMessage(ask);
        bool ok;
        {
            CInputHold hold;
            ok = m_ui.chooseOpponents(free, chosen);
        }
        f.SetStatusMessage(QString());
        if (!ok)
            return false;
    }
    int next = 0;
    for (int s = 1; s < 4; ++s) {
        if (f.m_coordinator && f.m_remoteSeat[s] && f.m_seats[s].character != -1) {
            seats[s] = f.m_seats[s];
            continue;
        }
        const int c = chosen[next++];
        seats[s].name = IsValidCharacter(c) ? g_characters[c].name : "";
        seats[s].playerId = c;
        seats[s].character = c;
    }
    if (f.m_coordinator) {
        g_coordinatorSession.SendGameSelected(kGameHearts);
        g_coordinatorSession.SendRules(MSG_HEARTS_RULES,
                                       {m_rules.winningScore, m_rules.deuceLead,
                                        m_rules.heartsBrokenBeforeLed, m_rules.passOptions,
                                        m_rules.goTo0, m_rules.shootingAdd26,
                                        m_rules.pointCardsOnFirstTrick, m_rules.quitAfterPoints});
        g_coordinatorSession.SendSeating(seats, false);
    }
    return true;
}

bool CHeartsTable::StartTable(const SeatRecord seats[4])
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
    f.setWindowTitle(QStringLiteral("Vantrell - Hearts"));
    f.SetGameKind(kGameHearts);
    f.RestartMusic();
    for (int s = 1; s < 4; ++s)
        m_ui.createBalloon(s, seats[s].character);
    return true;
}

void CHeartsTable::NewHeartsGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    if (f.m_guest) {
        CHeartsRemotePlayer reader(g_remotePlayer.GetQueue());
        HeartsRules r;
        const int got = reader.ReceiveRules(&r.winningScore, &r.deuceLead, &r.heartsBrokenBeforeLed,
                                            &r.passOptions, &r.goTo0, &r.shootingAdd26,
                                            &r.pointCardsOnFirstTrick, &r.quitAfterPoints);
        if (got != 0) {
            NetworkFailed(got);
            return;
        }
        r.Normalise();
        m_rules = r;
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    } else {
        m_rules = ReadHeartsRules();
    }
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handsFaceUp = 0;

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
    f.m_leader = f.m_guest ? g_remotePlayer.ToLocalSeat(1) : 1;
    m_engine.SetupPlayers(seats);
    m_engine.ApplyRules(m_rules);
    m_engine.ResetTotals();
    DealHand();
    if (!Running())
        return;
    m_passDirection = kPassNotYet;
    f.m_trickCount = 0;
    StartHeartsPassing();
}

void CHeartsTable::DealHand()
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.StartHand(f.m_dealer);
        f.SetStatusMessage(QStringLiteral("Getting player information from the coordinator."));
        for (int i = 0; i < 4; ++i) {
            int hand[52];
            const int seat = g_remotePlayer.ReceiveHand(hand);
            if (seat < 0) {
                NetworkFailed(-seat);
                return;
            }
            m_engine.SetHand(seat, hand);
        }
    } else {
        m_engine.Deal(f.m_dealer);
        if (f.m_coordinator)
            for (int s = 0; s < 4; ++s)
                g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
    }
    f.SetDealerText(SeatName(f.m_dealer));
    m_pointsPlayed = 0;
}

void CHeartsTable::NextHeartsGame()
{
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handsFaceUp = 0;
    f.RestartMusic();
    f.m_dealer = HeartsNextDealer(f.m_dealer);
    f.m_leader = HeartsNextDealer(f.m_dealer);
    m_engine.ResetTotals();
    DealHand();
    if (!Running())
        return;
    m_passDirection = kPassNotYet;
    f.m_trickCount = 0;
    StartHeartsPassing();
}

void CHeartsTable::EndHeartsGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameHearts)
        return;
    m_ui.deleteBalloons();
    FreeCharacterPictures(g_pictures);
    f.SetDealerText(QString());
    f.SetStatusMessage(QString());
    m_engine.FreePlayers();
    f.m_pickMode = false;
    f.m_passMode = false;
    f.m_waitRemotePass = false;
    f.m_waitRemotePlay = false;
    f.m_pPassHand = nullptr;
    f.PassButton()->hide();
    f.ReturnToTitleScreen();
    if (f.m_guest)
        PostNetJoined(&f);
}

// --- Passing ---

void CHeartsTable::SetFirstLeader()
{
    CMainFrame& f = Frame();
    f.m_leader = HeartsFirstLeader(f.m_dealer, m_rules.deuceLead != 0, m_engine.FindTwoOfClubs());
    m_engine.StartTrick(f.m_leader);
    f.m_currentSeat = f.m_leader;
    f.m_trickCount = 0;
}

void CHeartsTable::StartHeartsPassing()
{
    CMainFrame& f = Frame();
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
    const int target = HeartsPassTarget(0, m_passDirection);
    if (const CPlayer* p = m_engine.GetPlayer(target))
        m_ui.say(target, p->GetCharacter(), PHRASE_ASK_PASS, 3, true);
}

void CHeartsTable::PassForComputer(int seat)
{
    const int target = HeartsPassTarget(seat, m_passDirection);
    m_engine.ChoosePass(seat, target);
    if (Frame().m_coordinator)
        g_coordinatorSession.SendThreeCards(seat, m_engine.GetPlayer(seat)->GetPassedCards(),
                                            false);
    ++m_passesIn;
}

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
    for (int k = 0; k < human->GetCardCount() && n < 3; ++k)
        if (f.m_selected[k])
            cards[n++] = HumanCardAt(k);
    if (n != 3) {
        // The frame only enables the button at three; stay in the selection otherwise.
        f.BeginPassSelection(m_engine.GetPlayer(0));
        return;
    }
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
        if (++m_passesIn == 4)
            FinishHeartsPassing();
        return;
    }
    if (f.m_guest) {
        g_guestSession.SendThreeCards(g_remotePlayer.GetOwnSeat(), cards);
        f.SetStatusMessage(QStringLiteral("Getting passed card information."));
        for (int i = 0; i < 3; ++i) {
            CCard got[3];
            const int seat = g_remotePlayer.ReceiveThreeCards(got);
            if (seat < 0 || seat > 3 || seat == 0) {
                NetworkFailed(seat < 0 ? -seat : 0);
                return;
            }
            ApplyPass(seat, got);
        }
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
    const CPlayer* giver = m_engine.GetPlayer(seat);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < i; ++j)
            if (cards[i] == cards[j])
                return;
    for (int i = 0; i < 3; ++i)
        if (!giver->HasCard(cards[i]))
            return;
    m_passPending[seat] = false;
    f.SetStatusMessage(QStringLiteral("Getting passed card information."));
    ApplyPass(seat, cards);
    ++m_passesIn;
    g_coordinatorSession.SendThreeCards(seat, cards, false);
    if (m_passesIn == 4)
        FinishHeartsPassing();
}

void CHeartsTable::OnHeartsSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameHearts || seat < 1 || seat > 3)
        return;
    f.m_remoteSeat[seat] = false;
    if (m_passPending[seat]) {
        m_passPending[seat] = false;
        PassForComputer(seat);
        if (m_passesIn == 4)
            FinishHeartsPassing();
        return;
    }
    // The computer plays the seat from where it stood.
    if (f.m_waitRemotePlay && f.m_currentSeat == seat) {
        f.m_waitRemotePlay = false;
        HeartsPlayTricks();
    }
}

void CHeartsTable::FinishHeartsPassing()
{
    CMainFrame& f = Frame();
    f.m_waitRemotePass = false;
    CCard received[3];
    for (int s = 0; s < 4; ++s) {
        const CCard* got = m_engine.GetPlayer(s)->TakeReceivedCards();
        if (s == 0 && got)
            std::copy(got, got + 3, received);
    }
    f.SetStatusMessage(QString());
    DrawHeartsTable();
    {
        CInputHold hold;
        m_ui.showPassedCards(received);
    }
    if (!Running())
        return;
    SetFirstLeader();
    DrawHeartsTable();
    HeartsPlayTricks();
}

// --- Tricks ---

void CHeartsTable::HeartsPlayTricks()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (f.m_trickCount == 4) {
            f.m_trickCount = 0;
            const CCard* trick = m_engine.GetTrick();
            int queenFrom = -1;
            bool heart = false;
            for (int s = 0; s < 4; ++s) {
                if (trick[s] == CHeartsEngine::kQueenOfSpades)
                    queenFrom = s;
                heart = heart || trick[s].suit == kHearts;
            }
            const int winner = m_engine.TrickWinner();
            DrawHeartsSeatPanels();
            f.FlushDirtyRects();
            f.m_currentSeat = winner;
            int speaker = -1;
            if (queenFrom < 0 && winner != 0) {
                speaker = winner;
                m_ui.say(winner, m_engine.GetPlayer(winner)->GetCharacter(),
                         heart ? PHRASE_TOOK_HEARTS : PHRASE_CLEAN_TRICK, 3, true);
            } else if (queenFrom >= 0 && winner != 0) {
                speaker = winner;
                m_ui.say(winner, m_engine.GetPlayer(winner)->GetCharacter(), PHRASE_TOOK_QUEEN, 1,
                         true);
            } else if (queenFrom > 0) {
                speaker = queenFrom;
                m_ui.say(queenFrom, m_engine.GetPlayer(queenFrom)->GetCharacter(),
                         PHRASE_GAVE_QUEEN, 0, true);
            }
            const QString won = SeatName(winner) + QStringLiteral(" won the trick.");
            f.SetStatusMessage(won);
            {
                CInputHold hold;
                m_ui.notice(won);
            }
            if (speaker >= 0)
                m_ui.hideBalloon(speaker);
            if (!Running())
                return;
            if (HeartsHandOver(m_engine.GetPlayer(winner)->GetCardCount(),
                               m_rules.quitAfterPoints != 0, m_engine.AllPointsTaken())) {
                EndOfHand();
                return;
            }
            m_engine.StartTrick(winner);
            f.m_leader = winner;
            DrawHeartsTrick();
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
            f.SetStatusMessage(QStringLiteral("Choose card to play."));
            f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
            f.m_handLayout = f.LayoutHand(0, f.m_handCount);
            HeartsAutoMouse();
            f.m_pickMode = true;
            return;
        }

        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                           QStringLiteral(" to play."));
        CCard card;
        if (f.m_guest) {
            const int got = g_remotePlayer.ReceiveCard(&card);
            if (got != 0) {
                NetworkFailed(got);
                return;
            }
            if (!m_engine.PlayCard(seat, card)) {
                NetworkFailed(0);
                return;
            }
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            g_coordinatorSession.SendGo(seat);
            f.m_waitRemotePlay = true;
            return;
        } else {
            const bool leading = f.m_trickCount == 0;
            card = leading ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
            if (leading && card == CHeartsEngine::kTwoOfClubs && m_rules.deuceLead)
                m_ui.say(seat, m_engine.GetPlayer(seat)->GetCharacter(), PHRASE_LEAD_DEUCE, 3,
                         false);
            if (card.IsEmpty()) {
                {
                    CInputHold hold;
                    m_ui.message(QStringLiteral("ERROR: No card chosen!"));
                }
                // The trick still needs a card from this seat: its first legal one.
                CCard legal[13];
                if (m_engine.GetLegalCards(seat, legal) > 0 && m_engine.PlayCard(seat, legal[0]))
                    card = legal[0];
                else
                    return;
            }
            if (f.m_coordinator)
                g_coordinatorSession.SendCard(seat, card, -1, false);
        }
        const CPlayer* p = m_engine.GetPlayer(seat);
        const HandLayout from = f.LayoutHand(seat, p->GetCardCount() + 1);
        AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    }
}

void CHeartsTable::AfterCard(int seat, double fromX, double fromY, CCard card)
{
    CMainFrame& f = Frame();
    f.DrawHand(*m_engine.GetPlayer(seat), seat, false);
    f.FlushDirtyRects();
    f.AnimateCardFace(fromX, fromY, f.S(kTrickX[seat]), f.S(kTrickY[seat]), card, false);
    DrawHeartsTrick();
    f.FlushDirtyRects();
    if (CHeartsEngine::IsPointCard(card))
        m_pointsPlayed = 1;
    ++f.m_trickCount;
    f.m_currentSeat = (seat + 1) % 4;
}

CCard CHeartsTable::HumanCardAt(int k) const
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

bool CHeartsTable::IsHeartsCardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameHearts || !f.m_pickMode)
        return false;
    const CCard card = HumanCardAt(k);
    return !card.IsEmpty() && m_engine.IsLegalPlay(0, card);
}

void CHeartsTable::OnHeartsCardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsHeartsCardPlayable(k) || f.m_currentSeat != 0)
        return;
    const CCard card = HumanCardAt(k);
    const int countBefore = m_engine.GetPlayer(0)->GetCardCount();
    f.m_pickMode = false;
    if (!m_engine.PlayCard(0, card))
        return;
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    const double x = f.m_handLayout.left + f.m_handLayout.stepX * (countBefore - k - 1);
    AfterCard(0, x, f.m_handLayout.top, card);
    HeartsPlayTricks();
}

void CHeartsTable::OnHeartsRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameHearts || !f.m_coordinator || !f.m_waitRemotePlay ||
        seat != f.m_currentSeat || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] ||
        !m_engine.IsLegalPlay(seat, card))
        return;
    f.m_waitRemotePlay = false;
    if (!m_engine.PlayCard(seat, card))
        return;
    g_coordinatorSession.SendCard(seat, card, -1, false);
    const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
    AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    HeartsPlayTricks();
}

void CHeartsTable::HeartsAutoMouse()
{
    CMainFrame& f = Frame();
    if (!g_autoMouse)
        return;
    const CPlayer* p = m_engine.GetPlayer(0);
    const int count = p->GetCardCount();
    // AutoMouse counts from the left-most card.
    for (int index = 0; index < count; ++index) {
        const CCard c = HumanCardAt(count - 1 - index);
        if (m_engine.IsLegalPlay(0, c)) {
            f.PointToHandCard(index);
            return;
        }
    }
}

// --- End of a hand and of the game ---

void CHeartsTable::EndOfHand()
{
    CMainFrame& f = Frame();
    m_engine.ScoreHand();
    m_handsFaceUp = 1;
    DrawHeartsTable();
    {
        CInputHold hold;
        m_ui.showScoreSheet();
    }
    m_handsFaceUp = 0;
    if (!Running())
        return;
    int hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    const int32_t t32[4] = {totals[0], totals[1], totals[2], totals[3]};
    const int winner = HeartsGameWinner(t32, m_rules.winningScore);
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    f.m_dealer = HeartsNextDealer(f.m_dealer);
    f.SetStatusMessage(f.m_coordinator ? QStringLiteral("Sending player information.")
                       : f.m_guest     ? QStringLiteral("Getting player information.")
                                       : QString());
    DealHand();
    if (!Running())
        return;
    StartHeartsPassing();
}

void CHeartsTable::EndOfGame(int winner)
{
    CMainFrame& f = Frame();
    for (int s = 0; s < 4; ++s)
        m_ui.record(m_engine.GetPlayer(s)->GetPlayerId(), s == winner);
    const QString text = SeatName(winner) + QStringLiteral(" won the game.");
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
            again = m_ui.askYesNo(QStringLiteral("Do you want to play again?")) == IDYES;
            if (f.m_coordinator)
                g_coordinatorSession.SendPlayAgain(again ? 1 : 0);
        }
    }
    if (f.m_gameKind != kGameHearts)
        return;
    if (again)
        NextHeartsGame();
    else
        EndHeartsGame();
}

// --- Drawing ---

void CHeartsTable::DrawHeartsTable()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayer(0) == nullptr)
        return;
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    DrawHeartsSeatPanels();
    for (int s = 0; s < 4; ++s) {
        const int saved = f.m_faceUp[s];
        if (m_handsFaceUp)
            f.m_faceUp[s] = 1;
        f.DrawHand(*m_engine.GetPlayer(s), s, m_handsFaceUp != 0);
        f.m_faceUp[s] = saved;
    }
    DrawHeartsTrick();
    f.Surface().BlitToWindow();
}

void CHeartsTable::DrawHeartsSeatPanels()
{
    for (int s = 0; s < 4; ++s)
        DrawHeartsSeatPanel(s);
}

void CHeartsTable::DrawHeartsSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    const int W = f.Scale().cardW;
    QRect box;
    switch (seat) {
    case 0:
        box = QRect(QPoint(f.S(175), f.S(280)), QPoint(f.S(500), f.S(320)));
        break;
    case 1:
        box = QRect(QPoint(W + f.S(20), f.S(195)), QPoint(W + f.S(180), f.S(255)));
        break;
    case 2:
        box = QRect(QPoint(f.S(175), f.S(90)), QPoint(f.S(500), f.S(130)));
        break;
    default:
        box = QRect(QPoint(f.S(400), f.S(195)), QPoint(f.S(552), f.S(255)));
        break;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(18)));
    int hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    const QString lines[2] = {
        SeatName(seat), QStringLiteral("Hand: %1   Total: %2").arg(hand[seat]).arg(totals[seat])};
    const int nameY = f.S(seat == 0 ? 280 : seat == 2 ? 90 : 215);
    const int lineY[2] = {nameY, nameY + f.S(20)};
    // A long name or score runs past the box; what was drawn last time is cleared too.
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
        places[i] = QRect(QPoint(x, lineY[i]), size);
        drawn |= places[i];
    }
    const QRect cleared = box | m_panelText[seat];
    f.Surface().FillRect(cleared, g_backColor);
    for (int i = 0; i < 2; ++i)
        f.Surface().DrawText(places[i].x(), places[i].y(), lines[i], font, g_textColor);
    m_panelText[seat] = drawn;
    f.AddDirtyRect(cleared | drawn);
}

void CHeartsTable::DrawHeartsTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.GetPlayer(0))
        return;
    const QRect area(QPoint(f.S(241), f.S(131)),
                     QPoint(f.S(309) + f.Scale().cardW, f.S(199) + f.Scale().cardH));
    f.Surface().FillRect(area, QColor(0, 0, 0));
    f.Surface().FillRect(area.adjusted(1, 1, -1, -1), QColor(192, 192, 192));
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

bool CHeartsTable::SaveHeartsGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (f.m_gameKind != kGameHearts || f.m_coordinator || f.m_guest || g_busy > 0 ||
        !(f.m_pickMode || f.m_passMode))
        return false;
    WriteSavedGameHeader(out, kGameHearts);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    for (int32_t v :
         {m_rules.winningScore, m_pointsPlayed, m_handsFaceUp, m_rules.deuceLead,
          m_rules.heartsBrokenBeforeLed, m_rules.passOptions, m_rules.goTo0, m_rules.shootingAdd26,
          m_rules.pointCardsOnFirstTrick, m_passDirection, m_passesIn})
        out.PutInt32(v);
    return true;
}

bool CHeartsTable::ResumeHeartsGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    CBlockReader in(file);
    if (!ReadSavedGameHeader(in, kGameHearts))
        return false;
    CHeartsEngine engine(theDeck(), theRandom());
    if (!engine.Load(in))
        return false;
    CommonTableBlock common;
    if (!ReadCommonBlock(in, common))
        return false;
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
    if (!human || common.pickMode == common.passMode)
        return false;
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    if (common.passMode) {
        if (passDirection < kPassLeft || passDirection > kPassRight ||
            human->GetCardCount() != 13 || common.selectedCount < 0 || common.selectedCount > 3)
            return false;
        int raised = 0;
        for (int k = 0; k < 13; ++k)
            raised += common.selected[k] ? 1 : 0;
        if (raised != common.selectedCount)
            return false;
    } else {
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
    m_handsFaceUp = 0;
    m_passDirection = passDirection;
    m_passesIn = passesIn;
    std::fill(std::begin(m_passPending), std::end(m_passPending), false);
    f.ApplyCommonBlock(common);
    f.m_waitRemotePass = false;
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
    const bool pick = f.m_pickMode, pass = f.m_passMode;
    int selected[13];
    std::copy(std::begin(f.m_selected), std::end(f.m_selected), selected);
    const int selectedCount = f.m_selectedCount;
    f.m_pickMode = f.m_passMode = false;
    if (!StartTable(seats)) {
        f.ReturnToTitleScreen();
        return true;
    }
    f.SetDealerText(SeatName(f.m_dealer));
    if (pass) {
        f.SetStatusMessage(QStringLiteral("Choose 3 cards to pass ") +
                           QString::fromLatin1(PassWord(m_passDirection)));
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
        f.SetStatusMessage(QStringLiteral("Choose card to play."));
        f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
        f.m_handLayout = f.LayoutHand(0, f.m_handCount);
        f.m_pickMode = true;
        HeartsAutoMouse();
        return true;
    }
    HeartsPlayTricks();
    return true;
}
