/*
 * Runs a Spades hand from the deal through bidding, the nil exchange and the tricks to the score,
 * for a human alone, a coordinator or a guest. Control passes from DealHand to StartHandBidding,
 * SpadesBidding, AfterBidding, FinishExchange and StartPlay. A stage returns early when it has to
 * wait for the human's cards or a remote seat, and the matching event handler takes it up again.
 * The position lives in the frame's seat, bid and wait fields and in m_passPending, so these must
 * be right before control moves on. Seat 0 is the local human, and seat 2 its partner.
 */
#include "games/spades/SpadesTable.h"

#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/PhraseTexts.h"
#include "characters/Phrases.h"
#include "characters/SpeechBalloon.h"
#include "characters/Voices.h"
#include "dialogs/PassedCardsDlg.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/RegistryRules.h"
#include "games/common/TableDrawing.h"
#include "games/spades/SpadesDialogs.h"
#include "games/spades/SpadesRemotePlayer.h"
#include "games/spades/SpadesSaveCheck.h"
#include "gfx/AutoMouse.h"
#include "gfx/HandLayout.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kSpadesKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Spades");

// Trick spots and the seat panels in table coordinates; seat 1's panel x counts from
// the left hand's card width.
constexpr int kTrickX[4] = {285, 265, 285, 305};
constexpr int kTrickY[4] = {185, 165, 145, 165};
const QRect kPanelBoxes[4] = {
    QRect(QPoint(200, 280), QPoint(440, 325)), QRect(QPoint(20, 195), QPoint(170, 255)),
    QRect(QPoint(200, 90), QPoint(440, 131)), QRect(QPoint(410, 195), QPoint(552, 255))};

const QString kSelectPass = QStringLiteral("Select 3 cards to pass across to your partner.");

// The rule values under the Spades key, with their defaults.
constexpr RuleValue<SpadesRules> kRuleValues[] = {{"TeamPlay", &SpadesRules::teamPlay, 1},
                                                  {"WinningScore", &SpadesRules::winningScore, 500},
                                                  {"MinimumBid", &SpadesRules::minimumBid, 1},
                                                  {"SpadeOnFirst", &SpadesRules::spadeOnFirst, 0},
                                                  {"NilOptions", &SpadesRules::nilOptions, 0}};

} // namespace

SpadesRules ReadSpadesRules()
{
    return ReadRuleValues(kSpadesKey, kRuleValues);
}

void WriteSpadesRules(const SpadesRules& r)
{
    WriteRuleValues(kSpadesKey, r, kRuleValues);
}

CSpadesTable::CSpadesTable(CMainFrame& frame)
    : CTrickTable(frame, m_ui, kGameSpades, QStringLiteral("Vantrell - Spades")),
      m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

void CSpadesTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGameSpades, 3, 3);
    auto pick = [f](const QString& title, int count, int excluded, int chosen[3]) {
        return PickCharacters(*f, kGameSpades, title, count, excluded, chosen);
    };
    m_ui.choosePartner = [pick](int* partner) {
        int chosen[3] = {-1, -1, -1};
        // A cancelled choice returns before *partner is written, so the caller's value stays as it
        // was.
        if (!pick(QStringLiteral("Choose a partner"), 1, -1, chosen))
            return false;
        *partner = chosen[0];
        return true;
    };
    m_ui.chooseOpponentsExcept = [pick](int count, int excluded, int chosen[3]) {
        return pick(QStringLiteral("Choose your %1 opponents").arg(count), count, excluded, chosen);
    };
    m_ui.askBid = [f](const CSpadesEngine& engine) {
        CSpadesBidDlg dlg(f, engine);
        dlg.exec();
        return dlg.Bid();
    };
    m_ui.sayBid = [f](int seat, int character, int bid, bool nil) {
        char clip[8] = {};
        const std::string& text = ThePhraseBook().ChoosePhrase(
            character, nil ? PHRASE_BID_NIL : PHRASE_BID_COUNT, theRandom(), clip);
        const std::string shown = nil ? text : FormatPhraseNumber(text, bid);
        // A missing balloon or an empty phrase skips only the text; the voice clip below is still
        // tried.
        if (seat >= 1 && seat <= 3 && f->m_pBalloon[seat] && !shown.empty())
            f->m_pBalloon[seat]->ShowPhrase(QString::fromStdString(shown), 3, true);
        if (!clip[0])
            return;
        if (nil)
            QueueVoiceClip(clip);
        else
            SpeakNumberPhrase(clip, bid, 0);
    };
    m_ui.showPassedCards = [f](const CCard* cards) { CPassedCardsDlg dlg(cards, f); };
    m_ui.showScoreSheet = [this, f] {
        f->QueueVoicePeek();
        HoldVoices();
        CSpadesScoreDlg dlg(f, m_engine);
        f->QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const SpadesRules& rules) {
        CSpadesRulesDlg dlg(f, rules, true);
        dlg.exec();
    };
}

// --- Rules ---

