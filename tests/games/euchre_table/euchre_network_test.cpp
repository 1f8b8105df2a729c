#include <QTimer>
#include <algorithm>
#include <iterator>

#include "dialogs/MessageBox.h"
#include "euchre_table_fixture.h"
#include "frame/frame_fixture.h"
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

CCard HeldCard(const CPlayer& p, bool wanted = true)
{
    for (int i = 0; i < 52; ++i)
        if (p.HasCard(CCard::FromIndex(i)) == wanted)
            return CCard::FromIndex(i);
    return kEmptyCard;
}

class EuchreCoordinatorTest : public EuchreTableTest
{
protected:
    void SetUp() override
    {
        EuchreTableTest::SetUp();
        CMainFrame& f = *m_frame;
        f.m_coordinator = true;
        for (int s = 1; s < 4; ++s) {
            f.m_remoteSeat[s] = true;
            f.m_seats[s] = SeatRecord{"Guest " + std::to_string(s), 20 + s, 4 + s};
        }
    }
    void TearDown() override
    {
        m_frame->m_coordinator = false;
        for (bool& r : m_frame->m_remoteSeat)
            r = false;
        EuchreTableTest::TearDown();
    }
    void Bid(int seat, int bid, int suit = -1)
    {
        m_frame->OnRemoteChoice(seat, bid, suit);
        QCoreApplication::processEvents();
    }
    void Card(int seat, CCard card)
    {
        m_frame->OnRemoteCard(seat, card);
        QCoreApplication::processEvents();
    }
    void LoseSeat(int seat)
    {
        AnswerNextBox(Qt::Key_Return);
        m_frame->OnSeatLost(seat);
        QCoreApplication::processEvents();
    }
};

// Three guests: only the awaited bid of the seat to bid, a bid that can stand, is taken;
// all passing twice deals again with the next dealer; a guest dealer's discard must be a
// card it holds, and when its link breaks the computer discards for it and plays on.
TEST_F(EuchreCoordinatorTest, RemoteBidsAndCardsAreCheckedAndLostSeatsPlayOn)
{
    SetRules(1, 10);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_EUCHRE);
    ASSERT_EQ(f.GameKind(), kGameEuchre);
    EXPECT_TRUE(selections.empty()); // every other seat is a guest
    EXPECT_EQ(Engine().GetPlayer(1)->GetName(), "Guest 1");
    ASSERT_TRUE(f.m_waitRemoteBid);
    EXPECT_EQ(f.m_currentSeat, 1);
    EXPECT_EQ(f.StatusMessage(), "Waiting for Guest 1 to bid.");

    const int turnedSuit = Engine().GetTurnedCard().suit;
    Bid(2, 0); // not its turn
    Bid(1, 3); // no such bid
    Bid(1, -1);
    EXPECT_EQ(f.m_bidCount, 0);
    EXPECT_TRUE(f.m_waitRemoteBid);
    for (int s = 1; s < 4; ++s)
        Bid(s, 0);
    EXPECT_EQ(f.m_bidCount, 4); // the human dealer passed last; seat 1 opens the second round
    ASSERT_TRUE(f.m_waitRemoteBid);
    Bid(1, 1, turnedSuit); // the turned card's suit cannot be named
    Bid(1, 1, -1);
    Bid(1, 1, 7);
    EXPECT_EQ(f.m_bidCount, 4);
    EXPECT_EQ(Engine().GetMaker(), -1);
    messages.clear();
    for (int s = 1; s < 4; ++s)
        Bid(s, 0);
    // The human passed too: passed out, the next seat deals, nothing scored.
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.front(), "Passed out");
    EXPECT_EQ(trumpAsked.size(), 1u);
    EXPECT_EQ(f.m_dealer, 1);
    EXPECT_EQ(f.m_bidCount, 0);
    EXPECT_EQ(Engine().GetTotal(0) + Engine().GetTotal(1), 0);
    EXPECT_TRUE(m_table->TurnedUp());

    // Seat 2 orders up: guest dealer 1 must discard.
    ASSERT_TRUE(f.m_waitRemoteBid);
    ASSERT_EQ(f.m_currentSeat, 2);
    Bid(2, 1);
    ASSERT_TRUE(f.m_waitRemotePlay);
    EXPECT_EQ(f.m_currentSeat, 1);
    EXPECT_EQ(f.StatusMessage(), "Waiting for Guest 1 to swap cards.");
    // The frame's gate takes the discard from the dealer, whoever leads.
    EXPECT_EQ(m_table->AwaitedRemoteSeat(), 1);
    const CPlayer* dealer = Engine().GetPlayer(1);
    const CCard turned = Engine().GetTurnedCard();
    Card(2, HeldCard(*Engine().GetPlayer(2)));
    Card(1, HeldCard(*dealer, false));
    EXPECT_TRUE(f.m_waitRemotePlay);
    EXPECT_FALSE(Engine().IsPickedUp());
    LoseSeat(1);
    EXPECT_TRUE(Engine().IsPickedUp());
    EXPECT_TRUE(dealer->HasCard(turned) || dealer->GetCardCount() < 5);
    EXPECT_FALSE(m_table->TurnedUp());
    EXPECT_EQ(m_table->AwaitedRemoteSeat(), -1);

    // Play goes on; seat 2 leads. A card it does not hold is refused.
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 2);
    Card(2, HeldCard(*Engine().GetPlayer(2), false));
    EXPECT_EQ(CardsOnTrick(), 0);
    const CCard lead = HeldCard(*Engine().GetPlayer(2));
    Card(2, lead);
    EXPECT_EQ(Engine().GetTrick()[2], lead);
    // Seat 3 must follow suit when it can.
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 3);
    const CPlayer* three = Engine().GetPlayer(3);
    CCard illegal, legal;
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (!three->HasCard(c))
            continue;
        (Engine().IsLegalPlay(3, c) ? legal : illegal) = c;
    }
    if (illegal.IsValid()) {
        Card(3, illegal);
        EXPECT_EQ(CardsOnTrick(), 1);
    }
    Card(3, legal);
    EXPECT_EQ(CardsOnTrick(), 2);

    // Both guests leave mid-hand; the computer plays their seats to the end of the game.
    LoseSeat(3);
    LoseSeat(2);
    EXPECT_FALSE(f.m_coordinator); // the last guest is gone
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 1u);
}

