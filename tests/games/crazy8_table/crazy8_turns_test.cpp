#include "crazy8_table_fixture.h"

using namespace vantrell_test;

namespace {

bool Holds(CCrazy8Engine& e, int seat, const char* card)
{
    return e.GetPlayer(seat)->HasCard(Card(card));
}

// Starts a game with the rules and the number of players, then lays out the hand.
class Crazy8TurnsTest : public Crazy8TableTest
{
protected:
    void Start(int players, int drawTwo, int skipNext, int changeDirections, int onlyDrawOne,
               int winningScore = 10000)
    {
        SetRules(winningScore, drawTwo, skipNext, changeDirections, onlyDrawOne);
        opponents = players - 1;
        m_frame->OnCommand(ID_NEW_CRAZY8);
        ASSERT_EQ(Engine().GetPlayerCount(), players);
        said.clear();
        messages.clear();
    }
};

TEST_F(Crazy8TurnsTest, AJackSkipsTheNextSeatAndAKingTurnsOnlyWithThreeOrMore)
{
    Start(3, 0, 1, 1, 0);
    CCrazy8Engine& e = Engine();
    // Seat 2's only playable card is the Jack: the human loses the turn, seat 1 plays on.
    Rig({{Cards("9H 3H 7H"), Cards("7C 9D"), Cards("JC 9S")}, Card("5C"), -1, Cards("2D 3D 4D")},
        2);
    EXPECT_TRUE(Said(2, PHRASE_SKIP_NEXT));
    EXPECT_FALSE(Holds(e, 1, "7C"));
    EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), 3);
    EXPECT_EQ(m_frame->m_currentSeat, 0);
    EXPECT_TRUE(m_frame->m_pickMode);

    // A King of seat 1 turns play round: seat 0 plays next, not seat 2.
    said.clear();
    Rig({{Cards("9H 3H 4H"), Cards("KC 9D"), Cards("7C 9S")}, Card("5C"), -1, Cards("2D 3D")}, 1);
    EXPECT_TRUE(Said(1, PHRASE_REVERSE));
    EXPECT_EQ(e.IsReversed(), 1);
    EXPECT_TRUE(Holds(e, 2, "7C"));
    EXPECT_EQ(m_frame->m_currentSeat, 0);
}

TEST_F(Crazy8TurnsTest, AKingInATwoHandedGameChangesNothing)
{
    Start(2, 0, 0, 1, 0);
    Rig({{Cards("9H 3H 4H"), Cards("KC 9D")}, Card("5C"), -1, Cards("2D 3D")}, 1);
    EXPECT_FALSE(Said(1, PHRASE_REVERSE));
    EXPECT_EQ(Engine().IsReversed(), 0);
    EXPECT_EQ(m_frame->m_currentSeat, 0);
    EXPECT_EQ(Engine().CardPoints(kKing), 10);
}

TEST_F(Crazy8TurnsTest, ATwoAsTheLastCardStillMakesTheNextSeatDrawTwoBeforeTheScore)
{
    Start(2, 1, 0, 0, 0);
    int heldAtScore = -1, heldPoints = -1, total = -1;
    onScoreSheet = [&] {
        heldAtScore = Engine().GetPlayer(0)->GetCardCount();
        heldPoints = Engine().GetHeldPoints(0);
        total = Engine().GetTotal(1);
    };
    Rig({{Cards("9H 3H"), Cards("2C")}, Card("5C"), -1, Cards("AD KD 4D")}, 1);
    EXPECT_TRUE(Said(1, PHRASE_GIVE_DRAW_TWO));
    EXPECT_EQ(scoreSheets, 1);
    EXPECT_EQ(heldAtScore, 4);
    // 9 + 3 + 1 + 10 held by the human: the computer, out, scores them all.
    EXPECT_EQ(heldPoints, 23);
    EXPECT_EQ(total, 23);
}

TEST_F(Crazy8TurnsTest, TheHumansTwoMakesTheComputerDrawTwoAndThenItPlays)
{
    Start(2, 1, 0, 0, 0);
    CCrazy8Engine& e = Engine();
    Rig({{Cards("2C 9H 3H"), Cards("9D TD")}, Card("5C"), -1, Cards("4D 6C 7D 3S")}, 0);
    ASSERT_TRUE(m_frame->m_pickMode);
    ClickCard(m_frame->m_handCount - 1); // the left-most card: the Two of clubs
    EXPECT_TRUE(Said(1, PHRASE_DRAW_TWO));
    // Drew 4D and 6C, then played the Six of clubs.
    EXPECT_TRUE(Holds(e, 1, "4D"));
    EXPECT_EQ(e.GetTopCard(), Card("6C"));
    EXPECT_EQ(e.GetStockCount(), 2);
    EXPECT_EQ(m_frame->m_currentSeat, 0);
}

