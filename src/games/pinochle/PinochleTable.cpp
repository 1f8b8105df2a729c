/*
 * Runs a four-seat Pinochle table from seating through deal, auction, trump, meld and tricks to
 * the end of the game, and also draws, saves and resumes it. Cards, bids and scores live in the
 * engine, while the frame keeps whose turn it is and the pass, bid and trick counts. The bidding
 * and trick loops run until they need a click or a remote player, then return; the event handlers
 * enter them again, and they go on from those shared counts. A table is the coordinator, a guest
 * that follows the coordinator's messages, or neither.
 */
#include "games/pinochle/PinochleTable.h"

#include <QApplication>
#include <QCursor>
#include <QFont>
#include <algorithm>

#include "app/AppGlobals.h"
#include "app/TheDeck.h"
#include "characters/Characters.h"
#include "characters/PhraseTexts.h"
#include "characters/Phrases.h"
#include "characters/SpeechBalloon.h"
#include "characters/SpokenNumbers.h"
#include "characters/Voices.h"
#include "dialogs/MessageBox.h"
#include "dialogs/OpponentsDlg.h"
#include "dialogs/SuitDlg.h"
#include "frame/MainFrame.h"
#include "frame/SavedGame.h"
#include "games/common/TableDrawing.h"
#include "games/pinochle/PinochleDialogs.h"
#include "games/pinochle/PinochleRemotePlayer.h"
#include "games/pinochle/PinochleSaveCheck.h"
#include "gfx/HandLayout.h"
#include "gfx/TablePictures.h"
#include "net/NetEvents.h"
#include "net/Sessions.h"
#include "platform/Settings.h"
#include "platform/Waits.h"

namespace {

const QString kPinochleKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Pinochle");

// Where each seat's trick card lies.
const QPoint kTrickSpots[4] = {{285, 175}, {265, 155}, {285, 135}, {305, 155}};

// The seat panels' boxes (seat 1's x from the left hand's edge).
const QRect kPanelBoxes[4] = {
    QRect(QPoint(200, 280), QPoint(440, 325)), QRect(QPoint(20, 195), QPoint(170, 295)),
    QRect(QPoint(200, 90), QPoint(440, 131)), QRect(QPoint(410, 195), QPoint(552, 295))};

// Painting order within a suit.
constexpr int kPaintRanks[6] = {kAce, kTen, kKing, kQueen, kJack, kNine};

// A suit outside the four cases falls to the hearts phrase, so a caller has to check the range
// first, as PinochleTrumpAndMeld does.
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

QFont TableFont(const CMainFrame& f, int height)
{
    QFont font(QStringLiteral("Times New Roman"));
    // Qt refuses a pixel size of zero or less, so a very small display scale still asks for one
    // pixel.
    font.setPixelSize(std::max(1, f.S(height)));
    return font;
}

// The hover test where the pointer is: the hand cursor over a card that may be played,
// the arrow elsewhere.
void HoverAtPointer(CMainFrame& f)
{
    if (QWidget* view = f.TableWidget())
        f.OnTableMouseMove(view->mapFromGlobal(QCursor::pos()), Qt::NoButton);
}

} // namespace

// Values missing from the registry take the defaults given here. Numbers are stored as unsigned,
// and the casts here and in WritePinochleRules bring a negative one back unchanged: -1 is written
// as 4294967295 and read as -1. Normalise runs on whatever was read before a caller sees it.
PinochleRules ReadPinochleRules()
{
    PinochleRules r;
    auto read = [](const char* name, int32_t def) {
        return static_cast<int32_t>(
            ReadRegDword(kPinochleKey, QString::fromLatin1(name), static_cast<uint32_t>(def)));
    };
    r.gameType = read("GameType", 1);
    r.auctionScore = read("WinningAuctionScore", 1000);
    r.doublePackScore = read("WinningDoublePackScore", 5000);
    r.count = read("Count", 1);
    r.Normalise();
    return r;
}

void WritePinochleRules(const PinochleRules& r)
{
    auto write = [](const char* name, int32_t v) {
        WriteRegDword(kPinochleKey, QString::fromLatin1(name), static_cast<uint32_t>(v));
    };
    write("GameType", r.gameType);
    write("WinningAuctionScore", r.auctionScore);
    write("WinningDoublePackScore", r.doublePackScore);
    write("Count", r.count);
}

// Lists the cards in the order they are painted, suit by suit, with a card held twice listed
// twice. HasCard gives a number of copies here, not just yes or no. DrawPinochleHand, HumanCardAt
// and PinochleAutoMouse share this order, so a position on the screen and a card in the hand stay
// matched; change it for one and it changes for the others.
std::vector<CCard> PinochleHandOrder(const CPinochlePlayer& player, bool dealt)
{
    std::vector<CCard> cards;
    for (int suit = 0; suit < 4; ++suit)
        for (int rank : kPaintRanks) {
            const CCard c(suit, rank);
            const int copies = dealt ? player.GetDealtCopies(c) : player.HasCard(c);
            for (int i = 0; i < copies; ++i)
                cards.push_back(c);
        }
    return cards;
}

CPinochleTable::CPinochleTable(CMainFrame& frame)
    : CTableBase(frame, m_ui, kGamePinochle, QStringLiteral("Vantrell - Pinochle")),
      m_engine(theDeck(), theRandom())
{
    InstallDefaultUi();
}

