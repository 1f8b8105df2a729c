#include <QPoint>

#include "GameAdapters.h"
#include "cards/Deck.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/thirtyone/ThirtyOneTable.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

namespace {

const QString kThirtyOneKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\31");

void Put(const NetMessage& m)
{
    g_guestQueue.Put(EncodeNetMessage(m).data());
}

void Click(CMainFrame& f, QPoint p)
{
    f.OnTableMousePress(Qt::LeftButton, p, p);
}

} // namespace

// 31 has no tricks: the human draws from the stock, then throws the right-most card.
GameAdapter ThirtyOneAdapter()
{
    GameAdapter a;
    a.name = "ThirtyOne";
    a.kind = kGameThirtyOne;
    a.rulesKey = kThirtyOneKey;
    a.newCommand = ID_NEW_THIRTYONE;
    a.ui = [](CGameTable& t) -> TableUi& { return static_cast<CThirtyOneTable&>(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        ThirtyOneTableUi& ui = static_cast<CThirtyOneTable&>(t).Ui();
        ui.showScoreSheet = [] { return false; };
        ui.showRulesReadOnly = [](const ThirtyOneRules&) {};
        ui.editRules = [](ThirtyOneRules&) { return false; };
        ui.sayNumber = [](int, int, int, int, int) {};
        ui.sayText = [](int, const QString&, int) {};
    };
    a.writeShortRules = [] {
        WriteRegDword(kThirtyOneKey, "StartingPoints", 1);
        WriteRegDword(kThirtyOneKey, "BlitzOptions", 0);
    };
    a.humanStep = [](CGameTable& t, CMainFrame& f) {
        if (f.m_pickupMode) {
            Click(f, QPoint(f.Scale().cardW * 3 / 2 + f.S(250), f.S(160) + f.Scale().cardH / 2));
            return true;
        }
        if (!f.m_pickMode || !t.IsCardPlayable(0))
            return false;
        const HandLayout& l = f.m_handLayout;
        Click(f, QPoint(l.left + l.stepX * (f.m_handCount - 1) + 4, l.top + 10));
        return true;
    };
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        Put(MakeRules(MSG_THIRTYONE_RULES, {3, 0}));
        Put(MakeSeating(seats[0], seats[1], guestSeat));
        Put(MakeSeating(seats[2], seats[3], guestSeat));
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        CRandom random(31);
        CDeck deck(random);
        CThirtyOneEngine coordinator(deck, random);
        coordinator.SetStartingAmount(3);
        coordinator.SetupPlayers(seats);
        coordinator.Deal(0);
        Put(MakeCard(MSG_CARD, coordinator.GetUpcard(), -1));
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            Put(MakeHand(s, hand));
        }
    };
    a.seatPlayerId = [](CGameTable& t, int seat) {
        const CPlayer* p = static_cast<CThirtyOneTable&>(t).Engine().GetPlayer(seat);
        return p ? p->GetPlayerId() : -1;
    };
    return a;
}

} // namespace vantrell_test
