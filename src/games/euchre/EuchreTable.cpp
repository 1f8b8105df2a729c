#include "games/euchre/EuchreTable.h"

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
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/euchre/EuchreDialogs.h"
#include "games/euchre/EuchreRemotePlayer.h"
#include "games/euchre/EuchreSaveCheck.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kEuchreKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Euchre");

// Trick spots and the turned card in table coordinates.
constexpr int kTrickX[4] = {285, 265, 285, 305};
constexpr int kTrickY[4] = {175, 155, 135, 155};
constexpr int kTurnedX = 285;
constexpr int kTurnedY = 155;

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

int FirstRoundPhrase(EuchreFirstRoundBid kind)
{
    switch (kind) {
    case EuchreFirstRoundBid::kTakeUp:
        return PHRASE_TAKE_UP;
    case EuchreFirstRoundBid::kAssist:
        return PHRASE_ASSIST;
    default:
        return PHRASE_ORDER_UP;
    }
}

QString FirstRoundQuestion(EuchreFirstRoundBid kind)
{
    switch (kind) {
    case EuchreFirstRoundBid::kTakeUp:
        return QStringLiteral("Do you take it up?");
    case EuchreFirstRoundBid::kAssist:
        return QStringLiteral("Do you assist?");
    default:
        return QStringLiteral("Do you order it up?");
    }
}

} // namespace

EuchreRules ReadEuchreRules()
{
    EuchreRules r;
    auto read = [](const char* name, int32_t def) {
        return static_cast<int32_t>(
            ReadRegDword(kEuchreKey, QString::fromLatin1(name), static_cast<uint32_t>(def)));
    };
    r.teamPlay = read("TeamPlay", 1);
    r.winningScore = read("WinningScore", EuchreRules::kDefaultWinningScore);
    r.deckSize = read("DeckSize", 32);
    r.Normalise();
    return r;
}

void WriteEuchreRules(const EuchreRules& r)
{
    auto write = [](const char* name, int32_t v) {
        WriteRegDword(kEuchreKey, QString::fromLatin1(name), static_cast<uint32_t>(v));
    };
    write("TeamPlay", r.teamPlay);
    write("WinningScore", r.winningScore);
    write("DeckSize", r.deckSize);
}

CEuchreTable::CEuchreTable(CMainFrame& frame) : CGameTable(frame), m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

void CEuchreTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameEuchre, 2, 1);
    m_ui.askBid = [](const QString& text) {
        return ShowMessageBox(text, MB_YESNO | MB_DEFBUTTON2);
    };
    m_ui.chooseTrump = [f](int excluded) {
        CEuchreSuitDlg dlg(excluded, f);
        return dlg.exec() == IDOK ? dlg.GetSuit() : -1;
    };
    m_ui.chooseCharacters = [f](const QString& title, int count, int excluded, int chosen[3]) {
        const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, -1);
        if (!loaded.ok) {
            ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
            FreeCharacterPictures(g_pictures);
            return false;
        }
        COpponentsDlg dlg(kGameEuchre, f, title, count, count, excluded);
        const bool ok = dlg.exec() == QDialog::Accepted;
        if (ok)
            dlg.GetChosen(chosen[0], chosen[1], chosen[2]);
        FreeCharacterPictures(g_pictures);
        return ok;
    };
    m_ui.showScoreSheet = [this, f] {
        f->QueueVoicePeek();
        HoldVoices();
        CEuchreScoreDlg dlg(f, m_engine, f);
        f->QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const EuchreRules& rules) {
        CEuchreRulesDlg dlg(f, rules, true);
        dlg.exec();
    };
}

bool CEuchreTable::Running() const
{
    return Frame().m_gameKind == kGameEuchre && !WaitsAborted();
}

QString CEuchreTable::SeatName(int seat) const
{
    const CPlayer* p = m_engine.GetPlayer(seat);
    return p ? QString::fromStdString(p->GetName()) : QString();
}

bool CEuchreTable::NetworkFailed(int type)
{
    Frame().HandleNetworkError(type);
    // The handler ends the game; make sure of it whatever it decided.
    EndEuchreGame();
    return true;
}

// --- Rules ---

void CEuchreTable::ChangeEuchreRules()
{
    m_rules = ReadEuchreRules();
    CEuchreRulesDlg dlg(&Frame(), m_rules, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WriteEuchreRules(m_rules);
}

// --- Start ---

bool CEuchreTable::ChooseSeats(SeatRecord seats[4])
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
    auto remote = [&](int s) { return f.m_coordinator && f.m_remoteSeat[s]; };
    auto ask = [&](const QString& title, int count, int excluded, int chosen[3]) {
        f.SetStatusMessage(title + QLatin1Char('.'));
        bool ok;
        {
            CInputHold hold;
            ok = m_ui.chooseCharacters(title, count, excluded, chosen);
        }
        f.SetStatusMessage(QString());
        return ok;
    };
    auto seatCharacter = [&](int s, int c) {
        seats[s].name = IsValidCharacter(c) ? g_characters[c].name : "";
        seats[s].playerId = c;
        seats[s].character = c;
    };
    // The seats a computer character fills, in the order the selection fills them.
    std::vector<int> free;
    int partner = -1;
    if (m_rules.teamPlay) {
        if (!remote(2)) {
            int chosen[3] = {-1, -1, -1};
            if (!ask(QStringLiteral("Choose a partner"), 1, -1, chosen))
                return false;
            partner = chosen[0];
            seatCharacter(2, partner);
        }
        for (int s : {1, 3})
            if (!remote(s))
                free.push_back(s);
    } else {
        for (int s = 1; s < 4; ++s)
            if (!remote(s))
                free.push_back(s);
    }
    if (!free.empty()) {
        int chosen[3] = {-1, -1, -1};
        const int n = static_cast<int>(free.size());
        if (!ask(QStringLiteral("Choose your %1 opponents").arg(n), n, partner, chosen))
            return false;
        for (int i = 0; i < n; ++i)
            seatCharacter(free[static_cast<size_t>(i)], chosen[i]);
    }
    for (int s = 1; s < 4; ++s)
        if (remote(s))
            seats[s] = f.m_seats[s];
    if (f.m_coordinator) {
        g_coordinatorSession.SendGameSelected(kGameEuchre);
        g_coordinatorSession.SendRules(MSG_EUCHRE_RULES,
                                       {m_rules.winningScore, m_rules.teamPlay, m_rules.deckSize});
        f.SetStatusMessage(QStringLiteral("Sending player information."));
        g_coordinatorSession.SendSeating(seats, false);
    }
    return true;
}

