#include <QElapsedTimer>
#include <cstdio>

#include "gfx/FlightPlan.h"

#include "hearts_table_fixture.h"

using namespace vantrell_test;

namespace {

int TotalCards(CHeartsEngine& e)
{
    int n = 0;
    for (int s = 0; s < 4; ++s)
        n += e.GetPlayer(s)->GetCardCount();
    return n;
}

TEST_F(HeartsTableTest, TitleScreenStartsAGameThatDealsAndAsksForThePass)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    ASSERT_EQ(f.GameKind(), kGameHearts);
    EXPECT_EQ(f.windowTitle(), "Vantrell - Hearts");
    EXPECT_EQ(f.DealerText(), "Dealer: " + QString::fromStdString(f.m_localPlayer.name));
    EXPECT_TRUE(f.m_passMode);
    EXPECT_EQ(f.StatusMessage(), "Choose 3 cards to pass left.");
    EXPECT_TRUE(f.PassButton()->isVisible());
    EXPECT_FALSE(f.PassButton()->isEnabled());
    EXPECT_EQ(m_table->Engine().GetPlayer(0)->GetCardCount(), 13);
    // The computers have passed already; their cards wait with their targets.
    for (int s = 1; s < 4; ++s) {
        EXPECT_EQ(m_table->Engine().GetPlayer(s)->GetPassedCount(), 3);
        EXPECT_EQ(m_table->Engine().GetPlayer(s)->GetCardCount(), 10);
    }
    EXPECT_EQ(m_table->Engine().GetPlayer(1)->GetCharacter(), 3);
}

TEST_F(HeartsTableTest, CancelledOpponentSelectionLeavesTheTitleScreen)
{
    m_table->Ui().chooseOpponents = [](int, int*) { return false; };
    m_frame->OnCommand(ID_NEW_HEARTS);
    EXPECT_EQ(m_frame->GameKind(), 0);
    EXPECT_EQ(m_frame->StatusMessage(), "");
}

TEST_F(HeartsTableTest, WholeGameEndsWithARecordForEverySeatAndTheTitleScreen)
{
    SetRules(1, 100);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    QElapsedTimer timer;
    timer.start();
    PlayOn();
    const qint64 ms = timer.elapsed();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_EQ(f.windowTitle(), "Vantrell");
    ASSERT_EQ(records.size(), 4u);
    int wins = 0;
    for (auto [id, won] : records)
        wins += won ? 1 : 0;
    EXPECT_EQ(wins, 1);
    EXPECT_EQ(records[0].first, f.m_localPlayer.playerId);
    EXPECT_EQ(records[1].first, 3);
    ASSERT_FALSE(messages.empty());
    EXPECT_TRUE(messages.back().endsWith(" won the game."));
    EXPECT_GE(scoreSheets, 1);
    EXPECT_EQ(notices, 13 * scoreSheets);
    EXPECT_EQ(recordsShown, 1);
    EXPECT_EQ(humanWon, records[0].second);
    std::printf("[ time ] whole game of %d hands: %lld ms\n", scoreSheets,
                static_cast<long long>(ms));
}

TEST_F(HeartsTableTest, PlayAgainStartsOverWithTotalsResetAndTheNextDealer)
{
    SetRules(3, 1);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    int endDealer = -1;
    m_table->Ui().record = [&](int id, bool won) {
        records.push_back({id, won});
        if (records.size() == 4)
            endDealer = f.m_dealer;
    };
    f.OnCommand(ID_NEW_HEARTS);
    int dealerSeen = -1;
    PlayOn([&] {
        if (records.size() == 4 && dealerSeen < 0) {
            dealerSeen = f.m_dealer;
            int hand[4], totals[4];
            m_table->Engine().GetScores(hand, totals);
            EXPECT_EQ(totals[0] + totals[1] + totals[2] + totals[3], 0);
        }
        return false;
    });
    EXPECT_EQ(dealerSeen, (endDealer + 1) % 4);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(f.GameKind(), 0);
}

