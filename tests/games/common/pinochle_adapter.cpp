// The Pinochle row of the table-level suite.
#include <QPoint>

#include "GameAdapters.h"
#include "cards/Deck.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/pinochle/PinochleTable.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

namespace {

// Drives a Pinochle table for the suite and plays the coordinator towards a guest. The dialog
// callbacks give fixed answers, so seats, bids and trump do not depend on a person. A step of the
// human either answers for a remote bidder or presses one playable card. For a guest, the rules
// and seating are queued first and the hands of a real engine after them, in the order the guest
// reads.
const QString kPinochleKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Pinochle");

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    // The frame is a local, so the pointer handed over is good only until this function returns.
    g_guestQueue.Put(frame.data());
}

CPinochleTable& Pinochle(CGameTable& t)
{
    return static_cast<CPinochleTable&>(t);
}

} // namespace

GameAdapter PinochleAdapter()
{
    GameAdapter a;
    a.name = "Pinochle";
    a.kind = kGamePinochle;
    a.rulesKey = kPinochleKey;
    a.newCommand = ID_NEW_PINOCHLE;
    a.ui = [](CGameTable& t) -> TableUi& { return Pinochle(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        PinochleTableUi& ui = Pinochle(t).Ui();
        // Characters 3, 4 and 5 in seats 1, 2 and 3: the partner first.
        ui.choosePartner = [](int& partner) {
            partner = 4;
            return true;
        };
        ui.choosePinochleOpponents = [](int count, int excluded, int chosen[3]) {
            // With count 2 and character 4 excluded, the first pass stores 3; the second finds c
            // at 4, moves on to 5 and stores that. One skip is enough because c only rises and can
            // meet the excluded character once.
            int c = 3;
            for (int i = 0; i < count; ++i, ++c) {
                if (c == excluded)
                    ++c;
                chosen[i] = c;
            }
            return true;
        };
        // Zero is a pass, the same value the step below sends for a remote seat.
        ui.askBid = [](int, int) { return 0; };
        ui.askTrump = [] { return 2; };
        ui.sayBid = [](int, int, int, bool) {};
        ui.showScoreSheet = [&t] { HandEnded(t); };
        ui.showRulesReadOnly = [](const PinochleRules&) {};
    };
    a.writeShortRules = [] {
        WriteRegDword(kPinochleKey, "GameType", 1);
        // The guest test counts a winning score of 99 as out of range, so 100 is as low as a short
        // game can go.
        WriteRegDword(kPinochleKey, "WinningAuctionScore", 100);
        WriteRegDword(kPinochleKey, "Count", 1);
    };
    a.humanStep = [](CGameTable& t, CMainFrame& f) {
        // The auction comes before any card: a remote seat awaited there passes (its
        // guest's answer), so the suite reaches the play.
        if (f.m_coordinator && f.m_waitRemoteBid) {
            t.OnRemoteChoice(f.m_currentSeat, 0);
            return true;
        }
        // This test comes after the remote bid: with no pick due it returns false, and the awaited
        // bid would go unanswered.
        if (!f.m_pickMode)
            return false;
        for (int k = 0; k < f.m_handCount; ++k)
            if (t.IsCardPlayable(k)) {
                const HandLayout& l = f.m_handLayout;
                // The row runs from right to left: in a hand of 12, k = 0 is pressed 11 steps from
                // l.left and k = 11 at l.left + 4.
                const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
                f.OnTableMousePress(Qt::LeftButton, p, p);
                return true;
            }
        return false;
    };
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        Put(MakeRules(MSG_PINOCHLE_RULES, {1, 100, 1}));
        Put(MakeSeating(seats[0], seats[1], guestSeat));
        Put(MakeSeating(seats[2], seats[3], guestSeat));
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        CRandom random(31);
        CDeck deck(random);
        CPinochleEngine coordinator(deck, random);
        coordinator.SetupGame(seats);
        PinochleRules rules;
        rules.auctionScore = 100;
        // The rules go in before the deal, with the same score of 100 that the opening announces.
        PinochleApplyRules(coordinator, rules);
        coordinator.Deal(0);
        // Each byte is the copies of the card the seat holds.
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            for (int i = 0; i < 52; ++i)
                hand[i] =
                    static_cast<uint8_t>(coordinator.GetPlayer(s)->HasCard(CCard::FromIndex(i)));
            Put(MakeHand(s, hand));
        }
    };
    a.seatPlayerId = [](CGameTable& t, int seat) { return Pinochle(t).SeatPlayerId(seat); };
    return a;
}

} // namespace vantrell_test