void CSpadesTable::ChangeSpadesRules()
{
    // The dialog starts from the stored rules, not from m_rules, which may have come from a
    // coordinator or a saved game.
    const SpadesRules stored = ReadSpadesRules();
    CSpadesRulesDlg dlg(&Frame(), stored, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    WriteSpadesRules(dlg.Rules());
    // A game in progress keeps the rules it started with.
    if (Frame().m_gameKind != kGameSpades)
        m_rules = dlg.Rules();
}

// --- Start ---

void CSpadesTable::SendRulesToGuests()
{
    // The values carry no names, so their order is the message format. ReceiveRules must read them
    // in the same order; as all are plain integers, a swap on one side would go unnoticed.
    g_coordinatorSession.SendRules(MSG_SPADES_RULES,
                                   {m_rules.winningScore, m_rules.teamPlay, m_rules.minimumBid,
                                    m_rules.spadeOnFirst, m_rules.nilOptions});
}

void CSpadesTable::NewSpadesGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    if (!TakeNewGameRules(
            m_rules, ReadSpadesRules,
            [&](SpadesRules& r) {
                return g_spadesRemotePlayer.ReceiveRules(
                    &r.winningScore, &r.teamPlay, &r.minimumBid, &r.spadeOnFirst, &r.nilOptions);
            },
            m_ui.showRulesReadOnly))
        return;
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handOver = 0;

    SeatRecord seats[4];
    SeatingPlan plan;
    const bool team = m_rules.teamPlay != 0;
    plan.pick = [this, team](const QString& title, int count, int excluded, int chosen[3]) {
        // Partner and opponents are asked for through this one callback, and only the title and
        // the count tell them apart. The title must match word for word, or the partner question
        // falls through to the opponents' dialog.
        if (team && count == 1 && title == QStringLiteral("Choose a partner"))
            return m_ui.choosePartner(&chosen[0]);
        return team ? m_ui.chooseOpponentsExcept(count, excluded, chosen)
                    : m_ui.chooseOpponents(count, chosen);
    };
    plan.partnerFirst = team;
    plan.partnerStatus = QStringLiteral("Choose a partner.");
    plan.guestStatus = QStringLiteral("Waiting for the coordinator to choose the players.");
    plan.sendingStatus = QStringLiteral("Sending player information.");
    if (!ChooseSeats(seats, plan) || !StartTable(seats))
        return;
    // The coordinator's seat 0 deals first. A guest turns that seat into its own numbering, so all
    // tables agree on the dealer, and the max keeps a negative result from being used as a seat.
    f.m_dealer = f.m_guest ? std::max(0, g_remotePlayer.ToLocalSeat(0)) : 0;
    m_engine.SetupPlayers(seats);
    // The engine holds its own rule values beside m_rules. Both must be set together, because
    // ResumeSpadesGame refuses a game in which they differ.
    m_engine.ApplyRules(m_rules);
    m_engine.ResetTotals();
    if (!DealHand())
        return;
    StartHandBidding();
}

bool CSpadesTable::DealHand()
{
    // The caller sets m_dealer first. A guest does not deal: it starts the hand in its engine and
    // fills in the hands it receives, while a coordinator deals and sends out all four. False
    // means the hands did not arrive or the table stopped running, and the caller must go no
    // further.
    CMainFrame& f = Frame();
    std::fill(std::begin(m_passPending), std::end(m_passPending), 0);
    if (f.m_guest) {
        m_engine.StartHand(f.m_dealer);
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        if (!ReceiveDealtHands(
                13, [this](int seat, const int hand[52]) { m_engine.SetHand(seat, hand); }))
            return false;
        f.SetStatusMessage(QString());
    } else {
        m_engine.Deal(f.m_dealer);
        if (f.m_coordinator)
            for (int s = 0; s < 4; ++s)
                g_coordinatorSession.SendHand(s, *m_engine.GetPlayer(s));
    }
    f.SetDealerText(SeatName(f.m_dealer));
    return Running();
}

void CSpadesTable::StartHandBidding()
{
    CMainFrame& f = Frame();
    m_spadePlayed = 0;
    // With dealer 3 this gives (3 + 1) % 4 = 0, so the human bids first. m_leader keeps that seat
    // through the bidding, and StartPlay takes it for the first trick.
    f.m_leader = f.m_currentSeat = SpadesFirstSeat(f.m_dealer);
    f.m_trickCount = 0;
    DrawSpadesTable();
    f.m_bidCount = 0;
    SpadesBidding();
}

void CSpadesTable::NextSpadesGame()
{
    // Players and rules stay as they are. Only the totals start again, and the deal moves on from
    // the last dealer instead of going back to the first.
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handOver = 0;
    f.m_dealer = TrickNextDealer(f.m_dealer);
    f.RestartMusic();
    m_engine.ResetTotals();
    if (!DealHand())
        return;
    StartHandBidding();
}

void CSpadesTable::EndSpadesGame()
{
    EndTable();
}

void CSpadesTable::OnTableEnded()
{
    m_handOver = 0;
    // A pass still owed when the table ends must not be waited for at the next one.
    std::fill(std::begin(m_passPending), std::end(m_passPending), 0);
}

// --- Bidding ---

