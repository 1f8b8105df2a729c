#include <QApplication>
#include <QTimer>
#include <array>
#include <vector>

#include "dialogs/MessageBox.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "ohhell_table_fixture.h"

using namespace vantrell_test;

namespace {

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

// A scripted coordinator: its own engine deals a one-card hand with four seats, the guest
// sitting at its seat 1.
class OhHellGuestTest : public OhHellTableTest
{
protected:
    OhHellGuestTest() : random(11), deck(random), coordinator(deck, random) {}

    void SetUp() override
    {
        OhHellTableTest::SetUp();
        // Message boxes of the error handler are answered at once.
        answer = new QTimer;
        QObject::connect(answer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
                box->done(IDOK);
        });
        answer->start(5);
    }

    // The coordinator's start of a game, queued for the guest.
    void ScriptDeal()
    {
        g_guestQueue.Reset();
        coordinator.SetupPlayers(seats);
        coordinator.SetRules(COhHellRules{1, 1, 0});
        turned = coordinator.Deal(0);
        Put(MakeRules(MSG_OHHELL_RULES, {1, 1, 0}));
        Put(MakeSeating(seats[0], seats[1], 1));
        Put(MakeSeating(seats[2], seats[3], 1));
        Put(MakeCard(MSG_CARD, turned));
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            Put(MakeHand(s, hand));
        }
        m_frame->m_guest = true;
    }

    void TearDown() override
    {
        m_frame->m_guest = false;
        delete answer;
        g_guestQueue.Reset();
        OhHellTableTest::TearDown();
    }

public:
    // The only card the coordinator's seat holds.
    CCard OnlyCard(int seat)
    {
        for (int i = 0; i < 52; ++i)
            if (coordinator.GetPlayer(seat)->HasCard(CCard::FromIndex(i)))
                return CCard::FromIndex(i);
        return kEmptyCard;
    }

    CRandom random;
    CDeck deck;
    COhHellEngine coordinator;
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    CCard turned;
    QTimer* answer = nullptr;
};

// The guest takes the rules, seats, turned card and hands from the coordinator, bids and
// leads when told to, takes the others' bids and cards, and the game ends with the
// coordinator's answer to play again.
TEST_F(OhHellGuestTest, GuestPlaysAHandFromTheCoordinatorsMessages)
{
    ScriptDeal();
    // The guest (coordinator seat 1) bids and leads first: the coordinator dealt.
    Put(MakeEmpty(MSG_BID_TURN));
    for (int i = 0; i < 3; ++i)
        Put(MakeChoice(1, -1));
    Put(MakeEmpty(MSG_GO));
    const CCard mine = OnlyCard(1);
    coordinator.NewTrick(1);
    coordinator.PlayCard(1, mine);
    for (int s : {2, 3, 0}) {
        const CCard c = OnlyCard(s);
        coordinator.PlayCard(s, c);
        Put(MakeCard(MSG_CARD, c));
    }
    const int winner = (coordinator.TrickWinner() + 3) % 4; // in the guest's numbering
    Put(MakePlayAgain(0));

    CMainFrame& f = *m_frame;
    COhHellEngine& e = m_table->Engine();
    onBid = [&](int n) {
        EXPECT_EQ(n, 1);
        return 1;
    };
    int tricksTaken = -1;
    onScoreSheet = [&] {
        tricksTaken = 0;
        for (int s = 0; s < 4; ++s) {
            EXPECT_EQ(e.GetBid(s), 1);
            tricksTaken += e.GetTricks(s);
        }
        EXPECT_EQ(e.GetTricks(winner), 1);
    };
    f.OnCommand(ID_NEW_OHHELL);
    ASSERT_EQ(f.GameKind(), kGameOhHell);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules, (COhHellRules{1, 1, 0}));
    EXPECT_EQ(e.GetPlayer(0)->GetName(), "Ann");
    EXPECT_EQ(e.GetPlayer(3)->GetName(), "Host");
    EXPECT_EQ(f.m_dealer, 3); // the coordinator's seat 0 in this guest's numbering
    EXPECT_EQ(e.GetTrump(), turned.suit);
    ASSERT_EQ(trumpCards.size(), 1u);
    EXPECT_EQ(trumpCards[0], turned);
    EXPECT_TRUE(e.GetPlayer(0)->HasCard(mine));
    ASSERT_TRUE(f.m_pickMode);
    ASSERT_TRUE(ClickLegalCard());
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(tricksTaken, 1);
    ASSERT_EQ(records.size(), 4u);
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(records[static_cast<size_t>(s)].second, s == winner);
    EXPECT_EQ(records[0].first, f.m_localPlayer.playerId);
    EXPECT_EQ(records[1].first, 7); // a computer keeps its character's id
}

