#include "games/ohhell/OhHellTable.h"

#include <QApplication>
#include <QFont>
#include <algorithm>
#include <cstring>
#include <vector>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/PhraseTexts.h"
#include "characters/Phrases.h"
#include "characters/SpeechBalloon.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/Roster.h"
#include "dialogs/TrumpCardDlg.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/ohhell/OhHellDialogs.h"
#include "games/ohhell/OhHellRemotePlayer.h"
#include "games/ohhell/OhHellSaveCheck.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kOhHellKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\OhHell");

// Trick spots in table coordinates.
constexpr int kTrickX[4] = {285, 265, 285, 305};
constexpr int kTrickY[4] = {175, 155, 135, 155};

} // namespace

COhHellRules ReadOhHellRules()
{
    auto read = [](const char* name, int32_t def) {
        return static_cast<int32_t>(
            ReadRegDword(kOhHellKey, QString::fromLatin1(name), static_cast<uint32_t>(def)));
    };
    COhHellRules r;
    r.startingCards = read("StartingCards", 1);
    r.endingCards = read("EndingCards", 13);
    r.zeroOptions = read("ZeroOptions", 0);
    r.Normalise();
    return r;
}

void WriteOhHellRules(const COhHellRules& r)
{
    auto write = [](const char* name, int32_t v) {
        WriteRegDword(kOhHellKey, QString::fromLatin1(name), static_cast<uint32_t>(v));
    };
    write("StartingCards", r.startingCards);
    write("EndingCards", r.endingCards);
    write("ZeroOptions", r.zeroOptions);
}

COhHellTable::COhHellTable(CMainFrame& frame) : CGameTable(frame), m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

void COhHellTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameOhHell, 1, 3);
    m_ui.chooseBid = [f](int cardsPerHand) {
        COhHellBidDlg dlg(cardsPerHand, f);
        dlg.exec();
        return dlg.Bid();
    };
    m_ui.showTrumpCard = [f](CCard card) { CTrumpCardDlg dlg(card, f); };
    m_ui.showScoreSheet = [this, f] {
        QueueVoicePeek();
        HoldVoices();
        COhHellScoreDlg dlg(f, m_engine);
        QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const COhHellRules& rules) {
        COhHellRulesDlg dlg(f, rules, true);
        dlg.exec();
    };
    m_ui.sayBid = [f](int seat, int character, int bid) {
        char clip[8] = {};
        const std::string& text =
            ThePhraseBook().ChoosePhrase(character, PHRASE_BID_COUNT, theRandom(), clip);
        if (seat >= 1 && seat <= 3 && f->m_pBalloon[seat] && !text.empty())
            f->m_pBalloon[seat]->ShowPhrase(QString::fromStdString(FormatPhraseNumber(text, bid)),
                                            3, true);
        if (clip[0])
            SpeakNumberPhrase(clip, bid, 0);
    };
}

bool COhHellTable::Running() const
{
    return Frame().m_gameKind == kGameOhHell && !WaitsAborted();
}

QString COhHellTable::SeatName(int seat) const
{
    const CPlayer* p = m_engine.GetPlayer(seat);
    return p ? QString::fromStdString(p->GetName()) : QString();
}

bool COhHellTable::NetworkFailed(int type)
{
    Frame().HandleNetworkError(type);
    // The handler ends the game; make sure of it whatever it decided.
    EndOhHellGame();
    return true;
}

// --- Rules ---

void COhHellTable::ChangeOhHellRules()
{
    m_rules = ReadOhHellRules();
    COhHellRulesDlg dlg(&Frame(), m_rules, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WriteOhHellRules(m_rules);
}

// --- Start ---

bool COhHellTable::ChooseSeats(SeatRecord seats[4])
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
        g_coordinatorSession.SendGameSelected(kGameOhHell);
        g_coordinatorSession.SendRules(
            MSG_OHHELL_RULES, {m_rules.startingCards, m_rules.endingCards, m_rules.zeroOptions});
        f.SetStatusMessage(QStringLiteral("Sending player information."));
        g_coordinatorSession.SendSeating(seats, false);
    }
    return true;
}

