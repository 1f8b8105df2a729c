/*
 * Runs a game of Auction Pitch on the main frame, with the human at seat 0 and computer or remote
 * players at the other three. Control goes from the deal to the auction, the tricks, the scoring
 * and the next deal, each phase calling the next. A wait for a remote bid is a plain return, and a
 * later callback takes the auction up again. The engine holds cards, bids and totals while the
 * frame holds turn, dealer, counters and wait flags, so both must move together. A game can end
 * during a dialog or a pause, hence the tests of Running() after them.
 */
#include "games/pitch/AuctionPitchTable.h"

#include <QFont>
#include <algorithm>
#include <vector>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/RegistryRules.h"
#include "games/common/TableDrawing.h"
#include "games/pitch/AuctionPitchDialogs.h"
#include "games/pitch/AuctionPitchRemotePlayer.h"
#include "games/pitch/PitchPhrases.h"
#include "games/pitch/PitchSaveCheck.h"
#include "gfx/HandLayout.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kPitchKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\AuctionPitch");

// Indexed by local seat around the point 290, 160: 0 at the bottom, 1 at the left, 2 at the top, 3
// at the right.
constexpr int kTrickX[4] = {290, 270, 290, 310};
constexpr int kTrickY[4] = {180, 160, 140, 160};

// The rules values under the key, with their defaults.
constexpr RuleValue<CPitchRules> kRuleValues[] = {{"WinningScore", &CPitchRules::winningScore, 7},
                                                  {"LowestDealt", &CPitchRules::lowestDealt, 0},
                                                  {"Smudge", &CPitchRules::smudge, 0},
                                                  {"DealerMatch", &CPitchRules::dealerMatch, 0},
                                                  {"MinimumBid", &CPitchRules::minimumBid, 0},
                                                  {"StickDealer", &CPitchRules::stickDealer, 0}};

} // namespace

CPitchRules ReadAuctionPitchRules()
{
    return ReadRuleValues(kPitchKey, kRuleValues);
}

void WriteAuctionPitchRules(const CPitchRules& r)
{
    WriteRuleValues(kPitchKey, r, kRuleValues);
}

CAuctionPitchTable::CAuctionPitchTable(CMainFrame& frame)
    : CTrickTable(frame, m_ui, kGameAuctionPitch, QStringLiteral("Vantrell - Auction Pitch")),
      m_engine(theDeck(), theRandom())
{
    // m_ui is a member and so is constructed after the base that was handed it; its functions can
    // be filled in only from here on.
    InstallDefaultUi();
}

void CAuctionPitchTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameAuctionPitch, 3, 1);
    m_ui.askBid = [f](int highBid, bool isDealer, const CPitchRules& rules) {
        CAuctionPitchBidDlg dlg(f, highBid, isDealer, rules);
        // Each button ends the dialog with done(bid), so the result of exec() is the bid itself, 0
        // for a pass.
        return dlg.exec();
    };
    // The dialog runs to its end inside its constructor, so the voice calls before and after it
    // enclose the time the sheet is open.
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

// --- Rules ---

