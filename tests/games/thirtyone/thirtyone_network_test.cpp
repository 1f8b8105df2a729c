#include <QPushButton>
#include <QTimer>

#include "characters/Phrases.h"
#include "dialogs/MessageBox.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "thirtyone_table_fixture.h"

using namespace vantrell_test;

namespace {

const CCard kDrawCode(kSpades, kAce), kTakeCode(kClubs, kAce);

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

// Answers every message box that comes up while it lives.
struct BoxAnswerer
{
    BoxAnswerer()
    {
        QObject::connect(&timer, &QTimer::timeout, [] {
            if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
                box->done(IDOK);
        });
        timer.start(5);
    }
    QTimer timer;
};

CCard HeldCard(const CPlayer& p)
{
    for (int i = 0; i < 52; ++i)
        if (p.HasCard(CCard::FromIndex(i)))
            return CCard::FromIndex(i);
    return kEmptyCard;
}

CCard NotHeldCard(const CThirtyOneEngine& e, int seat)
{
    for (int i = 0; i < 52; ++i)
        if (!e.GetPlayer(seat)->HasCard(CCard::FromIndex(i)) && CCard::FromIndex(i) != kDrawCode &&
            CCard::FromIndex(i) != kTakeCode)
            return CCard::FromIndex(i);
    return kEmptyCard;
}

// The coordinator takes from a guest only the move it waits for, from the seat awaited:
// a pickup code (or a knock) while it waits for the pickup, a held card while it waits
// for the discard. A seat lost in its discard wait is played on by the computer.
TEST_F(ThirtyOneTableTest, CoordinatorChecksEveryRemoteMoveAndTakesOverALostSeat)
{
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[2] = true;
    f.m_seats[2] = SeatRecord{"Guest", 20, 5};
    f.OnCommand(ID_NEW_THIRTYONE);
    ASSERT_EQ(f.GameKind(), kGameThirtyOne);
    EXPECT_EQ(opponentCounts, std::vector<int>{2});
    CThirtyOneEngine& e = Engine();
    EXPECT_EQ(e.GetPlayer(2)->GetName(), "Guest");
    EXPECT_EQ(e.GetPlayer(1)->GetCharacter(), 3);
    EXPECT_EQ(e.GetPlayer(3)->GetCharacter(), 4);
    ASSERT_TRUE(f.m_waitRemotePickup);
    ASSERT_EQ(f.m_currentSeat, 2);
    EXPECT_EQ(f.StatusMessage(), "Waiting for Guest to go.");
    const CPlayer* guest = e.GetPlayer(2);

    // Not the seat awaited, no pickup code, a discard before the pickup: all dropped.
    const int pile = e.GetPileCount();
    f.OnRemoteCard(1, kTakeCode);
    f.OnRemoteCard(2, NotHeldCard(e, 2));
    f.OnRemoteCard(2, HeldCard(*guest));
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 3);
    EXPECT_EQ(e.GetPileCount(), pile);
    EXPECT_TRUE(f.m_waitRemotePickup);

