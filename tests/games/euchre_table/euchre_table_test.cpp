#include <QElapsedTimer>
#include <cstdio>
#include <cstdlib>

#include "characters/Phrases.h"
#include "euchre_table_fixture.h"

using namespace vantrell_test;

namespace {

TEST_F(EuchreTableTest, TeamPlayChoosesAPartnerThenTwoOpponentsAndDealsFiveEach)
{
    SetRules(1);
    CMainFrame& f = *m_frame;
    bool dealtChecked = false;
    answerBid = [&](const QString&) {
        // The first question comes with every hand whole and the turned card up.
        if (!dealtChecked) {
            dealtChecked = true;
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(Engine().GetPlayer(s)->GetCardCount(), 5);
            EXPECT_TRUE(m_table->TurnedUp());
            EXPECT_EQ(f.m_euchreDisplayTrump, -1);
        }
        return IDNO;
    };
    f.OnCommand(ID_NEW_EUCHRE);
    ASSERT_EQ(f.GameKind(), kGameEuchre);
    EXPECT_EQ(f.windowTitle(), "Vantrell - Euchre");
    ASSERT_EQ(selections.size(), 2u);
    EXPECT_EQ(selections[0].title, "Choose a partner");
    EXPECT_EQ(selections[0].count, 1);
    EXPECT_EQ(selections[1].title, "Choose your 2 opponents");
    EXPECT_EQ(selections[1].count, 2);
    EXPECT_EQ(selections[1].excluded, 3);
    EXPECT_EQ(Engine().GetPlayer(2)->GetCharacter(), 3); // the partner sits across
    EXPECT_EQ(Engine().GetPlayer(1)->GetCharacter(), 4);
    EXPECT_EQ(Engine().GetPlayer(3)->GetCharacter(), 5);
    EXPECT_TRUE(dealtChecked);
    EXPECT_TRUE(f.m_pickMode || f.m_passMode);
}

TEST_F(EuchreTableTest, IndividualPlayChoosesThreeOpponentsAndCancelStartsNothing)
{
    SetRules(0);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_EUCHRE);
    ASSERT_EQ(selections.size(), 1u);
    EXPECT_EQ(selections[0].title, "Choose your 3 opponents");
    EXPECT_EQ(selections[0].count, 3);
    m_table->EndGame();

    m_table->Ui().chooseCharacters = [](const QString&, int, int, int*) { return false; };
    f.OnCommand(ID_NEW_EUCHRE);
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(f.StatusMessage(), "");
}

// Whole games with the human clicked through: every seat gets its record, each scored hand
// had five tricks, and the right side wins.
TEST_F(EuchreTableTest, WholeGamesEndWithARecordForEverySeat)
{
    struct Case
    {
        int teamPlay, winningScore, deckSize;
    } cases[] = {{1, 10, 32}, {0, 10, 28}, {1, 5, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.teamPlay * 100 + c.deckSize);
        SetRules(c.teamPlay, c.winningScore, c.deckSize);
        records.clear();
        messages.clear();
        scoreSheets = notices = 0;
        CMainFrame& f = *m_frame;
        int lowest = 99;
        onNotice = [&](const QString&) {
            for (int s = 0; s < 4; ++s)
                if (Engine().GetTrick()[s].IsValid())
                    lowest = std::min(lowest, Engine().GetTrick()[s].rank);
        };
        std::vector<int> totals;
        onScoreSheet = [&] {
            totals.assign({Engine().GetTotal(0), Engine().GetTotal(1), Engine().GetTotal(2),
                           Engine().GetTotal(3)});
        };
        f.OnCommand(ID_NEW_EUCHRE);
        QElapsedTimer timer;
        timer.start();
        PlayOn();
        const qint64 ms = timer.elapsed();
        EXPECT_EQ(f.GameKind(), 0);
        ASSERT_EQ(records.size(), 4u);
        int wins = 0;
        for (auto [id, won] : records)
            wins += won ? 1 : 0;
        EXPECT_EQ(wins, c.teamPlay ? 2 : 1);
        EXPECT_GT(recordsShown, 0);
        EXPECT_EQ(notices, 5 * scoreSheets);
        EXPECT_GE(lowest, CEuchreEngine::LowestRank(c.deckSize));
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().endsWith(" won the game.")) << messages.back().toStdString();
        ASSERT_EQ(totals.size(), 4u);
        const int best = *std::max_element(totals.begin(), totals.end());
        EXPECT_GE(best, c.winningScore);
        EXPECT_EQ(messages.back().contains(" and "), c.teamPlay != 0);
        // The human's record says what the media said.
        for (auto [id, won] : records)
            if (id == f.m_localPlayer.playerId) {
                EXPECT_EQ(won, humanWon);
            }
        std::printf("[ time ] whole game of %d hands: %lld ms\n", scoreSheets,
                    static_cast<long long>(ms));
    }
}

