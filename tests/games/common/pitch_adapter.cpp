// Auction Pitch's row of the table-level suite.
#include <QPoint>

#include "GameAdapters.h"
#include "cards/Deck.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/pitch/AuctionPitchTable.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

namespace {

// Fits Auction Pitch into the suite's common form: settings, dialog answers, single steps for the
// human and the frames of a coordinator. The human passes whenever that is allowed, so the auction
// needs no judgement. The guest callbacks only fill g_guestQueue; the guest reads from it later,
// first the opening and then one hand for each of the four seats.
const QString kPitchKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\AuctionPitch");

void Put(const NetMessage& m)
{
    g_guestQueue.Put(EncodeNetMessage(m).data());
}

CAuctionPitchTable& PitchTable(CGameTable& t)
{
    return static_cast<CAuctionPitchTable&>(t);
}

} // namespace

GameAdapter AuctionPitch()
{
    GameAdapter a;
    a.name = "AuctionPitch";
    a.kind = kGameAuctionPitch;
    a.rulesKey = kPitchKey;
    a.newCommand = ID_NEW_PITCH;
    a.ui = [](CGameTable& t) -> TableUi& { return PitchTable(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        AuctionPitchTableUi& ui = PitchTable(t).Ui();
        // The human passes, or bids the least it may when stuck.
        ui.askBid = [](int highBid, bool isDealer, const CPitchRules& rules) {
            // A bid of 0 is tried as a pass against the high bid and the dealer's position; only
            // when it is refused does the lowest bid under the rules go out.
            return PitchIsAllowedBid(rules, highBid, isDealer, 0) ? 0 : PitchLowestBid(rules);
        };
        ui.showScoreSheet = [&t] { HandEnded(t); };
        ui.showRulesReadOnly = [](const CPitchRules&) {};
    };
    // One point is the shortest game possible, as the guest test treats a winning score of 0 as a
    // bad frame.
    a.writeShortRules = [] { WriteRegDword(kPitchKey, "WinningScore", 1); };
    a.humanStep = [](CGameTable& t, CMainFrame& f) {
        // A guest's seat asked for its bid passes, as that guest would; the suite then
        // meets the remote seat again where its card is awaited.
        if (f.m_coordinator && f.m_waitRemoteBid) {
            // The choice goes in for m_currentSeat, the seat whose bid is awaited. Returning true
            // makes the caller look at the state again before it processes events.
            t.OnRemoteChoice(f.m_currentSeat, 0);
            return true;
        }
        if (!f.m_pickMode)
            return false;
        for (int k = 0; k < f.m_handCount; ++k)
            if (t.IsCardPlayable(k)) {
                const HandLayout& l = f.m_handLayout;
                // Index 0 is the rightmost card: with 6 cards it is pressed at left + 5 * stepX +
                // 4. The 4 and 10 put the point just inside the card's top left corner.
                const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
                f.OnTableMousePress(Qt::LeftButton, p, p);
                return true;
            }
        return false;
    };
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        Put(MakeRules(MSG_AUCTION_PITCH_RULES, {7, 0, 0, 0, 0, 0}));
        Put(MakeSeating(seats[0], seats[1], guestSeat));
        Put(MakeSeating(seats[2], seats[3], guestSeat));
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        // The fixed seed makes each run deal the same hands.
        CRandom random(31);
        CDeck deck(random);
        CAuctionPitchEngine coordinator(deck, random);
        coordinator.SetupGame(seats);
        coordinator.Deal(0);
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            Put(MakeHand(s, hand));
        }
    };
    a.seatPlayerId = [](CGameTable& t, int seat) {
        const CPlayer* p = PitchTable(t).Engine().GetPlayer(seat);
        // An empty seat gives -1 instead of a call through a null player.
        return p ? p->GetPlayerId() : -1;
    };
    a.handEndCards = {0};
    return a;
}

} // namespace vantrell_test
