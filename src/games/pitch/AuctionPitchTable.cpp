#include "games/pitch/AuctionPitchTable.h"

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <vector>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/Phrases.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Roster.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/pitch/AuctionPitchDialogs.h"
#include "games/pitch/AuctionPitchRemotePlayer.h"
#include "games/pitch/PitchSaveCheck.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kPitchKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\AuctionPitch");

constexpr int kTrickX[4] = {290, 270, 290, 310};
constexpr int kTrickY[4] = {180, 160, 140, 160};

int BidPhrase(int bid)
{
    switch (bid) {
    case 1:
        return PHRASE_BID_ONE;
    case 2:
        return PHRASE_BID_TWO;
    case 3:
        return PHRASE_BID_THREE;
    case 4:
        return PHRASE_BID_FOUR;
    default:
        return PHRASE_PASS;
    }
}

const QString kSuitGlyphs[4] = {QStringLiteral("\u2663"), QStringLiteral("\u2666"),
                                QStringLiteral("\u2660"), QStringLiteral("\u2665")};

} // namespace

CPitchRules ReadAuctionPitchRules()
{
    CPitchRules r;
    auto read = [](const char* name, int32_t def) {
        return static_cast<int32_t>(
            ReadRegDword(kPitchKey, QString::fromLatin1(name), static_cast<uint32_t>(def)));
    };
    r.winningScore = read("WinningScore", 7);
    r.lowestDealt = read("LowestDealt", 0);
    r.smudge = read("Smudge", 0);
    r.dealerMatch = read("DealerMatch", 0);
    r.minimumBid = read("MinimumBid", 0);
    r.stickDealer = read("StickDealer", 0);
    r.Normalise();
    return r;
}

void WriteAuctionPitchRules(const CPitchRules& r)
{
    auto write = [](const char* name, int32_t v) {
        WriteRegDword(kPitchKey, QString::fromLatin1(name), static_cast<uint32_t>(v));
    };
    write("LowestDealt", r.lowestDealt);
    write("Smudge", r.smudge);
    write("DealerMatch", r.dealerMatch);
    write("WinningScore", r.winningScore);
    write("MinimumBid", r.minimumBid);
    write("StickDealer", r.stickDealer);
}

CAuctionPitchTable::CAuctionPitchTable(CMainFrame& frame)
    : CGameTable(frame), m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

void CAuctionPitchTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameAuctionPitch, 3, 1);
    m_ui.askBid = [f](int highBid, bool isDealer, const CPitchRules& rules) {
        CAuctionPitchBidDlg dlg(f, highBid, isDealer, rules);
        return dlg.exec();
    };
    m_ui.showScoreSheet = [this, f] {
        f->QueueVoicePeek();
        HoldVoices();
        CAuctionPitchScoreDlg dlg(f, m_engine);
        f->QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const CPitchRules& rules) {
        CAuctionPitchRulesDlg dlg(f, rules, true);
        dlg.exec();
    };
}

bool CAuctionPitchTable::Running() const
{
    return Frame().m_gameKind == kGameAuctionPitch && !WaitsAborted();
}

QString CAuctionPitchTable::SeatName(int seat) const
{
    const CPlayer* p = m_engine.GetPlayer(seat);
    return p ? QString::fromStdString(p->GetName()) : QString();
}

bool CAuctionPitchTable::NetworkFailed(int type)
{
    Frame().HandleNetworkError(type);
    // The handler ends the game; make sure of it whatever it decided.
    EndAuctionPitchGame();
    return true;
}

// --- Rules ---