bool CEuchreTable::StartTable(const SeatRecord seats[4])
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
    f.setWindowTitle(QStringLiteral("Vantrell - Euchre"));
    f.SetGameKind(kGameEuchre);
    f.RestartMusic();
    for (int s = 1; s < 4; ++s)
        m_ui.createBalloon(s, seats[s].character);
    return true;
}

void CEuchreTable::NewEuchreGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    if (f.m_guest) {
        CEuchreRemotePlayer reader(g_remotePlayer.GetQueue());
        EuchreRules r;
        const int got = reader.ReceiveRules(&r.winningScore, &r.teamPlay, &r.deckSize);
        if (got != 0) {
            NetworkFailed(got);
            return;
        }
        r.Normalise();
        m_rules = r;
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    } else {
        m_rules = ReadEuchreRules();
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

    m_engine.SetupPlayers(seats);
    m_rules.ApplyTo(m_engine);
    f.m_euchreDisplayTrump = f.m_euchreDisplaySameColor = -1;
    m_turnedUp = 1;
    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    if (!DealStep())
        return;
    StartBidding();
}

void CEuchreTable::NextEuchreGame()
{
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showAll = 0;
    f.RestartMusic();
    m_engine.ResetTotals();
    m_turnedUp = 1;
    NextDeal();
}

void CEuchreTable::NextDeal()
{
    CMainFrame& f = Frame();
    f.m_dealer = EuchreNextDealer(f.m_dealer);
    f.m_euchreDisplayTrump = f.m_euchreDisplaySameColor = -1;
    m_turnedUp = 1;
    if (!DealStep())
        return;
    StartBidding();
}

bool CEuchreTable::DealStep()
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.StartHand(f.m_dealer);
        CCard turned;
        const int got = g_remotePlayer.ReceiveCard(&turned);
        if (got != 0)
            return !NetworkFailed(got);
        if (!m_engine.IsInDeck(turned))
            return !NetworkFailed(MSG_BAD_FRAME);
        m_engine.SetTurnedCard(turned);
    } else {
        m_engine.Deal(f.m_dealer);
        if (f.m_coordinator)
            g_coordinatorSession.SendCard(0, m_engine.GetTurnedCard(), -1, true);
    }
    f.SetDealerText(SeatName(f.m_dealer));
    if (f.m_coordinator) {
        f.SetStatusMessage(QStringLiteral("Sending player information."));
        for (int s = 0; s < 4; ++s)
            g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
    } else if (f.m_guest) {
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        // Five cards of the deck each, never one card in two places.
        bool used[52] = {};
        bool got[4] = {};
        used[m_engine.GetTurnedCard().Index()] = true;
        for (int i = 0; i < 4; ++i) {
            int hand[52];
            const int seat = g_remotePlayer.ReceiveHand(hand);
            if (seat < 0)
                return !NetworkFailed(-seat);
            int count = 0;
            bool ok = seat < 4 && !got[seat];
            for (int c = 0; ok && c < 52; ++c) {
                if (hand[c] == 0)
                    continue;
                ok = hand[c] == 1 && m_engine.IsInDeck(CCard::FromIndex(c)) && !used[c];
                used[c] = true;
                ++count;
            }
            if (!ok || count != 5)
                return !NetworkFailed(MSG_BAD_FRAME);
            got[seat] = true;
            m_engine.SetHand(seat, hand);
        }
        f.SetStatusMessage(QString());
    }
    return Running();
}

void CEuchreTable::StartBidding()
{
    CMainFrame& f = Frame();
    DrawEuchreTable();
    f.m_currentSeat = f.m_leader = (f.m_dealer + 1) % 4;
    f.m_bidCount = 0;
    EuchreBidRound1();
}

void CEuchreTable::EndEuchreGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameEuchre)
        return;
    m_ui.deleteBalloons();
    FreeCharacterPictures(g_pictures);
    f.SetDealerText(QString());
    f.SetStatusMessage(QString());
    m_engine.FreePlayers();
    f.m_pickMode = false;
    f.m_passMode = false;
    f.m_waitRemoteBid = false;
    f.m_waitRemotePlay = false;
    f.m_pPassHand = nullptr;
    f.m_euchreDisplayTrump = f.m_euchreDisplaySameColor = -1;
    m_turnedUp = 0;
    m_showAll = 0;
    f.PassButton()->hide();
    f.ReturnToTitleScreen();
    if (f.m_guest)
        PostNetJoined(&f);
}