void CSpadesTable::SpadesBidding()
{
    CMainFrame& f = Frame();
    // The loop can be entered in the middle: after a remote bid, a lost seat or a loaded game it
    // goes on from m_currentSeat and m_bidCount. Both must therefore describe the next bid to be
    // made whenever it is called.
    while (f.m_bidCount < 4 && Running()) {
        const int seat = f.m_currentSeat;
        if (seat == 0) {
            if (f.m_guest) {
                f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
                // A guest asks its human only once the coordinator has given it the turn, which
                // keeps the bids in the same order at every table.
                if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                    return;
            }
            f.SetStatusMessage(QStringLiteral("Make your bid."));
            int bid;
            {
                CInputHold hold;
                // While the dialog is open the table waits for the human, which is a moment
                // SaveSpadesGame accepts; this flag is how it knows. It is cleared as soon as the
                // answer is in, before the bid changes anything.
                m_askingBid = true;
                bid = m_ui.askBid(m_engine);
                m_askingBid = false;
            }
            // The game may have ended while the dialog was open, and then the bid is dropped.
            if (!Running())
                return;
            // Only a bid the rules allow goes to the table and the peers.
            if (!m_engine.IsAllowedBid(0, bid)) {
                // Searches upwards for the lowest allowed bid. By IsAllowedSpadesBid, a minimum of
                // 2 without nil bidding turns down 0 and 1 and stops at 2; with nil bidding on, 0
                // is allowed at once, so the replacement is a nil bid.
                bid = 0;
                while (bid < 13 && !m_engine.IsAllowedBid(0, bid))
                    ++bid;
            }
            m_engine.SetBid(0, bid);
            // A coordinator announces the bid itself. A guest reports to the coordinator, whose
            // OnSpadesRemoteBid checks the bid and passes it on.
            if (f.m_coordinator)
                g_coordinatorSession.SendChoice(0, bid, -1, false);
            else if (f.m_guest)
                g_guestSession.SendChoice(bid, -1);
            f.SetStatusMessage(QString());
            ++f.m_bidCount;
        } else {
            f.SetStatusMessage(QStringLiteral("Waiting for %1 to bid.").arg(SeatName(seat)));
            int bid = -1;
            if (f.m_guest) {
                // Only the range 0 to 13 is tested here; the minimum and the partner's limit are
                // not applied again to what the coordinator reports.
                if (!GuestRead([&bid] { return g_remotePlayer.ReceiveChoice(&bid); },
                               [&bid] { return bid >= 0 && bid <= 13; }))
                    return;
                m_engine.SetBid(seat, bid);
            } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
                // The loop ends here without counting the bid. OnSpadesRemoteBid completes the
                // step when the answer comes, or OnSpadesSeatLost hands the seat to the computer;
                // both rely on this flag and on m_currentSeat still naming the seat.
                f.m_waitRemoteBid = true;
                g_coordinatorSession.SendBidTurn(seat);
                return;
            } else {
                bid = m_engine.ComputeBid(seat);
                if (f.m_coordinator)
                    g_coordinatorSession.SendChoice(seat, bid, -1, false);
            }
            if (!AnnounceBid(seat, bid))
                return;
            ++f.m_bidCount;
        }
        DrawSpadesSeatPanel(seat);
        f.FlushDirtyRects();
        f.m_currentSeat = (seat + 1) % 4;
    }
    // Whichever call takes the fourth bid moves the hand on. Returns that wait for a remote seat
    // never get here.
    if (f.m_bidCount == 4 && Running())
        AfterBidding();
}

bool CSpadesTable::AnnounceBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    // A bid of 0 is a nil only while nil bidding is on; otherwise it is announced as an ordinary
    // count of 0.
    const bool nil = bid == 0 && m_rules.nilOptions != 0;
    f.SetStatusMessage(nil ? QStringLiteral("%1 bid nil.").arg(SeatName(seat))
                           : QStringLiteral("%1 bid %2.").arg(SeatName(seat)).arg(bid));
    m_ui.sayBid(seat, SeatCharacter(seat), bid, nil);
    WaitMilliseconds(f.m_readDelay);
    // The game can end during the pause, so callers must test the result before they touch the
    // bidding again.
    return Running();
}

void CSpadesTable::OnSpadesRemoteBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    // A bid that fails a test is dropped without an answer. The wait flag stays set, so the seat
    // can still send an allowed one.
    if (f.m_gameKind != kGameSpades || !f.m_coordinator || !f.m_waitRemoteBid || seat < 1 ||
        seat > 3 || seat != f.m_currentSeat || !f.m_remoteSeat[seat] || f.m_bidCount >= 4 ||
        !m_engine.IsAllowedBid(seat, bid))
        return;
    m_engine.SetBid(seat, bid);
    g_coordinatorSession.SendChoice(seat, bid, -1, false);
    // Cleared before the announcement, which pauses. Should a second bid from the seat or its loss
    // arrive meanwhile, neither finds a bid awaited, so the bid is not taken twice and the loop is
    // not started twice.
    f.m_waitRemoteBid = false;
    if (!AnnounceBid(seat, bid))
        return;
    // These are the closing steps of a turn in SpadesBidding, done here because that loop returned
    // before reaching them.
    DrawSpadesSeatPanel(seat);
    f.FlushDirtyRects();
    f.m_currentSeat = (seat + 1) % 4;
    ++f.m_bidCount;
    SpadesBidding();
}