void CAuctionPitchTable::ChangeAuctionPitchRules()
{
    // The form starts from the stored rules and not from m_rules, which in a guest's game are the
    // coordinator's.
    CAuctionPitchRulesDlg dlg(&Frame(), ReadAuctionPitchRules(), false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    // A game in progress keeps the rules its engine plays (its bids are judged and its
    // file saved by them); the new ones start with the next game.
    if (Frame().m_gameKind != Kind())
        m_rules = dlg.Rules();
    WriteAuctionPitchRules(dlg.Rules());
}

// --- Start ---

void CAuctionPitchTable::SendRulesToGuests()
{
    // ReceiveRules unpacks the values in this same order, so the two lists must change together.
    g_coordinatorSession.SendRules(MSG_AUCTION_PITCH_RULES,
                                   {m_rules.winningScore, m_rules.lowestDealt, m_rules.smudge,
                                    m_rules.dealerMatch, m_rules.minimumBid, m_rules.stickDealer});
}

void CAuctionPitchTable::NewAuctionPitchGame()
{
    // Rules, seats, engine settings, deal and auction follow in this order, and a step that is
    // cancelled or fails stops the rest. Nothing happens while a game of any kind is on the frame.
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    if (!TakeNewGameRules(
            m_rules, ReadAuctionPitchRules,
            [&](CPitchRules& r) {
                CAuctionPitchRemotePlayer reader(g_remotePlayer.GetQueue());
                // ReceiveRules answers 0 or minus the type of the message that came; the sign is
                // turned so that this function yields 0 or the type itself.
                return -reader.ReceiveRules(&r.winningScore, &r.lowestDealt, &r.smudge,
                                            &r.dealerMatch, &r.minimumBid, &r.stickDealer);
            },
            m_ui.showRulesReadOnly))
        return;
    // Only the human's hand lies face up; m_showAll opens the others at the end of a hand.
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showAll = 0;

    SeatRecord seats[4];
    SeatingPlan plan;
    plan.pick = [this](const QString&, int count, int, int chosen[3]) {
        return m_ui.chooseOpponents(count, chosen);
    };
    plan.guestStatus = QStringLiteral("Waiting for the coordinator to choose the players.");
    plan.sendingStatus = QStringLiteral("Sending player information.");
    plan.statusIsTitle = true;
    if (!ChooseSeats(seats, plan) || !StartTable(seats))
        return;

    // The first dealer is the coordinator's seat 0, which a guest must translate into its own
    // numbering. A negative result means that the seat has no local place, and the game cannot
    // start.
    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    if (f.m_dealer < 0) {
        BadFrame();
        return;
    }
    m_engine.SetupGame(seats);
    // All six rules must reach the engine: it judges the plays by its own copy, and a resumed file
    // is refused when that copy differs from the table's.
    m_engine.SetLowestDealt(m_rules.lowestDealt);
    m_engine.SetSmudge(m_rules.smudge);
    m_engine.SetDealerMatch(m_rules.dealerMatch);
    m_engine.SetMinimumBid(m_rules.minimumBid);
    m_engine.SetWinningScore(m_rules.winningScore);
    m_engine.SetStickDealer(m_rules.stickDealer);
    if (!DealHand())
        return;
    StartAuction();
}

bool CAuctionPitchTable::DealHand()
{
    // A guest does not deal: it clears the hand and takes the cards the coordinator sends. The
    // coordinator deals first and then sends the hands out. On false the game has ended and the
    // caller must stop.
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.ResetHand(f.m_dealer);
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        if (!ReceiveDealtHands(kPitchHandSize, [this](int seat, const int hand[52]) {
                m_engine.SetHand(seat, hand);
            }))
            return false;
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
    // Bidding opens at the seat after the dealer, so the dealer bids last. With dealer 3, seat 0
    // opens.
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
    // The players stay seated; only their totals start again, and the deal moves on.
    m_engine.ResetTotals();
    f.m_dealer = PitchNextDealer(f.m_dealer, false);
    if (!DealHand())
        return;
    StartAuction();
}

void CAuctionPitchTable::EndAuctionPitchGame()
{
    EndTable();
}

void CAuctionPitchTable::OnTableEnded()
{
    // This flag lets SaveAuctionPitchGame go ahead, so it must not outlive the game it was set in.
    m_askingBid = false;
    m_showAll = 0;
}

// --- The auction ---

void CAuctionPitchTable::AuctionPitchBidding()
{
    // Each pass of the loop is one turn. Its whole state lies in the engine, m_currentSeat and
    // m_bidCount, so it can be entered at any turn: a remote bid, a lost seat and a resumed game
    // all come back in here.
    CMainFrame& f = Frame();
    while (Running()) {
        // The highest bid ends the auction at once; the seats still to come are not asked, not
        // even a dealer who may match.
        if (m_engine.GetHighBid() >= kPitchMaxBid) {
            AuctionOver();
            return;
        }
        if (f.m_bidCount >= kPitchSeats) {
            if (m_engine.GetHighBidder() >= 0) {
                AuctionOver();
                return;
            }
            // Deals again and resets the turn and the count, so the loop goes on with a fresh
            // auction. If the game ended in there, Running() stops the loop.
            PassedOut();
            continue;
        }

        const int seat = f.m_currentSeat;
        if (seat != 0) {
            f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                               QStringLiteral(" to bid."));
            int bid = 0;
            if (f.m_guest) {
                // The coordinator's bid must be one this seat may make now.
                const bool isDealer = seat == f.m_dealer;
                if (!GuestRead([&bid] { return g_remotePlayer.ReceiveChoice(&bid); },
                               [&] {
                                   return PitchIsAllowedBid(m_rules, m_engine.GetHighBid(),
                                                            isDealer, bid);
                               }))
                    return;
                m_engine.SetBid(seat, bid);
            } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
                g_coordinatorSession.SendBidTurn(seat);
                // The loop leaves here with the flag set. OnAuctionPitchRemoteBid clears it when
                // the bid comes and starts the loop again; OnAuctionPitchSeatLost does so when the
                // player is gone.
                f.m_waitRemoteBid = true;
                return;
            } else {
                // No SetBid follows as it does for a guest: DecideBid is relied on to enter the
                // bid in the engine, where AfterBid expects it.
                bid = m_engine.DecideBid(seat);
                if (f.m_coordinator)
                    g_coordinatorSession.SendChoice(seat, bid, -1, false);
            }
            AfterBid(seat, bid);
            // The pause leaves the balloon up to be read; false means that the game ended during
            // it.
            if (!WaitMilliseconds(f.m_readDelay))
                return;
            continue;
        }

        if (f.m_guest) {
            f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
            // The counterpart of SendBidTurn: a guest's dialog opens only after the coordinator
            // has given it the turn.
            if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                return;
        }
        f.SetStatusMessage(QStringLiteral("Choose your bid."));
        int bid = 0;
        {
            // m_askingBid is set just for the time of the dialog, the one point in the auction
            // where the game may be saved.
            CInputHold hold;
            m_askingBid = true;
            bid = m_ui.askBid(m_engine.GetHighBid(), f.m_dealer == 0, m_rules);
            m_askingBid = false;
        }
        // When the game ended under the open dialog its answer is dropped, and the engine is not
        // touched.
        if (!Running())
            return;
        m_engine.SetBid(0, bid);
        if (f.m_coordinator)
            g_coordinatorSession.SendChoice(0, bid, -1, false);
        else if (f.m_guest)
            g_guestSession.SendChoice(bid, -1);
        // After a top bid the turn and count stay as they are: the loop ends on the high bid
        // alone, and AuctionOver sets the turn.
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
        m_ui.say(seat, p->GetCharacter(), PitchBidPhrase(bid), 3, false);
    f.m_currentSeat = PitchNextSeat(seat);
    ++f.m_bidCount;
    DrawAuctionPitchSeatPanels();
    f.FlushDirtyRects();
}