void CAuctionPitchTable::ChangeAuctionPitchRules()
{
    m_rules = ReadAuctionPitchRules();
    CAuctionPitchRulesDlg dlg(&Frame(), m_rules, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WriteAuctionPitchRules(m_rules);
}

// --- Start ---

bool CAuctionPitchTable::ChooseSeats(SeatRecord seats[4])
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
        f.SetStatusMessage(QStringLiteral("Choose your %1 opponents").arg(free));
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
        g_coordinatorSession.SendGameSelected(kGameAuctionPitch);
        g_coordinatorSession.SendRules(MSG_AUCTION_PITCH_RULES,
                                       {m_rules.winningScore, m_rules.lowestDealt, m_rules.smudge,
                                        m_rules.dealerMatch, m_rules.minimumBid,
                                        m_rules.stickDealer});
        f.SetStatusMessage(QStringLiteral("Sending player information."));
        g_coordinatorSession.SendSeating(seats, false);
    }
    return true;
}

bool CAuctionPitchTable::StartTable(const SeatRecord seats[4])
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
    f.setWindowTitle(QStringLiteral("Vantrell - Auction Pitch"));
    f.SetGameKind(kGameAuctionPitch);
    f.RestartMusic();
    for (int s = 1; s < 4; ++s)
        m_ui.createBalloon(s, seats[s].character);
    return true;
}

void CAuctionPitchTable::NewAuctionPitchGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    if (f.m_guest) {
        CAuctionPitchRemotePlayer reader(g_remotePlayer.GetQueue());
        CPitchRules r;
        const int got = reader.ReceiveRules(&r.winningScore, &r.lowestDealt, &r.smudge,
                                            &r.dealerMatch, &r.minimumBid, &r.stickDealer);
        if (got != 0) {
            NetworkFailed(-got);
            return;
        }
        r.Normalise();
        m_rules = r;
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    } else {
        m_rules = ReadAuctionPitchRules();
    }
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showAll = 0;

    SeatRecord seats[4];
    if (!ChooseSeats(seats))
        return;
    if (f.m_guest)
        for (int s = 1; s < 4; ++s)
            if (seats[s].playerId != seats[s].character) // a human: our own roster's id
                seats[s].playerId = FindOrAddRosterPlayer(QString::fromStdString(seats[s].name));
    if (!StartTable(seats))
        return;

    m_engine.SetupGame(seats);
    m_engine.SetLowestDealt(m_rules.lowestDealt);
    m_engine.SetSmudge(m_rules.smudge);
    m_engine.SetDealerMatch(m_rules.dealerMatch);
    m_engine.SetMinimumBid(m_rules.minimumBid);
    m_engine.SetWinningScore(m_rules.winningScore);
    m_engine.SetStickDealer(m_rules.stickDealer);
    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    if (f.m_dealer < 0)
        f.m_dealer = 0;
    if (!DealHand())
        return;
    StartAuction();
}

bool CAuctionPitchTable::DealHand()
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.ResetHand(f.m_dealer);
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        for (int i = 0; i < 4; ++i) {
            int hand[52];
            const int seat = g_remotePlayer.ReceiveHand(hand);
            if (seat < 0)
                return !NetworkFailed(-seat);
            m_engine.SetHand(seat, hand);
        }
    } else {
        m_engine.Deal(f.m_dealer);
        if (f.m_coordinator) {
            f.SetStatusMessage(QStringLiteral("Sending player information."));
            for (int s = 0; s < 4; ++s)
                g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
        }
    }
    f.SetDealerText(SeatName(f.m_dealer));
    return Running();
}

void CAuctionPitchTable::StartAuction()
{
    CMainFrame& f = Frame();
    f.m_currentSeat = f.m_leader = PitchNextSeat(f.m_dealer);
    f.m_trickCount = 0;
    DrawAuctionPitchTable();
    f.m_bidCount = 0;
    AuctionPitchBidding();
}

void CAuctionPitchTable::NextAuctionPitchGame()
{
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showAll = 0;
    f.RestartMusic();
    m_engine.ResetTotals();
    f.m_dealer = PitchNextDealer(f.m_dealer, false);
    if (!DealHand())
        return;
    StartAuction();
}

