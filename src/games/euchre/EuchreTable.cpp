/*
 * Runs a Euchre table through bidding, the dealer's swap, the tricks, scoring and the next deal,
 * whether the game is local, coordinated or joined as a guest. Control is a chain of calls:
 * StartBidding, EuchreBidRound1, EuchreBidRound2, StartPlay, BeginTricks, EuchrePlayTricks, then
 * EndOfHand and NextDeal. The chain returns where a remote seat or a card selection is awaited,
 * and an event method resumes it from m_bidCount, m_currentSeat and the wait flags. Pauses and
 * dialogs can end the table, hence the Running checks after them. A guest must read bids and cards
 * in the order the coordinator sends them.
 */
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
#include "games/common/RegistryRules.h"
#include "games/common/TableDrawing.h"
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
// Seat 0 lies lowest at y 175 and seat 2 highest at 135; seats 1 and 3 share the row at 155, at x
// 265 and 305.
constexpr int kTrickY[4] = {175, 155, 135, 155};
// The turned card lies at the centre of the four trick spots.
constexpr int kTurnedX = 285;
constexpr int kTurnedY = 155;

// Any value other than clubs, diamonds or spades gives the hearts phrase, -1 included, so the
// caller must have a real suit. AnnounceBid asks only for a second-round bid that is not a pass.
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

// The rules values under the key, with their defaults.
constexpr RuleValue<EuchreRules> kRuleValues[] = {
    {"TeamPlay", &EuchreRules::teamPlay, 1},
    {"WinningScore", &EuchreRules::winningScore, EuchreRules::kDefaultWinningScore},
    {"DeckSize", &EuchreRules::deckSize, 32}};

} // namespace

EuchreRules ReadEuchreRules()
{
    return ReadRuleValues(kEuchreKey, kRuleValues);
}

void WriteEuchreRules(const EuchreRules& r)
{
    // Reading and writing share one table of names and fields, so a rule added there is both
    // stored and loaded.
    WriteRuleValues(kEuchreKey, r, kRuleValues);
}

// The engine works on the shared deck, not on one of its own; ResumeEuchreGame has to restore that
// deck when it refuses a file.
CEuchreTable::CEuchreTable(CMainFrame& frame)
    : CTrickTable(frame, m_ui, kGameEuchre, QStringLiteral("Vantrell - Euchre")),
      m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

void CEuchreTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameEuchre, 2, 1);
    // MB_DEFBUTTON2 makes the second button, No, the default, so a hasty Enter passes or declines
    // to go alone.
    m_ui.askBid = [](const QString& text) {
        return ShowMessageBox(text, MB_YESNO | MB_DEFBUTTON2);
    };
    // A cancelled dialog gives -1, which ValidBid rejects as a suit, so AskHumanBid takes it as a
    // pass.
    m_ui.chooseTrump = [f](int excluded) {
        CEuchreSuitDlg dlg(excluded, f);
        return dlg.exec() == IDOK ? dlg.GetSuit() : -1;
    };
    m_ui.chooseCharacters = [f](const QString& title, int count, int excluded, int chosen[3]) {
        return PickCharacters(*f, kGameEuchre, title, count, excluded, chosen);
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

// --- Rules ---

void CEuchreTable::ChangeEuchreRules()
{
    // The dialog starts from the stored values, whatever rules the last game was played with.
    m_rules = ReadEuchreRules();
    CEuchreRulesDlg dlg(&Frame(), m_rules, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WriteEuchreRules(m_rules);
}

// --- Start ---

void CEuchreTable::SendRulesToGuests()
{
    // The order is winning score, team play, deck size, the same in which NewEuchreGame reads them
    // on a guest.
    g_coordinatorSession.SendRules(MSG_EUCHRE_RULES,
                                   {m_rules.winningScore, m_rules.teamPlay, m_rules.deckSize});
}

void CEuchreTable::NewEuchreGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    // The three arguments after m_rules are the local source of the rules, the guest's source and
    // the display of them. A false result means no rules were settled, and nothing on the table
    // has been changed yet.
    if (!TakeNewGameRules(
            m_rules, ReadEuchreRules,
            [&](EuchreRules& r) {
                CEuchreRemotePlayer reader(g_remotePlayer.GetQueue());
                return reader.ReceiveRules(&r.winningScore, &r.teamPlay, &r.deckSize);
            },
            m_ui.showRulesReadOnly))
        return;
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showAll = 0;

    SeatRecord seats[4];
    SeatingPlan plan;
    plan.pick = [this](const QString& title, int count, int excluded, int chosen[3]) {
        return m_ui.chooseCharacters(title, count, excluded, chosen);
    };
    // In team play the seat opposite is filled before the opponents, under its own prompt.
    plan.partnerFirst = m_rules.teamPlay != 0;
    plan.partnerStatus = QStringLiteral("Choose a partner.");
    plan.guestStatus = QStringLiteral("Waiting for the coordinator to choose the players.");
    plan.sendingStatus = QStringLiteral("Sending player information.");
    if (!ChooseSeats(seats, plan) || !StartTable(seats))
        return;

    // Players and rules must be in the engine before DealStep, since the deck size decides which
    // cards can be dealt and which a guest accepts.
    m_engine.SetupPlayers(seats);
    m_rules.ApplyTo(m_engine);
    f.m_euchreDisplayTrump = f.m_euchreDisplaySameColor = -1;
    m_turnedUp = 1;
    // Each machine shows its own player at seat 0. The coordinator deals first, so a guest
    // translates the coordinator's seat 0 into its own numbering; a negative result means no such
    // seat and ends the start as bad data.
    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    if (f.m_dealer < 0) {
        BadFrame();
        return;
    }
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
    // Players and rules stay as they are and only the totals go back. The deal moves on from the
    // last dealer through NextDeal.
    m_engine.ResetTotals();
    m_turnedUp = 1;
    NextDeal();
}

void CEuchreTable::NextDeal()
{
    CMainFrame& f = Frame();
    f.m_dealer = EuchreNextDealer(f.m_dealer);
    // With -1 for both suits the human's hand is ordered without trump until StartPlay sets them.
    f.m_euchreDisplayTrump = f.m_euchreDisplaySameColor = -1;
    m_turnedUp = 1;
    if (!DealStep())
        return;
    StartBidding();
}

// Deals, or receives the deal, for m_dealer. The turned card goes over the wire first and the
// hands after it, so the guest can check that the turned card is in no hand. Returns false once
// the table has stopped or the data was bad, and the caller must then not start the bidding.
bool CEuchreTable::DealStep()
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        // A guest only opens the hand for the dealer; its cards come from the coordinator, so it
        // must not deal any itself.
        m_engine.StartHand(f.m_dealer);
        CCard turned;
        if (!GuestRead([&turned] { return g_remotePlayer.ReceiveCard(&turned); },
                       [&] { return m_engine.IsInDeck(turned); }))
            return false;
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
        if (!ReceiveDealtHands(
                5, [this](int seat, const int hand[52]) { m_engine.SetHand(seat, hand); }))
            return false;
        // Five cards of this deck each, and the turned card in nobody's hand.
        const CCard turned = m_engine.GetTurnedCard();
        for (int s = 0; s < 4; ++s)
            for (int c = 0; c < 52; ++c) {
                const CCard card = CCard::FromIndex(c);
                if (Player(s)->HasCard(card) && (card == turned || !m_engine.IsInDeck(card)))
                    return !BadFrame();
            }
        f.SetStatusMessage(QString());
    }
    // Sending and receiving can take a while, and the table may have closed meanwhile.
    return Running();
}

void CEuchreTable::StartBidding()
{
    CMainFrame& f = Frame();
    DrawEuchreTable();
    // The seat after the dealer bids first, so with dealer 3 it is (3 + 1) % 4 = 0. The leader set
    // here is provisional, but CheckSavedPhase expects exactly this value in a game saved during
    // bidding.
    f.m_currentSeat = f.m_leader = (f.m_dealer + 1) % 4;
    f.m_bidCount = 0;
    EuchreBidRound1();
}

void CEuchreTable::EndEuchreGame()
{
    EndTable();
}

void CEuchreTable::OnTableEnded()
{
    Frame().m_euchreDisplayTrump = Frame().m_euchreDisplaySameColor = -1;
    // Cleared so that AwaitedRemoteSeat and OnEuchreRemoteCard no longer see a swap pending.
    m_turnedUp = 0;
    m_showAll = 0;
}

// --- Bidding ---

bool CEuchreTable::ValidBid(int bid, int suit, bool secondRound) const
{
    // A pass stands whatever suit came with it.
    if (bid == kEuchrePass)
        return true;
    // Going alone counts only in team play, and values outside the enum, such as 3 or -1, are
    // refused.
    if (bid != kEuchreMake && !(bid == kEuchreAlone && m_engine.GetTeamPlay()))
        return false;
    // The first round ignores the suit, since trump can only be that of the turned card. In the
    // second, with a heart turned, just the other three suits stand.
    return !secondRound || (suit >= 0 && suit < 4 && suit != m_engine.GetTurnedCard().suit);
}

// Must run before the caller raises m_bidCount, because the count tells EuchreApplyBid which round
// the bid belongs to. The fifth bid is recorded at count 4, the first of the second round. A pass
// leaves the engine as it is.
void CEuchreTable::RecordBid(int seat, int bid, int suit, bool secondRound)
{
    if (bid > kEuchrePass)
        EuchreApplyBid(m_engine, seat, bid, secondRound ? suit : -1, Frame().m_bidCount);
}

