/*
 * Builds the set of callbacks through which shared table tests run a two-seat cribbage game. The
 * human's moves are real mouse presses on the frame, first the two cards passed and then one
 * playable card a step. For a guest's game, the opening callback queues rules and seating, and the
 * deal callback queues hands dealt by a throwaway engine, all through the one global guest queue.
 * The game's own displays and speech are replaced by empty callbacks, so they hold nothing up.
 */
#include <QPoint>
#include <QPushButton>

#include "GameAdapters.h"
#include "cards/Deck.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/cribbage/CribbageTable.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

namespace {

const QString kCribbageKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Cribbage");

void Put(const NetMessage& m)
{
    // The encoded frame is a temporary that lives to the end of this statement, so its pointer is
    // good only during the call.
    g_guestQueue.Put(EncodeNetMessage(m).data());
}

void ClickHandCard(CMainFrame& f, int k)
{
    const HandLayout& l = f.m_handLayout;
    const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
    f.OnTableMousePress(Qt::LeftButton, p, p);
}

} // namespace

GameAdapter CribbageAdapter()
{
    GameAdapter a;
    a.name = "Cribbage";
    a.kind = kGameCribbage;
    a.rulesKey = kCribbageKey;
    a.newCommand = ID_NEW_CRIBBAGE;
    a.seats = 2;
    a.ui = [](CGameTable& t) -> TableUi& { return static_cast<CCribbageTable&>(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        CribbageTableUi& ui = static_cast<CCribbageTable&>(t).Ui();
        ui.showCount = [](const CribbageCountView&) {};
        ui.showRulesReadOnly = [](const CribbageRules&) {};
        ui.sayText = [](const QString&) {};
        ui.speakNumber = [](int, int) {};
    };
    a.writeShortRules = [] { WriteRegDword(kCribbageKey, "CribbageOptions", 1); }; // to 61
    a.humanStep = [](CGameTable& t, CMainFrame& f) {
        if (f.m_passMode) {
            // In a six-card hand these are the right-most card and the left-most. Both are clicked
            // before the button is pressed.
            for (int k : {0, 5})
                ClickHandCard(f, k);
            f.PassButton()->click();
            return true;
        }
        if (!f.m_pickMode)
            return false;
        for (int k = 0; k < f.m_handCount; ++k)
            if (t.IsCardPlayable(k)) {
                ClickHandCard(f, k);
                return true;
            }
        // Pick mode with no playable card also counts as no move.
        return false;
    };
    // Two players, and every guest hears itself as the coordinator's seat 1.
    a.queueGuestOpening = [](const SeatRecord seats[4], int) {
        // Fills seats 2 and 3 of the second seating message with an empty name and ids of -1, as
        // this game has two players.
        const SeatRecord none{"", -1, -1};
        Put(MakeRules(MSG_CRIBBAGE_RULES, {0, 1}));
        Put(MakeSeating(seats[0], seats[1], 1));
        Put(MakeSeating(none, none, 1));
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        CRandom random(31);
        CDeck deck(random);
        CCribbageEngine coordinator(deck, random);
        coordinator.SetupPlayers(seats);
        coordinator.Deal(0);
        // Just the two hands are queued, with no separate card message after them.
        for (int s = 0; s < 2; ++s) {
            uint8_t hand[52];
            coordinator.GetHand(s)->GetHandBytes(hand);
            Put(MakeHand(s, hand));
        }
    };
    a.seatPlayerId = [](CGameTable& t, int seat) {
        const CPlayer* p = static_cast<CCribbageTable&>(t).Engine().GetHand(seat);
        return p ? p->GetPlayerId() : -1;
    };
    return a;
}

} // namespace vantrell_test