// --- Bidding ---

bool CEuchreTable::ValidBid(int bid, int suit, bool secondRound) const
{
    if (bid == kEuchrePass)
        return true;
    if (bid != kEuchreMake && !(bid == kEuchreAlone && m_engine.GetTeamPlay()))
        return false;
    return !secondRound || (suit >= 0 && suit < 4 && suit != m_engine.GetTurnedCard().suit);
}

void CEuchreTable::RecordBid(int seat, int bid, int suit, bool secondRound)
{
    if (bid > kEuchrePass)
        EuchreApplyBid(m_engine, seat, bid, secondRound ? suit : -1, Frame().m_bidCount);
}

bool CEuchreTable::AnnounceBid(int seat, int bid, int suit, bool secondRound)
{
    CMainFrame& f = Frame();
    const int character = m_engine.GetPlayer(seat)->GetCharacter();
    if (bid > kEuchrePass) {
        const int event = secondRound ? TrumpPhrase(suit)
                                      : FirstRoundPhrase(EuchreFirstRoundBidKind(m_engine, seat));
        m_ui.say(seat, character, event, 3, true);
        if (bid == kEuchreAlone) {
            // A remote seat's lone bid gets a fixed pause, a local one the reading delay.
            if (!WaitMilliseconds(f.m_remoteSeat[seat] ? 3000 : f.m_readDelay))
                return false;
            m_ui.say(seat, character, PHRASE_GO_ALONE, 3, true);
        }
    } else {
        m_ui.say(seat, character, PHRASE_PASS, 3, true);
    }
    return WaitMilliseconds(f.m_readDelay) && Running();
}

bool CEuchreTable::AskHumanBid(int bidsMade, int& bid, int& suit)
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
        const int got = g_remotePlayer.ReceiveTurn();
        if (got != 0)
            return !NetworkFailed(got);
        f.SetStatusMessage(QString());
    }
    const bool second = EuchreInSecondRound(bidsMade);
    bid = kEuchrePass;
    suit = -1;
    {
        CInputHold hold;
        bool made;
        if (second) {
            suit = m_ui.chooseTrump(m_engine.GetTurnedCard().suit);
            made = ValidBid(kEuchreMake, suit, true);
            if (!made)
                suit = -1;
        } else {
            made = m_ui.askBid(FirstRoundQuestion(EuchreFirstRoundBidKind(m_engine, 0))) == IDYES;
        }
        if (made) {
            bid = kEuchreMake;
            if (m_engine.GetTeamPlay() &&
                m_ui.askBid(QStringLiteral("Do you want to play alone?")) == IDYES)
                bid = kEuchreAlone;
        }
    }
    if (!Running())
        return false;
    RecordBid(0, bid, suit, second);
    if (f.m_coordinator)
        g_coordinatorSession.SendChoice(0, bid, suit, false);
    else if (f.m_guest)
        g_guestSession.SendChoice(bid, suit);
    return true;
}

void CEuchreTable::EuchreBidRound1()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (m_engine.GetMaker() >= 0 || EuchreInSecondRound(f.m_bidCount)) {
            for (int s = 1; s < 4; ++s)
                m_ui.hideBalloon(s);
            f.SetStatusMessage(QString());
            EuchreBidRound2();
            return;
        }
        const int s = f.m_currentSeat;
        if (s != 0) {
            int bid = kEuchrePass, suit = -1;
            if (f.m_guest) {
                f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(s) +
                                   QStringLiteral(" to bid."));
                const int got = g_remotePlayer.ReceiveChoicePair(&bid, &suit);
                if (got != 0) {
                    NetworkFailed(got);
                    return;
                }
                if (!ValidBid(bid, -1, false)) {
                    NetworkFailed(MSG_BAD_FRAME);
                    return;
                }
                suit = -1;
                RecordBid(s, bid, suit, false);
            } else if (f.m_coordinator && f.m_remoteSeat[s]) {
                f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(s) +
                                   QStringLiteral(" to bid."));
                f.m_waitRemoteBid = true;
                g_coordinatorSession.SendBidTurn(s);
                return;
            } else {
                if (m_engine.DecideOrderUp(s))
                    bid = m_engine.IsAlone() ? kEuchreAlone : kEuchreMake;
                if (f.m_coordinator)
                    g_coordinatorSession.SendChoice(s, bid, -1, false);
            }
            ++f.m_bidCount;
            if (!AnnounceBid(s, bid, -1, false))
                return;
        } else {
            int bid, suit;
            if (!AskHumanBid(f.m_bidCount, bid, suit))
                return;
            ++f.m_bidCount;
        }
        f.m_currentSeat = (s + 1) % 4;
        DrawEuchreSeatPanel(s);
        f.FlushDirtyRects();
    }
}