bool COhHellTable::StartTable(const SeatRecord seats[4])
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
    f.setWindowTitle(QStringLiteral("Vantrell - Oh Hell"));
    f.SetGameKind(kGameOhHell);
    f.RestartMusic();
    for (int s = 1; s < 4; ++s)
        m_ui.createBalloon(s, seats[s].character);
    return true;
}

void COhHellTable::NewOhHellGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    if (f.m_guest) {
        COhHellRemotePlayer reader(g_remotePlayer.GetQueue());
        COhHellRules r;
        const int got = reader.ReceiveRules(&r.startingCards, &r.endingCards, &r.zeroOptions);
        if (got != 0) {
            NetworkFailed(got);
            return;
        }
        r.Normalise();
        m_rules = r;
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    } else {
        m_rules = ReadOhHellRules();
    }
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handOver = 0;

    SeatRecord seats[4];
    if (!ChooseSeats(seats))
        return;
    if (f.m_guest) {
        // The coordinator numbers this player in its own roster; records use ours.
        seats[0].playerId = f.m_localPlayer.playerId;
        for (int s = 1; s < 4; ++s)
            if (seats[s].playerId != seats[s].character) // a human: our own roster's id
                seats[s].playerId = FindOrAddRosterPlayer(QString::fromStdString(seats[s].name));
    }
    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    if (!StartTable(seats))
        return;
    m_engine.SetupPlayers(seats);
    m_engine.SetRules(m_rules);
    StartHand();
}

void COhHellTable::NextOhHellGame()
{
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handOver = 0;
    f.m_dealer = OhHellNextDealer(f.m_dealer);
    f.RestartMusic();
    m_engine.ResetGame();
    StartHand();
}

void COhHellTable::EndOhHellGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameOhHell)
        return;
    m_ui.deleteBalloons();
    FreeCharacterPictures(g_pictures);
    f.SetDealerText(QString());
    f.SetStatusMessage(QString());
    m_engine.FreePlayers();
    m_handOver = 0;
    m_humanBidding = false;
    f.m_pickMode = false;
    f.m_waitRemoteBid = false;
    f.m_waitRemotePlay = false;
    f.ReturnToTitleScreen();
    if (f.m_guest)
        PostNetJoined(&f);
}

// --- Dealing ---

// The deal of every hand: the cards, the trump, the table drawn, the trump shown, then
// the bidding from the dealer's left.
void COhHellTable::StartHand()
{
    CMainFrame& f = Frame();
    if (!DealHand() || !Running())
        return;
    f.m_leader = f.m_currentSeat = OhHellFirstBidder(f.m_dealer);
    f.m_trickCount = 0;
    // The engine's leader is the table's from the deal on, so a saved bid phase agrees.
    m_engine.NewTrick(f.m_leader);
    DrawOhHellTable();
    AnnounceTrump();
    if (!Running())
        return;
    f.m_bidCount = 0;
    OhHellBidding();
}

bool COhHellTable::DealHand()
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.ClearHand(f.m_dealer);
        CCard turned;
        const int got = g_remotePlayer.ReceiveCard(&turned);
        if (got != 0)
            return !NetworkFailed(got);
        m_turned = turned.IsValid() ? turned : kEmptyCard;
        m_engine.SetTrump(m_turned.IsValid() ? m_turned.suit : -1);
        f.SetDealerText(SeatName(f.m_dealer));
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        // Four hands of the size this guest steps to, one for each seat, none sharing a card.
        bool seen[4] = {false, false, false, false};
        int owner[52];
        std::fill(std::begin(owner), std::end(owner), -1);
        for (int i = 0; i < 4; ++i) {
            int hand[52];
            const int seat = g_remotePlayer.ReceiveHand(hand);
            if (seat < 0)
                return !NetworkFailed(-seat);
            int count = 0;
            bool clash = seen[seat];
            for (int c = 0; c < 52; ++c) {
                if (!hand[c])
                    continue;
                ++count;
                clash = clash || owner[c] >= 0 || CCard::FromIndex(c) == m_turned;
                owner[c] = seat;
            }
            if (clash || count != m_engine.GetCardsPerHand())
                return !NetworkFailed(MSG_BAD_FRAME);
            seen[seat] = true;
            m_engine.SetHand(seat, hand);
        }
        f.SetStatusMessage(QString());
        return true;
    }
    m_turned = m_engine.Deal(f.m_dealer);
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, m_turned, -1, false);
    f.SetDealerText(SeatName(f.m_dealer));
    if (f.m_coordinator) {
        f.SetStatusMessage(QStringLiteral("Sending player information."));
        for (int s = 0; s < 4; ++s)
            g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
        f.SetStatusMessage(QString());
    }
    return true;
}