// --- Nil exchange ---

bool CSpadesTable::PairExchanges(int first) const
{
    // first is 0 or 1, the lower seat of a pair; its partner sits two seats further on. Both bids
    // must be in before the answer means anything.
    return SpadesPairExchanges(m_engine.GetBid(first), m_engine.GetBid(first + 2),
                               m_rules.nilOptions);
}

bool CSpadesTable::AnyPassPending() const
{
    // Seat 0 is left out because the human's own choice is tracked by m_passMode.
    return m_passPending[1] || m_passPending[2] || m_passPending[3];
}

void CSpadesTable::PassForComputer(int seat)
{
    CMainFrame& f = Frame();
    // A seat whose guest left after (or while) passing has passed once already.
    if (m_engine.GetPlayer(seat)->GetPassedCount() != 0)
        return;
    CCard cards[3];
    // In the odd pair, seat 1 with a bid of 0 passes low and seat 3 with a bid of 4 passes high.
    // Seat 2 goes by the opposite test: high with a bid of 0, low otherwise.
    m_engine.ChoosePassCards(seat, SpadesNilPassesHigh(seat, m_engine.GetBid(seat)), cards);
    if (f.m_coordinator)
        g_coordinatorSession.SendThreeCards(seat, cards, false);
}

bool CSpadesTable::ApplyPass(int seat, const CCard cards[3])
{
    CPlayer* giver = m_engine.GetPlayer(seat);
    CPlayer* taker = m_engine.GetPlayer(CSpadesEngine::GetPartner(seat));
    // All three cards are checked before the first one moves, so a refused pass changes neither
    // hand. The count test lets a seat pass only once.
    if (giver->GetPassedCount() != 0 || !IsSoundPass(*giver, cards))
        return false;
    for (int i = 0; i < 3; ++i) {
        giver->PassCard(cards[i]);
        // The cards are set down as received and join the taker's hand only with
        // TakeReceivedCards. Until then they are on their way, which keeps both passes of a pair
        // independent of their order.
        taker->AddReceivedCard(cards[i]);
    }
    return true;
}

void CSpadesTable::AfterBidding()
{
    CMainFrame& f = Frame();
    for (int s = 1; s < 4; ++s)
        m_ui.hideBalloon(s);
    // Leftovers of an earlier exchange are cleared first, since the code below only ever sets
    // these marks.
    f.m_waitRemotePass = false;
    std::fill(std::begin(m_passPending), std::end(m_passPending), 0);
    const bool pair02 = PairExchanges(0), pair13 = PairExchanges(1);

    if (f.m_guest) {
        // The human's choice comes first on a guest even when both pairs exchange. The passes of
        // seats 1 and 3 are then read in OnSpadesPassButton, together with the partner's.
        if (pair02) {
            f.SetStatusMessage(kSelectPass);
            f.BeginPassSelection(m_engine.GetPlayer(0));
            return;
        }
        if (pair13) {
            f.SetStatusMessage(QStringLiteral("Waiting for network players to pass cards."));
            const bool expected[4] = {false, true, false, true};
            if (!ReadPasses(2, expected))
                return;
            // Both passes have been read by now, so seats 1 and 3 can take up their cards
            // together.
            m_engine.GetPlayer(1)->TakeReceivedCards();
            m_engine.GetPlayer(3)->TakeReceivedCards();
            DrawSpadesTable();
        }
        StartPlay();
        return;
    }

    if (pair13) {
        // The pair exchanges only when exactly one of the two bid 0, so if seat 1 did not, seat 3
        // did. With bids of 4 and 0 the nil bidder is seat 3, and the order of passing is 3, then
        // 1.
        const int nilSeat = m_engine.GetBid(1) == 0 ? 1 : 3;
        for (int seat : {nilSeat, CSpadesEngine::GetPartner(nilSeat)}) {
            if (f.m_coordinator && f.m_remoteSeat[seat]) {
                // A remote seat is only marked as owing a pass, while a computer seat passes on
                // the spot. Play waits until each mark is gone.
                m_passPending[seat] = 1;
                f.m_waitRemotePass = true;
            } else {
                PassForComputer(seat);
            }
        }
    }
    if (pair02) {
        // A remote partner may send its pass while the human is still choosing, so it is marked
        // now. A computer partner waits for the human and passes in OnSpadesPassButton.
        if (f.m_coordinator && f.m_remoteSeat[2]) {
            m_passPending[2] = 1;
            f.m_waitRemotePass = true;
        }
        f.SetStatusMessage(kSelectPass);
        f.BeginPassSelection(m_engine.GetPlayer(0));
        return;
    }
    // Reached when the human's pair does not exchange. Without any exchange nothing is pending
    // either, and FinishExchange goes straight on to play.
    if (!AnyPassPending()) {
        FinishExchange();
        return;
    }
    f.SetStatusMessage(QStringLiteral("Waiting for network players to pass."));
}

