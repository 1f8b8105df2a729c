#include <QTimer>
#include <algorithm>

#include "games/spades/SpadesRemotePlayer.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "spades_table_fixture.h"

using namespace vantrell_test;

namespace {

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

// The coordinator takes only the bid, pass and card it waits for, from the right seat and
// within the rules; a seat lost mid-hand is played by the computer from where it stood.
TEST_F(SpadesTableTest, CoordinatorValidatesRemoteMovesAndTakesOverALostSeat)
{
    SetRules(1, 100, 1, 2);
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[1] = true;
    f.m_seats[1] = SeatRecord{"Guest", 20, 6};
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_EQ(f.GameKind(), kGameSpades);
    CSpadesEngine& e = Engine();
    EXPECT_EQ(e.GetPlayer(1)->GetName(), "Guest");
    // Seat 1 bids first: the table waits for it.
    ASSERT_TRUE(f.m_waitRemoteBid);
    EXPECT_EQ(f.m_currentSeat, 1);
    EXPECT_EQ(f.StatusMessage(), "Waiting for Guest to bid.");
    f.OnRemoteChoice(2, 4);  // wrong seat
    f.OnRemoteChoice(1, 14); // no such bid
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetBid(1), -1);
    EXPECT_TRUE(f.m_waitRemoteBid);
    // A nil: the computer partner at seat 3 passes its cards at once, the guest's is awaited.
    f.OnRemoteChoice(1, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetBid(1), 0);
    EXPECT_FALSE(f.m_waitRemoteBid);
    ASSERT_EQ(f.m_bidCount, 4);
    EXPECT_TRUE(f.m_waitRemotePass);
    EXPECT_TRUE(m_table->PassPending(1));
    EXPECT_EQ(e.GetPlayer(3)->GetPassedCount(), 3);
    EXPECT_EQ(f.StatusMessage(), "Waiting for network players to pass.");
    f.OnRemoteCard(1, CCard(kClubs, kTwo)); // not its turn to play
    CCard notHeld[3], good[3];
    for (int i = 0, n = 0, m = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (e.GetPlayer(1)->HasCard(c) && n < 3)
            good[n++] = c;
        else if (!e.GetPlayer(1)->HasCard(c) && m < 3)
            notHeld[m++] = c;
    }
    f.OnRemotePass(1, notHeld);
    f.OnRemotePass(3, good);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.m_waitRemotePass);
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), 13);
    f.OnRemotePass(1, good);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePass);
    // Both took their cards before the first lead: seat 1 leads, from 13 cards.
    EXPECT_EQ(e.GetPlayer(3)->GetCardCount() + (e.GetTrick()[3].IsValid() ? 1 : 0), 13);
    for (const CCard& c : good)
        EXPECT_TRUE(e.GetPlayer(3)->HasCard(c) || e.GetTrick()[3] == c);
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 1);

    // The card checks: another seat, a card not held, then a legal one.
    const int held = e.GetPlayer(1)->GetCardCount();
    CCard legal;
    for (int i = 0; i < 52 && !legal.IsValid(); ++i)
        if (e.IsLegalPlay(1, CCard::FromIndex(i)) && e.GetPlayer(1)->HasCard(CCard::FromIndex(i)))
            legal = CCard::FromIndex(i);
    f.OnRemoteCard(2, legal);
    f.OnRemoteCard(1, notHeld[0]);
    f.OnRemoteChoice(1, 3); // a bid while the table waits for a card
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), held);
    EXPECT_EQ(e.GetBid(1), 0);
    EXPECT_TRUE(f.m_waitRemotePlay);
    f.OnRemoteCard(1, legal);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), held - 1);
    EXPECT_EQ(e.GetTrick()[1], legal);

    // The next time seat 1 must play its link is cut: the computer plays on for it.
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePlay);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 3u);
    f.m_coordinator = false;
    f.m_remoteSeat[1] = false;
}