// The guest's side of another seat's bid: it reads the pair, records it and leaves the count to
// the caller. False means the read failed or the bid could not stand, and the bidding stops there.
bool CEuchreTable::ReceiveBid(int seat, bool secondRound, int& bid, int& suit)
{
    Frame().SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                             QStringLiteral(" to bid."));
    if (!GuestRead([&] { return g_remotePlayer.ReceiveChoicePair(&bid, &suit); },
                   [&] { return ValidBid(bid, suit, secondRound); }))
        return false;
    // Whatever suit arrived with a first-round bid is dropped, so that the announcement and the
    // engine see -1.
    if (!secondRound)
        suit = -1;
    RecordBid(seat, bid, suit, secondRound);
    return true;
}

// Speaks the bid in the seat's balloon and pauses long enough to read it. False means the table
// ended during a pause, and the caller must return without touching the bidding state.
bool CEuchreTable::AnnounceBid(int seat, int bid, int suit, bool secondRound)
{
    CMainFrame& f = Frame();
    const int character = SeatCharacter(seat);
    if (bid > kEuchrePass) {
        // A second-round bid is spoken as its suit, a first-round one by the seat's place relative
        // to the dealer.
        const int event = secondRound ? TrumpPhrase(suit)
                                      : FirstRoundPhrase(EuchreFirstRoundBidKind(m_engine, seat));
        m_ui.say(seat, character, event, 3, true);
        if (bid == kEuchreAlone) {
            // A remote seat's lone bid gets a fixed pause, a local one the reading delay.
            if (!WaitMilliseconds(f.m_remoteSeat[seat] ? 3000 : f.m_readDelay) || !Running())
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
        // The question waits until the coordinator grants the turn, the counterpart of SendBidTurn
        // in the bidding rounds.
        if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
            return false;
    }
    const bool second = EuchreInSecondRound(bidsMade);
    bid = kEuchrePass;
    suit = -1;
    {
        CInputHold hold;
        bool made;
        // While a question is up the status bar says what it asks, not whom we waited for.
        // The table is whole while either question is up, so the game can be saved there.
        m_askingBid = true;
        if (second) {
            f.SetStatusMessage(QStringLiteral("Choose a suit or pass."));
            suit = m_ui.chooseTrump(m_engine.GetTurnedCard().suit);
            // No suit, or the turned card's suit, counts as a pass.
            made = ValidBid(kEuchreMake, suit, true);
            if (!made)
                suit = -1;
        } else {
            const QString question = FirstRoundQuestion(EuchreFirstRoundBidKind(m_engine, 0));
            f.SetStatusMessage(question);
            made = m_ui.askBid(question) == IDYES;
        }
        // Cleared before the question about playing alone: the bid is already half made but not
        // yet in the engine, so a game saved there would lose it.
        m_askingBid = false;
        if (made && m_engine.GetTeamPlay()) {
            const QString alone = QStringLiteral("Do you want to play alone?");
            f.SetStatusMessage(alone);
            bid = m_ui.askBid(alone) == IDYES ? kEuchreAlone : kEuchreMake;
        } else if (made) {
            bid = kEuchreMake;
        }
    }
    // The questions run their own event loop, so the table may have ended while they were up;
    // nothing is recorded or sent then.
    if (!Running())
        return false;
    f.SetStatusMessage(QString());
    RecordBid(0, bid, suit, second);
    // The coordinator sends its bid under seat 0 for the others to read. A guest sends no seat
    // number, only the bid and suit.
    if (f.m_coordinator)
        g_coordinatorSession.SendChoice(0, bid, suit, false);
    else if (f.m_guest)
        g_guestSession.SendChoice(bid, suit);
    return true;
}

// Takes first-round bids from m_currentSeat on until trump is made or four bids are in. It holds
// no state of its own between bids, so OnEuchreRemoteBid, OnEuchreSeatLost and a resumed game can
// enter it at any seat.
void CEuchreTable::EuchreBidRound1()
{
    CMainFrame& f = Frame();
    while (Running()) {
        // Both outcomes continue in EuchreBidRound2. With a maker its loop has nothing to do and
        // play starts; without one, four bids have brought m_currentSeat back to the seat after
        // the dealer.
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
                if (!ReceiveBid(s, false, bid, suit))
                    return;
            } else if (f.m_coordinator && f.m_remoteSeat[s]) {
                f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(s) +
                                   QStringLiteral(" to bid."));
                // The flag lets OnEuchreRemoteBid accept the answer. Returning here leaves the
                // count and the seat as they are, so that handler carries on from the same bid.
                f.m_waitRemoteBid = true;
                g_coordinatorSession.SendBidTurn(s);
                return;
            } else {
                // No RecordBid follows for a computer seat: the engine's decision itself has to
                // set the maker and the lone flag that are read here.
                if (m_engine.DecideOrderUp(s))
                    bid = m_engine.IsAlone() ? kEuchreAlone : kEuchreMake;
                if (f.m_coordinator)
                    g_coordinatorSession.SendChoice(s, bid, -1, false);
            }
            // Raised before the announcement, so the count already covers this bid while its
            // phrase is up.
            ++f.m_bidCount;
            if (!AnnounceBid(s, bid, -1, false))
                return;
        } else {
            int bid, suit;
            if (!AskHumanBid(f.m_bidCount, bid, suit))
                return;
            ++f.m_bidCount;
        }
        // The turn passes on only after the announcement, and from seat 3 it wraps to 0.
        f.m_currentSeat = (s + 1) % 4;
        DrawEuchreSeatPanel(s);
        f.FlushDirtyRects();
    }
}

