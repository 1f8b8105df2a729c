#include "cribbage_table_fixture.h"

using namespace vantrell_test;

namespace {

// The whole game alone: crib selections, pegging and the three counts of every hand,
// the pegs following the scores, the end with a record for each player.
TEST_F(CribbageTableTest, GameAlonePlaysToItsEndWithARecordForBothPlayers)
{
    CMainFrame& f = *m_frame;
    std::vector<QString> prompts;
    int lastPassHand = -1;
    onCount = [&](const CribbageCountView&) {
        // The count is on the board before its view is shown.
        const CribbagePegs& pegs = m_table->Pegs();
        for (int p = 0; p < 2; ++p) {
            EXPECT_EQ(pegs.front[p], m_table->Engine().GetScore(p));
            EXPECT_LE(pegs.back[p], pegs.front[p]);
        }
    };
    f.OnCommand(ID_NEW_CRIBBAGE);
    ASSERT_EQ(f.GameKind(), kGameCribbage);
    EXPECT_EQ(f.windowTitle(), "Vantrell - Cribbage");
    EXPECT_TRUE(f.m_passMode);
    EXPECT_EQ(f.PassButton()->text(), "ToCrib");
    EXPECT_EQ(f.m_dealer, 0);
    EXPECT_TRUE(f.DealerText().endsWith(QString::fromStdString(f.m_localPlayer.name)));
    // The computer's two cards are in the crib before the human chooses.
    EXPECT_EQ(m_table->Engine().GetCrib().GetCardCount(), 2);
    EXPECT_EQ(m_table->Engine().GetHand(0)->GetCardCount(), 6);

    for (int step = 0; step < 20000 && f.GameKind() == kGameCribbage; ++step) {
        if (f.m_passMode && lastPassHand != static_cast<int>(counts.size())) {
            lastPassHand = static_cast<int>(counts.size());
            prompts.push_back(f.StatusMessage());
        }
        if (f.m_passMode)
            CribCards(1, 4);
        else if (f.m_pickMode)
            ASSERT_TRUE(ClickPlayableCard());
        else
            QCoreApplication::processEvents();
    }
    ASSERT_EQ(f.GameKind(), 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_NE(records[0].second, records[1].second);
    ASSERT_GE(prompts.size(), 3u);
    const QString opponent = QString::fromStdString(g_characters[3].name);
    EXPECT_EQ(prompts[0], "Select two cards to put in your crib.");
    EXPECT_EQ(prompts[1], "Select two cards to place in " + opponent + "'s crib.");
    EXPECT_EQ(prompts[2], "Select two cards to place in your crib.");
    // Counts come three to a hand until the one that ends the game.
    for (size_t i = 0; i + 2 < counts.size(); i += 3) {
        EXPECT_TRUE(counts[i + 2].title.endsWith("'s crib"));
        EXPECT_TRUE(counts[i].title.endsWith("'s hand"));
    }
    const bool humanWon = records[0].second == (records[0].first == f.m_localPlayer.playerId);
    EXPECT_EQ(humanWon, this->humanWon);
    const QString last = messages.back();
    EXPECT_TRUE(last.contains(" won the game, 121 to ")) << last.toStdString();
    EXPECT_EQ(recordsShown, 1);
}

// Every board and the short game: the game ends exactly at 61 whatever board is drawn.
TEST_F(CribbageTableTest, GameToSixtyOneEndsAtSixtyOneOnEveryBoard)
{
    for (int board : {0, 1, 2, 7}) {
        SCOPED_TRACE(board);
        SetRules(board, 1);
        records.clear();
        messages.clear();
        m_frame->OnCommand(ID_NEW_CRIBBAGE);
        ASSERT_EQ(m_table->Rules().boardOption, board == 7 ? 2 : board);
        PlayOn();
        ASSERT_EQ(m_frame->GameKind(), 0);
        ASSERT_EQ(records.size(), 2u);
        EXPECT_TRUE(messages.back().contains(" won the game, 61 to "))
            << messages.back().toStdString();
    }
}

// Play again: the loser deals the next game, the scores and pegs start again at 0.
TEST_F(CribbageTableTest, PlayAgainStartsFromZeroWithTheLoserDealing)
{
    SetRules(0, 1);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_CRIBBAGE);
    PlayOn([&] { return records.size() == 2; });
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(f.GameKind(), kGameCribbage);
    const bool humanWon = this->humanWon;
    EXPECT_EQ(f.m_dealer, humanWon ? 1 : 0);
    EXPECT_EQ(m_table->Engine().GetDealer(), f.m_dealer);
    EXPECT_EQ(m_table->Engine().GetScore(0), 0);
    EXPECT_EQ(m_table->Engine().GetScore(1), 0);
    EXPECT_EQ(m_table->Pegs().front[0] + m_table->Pegs().back[0] + m_table->Pegs().front[1] +
                  m_table->Pegs().back[1],
              0);
    EXPECT_TRUE(f.m_passMode);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(records.size(), 4u);
}

TEST_F(CribbageTableTest, CancelInTheOpponentChoiceStartsNothing)
{
    m_table->Ui().chooseOpponents = [](int, int[3]) { return false; };
    m_frame->OnCommand(ID_NEW_CRIBBAGE);
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_TRUE(m_frame->StatusMessage().isEmpty());
}

// The opponent cannot answer: its balloon says go once and the human plays on; when the
// human is stuck too, the human scores the go and the opponent leads.
TEST_F(CribbageTableTest, OpponentsGoLetsTheHumanPlayOnAndScoreTheGo)
{
    Position pos;
    pos.dealer = 1;
    pos.human = {"9D", "AC", "2C"};
    pos.opponent = {"QD", "JD", "TD"};
    pos.pegged = {"KH", "KS"};
    pos.crib = {"3C", "4C", "5S", "6S"};
    pos.starter = "2D";
    pos.scores[1] = 2; // the pair of kings
    ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
    CMainFrame& f = *m_frame;
    ASSERT_TRUE(f.m_pickMode);
    ClickNamed("9D");
    EXPECT_EQ(Said(PHRASE_GO), 1);
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(m_table->Engine().GetCount(), 29);
    ClickNamed("AC");
    EXPECT_EQ(Messages("You score one point for the go."), 1);
    EXPECT_EQ(Said(PHRASE_GO), 1);
    EXPECT_EQ(m_table->Engine().GetScore(0), 1);
    // The opponent led the new sequence and the human answers it.
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(m_table->Engine().GetSequenceLength(), 1);
    EXPECT_EQ(m_table->Engine().GetCount(), 10);
    EXPECT_EQ(m_table->Pegs().front[0], 1);
}

// The human cannot answer: "Go" once, the opponent plays on and scores the go, and the
// human leads the next sequence.
TEST_F(CribbageTableTest, HumansGoLetsTheOpponentPlayOnAndScoreTheGo)
{
    Position pos;
    pos.dealer = 0;
    pos.human = {"QH", "JH", "TH"};
    pos.opponent = {"2S", "3S", "4S"};
    pos.pegged = {"QS", "KH"};
    pos.crib = {"5C", "6C", "7C", "8C"};
    pos.starter = "9D";
    pos.current = 1;
    pos.phase = Position::Loop;
    ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
    CMainFrame& f = *m_frame;
    EXPECT_EQ(Messages("Go"), 1);
    EXPECT_EQ(Said(PHRASE_ONE_FOR_GO), 1);
    // A run of three among the three low cards, and one for the go.
    EXPECT_EQ(m_table->Engine().GetScore(1), 4);
    EXPECT_EQ(m_table->Pegs().front[1], 4);
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.m_currentSeat, 0);
    EXPECT_EQ(m_table->Engine().GetCount(), 0);
    EXPECT_EQ(f.StatusMessage(), "Select a card to play.");
}