TEST_F(EuchreTableTest, TheHumansQuestionsFollowItsSeatAndPlayAgainResetsTheTotals)
{
    SetRules(1, 2);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    std::vector<std::pair<int, QString>> asked; // dealer, question
    answerBid = [&](const QString& text) {
        asked.push_back({f.m_dealer, text});
        return IDNO;
    };
    int sumAtSecondGame = -1;
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] {
        if (records.size() == 4 && sumAtSecondGame < 0 && f.m_pickMode)
            sumAtSecondGame = Engine().GetTotal(0) + Engine().GetTotal(1);
        return false;
    });
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(sumAtSecondGame, 0);
    ASSERT_FALSE(asked.empty());
    for (const auto& [dealer, text] : asked) {
        const QString expected = dealer == 0   ? "Do you take it up?"
                                 : dealer == 2 ? "Do you assist?"
                                               : "Do you order it up?";
        EXPECT_EQ(text, expected);
    }
}

// Ordering up alone: the partner across sits out, tricks have three cards and its hand
// is not on the table.
TEST_F(EuchreTableTest, GoingAloneLeavesThePartnerOutOfEveryTrick)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    answerBid = [](const QString&) { return IDYES; };
    std::vector<int> trickSizes;
    onNotice = [&](const QString&) {
        if (Engine().GetMaker() == 0 && Engine().IsAlone())
            trickSizes.push_back(CardsOnTrick());
    };
    bool checked = false;
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] {
        if (!checked && f.m_pickMode && Engine().GetMaker() == 0 && Engine().IsAlone()) {
            checked = true;
            EXPECT_TRUE(Engine().IsSittingOut(2));
            EXPECT_NE(f.m_leader, 2);
            EXPECT_EQ(f.m_leader, EuchreFirstLeader(Engine()));
            // The partner deals: it does not take up the turned card.
            EXPECT_EQ(Engine().IsPickedUp(), f.m_dealer != 2 && f.m_bidCount <= 4);
            // No card of the partner's hand is drawn where its hand would lie.
            const HandLayout l = f.LayoutHand(2, 5);
            const QImage image = f.Surface().BackBuffer().Image();
            const QColor table = image.pixelColor(f.S(251) + 1, f.S(131) + 1);
            EXPECT_EQ(image.pixelColor(l.left + 3, l.top + 3), table);
        }
        return scoreSheets >= 3;
    });
    EXPECT_TRUE(checked);
    ASSERT_FALSE(trickSizes.empty());
    for (int n : trickSizes)
        EXPECT_EQ(n, 3);
}

