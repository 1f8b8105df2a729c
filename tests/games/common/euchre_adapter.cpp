// The Euchre row of the table-level suite.
#include <QPoint>
#include <QPushButton>

#include "GameAdapters.h"
#include "cards/Deck.h"
#include "dialogs/MessageBox.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/euchre/EuchreTable.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

namespace {

const QString kEuchreKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Euchre");

void Put(const NetMessage& m)
{
    // The frame's bytes last until this statement ends, so the pointer must not be used after the
    // call.
    g_guestQueue.Put(EncodeNetMessage(m).data());
}

// Card k is counted from the right while the layout runs from the left: with 5 cards, k = 0 is 4
// steps along and k = 4 is none.
void ClickAt(CMainFrame& f, int k)
{
    const HandLayout& l = f.m_handLayout;
    const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
    f.OnTableMousePress(Qt::LeftButton, p, p);
}

} // namespace

GameAdapter EuchreAdapter()
{
    GameAdapter a;
    a.name = "Euchre";
    a.kind = kGameEuchre;
    a.rulesKey = kEuchreKey;
    a.newCommand = ID_NEW_EUCHRE;
    a.ui = [](CGameTable& t) -> TableUi& { return static_cast<CEuchreTable&>(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        EuchreTableUi& ui = static_cast<CEuchreTable&>(t).Ui();
        ui.chooseCharacters = [](const QString&, int count, int excluded, int chosen[3]) {
            // Characters are taken upward from 3, stepping over the excluded one. With a count of
            // 3 and 4 excluded, the result is 3, 5, 6. One skip is enough because c only rises.
            // Entries past count are left untouched.
            int c = 3;
            for (int i = 0; i < count; ++i, ++c) {
                if (c == excluded)
                    ++c;
                chosen[i] = c;
            }
            return true;
        };
        // The human passes; the computers make trump.
        ui.askBid = [](const QString&) { return IDNO; };
        ui.chooseTrump = [](int) { return -1; };
        ui.showScoreSheet = [&t] { HandEnded(t); };
        ui.showRulesReadOnly = [](const EuchreRules&) {};
    };
    a.writeShortRules = [] {
        WriteRegDword(kEuchreKey, "TeamPlay", 0);
        WriteRegDword(kEuchreKey, "WinningScore", 1);
    };
    a.humanStep = [](CGameTable& t, CMainFrame& f) {
        // Pass mode is tested first because the swap needs a card click and then the button, where
        // a normal play is a single click.
        if (f.m_passMode) {
            // The human dealer's swap: the right-most card goes.
            ClickAt(f, 0);
            f.PassButton()->click();
            return true;
        }
        if (!f.m_pickMode)
            return false;
        for (int k = 0; k < f.m_handCount; ++k)
            if (t.IsCardPlayable(k)) {
                ClickAt(f, k);
                return true;
            }
        // False here means that it is the human's pick but no card in the hand is playable.
        return false;
    };
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        // The last value, 32, is the same number the deal below gives to SetDeckSize; change them
        // together.
        Put(MakeRules(MSG_EUCHRE_RULES, {10, 0, 32}));
        Put(MakeSeating(seats[0], seats[1], guestSeat));
        Put(MakeSeating(seats[2], seats[3], guestSeat));
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        CRandom random(31);
        CDeck deck(random);
        CEuchreEngine coordinator(deck, random);
        coordinator.SetupPlayers(seats);
        // The size is set before Deal so that the hands and the turned card come from the 32-card
        // deck.
        coordinator.SetDeckSize(32);
        coordinator.Deal(0);
        // The turned card is queued ahead of the hands, which then follow in seat order.
        Put(MakeCard(MSG_CARD, coordinator.GetTurnedCard(), -1));
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            Put(MakeHand(s, hand));
        }
    };
    a.seatPlayerId = [](CGameTable& t, int seat) {
        const CPlayer* p = static_cast<CEuchreTable&>(t).Engine().GetPlayer(seat);
        // A seat without a player gives -1 instead of dereferencing null.
        return p ? p->GetPlayerId() : -1;
    };
    return a;
}

} // namespace vantrell_test