// Fills the hooks through which the table asks and tells the user things. The game code calls m_ui
// and not the dialogs, so a hook can be replaced without touching the flow. The hooks keep the
// frame pointer, and the table must not outlive it.
void CPinochleTable::InstallDefaultUi()
{
    CMainFrame* f = &Frame();
    InstallDefaultTableUi(m_ui, *f, kGamePinochle, 3, 1);
    auto choose = [f](const QString& title, int count, int excluded, int chosen[3]) {
        // The character pictures are loaded just for this box and freed on both ways out. A failed
        // load is freed too, since some of the pictures may have been loaded before the missing
        // one.
        const PictureLoadResult loaded = LoadCharacterPictures(g_pictures, g_bitmapsFolder, -1);
        if (!loaded.ok) {
            ShowMessageBox(QStringLiteral("Unable to find bitmap %1.").arg(loaded.missingPath));
            FreeCharacterPictures(g_pictures);
            return false;
        }
        COpponentsDlg dlg(kGamePinochle, f, title, count, count, excluded);
        const bool ok = dlg.exec() == QDialog::Accepted;
        // The caller's array is written just when the box is accepted; after a cancel it keeps
        // what it held.
        if (ok)
            dlg.GetChosen(chosen[0], chosen[1], chosen[2]);
        FreeCharacterPictures(g_pictures);
        return ok;
    };
    m_ui.choosePartner = [choose](int& partner) {
        int chosen[3] = {-1, -1, -1};
        if (!choose(QStringLiteral("Choose a partner"), 1, -1, chosen))
            return false;
        partner = chosen[0];
        return true;
    };
    m_ui.choosePinochleOpponents = [choose](int count, int excluded, int chosen[3]) {
        return choose(QStringLiteral("Choose your %1 opponents").arg(count), count, excluded,
                      chosen);
    };
    // The result of the box is passed on as the bid without a check. PinochleBidding tests it and
    // turns what the rules do not allow into a pass.
    m_ui.askBid = [f](int highBid, int gameType) {
        CPinochleBidDlg dlg(f, highBid, gameType);
        return dlg.exec();
    };
    m_ui.askTrump = [f] {
        CSuitDlg dlg(f, true);
        dlg.exec();
        return dlg.GetSuit();
    };
    m_ui.sayBid = [f](int seat, int character, int bid, bool withPhrase) {
        QString text;
        if (withPhrase) {
            char clip[8] = {};
            // The phrase book fills clip with the name of the voice clip. The text may come back
            // without a clip, and then the balloon shows the phrase and no number is spoken.
            const std::string& phrase =
                ThePhraseBook().ChoosePhrase(character, PHRASE_BID_AMOUNT, theRandom(), clip);
            if (!phrase.empty()) {
                text = QString::fromStdString(FormatPhraseNumber(phrase, bid));
                if (clip[0])
                    SpeakNumberPhrase(clip, bid, 0);
            }
        }
        // Reached when no phrase was wanted and also when the character has none for a bid, so the
        // bid is shown in both cases.
        if (text.isEmpty()) {
            // The bare number in the character's own number clips.
            text = QString::number(bid);
            const std::string base = NumberOnlyBaseName(character);
            SpeakNumberPhrase(base.c_str(), bid, 1);
        }
        if (seat >= 1 && seat <= 3 && f->m_pBalloon[seat])
            f->m_pBalloon[seat]->ShowPhrase(text, 3, true);
    };
    m_ui.showScoreSheet = [this, f] {
        QueueVoicePeek();
        HoldVoices();
        CPinochleScoreDlg dlg(f, m_engine);
        QueueVoiceNoPeek();
    };
    m_ui.showRulesReadOnly = [f](const PinochleRules& rules) {
        CPinochleRulesDlg dlg(f, rules, true);
        dlg.exec();
    };
}

std::string CPinochleTable::SeatPlayerName(int seat) const
{
    // The seat queries can be made while no players exist. They then answer with an empty name or
    // -1.
    const CPinochlePlayer* p = m_engine.GetPlayer(seat);
    return p ? p->GetName() : std::string();
}

int CPinochleTable::SeatCharacter(int seat) const
{
    const CPinochlePlayer* p = m_engine.GetPlayer(seat);
    return p ? p->GetCharacter() : -1;
}

int CPinochleTable::SeatPlayerId(int seat) const
{
    const CPinochlePlayer* p = m_engine.GetPlayer(seat);
    return p ? p->GetPlayerId() : -1;
}

void CPinochleTable::SetSeatPlayerId(int seat, int id)
{
    if (CPinochlePlayer* p = m_engine.GetPlayer(seat))
        p->SetPlayerId(id);
}

// The order is type, winning score, count, the same in which a guest's ReceiveRules hands them out
// in NewPinochleGame. Just the winning score of the chosen game type travels, not both.
void CPinochleTable::SendRulesToGuests()
{
    g_coordinatorSession.SendRules(MSG_PINOCHLE_RULES,
                                   {m_rules.gameType, m_rules.WinningScore(), m_rules.count});
}

// Drops the flags that drawing and saving read, so that nothing of the ended hand leaks into the
// next table: m_inAuction changes what the seat panels show, and m_askingBid lets SavePinochleGame
// run.
void CPinochleTable::OnTableEnded()
{
    m_inAuction = 0;
    m_showHands = 0;
    m_askingBid = false;
}

// --- Rules ---

void CPinochleTable::ChangePinochleRules()
{
    // The stored rules are read again first, so the box starts from them. On a cancel m_rules
    // keeps these stored values and the registry is not written.
    m_rules = ReadPinochleRules();
    CPinochleRulesDlg dlg(&Frame(), m_rules, false);
    if (dlg.exec() != QDialog::Accepted)
        return;
    m_rules = dlg.Rules();
    WritePinochleRules(m_rules);
}

// --- Start ---

void CPinochleTable::NewPinochleGame()
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return;
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showHands = 0;
    m_inAuction = 0;
    f.m_waitRemoteTrump = false;
    f.m_waitRemoteBid = false;
    f.m_waitRemotePlay = false;
    if (f.m_guest) {
        CPinochleRemotePlayer reader(g_remotePlayer.GetQueue());
        PinochleRules r;
        // The first function receives and the second judges what came. The one score sent is put
        // into the field that belongs to the game type, so that the range check and WinningScore
        // find it where they would for local rules; the other score keeps its default.
        if (!GuestRead(
                [&] {
                    int type = 0, score = 0, count = 0;
                    const int got = reader.ReceiveRules(&type, &score, &count);
                    r.gameType = type;
                    (type == kDoublePack ? r.doublePackScore : r.auctionScore) = score;
                    r.count = count;
                    return got;
                },
                [&r] { return RulesInRange(r); }))
            return;
        m_rules = r;
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    } else {
        m_rules = ReadPinochleRules();
    }

    SeatingPlan plan;
    plan.partnerFirst = true;
    plan.partnerStatus = QStringLiteral("Choose a partner.");
    plan.guestStatus = QStringLiteral("Waiting for the coordinator to choose the players.");
    plan.sendingStatus = QStringLiteral("Sending player information.");
    // The title tells the two questions apart, so its text has to stay the same as the one
    // compared here. The partner hook fills just the first entry. After a cancel ok is false and
    // the loop is skipped, so unset entries are not read.
    plan.pick = [this](const QString& title, int count, int excluded, int chosen[3]) {
        bool ok = title == QStringLiteral("Choose a partner")
                      ? m_ui.choosePartner(chosen[0])
                      : m_ui.choosePinochleOpponents(count, excluded, chosen);
        for (int i = 0; ok && i < count; ++i)
            ok = IsValidCharacter(chosen[i]) && chosen[i] != excluded;
        return ok;
    };
    SeatRecord seats[4];
    if (!ChooseSeats(seats, plan) || !StartTable(seats))
        return;

    // The coordinator's seat 0 deals first. A guest numbers the seats from its own place and has
    // to translate that seat; a negative answer becomes 0, since the dealer is used as an index.
    f.m_dealer = f.m_guest ? std::max(0, g_remotePlayer.ToLocalSeat(0)) : 0;
    // The order matters: the rules are applied to players already seated, and DealHand then reads
    // the number of copies, the hand size and the game type from the engine.
    m_engine.SetupGame(seats);
    PinochleApplyRules(m_engine, m_rules);
    m_goal = m_rules.WinningScore();
    if (!DealHand())
        return;
    StartAuction();
}

