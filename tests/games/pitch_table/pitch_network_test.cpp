#include <QTimer>

#include "characters/Phrases.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "pitch_table_fixture.h"

using namespace vantrell_test;

namespace {

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

// A coordinator whose three other seats are guests: every remote move passes through the
// frame and the table's checks.
class PitchCoordinatorTest : public PitchTableTest
{
protected:
    void StartWithGuests()
    {
        CMainFrame& f = *m_frame;
        f.m_coordinator = true;
        for (int s = 1; s < 4; ++s) {
            f.m_remoteSeat[s] = true;
            f.m_seats[s] = SeatRecord{"Guest" + std::to_string(s), 20 + s, 4 + s};
        }
        f.OnCommand(ID_NEW_PITCH);
        ASSERT_EQ(f.GameKind(), kGameAuctionPitch);
    }

    void TearDown() override
    {
        CMainFrame& f = *m_frame;
        if (f.GameKind() != 0)
            m_table->EndGame();
        f.m_coordinator = false;
        for (bool& r : f.m_remoteSeat)
            r = false;
        PitchTableTest::TearDown();
    }

    void Bid(int seat, int bid)
    {
        m_frame->OnRemoteChoice(seat, bid);
        QCoreApplication::processEvents();
    }

    void Card(int seat, CCard card)
    {
        m_frame->OnRemoteCard(seat, card);
        QCoreApplication::processEvents();
    }