// A guest partner whose nil pass is still owed when its link breaks: the computer passes
// for it and the exchange completes.
TEST_F(SpadesTableTest, ALostSeatWhoseBidOrPassIsAwaitedIsTakenOverByTheComputer)
{
    SetRules(1, 500, 1, 2);
    humanBid = [](const CSpadesEngine&) { return 0; };
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[2] = true;
    f.m_seats[2] = SeatRecord{"Pal", 21, 7};
    f.OnCommand(ID_NEW_SPADES);
    EXPECT_EQ(partnerAsked, 0); // the guest is the partner
    ASSERT_EQ(opponentsAsked.size(), 1u);
    EXPECT_EQ(opponentsAsked[0], std::make_pair(2, -1));
    ASSERT_TRUE(f.m_waitRemoteBid);
    ASSERT_EQ(f.m_currentSeat, 2);
    f.OnRemoteChoice(2, 5);
    QCoreApplication::processEvents();
    // The human bid nil: selection, and the guest's pass awaited.
    ASSERT_TRUE(f.m_passMode);
    EXPECT_TRUE(m_table->PassPending(2));
    ClickCard(0);
    ClickCard(1);
    ClickCard(2);
    f.PassButton()->click();
    EXPECT_EQ(f.StatusMessage(), "Waiting for network players to pass.");
    EXPECT_FALSE(f.m_pickMode);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePass);
    EXPECT_EQ(received.size(), 3u);
    EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount() + (Engine().GetTrick()[0].IsValid() ? 1 : 0),
              13);
    PlayOn();
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 3u);
    f.m_coordinator = false;
    f.m_remoteSeat[2] = false;
}

// A guest in seat 1 of a scripted coordinator: the rules, the seating, the hands, the
// bids in turn, then a broken link ends the game.
TEST_F(SpadesTableTest, GuestPlaysFromTheCoordinatorsMessages)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(11);
    CDeck deck(random);
    CSpadesEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    coordinator.Deal(0);

    Put(MakeRules(MSG_SPADES_RULES, {250, 1, 2, 0, 1}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    Put(MakeEmpty(MSG_BID_TURN));
    Put(MakeChoice(4, -1)); // coordinator's seat 2
    Put(MakeChoice(0, -1)); // seat 3: nil, without passing
    Put(MakeChoice(3, -1)); // seat 0, the dealer
    Put(MakeEmpty(MSG_GO));
    std::vector<bool> dealt;
    for (int i = 0; i < 52; ++i)
        dealt.push_back(coordinator.GetPlayer(1)->HasCard(CCard::FromIndex(i)));

    f.m_guest = true;
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_EQ(f.GameKind(), kGameSpades);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.winningScore, 250);
    EXPECT_EQ(shownRules.minimumBid, 2);
    EXPECT_EQ(shownRules.nilOptions, 1);
    CSpadesEngine& e = Engine();
    EXPECT_EQ(e.GetPlayer(0)->GetName(), "Ann");
    EXPECT_EQ(e.GetPlayer(3)->GetName(), "Host");
    EXPECT_EQ(f.m_dealer, 3);
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(e.GetPlayer(0)->HasCard(CCard::FromIndex(i)), dealt[static_cast<size_t>(i)]);
    EXPECT_EQ(bidsAsked, 1);
    EXPECT_EQ(e.GetBid(0), 3);
    EXPECT_EQ(e.GetBid(1), 4);
    EXPECT_EQ(e.GetBid(2), 0);
    EXPECT_EQ(e.GetBid(3), 3);
    ASSERT_EQ(announced.size(), 3u);
    EXPECT_EQ(announced[1], std::make_pair(2, -1)); // nil
    ASSERT_TRUE(f.m_pickMode);

    // The link breaks while the guest waits for the next seat's card.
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

// A guest that bids nil opposite the coordinator's seat 3: it selects its three cards,
// sends them, reads its partner's three and both take them before the first lead.
TEST_F(SpadesTableTest, GuestNilBidderPassesWithItsPartnerThroughTheCoordinator)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(12);
    CDeck deck(random);
    CSpadesEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    coordinator.Deal(0);
    Put(MakeRules(MSG_SPADES_RULES, {500, 1, 1, 0, 2}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    Put(MakeEmpty(MSG_BID_TURN));
    Put(MakeChoice(4, -1)); // the coordinator's seat 2
    Put(MakeChoice(5, -1)); // seat 3, the guest's partner
    Put(MakeChoice(3, -1)); // seat 0, the dealer
    CCard fromPartner[3];
    coordinator.ChoosePassCards(3, false, fromPartner);
    Put(MakeThreeCards(3, fromPartner));
    Put(MakeEmpty(MSG_GO));

    humanBid = [](const CSpadesEngine&) { return 0; };
    f.m_guest = true;
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_EQ(f.GameKind(), kGameSpades);
    ASSERT_TRUE(f.m_passMode);
    EXPECT_EQ(f.StatusMessage(), "Select 3 cards to pass across to your partner.");
    PassCards();
    EXPECT_EQ(received, std::vector<CCard>(fromPartner, fromPartner + 3));
    EXPECT_EQ(Engine().GetPlayer(0)->GetCardCount(), 13);
    EXPECT_EQ(Engine().GetPlayer(2)->GetCardCount(), 13);
    for (const CCard& c : fromPartner)
        EXPECT_TRUE(Engine().GetPlayer(0)->HasCard(c));
    EXPECT_TRUE(f.m_pickMode);
    m_table->EndGame();
    f.m_guest = false;
    g_guestQueue.Reset();
}

// Hands that do not make a deck are refused as a bad frame, not dealt.
TEST_F(SpadesTableTest, GuestRefusesHandsThatShareCards)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    Put(MakeRules(MSG_SPADES_RULES, {500, 1, 1, 0, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    uint8_t hand[52] = {};
    for (int i = 0; i < 13; ++i)
        hand[i] = 1;
    Put(MakeHand(0, hand));
    Put(MakeHand(1, hand)); // the same thirteen cards again
    int handled = 0;
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget())) {
            ++handled;
            box->done(IDOK);
        }
    });
    answer->start(5);
    f.m_guest = true;
    f.OnCommand(ID_NEW_SPADES);
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(Engine().GetPlayer(0), nullptr);
    f.m_guest = false;
    g_guestQueue.Reset();
}