// A guest reads the passes of the seats marked expected, each once, from the coordinator.
bool CSpadesTable::ReadPasses(int count, const bool expected[4])
{
    return ReceivePasses(count, expected,
                         [this](int seat, const CCard got[3]) { return ApplyPass(seat, got); });
}

void CSpadesTable::OnSpadesPassButton()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameSpades || f.m_bidCount != 4 || !PairExchanges(0))
        return;
    const CPlayer* human = m_engine.GetPlayer(0);
    // Another press after the human has passed does nothing.
    if (human->GetPassedCount() != 0)
        return;
    CCard cards[3];
    int n = 0;
    // The bound on n keeps the copy inside the three places, whatever the selection flags hold.
    for (int k = 0; k < human->GetCardCount() && n < 3; ++k)
        if (f.m_selected[k])
            cards[n++] = HumanCardAt(k);
    if (n != 3) {
        // The frame only enables the button at three; stay in the selection otherwise.
        f.BeginPassSelection(m_engine.GetPlayer(0));
        return;
    }
    f.SetStatusMessage(QString());
    // The selection is taken down before the pass, because the flags refer to positions in the
    // hand as it was. Leaving pass mode also allows a later remote pass to finish the exchange.
    f.m_passMode = false;
    f.m_pPassHand = nullptr;
    for (int& s : f.m_selected)
        s = 0;
    f.m_selectedCount = 0;
    ApplyPass(0, cards);
    DrawSpadesTable();

    if (f.m_guest) {
        g_guestSession.SendThreeCards(g_remotePlayer.GetOwnSeat(), cards);
        f.SetStatusMessage(QStringLiteral("Waiting for network players to pass cards."));
        const bool pair13 = PairExchanges(1);
        // The partner's pass is expected in any case, and those of seats 1 and 3 only if their
        // bids call for them: three passes or one. The count handed to ReadPasses must agree with
        // these marks.
        const bool expected[4] = {false, pair13, true, pair13};
        if (!ReadPasses(pair13 ? 3 : 1, expected))
            return;
        if (pair13) {
            m_engine.GetPlayer(1)->TakeReceivedCards();
            m_engine.GetPlayer(3)->TakeReceivedCards();
        }
        FinishExchange();
        return;
    }
    if (f.m_coordinator)
        g_coordinatorSession.SendThreeCards(0, cards, false);
    // A computer partner passes now that the human has. If seat 2 was remote and left earlier, it
    // has passed already, and PassForComputer returns without a second pass.
    if (!(f.m_coordinator && f.m_remoteSeat[2]))
        PassForComputer(2);
    // If a remote seat still owes its cards, OnSpadesRemotePass or OnSpadesSeatLost finishes the
    // exchange instead.
    if (!AnyPassPending()) {
        FinishExchange();
        return;
    }
    f.SetStatusMessage(QStringLiteral("Waiting for network players to pass."));
}

void CSpadesTable::OnSpadesRemotePass(int seat, const CCard cards[3])
{
    CMainFrame& f = Frame();
    // Checked when it is delivered: only an awaited pass of cards the seat holds is taken.
    if (f.m_gameKind != kGameSpades || !f.m_coordinator || seat < 1 || seat > 3 ||
        !f.m_remoteSeat[seat] || !m_passPending[seat])
        return;
    f.SetStatusMessage(QStringLiteral("Getting passed card information."));
    // A refused pass leaves the mark in m_passPending, so the seat still owes its cards and the
    // exchange does not go on without them.
    if (!ApplyPass(seat, cards))
        return;
    g_coordinatorSession.SendThreeCards(seat, cards, false);
    m_passPending[seat] = 0;
    if (!AnyPassPending())
        f.m_waitRemotePass = false;
    // Two things must be done: each remote pass in, and the human's choice made. Whichever comes
    // last finishes the exchange; if that is the human, OnSpadesPassButton does it.
    if (!f.m_waitRemotePass && !f.m_passMode)
        FinishExchange();
    else if (f.m_passMode)
        // The human is still choosing: say so again.
        f.SetStatusMessage(kSelectPass);
}

// Every pass is in: the receivers take their cards and play starts. The guest has taken
// seats 1 and 3's already when it calls this.
void CSpadesTable::FinishExchange()
{
    CMainFrame& f = Frame();
    f.m_waitRemotePass = false;
    if (!f.m_guest && PairExchanges(1)) {
        m_engine.GetPlayer(1)->TakeReceivedCards();
        m_engine.GetPlayer(3)->TakeReceivedCards();
    }
    if (PairExchanges(0)) {
        CCard received[3];
        const CCard* got = m_engine.GetPlayer(0)->TakeReceivedCards();
        // The three cards are copied at once, so the dialog does not depend on how long the player
        // keeps the returned array.
        std::copy(got, got + 3, received);
        m_engine.GetPlayer(2)->TakeReceivedCards();
        f.SetStatusMessage(QString());
        DrawSpadesTable();
        RunWithInputHeld([&] { m_ui.showPassedCards(received); });
        // The game may be ended while the passed cards are on view; play must not start then.
        if (!Running())
            return;
    }
    DrawSpadesTable();
    StartPlay();
}