// Gives the four seats a new hand from the current dealer, by dealing or, for a guest, by
// receiving the hands. False means the table cannot go on and the caller must return at once. The
// pass and bid counts are not touched here; StartAuction or the loop in PinochleBidding resets
// them.
bool CPinochleTable::DealHand()
{
    CMainFrame& f = Frame();
    if (f.m_guest) {
        m_engine.StartHand(f.m_dealer);
        f.SetStatusMessage(QStringLiteral("Getting player information."));
        // Seats come in the coordinator's numbering, as the seating taught the shared reader.
        CPinochleRemotePlayer reader(g_remotePlayer.GetQueue());
        reader.SetSeats(g_remotePlayer.GetOwnSeat(), g_remotePlayer.GetPlayerCount());
        // Every card comes two or four times here, so the hands are checked as a whole
        // deck below rather than card by card.
        bool got[4] = {false, false, false, false};
        int copies[52] = {};
        for (int i = 0; i < 4; ++i) {
            int hand[52];
            int seat = -1;
            // ReceiveHandCounts answers with a seat or a negative code, while GuestRead takes 0
            // for success. Seat 2 therefore becomes 0, and -3 becomes 3. The seat itself is kept
            // outside the function for the checks below.
            if (!GuestRead([&] {
                    seat = reader.ReceiveHandCounts(hand, m_engine.GetCopies());
                    return seat < 0 ? -seat : 0;
                }))
                return false;
            // The hands may come in a different seat order, but a seat sent twice would leave
            // another without cards. The test of the range comes first because seat is the index
            // into got.
            if (seat > 3 || got[seat])
                return !BadFrame();
            m_engine.SetHand(seat, hand);
            got[seat] = true;
            for (int c = 0; c < 52; ++c)
                copies[c] += hand[c];
        }
        // Four whole hands of this deck, or the game cannot go on.
        const int lowest = m_engine.GetGameType() == kDoublePack ? kTen : kNine;
        bool whole = true;
        for (int s = 0; s < 4; ++s)
            whole =
                whole && got[s] && m_engine.GetPlayer(s)->GetCardCount() == m_engine.GetHandSize();
        // The hand sizes alone would not show a ten too many that makes up for a queen too few.
        // The totals per card do: with two copies per card, three tens of clubs fail although each
        // hand has the right size.
        for (int c = 0; c < 52; ++c)
            whole = whole && (CCard::FromIndex(c).rank >= lowest ? copies[c] == m_engine.GetCopies()
                                                                 : copies[c] == 0);
        if (!whole)
            return !BadFrame();
    } else {
        m_engine.Deal(f.m_dealer);
        if (f.m_coordinator)
            for (int s = 0; s < 4; ++s) {
                // A hand is sent as 52 counts, one for each card index, and not as a list of
                // cards. A count is at most the number of copies in the deck, so it fits into a
                // byte.
                uint8_t hand[52];
                for (int c = 0; c < 52; ++c)
                    hand[c] =
                        static_cast<uint8_t>(m_engine.GetPlayer(s)->HasCard(CCard::FromIndex(c)));
                g_coordinatorSession.SendHandCounts(s, hand);
            }
    }
    f.SetDealerText(SeatName(f.m_dealer));
    f.SetStatusMessage(QString());
    return true;
}

// The seat after the dealer bids first. The counters start at zero here because PinochleBidding
// does not reset them on entry: it is also entered in the middle of an auction.
void CPinochleTable::StartAuction()
{
    CMainFrame& f = Frame();
    f.m_leader = f.m_currentSeat = PinochleNextSeat(f.m_dealer);
    f.m_trickCount = 0;
    DrawPinochleTable();
    f.m_passes = 0;
    f.m_bidCount = 0;
    PinochleBidding();
}

// Plays another game with the same players and rules: the scores are cleared and the deal moves on
// from the last dealer. The engine is not set up again, so the players must still be there.
void CPinochleTable::NextPinochleGame()
{
    CMainFrame& f = Frame();
    f.m_faceUp[0] = 1;
    f.m_faceUp[1] = f.m_faceUp[2] = f.m_faceUp[3] = 0;
    m_showHands = 0;
    f.m_waitRemoteTrump = false;
    f.m_dealer = PinochleNextDealer(f.m_dealer);
    f.RestartMusic();
    m_engine.ResetScores();
    if (!DealHand())
        return;
    StartAuction();
}

void CPinochleTable::EndPinochleGame()
{
    EndTable();
}

// --- Auction ---

void CPinochleTable::AnnounceBid(int seat, int bid, bool alwaysPhrase)
{
    CMainFrame& f = Frame();
    const int character = m_engine.GetPlayer(seat)->GetCharacter();
    if (bid == 0) {
        ++f.m_passes;
        m_ui.say(seat, character, PHRASE_PASS, 3, true);
        f.SetStatusMessage(SeatName(seat) + QStringLiteral(" passed."));
        return;
    }
    const bool withPhrase = alwaysPhrase || m_engine.Random().Below(4) == 0;
    m_ui.sayBid(seat, character, bid, withPhrase);
    f.SetStatusMessage(QStringLiteral("%1 bid %2.").arg(SeatName(seat)).arg(bid));
}