// The passes of each option over five hands, and the cards the human passed end with the
// target while the three it received came from the right giver.
TEST_F(HeartsTableTest, PassingGoesInEveryDirectionOfTheCycle)
{
    struct Case
    {
        int options;
        std::vector<int> directions;
    } cases[] = {
        {0, {1, 1, 1, 1, 1}},
        {1, {1, 3, 2, 1, 3}},
        {2, {1, 3, 2, 4, 1}},
        {3, {4, 4, 4, 4, 4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        SetRules(c.options, 10000);
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_HEARTS);
        std::vector<int> seen;
        while (seen.size() < c.directions.size() && f.GameKind() == kGameHearts) {
            seen.push_back(m_table->PassDirection());
            const int hands = scoreSheets;
            if (f.m_passMode) {
                const int target = HeartsPassTarget(0, m_table->PassDirection());
                int giver = 1;
                while (HeartsPassTarget(giver, m_table->PassDirection()) != 0)
                    ++giver;
                const CCard fromGiver[3] = {
                    m_table->Engine().GetPlayer(giver)->GetPassedCards()[0],
                    m_table->Engine().GetPlayer(giver)->GetPassedCards()[1],
                    m_table->Engine().GetPlayer(giver)->GetPassedCards()[2]};
                // Checked when the passes are in, before any card is played.
                std::vector<bool> targetHolds, humanHolds;
                m_table->Ui().showPassedCards = [&](const CCard* cards) {
                    received.assign(cards, cards + 3);
                    for (int i = 0; i < 52; ++i) {
                        targetHolds.push_back(
                            m_table->Engine().GetPlayer(target)->HasCard(CCard::FromIndex(i)));
                        humanHolds.push_back(
                            m_table->Engine().GetPlayer(0)->HasCard(CCard::FromIndex(i)));
                    }
                };
                const std::vector<CCard> passed = PassCards();
                ASSERT_EQ(targetHolds.size(), 52u);
                for (const CCard& card : passed) {
                    EXPECT_TRUE(targetHolds[static_cast<size_t>(card.Index())]);
                    EXPECT_FALSE(humanHolds[static_cast<size_t>(card.Index())]);
                }
                ASSERT_EQ(received.size(), 3u);
                for (int i = 0; i < 3; ++i) {
                    EXPECT_EQ(received[static_cast<size_t>(i)], fromGiver[i]);
                    EXPECT_TRUE(humanHolds[static_cast<size_t>(fromGiver[i].Index())]);
                }
            }
            PlayOn([&] { return scoreSheets > hands; });
        }
        EXPECT_EQ(seen, c.directions);
        m_table->Ui().showPassedCards = [this](const CCard* cards) {
            received.assign(cards, cards + 3);
        };
        m_table->EndGame();
        EXPECT_EQ(f.GameKind(), 0);
    }
}

TEST_F(HeartsTableTest, DeuceLeadWithoutPassGivesTheFirstLeadToTheTwoOfClubs)
{
    SetRules(3);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    // The first lead is down; the two of clubs is on the trick from whoever held it.
    const CCard* trick = m_table->Engine().GetTrick();
    const int leader = m_table->Engine().GetLeader();
    EXPECT_TRUE(f.m_pickMode);
    if (leader == 0) {
        // The human holds it: it is the only card to click.
        EXPECT_TRUE(m_table->Engine().GetPlayer(0)->HasCard(CHeartsEngine::kTwoOfClubs));
        for (int k = 0; k < 13; ++k)
            EXPECT_EQ(m_table->IsHeartsCardPlayable(k),
                      m_table->HumanCardAt(k) == CHeartsEngine::kTwoOfClubs);
    } else {
        EXPECT_EQ(trick[leader], CHeartsEngine::kTwoOfClubs);
        EXPECT_FALSE(m_table->Engine().GetPlayer(leader)->HasCard(CHeartsEngine::kTwoOfClubs));
    }
}

// The rule as the dialog shows it: off lets a leader open hearts before they are broken.
TEST_F(HeartsTableTest, HeartsBrokenRuleFollowsTheStoredOption)
{
    for (int rule : {0, 1}) {
        SCOPED_TRACE(rule);
        SetRules(3);
        WriteRegDword(kHeartsKey, "DeuceLead", 0);
        WriteRegDword(kHeartsKey, "HeartsBrokenBeforeLed", static_cast<uint32_t>(rule));
        CMainFrame& f = *m_frame;
        f.OnCommand(ID_NEW_HEARTS);
        // Play on to the human's first lead of a later trick with a heart still held.
        PlayOn([&] {
            const CPlayer* me = m_table->Engine().GetPlayer(0);
            return f.m_pickMode && m_table->Engine().GetLeader() == 0 &&
                   !m_table->Engine().IsFirstTrick() && !m_table->Engine().IsHeartsBroken() &&
                   me->CountInSuit(kHearts) > 0 && me->CountInSuit(kHearts) < me->GetCardCount();
        });
        if (f.GameKind() != kGameHearts)
            continue; // no such lead came up in this game
        int k = 0;
        while (m_table->HumanCardAt(k).suit != kHearts)
            ++k;
        EXPECT_EQ(m_table->IsHeartsCardPlayable(k), rule == 0);
        m_table->EndGame();
    }
}

TEST_F(HeartsTableTest, IllegalClicksAndClicksOutsideTheTurnAreIgnored)
{
    SetRules(3);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    ASSERT_TRUE(f.m_pickMode);
    const int count = m_table->Engine().GetPlayer(0)->GetCardCount();
    for (int k = 0; k < count; ++k)
        if (!m_table->Engine().IsLegalPlay(0, m_table->HumanCardAt(k))) {
            m_table->OnHeartsCardClick(k);
            EXPECT_EQ(m_table->Engine().GetPlayer(0)->GetCardCount(), count);
            EXPECT_TRUE(f.m_pickMode);
        }
    m_table->OnHeartsCardClick(count); // beyond the hand
    EXPECT_FALSE(m_table->IsHeartsCardPlayable(count));
    EXPECT_EQ(m_table->Engine().GetPlayer(0)->GetCardCount(), count);
}

TEST_F(HeartsTableTest, QuitAfterPointsEndsTheHandOnceAllPointsAreGone)
{
    SetRules(3);
    WriteRegDword(kHeartsKey, "QuitAfterPoints", 1);
    CMainFrame& f = *m_frame;
    bool checked = false;
    onScoreSheet = [&] {
        EXPECT_TRUE(m_table->HandsFaceUp());
        int hand[4], totals[4];
        m_table->Engine().GetScores(hand, totals);
        if (TotalCards(m_table->Engine()) > 0) {
            EXPECT_TRUE(m_table->Engine().AllPointsTaken());
            checked = true;
        }
    };
    f.OnCommand(ID_NEW_HEARTS);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    EXPECT_TRUE(checked); // some hand of the game ended early
}

// The coordinator takes only the pass and card it waits for, from the right seat, held and
// legal; a lost seat is played by the computer from where it stood.
TEST_F(HeartsTableTest, CoordinatorValidatesRemoteMovesAndTakesOverALostSeat)
{
    SetRules(0, 100);
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[2] = true;
    f.m_seats[2] = SeatRecord{"Guest", 20, 5};
    f.OnCommand(ID_NEW_HEARTS);
    ASSERT_EQ(f.GameKind(), kGameHearts);
    CHeartsEngine& e = m_table->Engine();
    EXPECT_EQ(e.GetPlayer(2)->GetName(), "Guest");
    EXPECT_TRUE(f.m_waitRemotePass);
    PassCards();
    EXPECT_EQ(m_table->PassesIn(), 3); // three computers... two and the human; one awaited
    // Not held by seat 2, a repeated card, and the wrong seat: all dropped.
    CCard notHeld[3], repeated[3], good[3];
    int n = 0;
    for (int i = 0; i < 52 && n < 3; ++i)
        if (!e.GetPlayer(2)->HasCard(CCard::FromIndex(i)))
            notHeld[n++] = CCard::FromIndex(i);
    n = 0;
    for (int i = 0; i < 52 && n < 3; ++i)
        if (e.GetPlayer(2)->HasCard(CCard::FromIndex(i)))
            good[n++] = CCard::FromIndex(i);
    repeated[0] = repeated[1] = good[0];
    repeated[2] = good[1];
    f.OnRemotePass(2, notHeld);
    f.OnRemotePass(2, repeated);
    f.OnRemotePass(3, good);
    QCoreApplication::processEvents();
    EXPECT_EQ(m_table->PassesIn(), 3);
    EXPECT_TRUE(f.m_waitRemotePass);
    f.OnRemotePass(2, good);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePass);
    EXPECT_EQ(received.size(), 3u);

    // Play to the first time seat 2 must play; test the card checks there.
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 2);
    CCard legal[13], illegal = kEmptyCard;
    const int legalCount = e.GetLegalCards(2, legal);
    for (int i = 0; i < 52; ++i)
        if (e.GetPlayer(2)->HasCard(CCard::FromIndex(i)) && !e.IsLegalPlay(2, CCard::FromIndex(i)))
            illegal = CCard::FromIndex(i);
    ASSERT_GT(legalCount, 0);
    const int held = e.GetPlayer(2)->GetCardCount();
    if (illegal.IsValid())
        f.OnRemoteCard(2, illegal);
    f.OnRemoteCard(1, legal[0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetPlayer(2)->GetCardCount(), held);
    EXPECT_TRUE(f.m_waitRemotePlay);
    f.OnRemoteCard(2, legal[0]);
    QCoreApplication::processEvents();
    EXPECT_EQ(e.GetPlayer(2)->GetCardCount(), held - 1);

    // The next time it is seat 2's turn its link is cut: the computer plays on for it.
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(2);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePlay);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 3u);
    f.m_coordinator = false;
    f.m_remoteSeat[2] = false;
}