void CEuchreTable::EuchreBidRound2()
{
    CMainFrame& f = Frame();
    while (Running() && !EuchreBiddingOver(m_engine, f.m_bidCount)) {
        const int s = f.m_currentSeat;
        if (s != 0) {
            int bid = kEuchrePass, suit = -1;
            f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(s) +
                               QStringLiteral(" to bid."));
            if (f.m_guest) {
                const int got = g_remotePlayer.ReceiveChoicePair(&bid, &suit);
                if (got != 0) {
                    NetworkFailed(got);
                    return;
                }
                if (!ValidBid(bid, suit, true)) {
                    NetworkFailed(MSG_BAD_FRAME);
                    return;
                }
                RecordBid(s, bid, suit, true);
            } else if (f.m_coordinator && f.m_remoteSeat[s]) {
                f.m_waitRemoteBid = true;
                g_coordinatorSession.SendBidTurn(s);
                return;
            } else {
                suit = m_engine.DecideTrump(s);
                if (suit >= 0)
                    bid = m_engine.IsAlone() ? kEuchreAlone : kEuchreMake;
                if (f.m_coordinator)
                    g_coordinatorSession.SendChoice(s, bid, suit, false);
            }
            ++f.m_bidCount;
            if (!AnnounceBid(s, bid, suit, true))
                return;
        } else {
            int bid, suit;
            if (!AskHumanBid(f.m_bidCount, bid, suit))
                return;
            ++f.m_bidCount;
        }
        f.m_currentSeat = (s + 1) % 4;
    }
    if (!Running())
        return;
    for (int s = 1; s < 4; ++s)
        m_ui.hideBalloon(s);
    f.SetStatusMessage(QString());
    if (EuchrePassedOut(m_engine, f.m_bidCount)) {
        PassedOut();
        return;
    }
    StartPlay();
}

void CEuchreTable::PassedOut()
{
    m_showAll = 1;
    DrawEuchreTable();
    m_showAll = 0;
    {
        CInputHold hold;
        m_ui.message(QStringLiteral("Passed out"));
    }
    if (!Running())
        return;
    NextDeal();
}

void CEuchreTable::OnEuchreRemoteBid(int seat, int bid, int suit)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameEuchre || !f.m_coordinator || !f.m_waitRemoteBid || seat < 1 ||
        seat > 3 || seat != f.m_currentSeat || !f.m_remoteSeat[seat])
        return;
    const bool second = EuchreInSecondRound(f.m_bidCount);
    // A bid that cannot stand is refused; the table keeps waiting for a real one.
    if (!ValidBid(bid, suit, second))
        return;
    if (bid == kEuchrePass || !second)
        suit = -1;
    f.m_waitRemoteBid = false;
    RecordBid(seat, bid, suit, second);
    g_coordinatorSession.SendChoice(seat, bid, suit, false);
    ++f.m_bidCount;
    if (!AnnounceBid(seat, bid, suit, second))
        return;
    f.m_currentSeat = (seat + 1) % 4;
    if (second) {
        EuchreBidRound2();
        return;
    }
    DrawEuchreSeatPanel(seat);
    f.FlushDirtyRects();
    EuchreBidRound1();
}

// --- The dealer's swap and the start of play ---

void CEuchreTable::StartPlay()
{
    CMainFrame& f = Frame();
    const int leader = EuchreFirstLeader(m_engine);
    f.m_trickCount = 0;
    m_engine.StartTrick(leader);
    f.m_leader = leader;
    f.m_currentSeat = leader;
    f.m_euchreDisplayTrump = m_engine.GetTrump();
    f.m_euchreDisplaySameColor = m_engine.GetSameColorSuit();
    if (!m_engine.IsSittingOut(0)) {
        f.DrawHand(*m_engine.GetPlayer(0), 0, false);
        f.FlushDirtyRects();
    }
    if (!EuchreDealerSwaps(m_engine, f.m_bidCount)) {
        BeginTricks();
        return;
    }
    const int dealer = f.m_dealer;
    // The swap is the dealer's move: the remote-move gate and a saved game see its seat.
    f.m_currentSeat = dealer;
    if (dealer == 0) {
        if (f.m_guest) {
            f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
            const int got = g_remotePlayer.ReceiveTurn();
            if (got != 0) {
                NetworkFailed(got);
                return;
            }
        }
        f.SetStatusMessage(QStringLiteral("Choose card to swap with flipped card."));
        f.BeginPassSelection(m_engine.GetPlayer(0));
        return;
    }
    f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(dealer) +
                       QStringLiteral(" to swap cards."));
    CCard discard;
    if (f.m_guest) {
        const int got = g_remotePlayer.ReceiveCard(&discard);
        if (got != 0) {
            NetworkFailed(got);
            return;
        }
        if (!m_engine.GetPlayer(dealer)->HasCard(discard)) {
            NetworkFailed(MSG_BAD_FRAME);
            return;
        }
    } else if (f.m_coordinator && f.m_remoteSeat[dealer]) {
        g_coordinatorSession.SendGo(dealer);
        f.m_waitRemotePlay = true;
        return;
    } else {
        discard = m_engine.ChooseDiscard(dealer);
        if (f.m_coordinator)
            g_coordinatorSession.SendCard(dealer, discard, -1, false);
    }
    FinishSwap(discard);
    BeginTricks();
}

void CEuchreTable::FinishSwap(CCard discard)
{
    CMainFrame& f = Frame();
    const int dealer = f.m_dealer;
    const CCard turned = m_engine.GetTurnedCard();
    m_turnedUp = 0;
    DrawEuchreTrick();
    f.FlushDirtyRects();
    const HandLayout to = f.LayoutHand(dealer, m_engine.GetPlayer(dealer)->GetCardCount());
    f.AnimateCardFace(f.S(kTurnedX), f.S(kTurnedY), to.right - f.Scale().cardW,
                      to.bottom - f.Scale().cardH, turned, false);
    m_engine.DealerSwap(dealer, discard);
    f.DrawHand(*m_engine.GetPlayer(dealer), dealer, false);
    f.FlushDirtyRects();
}

