// The Oh Hell row of the table-level suite.
#include <QPoint>

#include "GameAdapters.h"
#include "cards/Deck.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/ohhell/OhHellTable.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

namespace {

// Lets the suite play Oh Hell without knowing its table class. Some callbacks answer the game's
// dialogs and press cards for the human; others act as a coordinator and put on g_guestQueue the
// frames a guest reads. The opening has to be queued before the deal, since the guest takes frames
// in the order they were put. The settings key serves both as rulesKey and for the short rules.
const QString kKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\OhHell");

void Put(const NetMessage& m)
{
    g_guestQueue.Put(EncodeNetMessage(m).data());
}

COhHellTable& OhHell(CGameTable& t)
{
    // The cast is unchecked, so t must be the table of kGameOhHell.
    return static_cast<COhHellTable&>(t);
}

} // namespace

GameAdapter OhHellAdapter()
{
    GameAdapter a;
    a.name = "OhHell";
    a.kind = kGameOhHell;
    a.rulesKey = kKey;
    a.newCommand = ID_NEW_OHHELL;
    a.ui = [](CGameTable& t) -> TableUi& { return OhHell(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        OhHellTableUi& ui = OhHell(t).Ui();
        // The callbacks outlive this call, so chooseBid keeps a copy of the pointer; a reference
        // to this local would dangle.
        COhHellTable* table = &OhHell(t);
        // The human bids what the computer would for its hand.
        ui.chooseBid = [table](int) { return table->Engine().ChooseBid(0); };
        ui.showTrumpCard = [](CCard) {};
        ui.showScoreSheet = [&t] { HandEnded(t); };
        ui.showRulesReadOnly = [](const COhHellRules&) {};
        ui.sayBid = [](int, int, int) {};
    };
    // One one-card hand (a tie deals another).
    a.writeShortRules = [] {
        WriteRegDword(kKey, "StartingCards", 1);
        WriteRegDword(kKey, "EndingCards", 1);
        WriteRegDword(kKey, "ZeroOptions", 0);
    };
    a.humanStep = [](CGameTable& t, CMainFrame& f) {
        // False tells the caller that nothing was pressed; its loop then processes events until a
        // pick is due.
        if (!f.m_pickMode)
            return false;
        for (int k = 0; k < f.m_handCount; ++k)
            if (t.IsCardPlayable(k)) {
                const HandLayout& l = f.m_handLayout;
                // Card 0 lies at the right end: with 3 cards, k = 0 is pressed at left + 2 * stepX
                // + 4 and k = 2 at left + 4.
                const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
                f.OnTableMousePress(Qt::LeftButton, p, p);
                return true;
            }
        return false;
    };
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        Put(MakeRules(MSG_OHHELL_RULES, {1, 1, 0}));
        Put(MakeSeating(seats[0], seats[1], guestSeat));
        Put(MakeSeating(seats[2], seats[3], guestSeat));
    };
    // The turned card comes before the hands.
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        CRandom random(31);
        CDeck deck(random);
        COhHellEngine coordinator(deck, random);
        coordinator.SetupPlayers(seats);
        // Set before Deal and equal to the opening's {1, 1, 0}, so the hands have the size the
        // guest was told.
        coordinator.SetRules(COhHellRules{1, 1, 0});
        Put(MakeCard(MSG_CARD, coordinator.Deal(0), -1));
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            Put(MakeHand(s, hand));
        }
    };
    a.seatPlayerId = [](CGameTable& t, int seat) {
        const CPlayer* p = OhHell(t).Engine().GetPlayer(seat);
        return p ? p->GetPlayerId() : -1;
    };
    a.handEndCards = {0};
    return a;
}

} // namespace vantrell_test