// Runs the auction from the seat in m_currentSeat and keeps its state in the frame and the engine,
// not in locals. It can therefore return while a remote seat thinks and be called again by
// OnPinochleRemoteBid, OnPinochleSeatLost or ResumePinochleGame. When the auction is over it
// settles who names trump and hands on to PinochleTrumpAndMeld.
void CPinochleTable::PinochleBidding()
{
    CMainFrame& f = Frame();
    for (;;) {
        m_inAuction = 1;
        while (Running() && !PinochleAuctionOver(f.m_passes, f.m_bidCount)) {
            const int s = f.m_currentSeat;
            if (m_engine.HasPassed(s)) {
                // A pass is final; the seat's turn still counts.
                ++f.m_bidCount;
                m_ui.hideBalloon(s);
            } else if (s == 0) {
                if (f.m_guest) {
                    f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
                    // A guest asks its user just after the coordinator has given it the turn, so
                    // its bid is not sent before the coordinator is ready for it.
                    if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                        return;
                }
                f.SetStatusMessage(QStringLiteral("Make your bid."));
                int bid;
                {
                    CInputHold hold;
                    // SavePinochleGame accepts a table in the auction just while this flag is up.
                    // At this point the earlier bids are in the engine and this one has not
                    // changed anything yet.
                    m_askingBid = true;
                    bid = m_ui.askBid(m_engine.GetHighBid(), m_engine.GetGameType());
                    m_askingBid = false;
                }
                // The table may have ended while the box was open, and the bid then has no game to
                // go to.
                if (!Running())
                    return;
                // An answer that is no valid bid, a closed box included, becomes a pass, so that
                // SetBid and the message below carry a number the other side accepts.
                if (!PinochleIsValidBid(bid, m_engine.GetHighBid(), m_engine.GetMinimumBid()))
                    bid = 0;
                m_engine.SetBid(0, bid);
                if (f.m_coordinator)
                    g_coordinatorSession.SendChoice(0, bid, -1, false);
                else if (f.m_guest)
                    g_guestSession.SendChoice(bid, -1);
                // The human's bid does not go through AnnounceBid, which counts the passes of the
                // other seats, so the pass is counted here.
                if (bid == 0)
                    ++f.m_passes;
                ++f.m_bidCount;
            } else {
                f.SetStatusMessage(QStringLiteral("Waiting for %1 to bid.").arg(SeatName(s)));
                int bid = 0;
                if (f.m_guest) {
                    if (!GuestRead([&bid] { return g_remotePlayer.ReceiveChoice(&bid); },
                                   [&] {
                                       return PinochleIsValidBid(bid, m_engine.GetHighBid(),
                                                                 m_engine.GetMinimumBid());
                                   }))
                        return;
                } else if (f.m_coordinator && f.m_remoteSeat[s]) {
                    // The loop ends here and the program goes back to its events. The flag goes up
                    // before the turn is sent, and it is what lets OnPinochleRemoteBid accept the
                    // answer.
                    f.m_waitRemoteBid = true;
                    g_coordinatorSession.SendBidTurn(s);
                    return;
                } else {
                    bid = m_engine.DecideBid(s);
                    if (f.m_coordinator)
                        g_coordinatorSession.SendChoice(s, bid, -1, false);
                }
                m_engine.SetBid(s, bid);
                AnnounceBid(s, bid, false);
                if (!WaitMilliseconds(f.m_readDelay) || !Running())
                    return;
                // Counted after the wait, when the table is known to be still running. For a
                // remote bid OnPinochleRemoteBid does the same two steps itself, advancing the
                // seat and the count, before it comes back here.
                ++f.m_bidCount;
            }
            DrawPinochleSeatPanel(s);
            f.FlushDirtyRects();
            f.m_currentSeat = PinochleNextSeat(s);
        }
        if (!Running())
            return;
        for (int s = 1; s < 4; ++s)
            m_ui.hideBalloon(s);
        if (!PinochlePassedOut(m_engine))
            break;
        // Passed out: everybody sees the hands, and the same dealer deals again.
        ShowAllHands();
        {
            CInputHold hold;
            m_ui.message(QStringLiteral("Passed Out"));
        }
        if (!Running() || !DealHand())
            return;
        // The same start as in StartAuction, done in the loop instead of by a call, so that many
        // passed-out hands in a row do not nest deeper and deeper.
        f.m_leader = f.m_currentSeat = PinochleNextSeat(f.m_dealer);
        DrawPinochleTable();
        f.m_passes = 0;
        f.m_bidCount = 0;
    }

    const int bidder = m_engine.GetHighBidder();
    // PinochleTrumpAndMeld sends the trump in the name of the current seat, so this must be the
    // bidder and not the seat after the last bid.
    f.m_currentSeat = bidder;
    if (bidder == 0) {
        AskHumanTrump();
        return;
    }
    if (f.m_coordinator && f.m_remoteSeat[bidder]) {
        f.SetStatusMessage(
            QStringLiteral("Waiting for %1 to pick the trump suit.").arg(SeatName(bidder)));
        f.m_waitRemoteTrump = true;
        g_coordinatorSession.SendGo(bidder);
        return;
    }
    // A guest does not work out the trump for a computer seat. It waits for the coordinator's
    // choice in PinochleTrumpAndMeld, so both tables play the same suit.
    if (!f.m_guest)
        m_engine.SetTrump(m_engine.DecideTrump(bidder));
    PinochleTrumpAndMeld();
}

void CPinochleTable::AskHumanTrump()
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(QStringLiteral("Pick the trump suit."));
    int suit;
    {
        CInputHold hold;
        suit = m_ui.askTrump();
    }
    if (!Running())
        return;
    // The box has no Cancel; should it close without a suit anyway, the hand still needs
    // one: the suit the computer would name for this hand.
    if (suit < 0 || suit > 3)
        suit = m_engine.DecideTrump(0);
    m_engine.SetTrump(suit);
    if (f.m_guest) {
        f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
        if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
            return;
        // The trump travels as a card of which just the suit counts: diamonds go out as the ace of
        // diamonds. OnPinochleRemoteCard takes the suit from it on the other side.
        g_guestSession.SendCard(CCard(suit, kAce), -1);
    }
    PinochleTrumpAndMeld();
}

void CPinochleTable::OnPinochleRemoteBid(int seat, int bid)
{
    CMainFrame& f = Frame();
    // Checked when it is delivered: only the awaited seat's bid, and only one the rules
    // allow (a pass or a raise of the high bid).
    if (f.m_gameKind != kGamePinochle || !f.m_coordinator || !f.m_waitRemoteBid ||
        seat != f.m_currentSeat || seat < 1 || seat > 3 || !f.m_remoteSeat[seat] ||
        m_engine.HasPassed(seat) ||
        !PinochleIsValidBid(bid, m_engine.GetHighBid(), m_engine.GetMinimumBid()))
        return;
    m_engine.SetBid(seat, bid);
    g_coordinatorSession.SendChoice(seat, bid, -1, false);
    // The flag drops before the wait below. A second bid that arrives during the wait is then
    // refused by the test at the top and cannot move the auction on twice.
    f.m_waitRemoteBid = false;
    DrawPinochleSeatPanel(seat);
    f.FlushDirtyRects();
    AnnounceBid(seat, bid, true);
    if (!WaitMilliseconds(f.m_readDelay) || !Running())
        return;
    f.m_currentSeat = PinochleNextSeat(seat);
    ++f.m_bidCount;
    PinochleBidding();
}

// --- Trump and meld ---

void CPinochleTable::PinochleTrumpAndMeld()
{
    CMainFrame& f = Frame();
    m_inAuction = 0;
    if (f.m_coordinator) {
        f.SetStatusMessage(QStringLiteral("Sending the trump suit."));
        g_coordinatorSession.SendCard(f.m_currentSeat, CCard(m_engine.GetTrump(), kAce), -1, true);
    } else if (f.m_guest) {
        f.SetStatusMessage(QStringLiteral("Waiting for the trump suit."));
        CCard card;
        // A guest reads the trump from the coordinator even when its own user has just named it,
        // so this message has to be consumed in that case too. Otherwise it would be taken for the
        // first card of the play.
        if (!GuestRead([&card] { return g_remotePlayer.ReceiveCard(&card); },
                       [&card] { return card.IsValid(); }))
            return;
        m_engine.SetTrump(card.suit);
    }
    const int trump = m_engine.GetTrump();
    if (trump < 0 || trump > 3)
        return;
    // This has to come before the drawing below: the seat panels show the meld points and the
    // hands show the meld cards that the engine knows of.
    PinochleNameTrump(m_engine, trump);
    const int bidder = m_engine.GetHighBidder();
    if (bidder >= 1 && bidder <= 3) {
        m_ui.say(bidder, m_engine.GetPlayer(bidder)->GetCharacter(), TrumpPhrase(trump), 3, true);
        if (!WaitMilliseconds(f.m_readDelay) || !Running())
            return;
        m_ui.hideBalloon(bidder);
    }
    f.SetStatusMessage(QString());
    DrawPinochleSeatPanels();
    DrawPinochleTrick();
    DrawPinochleMelds();
    f.FlushDirtyRects();
    {
        CInputHold hold;
        // The melds stay face up until this box is answered. The full redraw after it turns the
        // other hands over again.
        m_ui.message(QStringLiteral("Continue"));
    }
    if (!Running())
        return;
    DrawPinochleTable();
    // The high bidder leads the first trick. The frame's leader, seat and count are set together
    // with the engine's trick, since the play loop reads the former and the rules the latter.
    f.m_leader = f.m_currentSeat = bidder;
    f.m_trickCount = 0;
    m_engine.StartTrick(bidder);
    PinochlePlayTricks();
}

