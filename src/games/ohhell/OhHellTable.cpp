/*
 * Runs Oh Hell at the main frame's table, from a new or resumed game through deal, bids, tricks
 * and scoring. The engine holds cards, bids, tricks and scores, while the frame holds the dealer,
 * leader, current seat and bid count, and the two must agree. StartHand deals and enters the
 * bidding loop, which hands over to the shared trick loop; EndOfTrick leads to EndOfHand, and that
 * starts another hand or ends the game. Dialogs and waits can outlast the table, so Running() is
 * tested after them. A remote seat's bid suspends the loop until its message arrives.
 */
#include "games/ohhell/OhHellTable.h"

#include <QFont>
#include <algorithm>
#include <cstring>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/PhraseTexts.h"
#include "characters/Phrases.h"
#include "characters/SpeechBalloon.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/TrumpCardDlg.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/RegistryRules.h"
#include "games/common/TableDrawing.h"
#include "games/ohhell/OhHellDialogs.h"
#include "games/ohhell/OhHellRemotePlayer.h"
#include "games/ohhell/OhHellSaveCheck.h"
#include "net/NetEvents.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kOhHellKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\OhHell");

// Trick spots in table coordinates.
constexpr int kTrickX[4] = {285, 265, 285, 305};
// Indexed by seat like kTrickX. Seat 0's card lies lowest at (285, 175) and seat 2's highest at
// (285, 135), with seats 1 and 3 halfway up, 20 units to either side.
constexpr int kTrickY[4] = {175, 155, 135, 155};

// The rules values under the key, with their defaults.
constexpr RuleValue<COhHellRules> kRuleValues[] = {
    {"StartingCards", &COhHellRules::startingCards, 1},
    {"EndingCards", &COhHellRules::endingCards, 13},
    {"ZeroOptions", &COhHellRules::zeroOptions, 0}};

} // namespace

// Reading and writing both walk kRuleValues, so a new row is stored without further code here.
// SendRulesToGuests, the guest's reader in NewOhHellGame and the saved game name the fields one by
// one and have to be extended with it.
COhHellRules ReadOhHellRules()
{
    return ReadRuleValues(kOhHellKey, kRuleValues);
}

void WriteOhHellRules(const COhHellRules& r)
{
    WriteRuleValues(kOhHellKey, r, kRuleValues);
}

COhHellTable::COhHellTable(CMainFrame& frame)
    : CTrickTable(frame, m_ui, kGameOhHell, QStringLiteral("Vantrell - Oh Hell")),
      m_engine(theDeck(), theRandom())
{
    // Base classes are built before members, so the callbacks in m_ui can be filled only here,
    // once m_ui itself exists.
    InstallDefaultUi();
}