// What the coordinator sends is checked: a bid beyond the hand or a card the seat does not
// hold ends the game through the error handler, as does a broken link.
TEST_F(OhHellGuestTest, BadMovesFromTheCoordinatorEndTheGame)
{
    struct Case
    {
        const char* what;
        std::function<void(OhHellGuestTest&)> script;
    } cases[] = {
        {"bid beyond the hand",
         [](OhHellGuestTest&) {
             Put(MakeEmpty(MSG_BID_TURN));
             Put(MakeChoice(2, -1));
         }},
        {"card not held",
         [](OhHellGuestTest& t) {
             Put(MakeEmpty(MSG_BID_TURN));
             for (int i = 0; i < 3; ++i)
                 Put(MakeChoice(0, -1));
             Put(MakeEmpty(MSG_GO));
             Put(MakeCard(MSG_CARD, t.OnlyCard(3)));
         }},
        {"link broken while bidding",
         [](OhHellGuestTest&) {
             NetFrame broken{};
             broken[0] = MSG_LINK_BROKEN;
             g_guestQueue.Put(broken.data());
         }},
    };
    CMainFrame& f = *m_frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptDeal();
        c.script(*this);
        f.OnCommand(ID_NEW_OHHELL);
        if (f.m_pickMode)
            ClickLegalCard();
        for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_TRUE(records.empty());
    }
}

// The deal is judged whole: a card twice, the turned card in a hand or missing, a seat
// twice or a hand of the wrong size is a bad frame, and nothing of it is played.
TEST_F(OhHellGuestTest, ImpossibleDealsAreRefusedAsBadFrames)
{
    using Hands = std::array<std::vector<int>, 4>; // per message: seat, then card indexes
    struct Case
    {
        const char* what;
        std::function<Hands(OhHellGuestTest&)> hands;
        bool noTurnedCard = false;
    } cases[] = {
        {"three seats holding the same card",
         [](OhHellGuestTest& t) {
             const int c = t.OnlyCard(0).Index();
             return Hands{{{0, c}, {1, c}, {2, c}, {3, t.OnlyCard(3).Index()}}};
         }},
        {"the turned card in a hand",
         [](OhHellGuestTest& t) {
             return Hands{{{0, t.turned.Index()},
                           {1, t.OnlyCard(1).Index()},
                           {2, t.OnlyCard(2).Index()},
                           {3, t.OnlyCard(3).Index()}}};
         }},
        {"one seat holding every card, the others none",
         [](OhHellGuestTest& t) {
             return Hands{{{0, t.OnlyCard(0).Index(), t.OnlyCard(1).Index(), t.OnlyCard(2).Index(),
                            t.OnlyCard(3).Index()},
                           {1},
                           {2},
                           {3}}};
         }},
        {"no turned card in a hand that leaves cards over",
         [](OhHellGuestTest& t) {
             return Hands{{{0, t.OnlyCard(0).Index()},
                           {1, t.OnlyCard(1).Index()},
                           {2, t.OnlyCard(2).Index()},
                           {3, t.OnlyCard(3).Index()}}};
         },
         true},
        {"one seat dealt twice",
         [](OhHellGuestTest& t) {
             return Hands{{{0, t.OnlyCard(0).Index()},
                           {0, t.OnlyCard(1).Index()},
                           {2, t.OnlyCard(2).Index()},
                           {3, t.OnlyCard(3).Index()}}};
         }},
    };
    CMainFrame& f = *m_frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptDeal();
        // The coordinator's true hands give way to the impossible ones.
        g_guestQueue.Reset();
        Put(MakeRules(MSG_OHHELL_RULES, {1, 1, 0}));
        Put(MakeSeating(seats[0], seats[1], 1));
        Put(MakeSeating(seats[2], seats[3], 1));
        Put(MakeCard(MSG_CARD, c.noTurnedCard ? kEmptyCard : turned));
        for (const std::vector<int>& h : c.hands(*this)) {
            uint8_t hand[52] = {};
            for (size_t i = 1; i < h.size(); ++i)
                hand[h[i]] = 1;
            Put(MakeHand(h[0], hand));
        }
        // A table that took the deal would bid on it, then find the link gone.
        Put(MakeEmpty(MSG_BID_TURN));
        NetFrame broken{};
        broken[0] = MSG_LINK_BROKEN;
        g_guestQueue.Put(broken.data());
        bidSizes.clear();
        f.OnCommand(ID_NEW_OHHELL);
        for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.GameKind(), 0);
        // Refused before anyone bid on it.
        EXPECT_TRUE(bidSizes.empty());
        EXPECT_TRUE(records.empty());
    }
}

} // namespace