// --- Tricks ---

void CPinochleTable::PinochlePlayTricks()
{
    CMainFrame& f = Frame();
    while (Running()) {
        // A full trick is tested before the next seat is asked. The fourth card may have come from
        // a click or a message, and the loop then starts anew with the count at 4.
        if (f.m_trickCount == 4) {
            f.m_trickCount = 0;
            const int winner = m_engine.EndTrick();
            if (winner < 0)
                return;
            f.m_leader = winner;
            DrawPinochleSeatPanels();
            f.FlushDirtyRects();
            if (winner != 0)
                m_ui.say(winner, m_engine.GetPlayer(winner)->GetCharacter(), PHRASE_TRICK_WON, 0,
                         true);
            f.m_currentSeat = winner;
            const QString won = SeatName(winner) + QStringLiteral(" won the trick.");
            f.SetStatusMessage(won);
            {
                CInputHold hold;
                m_ui.notice(won);
            }
            if (winner != 0)
                m_ui.hideBalloon(winner);
            if (!Running())
                return;
            // The four hands shrink together, one card a trick, so an empty hand of the winner
            // means that the others are empty too.
            if (m_engine.GetPlayer(winner)->GetCardCount() == 0) {
                EndOfHand();
                return;
            }
            // The next trick starts after the notice has been closed. Until then the four cards
            // are not painted over and the user can see who won with what.
            m_engine.StartTrick(winner);
            DrawPinochleTrick();
            f.FlushDirtyRects();
            continue;
        }

        const int seat = f.m_currentSeat;
        if (seat == 0) {
            if (f.m_guest) {
                f.SetStatusMessage(QStringLiteral("Waiting for the coordinator."));
                if (!GuestRead([] { return g_remotePlayer.ReceiveTurn(); }))
                    return;
            }
            StartHumanTurn();
            return;
        }

        // Carries out the repaints Qt has queued before the seat's turn, which may block in a
        // network read or in the choice of a card.
        QApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        f.SetStatusMessage(QStringLiteral("Waiting for ") + SeatName(seat) +
                           QStringLiteral(" to play a card."));
        CCard card;
        if (f.m_guest) {
            // The coordinator's card must be one this seat holds and may play.
            if (!GuestRead([&card] { return g_remotePlayer.ReceiveCard(&card); },
                           [&] {
                               // The card is played inside the check, so one the engine refuses is
                               // handled like an illegal one. The order of the tests keeps an
                               // invalid card away from the engine.
                               return card.IsValid() && m_engine.IsLegalPlay(seat, card) &&
                                      m_engine.PlayCard(seat, card);
                           }))
                return;
        } else if (f.m_coordinator && f.m_remoteSeat[seat]) {
            // The loop stops here until OnPinochleRemoteCard brings the card. Should the player
            // leave instead, OnPinochleSeatLost clears this flag and lets the computer play.
            f.m_waitRemotePlay = true;
            g_coordinatorSession.SendGo(seat);
            return;
        } else {
            card = m_engine.ChooseCard(seat);
            if (!m_engine.PlayCard(seat, card))
                return;
            if (f.m_coordinator)
                g_coordinatorSession.SendCard(seat, card, -1, false);
        }
        // The card has already left the hand, so one is added to get the layout still on the
        // screen: with 11 cards left, the flight starts from the last place of a 12-card hand.
        const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
        AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    }
}

// Shows a card that the engine has already played: the hand without it, its flight to the trick,
// and the trick. Callers work out the starting point themselves, because the hand has shrunk by
// now.
void CPinochleTable::AfterCard(int seat, double fromX, double fromY, CCard card)
{
    CMainFrame& f = Frame();
    DrawPinochleHand(seat, m_showHands != 0, false, -1);
    f.FlushDirtyRects();
    f.AnimateCardFace(fromX, fromY, f.S(kTrickSpots[seat].x()), f.S(kTrickSpots[seat].y()), card,
                      false);
    // The table can be closed during the flight. The counters then no longer belong to this game
    // and are left alone; the callers' loop ends by its own test of Running.
    if (!HasSeats())
        return;
    // Counted once per card and after the flight. At 4 the play loop takes the trick in, whatever
    // the seat moved to in the line below.
    ++f.m_trickCount;
    DrawPinochleTrick();
    f.FlushDirtyRects();
    f.m_currentSeat = (seat + 1) % 4;
}

// Lays out the human's hand for the hit test and opens it for clicks. The count and the layout are
// set before m_pickMode, which is what makes IsPinochleCardPlayable accept a card.
void CPinochleTable::StartHumanTurn()
{
    CMainFrame& f = Frame();
    f.SetStatusMessage(QStringLiteral("Choose a card."));
    f.m_handCount = m_engine.GetPlayer(0)->GetCardCount();
    f.m_handLayout = f.LayoutHand(0, f.m_handCount);
    f.m_pickMode = true;
    if (g_autoMouse)
        PinochleAutoMouse(0);
    else
        HoverAtPointer(f);
}

// The index k runs against the painting order, starting from the card painted last. In a hand of
// 12, k = 0 is entry 11 and k = 11 is entry 0. An index outside the hand gives the empty card.
CCard CPinochleTable::HumanCardAt(int k) const
{
    const CPinochlePlayer* p = m_engine.GetPlayer(0);
    if (!p)
        return kEmptyCard;
    const std::vector<CCard> cards = PinochleHandOrder(*p, false);
    const int n = static_cast<int>(cards.size());
    if (k < 0 || k >= n)
        return kEmptyCard;
    return cards[static_cast<size_t>(n - 1 - k)];
}

// Serves the hover test and guards the click. Pick mode is asked for besides the seat, because the
// seat can be 0 while a guest still waits for its turn.
bool CPinochleTable::IsPinochleCardPlayable(int k) const
{
    const CMainFrame& f = Frame();
    if (f.m_gameKind != kGamePinochle || !f.m_pickMode || f.m_currentSeat != 0)
        return false;
    const CCard card = HumanCardAt(k);
    return !card.IsEmpty() && m_engine.IsLegalPlay(0, card);
}