void COhHellTable::InstallDefaultUi()
{
    // The callbacks are kept after this function returns, so they copy this pointer instead of
    // referring to a local.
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
    // Balloon and voice are decided separately: a phrase without text can still be spoken, and one
    // without a clip can still be shown. Only seats 1 to 3 use a balloon here.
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

// --- Rules ---

void COhHellTable::ChangeOhHellRules()
{
    // The stored rules are read afresh so the dialog starts from what is saved. Cancelling leaves
    // m_rules at those values and writes nothing.
    m_rules = ReadOhHellRules();
    COhHellRulesDlg dlg(&Frame(), m_rules, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WriteOhHellRules(m_rules);
}

// --- Start ---

void COhHellTable::SendRulesToGuests()
{
    // The order is part of the message: the guest's ReceiveRules call in NewOhHellGame takes
    // starting cards, ending cards and zero options in the same sequence.
    g_coordinatorSession.SendRules(
        MSG_OHHELL_RULES, {m_rules.startingCards, m_rules.endingCards, m_rules.zeroOptions});
}

void COhHellTable::NewOhHellGame()
{
    CMainFrame& f = Frame();
    // A nonzero game kind means a game already occupies the frame, so nothing is touched. Each
    // later step can also give up, and the engine gets its players and rules only after the rules,
    // the seats and the table have all succeeded.
    if (f.m_gameKind != 0)
        return;
    if (!TakeNewGameRules(
            m_rules, ReadOhHellRules,
            [&](COhHellRules& r) {
                COhHellRemotePlayer reader(g_remotePlayer.GetQueue());
                return reader.ReceiveRules(&r.startingCards, &r.endingCards, &r.zeroOptions);
            },
            m_ui.showRulesReadOnly))
        return;
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_handOver = 0;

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
    // The first dealer is seat 0 in the coordinator's numbering. A guest sees the seats from its
    // own place, so it converts that number, and a negative result means no local seat matches.
    f.m_dealer = f.m_guest ? g_remotePlayer.ToLocalSeat(0) : 0;
    if (f.m_dealer < 0) {
        BadFrame();
        return;
    }
    // Players and rules both go in before StartHand, because the deal works from the engine's
    // state.
    m_engine.SetupPlayers(seats);
    m_engine.SetRules(m_rules);
    StartHand();
}

void COhHellTable::NextOhHellGame()
{
    // Another game with the same seats and rules: neither is asked for again. The deal passes on
    // from whoever dealt last instead of returning to seat 0.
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
    EndTable();
}

void COhHellTable::OnTableEnded()
{
    // m_humanBidding is what lets SaveOhHellGame accept a table in the bidding, so it must not
    // stay set once the table is gone.
    m_handOver = 0;
    m_humanBidding = false;
}

// --- Dealing ---

// The deal of every hand: the cards, the trump, the table drawn, the trump shown, then
// the bidding from the dealer's left.
void COhHellTable::StartHand()
{
    CMainFrame& f = Frame();
    if (!DealHand() || !Running())
        return;
    // The seat that bids first also leads the first trick. m_leader keeps it while m_currentSeat
    // moves round the table during the bidding.
    f.m_leader = f.m_currentSeat = OhHellFirstBidder(f.m_dealer);
    f.m_trickCount = 0;
    // The engine's leader is the table's from the deal on, so a saved bid phase agrees.
    m_engine.NewTrick(f.m_leader);
    DrawOhHellTable();
    AnnounceTrump();
    if (!Running())
        return;
    // OhHellBidding resumes from this count, so it has to be zero before the first call of a hand.
    f.m_bidCount = 0;
    OhHellBidding();
}

// Fills the engine's four hands and m_turned. A guest reads the turned card and then the hands
// from the coordinator; otherwise the engine deals, and a coordinator sends the result in that
// same order.
bool COhHellTable::DealHand()
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.ClearHand(f.m_dealer);
        CCard turned;
        // A card is turned exactly when the deal leaves some in the deck.
        const bool turns = m_engine.GetCardsPerHand() * 4 < 52;
        // With 13 cards each, 52 are dealt and no valid turned card may arrive; with 12 each, 48
        // are dealt and one must. A mismatch ends the deal here.
        if (!GuestRead([&turned] { return g_remotePlayer.ReceiveCard(&turned); },
                       [&] { return turned.IsValid() == turns; }))
            return false;
        m_turned = turned.IsValid() ? turned : kEmptyCard;
        // A trump of -1 stands for a no trump hand, which DrawOhHellTrick recognises by the
        // negative value.
        m_engine.SetTrump(m_turned.IsValid() ? m_turned.suit : -1);
        f.SetDealerText(SeatName(f.m_dealer));
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        // Four hands of the size this guest steps to; the turned card is in none of them.
        if (!ReceiveDealtHands(m_engine.GetCardsPerHand(), [this](int seat, const int hand[52]) {
                m_engine.SetHand(seat, hand);
            }))
            return false;
        // A turned card that also sits in a hand would be in play twice, so such a deal is
        // refused.
        for (int s = 0; s < 4; ++s)
            if (m_turned.IsValid() && m_engine.GetPlayer(s)->HasCard(m_turned))
                return !BadFrame();
        f.SetStatusMessage(QString());
        return true;
    }
    m_turned = m_engine.Deal(f.m_dealer);
    // The turned card goes out before the hands because the guest's branch above reads it first.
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
    // The loop keeps its progress in m_bidCount and m_currentSeat, not in locals. It can therefore
    // return while a remote seat thinks and be called again from OnOhHellRemoteBid or
    // OnOhHellSeatLost to carry on at the same place.
    CMainFrame& f = Frame();
    while (Running()) {
        if (f.m_bidCount >= 4) {
            for (int s = 1; s < 4; ++s)
                m_ui.hideBalloon(s);
            f.SetStatusMessage(QString());
            f.m_trickCount = 0;
            // Four bids bring the turn once round the table, and play opens with the seat that bid
            // first.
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
                if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                    return;
            }
            f.SetStatusMessage(QStringLiteral("Select a bid"));
            int bid;
            // Set only while the dialog is up, so a save asked for at that moment is accepted. It
            // is cleared before the Running() test so that no way out leaves it set.
            m_humanBidding = true;
            {
                CInputHold hold;
                bid = m_ui.chooseBid(n);
            }
            m_humanBidding = false;
            if (!Running())
                return;
            // Whatever the dialog returns is brought into 0..n: with n = 5, -1 becomes 0 and 7
            // becomes 5.
            bid = std::clamp(bid, 0, n);
            m_engine.SetBid(0, bid);
            // A coordinator passes the human's bid on to the guests, while a guest reports it to
            // the coordinator.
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
            if (!GuestRead([&bid] { return g_remotePlayer.ReceiveChoice(&bid); },
                           [&] { return OhHellIsAllowedBid(n, bid); }))
                return;
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            // Set before the request goes out, since OnOhHellRemoteBid ignores a bid unless this
            // flag is up. The loop then ends and that handler starts it again.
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
    // The turn moves on before the pause but the bid is counted after it, so a table that ends
    // during the pause leaves the count unchanged.
    f.m_currentSeat = OhHellNextSeat(seat);
    if (!WaitMilliseconds(f.m_readDelay))
        return false;
    ++f.m_bidCount;
    return Running();
}

void COhHellTable::OnOhHellRemoteBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    // A bid counts only on the coordinator, while it is awaited, from the remote seat whose turn
    // it is, when that seat has no bid yet (-1) and the value is allowed for this hand size.
    // Anything else is dropped without a reply.
    if (f.m_gameKind != kGameOhHell || !f.m_coordinator || !f.m_waitRemoteBid ||
        seat != f.m_currentSeat || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] ||
        m_engine.GetBid(seat) != -1 || !OhHellIsAllowedBid(m_engine.GetCardsPerHand(), bid))
        return;
    // Lowered before TakeBid pauses, so a second bid message arriving in that time fails the test
    // above.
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
    // The computer bids for the seat from where it stood; a card awaited is the layer's.
    if (f.m_waitRemoteBid && f.m_currentSeat == seat) {
        // Once the seat is no longer marked remote, the restarted loop passes the branch that
        // sends a bid turn and reaches ChooseBid.
        f.m_remoteSeat[seat] = false;
        f.m_waitRemoteBid = false;
        OhHellBidding();
        return;
    }
    OnTrickSeatLost(seat);
}