void COhHellTable::AnnounceTrump()
{
    CInputHold hold;
    if (m_turned.IsValid())
        m_ui.showTrumpCard(m_turned);
    else
        m_ui.message(QStringLiteral("This is a no trump hand."));
}

// --- Bidding ---

void COhHellTable::OhHellBidding()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (f.m_bidCount >= 4) {
            for (int s = 1; s < 4; ++s)
                m_ui.hideBalloon(s);
            f.SetStatusMessage(QString());
            f.m_trickCount = 0;
            f.m_currentSeat = f.m_leader;
            m_engine.NewTrick(f.m_leader);
            OhHellPlayTricks();
            return;
        }
        const int seat = f.m_currentSeat;
        const int n = m_engine.GetCardsPerHand();
        if (seat == 0) {
            if (f.m_guest) {
                f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
                const int got = g_remotePlayer.ReceiveTurn();
                if (got != 0) {
                    NetworkFailed(got);
                    return;
                }
            }
            f.SetStatusMessage(QStringLiteral("Select a bid"));
            int bid;
            m_humanBidding = true;
            {
                CInputHold hold;
                bid = m_ui.chooseBid(n);
            }
            m_humanBidding = false;
            if (!Running())
                return;
            bid = std::clamp(bid, 0, n);
            m_engine.SetBid(0, bid);
            if (f.m_coordinator)
                g_coordinatorSession.SendChoice(0, bid, -1, false);
            else if (f.m_guest)
                g_guestSession.SendChoice(bid, -1);
            ++f.m_bidCount;
            DrawOhHellSeatPanel(0);
            f.FlushDirtyRects();
            f.m_currentSeat = OhHellNextSeat(seat);
            continue;
        }

        f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                           QStringLiteral(" to bid."));
        int bid = 0;
        if (f.m_guest) {
            const int got = g_remotePlayer.ReceiveChoice(&bid);
            if (got != 0) {
                NetworkFailed(got);
                return;
            }
            if (!OhHellIsAllowedBid(n, bid)) {
                NetworkFailed(MSG_BAD_FRAME);
                return;
            }
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            f.m_waitRemoteBid = true;
            g_coordinatorSession.SendBidTurn(seat);
            return;
        } else {
            bid = m_engine.ChooseBid(seat);
            if (f.m_coordinator)
                g_coordinatorSession.SendChoice(seat, bid, -1, false);
        }
        if (!TakeBid(seat, bid))
            return;
    }
}

// Another seat's bid on the table: the panel, the phrase, the pause to read it.
bool COhHellTable::TakeBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    m_engine.SetBid(seat, bid);
    DrawOhHellSeatPanel(seat);
    f.FlushDirtyRects();
    m_ui.sayBid(seat, m_engine.GetPlayer(seat)->GetCharacter(), bid);
    f.m_currentSeat = OhHellNextSeat(seat);
    if (!WaitMilliseconds(f.m_readDelay))
        return false;
    ++f.m_bidCount;
    return Running();
}

void COhHellTable::OnOhHellRemoteBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameOhHell || !f.m_coordinator || !f.m_waitRemoteBid ||
        seat != f.m_currentSeat || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] ||
        m_engine.GetBid(seat) != -1 || !OhHellIsAllowedBid(m_engine.GetCardsPerHand(), bid))
        return;
    f.m_waitRemoteBid = false;
    g_coordinatorSession.SendChoice(seat, bid, -1, false);
    if (!TakeBid(seat, bid))
        return;
    OhHellBidding();
}