void CAuctionPitchTable::EndAuctionPitchGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameAuctionPitch)
        return;
    m_ui.deleteBalloons();
    FreeCharacterPictures(g_pictures);
    f.SetDealerText(QString());
    f.SetStatusMessage(QString());
    f.m_pickMode = false;
    f.m_waitRemoteBid = false;
    f.m_waitRemotePlay = false;
    m_askingBid = false;
    m_showAll = 0;
    m_engine.FreePlayers();
    f.ReturnToTitleScreen();
    if (f.m_guest)
        PostNetJoined(&f);
}

// --- The auction ---

void CAuctionPitchTable::AuctionPitchBidding()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (m_engine.GetHighBid() >= kPitchMaxBid) {
            AuctionOver();
            return;
        }
        if (f.m_bidCount >= kPitchSeats) {
            if (m_engine.GetHighBidder() >= 0) {
                AuctionOver();
                return;
            }
            PassedOut();
            continue;
        }

        const int seat = f.m_currentSeat;
        if (seat != 0) {
            f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                               QStringLiteral(" to bid."));
            int bid = 0;
            if (f.m_guest) {
                const int got = g_remotePlayer.ReceiveChoice(&bid);
                if (got != 0) {
                    NetworkFailed(got);
                    return;
                }
                m_engine.SetBid(seat, bid);
            } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
                g_coordinatorSession.SendBidTurn(seat);
                f.m_waitRemoteBid = true;
                return;
            } else {
                bid = m_engine.DecideBid(seat);
                if (f.m_coordinator)
                    g_coordinatorSession.SendChoice(seat, bid, -1, false);
            }
            AfterBid(seat, bid);
            if (!WaitMilliseconds(f.m_readDelay))
                return;
            continue;
        }

        if (f.m_guest) {
            f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
            const int got = g_remotePlayer.ReceiveTurn();
            if (got != 0) {
                NetworkFailed(got);
                return;
            }
        }
        f.SetStatusMessage(QStringLiteral("Choose your bid."));
        int bid = 0;
        {
            CInputHold hold;
            m_askingBid = true;
            bid = m_ui.askBid(m_engine.GetHighBid(), f.m_dealer == 0, m_rules);
            m_askingBid = false;
        }
        if (!Running())
            return;
        m_engine.SetBid(0, bid);
        if (f.m_coordinator)
            g_coordinatorSession.SendChoice(0, bid, -1, false);
        else if (f.m_guest)
            g_guestSession.SendChoice(bid, -1);
        if (m_engine.GetHighBid() < kPitchMaxBid) {
            ++f.m_bidCount;
            f.m_currentSeat = PitchNextSeat(0);
        }
        DrawAuctionPitchSeatPanels();
        f.FlushDirtyRects();
    }
}

// A computer's or remote seat's bid is in the engine: its balloon, the panels, the turn.
void CAuctionPitchTable::AfterBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    if (const CPlayer* p = m_engine.GetPlayer(seat))
        m_ui.say(seat, p->GetCharacter(), BidPhrase(bid), 3, false);
    f.m_currentSeat = PitchNextSeat(seat);
    ++f.m_bidCount;
    DrawAuctionPitchSeatPanels();
    f.FlushDirtyRects();
}

void CAuctionPitchTable::OnAuctionPitchRemoteBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameAuctionPitch || !f.m_coordinator || !f.m_waitRemoteBid ||
        seat != f.m_currentSeat || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] ||
        !PitchIsAllowedBid(m_rules, m_engine.GetHighBid(), seat == f.m_dealer, bid))
        return;
    f.m_waitRemoteBid = false;
    m_engine.SetBid(seat, bid);
    g_coordinatorSession.SendChoice(seat, bid, -1, false);
    AfterBid(seat, bid);
    if (!WaitMilliseconds(f.m_readDelay))
        return;
    AuctionPitchBidding();
}