// 31 scores 2 with no go point, and the other player leads at 0; the last card scores 1
// unless it made 31.
TEST_F(CribbageTableTest, ThirtyOneAndTheLastCard)
{
    struct Case
    {
        std::vector<const char*> human, opponent, pegged, humanGone, opponentGone;
        const char* click;
        int humanPoints;
        const char* message;
        bool counted;
    };
    const Case cases[] = {
        // 31 in the middle of the hand: the opponent leads the next sequence.
        {{"TH", "2H", "3H"}, {"5S", "6S"}, {"KS", "AH", "QS"}, {}, {}, "TH", 2, "31 for 2", false},
        // 31 with the last card: only the 2.
        {{"TH"}, {}, {"KS", "AH", "QS"}, {"2H", "3H"}, {"5S", "6S"}, "TH", 2, "31 for 2", true},
        // The last card below 31.
        {{"4H"},
         {},
         {"KS", "AH", "QS"},
         {"2H", "3H"},
         {"5S", "6S"},
         "4H",
         1,
         "One for the last card.",
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.click);
        MakeFrame(640);
        messages.clear();
        said.clear();
        counts.clear();
        Position pos;
        pos.dealer = 0;
        pos.human = c.human;
        pos.opponent = c.opponent;
        pos.pegged = c.pegged;
        pos.humanGone = c.humanGone;
        pos.opponentGone = c.opponentGone;
        pos.crib = {"7C", "8C", "7D", "8D"};
        pos.starter = "9D";
        ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
        ClickNamed(c.click);
        // Less the human's own counted hand and crib.
        const int counted = counts.size() == 3 ? counts[1].total + counts[2].total : 0;
        EXPECT_EQ(m_table->Engine().GetScore(0) - counted, c.humanPoints);
        EXPECT_EQ(Messages(c.message), 1);
        EXPECT_EQ(Messages("One for the last card.") + Messages("31 for 2"), 1);
        EXPECT_EQ(Messages("You score one point for the go."), 0);
        EXPECT_EQ(Said(PHRASE_ONE_FOR_GO), 0);
        if (c.counted) {
            // Both hands are out: the counts follow, non-dealer first, the crib last.
            ASSERT_EQ(counts.size(), 3u);
            EXPECT_EQ(counts[0].title, QString::fromStdString(g_characters[3].name) + "'s hand");
            EXPECT_EQ(counts[2].title,
                      QString::fromStdString(m_frame->m_localPlayer.name) + "'s crib");
            EXPECT_TRUE(m_frame->m_passMode);
            EXPECT_EQ(m_frame->m_dealer, 1);
        } else {
            EXPECT_TRUE(m_frame->m_pickMode);
            EXPECT_EQ(m_table->Engine().GetSequenceLength(), 1);
        }
        m_table->EndGame();
    }
}