void COhHellTable::OnOhHellSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameOhHell || seat < 1 || seat > 3)
        return;
    f.m_remoteSeat[seat] = false;
    // The computer plays the seat from where it stood.
    if (f.m_waitRemoteBid && f.m_currentSeat == seat) {
        f.m_waitRemoteBid = false;
        OhHellBidding();
    } else if (f.m_waitRemotePlay && f.m_currentSeat == seat) {
        f.m_waitRemotePlay = false;
        OhHellPlayTricks();
    }
}

// --- Tricks ---

void COhHellTable::OhHellPlayTricks()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (f.m_trickCount == 4) {
            f.SetStatusMessage(QString());
            f.m_trickCount = 0;
            const int winner = m_engine.TrickWinner();
            DrawOhHellSeatPanels();
            f.FlushDirtyRects();
            f.m_leader = f.m_currentSeat = winner;
            const QString won = SeatName(winner) + QStringLiteral(" won the trick.");
            if (winner != 0) {
                // One over its bid is the trick it did not want.
                const bool over = m_engine.GetTricks(winner) == m_engine.GetBid(winner) + 1;
                m_ui.say(winner, m_engine.GetPlayer(winner)->GetCharacter(),
                         over ? PHRASE_REGRET : PHRASE_TRICK_WON, over ? 1 : 3, true);
            }
            {
                CInputHold hold;
                m_ui.notice(won);
            }
            if (winner != 0)
                m_ui.hideBalloon(winner);
            if (!Running())
                return;
            if (OhHellIsHandOver(m_engine.GetPlayer(winner)->GetCardCount())) {
                EndOfHand();
                return;
            }
            m_engine.NewTrick(winner);
            DrawOhHellTrick();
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
            f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
            f.m_handLayout = f.LayoutHand(0, f.m_handCount);
            OhHellAutoMouse();
            f.SetStatusMessage(QStringLiteral("Select a card to play."));
            f.m_pickMode = true;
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
            if (!m_engine.IsLegalPlay(seat, card)) {
                NetworkFailed(MSG_BAD_FRAME);
                return;
            }
            m_engine.PlayCard(seat, card);
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            f.m_waitRemotePlay = true;
            g_coordinatorSession.SendGo(seat);
            return;
        } else {
            card = f.m_trickCount == 0 ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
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

void COhHellTable::AfterCard(int seat, double fromX, double fromY, CCard card)
{
    CMainFrame& f = Frame();
    f.DrawHand(*m_engine.GetPlayer(seat), seat, false);
    f.FlushDirtyRects();
    f.AnimateCardFace(fromX, fromY, f.S(kTrickX[seat]), f.S(kTrickY[seat]), card, false);
    DrawOhHellTrick();
    f.FlushDirtyRects();
    ++f.m_trickCount;
    f.m_currentSeat = OhHellNextSeat(seat);
}

CCard COhHellTable::HumanCardAt(int k) const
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

bool COhHellTable::IsOhHellCardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameOhHell || !f.m_pickMode)
        return false;
    const CCard card = HumanCardAt(k);
    return !card.IsEmpty() && m_engine.IsLegalPlay(0, card);
}

void COhHellTable::OnOhHellCardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsOhHellCardPlayable(k) || f.m_currentSeat != 0)
        return;
    const CCard card = HumanCardAt(k);
    const int countBefore = m_engine.GetPlayer(0)->GetCardCount();
    f.m_pickMode = false;
    m_engine.PlayCard(0, card);
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    const double x = f.m_handLayout.left + f.m_handLayout.stepX * (countBefore - k - 1);
    AfterCard(0, x, f.m_handLayout.top, card);
    OhHellPlayTricks();
}

void COhHellTable::OnOhHellRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameOhHell || !f.m_coordinator || !f.m_waitRemotePlay ||
        seat != f.m_currentSeat || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] ||
        !m_engine.IsLegalPlay(seat, card))
        return;
    f.m_waitRemotePlay = false;
    m_engine.PlayCard(seat, card);
    g_coordinatorSession.SendCard(seat, card, -1, false);
    const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
    AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    OhHellPlayTricks();
}

void COhHellTable::OhHellAutoMouse()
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