void CAuctionPitchTable::OnAuctionPitchRemoteBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    // Only the coordinator takes a bid, only from the seat it is waiting for, and only one the
    // rules allow now. Anything else is dropped and the wait goes on.
    if (f.m_gameKind != Kind() || !f.m_coordinator || !f.m_waitRemoteBid ||
        seat != f.m_currentSeat || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] ||
        !PitchIsAllowedBid(m_rules, m_engine.GetHighBid(), seat == f.m_dealer, bid))
        return;
    // Cleared before the pause below, so that a second bid arriving during it fails the test
    // above.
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
    // The flag is up for this one drawing and dropped at once, so the table drawn after the new
    // deal hides the hands again.
    m_showAll = 1;
    DrawAuctionPitchTable();
    f.FlushDirtyRects();
    m_showAll = 0;
    // Not the last seat's "Waiting for ..." while the box waits for the player.
    f.SetStatusMessage(QStringLiteral("Passed out."));
    RunWithInputHeld([&] { m_ui.message(QStringLiteral("Passed out.")); });
    if (!Running())
        return;
    // The same dealer deals again.
    if (!DealHand())
        return;
    // The same start as in StartAuction but without the call to AuctionPitchBidding: that loop is
    // the caller and goes on by itself, where a call would nest another loop inside it.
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
    // The bidding loop comes here only when a bid stands, so this is a real seat. The maker leads
    // the first trick.
    const int maker = m_engine.GetHighBidder();
    f.m_leader = f.m_currentSeat = maker;
    f.m_trickCount = 0;
    // Frame and engine each keep the leader, and a saved game in which they differ is refused on
    // resuming.
    m_engine.StartTrick(maker);
    AuctionPitchPlayTricks();
}