// A guest in the coordinator's seat 1: it takes the rules, the seating, the turned card and
// the hands, bids in both rounds, and a broken link ends the game.
TEST_F(EuchreTableTest, GuestPlaysFromTheCoordinatorsMessages)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(11);
    CDeck deck(random);
    CEuchreEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    coordinator.SetDeckSize(28);
    coordinator.Deal(0);
    const CCard turned = coordinator.GetTurnedCard();
    const int named = (turned.suit + 1) % 4;

    Put(MakeRules(MSG_EUCHRE_RULES, {7, 1, 28}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    Put(MakeCard(MSG_CARD, turned, -1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    // The guest bids first (its seat follows the dealer's), then the three others pass.
    Put(MakeEmpty(MSG_BID_TURN));
    for (int i = 0; i < 3; ++i)
        Put(MakeChoice(0, -1));
    Put(MakeEmpty(MSG_BID_TURN));
    Put(MakeEmpty(MSG_GO));
    nameTrump = [&](int) { return named; };

    f.m_guest = true;
    f.OnCommand(ID_NEW_EUCHRE);
    ASSERT_EQ(f.GameKind(), kGameEuchre);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.winningScore, 7);
    EXPECT_EQ(Engine().GetDeckSize(), 28);
    EXPECT_EQ(Engine().GetPlayer(0)->GetName(), "Ann");
    EXPECT_EQ(Engine().GetPlayer(3)->GetName(), "Host");
    EXPECT_EQ(f.m_dealer, 3);
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(Engine().GetPlayer(0)->HasCard(CCard::FromIndex(i)),
                  coordinator.GetPlayer(1)->HasCard(CCard::FromIndex(i)));
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0], "Do you order it up?");
    EXPECT_EQ(trumpAsked, std::vector<int>{turned.suit});
    EXPECT_EQ(Engine().GetMaker(), 0);
    EXPECT_EQ(Engine().GetTrump(), named);
    ASSERT_TRUE(f.m_pickMode);

    // The link breaks while the guest waits for the next card.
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

// What a coordinator sends that cannot stand ends the guest's game instead of entering it.
TEST_F(EuchreTableTest, GuestRefusesImpossibleDealsAndBids)
{
    CMainFrame& f = *m_frame;
    CRandom random(3);
    CDeck deck(random);
    CEuchreEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    coordinator.SetDeckSize(32);
    coordinator.Deal(0);
    const CCard turned = coordinator.GetTurnedCard();
    struct Case
    {
        const char* what;
        // 0 a card in two hands, 1 a turned card outside the deck, 2 a bid, 3 the turned
        // card also in a hand, 4 one seat holding every card and another none
        int damage;
    } cases[] = {{"card in two hands", 0},
                 {"turned two", 1},
                 {"second-round turned suit", 2},
                 {"turned card held", 3},
                 {"one seat holds all", 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_guestQueue.Reset();
        Put(MakeRules(MSG_EUCHRE_RULES, {10, 1, 32}));
        Put(MakeSeating(seats[0], seats[1], 1));
        Put(MakeSeating(seats[2], seats[3], 1));
        Put(MakeCard(MSG_CARD, c.damage == 1 ? CCard(kClubs, kTwo) : turned, -1));
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            if (c.damage == 0 && s == 2)
                coordinator.GetPlayer(1)->GetHandBytes(hand);
            if (c.damage == 3 && s == 2) {
                // The turned card in place of one of seat 2's own.
                for (int i = 0; i < 52; ++i)
                    if (hand[i]) {
                        hand[i] = 0;
                        break;
                    }
                hand[turned.Index()] = 1;
            }
            if (c.damage == 4 && s == 1)
                for (int t = 0; t < 4; ++t) {
                    uint8_t other[52];
                    coordinator.GetPlayer(t)->GetHandBytes(other);
                    for (int i = 0; i < 52; ++i)
                        hand[i] = hand[i] || other[i];
                }
            if (c.damage == 4 && s == 2)
                std::fill(std::begin(hand), std::end(hand), uint8_t{0});
            Put(MakeHand(s, hand));
        }
        Put(MakeEmpty(MSG_BID_TURN));
        for (int i = 0; i < 3; ++i)
            Put(MakeChoice(0, -1));
        Put(MakeEmpty(MSG_BID_TURN));
        Put(MakeChoice(1, turned.suit));
        AnswerNextBox(Qt::Key_Return);
        f.m_guest = true;
        f.OnCommand(ID_NEW_EUCHRE);
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(Engine().GetPlayer(0), nullptr);
        f.m_guest = false;
    }
    g_guestQueue.Reset();
}

} // namespace