    // The upcard taken; then only a card it holds is its discard.
    const CCard upcard = e.GetUpcard();
    f.OnRemoteCard(2, kTakeCode);
    QCoreApplication::processEvents();
    EXPECT_TRUE(guest->HasCard(upcard));
    EXPECT_EQ(guest->GetCardCount(), 4);
    EXPECT_FALSE(f.m_waitRemotePickup);
    ASSERT_TRUE(f.m_waitRemotePlay);
    f.OnRemoteCard(2, NotHeldCard(e, 2));
    f.OnRemoteCard(2, kEmptyCard);
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 4);
    EXPECT_TRUE(f.m_waitRemotePlay);
    f.OnRemoteCard(2, upcard);
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 3);
    EXPECT_FALSE(f.m_waitRemotePlay);
    ExpectEveryCardOnce();

    // Next time round the guest knocks: its balloon says so and the knock holds.
    PlayOn([&] { return f.m_waitRemotePickup; });
    ASSERT_TRUE(f.m_waitRemotePickup);
    if (!m_table->Knock().knocked) {
        said.clear();
        f.OnRemoteCard(2, kEmptyCard);
        QCoreApplication::processEvents();
        EXPECT_TRUE(m_table->Knock().knocked);
        EXPECT_EQ(CountSaid(PHRASE_KNOCK), 1);
        EXPECT_EQ(said[0].seat, 2);
        EXPECT_EQ(guest->GetCardCount(), 3);
    }

    // A peer that asks to draw with a go: it gets its card and then owes the discard.
    PlayOn([&] { return f.m_waitRemotePickup; });
    ASSERT_TRUE(f.m_waitRemotePickup);
    f.OnRemoteDraw(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 4);
    ASSERT_TRUE(f.m_waitRemotePlay);
    f.OnRemoteDraw(2); // a second draw is not a move of the discard
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 4);
    f.OnRemoteCard(2, HeldCard(*guest));
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 3);

    // In a later turn it draws, and its link is lost before it discards.
    PlayOn([&] { return f.m_waitRemotePickup; });
    ASSERT_TRUE(f.m_waitRemotePickup);
    f.OnRemoteCard(2, kDrawCode);
    QCoreApplication::processEvents();
    ASSERT_TRUE(f.m_waitRemotePlay);
    EXPECT_EQ(guest->GetCardCount(), 4);
    {
        BoxAnswerer answer;
        f.OnSeatLost(2);
        QCoreApplication::processEvents();
    }
    EXPECT_FALSE(f.m_waitRemotePlay);
    EXPECT_FALSE(f.m_remoteSeat[2]);
    EXPECT_EQ(guest->GetCardCount(), f.GameKind() == kGameThirtyOne ? 3 : 0);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 3u);
    f.m_coordinator = false;
    f.m_remoteSeat[2] = false;
    f.m_seats[2] = SeatRecord{};
}