// --- Tricks ---

void COhHellTable::OhHellPlayTricks()
{
    RunTrickLoop();
}

// Gives true when the next trick is ready to be led, and false when the table ended during the
// display or the hand was finished here.
bool COhHellTable::EndOfTrick()
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(QString());
    const int winner = m_engine.TrickWinner();
    // With a bid of 2, a count of 3 brings the regret phrase, while a count of 2 or 4 brings the
    // ordinary one.
    f.m_leader = winner;
    // One over its bid is the trick it did not want.
    const bool over = m_engine.GetTricks(winner) == m_engine.GetBid(winner) + 1;
    if (!ShowTrickWon(winner, winner, over ? PHRASE_REGRET : PHRASE_TRICK_WON, over ? 1 : 3, false))
        return false;
    // After a full trick every seat has played equally often, so the winner's card count speaks
    // for all four.
    if (OhHellIsHandOver(m_engine.GetPlayer(winner)->GetCardCount())) {
        EndOfHand();
        return false;
    }
    m_engine.NewTrick(winner);
    DrawOhHellTrick();
    f.FlushDirtyRects();
    return true;
}

bool COhHellTable::PlayCardFor(int seat, CCard card)
{
    m_engine.PlayCard(seat, card);
    return true;
}

CCard COhHellTable::PlayComputerCard(int seat)
{
    return Frame().m_trickCount == 0 ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
}