// The human deals and trump is made in the first round: "Swap" with the turned card still
// on the table; the chosen card leaves and the turned card joins the hand.
TEST_F(EuchreTableTest, TheHumanDealerSwapsACardForTheTurnedCard)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    answerBid = [&](const QString& text) { return text == "Do you take it up?" ? IDYES : IDNO; };
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] { return f.m_passMode; });
    ASSERT_TRUE(f.m_passMode);
    EXPECT_EQ(f.m_dealer, 0);
    EXPECT_EQ(f.StatusMessage(), "Choose card to swap with flipped card.");
    EXPECT_TRUE(f.PassButton()->isVisible());
    EXPECT_EQ(f.PassButton()->text(), "Swap");
    EXPECT_FALSE(f.PassButton()->isEnabled());
    EXPECT_TRUE(m_table->TurnedUp());
    EXPECT_EQ(f.m_euchreDisplayTrump, Engine().GetTrump());
    // Saving is fine here: the table waits for the human.
    CBlockWriter out;
    EXPECT_TRUE(m_table->SaveGame(out));
    const CCard turned = Engine().GetTurnedCard();
    const CCard gone = Swap(2);
    EXPECT_FALSE(f.m_passMode);
    EXPECT_FALSE(m_table->TurnedUp());
    EXPECT_TRUE(Engine().IsPickedUp());
    const CPlayer* me = Engine().GetPlayer(0);
    EXPECT_FALSE(me->HasCard(gone));
    EXPECT_TRUE(me->HasCard(turned) || CardsOnTrick() > 0);
    EXPECT_EQ(me->GetCardCount() + (Engine().GetTrick()[0].IsValid() ? 1 : 0), 5);
}

TEST_F(EuchreTableTest, TheSecondRoundSuitIsNamedWithoutTheTurnedSuitAndNoSwap)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    int named = -1;
    nameTrump = [&](int excluded) {
        named = (excluded + 1) % 4;
        return named;
    };
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] { return !trumpAsked.empty() && f.m_pickMode; });
    ASSERT_FALSE(trumpAsked.empty());
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_EQ(trumpAsked.back(), Engine().GetTurnedCard().suit);
    EXPECT_EQ(Engine().GetMaker(), 0);
    EXPECT_EQ(Engine().GetTrump(), named);
    EXPECT_FALSE(Engine().IsPickedUp());
    EXPECT_FALSE(m_table->TurnedUp());
    EXPECT_EQ(f.m_euchreDisplayTrump, named);
    EXPECT_EQ(f.m_euchreDisplaySameColor, (named + 2) % 4);
    // After naming trump the question of going alone followed.
    ASSERT_FALSE(questions.empty());
    EXPECT_EQ(questions.back(), "Do you want to play alone?");
}

// Whenever the table waits for the player, the status bar says what is asked, never
// whom the table waited for last.
TEST_F(EuchreTableTest, WhileTheTableWaitsForThePlayerTheStatusSaysWhatIsAsked)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    std::vector<std::string> wrong;
    auto check = [&](const QString& expected) {
        if (f.StatusMessage() != expected)
            wrong.push_back(expected.toStdString() + " / " + f.StatusMessage().toStdString());
    };
    answerBid = [&](const QString& question) {
        check(question);
        return IDNO;
    };
    // Pass in the second round until the third time it comes, then name a suit.
    nameTrump = [&](int excluded) {
        check(QStringLiteral("Choose a suit or pass."));
        return trumpAsked.size() < 3 ? -1 : (excluded + 1) % 4;
    };
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] {
        if (f.m_pickMode)
            check(QStringLiteral("Select a card to play."));
        if (f.m_passMode)
            check(QStringLiteral("Choose card to swap with flipped card."));
        return trumpAsked.size() >= 3 && f.m_pickMode;
    });
    EXPECT_GE(trumpAsked.size(), 3u);
    EXPECT_FALSE(questions.empty());
    EXPECT_TRUE(wrong.empty()) << wrong.front();
}