void CEuchreTable::EuchreBidRound2()
{
    CMainFrame& f = Frame();
    // At most four more bids, counts 4 to 7, are taken here. After a first-round maker the loop is
    // skipped altogether.
    while (Running() && !EuchreBiddingOver(m_engine, f.m_bidCount)) {
        const int s = f.m_currentSeat;
        if (s != 0) {
            int bid = kEuchrePass, suit = -1;
            if (f.m_guest) {
                if (!ReceiveBid(s, true, bid, suit))
                    return;
            } else if (f.m_coordinator && f.m_remoteSeat[s]) {
                f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(s) +
                                   QStringLiteral(" to bid."));
                f.m_waitRemoteBid = true;
                g_coordinatorSession.SendBidTurn(s);
                return;
            } else {
                f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(s) +
                                   QStringLiteral(" to bid."));
                // A negative suit is the computer's pass, which leaves bid at kEuchrePass.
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
    // The loop also ends when the table closes, and then there is neither a pass-out nor a hand to
    // play.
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
    // Every hand is drawn face up once, and the flag is dropped at once so that later drawing
    // hides the cards again.
    m_showAll = 1;
    DrawEuchreTable();
    m_showAll = 0;
    RunWithInputHeld([&] { m_ui.message(QStringLiteral("Passed out")); });
    if (!Running())
        return;
    // The next hand is dealt and bid from within this call, so on return the old hand is gone and
    // the callers do nothing further.
    NextDeal();
}

void CEuchreTable::OnEuchreRemoteBid(int seat, int bid, int suit)
{
    CMainFrame& f = Frame();
    // A bid counts only on the coordinator, while one is awaited, and from the remote seat whose
    // turn it is; late or repeated messages fall through here.
    if (f.m_gameKind != kGameEuchre || !f.m_coordinator || !f.m_waitRemoteBid || seat < 1 ||
        seat > 3 || seat != f.m_currentSeat || !f.m_remoteSeat[seat])
        return;
    const bool second = EuchreInSecondRound(f.m_bidCount);
    // A bid that cannot stand is refused; the table keeps waiting for a real one.
    if (!ValidBid(bid, suit, second))
        return;
    // A suit sent along with a pass or a first-round bid is dropped before it is recorded and
    // relayed.
    if (bid == kEuchrePass || !second)
        suit = -1;
    // Cleared before the pauses of AnnounceBid, so a second message from the seat cannot bid
    // twice.
    f.m_waitRemoteBid = false;
    RecordBid(seat, bid, suit, second);
    g_coordinatorSession.SendChoice(seat, bid, suit, false);
    ++f.m_bidCount;
    if (!AnnounceBid(seat, bid, suit, second))
        return;
    // Each round picks up at the next seat; after the fourth bid EuchreBidRound1 itself goes on to
    // the second round.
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

int CEuchreTable::AwaitedRemoteSeat() const
{
    const CMainFrame& f = Frame();
    // While the turned card lies up, the one card a remote seat can owe is the dealer's discard.
    // With dealer 2 awaited this gives 2, and during the tricks -1.
    return m_turnedUp && f.m_waitRemotePlay ? f.m_dealer : -1;
}

void CEuchreTable::StartPlay()
{
    CMainFrame& f = Frame();
    const int leader = EuchreFirstLeader(m_engine);
    f.m_trickCount = 0;
    // The first trick is opened before the swap, so the leader is already fixed while the dealer
    // chooses; CheckSavedPhase relies on that for a game saved in the swap.
    m_engine.StartTrick(leader);
    f.m_leader = leader;
    f.m_currentSeat = leader;
    f.m_euchreDisplayTrump = m_engine.GetTrump();
    f.m_euchreDisplaySameColor = m_engine.GetSameColorSuit();
    if (!m_engine.IsSittingOut(0)) {
        // Drawn again because the trump suits just set change the order of the hand.
        f.DrawHand(*m_engine.GetPlayer(0), 0, false);
        f.FlushDirtyRects();
    }
    // No swap takes place when trump was named in the second round or when the dealer sits out for
    // a lone partner.
    if (!EuchreDealerSwaps(m_engine, f.m_bidCount)) {
        BeginTricks();
        return;
    }
    const int dealer = f.m_dealer;
    // The swap is the dealer's move, as a saved game records it.
    f.m_currentSeat = dealer;
    if (dealer == 0) {
        if (f.m_guest) {
            f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
            if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                return;
        }
        f.SetStatusMessage(QStringLiteral("Choose card to swap with flipped card."));
        // Play goes on from OnEuchrePassButton once the human has chosen.
        f.BeginPassSelection(m_engine.GetPlayer(0));
        return;
    }
    f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(dealer) +
                       QStringLiteral(" to swap cards."));
    CCard discard;
    if (f.m_guest) {
        // The discard must come from the dealer's five dealt cards. The turned card is not in that
        // hand yet, so it cannot be named here.
        if (!GuestRead([&discard] { return g_remotePlayer.ReceiveCard(&discard); },
                       [&] { return discard.IsValid() && Player(dealer)->HasCard(discard); }))
            return;
    } else if (f.m_coordinator && f.m_remoteSeat[dealer]) {
        g_coordinatorSession.SendGo(dealer);
        // The chain stops here until OnEuchreRemoteCard brings the discard, or OnEuchreSeatLost
        // lets the computer choose it.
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
    // Cleared first so that the redraw takes the turned card off the middle before its picture
    // starts to move.
    m_turnedUp = 0;
    DrawEuchreTrick();
    f.FlushDirtyRects();
    // The swap takes one card in and one out, so the layout for the present count also fits the
    // hand afterwards. The card flies to the place of the last one, a card's width and height in
    // from the lower right corner.
    const HandLayout to = f.LayoutHand(dealer, m_engine.GetPlayer(dealer)->GetCardCount());
    f.AnimateCardFace(f.S(kTurnedX), f.S(kTurnedY), to.right - f.Scale().cardW,
                      to.bottom - f.Scale().cardH, turned, false);
    // The players can be gone after the animation, and the swap needs the dealer's hand.
    if (!HasSeats())
        return;
    m_engine.DealerSwap(dealer, discard);
    f.DrawHand(*m_engine.GetPlayer(dealer), dealer, false);
    f.FlushDirtyRects();
}

void CEuchreTable::BeginTricks()
{
    CMainFrame& f = Frame();
    if (!Running())
        return;
    // This also turns the card down when no swap took place.
    m_turnedUp = 0;
    // StartPlay may have put the turn on the dealer for the swap; the leader plays first.
    f.m_currentSeat = f.m_leader;
    f.SetStatusMessage(QString());
    // In a lone hand the maker's partner drops out of view, which takes a redraw of the whole
    // table. Otherwise the middle is enough.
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
    // The button counts only for a human dealer after trump was made and before the turned card
    // was taken, so a second press cannot swap twice.
    if (f.m_gameKind != kGameEuchre || !m_turnedUp || f.m_dealer != 0 || m_engine.GetMaker() < 0 ||
        m_engine.IsPickedUp())
        return;
    const CPlayer* human = m_engine.GetPlayer(0);
    CCard discard;
    // The bound of 13 is the size of m_selected.
    for (int k = 0; k < human->GetCardCount() && k < 13; ++k)
        if (f.m_selected[k])
            discard = HumanCardAt(k);
    if (!human->HasCard(discard)) {
        // The frame only enables the button with a card raised; stay in the selection.
        f.BeginPassSelection(m_engine.GetPlayer(0));
        return;
    }
    // The selection is undone in full before play, or the raised flags would carry over to the
    // hand as it stands after the swap.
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
    // The loop is inherited; the methods below supply its Euchre parts, such as the trick size,
    // the next seat and the computer's card.
    RunTrickLoop();
}

int CEuchreTable::TrickSize() const
{
    return EuchreTrickSize(m_engine);
}

int CEuchreTable::NextTrickSeat(int seat) const
{
    return EuchreNextSeat(m_engine, seat);
}

QPoint CEuchreTable::TrickSpot(int seat) const
{
    return QPoint(kTrickX[seat], kTrickY[seat]);
}

CCard CEuchreTable::PlayComputerCard(int seat)
{
    // An empty trick means the seat leads; otherwise it has to follow.
    return Frame().m_trickCount == 0 ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
}

// Returns true only when another trick of the same hand follows. False covers both a table that
// ended and a finished hand, for which EndOfHand has already scored and moved on, so the loop must
// not continue.
bool CEuchreTable::EndOfTrick()
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(QString());
    // The best card and the winner are taken while the trick is still in the engine, before
    // StartTrick opens the next one.
    const CCard best = m_engine.WinningCard();
    const int winner = m_engine.TrickWinner();
    const int event = m_engine.IsRightBower(best)  ? PHRASE_RIGHT_BOWER
                      : m_engine.IsLeftBower(best) ? PHRASE_LEFT_BOWER
                                                   : PHRASE_TRICK_WON;
    if (!ShowTrickWon(winner, winner != 0 ? winner : -1, event, 0, false))
        return false;
    if (EuchreHandOver(m_engine, winner)) {
        EndOfHand();
        return false;
    }
    m_engine.StartTrick(winner);
    f.m_leader = winner;
    DrawEuchreTrick();
    f.FlushDirtyRects();
    return true;
}

std::vector<CCard> CEuchreTable::HumanDisplayOrder() const
{
    const CMainFrame& f = Frame();
    // Uses the frame's suits, not the engine's: the engine knows trump as soon as a bid is
    // recorded, but the hand keeps its order until StartPlay copies the suits over.
    return HandDisplayOrder(HandOrder::Euchre, f.m_euchreDisplayTrump, f.m_euchreDisplaySameColor);
}

bool CEuchreTable::IsEuchreCardPlayable(int k) const
{
    return IsTrickCardPlayable(k);
}

void CEuchreTable::OnEuchreCardClick(int k)
{
    OnTrickCardClick(k);
}

void CEuchreTable::OnEuchreRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    // The same message carries discards and played cards; the turned card still lying up marks it
    // as a discard.
    if (!m_turnedUp) {
        OnTrickRemoteCard(seat, card);
        return;
    }
    // The dealer's discard: any card it holds.
    if (f.m_gameKind != kGameEuchre || !f.m_coordinator || !f.m_waitRemotePlay ||
        seat != f.m_dealer || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] || !card.IsValid() ||
        !Player(seat)->HasCard(card))
        return;
    // Cleared before the animation, so a second card from the seat is not taken as another
    // discard.
    f.m_waitRemotePlay = false;
    FinishSwap(card);
    // The guests must get the discard before any card of the first trick, so it goes out ahead of
    // BeginTricks.
    g_coordinatorSession.SendCard(seat, card, -1, false);
    BeginTricks();
}