    CCard FirstHeld(int seat, bool legal)
    {
        for (int i = 0; i < 52; ++i) {
            const CCard c = CCard::FromIndex(i);
            if (Engine().GetPlayer(seat)->HasCard(c) && Engine().IsLegalPlay(seat, c) == legal)
                return c;
        }
        return kEmptyCard;
    }
};

TEST_F(PitchCoordinatorTest, AllFourPassingShowsTheHandsAndTheSameDealerDealsAgain)
{
    CMainFrame& f = *m_frame;
    StartWithGuests();
    EXPECT_EQ(Engine().GetPlayer(1)->GetName(), "Guest1");
    ASSERT_TRUE(f.m_waitRemoteBid);
    EXPECT_EQ(f.m_currentSeat, 1);
    EXPECT_EQ(f.StatusMessage(), "Waiting for Guest1 to bid.");
    bool allShown = false;
    m_table->Ui().message = [&](const QString& text) {
        messages.push_back(text);
        if (text == "Passed out.") {
            // Shown while every seat's cards lie face up; then put back.
            allShown = Engine().GetPlayer(2)->GetCardCount() == 6;
            // The box waits for the player: the status says so, not "Waiting for ...".
            EXPECT_EQ(f.StatusMessage(), "Passed out.");
        }
    };
    int dealtBefore[52];
    for (int i = 0; i < 52; ++i)
        dealtBefore[i] = Engine().GetPlayer(1)->HasCard(CCard::FromIndex(i));
    Bid(1, 0);
    Bid(2, 0);
    Bid(3, 0);
    ASSERT_EQ(bids.size(), 1u); // the human, dealer, passes too
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Passed out.");
    EXPECT_TRUE(allShown);
    EXPECT_FALSE(m_table->ShowAll());
    EXPECT_EQ(f.m_dealer, 0);
    EXPECT_EQ(f.m_bidCount, 0);
    EXPECT_EQ(f.m_currentSeat, 1);
    EXPECT_TRUE(f.m_waitRemoteBid);
    bool same = true;
    for (int i = 0; i < 52; ++i)
        same = same && dealtBefore[i] == Engine().GetPlayer(1)->HasCard(CCard::FromIndex(i));
    EXPECT_FALSE(same); // a new deal
}

// Bids are taken only from the seat whose turn it is, and only when the seat may make
// them; a bid of 4 ends the auction at once and the maker leads.
TEST_F(PitchCoordinatorTest, RemoteBidsAreCheckedAndAFourEndsTheAuction)
{
    CMainFrame& f = *m_frame;
    StartWithGuests();
    Bid(2, 2); // not its turn
    Bid(1, 5); // no such bid
    Bid(1, -1);
    EXPECT_EQ(f.m_bidCount, 0);
    EXPECT_EQ(Engine().GetHighBidder(), -1);
    Bid(1, 2);
    EXPECT_EQ(Engine().GetHighBidder(), 1);
    EXPECT_EQ(f.m_currentSeat, 2);
    Bid(2, 2); // does not beat the high bid
    Bid(2, 1);
    EXPECT_EQ(f.m_bidCount, 1);
    EXPECT_TRUE(f.m_waitRemoteBid);
    Bid(2, 4);
    EXPECT_FALSE(f.m_waitRemoteBid);
    EXPECT_TRUE(bids.empty()); // seat 3 and the human were never asked
    EXPECT_EQ(Engine().GetHighBidder(), 2);
    EXPECT_EQ(f.m_leader, 2);
    EXPECT_TRUE(f.m_waitRemotePlay);
    EXPECT_EQ(f.m_currentSeat, 2);
    ASSERT_GE(phrases.size(), 2u);
    EXPECT_EQ(phrases.back(), std::make_pair(2, int(PHRASE_BID_FOUR)));

    // Cards: the wrong seat, a card not held, then the lead; trump follows it.
    const CCard lead = FirstHeld(2, true);
    Card(3, FirstHeld(3, true));
    CCard notHeld = kEmptyCard;
    for (int i = 0; i < 52 && !notHeld.IsValid(); ++i)
        if (!Engine().GetPlayer(2)->HasCard(CCard::FromIndex(i)))
            notHeld = CCard::FromIndex(i);
    Card(2, notHeld);
    EXPECT_EQ(Engine().GetPlayer(2)->GetCardCount(), 6);
    Card(2, lead);
    EXPECT_EQ(Engine().GetPlayer(2)->GetCardCount(), 5);
    EXPECT_EQ(Engine().GetTrump(), lead.suit);
    ASSERT_EQ(f.m_currentSeat, 3);
    const CCard illegal = FirstHeld(3, false);
    if (illegal.IsValid()) {
        Card(3, illegal);
        EXPECT_EQ(Engine().GetPlayer(3)->GetCardCount(), 6);
    }
    Card(3, FirstHeld(3, true));
    EXPECT_EQ(Engine().GetPlayer(3)->GetCardCount(), 5);
    EXPECT_TRUE(f.m_pickMode);
}

// A seat lost while its bid or its card is awaited is played by the computer from there,
// to the end of the game.
TEST_F(PitchCoordinatorTest, LostSeatsArePlayedByTheComputerToTheEnd)
{
    SetRule("WinningScore", 5);
    CMainFrame& f = *m_frame;
    StartWithGuests();
    Bid(1, 1);
    ASSERT_TRUE(f.m_waitRemoteBid);
    ASSERT_EQ(f.m_currentSeat, 2);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_remoteSeat[2]);
    // The computer bid for seat 2; now seat 3 is awaited.
    EXPECT_GE(f.m_bidCount, 2);
    EXPECT_TRUE(f.m_waitRemoteBid || Engine().GetHighBid() == 4);
    // The other guests pass and play their first legal cards; the first card awaited
    // mid-trick is never sent: that link breaks.
    bool lostInPlay = false;
    for (int step = 0; step < 5000 && f.GameKind() == kGameAuctionPitch; ++step) {
        if (f.m_waitRemoteBid) {
            Bid(f.m_currentSeat, 0);
        } else if (f.m_waitRemotePlay && !lostInPlay && f.m_trickCount > 0) {
            const int seat = f.m_currentSeat;
            const int held = Engine().GetPlayer(seat)->GetCardCount();
            AnswerNextBox(Qt::Key_Return);
            f.OnSeatLost(seat);
            QCoreApplication::processEvents();
            EXPECT_FALSE(f.m_remoteSeat[seat]);
            EXPECT_LT(Engine().GetPlayer(seat)->GetCardCount(), held);
            lostInPlay = true;
        } else if (f.m_waitRemotePlay) {
            Card(f.m_currentSeat, FirstHeld(f.m_currentSeat, true));
        } else if (f.m_pickMode) {
            ASSERT_TRUE(ClickLegalCard());
        } else {
            QCoreApplication::processEvents();
        }
    }
    EXPECT_TRUE(lostInPlay);
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 2u);
}