void CEuchreTable::BeginTricks()
{
    CMainFrame& f = Frame();
    if (!Running())
        return;
    m_turnedUp = 0;
    f.m_currentSeat = f.m_leader;
    f.SetStatusMessage(QString());
    if (m_engine.IsAlone()) {
        DrawEuchreTable();
    } else {
        DrawEuchreTrick();
        f.FlushDirtyRects();
    }
    EuchrePlayTricks();
}

void CEuchreTable::OnEuchrePassButton()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameEuchre || !m_turnedUp || f.m_dealer != 0 || m_engine.GetMaker() < 0 ||
        m_engine.IsPickedUp())
        return;
    const CPlayer* human = m_engine.GetPlayer(0);
    CCard discard;
    for (int k = 0; k < human->GetCardCount() && k < 13; ++k)
        if (f.m_selected[k])
            discard = HumanCardAt(k);
    if (!human->HasCard(discard)) {
        // The frame only enables the button with a card raised; stay in the selection.
        f.BeginPassSelection(m_engine.GetPlayer(0));
        return;
    }
    f.m_passMode = false;
    f.m_pPassHand = nullptr;
    for (int& s : f.m_selected)
        s = 0;
    f.m_selectedCount = 0;
    f.SetStatusMessage(QString());
    m_turnedUp = 0;
    m_engine.DealerSwap(0, discard);
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, discard, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(discard, -1);
    f.m_currentSeat = f.m_leader;
    DrawEuchreTable();
    EuchrePlayTricks();
}

// --- Tricks ---

void CEuchreTable::EuchrePlayTricks()
{
    CMainFrame& f = Frame();
    while (Running()) {
        if (f.m_trickCount >= EuchreTrickSize(m_engine)) {
            f.SetStatusMessage(QString());
            f.m_trickCount = 0;
            const CCard best = m_engine.WinningCard();
            const int winner = m_engine.TrickWinner();
            DrawEuchreSeatPanels();
            f.FlushDirtyRects();
            f.m_currentSeat = winner;
            if (winner != 0) {
                const int event = m_engine.IsRightBower(best)  ? PHRASE_RIGHT_BOWER
                                  : m_engine.IsLeftBower(best) ? PHRASE_LEFT_BOWER
                                                               : PHRASE_TRICK_WON;
                m_ui.say(winner, m_engine.GetPlayer(winner)->GetCharacter(), event, 0, true);
            }
            {
                CInputHold hold;
                m_ui.notice(SeatName(winner) + QStringLiteral(" won the trick."));
            }
            if (winner != 0)
                m_ui.hideBalloon(winner);
            if (!Running())
                return;
            if (EuchreHandOver(m_engine, winner)) {
                EndOfHand();
                return;
            }
            m_engine.StartTrick(winner);
            f.m_leader = winner;
            DrawEuchreTrick();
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
            EuchreAutoMouse();
            f.m_pickMode = true;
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
            if (!m_engine.PlayCard(seat, card)) {
                NetworkFailed(MSG_BAD_FRAME);
                return;
            }
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            g_coordinatorSession.SendGo(seat);
            f.m_waitRemotePlay = true;
            return;
        } else {
            const bool leading = f.m_trickCount == 0;
            card = leading ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
            if (card.IsEmpty()) {
                if (leading) {
                    CInputHold hold;
                    m_ui.message(QStringLiteral("ERROR: No card chosen!"));
                }
                // The trick still needs a card from this seat: its first legal one.
                const CPlayer* p = m_engine.GetPlayer(seat);
                for (int i = 0; i < 52 && card.IsEmpty(); ++i)
                    if (p->HasCard(CCard::FromIndex(i)) &&
                        m_engine.IsLegalPlay(seat, CCard::FromIndex(i)) &&
                        m_engine.PlayCard(seat, CCard::FromIndex(i)))
                        card = CCard::FromIndex(i);
                if (card.IsEmpty())
                    return;
            }
            if (f.m_coordinator)
                g_coordinatorSession.SendCard(seat, card, -1, false);
        }
        FlyFromSeat(seat, card);
    }
}

void CEuchreTable::FlyFromSeat(int seat, CCard card)
{
    CMainFrame& f = Frame();
    const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
    AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
}

void CEuchreTable::AfterCard(int seat, double fromX, double fromY, CCard card)
{
    CMainFrame& f = Frame();
    f.DrawHand(*m_engine.GetPlayer(seat), seat, false);
    f.FlushDirtyRects();
    f.AnimateCardFace(fromX, fromY, f.S(kTrickX[seat]), f.S(kTrickY[seat]), card, false);
    DrawEuchreTrick();
    f.FlushDirtyRects();
    ++f.m_trickCount;
    f.m_currentSeat = EuchreNextSeat(m_engine, seat);
}

CCard CEuchreTable::HumanCardAt(int k) const
{
    const CMainFrame& f = Frame();
    const CPlayer* p = m_engine.GetPlayer(0);
    if (!p || k < 0 || k >= p->GetCardCount())
        return kEmptyCard;
    const std::vector<CCard> order =
        HandDisplayOrder(HandOrder::Euchre, f.m_euchreDisplayTrump, f.m_euchreDisplaySameColor);
    int seen = 0;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if (p->HasCard(*it) && seen++ == k)
            return *it;
    return kEmptyCard;
}