void CEuchreTable::OnEuchreSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameEuchre || seat < 1 || seat > 3)
        return;
    // From here on the bidding rounds treat the seat as a computer's, which is what lets them
    // simply be entered again below.
    f.m_remoteSeat[seat] = false;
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
    // The awaited bid was never counted, so the round starts over at this very seat and the
    // computer makes the bid.
    if (f.m_waitRemoteBid && seat == f.m_currentSeat) {
        f.m_waitRemoteBid = false;
        if (EuchreInSecondRound(f.m_bidCount))
            EuchreBidRound2();
        else
            EuchreBidRound1();
        return;
    }
    OnTrickSeatLost(seat);
}

void CEuchreTable::EuchreAutoMouse()
{
    PointAtFirstLegal([this](CCard c) { return m_engine.IsLegalPlay(0, c); });
}

// --- End of a hand and of the game ---

void CEuchreTable::EndOfHand()
{
    // Scoring comes first, since both the score sheet and EuchreGameWinner read the totals.
    m_engine.ScoreHand();
    // Stays set while the score sheet is up, so a redraw behind it still shows all the cards.
    m_showAll = 1;
    DrawEuchreTable();
    RunWithInputHeld(m_ui.showScoreSheet);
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
    const bool team = m_engine.GetTeamPlay() != 0;
    // In team play the winner is a side, 0 or 1: with 1, seats 1 and 3 have won, as s % 2 == 1 for
    // both. The message names the same pair as winner and winner + 2.
    bool won[4];
    for (int s = 0; s < 4; ++s)
        won[s] = team ? s % 2 == winner : s == winner;
    FinishGame(
        won,
        team ? QStringLiteral("%1 and %2 won the game.").arg(SeatName(winner), SeatName(winner + 2))
             : QStringLiteral("%1 won the game.").arg(SeatName(winner)));
}