// His heels at the cut: the opponent dealing says so and pegs 2 before the first card; the
// human dealing is told. A cut that ends the game ends it there.
TEST_F(CribbageTableTest, HisHeelsAtTheCut)
{
    for (int dealer : {1, 0}) {
        SCOPED_TRACE(dealer);
        MakeFrame(640);
        messages.clear();
        said.clear();
        Position pos;
        pos.phase = Position::Pass;
        pos.dealer = dealer;
        pos.human = {"2C", "3C", "4C", "5C", "6C", "7C"};
        pos.opponent = {"2S", "3S", "4S", "5S"};
        pos.crib = {"8S", "9S"};
        pos.cut = "JD";
        pos.scores[dealer] = 10;
        ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
        ASSERT_TRUE(m_frame->m_passMode);
        CribCards(0, 1);
        EXPECT_EQ(m_table->Engine().GetStarter(), Crd("JD"));
        EXPECT_EQ(m_table->Pegs().front[dealer], 12);
        EXPECT_EQ(m_table->Pegs().back[dealer], 10);
        if (dealer == 1)
            EXPECT_EQ(Said(PHRASE_HIS_HEELS), 1);
        else
            EXPECT_EQ(Messages("His heels for two."), 1);
        m_table->EndGame();
    }
    // At 120 the dealer stops at 121 and the game is over before any card is pegged.
    MakeFrame(640);
    records.clear();
    Position pos;
    pos.phase = Position::Pass;
    pos.dealer = 1;
    pos.human = {"2C", "3C", "4C", "5C", "6C", "7C"};
    pos.opponent = {"2S", "3S", "4S", "5S"};
    pos.crib = {"8S", "9S"};
    pos.cut = "JD";
    pos.scores[1] = 120;
    ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
    CribCards(0, 1);
    EXPECT_EQ(m_frame->GameKind(), 0);
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(messages.back(),
              QString::fromStdString(g_characters[3].name) + " won the game, 121 to 0.");
}

