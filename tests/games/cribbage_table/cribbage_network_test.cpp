#include <QTimer>

#include "cribbage_table_fixture.h"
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

// The first card of player 1's hand that fits the count (empty for none).
CCard FittingCard(const CCribbageEngine& e, int player, bool fits = true)
{
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (e.GetHand(player)->HasCard(c) && e.CanPlayCard(player, c) == fits)
            return c;
    }
    return kEmptyCard;
}

class CribbageCoordinatorTest : public CribbageTableTest
{
protected:
    void SetUp() override
    {
        CribbageTableTest::SetUp();
        m_frame->m_coordinator = true;
        m_frame->m_remoteSeat[1] = true;
        m_frame->m_seats[1] = SeatRecord{"Guest", 20, 5};
    }
    void TearDown() override
    {
        m_frame->m_coordinator = false;
        for (bool& r : m_frame->m_remoteSeat)
            r = false;
        CribbageTableTest::TearDown();
    }
};

// The coordinator takes only the guest's awaited moves: its crib of two cards it holds, and
// a card of its own that fits, in its turn. A cut link hands the seat to the computer.
TEST_F(CribbageCoordinatorTest, RemoteMovesAreCheckedAndALostSeatIsPlayedByTheComputer)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRIBBAGE);
    ASSERT_EQ(f.GameKind(), kGameCribbage);
    CCribbageEngine& e = m_table->Engine();
    EXPECT_EQ(e.GetHand(1)->GetName(), "Guest");
    EXPECT_TRUE(f.m_waitRemotePass);
    EXPECT_EQ(e.GetCrib().GetCardCount(), 0); // nobody throws for the guest
    CribCards();
    EXPECT_FALSE(f.m_passMode);
    EXPECT_TRUE(e.GetStarter().IsEmpty()); // the cut waits for the guest's crib

    CCard held[2], notHeld[2];
    int h = 0, n = 0;
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (e.GetHand(1)->HasCard(c) && h < 2)
            held[h++] = c;
        else if (!e.GetHand(1)->HasCard(c) && !e.GetHand(0)->WasDealt(c) && n < 2)
            notHeld[n++] = c;
    }
    const CCard bad[][3] = {
        {notHeld[0], notHeld[1], kEmptyCard}, // not the guest's cards
        {held[0], held[0], kEmptyCard},       // one card twice
        {held[0], held[1], notHeld[0]},       // three cards
    };
    for (const auto& cards : bad)
        f.OnRemotePass(1, cards);
    const CCard good[3] = {held[0], held[1], kEmptyCard};
    f.OnRemotePass(2, good); // a seat without a guest
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.m_waitRemotePass);
    EXPECT_EQ(e.GetCrib().GetCardCount(), 2);
    f.OnRemotePass(1, good);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePass);
    EXPECT_EQ(e.GetCrib().GetCardCount(), 4);
    EXPECT_TRUE(e.GetStarter().IsValid());
    f.OnRemotePass(1, good); // a second crib is not awaited
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetCrib().GetCardCount(), 4);

    // The guest's turn: cards it does not hold, that do not fit, or from another seat are
    // dropped.
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 1);
    const int before = e.GetHand(1)->GetCardCount();
    f.OnRemoteCard(1, FittingCard(e, 0));
    if (FittingCard(e, 1, false).IsValid())
        f.OnRemoteCard(1, FittingCard(e, 1, false));
    f.OnRemoteCard(2, FittingCard(e, 1));
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetHand(1)->GetCardCount(), before);
    EXPECT_TRUE(f.m_waitRemotePlay);
    const CCard card = FittingCard(e, 1);
    f.OnRemoteCard(1, card);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetHand(1)->GetCardCount(), before - 1);
    EXPECT_EQ(e.GetSequence()[e.GetSequenceLength() - 1], card);

    // Answer the guest's turns for a while, then cut its link in the middle of a hand.
    for (int turn = 0; turn < 6 && f.GameKind() == kGameCribbage; ++turn) {
        PlayOn([&] { return f.m_waitRemotePlay || f.m_waitRemotePass; });
        if (f.m_waitRemotePass) {
            CCard two[3];
            int k = 0;
            for (int i = 0; i < 52 && k < 2; ++i)
                if (e.GetHand(1)->HasCard(CCard::FromIndex(i)))
                    two[k++] = CCard::FromIndex(i);
            f.OnRemotePass(1, two);
        } else if (f.m_waitRemotePlay) {
            f.OnRemoteCard(1, FittingCard(e, 1));
        }
        QCoreApplication::processEvents();
    }
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePlay);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(CribbageCoordinatorTest, ALostSeatWhoseCribIsAwaitedThrowsThroughTheComputer)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRIBBAGE);
    ASSERT_TRUE(f.m_waitRemotePass);
    // Lost before the human's crib: the computer throws now, the cut waits for the human.
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(1);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePass);
    EXPECT_TRUE(f.m_passMode);
    EXPECT_EQ(m_table->Engine().GetCrib().GetCardCount(), 2);
    CribCards();
    EXPECT_EQ(m_table->Engine().GetCrib().GetCardCount(), 4);
    EXPECT_TRUE(m_table->Engine().GetStarter().IsValid());
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 1u);
}