namespace {

// The guest orders up alone: its partner sits out, the coordinator's seat deals and its
// discard comes over the link, and the first trick has three cards.
TEST_F(EuchreTableTest, GuestGoingAloneReadsTheDealersDiscardAndPlaysThreeCardTricks)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(23);
    CDeck deck(random);
    CEuchreEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    coordinator.SetDeckSize(32);
    coordinator.Deal(0);
    const CCard turned = coordinator.GetTurnedCard();
    const CCard discard = HeldCard(*coordinator.GetPlayer(0));

    Put(MakeRules(MSG_EUCHRE_RULES, {10, 1, 32}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    Put(MakeCard(MSG_CARD, turned, -1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    Put(MakeEmpty(MSG_BID_TURN));
    Put(MakeCard(MSG_CARD, discard, -1));
    Put(MakeEmpty(MSG_GO));
    answerBid = [](const QString&) { return IDYES; };
    int onTrick = -1;
    onNotice = [&](const QString&) {
        if (onTrick < 0)
            onTrick = CardsOnTrick();
    };

    f.m_guest = true;
    f.OnCommand(ID_NEW_EUCHRE);
    ASSERT_EQ(f.GameKind(), kGameEuchre);
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(Engine().GetMaker(), 0);
    EXPECT_TRUE(Engine().IsAlone());
    EXPECT_TRUE(Engine().IsSittingOut(2));
    const CPlayer* dealer = Engine().GetPlayer(3); // the coordinator's seat
    EXPECT_TRUE(dealer->HasCard(turned));
    EXPECT_FALSE(dealer->HasCard(discard));
    EXPECT_TRUE(Engine().IsPickedUp());

    // The two defenders follow as the coordinator would tell; seat 2 is passed over.
    CEuchreEngine next = Engine();
    CCard mine;
    for (int k = 0; k < f.m_handCount && !mine.IsValid(); ++k)
        if (next.IsLegalPlay(0, m_table->HumanCardAt(k)))
            mine = m_table->HumanCardAt(k);
    ASSERT_TRUE(next.PlayCard(0, mine));
    Put(MakeCard(MSG_CARD, next.ChooseFollow(1), -1));
    Put(MakeCard(MSG_CARD, next.ChooseFollow(3), -1));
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
    EXPECT_EQ(onTrick, 3);
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

} // namespace

namespace {

// Game, Quit confirmed while the guest waits for another seat's bid, with that bid already
// on its way: the bid must find the table gone, not be announced by a freed seat.
TEST_F(EuchreTableTest, QuitOnAGuestWithABidQueuedEndsTheTableCleanly)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(5);
    CDeck deck(random);
    CEuchreEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Max", 7, 7}, {"Ann", 21, 5}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    coordinator.SetDeckSize(32);
    coordinator.Deal(0);
    Put(MakeRules(MSG_EUCHRE_RULES, {10, 1, 32}));
    Put(MakeSeating(seats[0], seats[1], 2));
    Put(MakeSeating(seats[2], seats[3], 2));
    Put(MakeCard(MSG_CARD, coordinator.GetTurnedCard(), -1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    bool quitAsked = false;
    QTimer::singleShot(0, [&] {
        // The coordinator's seat deals; the seat after it bids first.
        ASSERT_EQ(f.GameKind(), kGameEuchre);
        EXPECT_EQ(f.m_currentSeat, 3);
        EXPECT_EQ(f.StatusMessage().toStdString(),
                  "Waiting for " + Engine().GetPlayer(3)->GetName() + " to bid.");
        Put(MakeChoice(0, -1));
        AnswerNextBox(Qt::Key_Return);
        f.OnCommand(ID_GAME_QUIT);
        g_guestQueue.Put(EncodeNetMessage(MakeEmpty(MSG_CLOSED_LOCALLY)).data());
        quitAsked = true;
    });
    f.m_guest = true;
    f.OnCommand(ID_NEW_EUCHRE);
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(quitAsked);
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(Engine().GetPlayer(0), nullptr);
    EXPECT_EQ(f.m_bidCount, 0);
    EXPECT_TRUE(messages.empty());
    f.m_guest = false;
    g_guestQueue.Reset();
}

} // namespace