void CAuctionPitchTable::PassedOut()
{
    CMainFrame& f = Frame();
    for (int s = 1; s < 4; ++s)
        m_ui.hideBalloon(s);
    m_showAll = 1;
    DrawAuctionPitchTable();
    f.FlushDirtyRects();
    m_showAll = 0;
    {
        CInputHold hold;
        m_ui.message(QStringLiteral("Passed out."));
    }
    if (!Running())
        return;
    // The same dealer deals again.
    if (!DealHand())
        return;
    f.m_currentSeat = f.m_leader = PitchNextSeat(f.m_dealer);
    DrawAuctionPitchTable();
    f.m_bidCount = 0;
}

void CAuctionPitchTable::AuctionOver()
{
    CMainFrame& f = Frame();
    DrawAuctionPitchSeatPanels();
    f.FlushDirtyRects();
    for (int s = 1; s < 4; ++s)
        m_ui.hideBalloon(s);
    const int maker = m_engine.GetHighBidder();
    f.m_leader = f.m_currentSeat = maker;
    f.m_trickCount = 0;
    m_engine.StartTrick(maker);
    AuctionPitchPlayTricks();
}

// --- Tricks ---

void CAuctionPitchTable::AuctionPitchPlayTricks()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (f.m_trickCount == 4) {
            f.m_trickCount = 0;
            const int winner = m_engine.EndTrick();
            f.m_leader = f.m_currentSeat = winner;
            const QString won = SeatName(winner) + QStringLiteral(" won the trick.");
            f.SetStatusMessage(won);
            {
                CInputHold hold;
                m_ui.notice(won);
            }
            if (!Running())
                return;
            if (PitchIsHandOver(m_engine.GetPlayer(winner)->GetCardCount())) {
                EndOfHand();
                return;
            }
            m_engine.StartTrick(winner);
            DrawAuctionPitchTrick();
            f.FlushDirtyRects();
            continue;
        }

        const int seat = f.m_currentSeat;
        if (seat == 0) {
            f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
            f.m_handLayout = f.LayoutHand(0, f.m_handCount);
            if (f.m_guest) {
                f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
                const int got = g_remotePlayer.ReceiveTurn();
                if (got != 0) {
                    NetworkFailed(got);
                    return;
                }
            }
            AuctionPitchAutoMouse();
            f.SetStatusMessage(QStringLiteral("Select a card to play."));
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
            if (!m_engine.IsLegalPlay(seat, card)) {
                NetworkFailed(0);
                return;
            }
            m_engine.PlayCard(seat, card);
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            g_coordinatorSession.SendGo(seat);
            f.m_waitRemotePlay = true;
            return;
        } else {
            const bool leading = m_engine.GetLeader() == seat && m_engine.CardsOnTrick() == 0;
            card = leading ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
            if (f.m_coordinator)
                g_coordinatorSession.SendCard(seat, card, -1, false);
        }
        const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
        AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    }
}

void CAuctionPitchTable::AfterCard(int seat, double fromX, double fromY, CCard card)
{
    CMainFrame& f = Frame();
    f.DrawHand(*m_engine.GetPlayer(seat), seat, false);
    f.FlushDirtyRects();
    f.AnimateCardFace(fromX, fromY, f.S(kTrickX[seat]), f.S(kTrickY[seat]), card, false);
    DrawAuctionPitchTrick();
    f.FlushDirtyRects();
    ++f.m_trickCount;
    f.m_currentSeat = PitchNextSeat(seat);
}

CCard CAuctionPitchTable::HumanCardAt(int k) const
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

bool CAuctionPitchTable::IsAuctionPitchCardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameAuctionPitch || !f.m_pickMode || f.m_currentSeat != 0)
        return false;
    const CCard card = HumanCardAt(k);
    return !card.IsEmpty() && m_engine.IsLegalPlay(0, card);
}