bool CEuchreTable::IsEuchreCardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGameEuchre || !f.m_pickMode)
        return false;
    const CCard card = HumanCardAt(k);
    return !card.IsEmpty() && m_engine.IsLegalPlay(0, card);
}

void CEuchreTable::OnEuchreCardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsEuchreCardPlayable(k) || f.m_currentSeat != 0)
        return;
    const CCard card = HumanCardAt(k);
    const int countBefore = m_engine.GetPlayer(0)->GetCardCount();
    if (!m_engine.PlayCard(0, card))
        return;
    f.m_pickMode = false;
    f.SetStatusMessage(QString());
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    const double x = f.m_handLayout.left + f.m_handLayout.stepX * (countBefore - k - 1);
    AfterCard(0, x, f.m_handLayout.top, card);
    EuchrePlayTricks();
}

void CEuchreTable::OnEuchreRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameEuchre || !f.m_coordinator || !f.m_waitRemotePlay || seat < 1 ||
        seat > 3 || seat != f.m_currentSeat || !f.m_remoteSeat[seat])
        return;
    if (m_turnedUp) {
        // The dealer's discard: any card it holds.
        if (seat != f.m_dealer || !m_engine.GetPlayer(seat)->HasCard(card))
            return;
        f.m_waitRemotePlay = false;
        FinishSwap(card);
        g_coordinatorSession.SendCard(seat, card, -1, false);
        BeginTricks();
        return;
    }
    if (!m_engine.IsLegalPlay(seat, card))
        return;
    f.m_waitRemotePlay = false;
    if (!m_engine.PlayCard(seat, card))
        return;
    g_coordinatorSession.SendCard(seat, card, -1, false);
    FlyFromSeat(seat, card);
    EuchrePlayTricks();
}

void CEuchreTable::OnEuchreSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameEuchre || seat < 1 || seat > 3)
        return;
    f.m_remoteSeat[seat] = false;
    if (seat != f.m_currentSeat)
        return;
    // The computer plays the seat from where it stood.
    if (f.m_waitRemotePlay && m_turnedUp && seat == f.m_dealer) {
        f.m_waitRemotePlay = false;
        const CCard discard = m_engine.ChooseDiscard(seat);
        if (f.m_coordinator)
            g_coordinatorSession.SendCard(seat, discard, -1, false);
        FinishSwap(discard);
        BeginTricks();
        return;
    }
    if (f.m_waitRemoteBid) {
        f.m_waitRemoteBid = false;
        if (EuchreInSecondRound(f.m_bidCount))
            EuchreBidRound2();
        else
            EuchreBidRound1();
        return;
    }
    if (f.m_waitRemotePlay) {
        f.m_waitRemotePlay = false;
        EuchrePlayTricks();
    }
}

void CEuchreTable::EuchreAutoMouse()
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

void CEuchreTable::EndOfHand()
{
    m_engine.ScoreHand();
    m_showAll = 1;
    DrawEuchreTable();
    {
        CInputHold hold;
        m_ui.showScoreSheet();
    }
    m_showAll = 0;
    if (!Running())
        return;
    const int winner = EuchreGameWinner(m_engine);
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    NextDeal();
}

void CEuchreTable::EndOfGame(int winner)
{
    CMainFrame& f = Frame();
    const bool team = m_engine.GetTeamPlay() != 0;
    auto won = [&](int s) { return team ? s % 2 == winner : s == winner; };
    for (int s = 0; s < 4; ++s)
        if (won(s))
            m_ui.record(m_engine.GetPlayer(s)->GetPlayerId(), true);
    for (int s = 0; s < 4; ++s)
        if (!won(s))
            m_ui.record(m_engine.GetPlayer(s)->GetPlayerId(), false);
    const QString text =
        team ? QStringLiteral("%1 and %2 won the game.").arg(SeatName(winner), SeatName(winner + 2))
             : QStringLiteral("%1 won the game.").arg(SeatName(winner));
    f.SetStatusMessage(text);
    m_ui.stopMusic();
    bool again = false;
    {
        CInputHold hold;
        m_ui.endOfGameMedia(won(0));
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
    if (f.m_gameKind != kGameEuchre)
        return;
    if (again)
        NextEuchreGame();
    else
        EndEuchreGame();
}

// --- Drawing ---

void CEuchreTable::DrawAllHands()
{
    CMainFrame& f = Frame();
    for (int s = 0; s < 4; ++s) {
        // Everyone's dealt cards are shown at the end, also a lone maker's partner's.
        if (!m_showAll && m_engine.IsSittingOut(s))
            continue;
        const int saved = f.m_faceUp[s];
        if (m_showAll)
            f.m_faceUp[s] = 1;
        f.DrawHand(*m_engine.GetPlayer(s), s, m_showAll != 0);
        f.m_faceUp[s] = saved;
    }
}

void CEuchreTable::DrawEuchreTable()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayer(0) == nullptr)
        return;
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    DrawAllHands();
    DrawEuchreTrick();
    DrawEuchreSeatPanels();
    f.Surface().BlitToWindow();
}