TEST_F(CribbageCoordinatorTest, ThreePlayersInTheGroupStartNoGame)
{
    CMainFrame& f = *m_frame;
    f.m_remoteSeat[2] = true;
    f.m_seats[2] = SeatRecord{"Other", 21, 6};
    f.OnCommand(ID_NEW_CRIBBAGE);
    EXPECT_EQ(f.GameKind(), 0);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Cribbage can only be played with 2 players.");
}

// A crib of two travels with an empty third card; anything else is a bad frame.
TEST(CribbageNetwork, CribOfTwoCardsCrossesTheLink)
{
    const CCard two[3] = {Crd("5H"), Crd("JS"), kEmptyCard};
    const NetFrame frame = EncodeNetMessage(MakeThreeCards(1, two));
    const NetMessage m = DecodeNetMessage(frame.data(), frame.size());
    EXPECT_EQ(m.type, MSG_THREE_CARDS);
    EXPECT_EQ(m.cards[1], Crd("JS"));
    EXPECT_TRUE(m.cards[2].IsEmpty());
    const CCard holes[3] = {kEmptyCard, Crd("JS"), Crd("5H")};
    const NetFrame bad = EncodeNetMessage(MakeThreeCards(1, holes));
    EXPECT_NE(DecodeNetMessage(bad.data(), bad.size()).type, MSG_THREE_CARDS);
}