void CAuctionPitchTable::OnAuctionPitchCardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsAuctionPitchCardPlayable(k))
        return;
    const CCard card = HumanCardAt(k);
    const int countBefore = m_engine.GetPlayer(0)->GetCardCount();
    f.m_handLayout = f.LayoutHand(0, countBefore);
    f.SetStatusMessage(QString());
    f.m_pickMode = false;
    m_engine.PlayCard(0, card);
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    const double x = f.m_handLayout.left + f.m_handLayout.stepX * (countBefore - k - 1);
    AfterCard(0, x, f.m_handLayout.top, card);
    AuctionPitchPlayTricks();
}

void CAuctionPitchTable::OnAuctionPitchRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameAuctionPitch || !f.m_coordinator || !f.m_waitRemotePlay ||
        seat != f.m_currentSeat || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] ||
        !m_engine.IsLegalPlay(seat, card))
        return;
    f.m_waitRemotePlay = false;
    m_engine.PlayCard(seat, card);
    g_coordinatorSession.SendCard(seat, card, -1, false);
    const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
    AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    AuctionPitchPlayTricks();
}

void CAuctionPitchTable::OnAuctionPitchSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameAuctionPitch || seat < 1 || seat > 3)
        return;
    f.m_remoteSeat[seat] = false;
    // The computer acts for the seat from where it stood.
    if (f.m_waitRemoteBid && f.m_currentSeat == seat) {
        f.m_waitRemoteBid = false;
        AuctionPitchBidding();
    } else if (f.m_waitRemotePlay && f.m_currentSeat == seat) {
        f.m_waitRemotePlay = false;
        AuctionPitchPlayTricks();
    }
}

void CAuctionPitchTable::AuctionPitchAutoMouse()
{
    CMainFrame& f = Frame();
    const CPlayer* p = m_engine.GetPlayer(0);
    if (!g_autoMouse || !p)
        return;
    const int count = p->GetCardCount();
    const int led = m_engine.LedSuit();
    const bool followLed = led >= 0 && p->CountInSuit(led) > 0;
    // AutoMouse counts from the left-most card.
    for (int index = 0; index < count; ++index) {
        const CCard c = HumanCardAt(count - 1 - index);
        if (m_engine.IsLegalPlay(0, c) && (!followLed || c.suit == led)) {
            f.PointToHandCard(index);
            return;
        }
    }
}

// --- End of a hand and of the game ---

void CAuctionPitchTable::EndOfHand()
{
    CMainFrame& f = Frame();
    m_engine.ScoreHand();
    m_showAll = 1;
    DrawAuctionPitchTable();
    f.FlushDirtyRects();
    {
        CInputHold hold;
        m_ui.showScoreSheet();
    }
    m_showAll = 0;
    if (!Running())
        return;
    const int winner = m_engine.GetGameWinner();
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    f.m_dealer = PitchNextDealer(f.m_dealer, false);
    if (!DealHand())
        return;
    StartAuction();
}

void CAuctionPitchTable::EndOfGame(int winner)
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
            again = m_ui.askYesNo(QStringLiteral("Do you want to play again?")) != IDNO;
            if (f.m_coordinator)
                g_coordinatorSession.SendPlayAgain(again ? 1 : 0);
        }
    }
    if (f.m_gameKind != kGameAuctionPitch)
        return;
    if (again)
        NextAuctionPitchGame();
    else
        EndAuctionPitchGame();
}

// --- Drawing ---

void CAuctionPitchTable::DrawAuctionPitchTable()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayerCount() == 0)
        return;
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    for (int s = 0; s < 4; ++s) {
        const int saved = f.m_faceUp[s];
        if (m_showAll)
            f.m_faceUp[s] = 1;
        f.DrawHand(*m_engine.GetPlayer(s), s, m_showAll != 0);
        f.m_faceUp[s] = saved;
    }
    DrawAuctionPitchTrick();
    DrawAuctionPitchSeatPanels();
    f.Surface().BlitToWindow();
}