void CSpadesTable::OnSpadesSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGameSpades || seat < 1 || seat > 3)
        return;
    // Cleared first, so that everything called below treats the seat as the computer's.
    f.m_remoteSeat[seat] = false;
    // A pass still owed is chosen by the computer, so the exchange completes.
    if (m_passPending[seat]) {
        m_passPending[seat] = 0;
        PassForComputer(seat);
        if (!AnyPassPending()) {
            f.m_waitRemotePass = false;
            // While the human is still choosing, the exchange stays open, and OnSpadesPassButton
            // finishes it.
            if (!f.m_passMode)
                FinishExchange();
        }
        return;
    }
    // The computer bids or plays for the seat from where it stood.
    if (f.m_waitRemoteBid && f.m_currentSeat == seat) {
        // A bid that still arrives from the lost seat is now ignored. The loop comes back to the
        // same seat, whose bid was not counted, and computes one for it.
        f.m_waitRemoteBid = false;
        SpadesBidding();
        return;
    }
    OnTrickSeatLost(seat);
}

// --- Tricks ---

void CSpadesTable::StartPlay()
{
    CMainFrame& f = Frame();
    f.m_trickCount = 0;
    f.m_currentSeat = f.m_leader;
    m_engine.StartTrick(f.m_leader);
    SpadesPlayTricks();
}

void CSpadesTable::SpadesPlayTricks()
{
    RunTrickLoop();
}

bool CSpadesTable::EndOfTrick()
{
    CMainFrame& f = Frame();
    const int winner = m_engine.EndTrick();
    f.m_leader = winner;
    // Seat 0 wins without a balloon.
    if (!ShowTrickWon(winner, winner, PHRASE_TRICK_WON, 0, true))
        return false;
    // Each seat has given one card to the trick, so the winner's hand size stands for all four.
    if (TrickHandOver(m_engine.GetPlayer(winner)->GetCardCount())) {
        EndOfHand();
        // EndOfHand may already have dealt and started the next hand, or ended the game. False
        // stops the caller's trick loop, which belongs to the finished hand.
        return false;
    }
    m_engine.StartTrick(winner);
    DrawSpadesTrick();
    f.FlushDirtyRects();
    return true;
}

CCard CSpadesTable::PlayComputerCard(int seat)
{
    // No card on the trick means the seat leads; otherwise it has to answer the cards lying there.
    return Frame().m_trickCount == 0 ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
}

QPoint CSpadesTable::TrickSpot(int seat) const
{
    return QPoint(kTrickX[seat], kTrickY[seat]);
}

void CSpadesTable::OnCardOnTrick(int, CCard card)
{
    // Any spade counts, whether led or thrown in. The mark lasts for the hand and is cleared in
    // StartHandBidding.
    if (card.suit == kSpades)
        m_spadePlayed = 1;
}

bool CSpadesTable::IsSpadesCardPlayable(int k) const
{
    return IsTrickCardPlayable(k);
}

void CSpadesTable::OnSpadesCardClick(int k)
{
    OnTrickCardClick(k);
}

void CSpadesTable::OnSpadesRemoteCard(int seat, CCard card)
{
    OnTrickRemoteCard(seat, card);
}

void CSpadesTable::SpadesAutoMouse()
{
    // Off, the pointer stays where it is and the hover test runs there.
    if (!g_autoMouse) {
        HoverAtPointer();
        return;
    }
    PointAtFirstLegal([this](CCard c) { return m_engine.IsLegalPlay(0, c); });
}

// --- End of a hand and of the game ---

void CSpadesTable::EndOfHand()
{
    CMainFrame& f = Frame();
    m_engine.ScoreHand();
    // While this is set, DrawSpadesTable tells DrawAllHands that the hand is over. It covers only
    // the drawing and the score sheet and is cleared before the next deal.
    m_handOver = 1;
    DrawSpadesTable();
    f.FlushDirtyRects();
    RunWithInputHeld(m_ui.showScoreSheet);
    m_handOver = 0;
    if (!Running())
        return;
    int hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    const int32_t t32[4] = {totals[0], totals[1], totals[2], totals[3]};
    const int winner = TrickGameWinner(t32, m_rules.teamPlay != 0, m_rules.winningScore);
    // A negative result means nobody has won yet, and another hand is dealt.
    if (winner >= 0) {
        EndOfGame(winner);
        return;
    }
    f.m_dealer = TrickNextDealer(f.m_dealer);
    if (!DealHand())
        return;
    StartHandBidding();
}

// winner: the team (0 seats 0 and 2, 1 seats 1 and 3) in team play, else the seat.
void CSpadesTable::EndOfGame(int winner)
{
    const bool team = m_rules.teamPlay != 0;
    bool won[4];
    // A winner of 1 means seats 1 and 3 in team play, as both are odd, but seat 1 alone otherwise.
    for (int s = 0; s < 4; ++s)
        won[s] = team ? s % 2 == winner : s == winner;
    FinishGame(won, team ? SeatName(winner) + QStringLiteral(" and ") + SeatName(winner + 2) +
                               QStringLiteral(" won the game.")
                         : SeatName(winner) + QStringLiteral(" won the game."));
}

