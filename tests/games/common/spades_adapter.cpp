// Spades' row of the table-level suite.
#include <QPoint>
#include <QPushButton>

#include "GameAdapters.h"
#include "cards/Deck.h"
#include "frame/Commands.h"
#include "frame/MainFrame.h"
#include "games/spades/SpadesTable.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "platform/Settings.h"

namespace vantrell_test {

namespace {

// Connects Spades to the suite, with team play and the exchange of cards on a nil bid. The human's
// step therefore has two forms, passing three cards or playing one, and both press cards through
// the same helper. The dialog callbacks choose characters and bids by fixed rules. The guest
// callbacks queue rules, seating and hands; the opening must go in first.
const QString kSpadesKey = QStringLiteral("SOFTWARE\\Quorvex\\Vantrell\\Spades");

void Put(const NetMessage& m)
{
    g_guestQueue.Put(EncodeNetMessage(m).data());
}

// Presses the card at index k, counted from the right end of the row: in a hand of 13, k = 0 is 12
// steps from the left and k = 12 is at the left end. An index past the hand would fall left of the
// row.
void ClickAt(CMainFrame& f, int k)
{
    const HandLayout& l = f.m_handLayout;
    const QPoint p(l.left + l.stepX * (f.m_handCount - k - 1) + 4, l.top + 10);
    f.OnTableMousePress(Qt::LeftButton, p, p);
}

} // namespace

GameAdapter SpadesAdapter()
{
    GameAdapter a;
    a.name = "Spades";
    a.kind = kGameSpades;
    a.rulesKey = kSpadesKey;
    a.newCommand = ID_NEW_SPADES;
    a.ui = [](CGameTable& t) -> TableUi& { return static_cast<CSpadesTable&>(t).Ui(); };
    a.installGameUi = [](CGameTable& t) {
        SpadesTableUi& ui = static_cast<CSpadesTable&>(t).Ui();
        // Partner 4 at seat 2, opponents 3 and 5: seat s holds character s + 2.
        ui.choosePartner = [](int* partner) {
            *partner = 4;
            return true;
        };
        ui.chooseOpponentsExcept = [](int count, int excluded, int chosen[3]) {
            // i moves only when a character is taken, while c moves on each pass. With count 2 and
            // 4 excluded, c runs 3, 4, 5 and chosen gets 3 and 5.
            for (int i = 0, c = 3; i < count; ++c)
                if (c != excluded)
                    chosen[i++] = c;
            return true;
        };
        ui.askBid = [](const CSpadesEngine& engine) {
            // The search starts at 3, so the human bids nil only if no bid from 3 to 13 is
            // allowed.
            for (int b = 3; b <= 13; ++b)
                if (engine.IsAllowedBid(0, b))
                    return b;
            return 0;
        };
        ui.sayBid = [](int, int, int, bool) {};
        ui.showPassedCards = [](const CCard*) {};
        ui.showScoreSheet = [&t] { HandEnded(t); };
        ui.showRulesReadOnly = [](const SpadesRules&) {};
    };
    a.writeShortRules = [] {
        WriteRegDword(kSpadesKey, "TeamPlay", 1);
        // The lowest score the guest test does not count as out of range, which keeps the game
        // short.
        WriteRegDword(kSpadesKey, "WinningScore", 1);
        // The nil exchange, so a partner's nil makes the human pass too.
        WriteRegDword(kSpadesKey, "NilOptions", 2);
    };
    a.humanStep = [](CGameTable& t, CMainFrame& f) {
        if (f.m_passMode) {
            // Three different cards have to be chosen before the button is clicked. Index 12
            // exists only in a full hand of 13, which is what the player holds before the first
            // trick.
            for (int k : {0, 5, 12})
                ClickAt(f, k);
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
        return false;
    };
    a.queueGuestOpening = [](const SeatRecord seats[4], int guestSeat) {
        Put(MakeRules(MSG_SPADES_RULES, {1, 1, 1, 0, 0}));
        Put(MakeSeating(seats[0], seats[1], guestSeat));
        Put(MakeSeating(seats[2], seats[3], guestSeat));
    };
    a.queueGuestDeal = [](const SeatRecord seats[4]) {
        CRandom random(31);
        CDeck deck(random);
        CSpadesEngine coordinator(deck, random);
        coordinator.SetupPlayers(seats);
        // The hands below are read from the players, so the deal has to come first; seat 0 deals,
        // and the guest test counts on seat 1 bidding first.
        coordinator.Deal(0);
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            Put(MakeHand(s, hand));
        }
    };
    a.seatPlayerId = [](CGameTable& t, int seat) {
        const CPlayer* p = static_cast<CSpadesTable&>(t).Engine().GetPlayer(seat);
        return p ? p->GetPlayerId() : -1;
    };
    a.handEndCards = {0};
    return a;
}

} // namespace vantrell_test