TEST_F(Crazy8TurnsTest, WithOnlyDrawOneAComputerPassesAfterOneDrawWithoutACount)
{
    Start(2, 0, 0, 0, 1);
    CCrazy8Engine& e = Engine();
    Rig({{Cards("9C 3H"), Cards("9H 3S")}, Card("5C"), -1, Cards("4D 6D")}, 1, 1);
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), 3);
    EXPECT_TRUE(Said(1, PHRASE_MUST_PASS));
    EXPECT_EQ(m_frame->m_passes, 1);
    EXPECT_EQ(e.GetStockCount(), 1);
    ASSERT_TRUE(m_frame->m_pickMode);

    // The human draws one, may not draw again, and the deck no longer takes the hand.
    const QPoint deck = DeckPoint();
    EXPECT_EQ(m_table->TargetAt(deck.x(), deck.y()), CCrazy8Table::kDeckTarget);
    ClickDeck();
    EXPECT_EQ(m_table->DrawsThisTurn(), 1);
    EXPECT_TRUE(m_frame->m_pickMode); // 9C is still playable
    EXPECT_EQ(m_table->TargetAt(deck.x(), deck.y()), 0);
    ClickDeck();
    EXPECT_EQ(e.GetStockCount(), 0);
    EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), 3);
}

TEST_F(Crazy8TurnsTest, AComputerDrawsUntilItCanPlayAndSaysSoOnTheFifthDraw)
{
    Start(2, 0, 0, 0, 0);
    CCrazy8Engine& e = Engine();
    Rig({{Cards("9C 3H"), Cards("9H 3S")}, Card("5C"), -1, Cards("4D 6D TD JD QD 7C KS")}, 1);
    EXPECT_TRUE(Said(1, PHRASE_PICK_UP_MANY));
    EXPECT_EQ(e.GetTopCard(), Card("7C"));
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), 7);
    EXPECT_EQ(e.GetStockCount(), 1);
}

TEST_F(Crazy8TurnsTest, PassesAfterADrawDoNotCountAndABlockedHandEndsAtNPasses)
{
    Start(2, 0, 0, 0, 0);
    int held = -1, score = -1;
    onScoreSheet = [&] { held = Engine().GetHeldPoints(0), score = Engine().GetHandScore(0); };
    Rig({{Cards("9H"), Cards("KS QS")}, Card("5C"), -1, Cards("4D")}, 0);
    ASSERT_TRUE(m_frame->m_pickMode);
    ClickDeck(); // the last card, and still nothing to play
    // Seat 1 finds the stock empty (counted), the human cannot play either (counted).
    EXPECT_EQ(messages, (std::vector<QString>{"You have to pass.", "You have to pass.",
                                              "There are no cards left"}));
    EXPECT_EQ(scoreSheets, 1);
    EXPECT_TRUE(Said(1, PHRASE_MUST_PASS));
    // Held 13 against 20: the human takes 33 - 2 * 13.
    EXPECT_EQ(held, 13);
    EXPECT_EQ(score, 7);
}

TEST_F(Crazy8TurnsTest, ThreeBlockedSeatsEndTheHandAfterTheThirdCountedPass)
{
    Start(3, 0, 0, 0, 0);
    int score = -1;
    onScoreSheet = [&] { score = Engine().GetHandScore(0); };
    Rig({{Cards("9H 3H"), Cards("KS QS"), Cards("TD 4D")}, Card("5C"), -1, {}}, 1);
    EXPECT_EQ(messages, (std::vector<QString>{"You have to pass.", "There are no cards left"}));
    EXPECT_EQ(scoreSheets, 1);
    // Held 12, 20 and 14: the first seat wins (46 - 2 * 12).
    EXPECT_EQ(score, 22);
}