// The click order: from the right-most card hearts, spades, diamonds, clubs, low to high,
// with both bowers after the ace of trump once it is made.
TEST_F(EuchreTableTest, HandOrderPutsTheBowersAtTheHeadOfTrump)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn([&] { return f.m_pickMode && Engine().GetPlayer(0)->GetCardCount() == 5; });
    ASSERT_TRUE(f.m_pickMode);
    const CPlayer* me = Engine().GetPlayer(0);
    const int trump = Engine().GetTrump();
    auto key = [&](CCard c) {
        // Left to right: clubs, diamonds, spades, hearts; trump led by its bowers.
        const int suit = Engine().EffectiveSuit(c);
        int order = 14 - c.rank;
        if (Engine().IsRightBower(c))
            order = -2;
        else if (Engine().IsLeftBower(c))
            order = -1;
        return suit * 20 + order;
    };
    std::vector<int> keys;
    for (int k = me->GetCardCount() - 1; k >= 0; --k)
        keys.push_back(key(m_table->HumanCardAt(k)));
    EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
    EXPECT_EQ(f.m_euchreDisplayTrump, trump);
    // Illegal cards are not playable and their clicks change nothing.
    for (int k = 0; k < me->GetCardCount(); ++k) {
        const bool legal = Engine().IsLegalPlay(0, m_table->HumanCardAt(k));
        EXPECT_EQ(m_table->IsEuchreCardPlayable(k), legal);
        if (!legal) {
            m_table->OnEuchreCardClick(k);
            EXPECT_EQ(me->GetCardCount(), 5);
            EXPECT_TRUE(f.m_pickMode);
        }
    }
    m_table->OnEuchreCardClick(7); // beyond the hand
    EXPECT_EQ(me->GetCardCount(), 5);
}

TEST_F(EuchreTableTest, TheTrickAreaShowsOnlyTheTurnedCardUntilPlayBegins)
{
    SetRules(1, 10000);
    CMainFrame& f = *m_frame;
    QColor atTurned, atLabel, table;
    answerBid = [&](const QString&) {
        const QImage image = f.Surface().BackBuffer().Image();
        atTurned = image.pixelColor(f.S(285) + f.Scale().cardW / 2, f.S(155) + 5);
        atLabel = image.pixelColor(f.S(330) + 6, f.S(182) + f.Scale().cardH + 6);
        table = image.pixelColor(f.S(251) + 1, f.S(131) + 1);
        return IDNO;
    };
    f.OnCommand(ID_NEW_EUCHRE);
    ASSERT_TRUE(atTurned.isValid());
    EXPECT_NE(atTurned, table);
    EXPECT_EQ(atLabel, table); // no trump sign yet
    f.TableWidget()->grab().save(QDir::tempPath() + "/euchre_table.png");
}

// Once play begins the trump suit shows as its symbol, scaled with the table, in the suit's
// colour on a white ground beside "Trump:", at every display size.
TEST_F(EuchreTableTest, TheTrumpSymbolIsDrawnAtItsScaledSizeBesideTheLabel)
{
    for (const int width : {640, 1024}) {
        SCOPED_TRACE(width);
        MakeFrame(width);
        SetRules(1, 10000);
        CMainFrame& f = *m_frame;
        answerBid = [](const QString& q) {
            return q == "Do you want to play alone?" ? IDNO : IDYES;
        };
        f.OnCommand(ID_NEW_EUCHRE);
        PlayOn([&] { return f.m_pickMode && Engine().GetTrump() >= 0; });
        ASSERT_TRUE(f.m_pickMode);
        const bool red = Engine().GetTrump() == kHearts || Engine().GetTrump() == kDiamonds;
        // The table's colours are the palette's nearest: judge ink and ground by their look.
        auto isInk = [red](QColor c) {
            return red ? c.red() > 200 && c.green() < 80 : c.lightness() < 60;
        };
        const QImage image = f.Surface().BackBuffer().Image();
        const QColor table = image.pixelColor(f.S(251) + 1, f.S(131) + 1);
        const int size = f.S(12);
        const int top = f.S(182) + f.Scale().cardH;
        // The ground: the light pixels of the symbol's rows right of the label's start.
        QRect ground;
        for (int y = top - 2; y < top + size + 2; ++y)
            for (int x = f.S(280); x < f.S(319) + f.Scale().cardW; ++x)
                if (image.pixelColor(x, y).lightness() > 180)
                    ground |= QRect(x, y, 1, 1);
        ASSERT_GE(ground.width(), size);
        EXPECT_GE(ground.left(), f.S(330) - 2);
        QRect inked;
        for (int y = ground.top(); y <= ground.bottom(); ++y)
            for (int x = ground.left(); x <= ground.right(); ++x)
                if (isInk(image.pixelColor(x, y)))
                    inked |= QRect(x, y, 1, 1);
        EXPECT_GE(inked.width(), size * 2 / 3);
        EXPECT_GE(inked.height(), size * 2 / 3);
        EXPECT_LE(inked.height(), size);
        // Felt, not the label's ink, just left of the ground.
        for (int y = ground.top(); y <= ground.bottom(); ++y)
            EXPECT_EQ(image.pixelColor(ground.left() - 2, y), table) << y;
        if (const char* dir = std::getenv("VANTRELL_SCREENSHOTS"))
            f.TableWidget()->grab().save(QString::fromLocal8Bit(dir) +
                                         QStringLiteral("/euchre_%1.png").arg(width));
        m_table->EndGame();
    }
}

} // namespace