void CPinochleTable::OnPinochleCardClick(int k)
{
    CMainFrame& f = Frame();
    if (!IsPinochleCardPlayable(k))
        return;
    const CCard card = HumanCardAt(k);
    // The count and the layout are taken before PlayCard removes the card, since the flight must
    // start where the card was painted.
    const int countBefore = m_engine.GetPlayer(0)->GetCardCount();
    const HandLayout layout = f.LayoutHand(0, countBefore);
    if (!m_engine.PlayCard(0, card))
        return;
    // From here a further click fails in IsPinochleCardPlayable, so a second card cannot be played
    // while the first one is still flying.
    f.m_pickMode = false;
    // Out of pick mode the hover test shows the arrow.
    HoverAtPointer(f);
    if (f.m_coordinator)
        g_coordinatorSession.SendCard(0, card, -1, false);
    else if (f.m_guest)
        g_guestSession.SendCard(card, -1);
    // Back from the click index to the painting place: card 2 of a 12-card hand was painted at
    // place 12 - 2 - 1 = 9, and the steps are counted from the layout's first card.
    const int i = countBefore - k - 1;
    AfterCard(0, layout.left + i * layout.stepX, layout.top + i * layout.stepY, card);
    PinochlePlayTricks();
}

// Takes a remote player's card for one of two purposes, the trump or a play, depending on which
// flag is up. A card that comes when neither is awaited, or from another seat, is dropped without
// a change.
void CPinochleTable::OnPinochleRemoteCard(int seat, CCard card)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGamePinochle || !f.m_coordinator || seat < 1 || seat > 3 ||
        !f.m_remoteSeat[seat] || !card.IsValid())
        return;
    if (f.m_waitRemoteTrump) {
        // The high bidder names trump with a card of that suit.
        if (seat != m_engine.GetHighBidder())
            return;
        // Cleared first, because the call below shows a box and waits. A repeated trump card that
        // came in then would start the hand a second time.
        f.m_waitRemoteTrump = false;
        m_engine.SetTrump(card.suit);
        PinochleTrumpAndMeld();
        return;
    }
    if (!f.m_waitRemotePlay || seat != f.m_currentSeat || !m_engine.IsLegalPlay(seat, card))
        return;
    f.m_waitRemotePlay = false;
    if (!m_engine.PlayCard(seat, card))
        return;
    // Sent on after the engine has accepted the card, so the guests are told of no play that did
    // not happen here.
    g_coordinatorSession.SendCard(seat, card, -1, false);
    const HandLayout from = f.LayoutHand(seat, m_engine.GetPlayer(seat)->GetCardCount() + 1);
    AfterCard(seat, from.right - f.Scale().cardW, from.bottom - f.Scale().cardH, card);
    PinochlePlayTricks();
}

void CPinochleTable::OnPinochleSeatLost(int seat)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != kGamePinochle || seat < 1 || seat > 3)
        return;
    // The seat stops being remote before the loops are entered again, and so they take the
    // computer's branch for it. If nothing is awaited from the seat, this one line is enough: its
    // next turn is played by the computer.
    f.m_remoteSeat[seat] = false;
    // The computer plays the seat from where it stood.
    if (f.m_waitRemoteBid && f.m_currentSeat == seat) {
        f.m_waitRemoteBid = false;
        PinochleBidding();
    } else if (f.m_waitRemotePlay && f.m_currentSeat == seat) {
        f.m_waitRemotePlay = false;
        PinochlePlayTricks();
    } else if (f.m_waitRemoteTrump && m_engine.GetHighBidder() == seat) {
        f.m_waitRemoteTrump = false;
        m_engine.SetTrump(m_engine.DecideTrump(seat));
        PinochleTrumpAndMeld();
    }
}

void CPinochleTable::PinochleAutoMouse(int)
{
    CMainFrame& f = Frame();
    if (!g_autoMouse)
        return;
    const CPinochlePlayer* p = m_engine.GetPlayer(0);
    if (!p)
        return;
    const std::vector<CCard> cards = PinochleHandOrder(*p, false);
    // Points to the first legal card in painting order. It moves the pointer and leaves the
    // playing to a click.
    for (size_t i = 0; i < cards.size(); ++i)
        if (m_engine.IsLegalPlay(0, cards[i])) {
            f.PointToHandCard(static_cast<int>(i));
            return;
        }
}

// --- End of a hand and of the game ---

void CPinochleTable::ShowAllHands()
{
    m_showHands = 1;
    DrawPinochleTable();
    Frame().FlushDirtyRects();
    m_showHands = 0;
}

// Scores the hand and either ends the game or passes the deal on. The hands are empty by now, so
// what ShowAllHands shows are the dealt cards.
void CPinochleTable::EndOfHand()
{
    CMainFrame& f = Frame();
    ShowAllHands();
    m_engine.ScoreHand();
    {
        CInputHold hold;
        m_ui.showScoreSheet();
    }
    if (!Running())
        return;
    // The winner is asked for after ScoreHand, as this hand's points may decide the game. A
    // negative answer means that no team has won yet.
    const int team = PinochleGameWinner(m_engine);
    if (team >= 0) {
        EndOfGame(team);
        return;
    }
    f.m_dealer = PinochleNextDealer(f.m_dealer);
    if (!DealHand())
        return;
    StartAuction();
}

void CPinochleTable::EndOfGame(int team)
{
    bool won[4];
    // Partners sit opposite each other, so a seat's team is its number modulo 2. For team 1, seats
    // 1 and 3 win, and the text names seats 1 and 1 + 2.
    for (int s = 0; s < 4; ++s)
        won[s] = s % 2 == team;
    FinishGame(won, SeatName(team) + QStringLiteral(" and ") + SeatName(team + 2) +
                        QStringLiteral(" won the game."));
}

// --- Drawing ---

void CPinochleTable::DrawPinochleTable()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.HasPlayers())
        return;
    f.Surface().FillRect(QRect(QPoint(0, 0), QPoint(f.S(640), f.S(480))), g_backColor);
    for (int s = 0; s < 4; ++s)
        DrawPinochleHand(s, m_showHands != 0, false, -1);
    DrawPinochleTrick();
    DrawPinochleSeatPanels();
    f.Surface().BlitToWindow();
}