void COhHellTable::EndOfHand()
{
    CMainFrame& f = Frame();
    m_engine.ScoreHand();
    m_handOver = 1;
    DrawOhHellTable();
    {
        CInputHold hold;
        m_ui.showScoreSheet();
    }
    m_handOver = 0;
    if (!Running())
        return;
    int32_t hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    const int winner = OhHellGameWinner(totals, m_engine.GetCardsPerHand(), m_rules.endingCards);
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    f.m_dealer = OhHellNextDealer(f.m_dealer);
    StartHand();
}

void COhHellTable::EndOfGame(int winner)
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
    if (f.m_gameKind != kGameOhHell)
        return;
    if (again)
        NextOhHellGame();
    else
        EndOhHellGame();
}

// --- Drawing ---

void COhHellTable::DrawOhHellTable()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayerCount() == 0)
        return;
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    for (int s = 0; s < 4; ++s) {
        // At the hand's end every seat shows what it was dealt, face up.
        const int saved = f.m_faceUp[s];
        if (m_handOver)
            f.m_faceUp[s] = 1;
        f.DrawHand(*m_engine.GetPlayer(s), s, m_handOver != 0);
        f.m_faceUp[s] = saved;
    }
    DrawOhHellTrick();
    DrawOhHellSeatPanels();
    f.Surface().BlitToWindow();
}

void COhHellTable::DrawOhHellSeatPanels()
{
    for (int s = 0; s < 4; ++s)
        DrawOhHellSeatPanel(s);
}

void COhHellTable::DrawOhHellSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || m_engine.GetPlayerCount() == 0)
        return;
    const int W = f.Scale().cardW;
    QRect box;
    switch (seat) {
    case 0:
        box = QRect(QPoint(f.S(200), f.S(280)), QPoint(f.S(440), f.S(325)));
        break;
    case 1:
        box = QRect(QPoint(W + f.S(20), f.S(195)), QPoint(W + f.S(170), f.S(255)));
        break;
    case 2:
        box = QRect(QPoint(f.S(200), f.S(90)), QPoint(f.S(440), f.S(131)));
        break;
    default:
        box = QRect(QPoint(f.S(410), f.S(195)), QPoint(f.S(552), f.S(255)));
        break;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(18)));
    const int bid = m_engine.GetBid(seat);
    const QString lines[2] = {
        SeatName(seat),
        bid >= 0 ? QStringLiteral("Bid: %1   Taken: %2").arg(bid).arg(m_engine.GetTricks(seat))
                 : QString()};
    const int nameY = f.S(seat == 0 ? 280 : seat == 2 ? 90 : 215);
    const int lineY[2] = {nameY, f.S(seat == 0 ? 300 : seat == 2 ? 110 : 235)};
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
        places[i] = QRect(QPoint(x, lineY[i]), size);
        drawn |= places[i];
    }
    const QRect cleared = box | m_panelText[seat];
    f.Surface().FillRect(cleared, g_backColor);
    for (int i = 0; i < 2; ++i)
        if (!lines[i].isEmpty())
            f.Surface().DrawText(places[i].x(), places[i].y(), lines[i], font, g_textColor);
    m_panelText[seat] = drawn;
    f.AddDirtyRect(cleared | drawn);
}

void COhHellTable::DrawOhHellTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayerCount() == 0)
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const QRect area(QPoint(f.S(251), f.S(131)), QPoint(f.S(319) + W, f.S(199) + H));
    f.Surface().FillRect(area, QColor(0, 0, 0));
    f.Surface().FillRect(area.adjusted(1, 1, -1, -1), QColor(192, 192, 192));
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(15)));
    const int textY = f.S(170) + H + f.S(10);
    const int trump = m_engine.GetTrump();
    if (trump < 0) {
        f.Surface().DrawText(f.S(280), textY, QStringLiteral("No Trump"), font, Qt::black);
    } else {
        f.Surface().DrawText(f.S(280), textY, QStringLiteral("Trump:"), font, Qt::black);
        // The suit's symbol in a 12-pixel square: red for diamonds and hearts.
        static const char16_t kSymbols[4] = {u'\u2663', u'\u2666', u'\u2660', u'\u2665'};
        QFont symbol(QStringLiteral("DejaVu Sans"));
        symbol.setPixelSize(12);
        const QColor colour = trump == 1 || trump == 3 ? QColor(255, 0, 0) : QColor(0, 0, 0);
        f.Surface().DrawTextInRect(QRect(f.S(330), f.S(172) + H + f.S(10), 12, 12), Qt::AlignCenter,
                                   QString(QChar(kSymbols[trump])), symbol, colour);
    }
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