// A guest in seat 1 of a scripted coordinator: it takes the rules, the seating, the upcard
// and the hands, plays its own turn first, mirrors a draw, a discard, a knock and a stand,
// stands itself, and the hand ends after every seat's one further turn.
TEST_F(ThirtyOneTableTest, GuestPlaysAHandFromTheCoordinatorsMessages)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(31);
    CDeck deck(random);
    CThirtyOneEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetStartingAmount(4);
    coordinator.SetupPlayers(seats);
    coordinator.Deal(0);

    Put(MakeRules(MSG_THIRTYONE_RULES, {4, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    Put(MakeCard(MSG_CARD, coordinator.GetUpcard(), -1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    // The guest (the coordinator's seat 1) is first after the dealer: go for its pickup,
    // and again for its discard.
    Put(MakeEmpty(MSG_GO));
    Put(MakeEmpty(MSG_GO));

    f.m_guest = true;
    f.OnCommand(ID_NEW_THIRTYONE);
    ASSERT_EQ(f.GameKind(), kGameThirtyOne);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.startingPoints, 4);
    EXPECT_TRUE(opponentCounts.empty());
    CThirtyOneEngine& e = Engine();
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(e.GetPlayer(s)->GetName(), coordinator.GetPlayer((s + 1) % 4)->GetName());
    // Seat 0 is this program's own player in its records.
    EXPECT_EQ(e.GetPlayer(0)->GetPlayerId(), f.m_localPlayer.playerId);
    EXPECT_EQ(e.GetAmountLeft(0), 4);
    EXPECT_EQ(f.m_dealer, 3);
    EXPECT_EQ(e.GetUpcard(), coordinator.GetUpcard());
    EXPECT_EQ(e.GetStockCount(), coordinator.GetStockCount());
    ASSERT_TRUE(f.m_pickupMode);
    EXPECT_EQ(f.m_currentSeat, 0);
    EXPECT_EQ(f.PassButton()->text(), "Knock");

    // The guest takes the upcard and discards its right-most card.
    coordinator.TakeUpcard(1);
    Click(PilePoint());
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.StatusMessage(), "Discard.");
    const CCard discard = m_table->HumanCardAt(0);
    coordinator.Discard(1, discard);
    // Then the coordinator's messages for the others: seat 2 draws and discards, seat 3
    // knocks, seat 0 stands; and the guest is given its turn again.
    const CCard drawn = coordinator.DrawFromStock(2);
    Put(MakeCard(MSG_DRAW, drawn));
    const CCard thrown = coordinator.ChooseDiscard(2);
    coordinator.Discard(2, thrown);
    Put(MakeCard(MSG_CARD, thrown, -1));
    Put(MakeEmpty(MSG_KNOCK));
    Put(MakeEmpty(MSG_KNOCK));
    Put(MakeEmpty(MSG_GO));
    ClickCard(0);
    ASSERT_TRUE(f.m_pickupMode);
    EXPECT_TRUE(m_table->Knock().knocked);
    EXPECT_EQ(m_table->Knock().turnsSinceKnock, 1);
    EXPECT_EQ(f.PassButton()->text(), "Stand");
    // The hands and the pile as the coordinator has them (its stock the guest never sees).
    EXPECT_EQ(e.GetUpcard(), coordinator.GetUpcard());
    EXPECT_EQ(e.GetStockCount(), coordinator.GetStockCount());
    for (int s = 0; s < 4; ++s)
        for (int i = 0; i < 52; ++i)
            EXPECT_EQ(e.GetPlayer(s)->HasCard(CCard::FromIndex(i)),
                      coordinator.GetPlayer((s + 1) % 4)->HasCard(CCard::FromIndex(i)));
    int stands = 0;
    for (const ThirtyOneSaid& x : said)
        stands += x.text == "I stand!" && x.seat == 3;
    EXPECT_EQ(stands, 1);
    EXPECT_EQ(CountSaid(PHRASE_KNOCK), 1);

    // The guest stands; seat 1 (the coordinator's 2) stands last and the hand ends. The
    // link breaks while the guest waits for the next deal.
    Put(MakeEmpty(MSG_KNOCK));
    NetFrame broken{};
    broken[0] = MSG_LINK_BROKEN;
    g_guestQueue.Put(broken.data());
    {
        BoxAnswerer answer;
        PressButton();
        for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
            QCoreApplication::processEvents();
    }
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_FALSE(sheets[0].offersQuit);
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

// Dealt hands that cannot be a deal are a bad frame: the guest's game ends.
TEST_F(ThirtyOneTableTest, GuestRefusesADealWithACardTwiceOrAHandOfTheWrongSize)
{
    CMainFrame& f = *m_frame;
    for (int fault = 0; fault < 3; ++fault) {
        SCOPED_TRACE(fault);
        g_guestQueue.Reset();
        CRandom random(40 + fault);
        CDeck deck(random);
        CThirtyOneEngine coordinator(deck, random);
        SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
        coordinator.SetupPlayers(seats);
        coordinator.Deal(0);
        Put(MakeRules(MSG_THIRTYONE_RULES, {3, 0}));
        Put(MakeSeating(seats[0], seats[1], 1));
        Put(MakeSeating(seats[2], seats[3], 1));
        Put(MakeCard(MSG_CARD, coordinator.GetUpcard(), -1));
        for (int s = 0; s < 4; ++s) {
            uint8_t hand[52];
            coordinator.GetPlayer(s)->GetHandBytes(hand);
            if (s == 2 && fault == 0)
                hand[coordinator.GetUpcard().Index()] = 1; // the upcard as well
            if (s == 2 && fault == 1)
                hand[HeldCard(*coordinator.GetPlayer(3)).Index()] = 1; // another's card
            if (s == 2 && fault == 2)
                hand[HeldCard(*coordinator.GetPlayer(2)).Index()] = 0; // two cards only
            Put(MakeHand(s, hand));
        }
        Put(MakeEmpty(MSG_GO));
        f.m_guest = true;
        {
            BoxAnswerer answer;
            f.OnCommand(ID_NEW_THIRTYONE);
            for (int i = 0; i < 50 && f.GameKind() != 0; ++i)
                QCoreApplication::processEvents();
        }
        EXPECT_EQ(f.GameKind(), 0);
        f.m_guest = false;
    }
    g_guestQueue.Reset();
}

} // namespace