// --- Drawing ---

void CSpadesTable::DrawSpadesTable()
{
    CMainFrame& f = Frame();
    // Before the first game is set up there may be no players to draw, so a repaint at that time
    // ends here.
    if (!f.HasSurface() || m_engine.GetPlayer(0) == nullptr)
        return;
    // The background goes first because it covers everything. The parts are then drawn over it and
    // shown in one step at the end.
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    DrawAllHands(m_handOver != 0);
    DrawSpadesTrick();
    DrawSpadesSeatPanels();
    f.Surface().BlitToWindow();
}

void CSpadesTable::DrawSpadesSeatPanels()
{
    DrawAllSeatPanels();
}

void CSpadesTable::DrawSpadesSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    const int bid = m_engine.GetBid(seat);
    QString second;
    // A negative bid means the seat has not bid, and the second line stays empty. With nil bidding
    // on, a bid of 0 and two tricks read "Bid: Nil   Taken: 2".
    if (bid >= 0)
        second =
            QStringLiteral("Bid: ") +
            (bid == 0 && m_rules.nilOptions != 0 ? QStringLiteral("Nil") : QString::number(bid)) +
            QStringLiteral("   Taken: ") + QString::number(m_engine.GetTricks(seat));
    DrawTwoLineSeatPanel(f, seat, ScaledPanelBox(f, seat, kPanelBoxes), SeatName(seat), second,
                         m_panelText[seat]);
}

void CSpadesTable::DrawSpadesTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.GetPlayer(0))
        return;
    // The area reaches 14 units beyond the outermost trick spots: 265 - 14 = 251 and 305 + 14 =
    // 319 across, 145 - 14 = 131 and 185 + 14 = 199 down, plus one card's size at the far corner.
    // It has to follow any change to kTrickX or kTrickY.
    const QRect area(QPoint(f.S(251), f.S(131)),
                     QPoint(f.S(319) + f.Scale().cardW, f.S(199) + f.Scale().cardH));
    const QPoint spots[4] = {TrickSpot(0), TrickSpot(1), TrickSpot(2), TrickSpot(3)};
    DrawTrickArea(f, area, false, m_engine.GetTrick(), 4, m_engine.GetLeader(), spots);
}

// --- Saved game ---

bool CSpadesTable::SaveSpadesGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_pickMode || f.m_passMode || m_askingBid))
        return false;
    WriteSavedGameHeader(out, kGameSpades);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    // These values have no labels in the file. ResumeSpadesGame reads them back in this order,
    // followed by the four pending marks, so both lists must change together.
    for (int32_t v : {m_handOver, m_rules.winningScore, m_rules.teamPlay, m_rules.minimumBid,
                      m_rules.spadeOnFirst, m_rules.nilOptions, m_spadePlayed})
        out.PutInt32(v);
    for (int32_t v : m_passPending)
        out.PutInt32(v);
    return true;
}

