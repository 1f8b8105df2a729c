#include <QTimer>
#include <algorithm>

#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "pinochle_table_fixture.h"

using namespace vantrell_test;

namespace {

std::vector<int> Dealt(const CPinochlePlayer& p)
{
    std::vector<int> counts;
    for (int i = 0; i < 52; ++i)
        counts.push_back(p.GetDealtCopies(CCard::FromIndex(i)));
    return counts;
}

// The coordinator with three guests: it takes only the awaited seat's bid, trump and
// card, each checked; all four passing deals again by the same dealer; the remote high
// bidder names trump with a card; a seat lost while awaited is played by the computer.
TEST_F(PinochleTableTest, CoordinatorChecksRemoteMovesAndTakesOverLostSeats)
{
    SetRules(1, 300);
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    for (int s = 1; s < 4; ++s) {
        f.m_remoteSeat[s] = true;
        f.m_seats[s] = SeatRecord{"Guest" + std::to_string(s), 20 + s, 4 + s};
    }
    onBid = [](int, int) { return 0; };
    f.OnCommand(ID_NEW_PINOCHLE);
    ASSERT_EQ(f.GameKind(), kGamePinochle);
    EXPECT_EQ(partnerAsked, 0);
    EXPECT_TRUE(opponentsAsked.empty());
    CPinochleEngine& e = m_table->Engine();
    EXPECT_EQ(e.GetPlayer(2)->GetName(), "Guest2");
    ASSERT_TRUE(f.m_waitRemoteBid);
    ASSERT_EQ(f.m_currentSeat, 1);

    // Out of turn, not a multiple of ten, below the minimum: all dropped.
    f.OnRemoteChoice(2, 0);
    f.OnRemoteChoice(1, 155);
    f.OnRemoteChoice(1, 140);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetBid(1), -1);
    EXPECT_EQ(e.GetBid(2), -1);
    EXPECT_TRUE(f.m_waitRemoteBid);

    // The three after the dealer pass; the dealer (the human) is still asked, and its pass
    // passes the hand out: the same dealer deals a new hand.
    const std::vector<int> firstHand = Dealt(*e.GetPlayer(0));
    for (int s = 1; s < 4; ++s) {
        ASSERT_EQ(f.m_currentSeat, s);
        f.OnRemoteChoice(s, 0);
        QCoreApplication::processEvents();
    }
    ASSERT_EQ(bidsAsked.size(), 1u);
    EXPECT_EQ(bidsAsked[0], -1);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Passed Out"), messages.end());
    EXPECT_EQ(f.m_dealer, 0);
    EXPECT_NE(Dealt(*e.GetPlayer(0)), firstHand);
    ASSERT_TRUE(f.m_waitRemoteBid);
    EXPECT_EQ(f.m_currentSeat, 1);
    EXPECT_EQ(e.GetBid(1), -1);

    // Seat 1 opens; a remote bid always speaks its phrase.
    f.OnRemoteChoice(1, 150);
    QCoreApplication::processEvents();
    ASSERT_FALSE(spokenBids.empty());
    EXPECT_EQ(spokenBids.back().seat, 1);
    EXPECT_EQ(spokenBids.back().bid, 150);
    EXPECT_TRUE(spokenBids.back().withPhrase);
    f.OnRemoteChoice(2, 150); // not above the high bid
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetBid(2), -1);
    f.OnRemoteChoice(2, 0);
    QCoreApplication::processEvents();
    f.OnRemoteChoice(3, 0);
    QCoreApplication::processEvents();
    // The human passed; seat 1 is high bidder and names trump with a card.
    ASSERT_TRUE(f.m_waitRemoteTrump);
    EXPECT_EQ(f.m_currentSeat, 1);
    f.OnRemoteCard(2, CCard(kSpades, kAce));
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.m_waitRemoteTrump);
    f.OnRemoteCard(1, CCard(kSpades, kAce));
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemoteTrump);
    EXPECT_EQ(e.GetTrump(), kSpades);
    EXPECT_NE(std::find(messages.begin(), messages.end(), "Continue"), messages.end());

    // Seat 1 leads: a card it does not hold is dropped.
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 1);
    CCard held = kEmptyCard, notHeld = kEmptyCard;
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (c.rank < kNine)
            continue;
        (e.GetPlayer(1)->HasCard(c) ? held : notHeld) = c;
    }
    ASSERT_TRUE(held.IsValid() && notHeld.IsValid());
    if (e.GetPlayer(1)->HasCard(notHeld) == 0)
        f.OnRemoteCard(1, notHeld);
    f.OnRemoteCard(2, held);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), 12);
    f.OnRemoteCard(1, held);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), 11);

    // Seat 2 must follow: an illegal card is dropped.
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 2);
    CCard legal = kEmptyCard, illegal = kEmptyCard;
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (!e.GetPlayer(2)->HasCard(c))
            continue;
        (e.IsLegalPlay(2, c) ? legal : illegal) = c;
    }
    if (illegal.IsValid()) {
        f.OnRemoteCard(2, illegal);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.GetPlayer(2)->GetCardCount(), 12);
    }
    // Its link breaks while it is awaited: the computer plays for it from there, and for
    // the others once they are lost too.
    for (int s : {2, 3, 1}) {
        AnswerNextBox(Qt::Key_Return);
        f.OnSeatLost(s);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(f.m_waitRemotePlay);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 1u);
    f.m_coordinator = false;
    for (bool& r : f.m_remoteSeat)
        r = false;
}