void CEuchreTable::DrawEuchreTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.GetPlayer(0))
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    const QRect area(QPoint(f.S(251), f.S(131)), QPoint(f.S(319) + W, f.S(199) + H));
    f.Surface().FillRect(area, g_backColor);
    if (m_turnedUp) {
        const CCard turned = m_engine.GetTurnedCard();
        if (turned.IsValid())
            f.DrawCardFace(f.S(kTurnedX), f.S(kTurnedY), turned);
        f.AddDirtyRect(area);
        return;
    }
    const CCard* trick = m_engine.GetTrick();
    const int leader = m_engine.GetLeader();
    for (int i = 0; i < 4; ++i) {
        const int s = (leader + i) % 4;
        if (!trick[s].IsEmpty())
            f.DrawCardFace(f.S(kTrickX[s]), f.S(kTrickY[s]), trick[s]);
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(15);
    f.Surface().DrawText(f.S(280), f.S(170) + H + 10, QStringLiteral("Trump:"), font,
                         QColor(0, 0, 0));
    // The suit's sign in its colour, 12 pixels square.
    static const char16_t kSigns[4] = {u'\u2663', u'\u2666', u'\u2660', u'\u2665'};
    const int trump = m_engine.GetTrump();
    if (trump >= 0 && trump < 4) {
        QFont sign(font);
        sign.setPixelSize(12);
        const bool red = trump == kDiamonds || trump == kHearts;
        f.Surface().DrawTextInRect(QRect(f.S(330), f.S(182) + H, 12, 12), Qt::AlignCenter,
                                   QString(QChar(kSigns[trump])), sign,
                                   red ? QColor(255, 0, 0) : QColor(0, 0, 0));
    }
    f.AddDirtyRect(area);
}

void CEuchreTable::DrawEuchreSeatPanels()
{
    for (int s = 0; s < 4; ++s)
        DrawEuchreSeatPanel(s);
}

void CEuchreTable::DrawEuchreSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    const int W = f.Scale().cardW;
    QRect box;
    switch (seat) {
    case 0:
        box = QRect(QPoint(f.S(200), f.S(280)), QPoint(f.S(440), f.S(325)));
        break;
    case 1:
        box = QRect(QPoint(W + f.S(20), f.S(200)), QPoint(W + f.S(170), f.S(255)));
        break;
    case 2:
        box = QRect(QPoint(f.S(200), f.S(90)), QPoint(f.S(440), f.S(131)));
        break;
    default:
        box = QRect(QPoint(f.S(410), f.S(200)), QPoint(f.S(552), f.S(255)));
        break;
    }
    QFont font(QStringLiteral("Times New Roman"));
    font.setPixelSize(std::max(1, f.S(18)));
    QString lines[2] = {SeatName(seat), QString()};
    const int lineCount = m_engine.IsSittingOut(seat) ? 1 : 2;
    if (lineCount == 2)
        lines[1] = QStringLiteral("Tricks Taken: %1").arg(m_engine.GetTricks(seat));
    const int nameY = f.S(seat == 0 ? 280 : seat == 2 ? 90 : 215);
    const int lineY[2] = {nameY, nameY + f.S(20)};
    // A long name runs past the box; what was drawn last time is cleared too.
    QRect drawn;
    QRect places[2];
    for (int i = 0; i < lineCount; ++i) {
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
    for (int i = 0; i < lineCount; ++i)
        f.Surface().DrawText(places[i].x(), places[i].y(), lines[i], font, g_textColor);
    m_panelText[seat] = drawn;
    f.AddDirtyRect(cleared | drawn);
}

// --- Saved game ---

bool CEuchreTable::SaveEuchreGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (f.m_gameKind != kGameEuchre || f.m_coordinator || f.m_guest || g_busy > 0 ||
        !(f.m_pickMode || f.m_passMode))
        return false;
    WriteSavedGameHeader(out, kGameEuchre);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    for (int32_t v :
         {m_showAll, static_cast<int32_t>(m_rules.winningScore),
          static_cast<int32_t>(m_rules.teamPlay), m_turnedUp,
          static_cast<int32_t>(m_rules.deckSize), static_cast<int32_t>(f.m_euchreDisplayTrump),
          static_cast<int32_t>(f.m_euchreDisplaySameColor)})
        out.PutInt32(v);
    return true;
}