TEST_F(SpadesTableTest, RulesReaderReadsTheRulesOrHandsBackTheTypeThatCame)
{
    g_guestQueue.Reset();
    CSpadesRemotePlayer& reader = g_spadesRemotePlayer;
    auto put = [](const NetMessage& m) { Put(m); };
    put(MakeRules(MSG_SPADES_RULES, {300, 0, 2, 1, 1}));
    int v[5] = {};
    EXPECT_EQ(reader.ReceiveRules(&v[0], &v[1], &v[2], &v[3], &v[4]), 0);
    EXPECT_EQ(std::vector<int>(v, v + 5), (std::vector<int>{300, 0, 2, 1, 1}));
    put(MakeEmpty(MSG_GO));
    EXPECT_EQ(reader.ReceiveRules(&v[0], &v[1], &v[2], &v[3], &v[4]), MSG_GO);
    EXPECT_EQ(v[0], 300);
    g_guestQueue.Reset();
}

} // namespace

namespace {

// The partner's pass comes while the human still chooses: the status keeps asking for the
// human's cards, not for what came.
TEST_F(SpadesTableTest, APartnersPassDuringTheSelectionKeepsTheHumansPrompt)
{
    SetRules(1, 500, 1, 2);
    humanBid = [](const CSpadesEngine&) { return 0; };
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[2] = true;
    f.m_seats[2] = SeatRecord{"Pal", 21, 7};
    f.OnCommand(ID_NEW_SPADES);
    ASSERT_TRUE(f.m_waitRemoteBid);
    f.OnRemoteChoice(2, 5);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.m_passMode);
    CCard cards[3];
    for (int i = 0, n = 0; i < 52 && n < 3; ++i)
        if (Engine().GetPlayer(2)->HasCard(CCard::FromIndex(i)))
            cards[n++] = CCard::FromIndex(i);
    ClickCard(0);
    f.OnRemotePass(2, cards);
    QCoreApplication::processEvents();
    EXPECT_FALSE(m_table->PassPending(2));
    EXPECT_TRUE(f.m_passMode);
    EXPECT_EQ(f.StatusMessage(), "Select 3 cards to pass across to your partner.");
    ClickCard(1);
    ClickCard(2);
    f.PassButton()->click();
    ASSERT_EQ(received.size(), 3u);
    EXPECT_TRUE(std::is_permutation(received.begin(), received.end(), std::begin(cards)));
    f.m_coordinator = false;
    f.m_remoteSeat[2] = false;
}

} // namespace
