// The Crazy 8's row of the table-level suite.
#include <QPoint>

#include "GameAdapters.h"
#include "cards/Deck.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/crazy8/Crazy8Table.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

namespace {

const QString kCrazy8Key = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Crazy8");

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

// The cast is unchecked, so the caller must pass a table of kind kGameCrazy8.
CCrazy8Table& Crazy8(CGameTable& t)
{
    return static_cast<CCrazy8Table&>(t);
}

// A playable card of the human's hand, else a card from the deck.
bool Crazy8Step(CGameTable& t, CMainFrame& f)
{
    // Outside pick mode nothing is clicked, and false tells the caller that no move was made.
    if (!f.m_pickMode)
        return false;
    for (int k = 0; k < f.m_handCount; ++k)
        if (t.IsCardPlayable(k)) {
            const HandLayout& l = f.m_handLayout;
            // Cards are counted from the right: in a hand of 8, card 0 lies 7 steps from the left
            // edge and card 7 lies on it.
            const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
            f.OnTableMousePress(Qt::LeftButton, p, p);
            return true;
        }
    // Reached only when no held card is playable. The point is 5 pixels inside a spot one card
    // width right of the scaled 260; the 5s are added after scaling.
    const QPoint deck(f.S(260) + f.Scale().cardW + 5, f.S(160) + 5);
    f.OnTableMousePress(Qt::LeftButton, deck, deck);
    return true;
}

} // namespace

GameAdapter Crazy8Adapter()
{
    GameAdapter a;
    a.name = "Crazy8";
    a.kind = kGameCrazy8;
    a.rulesKey = kCrazy8Key;
    a.newCommand = ID_NEW_CRAZY8;
    a.ui = [](CGameTable& t) -> TableUi& { return Crazy8(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        Crazy8TableUi& ui = Crazy8(t).Ui();
        // As many opponents as the free seats allow: characters 3, 4, 5.
        ui.chooseSeats = [](const QString&, int, int maximum, int chosen[3]) {
            // All three entries are written, so a maximum of 2 gives 3, 4 and -1.
            for (int i = 0; i < 3; ++i)
                chosen[i] = i < maximum ? i + 3 : -1;
            return true;
        };
        ui.createBalloonAt = [](int, int, int) {};
        // Capturing the reference parameter binds to the table itself, so the callback outlives
        // this lambda but must not outlive the table.
        ui.showScoreSheet = [&t] { HandEnded(t); };
        ui.showRulesReadOnly = [](const Crazy8Rules&) {};
        ui.chooseSuit = [] { return kHearts; };
    };
    a.writeShortRules = [] { WriteRegDword(kCrazy8Key, "WinningScore", 1); };
    a.humanStep = Crazy8Step;
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        Put(MakeRules(MSG_CRAZY8_RULES, {1, 0, 0, 0, 0}));
        Put(MakeSeating(seats[0], seats[1], guestSeat));
        Put(MakeSeating(seats[2], seats[3], guestSeat));
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        // The fixed seed gives the same deal for the same seats on every call. The engine is
        // local; just the queued messages leave here.
        CRandom random(31);
        CDeck deck(random);
        CCrazy8Engine coordinator(deck, random);
        coordinator.SetupPlayers(seats);
        coordinator.Deal(0);
        // The four hands go out in seat order, and the top card follows them.
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            Put(MakeHand(s, hand));
        }
        Put(MakeCard(MSG_CARD, coordinator.GetTopCard(), -1));
    };
    a.seatPlayerId = [](CGameTable& t, int seat) {
        const CPlayer* p = Crazy8(t).Engine().GetPlayer(seat);
        return p ? p->GetPlayerId() : -1;
    };
    return a;
}

} // namespace vantrell_test