// A guest in the coordinator's seat 1: the rules, the seating, the hands, its own bid, the
// others' bids and cards as the coordinator relays them; a broken link ends the game.
TEST_F(PitchTableTest, GuestFollowsTheCoordinatorsAuctionAndTrick)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(17);
    CDeck deck(random);
    CAuctionPitchEngine host(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    host.SetupGame(seats);
    host.Deal(0);

    Put(MakeRules(MSG_AUCTION_PITCH_RULES, {9, 1, 0, 0, 0, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        host.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    // The guest bids first (the host deals); then the host's seat 2 bids 4 and leads.
    Put(MakeEmpty(MSG_BID_TURN));
    Put(MakeChoice(4, -1));
    host.SetBid(1, 0);
    host.SetBid(2, 4);
    host.StartTrick(2);
    CCard played[3];
    played[0] = host.ChooseLead(2);
    played[1] = host.ChooseFollow(3);
    played[2] = host.ChooseFollow(0);
    for (const CCard& c : played)
        Put(MakeCard(MSG_CARD, c, -1));
    Put(MakeEmpty(MSG_GO));

    f.m_guest = true;
    f.OnCommand(ID_NEW_PITCH);
    ASSERT_EQ(f.GameKind(), kGameAuctionPitch);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.winningScore, 9);
    EXPECT_EQ(shownRules.lowestDealt, 1);
    EXPECT_EQ(Engine().GetPlayer(0)->GetName(), "Ann");
    EXPECT_EQ(Engine().GetPlayer(3)->GetName(), "Host");
    EXPECT_EQ(f.m_dealer, 3);
    ASSERT_EQ(bids.size(), 1u);
    EXPECT_EQ(bids[0].bidCount, 0);
    EXPECT_EQ(Engine().GetHighBidder(), 1);
    EXPECT_EQ(Engine().GetHighBid(), 4);
    ASSERT_TRUE(f.m_pickMode);
    for (int local = 1; local < 4; ++local)
        EXPECT_EQ(Engine().GetTrick()[local], played[local - 1]);
    EXPECT_EQ(Engine().GetTrump(), played[0].suit);
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(Engine().GetPlayer(0)->HasCard(CCard::FromIndex(i)),
                  host.GetPlayer(1)->HasCard(CCard::FromIndex(i)));

    // The link breaks while the guest waits after its card.
    NetFrame broken{};
    broken[0] = MSG_LINK_BROKEN;
    g_guestQueue.Put(broken.data());
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    ASSERT_TRUE(ClickLegalCard());
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

TEST_F(PitchTableTest, GuestEndsTheStartWhenTheRulesDoNotCome)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    Put(MakeEmpty(MSG_GO));
    f.m_guest = true;
    AnswerNextBox(Qt::Key_Return);
    f.OnCommand(ID_NEW_PITCH);
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(readOnlyRules, 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

// A guest refuses what no coordinator could send: the deal is judged whole, and each bid
// against the rules; the table ends with the link's error box instead of playing on.
TEST_F(PitchTableTest, GuestRefusesAnImpossibleDealOrBid)
{
    CMainFrame& f = *m_frame;
    const SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    auto hands = [](CAuctionPitchEngine& host, int s, uint8_t hand[52]) {
        host.GetPlayer(s)->GetHandBytes(hand);
    };
    struct Case
    {
        const char* what;
        // Coordinator seat s's hand as sent, from the real deal.
        std::function<void(CAuctionPitchEngine&, int, uint8_t[52])> hand;
        bool badBid;
    } cases[] = {
        {"a card in two hands",
         [&](CAuctionPitchEngine& host, int s, uint8_t hand[52]) {
             hands(host, s == 1 ? 0 : s, hand);
         },
         false},
        {"all 52 cards to one seat",
         [](CAuctionPitchEngine&, int s, uint8_t hand[52]) {
             for (int i = 0; i < 52; ++i)
                 hand[i] = s == 0 ? 1 : 0;
         },
         false},
        {"a bid of 1 under the minimum bid", hands, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_guestQueue.Reset();
        CRandom random(17);
        CDeck deck(random);
        CAuctionPitchEngine host(deck, random);
        host.SetupGame(seats);
        host.Deal(0);
        // Guest in coordinator seat 2: coordinator seat 1 bids first.
        Put(MakeRules(MSG_AUCTION_PITCH_RULES, {7, 0, 0, 0, 1, 0}));
        Put(MakeSeating(seats[0], seats[1], 2));
        Put(MakeSeating(seats[2], seats[3], 2));
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            c.hand(host, s, hand);
            Put(MakeHand(s, hand));
        }
        if (c.badBid)
            Put(MakeChoice(1, -1));
        bids.clear();
        QString box;
        AnswerNextBox(Qt::Key_Return, &box);
        f.m_guest = true;
        f.OnCommand(ID_NEW_PITCH);
        for (int i = 0; i < 50 && f.GameKind() != 0; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_FALSE(box.isEmpty());
        EXPECT_TRUE(bids.empty()); // the human was never asked on a refused table
        EXPECT_TRUE(records.empty());
        f.m_guest = false;
    }
    g_guestQueue.Reset();
}

// While a guest's bid is awaited nothing can be saved: the table is not whole.
TEST_F(PitchCoordinatorTest, SaveIsRefusedWhileARemoteBidIsAwaited)
{
    StartWithGuests();
    ASSERT_TRUE(m_frame->m_waitRemoteBid);
    CBlockWriter out;
    EXPECT_FALSE(m_table->SaveGame(out));
    m_frame->m_coordinator = false; // the link gone, the wait still up
    EXPECT_FALSE(m_table->SaveGame(out));
    m_frame->m_coordinator = true;
}

} // namespace