// --- Drawing ---

void CEuchreTable::DrawEuchreHands()
{
    CMainFrame& f = Frame();
    for (int s = 0; s < 4; ++s) {
        // Everyone's dealt cards are shown at the end, also a lone maker's partner's.
        if (!m_showAll && m_engine.IsSittingOut(s))
            continue;
        // The hand is turned face up just for this drawing, and the seat's own setting comes back
        // right after.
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
    if (!f.HasSurface() || !HasSeats())
        return;
    // Clearing erases everything, so the hands, the middle and the panels must all follow before
    // the single blit to the window.
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    DrawEuchreHands();
    DrawEuchreTrick();
    DrawEuchreSeatPanels();
    f.Surface().BlitToWindow();
}

void CEuchreTable::DrawEuchreTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !HasSeats())
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    // Covers the four trick spots with a margin: 251 is 14 units left of seat 1's spot at 265, and
    // 319 is 14 right of seat 3's at 305, plus the card's width.
    const QRect area(QPoint(f.S(251), f.S(131)), QPoint(f.S(319) + W, f.S(199) + H));
    // While the card lies up, neither a trick nor the trump label is drawn.
    if (m_turnedUp) {
        f.Surface().FillRect(area, g_backColor);
        const CCard turned = m_engine.GetTurnedCard();
        if (turned.IsValid())
            f.DrawCardFace(f.S(kTurnedX), f.S(kTurnedY), turned);
        f.AddDirtyRect(area);
        return;
    }
    const QPoint spots[4] = {TrickSpot(0), TrickSpot(1), TrickSpot(2), TrickSpot(3)};
    DrawTrickArea(f, area, false, m_engine.GetTrick(), 4, m_engine.GetLeader(), spots);
    // The label sits 10 pixels (not 10 units) below its design place.
    DrawTrumpLabel(f, f.S(280), f.S(170) + H + 10, f.S(330), f.S(182) + H, m_engine.GetTrump());
}