bool CSpadesTable::ResumeSpadesGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    CBlockReader in(file);
    // The game is read into local copies, and the table's own engine and rules are replaced only
    // after the last check. A refused file leaves them as they were.
    CSpadesEngine engine(theDeck(), theRandom());
    CommonTableBlock common;
    if (!ReadSavedGameStart(in, engine, common))
        return false;
    SpadesRules rules;
    const int32_t handOver = in.Int32();
    rules.winningScore = in.Int32();
    rules.teamPlay = in.Int32();
    rules.minimumBid = in.Int32();
    rules.spadeOnFirst = in.Int32();
    rules.nilOptions = in.Int32();
    const int32_t spadePlayed = in.Int32();
    int32_t pending[4];
    for (int32_t& p : pending)
        p = in.Int32();
    // Both a file that ends too early and one with bytes left over are refused, before any of the
    // values is used.
    if (!in.Ok() || !in.AtEnd())
        return false;
    // Pending passes and a hand shown over belong to moments a game is never saved in.
    if (handOver != 0 || (spadePlayed != 0 && spadePlayed != 1) || pending[0] || pending[1] ||
        pending[2] || pending[3])
        return false;
    SpadesRules normal = rules;
    // Normalise serves as the range test here: a file whose rules it would change is refused, not
    // repaired. For example, a nil option of 2 without team play would become 1, so the values
    // differ and loading stops.
    normal.Normalise();
    if (normal.winningScore != rules.winningScore || normal.teamPlay != rules.teamPlay ||
        normal.minimumBid != rules.minimumBid || normal.spadeOnFirst != rules.spadeOnFirst ||
        normal.nilOptions != rules.nilOptions || engine.GetTeamPlay() != rules.teamPlay ||
        engine.GetWinningScore() != rules.winningScore ||
        engine.GetMinimumBid() != rules.minimumBid ||
        engine.GetSpadeOnFirst() != rules.spadeOnFirst ||
        engine.GetNilOptions() != rules.nilOptions)
        return false;
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;
    if (common.dealer != engine.GetDealer())
        return false;

    // The phase it was saved in must be one the table can continue.
    const CPlayer* human = engine.GetPlayer(0);
    const CCard* trick = engine.GetTrick();
    // At the start of a hand each seat holds 13 cards, no trick has been taken and none is begun.
    // Bidding can only be resumed from there.
    auto handStart = [&] {
        for (int s = 0; s < 4; ++s)
            if (engine.GetPlayer(s)->GetCardCount() != 13 || engine.GetTricks(s) != 0 ||
                trick[s].IsValid())
                return false;
        return true;
    };
    auto allBids = [&] {
        for (int s = 0; s < 4; ++s)
            if (engine.GetBid(s) < 0)
                return false;
        return true;
    };
    // The seat to bid must follow from the dealer and the count: with dealer 2 and two bids made
    // it is (2 + 1 + 2) % 4 = 1.
    const bool bidding = !common.pickMode && !common.passMode && common.bidCount >= 0 &&
                         common.bidCount < 4 &&
                         common.currentSeat == SpadesBidSeat(common.dealer, common.bidCount);
    if (bidding) {
        if (!handStart() || common.leader != SpadesFirstSeat(common.dealer))
            return false;
        // Exactly the first bidCount seats in bidding order may have a bid. With dealer 2 and two
        // bids, seats 3 and 0 must have one, and seats 1 and 2 must not.
        for (int i = 0; i < 4; ++i)
            if ((engine.GetBid(SpadesBidSeat(common.dealer, i)) >= 0) != (i < common.bidCount))
                return false;
    } else if (common.passMode) {
        const bool pair02 =
            SpadesPairExchanges(engine.GetBid(0), engine.GetBid(2), rules.nilOptions);
        // The human is still choosing, so it holds all 13 cards and its partner has received none.
        // What seats 1 and 3 have passed is checked in SpadesSaveConsistent.
        if (common.pickMode || common.bidCount != 4 || !allBids() || !pair02 ||
            human->GetCardCount() != 13 || human->GetPassedCount() != 0 ||
            engine.GetPlayer(2)->GetReceivedCount() != 0 || common.selectedCount < 0 ||
            common.selectedCount > 3 || common.leader != SpadesFirstSeat(common.dealer))
            return false;
        // The number of raised cards must match the stored count, which later decides whether the
        // pass button is enabled.
        int raised = 0;
        for (int k = 0; k < 13; ++k)
            raised += common.selected[k] ? 1 : 0;
        if (raised != common.selectedCount)
            return false;
    } else if (common.pickMode) {
        // It must be the human's turn to play: with leader 2 and two cards on the trick, (2 + 2) %
        // 4 = 0. Seat 0 still has cards and none on the trick.
        if (common.bidCount != 4 || !allBids() || common.currentSeat != 0 ||
            common.trickCount != engine.GetTrickCount() || common.trickCount > 3 ||
            common.leader != engine.GetLeader() ||
            (engine.GetLeader() + common.trickCount) % 4 != 0 || human->GetCardCount() == 0 ||
            trick[0].IsValid())
            return false;
    } else {
        return false;
    }

    // The phase is known to be sound by now; this compares the cards themselves with the tricks,
    // the passes and the broken spades.
    if (!SpadesSaveConsistent(engine, common))
        return false;

    // Whole and consistent: take it over.
    m_engine = engine;
    m_rules = rules;
    m_handOver = 0;
    m_spadePlayed = spadePlayed;
    std::fill(std::begin(m_passPending), std::end(m_passPending), 0);
    f.ApplyCommonBlock(common);
    f.m_waitRemoteBid = false;
    f.m_waitRemotePass = false;
    f.m_waitRemotePlay = false;
    RunWithInputHeld([&] { m_ui.showRulesReadOnly(m_rules); });
    // The phase and the raised cards are put aside and the modes switched off while the table is
    // brought back. The matching branch below then starts the phase anew.
    const bool pick = f.m_pickMode, pass = f.m_passMode;
    int selected[13];
    std::copy(std::begin(f.m_selected), std::end(f.m_selected), selected);
    const int selectedCount = f.m_selectedCount;
    f.m_pickMode = f.m_passMode = false;
    // The loaded game has already replaced the old one, so the answer is true even if the table
    // does not keep running.
    if (!ResumeTable())
        return true;
    if (pass) {
        // The selection again, with the cards raised as they were.
        f.SetStatusMessage(kSelectPass);
        f.BeginPassSelection(m_engine.GetPlayer(0));
        // Copied in after BeginPassSelection, so that the saved selection is the one that stands.
        // The button must be set to match, as the human may already have had three cards raised.
        std::copy(std::begin(selected), std::end(selected), f.m_selected);
        f.m_selectedCount = selectedCount;
        f.PassButton()->setEnabled(selectedCount == 3);
        DrawSpadesTable();
        return true;
    }
    DrawSpadesTable();
    if (pick) {
        // Laid out again for this display size.
        StartHumanTurn();
        return true;
    }
    // Neither choosing cards to pass nor playing one leaves only the bidding, which goes on with
    // the next seat.
    SpadesBidding();
    return true;
}