// --- Tricks ---

void CAuctionPitchTable::AuctionPitchPlayTricks()
{
    // The loop belongs to CTrickTable; EndOfTrick, PlayCardFor, PlayComputerCard and TrickSpot
    // supply what is particular to Pitch.
    RunTrickLoop();
}

bool CAuctionPitchTable::EndOfTrick()
{
    // True lets the trick loop go on. False tells it to stop, because the game ended or because
    // EndOfHand has already taken over.
    CMainFrame& f = Frame();
    const int winner = m_engine.EndTrick();
    f.m_leader = winner;
    if (!ShowTrickWon(winner, -1, 0, 0, true))
        return false;
    // After a full trick all seats hold the same number of cards, so the winner's count speaks for
    // the whole table.
    if (PitchIsHandOver(m_engine.GetPlayer(winner)->GetCardCount())) {
        EndOfHand();
        return false;
    }
    m_engine.StartTrick(winner);
    DrawAuctionPitchTrick();
    f.FlushDirtyRects();
    return true;
}

bool CAuctionPitchTable::PlayCardFor(int seat, CCard card)
{
    // Tested before anything is played, so a refused card leaves the engine as it was.
    if (!m_engine.IsLegalPlay(seat, card))
        return false;
    m_engine.PlayCard(seat, card);
    return true;
}

CCard CAuctionPitchTable::PlayComputerCard(int seat)
{
    // A seat leads only if it is the engine's leader and the trick is still empty; otherwise it
    // follows.
    const bool leading = m_engine.GetLeader() == seat && m_engine.CardsOnTrick() == 0;
    return leading ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
}

QPoint CAuctionPitchTable::TrickSpot(int seat) const
{
    return QPoint(kTrickX[seat], kTrickY[seat]);
}

bool CAuctionPitchTable::IsAuctionPitchCardPlayable(int k) const
{
    return IsTrickCardPlayable(k);
}

void CAuctionPitchTable::OnAuctionPitchCardClick(int k)
{
    OnTrickCardClick(k);
}

void CAuctionPitchTable::OnAuctionPitchRemoteCard(int seat, CCard card)
{
    OnTrickRemoteCard(seat, card);
}

void CAuctionPitchTable::OnAuctionPitchSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != Kind() || seat < 1 || seat > 3)
        return;
    // The computer bids for the seat from where it stood; a card awaited is the trick
    // loop's.
    if (f.m_waitRemoteBid && f.m_currentSeat == seat) {
        // With the seat no longer remote, the loop takes the DecideBid branch for it. Both flags
        // must change before the loop starts, or it would ask the lost player again and wait.
        f.m_remoteSeat[seat] = false;
        f.m_waitRemoteBid = false;
        AuctionPitchBidding();
        return;
    }
    OnTrickSeatLost(seat);
}

void CAuctionPitchTable::AuctionPitchAutoMouse(int)
{
    const CPlayer* p = m_engine.GetPlayer(0);
    if (!p)
        return;
    // A card of the led suit first when the hand can follow.
    const int led = m_engine.LedSuit();
    // With hearts led and a heart in hand, the pointer goes to the first legal heart even if other
    // suits are legal too. With no led suit, or none of it in hand, the first legal card will do.
    const bool followLed = led >= 0 && p->CountInSuit(led) > 0;
    PointAtFirstLegal([this, led, followLed](CCard c) {
        return m_engine.IsLegalPlay(0, c) && (!followLed || c.suit == led);
    });
}