// A guest of a scripted coordinator: the rules (its own board, the coordinator's length),
// the seating and the hands, its crib, the coordinator's crib and the cut, its turn, and a
// broken link that ends the game.
TEST_F(CribbageTableTest, GuestPlaysFromTheCoordinatorsMessages)
{
    SetRules(2, 0);
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    CRandom random(11);
    CDeck deck(random);
    CCribbageEngine coordinator(deck, random);
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"", -1, -1}, {"", -1, -1}};
    coordinator.SetupPlayers(seats);
    coordinator.Deal(0); // the coordinator's player deals

    Put(MakeRules(MSG_CRIBBAGE_RULES, {0, 1}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    for (int s = 0; s < 2; ++s) {
        uint8_t hand[52];
        coordinator.GetHand(s)->GetHandBytes(hand);
        Put(MakeHand(s, hand));
    }
    coordinator.ChooseDiscards(0);
    CCard hostCrib[3];
    int n = 0;
    for (int i = 0; i < 52; ++i)
        if (coordinator.GetCrib().HasCard(CCard::FromIndex(i)))
            hostCrib[n++] = CCard::FromIndex(i);
    ASSERT_EQ(n, 2);
    Put(MakeThreeCards(0, hostCrib));
    const CCard starter = deck.PeekNext();
    Put(MakeCard(MSG_CARD, starter));
    Put(MakeEmpty(MSG_GO));

    f.m_guest = true;
    f.OnCommand(ID_NEW_CRIBBAGE);
    ASSERT_EQ(f.GameKind(), kGameCribbage);
    EXPECT_EQ(readOnlyRules, 1);
    EXPECT_EQ(shownRules.boardOption, 2);
    EXPECT_EQ(shownRules.cribbageOptions, 1);
    CCribbageEngine& e = m_table->Engine();
    EXPECT_EQ(e.GetGameLength(), 1);
    EXPECT_EQ(e.GetHand(0)->GetName(), "Ann");
    EXPECT_EQ(e.GetHand(1)->GetName(), "Host");
    EXPECT_EQ(f.m_dealer, 1);
    for (int i = 0; i < 52; ++i)
        EXPECT_EQ(e.GetHand(0)->HasCard(CCard::FromIndex(i)),
                  coordinator.GetHand(1)->HasCard(CCard::FromIndex(i)));
    ASSERT_TRUE(f.m_passMode);
    EXPECT_EQ(f.StatusMessage(), "Select two cards to place in Host's crib.");

    CribCards();
    EXPECT_EQ(e.GetCrib().GetCardCount(), 4);
    EXPECT_EQ(e.GetStarter(), starter);
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.m_currentSeat, 0);

    // The link breaks while the guest waits for the coordinator's card.
    NetFrame broken{};
    broken[0] = MSG_LINK_BROKEN;
    g_guestQueue.Put(broken.data());
    auto* answer = new QTimer;
    QObject::connect(answer, &QTimer::timeout, [] {
        if (auto* box = qobject_cast<CMessageBoxDlg*>(QApplication::activeModalWidget()))
            box->done(IDOK);
    });
    answer->start(5);
    ASSERT_TRUE(ClickPlayableCard());
    for (int i = 0; i < 200 && f.GameKind() != 0; ++i)
        QCoreApplication::processEvents();
    delete answer;
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

// A guest refuses a coordinator whose messages cannot be true: a hand of the wrong size.
TEST_F(CribbageTableTest, GuestRefusesAHandOfTheWrongSize)
{
    CMainFrame& f = *m_frame;
    g_guestQueue.Reset();
    SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"", -1, -1}, {"", -1, -1}};
    Put(MakeRules(MSG_CRIBBAGE_RULES, {0, 0}));
    Put(MakeSeating(seats[0], seats[1], 1));
    Put(MakeSeating(seats[2], seats[3], 1));
    uint8_t hand[52] = {};
    for (int i = 0; i < 7; ++i)
        hand[i] = 1;
    Put(MakeHand(1, hand));
    AnswerNextBox(Qt::Key_Return);
    f.m_guest = true;
    f.OnCommand(ID_NEW_CRIBBAGE);
    for (int i = 0; i < 50; ++i)
        QCoreApplication::processEvents();
    EXPECT_EQ(f.GameKind(), 0);
    f.m_guest = false;
    g_guestQueue.Reset();
}

