#include <QPoint>
#include <algorithm>
#include <vector>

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

// Cards of `suit` among the seats' hands that make exactly 31 in at most four cards, none
// of them beyond what `seat` can take in for its own: a subset as a bit mask over `pool`.
int ThirtyOneOfFour(const std::vector<CCard>& pool)
{
    const int n = static_cast<int>(pool.size());
    for (int mask = 1; mask < (1 << n); ++mask) {
        int count = 0, sum = 0;
        for (int i = 0; i < n; ++i)
            if (mask & (1 << i)) {
                ++count;
                sum += CThirtyOneEngine::CardValue(pool[i].rank);
            }
        if (count >= 3 && count <= 4 && sum == 31)
            return mask;
    }
    return 0;
}

// The seat, holding four cards after its pickup, is given 31 in them from the other hands,
// card for card: the moment a seat's discard is owed while its four cards count 31.
bool GiveThirtyOneInFour(CThirtyOneEngine& e, int seat)
{
    CPlayer* me = e.GetPlayer(seat);
    if (!me || me->GetCardCount() != 4)
        return false;
    for (int suit = 0; suit < 4; ++suit) {
        std::vector<CCard> pool;
        for (int s = 0; s < 4; ++s)
            for (int r = 0; r < 13; ++r)
                if (!e.GetPlayer(s)->IsOut() && e.GetPlayer(s)->HasCard(CCard(suit, r)))
                    pool.push_back(CCard(suit, r));
        const int mask = ThirtyOneOfFour(pool);
        if (!mask)
            continue;
        std::vector<CCard> want, spare;
        for (size_t i = 0; i < pool.size(); ++i)
            if (mask & (1 << i))
                want.push_back(pool[i]);
        // What the seat gives away: first its other cards of the suit, which would change
        // the count.
        for (int pass = 0; pass < 2; ++pass)
            for (int i = 0; i < 52; ++i) {
                const CCard c = CCard::FromIndex(i);
                const bool ofSuit = c.suit == suit;
                if (me->HasCard(c) && ofSuit == (pass == 0) &&
                    std::find(want.begin(), want.end(), c) == want.end())
                    spare.push_back(c);
            }
        const size_t keep = 4 - want.size();
        bool sound = true;
        for (size_t i = spare.size() - std::min(spare.size(), keep); i < spare.size(); ++i)
            sound = sound && spare[i].suit != suit;
        if (!sound)
            continue;
        int hands[4][52] = {};
        for (int s = 0; s < 4; ++s)
            for (int i = 0; i < 52; ++i)
                hands[s][i] = e.GetPlayer(s)->HasCard(CCard::FromIndex(i)) ? 1 : 0;
        size_t given = 0;
        for (const CCard c : want)
            for (int s = 0; s < 4; ++s)
                if (s != seat && hands[s][c.Index()]) {
                    hands[s][c.Index()] = 0;
                    hands[s][spare[given].Index()] = 1;
                    hands[seat][spare[given++].Index()] = 0;
                    hands[seat][c.Index()] = 1;
                }
        for (int s = 0; s < 4; ++s)
            e.SetHand(s, hands[s]);
        return e.HandValue(seat) == 31 && me->GetCardCount() == 4;
    }
    return false;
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
        ui.showScoreSheet = [&t] {
            HandEnded(t);
            return false;
        };
        ui.showRulesReadOnly = [](const ThirtyOneRules&) {};
        ui.editRules = [](ThirtyOneRules&) { return false; };
        ui.sayNumber = [](int, int, int, int, int) {};
        ui.sayText = [](int, const QString&, int) {};
    };
    a.writeShortRules = [] {
        WriteRegDword(kThirtyOneKey, "StartingPoints", 1);
        // Any 31 is a blitz, so a seat's four cards after its pickup can count as one.
        WriteRegDword(kThirtyOneKey, "BlitzOptions", 1);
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
    a.waitDetail = [](CGameTable& t, int seat, const std::string& kind) -> std::string {
        if (kind != "card")
            return {};
        return GiveThirtyOneInFour(static_cast<CThirtyOneTable&>(t).Engine(), seat)
                   ? " after a pickup making 31"
                   : "";
    };
    // A seat out of the game holds nothing.
    a.handEndCards = {0, 3};
    return a;
}

} // namespace vantrell_test