// --- End of a hand and of the game ---

void CAuctionPitchTable::EndOfHand()
{
    CMainFrame& f = Frame();
    // Scoring comes first, since the sheet and GetGameWinner both read the totals.
    m_engine.ScoreHand();
    m_showAll = 1;
    DrawAuctionPitchTable();
    f.FlushDirtyRects();
    RunWithInputHeld(m_ui.showScoreSheet);
    m_showAll = 0;
    if (!Running())
        return;
    // A negative winner means that nobody has won yet. The deal then moves on, unlike after a
    // passed-out hand, where the dealer stays.
    const int winner = m_engine.GetGameWinner();
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    f.m_dealer = PitchNextDealer(f.m_dealer, false);
    if (!DealHand())
        return;
    // The next hand is played on from inside this call, which is why EndOfTrick returns false
    // afterwards and leaves the table alone.
    StartAuction();
}

void CAuctionPitchTable::EndOfGame(int winner)
{
    // FinishGame takes one flag per seat; winner 2 gives false, false, true, false.
    bool won[4];
    for (int s = 0; s < 4; ++s)
        won[s] = s == winner;
    FinishGame(won, SeatName(winner) + QStringLiteral(" won the game."));
}

// --- Drawing ---

void CAuctionPitchTable::DrawAuctionPitchTable()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !HasSeats())
        return;
    // The background wipes out everything, so hands, trick and panels all have to be drawn after
    // it; the finished picture then goes to the window in one step.
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    DrawAllHands(m_showAll != 0);
    DrawAuctionPitchTrick();
    DrawAuctionPitchSeatPanels();
    f.Surface().BlitToWindow();
}

void CAuctionPitchTable::DrawAuctionPitchSeatPanels()
{
    DrawAllSeatPanels();
}

QString CAuctionPitchTable::SeatPanelLine(int seat) const
{
    // The blanks are as long as the bid part, "Bid: 3   ", which they replace. A maker with bid 3
    // and total 5 gets "Bid: 3   Score: 5". Without a bid, seats 0 and 2 get blanks on both sides
    // of the score, seat 1 only after it and seat 3 only before it.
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
    if (!f.HasSurface() || seat < 0 || seat > 3 || !HasSeats())
        return;
    const int W = f.Scale().cardW;
    // Seat 1's box starts past the left hand's cards but ends at a fixed x.
    const QRect boxes[4] = {QRect(QPoint(f.S(200), f.S(285)), QPoint(f.S(440), f.S(325))),
                            QRect(QPoint(W + f.S(20), f.S(175)), QPoint(f.S(250), f.S(230))),
                            QRect(QPoint(f.S(200), f.S(90)), QPoint(f.S(440), f.S(130))),
                            QRect(QPoint(f.S(410), f.S(175)), QPoint(f.S(552), f.S(230)))};
    static const SeatPanelPlaces kPlaces{320, 35, 540, {285, 180, 90, 180}};
    DrawTwoLineSeatPanel(f, seat, boxes[seat], SeatName(seat), SeatPanelLine(seat),
                         m_panelText[seat], kPlaces);
}

void CAuctionPitchTable::DrawAuctionPitchTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !HasSeats())
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    // The area must hold all four spots. It starts at 258, left of 270, and at 131, above 140; its
    // far edges add a card's width and height to 322 and 204, which lie beyond the spots at 310
    // and 180.
    const QRect area(QPoint(f.S(258), f.S(131)), QPoint(f.S(14 + 308) + W, f.S(14 + 190) + H));
    const QPoint spots[4] = {TrickSpot(0), TrickSpot(1), TrickSpot(2), TrickSpot(3)};
    DrawTrickArea(f, area, false, m_engine.GetTrick(), 4, m_engine.GetLeader(), spots);
    // Outside 0 to 3 there is no trump to name, and the label is left out.
    const int trump = m_engine.GetTrump();
    if (trump < 0 || trump > 3)
        return;
    DrawTrumpLabel(f, f.S(285), f.S(175 + 10) + H, f.S(335), f.S(176 + 10) + H, trump);
}