TEST_F(Crazy8TurnsTest, TheHumansEightAsksForASuitUnlessItIsTheLastCard)
{
    Start(2, 0, 0, 0, 0);
    CCrazy8Engine& e = Engine();
    Rig({{Cards("8D 9H"), Cards("KS QS 4S")}, Card("5C"), -1, Cards("4D 6D TD")}, 0);
    ASSERT_TRUE(m_frame->m_pickMode);
    // Display order from the left: diamonds, then hearts; the eight is card 1 from the right.
    ASSERT_EQ(m_table->HumanCardAt(1), Card("8D"));
    EXPECT_FALSE(m_table->IsCardPlayable(0)); // 9H on the Five of clubs
    ClickCard(0);
    EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), 2);
    suitAnswer = -1; // Cancel: nothing is played
    ClickCard(1);
    EXPECT_EQ(suitAsks, 1);
    EXPECT_TRUE(m_frame->m_pickMode);
    EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), 2);
    suitAnswer = kSpades;
    ClickCard(1);
    EXPECT_EQ(suitAsks, 2);
    EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), 1);
    // Spades named: seat 1 follows with a spade.
    EXPECT_EQ(e.GetTopCard().suit, kSpades);
    EXPECT_EQ(e.GetPlayer(1)->GetCardCount(), 2);

    // The last card is an eight: played without the question.
    Rig({{Cards("8H"), Cards("KS QS 4S")}, Card("5C"), -1, Cards("4D 6D TD")}, 0);
    ClickCard(0);
    EXPECT_EQ(suitAsks, 2);
    EXPECT_EQ(scoreSheets, 1);
}

TEST_F(Crazy8TurnsTest, AComputersEightNamesASuitWithItsPhrase)
{
    Start(2, 0, 0, 0, 0);
    CCrazy8Engine& e = Engine();
    Rig({{Cards("9H 3H"), Cards("8S KD QD JD")}, Card("5C"), -1, Cards("4C")}, 1);
    ASSERT_EQ(e.GetTopCard(), Card("8S"));
    EXPECT_EQ(e.GetCurrentSuit(), kDiamonds);
    EXPECT_TRUE(Said(1, PHRASE_SUIT_CLUBS + static_cast<int>(kDiamonds)));
}

} // namespace

namespace {

// The coordinator with a guest in seat 2: the seat's moves are checked before they are
// taken, and a seat whose link is lost is played on by the computer.
TEST_F(Crazy8TurnsTest, CoordinatorChecksRemoteMovesAndTakesOverALostSeat)
{
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[2] = true;
    f.m_seats[2] = SeatRecord{"Guest", 20, 5};
    Start(4, 0, 0, 0, 1, 100);
    EXPECT_EQ(seatTitle, "Choose up to 2 opponents.");
    EXPECT_EQ(seatRange, std::make_pair(1, 2));
    CCrazy8Engine& e = Engine();
    EXPECT_EQ(e.GetPlayer(2)->GetName(), "Guest");
    EXPECT_EQ(e.GetPlayer(3)->GetCharacter(), 4);

    Rig({{Cards("9H 3H 7H"), Cards("KS QS 4S"), Cards("9D 3D 8S"), Cards("KD QD 4D")},
         Card("5C"),
         -1,
         Cards("4H 6H 5S TS JS")},
        2);
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 2);
    f.OnRemoteCard(2, Card("9D"));     // held, but not playable on the Five of clubs
    f.OnRemoteCard(2, Card("7C"));     // not held
    f.OnRemoteCard(1, Card("KS"));     // not that seat's turn
    f.OnRemoteCard(2, Card("8S"), -1); // an eight that names no suit
    f.OnRemoteCard(2, Card("8S"), 7);  // nor a real one
    f.OnRemoteDraw(3);                 // not that seat's turn
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetPlayer(2)->GetCardCount(), 3);
    EXPECT_EQ(e.GetStockCount(), 5);
    EXPECT_TRUE(f.m_waitRemotePlay);

    // One draw is allowed, a second is not; it can still play its eight.
    f.OnRemoteDraw(2);
    f.OnRemoteDraw(2);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetPlayer(2)->GetCardCount(), 4);
    EXPECT_TRUE(f.m_waitRemotePlay);
    f.OnRemoteCard(2, Card("8S"), kHearts);
    QCoreApplication::processEvents();
    EXPECT_FALSE(e.GetPlayer(2)->HasCard(Card("8S")));
    EXPECT_EQ(e.GetDiscardPile().GetAt(e.GetDiscardPile().GetCount() - 2), Card("8S"));
    // Seat 3 could not follow hearts, drew the Six and played it.
    EXPECT_EQ(e.GetTopCard(), Card("6H"));
    EXPECT_EQ(e.GetPlayer(3)->GetCardCount(), 3);
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(e.GetCurrentSuit(), kHearts);

    // The next time seat 2 must move its link is cut: the computer plays the seat on.
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_remoteSeat[2]);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 3u);
    f.m_coordinator = false;
}

} // namespace