void CAuctionPitchTable::DrawAuctionPitchSeatPanels()
{
    for (int s = 0; s < 4; ++s)
        DrawAuctionPitchSeatPanel(s);
}

QString CAuctionPitchTable::SeatPanelLine(int seat) const
{
    const QString nine(9, QLatin1Char(' '));
    const bool maker = m_engine.GetHighBidder() == seat;
    QString line;
    if (maker)
        line = QStringLiteral("Bid: %1   ").arg(m_engine.GetHighBid());
    else if (seat != 1)
        line = nine;
    line += QStringLiteral("Score: %1").arg(m_engine.GetTotal(seat));
    if (!maker && seat != 3)
        line += nine;
    return line;
}

void CAuctionPitchTable::DrawAuctionPitchSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || m_engine.GetPlayerCount() == 0)
        return;
    const int W = f.Scale().cardW;
    QRect box;
    int textX = 0, nameY = 0;
    switch (seat) {
    case 0:
        box = QRect(QPoint(f.S(200), f.S(285)), QPoint(f.S(440), f.S(325)));
        textX = f.S(320);
        nameY = f.S(285);
        break;
    case 1:
        box = QRect(QPoint(W + f.S(20), f.S(175)), QPoint(f.S(250), f.S(230)));
        textX = W + f.S(35);
        nameY = f.S(180);
        break;
    case 2:
        box = QRect(QPoint(f.S(200), f.S(90)), QPoint(f.S(440), f.S(130)));
        textX = f.S(320);
        nameY = f.S(90);
        break;
    default:
        box = QRect(QPoint(f.S(410), f.S(175)), QPoint(f.S(552), f.S(230)));
        textX = f.S(540);
        nameY = f.S(180);
        break;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(18)));
    const QString lines[2] = {SeatName(seat), SeatPanelLine(seat)};
    const int lineY[2] = {nameY, nameY + f.S(20)};
    // A long name runs past the box; what was drawn last time is cleared too.
    QRect drawn;
    QRect places[2];
    for (int i = 0; i < 2; ++i) {
        const QSize size = CTableSurface::TextExtent(lines[i], font);
        int x = textX;
        if (seat == 0 || seat == 2)
            x = textX - size.width() / 2;
        else if (seat == 3)
            x = textX - size.width();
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

void CAuctionPitchTable::DrawAuctionPitchTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayerCount() == 0)
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const QRect area(QPoint(f.S(258), f.S(131)), QPoint(f.S(14 + 308) + W, f.S(14 + 190) + H));
    f.Surface().FillRect(area, g_backColor);
    const CCard* trick = m_engine.GetTrick();
    const int leader = m_engine.GetLeader();
    for (int i = 0; i < 4; ++i) {
        const int s = (leader + i) % 4;
        if (!trick[s].IsEmpty())
            f.DrawCardFace(f.S(kTrickX[s]), f.S(kTrickY[s]), trick[s]);
    }
    const int trump = m_engine.GetTrump();
    if (trump >= 0 && trump < 4) {
        QFont font;
        font.setPixelSize(std::max(1, f.S(14)));
        f.Surface().DrawText(f.S(285), f.S(175 + 10) + H, QStringLiteral("Trump:"), font,
                             QColor(0, 0, 0));
        QFont symbol;
        symbol.setPixelSize(12);
        const QColor colour =
            trump == kDiamonds || trump == kHearts ? QColor(255, 0, 0) : QColor(0, 0, 0);
        f.Surface().DrawText(f.S(335), f.S(176 + 10) + H, kSuitGlyphs[trump], symbol, colour);
    }
    f.AddDirtyRect(area);
}

// --- Saved game ---

bool CAuctionPitchTable::SaveAuctionPitchGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (f.m_gameKind != kGameAuctionPitch || f.m_coordinator || f.m_guest ||
        !(f.m_pickMode || m_askingBid) || (f.m_pickMode && g_busy > 0))
        return false;
    WriteSavedGameHeader(out, kGameAuctionPitch);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    for (int32_t v : {m_rules.winningScore, m_rules.lowestDealt, m_rules.smudge,
                      m_rules.dealerMatch, m_rules.minimumBid, m_rules.stickDealer, m_showAll})
        out.PutInt32(v);
    return true;
}