// The game ends in the middle of a count: no further count is shown.
TEST_F(CribbageTableTest, GameEndingAtTheFirstCountShowsNoOtherCount)
{
    Position pos;
    pos.dealer = 0;
    pos.human = {"4H"};
    pos.opponent = {};
    pos.humanGone = {"2H", "3H"};
    pos.opponentGone = {"5S", "6S"};
    pos.pegged = {"KS", "AH", "QS"};
    pos.crib = {"7C", "8C", "7D", "8D"};
    pos.starter = "9D";
    pos.scores[1] = 119;
    ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
    ClickNamed("4H");
    // The opponent's hand (K, Q, 5, 6 with 9) counts 15 for 2 (K+5, Q+5, 6+9): it wins.
    ASSERT_EQ(counts.size(), 1u);
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_TRUE(messages.back().endsWith(" won the game, 121 to 1."));
}

TEST_F(CribbageTableTest, HoverAndClickTakeOnlyCardsThatFit)
{
    Position pos;
    pos.dealer = 0;
    pos.human = {"AC", "2C", "KC"};
    pos.opponent = {"QD", "JD"};
    pos.pegged = {"KS", "9H", "QS"};
    pos.crib = {"3C", "4C", "5S", "6S"};
    ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
    ASSERT_EQ(m_table->Engine().GetCount(), 29);
    for (int k = 0; k < 3; ++k) {
        const CCard c = m_table->HumanCardAt(k);
        EXPECT_EQ(m_table->IsCribbageCardPlayable(k), c != Crd("KC")) << k;
    }
    EXPECT_EQ(m_table->HumanCardAt(3), kEmptyCard);
    ClickNamed("KC");
    EXPECT_TRUE(m_frame->m_pickMode);
    EXPECT_EQ(m_table->Engine().GetSequenceLength(), 3);
    ClickNamed("2C");
    EXPECT_EQ(Messages("31 for 2"), 1);
}

} // namespace

namespace {

// The pegging area keeps its black outline all round after a pegged card's count box is
// drawn over it, at every display size.
TEST_F(CribbageTableTest, CountBoxLeavesThePeggingAreaOutlineWhole)
{
    for (const int desktop : {640, 800, 1024}) {
        SCOPED_TRACE(desktop);
        MakeFrame(desktop);
        CMainFrame& f = *m_frame;
        Position pos;
        pos.dealer = 0;
        pos.human = {"2C", "9C"};
        pos.opponent = {"3D", "4C"};
        pos.humanGone = {"2H"};
        pos.opponentGone = {"5S"};
        pos.pegged = {"KS", "AH"};
        pos.crib = {"7C", "8C", "7D", "8D"};
        pos.starter = "9D";
        ASSERT_TRUE(m_table->ResumeGame(SavedPosition(pos)));
        ClickNamed("2C");
        ASSERT_GT(m_table->Engine().GetCount(), 13);
        ASSERT_TRUE(f.m_pickMode);
        if (const char* dir = std::getenv("VANTRELL_SCREENSHOTS"))
            f.grab().save(QStringLiteral("%1/cribbage_%2.png").arg(dir).arg(desktop));
        const DisplayScale& s = f.Scale();
        const QRect area(QPoint(f.S(131), f.S(131)),
                         QPoint(f.S(14 + 230) + s.cardW, f.S(14 + 185) + s.cardH));
        const CDIB& back = f.Surface().BackBuffer();
        const uint8_t black = *back.GetPixelAddress(area.left(), area.top());
        const uint8_t grey = *back.GetPixelAddress(area.left() + 1, area.top() + 1);
        ASSERT_NE(black, grey);
        int broken = 0;
        for (int x = area.left(); x <= area.right(); ++x)
            broken += (*back.GetPixelAddress(x, area.top()) != black) +
                      (*back.GetPixelAddress(x, area.bottom()) != black);
        for (int y = area.top(); y <= area.bottom(); ++y)
            broken += (*back.GetPixelAddress(area.left(), y) != black) +
                      (*back.GetPixelAddress(area.right(), y) != black);
        EXPECT_EQ(broken, 0) << "area " << area.left() << "," << area.top() << " " << area.right()
                             << "," << area.bottom();
        m_table->EndGame();
    }
}

} // namespace