void CEuchreTable::DrawEuchreSeatPanels()
{
    DrawAllSeatPanels();
}

void CEuchreTable::DrawEuchreSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || !HasSeats())
        return;
    // Panel corners in table coordinates by seat: below, left, above and right of the trick.
    static const QRect kBoxes[4] = {
        QRect(QPoint(200, 280), QPoint(440, 325)), QRect(QPoint(20, 200), QPoint(170, 255)),
        QRect(QPoint(200, 90), QPoint(440, 131)), QRect(QPoint(410, 200), QPoint(552, 255))};
    // A seat that sits out has no tricks line.
    const QString tricks = m_engine.IsSittingOut(seat)
                               ? QString()
                               : QStringLiteral("Tricks Taken: %1").arg(m_engine.GetTricks(seat));
    DrawTwoLineSeatPanel(f, seat, ScaledPanelBox(f, seat, kBoxes), SeatName(seat), tricks,
                         m_panelText[seat]);
}

// --- Saved game ---

bool CEuchreTable::SaveEuchreGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_pickMode || f.m_passMode || m_askingBid))
        return false;
    WriteSavedGameHeader(out, kGameEuchre);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    // Seven values in the order ResumeEuchreGame reads them. It also demands the end of the file
    // after the last one, so a value added here needs its read there.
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
    // The human dealer is choosing the discard.
    kSwap,
    kTricks,
};

// Works out from the engine what the table's counters must be at a point where the human is asked,
// and returns kNone at the first difference. Bidding, swap and tricks each have their own set of
// conditions.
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
        // With dealer 2 and three bids made, the seat to bid is (2 + 1 + 3) % 4 = 2, the dealer as
        // last of the round, and the leader is 3. Eight bids without a maker would be a passed-out
        // hand.
        const bool ok = !c.pickMode && !c.passMode && turnedUp == 1 && c.bidCount >= 0 &&
                        c.bidCount < 8 && c.currentSeat == (dealer + 1 + c.bidCount) % 4 &&
                        c.leader == (dealer + 1) % 4 && allHold(5) && tricksDone == 0 &&
                        trickEmpty && !e.IsPickedUp() && noDisplay;
        return ok ? SavedPhase::kBidding : SavedPhase::kNone;
    }
    // The count includes the making bid, so a hand with a maker has at least one.
    if (c.bidCount < 1 || c.bidCount > 8 || !trumpShown || c.leader != e.GetLeader())
        return SavedPhase::kNone;
    if (c.passMode) {
        int raised = 0;
        for (int k = 0; k < 13; ++k)
            raised += c.selected[k] ? 1 : 0;
        // The hand has five cards during the swap, so a raised flag from place 5 on belongs to no
        // card.
        for (int k = 5; k < 13; ++k)
            if (c.selected[k])
                return SavedPhase::kNone;
        const bool ok = turnedUp == 1 && dealer == 0 && c.currentSeat == 0 &&
                        EuchreDealerSwaps(e, c.bidCount) && !e.IsPickedUp() && allHold(5) &&
                        tricksDone == 0 && trickEmpty && c.selectedCount == raised && raised <= 1 &&
                        e.GetLeader() == EuchreFirstLeader(e);
        return ok ? SavedPhase::kSwap : SavedPhase::kNone;
    }
    // By now the turned card must have been taken exactly when the dealer was due to swap, and a
    // fifth finished trick would end the hand.
    if (turnedUp != 0 || e.IsPickedUp() != EuchreDealerSwaps(e, c.bidCount) || tricksDone > 4)
        return SavedPhase::kNone;
    // The cards on the trick are those of the seats from the leader up to the one to play.
    if (c.trickCount < 0 || c.trickCount >= EuchreTrickSize(e) || e.IsSittingOut(e.GetLeader()))
        return SavedPhase::kNone;
    bool played[4] = {};
    int seat = e.GetLeader();
    // With leader 1, two cards on the trick and nobody sitting out, seats 1 and 2 have played and
    // seat 3 is next.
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
        // After two finished tricks a seat that has played to the third holds 5 - 2 - 1 = 2 cards,
        // one still to play holds 3. A seat sitting out keeps all five.
        if (e.IsSittingOut(s) ? held != 5 : held != 5 - tricksDone - (played[s] ? 1 : 0))
            return SavedPhase::kNone;
    }
    return SavedPhase::kTricks;
}

} // namespace

