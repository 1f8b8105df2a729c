#include <QTimer>

#include "characters/Phrases.h"
#include "net/NetEvents.h"
#include "net/NetMessage.h"
#include "net/QueuePump.h"
#include "whist_table_fixture.h"

using namespace vantrell_test;

namespace {

void Put(const NetMessage& m)
{
    const NetFrame frame = EncodeNetMessage(m);
    g_guestQueue.Put(frame.data());
}

// A guest in seat 1 of a scripted coordinator: it takes the rules, the seating, the hands
// and the trump card, leads when told to, takes the others' cards, and a broken link
// ends the game.
TEST_F(WhistTableTest, GuestPlaysATrickFromTheCoordinatorsMessages)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(11);
    CDeck deck(random);
    CWhistEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    coordinator.SetTeamPlay(1);
    coordinator.SetWinningScore(5);
    const CCard trump = coordinator.Deal(0);

    Put(MakeRules(MSG_WHIST_RULES, {5, 1}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    Put(MakeCard(MSG_CARD, trump, -1));
    Put(MakeEmpty(MSG_GO));

    f.m_guest = true;
    f.OnCommand(ID_NEW_WHIST);
    ASSERT_EQ(f.GameKind(), kGameWhist);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.winningScore, 5);
    EXPECT_EQ(shownRules.teamPlay, 1);
    EXPECT_TRUE(questions.empty());
    CWhistEngine& e = m_table->Engine();
    // Seats in the guest's numbering: its own first, the coordinator's last.
    for (int s = 0; s < 4; ++s)
        EXPECT_EQ(e.GetPlayer(s)->GetName(), coordinator.GetPlayer((s + 1) % 4)->GetName());
    EXPECT_EQ(e.GetPlayer(3)->GetName(), "Host");
    // The coordinator's seat 0 dealt; the guest after it leads.
    EXPECT_EQ(f.m_dealer, 3);
    EXPECT_EQ(f.DealerText(), "Dealer: Host");
    EXPECT_EQ(e.GetTrump(), trump.suit);
    ASSERT_EQ(trumpCards.size(), 1u);
    EXPECT_EQ(trumpCards[0], trump);
    EXPECT_NE(std::find(said.begin(), said.end(),
                        std::make_pair(3,
                                       [&] {
                                           const int bySuit[4] = {
                                               PHRASE_TRUMP_CLUBS, PHRASE_TRUMP_DIAMONDS,
                                               PHRASE_TRUMP_SPADES, PHRASE_TRUMP_HEARTS};
                                           return bySuit[trump.suit];
                                       }())),
              said.end());
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(e.GetPlayer(0)->HasCard(CCard::FromIndex(i)),
                  coordinator.GetPlayer(1)->HasCard(CCard::FromIndex(i)));
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.m_currentSeat, 0);

    // The guest's lead, then the coordinator's three cards in its own play.
    const CCard lead = m_table->HumanCardAt(0);
    coordinator.StartTrick(1);
    ASSERT_TRUE(coordinator.PlayCard(1, lead));
    for (int s : {2, 3, 0})
        Put(MakeCard(MSG_CARD, coordinator.ChooseFollow(s), -1));
    const int winner = coordinator.EndTrick();
    QString trickText;
    int winnerTricks = -1;
    onNotice = [&](const QString& text) {
        trickText = text;
        winnerTricks = e.GetTricks((winner + 3) % 4);
    };
    // The link breaks while the guest waits for what comes next.
    NetFrame broken{};
    broken[0] = MSG_LINK_BROKEN;
    g_guestQueue.Put(broken.data());
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    ClickCard(0);
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(trickText,
              QString::fromStdString(coordinator.GetPlayer(winner)->GetName()) + " won the trick.");
    EXPECT_EQ(winnerTricks, 1);
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

TEST_F(WhistTableTest, GuestRefusesACoordinatorCardItsSeatDoesNotHold)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(12);
    CDeck deck(random);
    CWhistEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"Max", 7, 7}, {"Sue", 8, 8}};
    coordinator.SetupPlayers(seats);
    const CCard trump = coordinator.Deal(0);
    // Seat 2 is this guest, so seat 1's lead comes first; it sends a card seat 1 lacks.
    Put(MakeRules(MSG_WHIST_RULES, {7, 0}));
    Put(MakeSeating(seats[0], seats[1], 2));
    Put(MakeSeating(seats[2], seats[3], 2));
    for (int s = 0; s < 4; ++s) {
        uint8_t hand[52];
        coordinator.GetPlayer(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    Put(MakeCard(MSG_CARD, trump, -1));
    CCard notHeld;
    for (int i = 0; i < 52 && !notHeld.IsValid(); ++i)
        if (!coordinator.GetPlayer(1)->HasCard(CCard::FromIndex(i)))
            notHeld = CCard::FromIndex(i);
    Put(MakeCard(MSG_CARD, notHeld, -1));
    QString text;
    AnswerNextBox(Qt::Key_Return, &text);
    f.m_guest = true;
    f.OnCommand(ID_NEW_WHIST);
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_TRUE(text.contains("network")) << text.toStdString();
    f.m_guest = false;
    g_guestQueue.Reset();
}

// The coordinator quits while the guest waits for the rules: the quit notice, no game,
// and the guest stays in the group.
TEST_F(WhistTableTest, GuestWaitingForTheRulesTakesTheCoordinatorsQuitAndStaysConnected)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    Put(MakeEmpty(MSG_QUIT_GAME));
    QString text;
    AnswerNextBox(Qt::Key_Return, &text);
    f.m_guest = true;
    f.OnCommand(ID_NEW_WHIST);
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(text, "The coordinator has decided to quit the current game.");
    EXPECT_TRUE(f.m_guest);
    EXPECT_EQ(readOnlyRules, 0);
    EXPECT_TRUE(questions.empty());
    f.m_guest = false; // the posted wait for the next game finds no group
    QCoreApplication::processEvents();
    g_guestQueue.Reset();
}

} // namespace
