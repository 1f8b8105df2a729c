#include <QTimer>

#include "crazy8_table_fixture.h"
#include "dialogs/MessageBox.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"

using namespace vantrell_test;

namespace {

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

void PutHand(int seat, const char* cards)
{
    uint8_t hand[52] = {};
    for (CCard c : Cards(cards))
        hand[c.Index()] = 1;
    Put(MakeHand(seat, hand));
}

// A guest in seat 1 of a two-handed game run by a scripted coordinator: it takes the rules,
// the seating, both hands and the starter, plays, follows the host's three draws and its
// Two, takes the two cards the Two gives it, and a broken link ends the game.
TEST_F(Crazy8TableTest, GuestFollowsTheCoordinatorsDrawsAndTwoAndALostLinkEndsTheGame)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"", -1, -1}, {"", -1, -1}};
    Put(MakeRules(MSG_CRAZY8_RULES, {100, 1, 0, 0, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    PutHand(0, "2C 8H KS QS JS TS 9S");
    PutHand(1, "9C 3D 4D 6D 7D TD JD");
    Put(MakeCard(MSG_CARD, Card("5C"), -1));
    Put(MakeEmpty(MSG_GO));
    for (const char* c : {"3H", "4H", "5H"})
        Put(MakeCard(MSG_DRAW, Card(c)));
    Put(MakeCard(MSG_CARD, Card("2C"), -1));
    for (const char* c : {"AH", "KH"})
        Put(MakeCard(MSG_DRAW, Card(c)));
    Put(MakeEmpty(MSG_GO));

    f.m_guest = true;
    f.OnCommand(ID_NEW_CRAZY8);
    ASSERT_EQ(f.GameKind(), kGameCrazy8);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(m_table->Rules().drawTwo, 1);
    CCrazy8Engine& e = Engine();
    ASSERT_EQ(e.GetPlayerCount(), 2);
    EXPECT_EQ(e.GetPlayer(1)->GetName(), "Host");
    EXPECT_EQ(f.m_dealer, 1); // the coordinator's seat: the guest plays first
    EXPECT_TRUE(e.GetPlayer(0)->HasCard(Card("9C")));
    EXPECT_EQ(e.GetTopCard(), Card("5C"));
    EXPECT_EQ(e.GetStockCount(), 52 - 14 - 1);
    ASSERT_TRUE(f.m_pickMode);

    // The Nine of clubs is the left-most card.
    ASSERT_EQ(m_table->HumanCardAt(6), Card("9C"));
    ClickCard(6);
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), 7 + 3 - 1);
    EXPECT_EQ(e.GetTopCard(), Card("2C"));
    EXPECT_TRUE(Said(1, PHRASE_GIVE_DRAW_TWO));
    EXPECT_TRUE(e.GetPlayer(0)->HasCard(Card("AH")));
    EXPECT_TRUE(e.GetPlayer(0)->HasCard(Card("KH")));
    EXPECT_EQ(e.GetStockCount(), 52 - 14 - 1 - 3 - 2);
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.m_handLayout, f.LayoutHand(0, 8));

    // Nothing to play on the Two: the draw request meets a broken link.
    NetFrame broken{};
    broken[0] = MSG_LINK_BROKEN;
    g_guestQueue.Put(broken.data());
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    EXPECT_EQ(PlayableCard(), -1);
    ClickDeck();
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(e.GetPlayerCount(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

// A coordinator that sends a card nobody could hold is refused like a broken frame.
TEST_F(Crazy8TableTest, GuestRefusesADrawOfACardAlreadyInPlay)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"", -1, -1}, {"", -1, -1}};
    Put(MakeRules(MSG_CRAZY8_RULES, {100, 0, 0, 0, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    PutHand(0, "2C 8H KS QS JS TS 9S");
    PutHand(1, "9C 3D 4D 6D 7D TD JD");
    Put(MakeCard(MSG_CARD, Card("5C"), -1));
    Put(MakeEmpty(MSG_GO));
    Put(MakeCard(MSG_DRAW, Card("KS"))); // the host holds it
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    f.m_guest = true;
    f.OnCommand(ID_NEW_CRAZY8);
    ASSERT_TRUE(f.m_pickMode);
    ClickCard(6);
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

// The pass messages do not say whether they count; the guest must end the hand exactly
// where the coordinator does. The host drains the stock and passes right after drawing (no
// count); the guest cannot play with the stock empty (counted; nothing is sent); the host
// plays, the guest passes again (counted) and so does the host at the start of its turn:
// the hand ends there, and not before the host's card.
TEST_F(Crazy8TableTest, GuestCountsOnlyThePassesTheCoordinatorCounts)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"", -1, -1}, {"", -1, -1}};
    const char* host = "2C 8H KS QS JS TS 9S";
    const char* guest = "9C 3D 4D 6D 7D TD JD";
    Put(MakeRules(MSG_CRAZY8_RULES, {100, 0, 0, 0, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    PutHand(0, host);
    PutHand(1, guest);
    Put(MakeCard(MSG_CARD, Card("5C"), -1));
    Put(MakeEmpty(MSG_GO));
    bool dealt[52] = {};
    for (const char* hand : {host, guest})
        for (CCard c : Cards(hand))
            dealt[c.Index()] = true;
    dealt[Card("5C").Index()] = true;
    int drawn = 0;
    for (int i = 0; i < 52; ++i)
        if (!dealt[i]) {
            Put(MakeCard(MSG_DRAW, CCard::FromIndex(i)));
            ++drawn;
        }
    ASSERT_EQ(drawn, 37);
    Put(MakeCard(MSG_DRAW, kEmptyCard)); // after drawing: does not count
    Put(MakeEmpty(MSG_GO));              // the guest's turn: it cannot play
    Put(MakeCard(MSG_CARD, Card("2C"), -1));
    Put(MakeEmpty(MSG_GO));              // nor now
    Put(MakeCard(MSG_DRAW, kEmptyCard)); // the host at the start of its turn: counts
    NetFrame broken{};
    broken[0] = MSG_LINK_BROKEN; // instead of the play-again answer
    g_guestQueue.Put(broken.data());

    int passesAtScore = -1, stockAtScore = -1;
    CCard topAtScore;
    onScoreSheet = [&] {
        passesAtScore = f.m_passes;
        stockAtScore = Engine().GetStockCount();
        topAtScore = Engine().GetTopCard();
    };
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    f.m_guest = true;
    f.OnCommand(ID_NEW_CRAZY8);
    ASSERT_TRUE(f.m_pickMode);
    ClickCard(6); // the Nine of clubs
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(scoreSheets, 1);
    EXPECT_EQ(passesAtScore, 2);
    EXPECT_EQ(stockAtScore, 0);
    EXPECT_EQ(topAtScore, Card("2C"));
    // The host's 43 cards give the guest the match at once.
    EXPECT_EQ(messages, (std::vector<QString>{"You have to pass.", "You have to pass.",
                                              "There are no cards left", "Ann won the game."}));
    EXPECT_EQ(f.GameKind(), 0);
    // Every message was taken where it belonged, the broken link last.
    EXPECT_EQ(g_guestQueue.Count(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

// A guest cannot know that the coordinator's computer now plays a lost seat: that seat's
// pass after emptying the stock counts on the coordinator, not on the guest. The guest must
// follow the coordinator's hand end (its next deal, or its play-again answer when the
// match is over) instead of failing on it.
TEST_F(Crazy8TableTest, GuestFollowsTheCoordinatorsHandEndAfterALostSeatsPass)
{
    CMainFrame& f = *m_frame;
    for (const bool matchOver : {false, true}) {
        SCOPED_TRACE(matchOver ? "the match is over" : "the next hand");
        g_guestQueue.Reset();
        messages.clear();
        records.clear();
        scoreSheets = 0;
        SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Bob", 22, -1}, {"", -1, -1}};
        const char* hands[3] = {"KS QS JS TS 2S", "9C 3D 4D 6D 7D", "2H 3H 4H 6H 7H"};
        Put(MakeRules(MSG_CRAZY8_RULES, {matchOver ? 1 : 10000, 0, 0, 0, 0}));
        Put(MakeSeating(seats[0], seats[1], 1));
        Put(MakeSeating(seats[2], seats[3], 1));
        bool dealt[52] = {};
        for (int s = 0; s < 3; ++s) {
            PutHand(s, hands[s]);
            for (CCard c : Cards(hands[s]))
                dealt[c.Index()] = true;
        }
        Put(MakeCard(MSG_CARD, Card("5C"), -1));
        dealt[Card("5C").Index()] = true;
        Put(MakeEmpty(MSG_GO)); // the guest plays its Nine of clubs
        // Bob, lost and now the coordinator's computer, empties the stock and passes: that
        // pass counts on the coordinator only.
        for (int i = 0; i < 52; ++i)
            if (!dealt[i])
                Put(MakeCard(MSG_DRAW, CCard::FromIndex(i)));
        Put(MakeCard(MSG_DRAW, kEmptyCard));
        Put(MakeCard(MSG_DRAW, kEmptyCard)); // the host cannot play: counts on both
        Put(MakeEmpty(MSG_GO));              // the guest cannot play: the coordinator's third
        if (matchOver) {
            Put(MakePlayAgain(0));
        } else {
            // The coordinator has ended the hand and deals the next (its seat 1 deals).
            PutHand(0, "AH 2D 3C 4H 5S");
            PutHand(1, "6C 7C 9D TH JH");
            PutHand(2, "QC KC AD 2C 3S");
            Put(MakeCard(MSG_CARD, Card("4S"), -1));
        }

        std::vector<CCard> handAfter;
        int dealerAfter = -1, seatAfter = -1;
        bool broken = false;
        auto* answer = new QTimer;
        QObject::connect(answer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
                box->done(IDOK);
            // Once the guest waits for Bob in the new hand, the link breaks.
            if (!matchOver && !broken && scoreSheets == 1 && g_guestQueue.Count() == 0 &&
                f.GameKind() == kGameCrazy8) {
                broken = true;
                for (int i = 0; i < 52; ++i)
                    if (Engine().GetPlayer(0)->HasCard(CCard::FromIndex(i)))
                        handAfter.push_back(CCard::FromIndex(i));
                dealerAfter = f.m_dealer;
                seatAfter = f.m_currentSeat;
                NetFrame frame{};
                frame[0] = MSG_LINK_BROKEN;
                g_guestQueue.Put(frame.data());
            }
        });
        answer->start(5);
        f.m_guest = true;
        f.OnCommand(ID_NEW_CRAZY8);
        ASSERT_TRUE(f.m_pickMode);
        HumanMove();
        for (int i = 0; i < 400 && f.GameKind() != 0; ++i)
            QCoreApplication::processEvents();
        delete answer;
        EXPECT_EQ(scoreSheets, 1);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(g_guestQueue.Count(), 0);
        ASSERT_GE(messages.size(), 2u);
        EXPECT_EQ(messages[0], "You have to pass.");
        EXPECT_EQ(messages[1], "There are no cards left");
        if (matchOver) {
            EXPECT_EQ(records.size(), 3u);
            ASSERT_EQ(messages.size(), 3u);
            EXPECT_TRUE(messages[2].endsWith(" won the game."));
        } else {
            // The second hand as the coordinator dealt it, the guest the dealer, Bob to go.
            EXPECT_TRUE(broken);
            std::vector<CCard> expected = Cards("6C 7C 9D TH JH");
            std::sort(expected.begin(), expected.end(),
                      [](CCard a, CCard b) { return a.Index() < b.Index(); });
            EXPECT_EQ(handAfter, expected);
            EXPECT_EQ(dealerAfter, 0);
            EXPECT_EQ(seatAfter, 1);
            EXPECT_EQ(messages.size(), 2u);
        }
        f.m_guest = false;
    }
    g_guestQueue.Reset();
}

// A deal where a move is awaited is the coordinator's hand end only when one more pass
// would end the hand; any other is refused as a bad frame.
TEST_F(Crazy8TableTest, GuestRefusesADealInTheMiddleOfAHand)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"", -1, -1}, {"", -1, -1}};
    Put(MakeRules(MSG_CRAZY8_RULES, {100, 0, 0, 0, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    PutHand(0, "2C 8H KS QS JS TS 9S");
    PutHand(1, "9C 3D 4D 6D 7D TD JD");
    Put(MakeCard(MSG_CARD, Card("5C"), -1));
    Put(MakeEmpty(MSG_GO));
    PutHand(0, "AH 2D 3C 4H 5S 6S 7S"); // where the host's move belongs
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    f.m_guest = true;
    f.OnCommand(ID_NEW_CRAZY8);
    ASSERT_TRUE(f.m_pickMode);
    HumanMove();
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(scoreSheets, 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

} // namespace