// Clears the seat's whole strip and paints the hand into it, so a hand that has become shorter
// leaves no old cards at its ends. With showDealt the dealt cards are laid out instead of those
// still held; meldView applies to seats 1 to 3.
void CPinochleTable::DrawPinochleHand(int seat, bool showDealt, bool meldView, int firstSuit)
{
    CMainFrame& f = Frame();
    const CPinochlePlayer* p = m_engine.GetPlayer(seat);
    if (!f.HasSurface() || !p)
        return;
    const int W = f.Scale().cardW;
    const int H = f.Scale().cardH;
    QRect area;
    switch (seat) {
    case 0:
        area = QRect(QPoint(f.S(108), f.S(410) - H - 2), QPoint(f.S(535), f.S(414)));
        break;
    case 1:
        area = QRect(QPoint(f.S(4), f.S(3)), QPoint(W + f.S(8), f.S(430)));
        break;
    case 2:
        area = QRect(QPoint(f.S(108), f.S(3)), QPoint(f.S(535), H + f.S(10)));
        break;
    default:
        area = QRect(QPoint(f.S(570), f.S(3)), QPoint(W + f.S(572), f.S(430)));
        break;
    }
    f.Surface().FillRect(area, g_backColor);
    const HandLayout l = f.LayoutHand(seat, showDealt ? p->GetDealtCount() : p->GetCardCount());
    int i = 0;
    auto place = [&](bool faceUp, CCard card) {
        const int x = l.left + i * l.stepX;
        const int y = l.top + i * l.stepY;
        if (faceUp)
            f.DrawCardFace(x, y, card);
        else
            f.DrawCardBack(f.m_cardBack, x, y);
        ++i;
    };
    if (meldView && seat >= 1 && seat <= 3) {
        // The meld shown, trump first; the rest of the hand stays hidden.
        int suits[4] = {firstSuit, -1, -1, -1};
        int n = firstSuit >= 0 && firstSuit < 4 ? 1 : 0;
        for (int s = 0; s < 4; ++s)
            if (s != firstSuit)
                suits[n++] = s;
        int shown = 0;
        for (int k = 0; k < n; ++k)
            for (int rank : kPaintRanks) {
                const CCard c(suits[k], rank);
                // A copy is turned up when it is both known from the meld and still in the hand;
                // the smaller number keeps a known card from being shown more often than it is
                // held.
                const int copies = std::min(p->GetKnownHeld(seat, c), p->HasCard(c));
                for (int j = 0; j < copies; ++j, ++shown)
                    place(true, c);
            }
        // Backs fill up the rest, so the hand keeps its full length: 12 cards with 4 shown have 8
        // backs.
        for (int j = shown; j < p->GetCardCount(); ++j)
            place(false, kEmptyCard);
    } else {
        const bool faceUp = showDealt || f.m_faceUp[seat];
        for (const CCard& c : PinochleHandOrder(*p, showDealt))
            place(faceUp, c);
    }
    f.AddDirtyRect(area);
}

// The human's own hand is left out, since it lies face up already. Trump is passed as the first
// suit.
void CPinochleTable::DrawPinochleMelds()
{
    for (int s = 1; s < 4; ++s)
        DrawPinochleHand(s, false, true, m_engine.GetTrump());
}

void CPinochleTable::DrawPinochleSeatPanels()
{
    for (int s = 0; s < 4; ++s)
        DrawPinochleSeatPanel(s);
}

// Writes the name, bid, meld and score of one seat. The top and bottom seats get two lines and the
// side seats a column. m_panelText remembers where the last text was, as the text may be wider
// than the box.
void CPinochleTable::DrawPinochleSeatPanel(int seat)
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || seat < 0 || seat > 3 || !m_engine.GetPlayer(seat))
        return;
    const int W = f.Scale().cardW;
    const QRect box = ScaledPanelBox(f, seat, kPanelBoxes);
    const int bid = m_engine.GetBid(seat);
    QString bidText;
    if (bid > 0)
        bidText = QStringLiteral("Bid: %1").arg(bid);
    else if (bid == 0 && m_inAuction)
        bidText = QStringLiteral("Passed");
    QString meldText, scoreText;
    // Without a trump there is no meld or score to show yet. A meld of 0 stays empty, while the
    // score is shown even at 0.
    if (m_engine.GetTrump() >= 0) {
        if (m_engine.GetMeld(seat) >= 1)
            meldText = QStringLiteral("Meld: %1").arg(m_engine.GetMeld(seat));
        scoreText = QStringLiteral("Score: %1").arg(m_engine.GetPoints(seat));
    }
    if (seat == 0 || seat == 2) {
        QString second = bidText;
        if (!m_inAuction) {
            const QString rest = meldText + QStringLiteral(" ") + scoreText;
            second = bidText.isEmpty() ? rest : bidText + QStringLiteral(" ") + rest;
        }
        // Trimmed because an empty meld text leaves the joining space in front of the score.
        DrawTwoLineSeatPanel(f, seat, box, SeatName(seat), second.trimmed(), m_panelText[seat]);
        return;
    }
    // The side seats stack up to four lines, each at its own row.
    std::vector<QString> lines = {SeatName(seat)};
    if (m_inAuction) {
        lines.push_back(bidText);
    } else {
        if (!bidText.isEmpty())
            lines.push_back(bidText);
        // An empty meld still takes its row, so the score does not jump: with a bid the rows lie
        // at 215, 235, 255 and 275 before scaling, and the score is at 275 with or without a meld.
        lines.push_back(meldText);
        lines.push_back(scoreText);
    }
    const QFont font = TableFont(f, 18);
    QRect drawn;
    std::vector<QRect> places;
    for (size_t i = 0; i < lines.size(); ++i) {
        const QSize size = CTableSurface::TextExtent(lines[i], font);
        const int y = f.S(215 + 20 * static_cast<int>(i));
        // Seat 3's name ends at 550, its other lines at the right hand's edge.
        const int x = seat == 1 ? W + f.S(20) : (i == 0 ? f.S(550) : W + f.S(485)) - size.width();
        places.push_back(QRect(QPoint(x, y), size));
        if (!lines[i].isEmpty())
            drawn |= places.back();
    }
    // A long name runs past the box; what was drawn last time is cleared too.
    const QRect cleared = box | m_panelText[seat];
    f.Surface().FillRect(cleared, g_backColor);
    for (size_t i = 0; i < lines.size(); ++i)
        if (!lines[i].isEmpty())
            f.Surface().DrawText(places[i].x(), places[i].y(), lines[i], font, g_textColor);
    m_panelText[seat] = drawn;
    // Both the cleared area and the new text are marked, because a new long name can reach beyond
    // the box and beyond the old text.
    f.AddDirtyRect(cleared | drawn);
}

// Repaints the middle of the table from the engine's trick, so it may be called at each change of
// it. The trump label appears once a trump is set.
void CPinochleTable::DrawPinochleTrick()
{
    CMainFrame& f = Frame();
    if (!f.HasSurface() || !m_engine.HasPlayers())
        return;
    const int W = f.Scale().cardW;
    const int H = f.Scale().cardH;
    const QRect area(QPoint(f.S(251), f.S(131)),
                     QPoint(f.S(305) + W + f.S(14), f.S(185) + H + f.S(14)));
    DrawTrickArea(f, area, false, m_engine.GetTrick(), 4, m_engine.GetLeader(), kTrickSpots);
    const int trump = m_engine.GetTrump();
    if (trump >= 0 && trump < 4)
        DrawTrumpLabel(f, f.S(280), f.S(170) + H + 10, f.S(330), f.S(172) + H + f.S(10), trump);
}

