/*
 * Plays the coordinator's side by script against a real guest frame in the same process. A second
 * engine deals and passes, and its results are put in the guest's queue as messages before the
 * game starts, in the order the guest takes them: rules, seating, hands, passes. The guest numbers
 * seats from its own, so the coordinator's seat 1 is its seat 0. The queue is shared by the whole
 * program and is emptied at both ends of the test.
 */
#include <QTimer>

#include "hearts_table_fixture.h"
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

// A guest in seat 1 of a scripted coordinator: it takes the rules, the seating and the
// hands, passes, takes the three passes of the others, and a broken link ends the game.
TEST_F(HeartsTableTest, GuestStartsFromTheCoordinatorsMessagesAndPassesWithIt)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(11);
    CDeck deck(random);
    CHeartsEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    coordinator.Deal(0);

    Put(MakeRules(MSG_HEARTS_RULES, {100, 1, 1, 0, 0, 0, 1, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    std::vector<bool> guestDealt;
    // Noted before any passing, since these are the cards the guest must show when it is asked to
    // pass.
    for (int i = 0; i < 52; ++i)
        guestDealt.push_back(coordinator.GetPlayer(1)->HasCard(CCard::FromIndex(i)));
    // Seat 1 is left out because the guest passes for itself. Passing goes one seat up, so 0 gives
    // to 1, and the host's three cards are the ones the guest receives.
    for (int s : {0, 2, 3}) {
        coordinator.ChoosePass(s, (s + 1) % 4);
        CCard three[3];
        std::copy(coordinator.GetPlayer(s)->GetPassedCards(),
                  coordinator.GetPlayer(s)->GetPassedCards() + 3, three);
        Put(MakeThreeCards(s, three));
    }
    CCard fromHost[3];
    std::copy(coordinator.GetPlayer(0)->GetPassedCards(),
              coordinator.GetPlayer(0)->GetPassedCards() + 3, fromHost);

    // Set by hand in place of a real connection, so that the new game takes its start from the
    // queue.
    f.m_guest = true;
    f.OnCommand(ID_NEW_HEARTS);
    ASSERT_EQ(f.GameKind(), kGameHearts);
    EXPECT_EQ(readOnlyRules, 1);
    CHeartsEngine& e = m_table->Engine();
    EXPECT_EQ(e.GetPlayer(0)->GetName(), "Ann");
    EXPECT_EQ(e.GetPlayer(3)->GetName(), "Host");
    EXPECT_EQ(f.m_dealer, 3); // the coordinator's seat 0 in this guest's numbering
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(e.GetPlayer(0)->HasCard(CCard::FromIndex(i)), guestDealt[static_cast<size_t>(i)]);
    ASSERT_TRUE(f.m_passMode);

    // The link breaks while the guest waits for the first card.
    NetFrame broken{};
    // The first byte carries the message type; the rest of the frame stays zero.
    broken[0] = MSG_LINK_BROKEN;
    g_guestQueue.Put(broken.data());
    // Running before PassCards, since a box may open inside that call and would hold it up.
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    PassCards();
    EXPECT_EQ(received, std::vector<CCard>(fromHost, fromHost + 3));
    // Leaving the game may take several rounds of events; the bound makes a game that stays open
    // fail below instead of hanging.
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    // Stopped here, or it would go on closing the boxes of later tests.
    delete answer;
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

} // namespace
