/*
 * Lets one table-level suite drive ten games through their real tables, by building the Whist and
 * Hearts adapters and gathering them with eight others in one list. The callbacks cast the general
 * table to the game's own class, so an adapter must be used only with a table of its kind. Human
 * moves are made as mouse presses on the frame, at points worked out from the current hand layout.
 * For a guest, the opening and then the deal are encoded as frames into the shared guest queue.
 * Score sheets report through HandEnded to whatever hook a test has set.
 */
#include "GameAdapters.h"

#include <QPoint>
#include <QPushButton>

#include "cards/Deck.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/hearts/HeartsTable.h"
#include "games/whist/WhistTable.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

std::function<void(CGameTable&)> g_onHandEnd;

void HandEnded(CGameTable& table)
{
    // With no hook set this does nothing; calling an empty std::function would throw.
    if (g_onHandEnd)
        g_onHandEnd(table);
}

namespace {

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

void PutSeating(const SeatRecord seats[4], int guestSeat)
{
    // A seating takes two frames, seats 0 and 1 before seats 2 and 3, and both carry the guest's
    // seat.
    Put(MakeSeating(seats[0], seats[1], guestSeat));
    Put(MakeSeating(seats[2], seats[3], guestSeat));
}

// Clicks the first card of the human's hand that the table takes.
bool ClickPlayable(CGameTable& table, CMainFrame& f)
{
    // False tells the caller that no move was made, either because the table is not picking or
    // because no card is playable.
    if (!f.m_pickMode)
        return false;
    for (int k = 0; k < f.m_handCount; ++k)
        if (table.IsCardPlayable(k)) {
            const HandLayout& l = f.m_handLayout;
            // Cards are indexed from the right but laid out from the left, so the index is turned
            // round. With 13 cards from 110 in steps of 30, card 0 is pressed at 110 + 360 + 4 =
            // 474. Four pixels in stays on the strip that the next card leaves uncovered.
            const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
            f.OnTableMousePress(Qt::LeftButton, p, p);
            return true;
        }
    return false;
}

// Queues the four hands in seat order. Every seat's player is dereferenced, so the engine needs
// its players set up and the cards dealt first.
template <typename Engine> void SendHands(const Engine& coordinator)
{
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
}

template <typename Table> int PlayerIdOf(CGameTable& t, int seat)
{
    const CPlayer* p = static_cast<Table&>(t).Engine().GetPlayer(seat);
    return p ? p->GetPlayerId() : -1;
}

const QString kWhistKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Whist");
const QString kHeartsKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Hearts");

GameAdapter Whist()
{
    GameAdapter a;
    a.name = "Whist";
    a.kind = kGameWhist;
    a.rulesKey = kWhistKey;
    a.newCommand = ID_NEW_WHIST;
    a.ui = [](CGameTable& t) -> TableUi& { return static_cast<CWhistTable&>(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        WhistTableUi& ui = static_cast<CWhistTable&>(t).Ui();
        ui.chooseCharacters = [](const QString&, int count, int excluded, int chosen[3]) {
            // Hands out ids upwards from 3, stepping over the excluded one: a count of 3 with 4
            // excluded gives 3, 5, 6. One test per id is enough because the ids only rise.
            int c = 3;
            for (int i = 0; i < count; ++i, ++c) {
                if (c == excluded)
                    ++c;
                chosen[i] = c;
            }
            return true;
        };
        ui.showTrumpCard = [](CCard) {};
        // The table is captured by reference, so this callback must not outlive it.
        ui.showScoreSheet = [&t] { HandEnded(t); };
        ui.showRulesReadOnly = [](const WhistRules&) {};
    };
    a.writeShortRules = [] {
        WriteRegDword(kWhistKey, "TeamPlay", 0);
        WriteRegDword(kWhistKey, "WinningScore", 1);
    };
    a.humanStep = ClickPlayable;
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        Put(MakeRules(MSG_WHIST_RULES, {7, 0}));
        PutSeating(seats, guestSeat);
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        // The fixed seed makes the deal repeatable from run to run.
        CRandom random(31);
        CDeck deck(random);
        CWhistEngine coordinator(deck, random);
        coordinator.SetupPlayers(seats);
        const CCard trump = coordinator.Deal(0);
        SendHands(coordinator);
        // The trump card follows the four hands in the queue, with -1 in place of a seat.
        Put(MakeCard(MSG_CARD, trump, -1));
    };
    a.handEndCards = {0};
    a.seatPlayerId = PlayerIdOf<CWhistTable>;
    return a;
}

GameAdapter Hearts()
{
    GameAdapter a;
    a.name = "Hearts";
    a.kind = kGameHearts;
    a.rulesKey = kHeartsKey;
    a.newCommand = ID_NEW_HEARTS;
    a.ui = [](CGameTable& t) -> TableUi& { return static_cast<CHeartsTable&>(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        HeartsTableUi& ui = static_cast<CHeartsTable&>(t).Ui();
        ui.showPassedCards = [](const CCard*) {};
        ui.showScoreSheet = [&t] { HandEnded(t); };
        ui.showRulesReadOnly = [](const HeartsRules&) {};
    };
    a.writeShortRules = [] {
        WriteRegDword(kHeartsKey, "PassOptions", 0); // always to the left
        WriteRegDword(kHeartsKey, "WinningScore", 1);
    };
    a.humanStep = [](CGameTable& t, CMainFrame& f) {
        // Passing comes first, because in that mode a press selects a card instead of playing it.
        if (!f.m_passMode)
            return ClickPlayable(t, f);
        // Index 12 is the left-most card of a full hand, so this needs all 13 cards. Selecting
        // only raises cards, which leaves the other indexes valid.
        for (int k : {0, 5, 12}) {
            const HandLayout& l = f.m_handLayout;
            const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
            f.OnTableMousePress(Qt::LeftButton, p, p);
        }
        // The button is enabled only once three cards are selected, and click() on a disabled
        // button does nothing.
        f.PassButton()->click();
        return true;
    };
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        Put(MakeRules(MSG_HEARTS_RULES, {100, 1, 1, 3, 0, 0, 1, 0}));
        PutSeating(seats, guestSeat);
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        CRandom random(31);
        CDeck deck(random);
        CHeartsEngine coordinator(deck, random);
        coordinator.SetupPlayers(seats);
        coordinator.Deal(0);
        SendHands(coordinator);
    };
    a.handEndCards = {0};
    a.seatPlayerId = PlayerIdOf<CHeartsTable>;
    return a;
}

} // namespace

// Each moved game's adapter lives in a file of its own.
GameAdapter SpadesAdapter();
GameAdapter OhHellAdapter();
GameAdapter AuctionPitch();
GameAdapter EuchreAdapter();
GameAdapter Crazy8Adapter();
GameAdapter CribbageAdapter();
GameAdapter PinochleAdapter();
GameAdapter ThirtyOneAdapter();

const std::vector<GameAdapter>& GameAdapters()
{
    // Built on the first call and kept until the program ends, so references to the adapters stay
    // valid between tests.
    static const std::vector<GameAdapter> adapters = {
        Whist(),         Hearts(),        SpadesAdapter(),   OhHellAdapter(),   AuctionPitch(),
        EuchreAdapter(), Crazy8Adapter(), CribbageAdapter(), PinochleAdapter(), ThirtyOneAdapter(),
    };
    return adapters;
}

} // namespace vantrell_test