// --- Saved game ---

bool CAuctionPitchTable::SaveAuctionPitchGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_pickMode || m_askingBid))
        return false;
    // Header, engine, common block and seven numbers: ResumeAuctionPitchGame reads them in this
    // order and refuses a file with anything missing or left over.
    WriteSavedGameHeader(out, kGameAuctionPitch);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    // m_showAll holds its place in the file, but on resuming only its range is tested and the
    // hands start hidden.
    for (int32_t v : {m_rules.winningScore, m_rules.lowestDealt, m_rules.smudge,
                      m_rules.dealerMatch, m_rules.minimumBid, m_rules.stickDealer, m_showAll})
        out.PutInt32(v);
    return true;
}

bool CAuctionPitchTable::ResumeAuctionPitchGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    CBlockReader in(file);
    // Everything is read into local objects first, so a refused file leaves m_engine, m_rules and
    // the frame's state as they were.
    CAuctionPitchEngine engine(theDeck(), theRandom());
    CommonTableBlock common;
    if (!ReadSavedGameStart(in, engine, common))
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
    // A game already won has nothing to continue, and this table sets neither passMode nor
    // pickupMode, so a file with one of them was not saved by it.
    if (engine.GetGameWinner() >= 0 || common.dealer != engine.GetDealer() || common.passMode ||
        common.pickupMode)
        return false;

    // The phase it was saved in must be one the table can continue.
    const CPlayer* human = engine.GetPlayer(0);
    const int onTrick = engine.CardsOnTrick();
    // Auction and play put different demands on the counters; the answer also decides below where
    // the game goes on.
    const bool auctionOpen =
        PitchIsAuctionOpen(engine.GetHighBidder(), common.bidCount, engine.GetHighBid());
    // With dealer 2 and one bid made, the turn must be at seat (2 + 1 + 1) % 4 = 0.
    if (auctionOpen) {
        // Nothing played yet, and the turn is the one the bids made so far lead to.
        if (common.pickMode || common.bidCount < 0 || common.bidCount > 3 ||
            engine.IsTrumpPlayed() || onTrick != 0 || human->GetCardCount() != kPitchHandSize ||
            common.currentSeat != (engine.GetDealer() + 1 + common.bidCount) % 4)
            return false;
    } else {
        // Before the first card the leader must be the maker, as AuctionOver sets it.
        if (!engine.IsTrumpPlayed() && onTrick == 0 && engine.GetLeader() != engine.GetHighBidder())
            return false;
        // With leader 3 and two cards on the trick, seat (3 + 2) % 4 = 1 is next.
        if (common.trickCount != onTrick || common.leader != engine.GetLeader() ||
            common.currentSeat != (engine.GetLeader() + onTrick) % 4)
            return false;
        // Pick mode means that the human is to play: it needs the turn, room on the trick and a
        // card in hand.
        if (common.pickMode &&
            (common.currentSeat != 0 || onTrick > 3 || human->GetCardCount() == 0))
            return false;
        // An unfinished trick needs a card from the current seat; a full one only waits to be
        // ended, so empty hands are fine there.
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
    // No wait is carried over from before: when a remote seat is to bid, the bidding loop asks it
    // and sets its flag anew.
    f.m_waitRemoteBid = false;
    f.m_waitRemotePlay = false;
    RunWithInputHeld([&] { m_ui.showRulesReadOnly(m_rules); });
    // Kept aside and switched off while the table is set up, so that no card can be picked before
    // the hand is laid out.
    const bool pick = f.m_pickMode;
    f.m_pickMode = false;
    if (!ResumeTable()) {
        // The answer is still true, because the file was accepted and the former state is already
        // replaced. False is kept for a file refused before anything was taken over.
        m_engine.FreePlayers();
        return true;
    }
    DrawAuctionPitchTable();
    if (auctionOpen) {
        AuctionPitchBidding();
        return true;
    }
    if (pick) {
        // Laid out again for this display size.
        StartHumanTurn();
        return true;
    }
    AuctionPitchPlayTricks();
    return true;
}