TEST_F(HeartsTableTest, ALostSeatWhosePassIsAwaitedPassesThroughTheComputer)
{
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[3] = true;
    f.m_seats[3] = SeatRecord{"Guest", 21, 6};
    f.OnCommand(ID_NEW_HEARTS);
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(3);
    QCoreApplication::processEvents();
    EXPECT_TRUE(f.m_passMode); // the human has not passed yet
    EXPECT_EQ(m_table->PassesIn(), 3);
    PassCards();
    EXPECT_FALSE(f.m_waitRemotePass);
    EXPECT_TRUE(f.m_pickMode || f.m_currentSeat != 0);
    m_table->EndGame();
    f.m_coordinator = false;
    f.m_remoteSeat[3] = false;
}

// A move that comes while a notice is up is held; it never enters the flow inside it.
TEST_F(HeartsTableTest, RemoteMovesDuringANoticeWaitUntilTheFlowIsBack)
{
    SetRules(3);
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[1] = true;
    f.m_seats[1] = SeatRecord{"Guest", 20, 5};
    int before = -1, during = -1;
    onNotice = [&](const QString&) {
        if (before >= 0)
            return;
        const CPlayer* guest = m_table->Engine().GetPlayer(1);
        before = guest->GetCardCount();
        for (int i = 0; i < 52; ++i)
            if (guest->HasCard(CCard::FromIndex(i))) {
                f.OnRemoteCard(1, CCard::FromIndex(i));
                break;
            }
        QCoreApplication::processEvents();
        during = guest->GetCardCount();
    };
    f.OnCommand(ID_NEW_HEARTS);
    for (int i = 0; i < 2000 && before < 0 && f.GameKind() == kGameHearts; ++i) {
        if (f.m_waitRemotePlay) {
            CCard legal[13];
            ASSERT_GT(m_table->Engine().GetLegalCards(1, legal), 0);
            f.OnRemoteCard(1, legal[0]);
        }
        PlayOn([&] { return f.m_waitRemotePlay || before >= 0; });
    }
    ASSERT_GE(before, 0);
    EXPECT_EQ(during, before);
    // The flow goes on afterwards and the table stays whole.
    int total = 0;
    for (int s = 0; s < 4; ++s)
        total += m_table->Engine().GetPlayer(s)->GetCardCount();
    EXPECT_EQ(total % 4 == 0 || f.m_trickCount != 0, true);
    m_table->EndGame();
    f.m_coordinator = false;
    f.m_remoteSeat[1] = false;
}