// The two dealt hands are judged together: the same cards in both, or one seat twice, is
// a bad frame and the guest goes back to the title.
TEST_F(CribbageTableTest, GuestRefusesDealtHandsThatCannotBothBeTrue)
{
    struct Case
    {
        const char* name;
        int firstSeat, secondSeat, secondOffset;
    };
    const Case cases[] = {
        {"the same six cards in both hands", 0, 1, 0},
        {"one seat dealt twice", 1, 1, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMainFrame& f = *m_frame;
        g_guestQueue.Reset();
        messages.clear();
        SeatRecord seats[4] = {{"Host", 20, 4}, {"Ann", 21, 5}, {"", -1, -1}, {"", -1, -1}};
        Put(MakeRules(MSG_CRIBBAGE_RULES, {0, 0}));
        Put(MakeSeating(seats[0], seats[1], 1));
        Put(MakeSeating(seats[2], seats[3], 1));
        uint8_t first[52] = {}, second[52] = {};
        for (int i = 0; i < 6; ++i) {
            first[i] = 1;
            second[i + c.secondOffset] = 1;
        }
        Put(MakeHand(c.firstSeat, first));
        Put(MakeHand(c.secondSeat, second));
        AnswerNextBox(Qt::Key_Return);
        f.m_guest = true;
        f.OnCommand(ID_NEW_CRIBBAGE);
        for (int i = 0; i < 50; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_FALSE(f.m_passMode);
        f.m_guest = false;
        g_guestQueue.Reset();
    }
}

// A game the opponent wins with its 31 or its last card ends the pegging there: after Yes
// to "play again" the new game waits at its crib, alone and as coordinator.
TEST_F(CribbageTableTest, PlayAgainAfterTheOpponentsWinningCardStartsAtTheCrib)
{
    struct Case
    {
        const char* name;
        std::vector<const char*> human, opponent, humanGone, opponentGone;
        int opponentScore;
        const char* winning;
    };
    const Case cases[] = {
        {"31", {"QH", "9C"}, {"TD", "3C"}, {"2H"}, {"5S"}, 59, "TD"},
        {"last card", {"QH"}, {"3C"}, {"2H", "3H"}, {"5S", "6S"}, 60, "3C"},
    };
    for (const bool coordinator : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (coordinator ? " as coordinator" : " alone"));
            MakeFrame(640);
            CMainFrame& f = *m_frame;
            records.clear();
            playAgain = 1;
            Position pos;
            pos.dealer = 0;
            pos.human = c.human;
            pos.opponent = c.opponent;
            pos.humanGone = c.humanGone;
            pos.opponentGone = c.opponentGone;
            pos.pegged = {"KS", "AH"};
            pos.crib = {"7C", "8C", "7D", "8D"};
            pos.starter = "9D";
            pos.gameLength = 1;
            pos.scores[1] = c.opponentScore;
            ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
            if (coordinator) {
                f.m_coordinator = true;
                f.m_remoteSeat[1] = true;
            }
            ClickNamed("QH");
            if (coordinator) {
                ASSERT_TRUE(f.m_waitRemotePlay);
                f.OnRemoteCard(1, Crd(c.winning), -1);
                QCoreApplication::processEvents();
            }
            ASSERT_EQ(records.size(), 2u);
            EXPECT_FALSE(records[0].second);
            ASSERT_EQ(f.GameKind(), kGameCribbage);
            const CCribbageEngine& e = m_table->Engine();
            EXPECT_EQ(e.GetScore(0), 0);
            EXPECT_EQ(e.GetScore(1), 0);
            EXPECT_TRUE(f.m_passMode);
            EXPECT_FALSE(f.m_pickMode);
            EXPECT_FALSE(f.m_waitRemotePlay);
            EXPECT_EQ(f.m_waitRemotePass, coordinator);
            EXPECT_TRUE(e.GetStarter().IsEmpty());
            EXPECT_EQ(e.GetSequenceLength(), 0);
            EXPECT_EQ(e.GetHand(0)->GetCardCount(), 6);
            EXPECT_EQ(e.GetHand(1)->GetCardCount(), coordinator ? 6 : 4);
            f.m_coordinator = false;
            f.m_remoteSeat[1] = false;
            m_table->EndGame();
        }
}

// A guest that joined in frame seat 2 or 3 is still the table's player 1: its crib and its
// cards pass the frame's gate.
TEST_F(CribbageCoordinatorTest, AGuestInALaterFrameSeatIsAwaitedThere)
{
    for (const int seat : {2, 3}) {
        SCOPED_TRACE(seat);
        CMainFrame& f = *m_frame;
        for (bool& r : f.m_remoteSeat)
            r = false;
        f.m_remoteSeat[seat] = true;
        f.m_seats[seat] = SeatRecord{"Guest", 20, 5};
        f.OnCommand(ID_NEW_CRIBBAGE);
        ASSERT_EQ(f.GameKind(), kGameCribbage);
        CCribbageEngine& e = m_table->Engine();
        EXPECT_EQ(e.GetHand(1)->GetName(), "Guest");
        CribCards();
        CCard two[3];
        int k = 0;
        for (int i = 0; i < 52 && k < 2; ++i)
            if (e.GetHand(1)->HasCard(CCard::FromIndex(i)))
                two[k++] = CCard::FromIndex(i);
        f.OnRemotePass(seat, two);
        QCoreApplication::processEvents();
        EXPECT_FALSE(f.m_waitRemotePass);
        PlayOn([&] { return f.m_waitRemotePlay; });
        ASSERT_TRUE(f.m_waitRemotePlay);
        EXPECT_EQ(m_table->AwaitedRemoteSeat(), seat);
        const int before = e.GetHand(1)->GetCardCount();
        // Seat 1 holds no guest: its card is dropped.
        f.OnRemoteCard(1, FittingCard(e, 1), -1);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.GetHand(1)->GetCardCount(), before);
        f.OnRemoteCard(seat, FittingCard(e, 1), -1);
        QCoreApplication::processEvents();
        EXPECT_EQ(e.GetHand(1)->GetCardCount(), before - 1);
        m_table->EndGame();
    }
}

} // namespace