// --- Saved game ---

bool CPinochleTable::SavePinochleGame(CBlockWriter& out)
{
    const CMainFrame& f = Frame();
    // Only a table that waits for the human is whole: its card, or its bid in the auction.
    if (!CanSaveNow(m_engine.HasPlayers() && (f.m_pickMode || (m_askingBid && m_inAuction))))
        return false;
    WriteSavedGameHeader(out, kGamePinochle);
    m_engine.Save(out);
    WriteCommonBlock(out, f.MakeCommonBlock());
    for (int32_t v : {m_showHands, m_inAuction, m_goal, m_rules.auctionScore,
                      m_rules.doublePackScore, m_rules.count, m_rules.gameType})
        out.PutInt32(v);
    return true;
}

// Reads a saved game in two passes: first into a scratch engine, where everything is checked, then
// into the real one. False means the file was not taken; true means it was, even if the table did
// not start afterwards.
bool CPinochleTable::ResumePinochleGame(const std::vector<uint8_t>& file)
{
    CMainFrame& f = Frame();
    if (f.m_gameKind != 0)
        return false;
    CBlockReader in(file);
    if (!ReadSavedGameHeader(in, kGamePinochle))
        return false;
    const size_t engineStart = in.Position();
    // Read and checked on a deck of its own: the shared deck stays as it is until the
    // file is taken over.
    CRandom scratchRandom(1);
    CDeck scratchDeck(scratchRandom);
    CPinochleEngine engine(scratchDeck, scratchRandom);
    if (!engine.Load(in))
        return false;
    CommonTableBlock common;
    if (!ReadCommonBlock(in, common))
        return false;
    int32_t showHands = in.Int32();
    int32_t inAuction = in.Int32();
    const int32_t goal = in.Int32();
    PinochleRules rules;
    rules.auctionScore = in.Int32();
    rules.doublePackScore = in.Int32();
    rules.count = in.Int32();
    rules.gameType = in.Int32();
    // The file must end right after the last number. Bytes left over are refused just like a file
    // that is too short.
    if (!in.Ok() || !in.AtEnd())
        return false;
    auto flag = [](int32_t v) { return v == 0 || v == 1; };
    // The game type and the goal are stored twice, in the engine and in the table's numbers, and
    // the two must agree. The score of the other game type is checked as well, since it is taken
    // over with m_rules.
    if (!flag(showHands) || !flag(inAuction) || !flag(rules.count) ||
        !PinochleIsValidWinningScore(rules.auctionScore) ||
        !PinochleIsValidWinningScore(rules.doublePackScore) || !PinochleIsValidWinningScore(goal) ||
        rules.gameType != engine.GetGameType() || engine.GetWinningScore() != goal)
        return false;
    for (int s = 1; s < 4; ++s)
        if (!IsValidCharacter(engine.GetPlayer(s)->GetCharacter()))
            return false;

    // The phase it was saved in must be one the table can continue.
    const int handSize = engine.GetHandSize();
    const CCard* trick = engine.GetTrick();
    if (inAuction) {
        // In the auction: whole hands, no trump, the passes as the bids say, and an auction
        // not yet over. The seat to bid may be any; one that has passed is passed over.
        int passes = 0;
        for (int s = 0; s < 4; ++s) {
            const CPinochlePlayer* p = engine.GetPlayer(s);
            if (p->GetCardCount() != handSize || !trick[s].IsEmpty())
                return false;
            passes += engine.HasPassed(s) ? 1 : 0;
        }
        if (common.pickMode || engine.GetTrump() != -1 || common.passes != passes ||
            PinochleAuctionOver(common.passes, common.bidCount))
            return false;
    } else {
        // In the tricks: the seats from the leader have played to the trick in turn (a
        // whole trick is taken in first); with the pick mode the human's card is awaited.
        const int leader = engine.GetLeader();
        const int played = engine.GetTrickCount();
        // The next seat follows from the leader: with leader 2 and three cards played it is (2 +
        // 3) % 4 = 1. Pick mode fits just seat 0 in a trick that still lacks a card.
        if (engine.GetTrump() < 0 || engine.GetHighBidder() < 0 || common.trickCount != played ||
            played > 4 || common.leader != leader || common.currentSeat != (leader + played) % 4 ||
            (common.pickMode && (common.currentSeat != 0 || played > 3)))
            return false;
        // What the seats to play next hold; those who played to this trick one card fewer.
        const int left =
            engine.GetPlayer((leader + played) % 4)->GetCardCount() + (played == 4 ? 1 : 0);
        if (left < 1)
            return false;
        for (int i = 0; i < 4; ++i) {
            const int s = (leader + i) % 4;
            const CPinochlePlayer* p = engine.GetPlayer(s);
            const int expected = i < played ? left - 1 : left;
            // The trick and the hands are compared seat by seat. With leader 2 and two cards
            // played, seats 2 and 3 must have a card in the trick and hold one fewer than seats 0
            // and 1.
            if (p->GetCardCount() != expected || trick[s].IsEmpty() != (i >= played) ||
                p->GetDealtCount() != handSize)
                return false;
        }
    }
    if (!PinochleSaveConsistent(engine, common))
        return false;

    // Whole and consistent: take it over.
    CBlockReader again(file.data() + engineStart, file.size() - engineStart);
    if (!m_engine.Load(again))
        return false;
    m_rules = rules;
    m_goal = goal;
    // The saved value was checked as part of the file, but the hands come back hidden, because
    // ShowAllHands raises the flag for a single drawing.
    m_showHands = 0;
    m_inAuction = inAuction;
    f.ApplyCommonBlock(common);
    // No remote answer is outstanding in a resumed game, so the wait flags are lowered after the
    // common block has been applied.
    f.m_waitRemotePlay = false;
    f.m_waitRemoteBid = false;
    f.m_waitRemoteTrump = false;
    {
        CInputHold hold;
        m_ui.showRulesReadOnly(m_rules);
    }
    // Pick mode is put aside while the table is set up, so no click is taken before the hand is
    // laid out. StartHumanTurn switches it on again.
    const bool pick = f.m_pickMode;
    f.m_pickMode = false;
    if (!ResumeTable()) {
        // The file had already been taken, hence true. Without players the drawing methods do
        // nothing and SavePinochleGame has nothing it could save.
        m_engine.FreePlayers();
        return true;
    }
    DrawPinochleTable();
    if (m_inAuction) {
        // The bidding goes on from the restored seat and counts. Calling StartAuction here would
        // set them back to zero.
        PinochleBidding();
        return true;
    }
    if (pick) {
        // Laid out again for this display size.
        StartHumanTurn();
        return true;
    }
    PinochlePlayTricks();
    return true;
}