QPoint COhHellTable::TrickSpot(int seat) const
{
    return QPoint(kTrickX[seat], kTrickY[seat]);
}

bool COhHellTable::IsOhHellCardPlayable(int k) const
{
    return IsTrickCardPlayable(k);
}

void COhHellTable::OnOhHellCardClick(int k)
{
    OnTrickCardClick(k);
}

void COhHellTable::OnOhHellRemoteCard(int seat, CCard card)
{
    OnTrickRemoteCard(seat, card);
}

void COhHellTable::OhHellAutoMouse()
{
    PointAtFirstLegal([this](CCard c) { return m_engine.IsLegalPlay(0, c); });
}

// --- End of a hand and of the game ---

void COhHellTable::EndOfHand()
{
    CMainFrame& f = Frame();
    m_engine.ScoreHand();
    // Raised before drawing because DrawOhHellTable turns every hand face up by it, and lowered
    // again once the score sheet closes, even if the table has ended meanwhile.
    m_handOver = 1;
    DrawOhHellTable();
    RunWithInputHeld(m_ui.showScoreSheet);
    m_handOver = 0;
    if (!Running())
        return;
    int32_t hand[4], totals[4];
    m_engine.GetScores(hand, totals);
    // A negative result means nobody has won yet, and the next dealer then deals another hand.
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
    const bool won[4] = {winner == 0, winner == 1, winner == 2, winner == 3};
    FinishGame(won, SeatName(winner) + QStringLiteral(" won the game."));
}

// --- Drawing ---

void COhHellTable::DrawOhHellTable()
{
    CMainFrame& f = Frame();
    // Without a surface or before players are set up there is nothing to draw, so a call at such a
    // time does nothing. Otherwise the picture is built on the surface and shown with one blit at
    // the end.
    if (!f.HasSurface() || m_engine.GetPlayerCount() == 0)
        return;
    f.Surface().FillRect(f.Surface().Rect(), g_backColor);
    // At the hand's end every seat shows what it was dealt, face up.
    DrawAllHands(m_handOver != 0);
    DrawOhHellTrick();
    DrawOhHellSeatPanels();
    f.Surface().BlitToWindow();
}

void COhHellTable::DrawOhHellSeatPanels()
{
    DrawAllSeatPanels();
}

void COhHellTable::DrawOhHellSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || m_engine.GetPlayerCount() == 0)
        return;
    // Seat 1's x counts from the left hand's card width.
    static const QRect kBoxes[4] = {
        QRect(QPoint(200, 280), QPoint(440, 325)), QRect(QPoint(20, 195), QPoint(170, 255)),
        QRect(QPoint(200, 90), QPoint(440, 131)), QRect(QPoint(410, 195), QPoint(552, 255))};
    // A negative bid means the seat has not bid yet, and the second line of its panel stays empty.
    const int bid = m_engine.GetBid(seat);
    DrawTwoLineSeatPanel(
        f, seat, ScaledPanelBox(f, seat, kBoxes), SeatName(seat),
        bid >= 0 ? QStringLiteral("Bid: %1   Taken: %2").arg(bid).arg(m_engine.GetTricks(seat))
                 : QString(),
        m_panelText[seat]);
}