bool COhHellTable::SaveOhHellGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (f.m_gameKind != kGameOhHell || f.m_coordinator || f.m_guest || g_busy > 0 ||
        !(f.m_pickMode || m_humanBidding))
        return false;
    WriteSavedGameHeader(out, kGameOhHell);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    for (int32_t v : {m_handOver, m_rules.startingCards, m_rules.endingCards, m_rules.zeroOptions})
        out.PutInt32(v);
    return true;
}

bool COhHellTable::ResumeOhHellGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    const std::string_view magic = SavedGameMagic(kGameOhHell);
    if (file.size() < magic.size() || std::memcmp(file.data(), magic.data(), magic.size()) != 0) {
        m_ui.message(QStringLiteral("That file is not a saved game of oh hell."));
        return false;
    }
    CBlockReader in(file);
    if (!ReadSavedGameHeader(in, kGameOhHell))
        return false;
    COhHellEngine engine(theDeck(), theRandom());
    if (!engine.Load(in))
        return false;
    CommonTableBlock common;
    if (!ReadCommonBlock(in, common))
        return false;
    const int32_t handOver = in.Int32();
    COhHellRules rules;
    rules.startingCards = in.Int32();
    rules.endingCards = in.Int32();
    rules.zeroOptions = in.Int32();
    if (!in.Ok() || !in.AtEnd())
        return false;
    // The table's copy of the rules is the engine's own, written twice.
    if ((handOver != 0 && handOver != 1) || rules.startingCards < 1 ||
        rules.startingCards > kOhHellMaxCards || rules.endingCards < 1 ||
        rules.endingCards > kOhHellMaxCards || (rules.zeroOptions != 0 && rules.zeroOptions != 1) ||
        !(rules == engine.GetRules()))
        return false;

    // The phase it was saved in must be one the table can continue.
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    const int n = engine.GetCardsPerHand();
    if (common.passMode || common.pickupMode || common.leader != engine.GetLeader() ||
        common.dealer != engine.GetDealer() || common.bidCount < 0 || common.bidCount > 4 ||
        common.trickCount != engine.CardsOnTrick())
        return false;
    if (common.bidCount < 4) {
        // Bidding: the seats from the dealer's left have bid, nobody has played.
        if (common.pickMode || common.trickCount != 0 ||
            common.leader != OhHellFirstBidder(common.dealer) ||
            common.currentSeat != OhHellBidder(common.dealer, common.bidCount))
            return false;
        for (int i = 0; i < 4; ++i) {
            const int s = OhHellBidder(common.dealer, i);
            if ((engine.GetBid(s) >= 0) != (i < common.bidCount) || engine.GetTricks(s) != 0 ||
                engine.GetPlayer(s)->GetCardCount() != n)
                return false;
        }
    } else {
        for (int s = 0; s < 4; ++s)
            if (engine.GetBid(s) < 0)
                return false;
        if (common.trickCount > 3 ||
            common.currentSeat != (engine.GetLeader() + common.trickCount) % 4 ||
            engine.GetPlayer(common.currentSeat)->GetCardCount() == 0 ||
            (common.pickMode && common.currentSeat != 0))
            return false;
    }

    if (!OhHellSaveConsistent(engine, common))
        return false;

    // Whole and consistent: take it over.
    m_engine = engine;
    m_rules = rules;
    m_turned = m_engine.GetTurnedCard();
    m_handOver = 0;
    m_humanBidding = false;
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
    DrawOhHellTable();
    if (f.m_bidCount < 4) {
        OhHellBidding();
        return true;
    }
    if (pick) {
        // Laid out again for this display size.
        f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
        f.m_handLayout = f.LayoutHand(0, f.m_handCount);
        f.SetStatusMessage(QStringLiteral("Select a card to play."));
        f.m_pickMode = true;
        OhHellAutoMouse();
        return true;
    }
    OhHellPlayTricks();
    return true;
}