bool CAuctionPitchTable::ResumeAuctionPitchGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    CBlockReader in(file);
    if (!ReadSavedGameHeader(in, kGameAuctionPitch))
        return false;
    CAuctionPitchEngine engine(theDeck(), theRandom());
    if (!engine.Load(in))
        return false;
    CommonTableBlock common;
    if (!ReadCommonBlock(in, common))
        return false;
    CPitchRules rules;
    int32_t showAll = 0;
    for (int32_t* v : {&rules.winningScore, &rules.lowestDealt, &rules.smudge, &rules.dealerMatch,
                       &rules.minimumBid, &rules.stickDealer, &showAll})
        *v = in.Int32();
    if (!in.Ok() || !in.AtEnd())
        return false;
    auto flag = [](int32_t v) { return v == 0 || v == 1; };
    // The table's rules are the engine's: a file where they differ is not one we wrote.
    if (rules.winningScore < 1 || rules.winningScore > 10000 || !flag(rules.lowestDealt) ||
        !flag(rules.smudge) || !flag(rules.dealerMatch) || !flag(rules.minimumBid) ||
        !flag(rules.stickDealer) || !flag(showAll) || !(rules == engine.GetRules()))
        return false;
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    if (engine.GetGameWinner() >= 0 || common.dealer != engine.GetDealer() || common.passMode ||
        common.pickupMode)
        return false;

    // The phase it was saved in must be one the table can continue.
    const CPlayer* human = engine.GetPlayer(0);
    const int onTrick = engine.CardsOnTrick();
    const bool auctionOpen =
        PitchIsAuctionOpen(engine.GetHighBidder(), common.bidCount, engine.GetHighBid());
    if (auctionOpen) {
        // Nothing played yet, and the turn is the one the bids made so far lead to.
        if (common.pickMode || common.bidCount < 0 || common.bidCount > 3 ||
            engine.IsTrumpPlayed() || onTrick != 0 || human->GetCardCount() != kPitchHandSize ||
            common.currentSeat != (engine.GetDealer() + 1 + common.bidCount) % 4)
            return false;
    } else {
        if (!engine.IsTrumpPlayed() && onTrick == 0 && engine.GetLeader() != engine.GetHighBidder())
            return false;
        if (common.trickCount != onTrick || common.leader != engine.GetLeader() ||
            common.currentSeat != (engine.GetLeader() + onTrick) % 4)
            return false;
        if (common.pickMode &&
            (common.currentSeat != 0 || onTrick > 3 || human->GetCardCount() == 0))
            return false;
        if (onTrick < 4 && engine.GetPlayer(common.currentSeat)->GetCardCount() == 0)
            return false;
    }

    if (!AuctionPitchSaveConsistent(engine, common))
        return false;

    // Whole and consistent: take it over.
    m_engine = engine;
    m_rules = rules;
    m_showAll = 0;
    m_askingBid = false;
    f.ApplyCommonBlock(common);
    f.m_waitRemoteBid = false;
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
        m_engine.FreePlayers();
        f.ReturnToTitleScreen();
        return true;
    }
    f.SetDealerText(SeatName(f.m_dealer));
    DrawAuctionPitchTable();
    if (auctionOpen) {
        AuctionPitchBidding();
        return true;
    }
    if (pick) {
        // Laid out again for this display size.
        f.SetStatusMessage(QStringLiteral("Select a card to play."));
        f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
        f.m_handLayout = f.LayoutHand(0, f.m_handCount);
        f.m_pickMode = true;
        AuctionPitchAutoMouse();
        return true;
    }
    AuctionPitchPlayTricks();
    return true;
}