namespace {

// The phase a loaded hand stands in, when the table can go on from it.
enum class SavedPhase
{
    kNone,
    kBidding,
    kSwap,
    kTricks,
};

SavedPhase CheckSavedPhase(const CEuchreEngine& e, const CommonTableBlock& c, int turnedUp,
                           int displayTrump, int displaySame)
{
    if (c.pickMode && c.passMode)
        return SavedPhase::kNone;
    const int dealer = e.GetDealer();
    if (c.dealer != dealer)
        return SavedPhase::kNone;
    int tricksDone = 0;
    bool trickEmpty = true;
    for (int s = 0; s < 4; ++s) {
        tricksDone += e.GetTricks(s);
        trickEmpty = trickEmpty && e.GetTrick()[s].IsEmpty();
    }
    auto allHold = [&](int n) {
        for (int s = 0; s < 4; ++s)
            if (e.GetPlayer(s)->GetCardCount() != n)
                return false;
        return true;
    };
    const bool noDisplay = displayTrump == -1 && displaySame == -1;
    const bool trumpShown = displayTrump == e.GetTrump() && displaySame == e.GetSameColorSuit();

    if (e.GetMaker() < 0) {
        const bool ok = !c.pickMode && !c.passMode && turnedUp == 1 && c.bidCount >= 0 &&
                        c.bidCount < 8 && c.currentSeat == (dealer + 1 + c.bidCount) % 4 &&
                        c.leader == (dealer + 1) % 4 && allHold(5) && tricksDone == 0 &&
                        trickEmpty && !e.IsPickedUp() && noDisplay;
        return ok ? SavedPhase::kBidding : SavedPhase::kNone;
    }
    if (c.bidCount < 1 || c.bidCount > 8 || !trumpShown || c.leader != e.GetLeader())
        return SavedPhase::kNone;
    if (c.passMode) {
        int raised = 0;
        for (int k = 0; k < 13; ++k)
            raised += c.selected[k] ? 1 : 0;
        for (int k = 5; k < 13; ++k)
            if (c.selected[k])
                return SavedPhase::kNone;
        const bool ok = turnedUp == 1 && dealer == 0 && c.currentSeat == 0 &&
                        EuchreDealerSwaps(e, c.bidCount) && !e.IsPickedUp() && allHold(5) &&
                        tricksDone == 0 && trickEmpty && c.selectedCount == raised && raised <= 1 &&
                        e.GetLeader() == EuchreFirstLeader(e);
        return ok ? SavedPhase::kSwap : SavedPhase::kNone;
    }
    if (turnedUp != 0 || e.IsPickedUp() != EuchreDealerSwaps(e, c.bidCount) || tricksDone > 4)
        return SavedPhase::kNone;
    // The cards on the trick are those of the seats from the leader up to the one to play.
    if (c.trickCount < 0 || c.trickCount >= EuchreTrickSize(e) || e.IsSittingOut(e.GetLeader()))
        return SavedPhase::kNone;
    bool played[4] = {};
    int seat = e.GetLeader();
    for (int i = 0; i < c.trickCount; ++i) {
        played[seat] = true;
        seat = EuchreNextSeat(e, seat);
    }
    if (seat != c.currentSeat || (c.pickMode && seat != 0))
        return SavedPhase::kNone;
    for (int s = 0; s < 4; ++s) {
        const int held = e.GetPlayer(s)->GetCardCount();
        if (e.GetTrick()[s].IsValid() != played[s])
            return SavedPhase::kNone;
        if (e.IsSittingOut(s) ? held != 5 : held != 5 - tricksDone - (played[s] ? 1 : 0))
            return SavedPhase::kNone;
    }
    return SavedPhase::kTricks;
}

} // namespace

bool CEuchreTable::ResumeEuchreGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    CBlockReader in(file);
    if (!ReadSavedGameHeader(in, kGameEuchre))
        return false;
    // Loading prunes the shared deck; a file refused at any point puts it back exactly.
    const CDeck deckBefore = theDeck();
    auto refuse = [&deckBefore] {
        theDeck() = deckBefore;
        return false;
    };
    CEuchreEngine engine(theDeck(), theRandom());
    if (!engine.Load(in))
        return refuse();
    CommonTableBlock common;
    if (!ReadCommonBlock(in, common))
        return refuse();
    EuchreRules rules;
    const int32_t showAll = in.Int32();
    rules.winningScore = in.Int32();
    rules.teamPlay = in.Int32();
    const int32_t turnedUp = in.Int32();
    rules.deckSize = in.Int32();
    const int32_t displayTrump = in.Int32();
    const int32_t displaySame = in.Int32();
    if (!in.Ok() || !in.AtEnd())
        return refuse();
    auto flag = [](int32_t v) { return v == 0 || v == 1; };
    // The file's rules are the engine's own; one that says otherwise is damaged.
    if (!flag(showAll) || !flag(turnedUp) || !flag(rules.teamPlay) ||
        rules.winningScore != engine.GetWinningScore() || rules.teamPlay != engine.GetTeamPlay() ||
        rules.deckSize != engine.GetDeckSize())
        return refuse();
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return refuse();
    const SavedPhase phase = CheckSavedPhase(engine, common, turnedUp, displayTrump, displaySame);
    if (phase == SavedPhase::kNone || !EuchreSaveConsistent(engine, common))
        return refuse();

    // Whole and consistent: take it over.
    m_engine = engine;
    m_rules = rules;
    m_showAll = 0;
    m_turnedUp = turnedUp;
    f.ApplyCommonBlock(common);
    f.m_euchreDisplayTrump = displayTrump;
    f.m_euchreDisplaySameColor = displaySame;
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
    int selected[13];
    std::copy(std::begin(f.m_selected), std::end(f.m_selected), selected);
    const int selectedCount = f.m_selectedCount;
    f.m_pickMode = f.m_passMode = false;
    if (!StartTable(seats)) {
        m_engine.FreePlayers();
        f.ReturnToTitleScreen();
        return true;
    }
    f.SetDealerText(SeatName(f.m_dealer));
    switch (phase) {
    case SavedPhase::kBidding:
        DrawEuchreTable();
        if (EuchreInSecondRound(f.m_bidCount))
            EuchreBidRound2();
        else
            EuchreBidRound1();
        break;
    case SavedPhase::kSwap:
        f.SetStatusMessage(QStringLiteral("Choose a card to swap with the flipped card."));
        f.BeginPassSelection(m_engine.GetPlayer(0));
        std::copy(std::begin(selected), std::end(selected), f.m_selected);
        f.m_selectedCount = selectedCount;
        f.PassButton()->setEnabled(selectedCount == 1);
        DrawEuchreTable();
        break;
    default:
        DrawEuchreTable();
        if (common.pickMode) {
            // Laid out again for this display size.
            f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
            f.m_handLayout = f.LayoutHand(0, f.m_handCount);
            f.m_pickMode = true;
            EuchreAutoMouse();
            f.SetStatusMessage(QStringLiteral("Select a card to play."));
        } else {
            EuchrePlayTricks();
        }
        break;
    }
    return true;
}