void COhHellTable::DrawOhHellTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || m_engine.GetPlayerCount() == 0)
        return;
    const int W = f.Scale().cardW, H = f.Scale().cardH;
    // The area covers all four trick spots with a card's size added: unscaled, it runs from 251,
    // left of the spot at 265, to 319 plus a card's width, right of the spot at 305.
    const QRect area(QPoint(f.S(251), f.S(131)), QPoint(f.S(319) + W, f.S(199) + H));
    const QPoint spots[4] = {TrickSpot(0), TrickSpot(1), TrickSpot(2), TrickSpot(3)};
    DrawTrickArea(f, area, true, m_engine.GetTrick(), 4, m_engine.GetLeader(), spots);
    // The label lies inside the lower part of the trick area, unscaled at 180 plus a card's height
    // against the area's end at 199 plus the same, so it is drawn after the area.
    const int textX = f.S(280), textY = f.S(170) + H + f.S(10);
    const int trump = m_engine.GetTrump();
    if (trump < 0) {
        f.Surface().DrawText(textX, textY, QStringLiteral("No Trump"), TrumpLabelFont(f),
                             Qt::black);
        return;
    }
    DrawTrumpLabel(f, textX, textY, f.S(330), f.S(172) + H + f.S(10), trump, kTrickBoxGrey);
}

// --- Saved game ---

bool COhHellTable::SaveOhHellGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: anything else is a step half taken.
    if (!CanSaveNow(f.m_pickMode || m_humanBidding))
        return false;
    // ResumeOhHellGame reads in this exact order: header, engine, common block, then the four
    // numbers. It also demands the end of the file there, so a value added here must be read there
    // too.
    WriteSavedGameHeader(out, kGameOhHell);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    for (int32_t v : {m_handOver, m_rules.startingCards, m_rules.endingCards, m_rules.zeroOptions})
        out.PutInt32(v);
    return true;
}

// Everything is read into local objects and checked before the table changes, so a refused file
// leaves the engine and rules as they were. Once the file has been taken over the result is true,
// even if the table then fails to start.
bool COhHellTable::ResumeOhHellGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    const std::string_view magic = SavedGameMagic(kGameOhHell);
    // The length is compared first so that memcmp cannot read past the end of a short file.
    if (file.size() < magic.size() || std::memcmp(file.data(), magic.data(), magic.size()) != 0) {
        m_ui.message(QStringLiteral("That file is not a saved game of oh hell."));
        return false;
    }
    CBlockReader in(file);
    COhHellEngine engine(theDeck(), theRandom());
    CommonTableBlock common;
    if (!ReadSavedGameStart(in, engine, common))
        return false;
    const int32_t handOver = in.Int32();
    COhHellRules rules;
    rules.startingCards = in.Int32();
    rules.endingCards = in.Int32();
    rules.zeroOptions = in.Int32();
    // Bytes left over count against the file just as missing ones do.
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
        // Walks the seats in bidding order: with a bid count of 2, the first two must have a bid
        // and the other two none, and all four must still hold full hands.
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
        // At most three cards can lie on an unfinished trick. With leader 2 and three cards
        // played, the seat to play must be (2 + 3) % 4 = 1, and it must still hold a card.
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
    RunWithInputHeld([&] { m_ui.showRulesReadOnly(m_rules); });
    // The saved pick mode is remembered and switched off while the table is set up again;
    // StartHumanTurn below opens the human's turn anew.
    const bool pick = f.m_pickMode;
    f.m_pickMode = false;
    // The engine already holds the loaded game at this point, so its players are released when the
    // table cannot start.
    if (!ResumeTable()) {
        m_engine.FreePlayers();
        return true;
    }
    DrawOhHellTable();
    if (f.m_bidCount < 4) {
        OhHellBidding();
        return true;
    }
    if (pick) {
        // Laid out again for this display size.
        StartHumanTurn();
        return true;
    }
    OhHellPlayTricks();
    return true;
}