TEST_F(HeartsTableTest, DrawnTableShowsTheHandsTheTrickAndThePanels)
{
    SetRules(3);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_HEARTS);
    f.TableWidget()->grab().save(QDir::tempPath() + "/hearts_table.png");
    // The back buffer itself: the balloons over the table are windows of their own.
    const QImage image = f.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
    // The trick area is a light box inside a dark border, on the table's colour.
    const QColor inside = image.pixelColor(f.S(241) + 5, f.S(131) + 3);
    const QColor border = image.pixelColor(f.S(241), f.S(131));
    const QColor table = image.pixelColor(f.S(241) - 5, f.S(131) - 5);
    EXPECT_GT(inside.lightness(), 150);
    EXPECT_LT(border.lightness(), 40);
    EXPECT_NE(inside, table);
    EXPECT_EQ(image.pixelColor(f.S(300), f.S(132)), inside);
}

} // namespace

namespace {

// A flight from the left seat's hand to its trick spot keeps the pace of each rate.
TEST_F(HeartsTableTest, CardFlightKeepsThePaceOfEachAnimationRate)
{
    CMainFrame& f = *m_frame;
    SetRules(3);
    f.OnCommand(ID_NEW_HEARTS);
    SetInstantWaits(false);
    const HandLayout from = f.LayoutHand(1, 13);
    const double x0 = from.right - f.Scale().cardW, y0 = from.bottom - f.Scale().cardH;
    for (int rate : {1, 2, 3}) {
        f.m_animationRate = rate;
        const FlightPace pace = FlightPaceForRate(rate);
        const FlightPlan plan = PlanFlight(x0, y0, f.S(255), f.S(165), pace.step);
        QElapsedTimer timer;
        timer.start();
        EXPECT_TRUE(f.AnimateCardFace(x0, y0, f.S(255), f.S(165), CCard(kSpades, kQueen), false));
        const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        EXPECT_GE(ms, plan.frames * pace.frameMs * 0.9);
        std::printf("[ flight ] rate %d: %d frames in %.1f ms, %.0f frames/s\n", rate, plan.frames,
                    ms, plan.frames * 1000.0 / ms);
    }
    SetInstantWaits(true);
}

} // namespace