// Returns false only for a refused file, with the running table and the deck as they were. Once
// the file has been taken over the result is true, even if the table then fails to start.
bool CEuchreTable::ResumeEuchreGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    CBlockReader in(file);
    // Loading prunes the shared deck; a file refused at any point puts it back exactly.
    const CDeck deckBefore = theDeck();
    auto refuse = [&deckBefore] {
        theDeck() = deckBefore;
        return false;
    };
    // The file is read into an engine of its own, so the table's engine stays untouched until
    // every check has passed.
    CEuchreEngine engine(theDeck(), theRandom());
    CommonTableBlock common;
    if (!ReadSavedGameStart(in, engine, common))
        return refuse();
    EuchreRules rules;
    const int32_t showAll = in.Int32();
    rules.winningScore = in.Int32();
    rules.teamPlay = in.Int32();
    const int32_t turnedUp = in.Int32();
    rules.deckSize = in.Int32();
    const int32_t displayTrump = in.Int32();
    const int32_t displaySame = in.Int32();
    // Bytes left over after the last value refuse the file just as missing ones do.
    if (!in.Ok() || !in.AtEnd())
        return refuse();
    auto flag = [](int32_t v) { return v == 0 || v == 1; };
    // The file's rules are the engine's own; one that says otherwise is damaged.
    if (!flag(showAll) || !flag(turnedUp) || !flag(rules.teamPlay) ||
        rules.winningScore != engine.GetWinningScore() || rules.teamPlay != engine.GetTeamPlay() ||
        rules.deckSize != engine.GetDeckSize())
        return refuse();
    // Only the three opponents need a valid character; seat 0 is the human.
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
    m_askingBid = false;
    m_turnedUp = turnedUp;
    f.ApplyCommonBlock(common);
    f.m_euchreDisplayTrump = displayTrump;
    f.m_euchreDisplaySameColor = displaySame;
    // A resumed game starts with no remote bid or card awaited.
    f.m_waitRemoteBid = false;
    f.m_waitRemotePlay = false;
    RunWithInputHeld([&] { m_ui.showRulesReadOnly(m_rules); });
    SeatRecord seats[4];
    for (int s = 0; s < 4; ++s) {
        const CPlayer* p = m_engine.GetPlayer(s);
        seats[s].name = p->GetName();
        seats[s].playerId = p->GetPlayerId();
        seats[s].character = p->GetCharacter();
    }
    // The raised cards are set aside here and put back in the swap phase.
    int selected[13];
    std::copy(std::begin(f.m_selected), std::end(f.m_selected), selected);
    const int selectedCount = f.m_selectedCount;
    // Both modes stay off while the table starts; the phase below switches on the one it needs.
    f.m_pickMode = f.m_passMode = false;
    if (!StartTable(seats)) {
        // The earlier game has already been replaced, so there is nothing to go back to but the
        // title screen.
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
        // Put back after BeginPassSelection, so that the saved choice overrides what the new
        // selection starts with. The button is enabled only with exactly one card raised.
        std::copy(std::begin(selected), std::end(selected), f.m_selected);
        f.m_selectedCount = selectedCount;
        f.PassButton()->setEnabled(selectedCount == 1);
        DrawEuchreTable();
        break;
    default:
        DrawEuchreTable();
        // The human was choosing a card, so the choice is set up again directly; in the other case
        // the trick loop finds the seat to play.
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