// A remote high bidder's link breaks while its trump is awaited: the computer names trump
// for it and the hand goes on.
TEST_F(PinochleTableTest, ALostHighBidderHasTrumpNamedByTheComputer)
{
    SetRules(1, 300);
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[2] = true;
    f.m_seats[2] = SeatRecord{"Partner", 21, 6};
    onBid = [](int, int) { return 0; };
    f.OnCommand(ID_NEW_PINOCHLE);
    ASSERT_EQ(f.GameKind(), kGamePinochle);
    EXPECT_EQ(partnerAsked, 0);
    ASSERT_EQ(opponentsAsked.size(), 1u);
    EXPECT_EQ(opponentsAsked[0].first, 2);
    // Seat 2 outbids everybody when its turn comes.
    PlayOn([&] { return f.m_waitRemoteBid || f.m_waitRemoteTrump; });
    while (f.m_waitRemoteBid) {
        f.OnRemoteChoice(2, std::max(m_table->Engine().GetHighBid() + 10, 150) + 1000);
        QCoreApplication::processEvents();
        PlayOn([&] { return f.m_waitRemoteBid || f.m_waitRemoteTrump; });
    }
    ASSERT_TRUE(f.m_waitRemoteTrump);
    EXPECT_EQ(m_table->Engine().GetHighBidder(), 2);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemoteTrump);
    const int trump = m_table->Engine().GetTrump();
    EXPECT_GE(trump, 0);
    EXPECT_LE(trump, 3);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    f.m_coordinator = false;
    f.m_remoteSeat[2] = false;
}

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

NetMessage HandMessage(const CPinochlePlayer& p, int seat)
{
    uint8_t hand[52];
    for (int i = 0; i < 52; ++i)
        hand[i] = static_cast<uint8_t>(p.HasCard(CCard::FromIndex(i)));
    return MakeHand(seat, hand);
}

// A guest in seat 1 of a scripted coordinator: it takes the rules, the seating and the
// hands with their copy counts, bids in its turn, takes the others' bids and the trump,
// and a broken link ends the game.
TEST_F(PinochleTableTest, GuestFollowsTheCoordinatorsAuctionAndTrump)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(11);
    CDeck deck(random);
    CPinochleEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupGame(seats);
    PinochleRules rules;
    rules.auctionScore = 300;
    PinochleApplyRules(coordinator, rules);
    coordinator.Deal(0);

    Put(MakeRules(MSG_PINOCHLE_RULES, {1, 300, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    for (int s = 0; s < 4; ++s)
        Put(HandMessage(*coordinator.GetPlayer(s), s));
    // Coordinator seat 1 (the guest) bids first, then seats 2, 3 and the dealer 0.
    Put(MakeEmpty(MSG_BID_TURN));
    Put(MakeChoice(150, -1));
    Put(MakeChoice(0, -1));
    Put(MakeChoice(0, -1));
    Put(MakeCard(MSG_CARD, CCard(kHearts, kAce)));
    NetFrame broken{};
    broken[0] = MSG_LINK_BROKEN;
    g_guestQueue.Put(broken.data());

    std::vector<int> guestHand;
    int trumpSeen = -1, meldSeen = -1;
    m_table->Ui().message = [&](const QString& text) {
        messages.push_back(text);
        if (text == "Continue") {
            trumpSeen = m_table->Engine().GetTrump();
            meldSeen = m_table->Engine().GetMeld(1);
            guestHand = Dealt(*m_table->Engine().GetPlayer(0));
        }
    };
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    f.m_guest = true;
    f.OnCommand(ID_NEW_PINOCHLE);
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;

    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.gameType, 1);
    EXPECT_EQ(shownRules.auctionScore, 300);
    EXPECT_EQ(shownRules.count, 0);
    EXPECT_EQ(partnerAsked, 0);
    ASSERT_EQ(bidsAsked.size(), 1u);
    EXPECT_EQ(bidsAsked[0], -1);
    ASSERT_FALSE(spokenBids.empty());
    EXPECT_EQ(spokenBids[0].seat, 1); // the coordinator's seat 2 in the guest's numbering
    EXPECT_EQ(spokenBids[0].bid, 150);
    EXPECT_EQ(trumpSeen, kHearts);
    EXPECT_EQ(guestHand, Dealt(*coordinator.GetPlayer(1)));
    EXPECT_EQ(*std::max_element(guestHand.begin(), guestHand.end()), 2) << "copies kept";
    PinochleNameTrump(coordinator, kHearts);
    EXPECT_EQ(meldSeen, coordinator.GetMeld(2));
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

// A guest refuses a hand that cannot be this deck's: the game ends instead of going on
// with it.
TEST_F(PinochleTableTest, GuestRefusesHandsThatDoNotMakeTheDeck)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    Put(MakeRules(MSG_PINOCHLE_RULES, {1, 300, 1}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    uint8_t twos[52] = {};
    for (int s = 0; s < 4; ++s) {
        twos[s] = 1; // a two, which no Pinochle deck holds
        Put(MakeHand(s, twos));
    }
    // What the guest reads once it is back waiting for the next game.
    NetFrame broken{};
    broken[0] = MSG_LINK_BROKEN;
    g_guestQueue.Put(broken.data());
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    f.m_guest = true;
    f.OnCommand(ID_NEW_PINOCHLE);
    for (int i = 0; i < 50 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_TRUE(bidsAsked.empty());
    f.m_guest = false;
    g_guestQueue.Reset();
}

} // namespace