namespace {

// Each phrase says what just happened: the kind of a first-round bid by the bidder's
// seat, the suit named in the second, the bower that took a trick.
TEST_F(EuchreTableTest, BalloonPhrasesFollowTheBidsAndTheWinningCards)
{
    SetRules(1, 10);
    CMainFrame& f = *m_frame;
    int bids = 0, trumps = 0, tricks = 0;
    m_table->Ui().say = [&](int seat, int, int event, int picture, bool) {
        CEuchreEngine& e = Engine();
        switch (event) {
        case PHRASE_ORDER_UP:
        case PHRASE_TAKE_UP:
        case PHRASE_ASSIST: {
            ++bids;
            EXPECT_EQ(e.GetMaker(), seat);
            const EuchreFirstRoundBid kind = EuchreFirstRoundBidKind(e, seat);
            EXPECT_EQ(event, kind == EuchreFirstRoundBid::kTakeUp   ? PHRASE_TAKE_UP
                             : kind == EuchreFirstRoundBid::kAssist ? PHRASE_ASSIST
                                                                    : PHRASE_ORDER_UP);
            EXPECT_EQ(picture, 3);
            break;
        }
        case PHRASE_TRUMP_CLUBS:
        case PHRASE_TRUMP_DIAMONDS:
        case PHRASE_TRUMP_SPADES:
        case PHRASE_TRUMP_HEARTS: {
            ++trumps;
            EXPECT_EQ(e.GetMaker(), seat);
            const int named[4] = {PHRASE_TRUMP_CLUBS, PHRASE_TRUMP_DIAMONDS, PHRASE_TRUMP_SPADES,
                                  PHRASE_TRUMP_HEARTS};
            EXPECT_EQ(event, named[e.GetTrump()]);
            break;
        }
        case PHRASE_PASS:
            EXPECT_NE(e.GetMaker(), seat);
            break;
        case PHRASE_RIGHT_BOWER:
        case PHRASE_LEFT_BOWER:
        case PHRASE_TRICK_WON: {
            ++tricks;
            const CCard won = e.GetTrick()[seat];
            EXPECT_EQ(event == PHRASE_RIGHT_BOWER, e.IsRightBower(won));
            EXPECT_EQ(event == PHRASE_LEFT_BOWER, e.IsLeftBower(won));
            EXPECT_EQ(picture, 0);
            break;
        }
        case PHRASE_GO_ALONE:
            EXPECT_TRUE(e.IsAlone());
            EXPECT_EQ(e.GetMaker(), seat);
            break;
        default:
            ADD_FAILURE() << "phrase " << event;
        }
    };
    f.OnCommand(ID_NEW_EUCHRE);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_GT(bids + trumps, 0);
    EXPECT_GT(tricks, 0);
}

} // namespace
