/*
 * Plays Whist on the real table through the frame's commands, card clicks and remote cards, with
 * the fixture answering every dialog at once and recording what was asked, shown and said. A new
 * game deals and runs the computer seats inside the command itself, so rules, flags and hooks must
 * be set before it; afterwards PlayOn clicks legal cards or pumps events until a condition holds
 * or the game ends. The tests cover the choice of characters, scoring and records over whole
 * games, ignored clicks, a coordinator with guests, and the drawn trump symbol. Seat 0 is the
 * human throughout, and seats 0 and 2 are partners in team play.
 */
#include <QElapsedTimer>
#include <cstdio>

#include "characters/Phrases.h"
#include "whist_table_fixture.h"

using namespace vantrell_test;

namespace {

// Picks the trump announcements out of the recorded phrases, which hold everything the seats say.
bool IsTrumpPhrase(int event)
{
    return event == PHRASE_TRUMP_CLUBS || event == PHRASE_TRUMP_DIAMONDS ||
           event == PHRASE_TRUMP_SPADES || event == PHRASE_TRUMP_HEARTS;
}

// The array order has to follow the suit numbering, so suit 2 gives the spades phrase. The suit
// must be 0 to 3; a hand without trump has no entry.
int TrumpPhraseOf(int suit)
{
    const int bySuit[4] = {PHRASE_TRUMP_CLUBS, PHRASE_TRUMP_DIAMONDS, PHRASE_TRUMP_SPADES,
                           PHRASE_TRUMP_HEARTS};
    return bySuit[suit];
}

// The fixture hands out characters from 3 upwards: the partner question gets 3, and the opponents
// question, told to exclude 3, gets 4 and 5. These go to seats 1 and 3, either side of the human,
// while the partner takes seat 2.
TEST_F(WhistTableTest, TeamGameAsksForAPartnerThenTwoOtherOpponentsAndShowsTheTrumpCard)
{
    SetRules(1);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_WHIST);
    ASSERT_EQ(f.GameKind(), kGameWhist);
    EXPECT_EQ(f.windowTitle(), "Vantrell - Whist");
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_EQ(questions[0].title, "Choose a partner");
    EXPECT_EQ(questions[0].count, 1);
    EXPECT_EQ(questions[0].excluded, -1);
    EXPECT_EQ(questions[1].title, "Choose your 2 opponents");
    EXPECT_EQ(questions[1].count, 2);
    EXPECT_EQ(questions[1].excluded, 3);
    CWhistEngine& e = m_table->Engine();
    EXPECT_EQ(e.GetPlayer(2)->GetCharacter(), 3); // the partner sits across
    EXPECT_EQ(e.GetPlayer(1)->GetCharacter(), 4);
    EXPECT_EQ(e.GetPlayer(3)->GetCharacter(), 5);
    EXPECT_EQ(e.GetTeamPlay(), 1);
    EXPECT_EQ(e.GetWinningScore(), 7);
    EXPECT_EQ(f.DealerText(), "Dealer: " + QString::fromStdString(f.m_localPlayer.name));

    // The human dealt: the trump card is its own last card, shown without a phrase.
    ASSERT_EQ(trumpCards.size(), 1u);
    EXPECT_EQ(trumpCards[0].suit, e.GetTrump());
    EXPECT_EQ(m_table->TrumpCard(), trumpCards[0]);
    for (auto [seat, event] : said)
        EXPECT_FALSE(IsTrumpPhrase(event));
    // Seat 1 led, and the play came round to the human.
    EXPECT_TRUE(f.m_pickMode);
    EXPECT_EQ(f.m_currentSeat, 0);
    EXPECT_EQ(e.GetLeader(), 1);
    // Seats 1, 2 and 3 have played by now, since the lead falls to the seat after the dealer and
    // the human dealt.
    EXPECT_EQ(f.m_trickCount, 3);
    EXPECT_EQ(f.StatusMessage(), "Select a card to play.");
    // The trump card is still in the dealer's hand unless it was played already.
    EXPECT_TRUE(e.GetPlayer(0)->HasCard(trumpCards[0]));
}

TEST_F(WhistTableTest, SoloGameAsksForThreeOpponentsAndCancelLeavesTheTitleScreen)
{
    SetRules(0);
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_WHIST);
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_EQ(questions[0].title, "Choose your 3 opponents");
    EXPECT_EQ(questions[0].count, 3);
    EXPECT_EQ(m_table->Engine().GetTeamPlay(), 0);
    m_table->EndGame();

    // Both modes are tried because the first question differs: cancelling meets the partner
    // question in team play and the opponents question in solo play.
    for (int team : {1, 0}) {
        SCOPED_TRACE(team);
        SetRules(team);
        cancelCharacters = true;
        f.OnCommand(ID_NEW_WHIST);
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(f.StatusMessage(), "");
        EXPECT_TRUE(f.TitleImagesLoaded());
    }
}

// Whole games alone, team and solo: every hand's trump card from its dealer, the first
// lead after the dealer, tricks announced with the status line empty, the score as the
// tricks say, and a record for every seat at the end.
TEST_F(WhistTableTest, WholeGamesPlayedAloneEndWithARecordForEverySeat)
{
    for (int team : {1, 0}) {
        SCOPED_TRACE(team);
        SetRules(team, team ? 7 : 3);
        // Both games run in one fixture, so whatever the first one recorded must be cleared before
        // the second is counted.
        records.clear();
        messages.clear();
        said.clear();
        trumpCards.clear();
        dealersAtTrump.clear();
        scoreSheets = notices = 0;
        CMainFrame& f = *m_frame;
        CWhistEngine& e = m_table->Engine();
        std::vector<int> trumps;
        // This replaces the fixture's own hook, so it has to record the card and the dealer
        // itself. It runs before any card is played, which is why the dealer must still hold 13
        // cards, the shown one included. With dealer 3 the lead wraps round to seat 0.
        m_table->Ui().showTrumpCard = [&](CCard card) {
            trumpCards.push_back(card);
            dealersAtTrump.push_back(f.m_dealer);
            trumps.push_back(e.GetTrump());
            EXPECT_EQ(card.suit, e.GetTrump());
            EXPECT_TRUE(e.GetPlayer(f.m_dealer)->HasCard(card));
            EXPECT_EQ(e.GetPlayer(f.m_dealer)->GetCardCount(), 13);
            EXPECT_EQ(f.m_leader, (f.m_dealer + 1) % 4);
            EXPECT_EQ(f.m_currentSeat, f.m_leader);
        };
        onNotice = [&](const QString& text) {
            EXPECT_TRUE(text.endsWith(" won the trick."));
            EXPECT_EQ(f.StatusMessage(), "");
        };
        // Totals as of the previous hand, starting from zero for each game, so every score sheet
        // can be checked as the old total plus this hand's points.
        int lastTotals[4] = {0, 0, 0, 0};
        onScoreSheet = [&] {
            EXPECT_TRUE(m_table->HandOver());
            int hand[4], totals[4];
            e.GetScores(hand, totals);
            int tricks[4], sum = 0;
            for (int s = 0; s < 4; ++s)
                sum += tricks[s] = e.GetTricks(s);
            EXPECT_EQ(sum, 13);
            if (team) {
                // The side with more tricks scores those beyond six and the other side nothing.
                // Tricks of 4, 2, 5 and 2 give a = 9 and b = 4, so side 0 gets 3 and side 1 gets
                // 0. Thirteen is odd, so the sides cannot tie.
                const int a = tricks[0] + tricks[2], b = tricks[1] + tricks[3];
                EXPECT_EQ(hand[a > b ? 0 : 1], std::max(a, b) - 6);
                EXPECT_EQ(hand[a > b ? 1 : 0], 0);
            } else {
                // In solo play each seat scores its tricks beyond three: 5, 3, 4 and 1 tricks give
                // 2, 0, 1 and 0 points.
                for (int s = 0; s < 4; ++s)
                    EXPECT_EQ(hand[s], std::max(0, tricks[s] - 3));
            }
            for (int s = 0; s < 4; ++s) {
                EXPECT_EQ(totals[s], lastTotals[s] + hand[s]);
                lastTotals[s] = totals[s];
            }
        };
        QElapsedTimer timer;
        timer.start();
        f.OnCommand(ID_NEW_WHIST);
        PlayOn();
        const qint64 ms = timer.elapsed();
        EXPECT_EQ(f.GameKind(), 0);
        EXPECT_EQ(f.windowTitle(), "Vantrell");
        EXPECT_FALSE(m_table->HandOver());
        ASSERT_EQ(records.size(), 4u);
        int wins = 0;
        for (auto [id, won] : records)
            wins += won ? 1 : 0;
        // Partners win together, so a team game marks two seats as winners and a solo game one.
        EXPECT_EQ(wins, team ? 2 : 1);
        if (team) {
            EXPECT_EQ(records[0].second, records[2].second);
            EXPECT_NE(records[0].second, records[1].second);
        }
        EXPECT_EQ(records[0].first, f.m_localPlayer.playerId);
        EXPECT_EQ(humanWon, records[0].second);
        ASSERT_FALSE(messages.empty());
        EXPECT_TRUE(messages.back().endsWith(" won the game."));
        EXPECT_EQ(messages.back().contains(" and "), team == 1);
        // This counter is not cleared between the two games, so it reads 1 after the team game,
        // which runs first, and 2 after the solo game.
        EXPECT_EQ(recordsShown, team ? 1 : 2);
        EXPECT_GE(scoreSheets, 1);
        // One notice for each of a hand's 13 tricks and one score sheet a hand: four hands make 52
        // notices.
        EXPECT_EQ(notices, 13 * scoreSheets);
        // One trump card a hand, the dealer moving on each time; the dealer says its
        // trump unless the human dealt; no one speaks for the human's tricks.
        ASSERT_EQ(static_cast<int>(trumpCards.size()), scoreSheets);
        std::vector<std::pair<int, int>> trumpSaid;
        // Builds the announcements that should have been heard, in order. The deal passes 0, 1, 2,
        // 3 and back to 0, and hands dealt by seat 0 add nothing, so five hands yield three
        // phrases, from seats 1, 2 and 3.
        for (size_t i = 0; i < dealersAtTrump.size(); ++i) {
            EXPECT_EQ(dealersAtTrump[i], static_cast<int>(i % 4));
            if (dealersAtTrump[i] != 0)
                trumpSaid.push_back({dealersAtTrump[i], TrumpPhraseOf(trumps[i])});
        }
        std::vector<std::pair<int, int>> trumpHeard;
        for (auto [seat, event] : said) {
            if (IsTrumpPhrase(event))
                trumpHeard.push_back({seat, event});
            if (event == PHRASE_TRICK_WON) {
                EXPECT_NE(seat, 0);
            }
        }
        EXPECT_EQ(trumpHeard, trumpSaid);
        // The time is printed for information; no limit is checked.
        std::printf("[ time ] whole %s game of %d hands: %lld ms\n", team ? "team" : "solo",
                    scoreSheets, static_cast<long long>(ms));
    }
}

TEST_F(WhistTableTest, PlayAgainStartsOverWithTotalsResetAndTheNextDealer)
{
    // The winning side takes at least 7 of 13 tricks and so scores at least 1 a hand, which makes
    // a target of 1 end each game after a single hand.
    SetRules(1, 1);
    playAgain = 1;
    CMainFrame& f = *m_frame;
    int endDealer = -1;
    m_table->Ui().record = [&](int id, bool won) {
        records.push_back({id, won});
        // The fourth record completes the first game. The dealer is noted at that moment, before
        // the next game moves the deal on.
        if (records.size() == 4)
            endDealer = f.m_dealer;
    };
    bool checked = false;
    m_table->Ui().showTrumpCard = [&](CCard) {
        // Four records mean that the first game is over and the second has none yet, so this skips
        // the opening deal and checks the first deal of the new game.
        if (records.size() == 4 && !checked) {
            checked = true;
            EXPECT_EQ(f.m_dealer, (endDealer + 1) % 4);
            for (int s = 0; s < 4; ++s)
                EXPECT_EQ(m_table->Engine().GetTotal(s), 0);
        }
    };
    f.OnCommand(ID_NEW_WHIST);
    PlayOn();
    // The checks inside the hook prove nothing if it never reached them, so this makes sure that
    // the second game was dealt.
    EXPECT_TRUE(checked);
    EXPECT_EQ(records.size(), 8u);
    EXPECT_EQ(f.GameKind(), 0);
}

TEST_F(WhistTableTest, ClicksOffTheLedSuitOutsideTheTurnOrBeyondTheHandAreIgnored)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_WHIST);
    CWhistEngine& e = m_table->Engine();
    // Play on to a follow where the human holds the led suit and something else.
    PlayOn([&] {
        // The led suit is negative while no card has been led, and then every card may be played.
        // The condition waits for a trick where the human holds some cards of the led suit but not
        // only those, so that both legal and refused clicks exist.
        const int led = e.GetLedSuit();
        const CPlayer* me = e.GetPlayer(0);
        return f.m_pickMode && led >= 0 && me->CountInSuit(led) > 0 &&
               me->CountInSuit(led) < me->GetCardCount();
    });
    ASSERT_TRUE(f.m_pickMode);
    const int count = e.GetPlayer(0)->GetCardCount();
    int refused = 0;
    for (int k = 0; k < count; ++k) {
        // Holding the led suit obliges the human to follow it, so here a card is playable exactly
        // when its suit matches.
        const bool legal = m_table->HumanCardAt(k).suit == e.GetLedSuit();
        EXPECT_EQ(m_table->IsWhistCardPlayable(k), legal);
        if (!legal) {
            ClickCard(k);
            ++refused;
            EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), count);
            EXPECT_TRUE(f.m_pickMode);
        }
    }
    EXPECT_GT(refused, 0);
    // Valid positions run from 0 to count - 1, so count is the first one past the hand; clicking
    // it must do nothing.
    m_table->OnWhistCardClick(count);
    EXPECT_FALSE(m_table->IsWhistCardPlayable(count));
    EXPECT_FALSE(m_table->IsWhistCardPlayable(-1));
    // Outside pick mode nothing is playable.
    f.m_pickMode = false;
    EXPECT_FALSE(m_table->IsWhistCardPlayable(0));
    f.m_pickMode = true;
    EXPECT_EQ(e.GetPlayer(0)->GetCardCount(), count);
}

// Who the coordinator chooses characters for, and where they sit.
TEST_F(WhistTableTest, CoordinatorChoosesCharactersOnlyForTheSeatsNoGuestHolds)
{
    struct Case
    {
        int team;
        std::vector<int> guests;
        std::vector<CharacterQuestion> asked;
        // The entry for seat 0 is not compared, as the loop over the seats starts at 1.
        int characters[4]; // by seat, -2 for the guest's own
    } cases[] = {
        {0, {2}, {{"Choose your 2 opponents", 2, -1}}, {-1, 3, -2, 4}},
        {0, {1, 2, 3}, {}, {-1, -2, -2, -2}},
        {1, {3}, {{"Choose a partner", 1, -1}, {"Choose your 1 opponents", 1, 3}}, {-1, 4, 3, -2}},
        {1, {2}, {{"Choose your 2 opponents", 2, -1}}, {-1, 3, -2, 4}},
    };
    CMainFrame& f = *m_frame;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.team * 10 + static_cast<int>(c.guests.size()));
        SetRules(c.team);
        questions.clear();
        // Every case starts again at character 3, which keeps the expected numbers independent of
        // the cases before it.
        firstCharacter = 3;
        f.m_coordinator = true;
        // Clears the guests of the previous case, since the same frame serves all of them.
        for (int s = 1; s < 4; ++s) {
            f.m_remoteSeat[s] = false;
            f.m_seats[s] = SeatRecord{};
        }
        for (int s : c.guests) {
            f.m_remoteSeat[s] = true;
            f.m_seats[s] = SeatRecord{"Guest" + std::to_string(s), 20 + s, 8 + s};
        }
        std::vector<QString> statuses;
        // Notes the status line while the question is open, because it may change once the
        // question is answered. The characters simply count up, so a partner given 3 is followed
        // by opponents from 4 and the excluded one is not offered twice.
        m_table->Ui().chooseCharacters = [&](const QString& title, int count, int excluded,
                                             int chosen[3]) {
            statuses.push_back(f.StatusMessage());
            questions.push_back({title, count, excluded});
            for (int i = 0; i < count; ++i)
                chosen[i] = firstCharacter++;
            return true;
        };
        f.OnCommand(ID_NEW_WHIST);
        ASSERT_EQ(f.GameKind(), kGameWhist);
        ASSERT_EQ(questions.size(), c.asked.size());
        for (size_t i = 0; i < questions.size(); ++i) {
            EXPECT_EQ(questions[i].title, c.asked[i].title);
            EXPECT_EQ(questions[i].count, c.asked[i].count);
            EXPECT_EQ(questions[i].excluded, c.asked[i].excluded);
        }
        // A partner is asked for only when no guest sits across from the human. With a guest in
        // seat 2 the single question is for two opponents, and this check is passed over.
        if (c.team && !statuses.empty() && c.asked[0].count == 1) {
            EXPECT_EQ(statuses[0], "Choose your partner.");
        }
        for (int s = 1; s < 4; ++s) {
            const CPlayer* p = m_table->Engine().GetPlayer(s);
            if (c.characters[s] == -2) {
                EXPECT_EQ(p->GetName(), "Guest" + std::to_string(s));
                EXPECT_EQ(p->GetCharacter(), 8 + s);
            } else {
                EXPECT_EQ(p->GetCharacter(), c.characters[s]) << s;
            }
        }
        m_table->EndGame();
    }
    f.m_coordinator = false;
    for (int s = 1; s < 4; ++s)
        f.m_remoteSeat[s] = false;
}

// The coordinator takes only the card it waits for, from the right seat, held and legal;
// a lost seat is played by the computer from where it stood.
TEST_F(WhistTableTest, CoordinatorValidatesRemoteCardsAndTakesOverALostSeat)
{
    SetRules(1, 2);
    CMainFrame& f = *m_frame;
    f.m_coordinator = true;
    f.m_remoteSeat[3] = true;
    f.m_seats[3] = SeatRecord{"Guest", 20, 5};
    f.OnCommand(ID_NEW_WHIST);
    ASSERT_EQ(f.GameKind(), kGameWhist);
    CWhistEngine& e = m_table->Engine();
    EXPECT_EQ(e.GetPlayer(3)->GetName(), "Guest");

    // Seats 1 and 2 have played; the table waits for the guest.
    ASSERT_TRUE(f.m_waitRemotePlay);
    ASSERT_EQ(f.m_currentSeat, 3);
    const CPlayer* guest = e.GetPlayer(3);
    CCard legal, illegal, notHeld;
    // Sorts the deck into cards the guest lacks, may play, or holds but may not play now. The last
    // kind can be missing, for instance when the guest has none of the led suit, so illegal may
    // stay empty and is tested before use.
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (!guest->HasCard(c))
            notHeld = c;
        else if (e.IsLegalPlay(3, c))
            legal = c;
        else
            illegal = c;
    }
    ASSERT_TRUE(legal.IsValid());
    if (illegal.IsValid())
        f.OnRemoteCard(3, illegal);
    f.OnRemoteCard(3, notHeld);
    // This card is held and legal for seat 3, so the sender's seat is the one thing wrong with it.
    f.OnRemoteCard(1, legal);
    f.OnRemoteCard(3, kEmptyCard);
    // Pending events are run first, so that a wrongly accepted card would have had its effect
    // before the hand is counted.
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 13);
    EXPECT_TRUE(f.m_waitRemotePlay);
    f.OnRemoteCard(3, legal);
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 12);
    EXPECT_EQ(e.GetTrick()[3], legal);
    // Now the human is to play: a second card from the guest is not awaited.
    ASSERT_TRUE(f.m_pickMode);
    EXPECT_FALSE(f.m_waitRemotePlay);
    // Sends a card the guest really holds, so it can be turned down only because the table is not
    // waiting for seat 3.
    for (int i = 0; i < 52; ++i)
        if (guest->HasCard(CCard::FromIndex(i))) {
            f.OnRemoteCard(3, CCard::FromIndex(i));
            break;
        }
    QCoreApplication::processEvents();
    EXPECT_EQ(guest->GetCardCount(), 12);

    // The next time seat 3 must play its link is cut: the computer plays on for it.
    PlayOn([&] { return f.m_waitRemotePlay; });
    ASSERT_TRUE(f.m_waitRemotePlay);
    // Arranged beforehand, as losing the seat brings up a message box that has to be answered.
    AnswerNextBox(Qt::Key_Return);
    f.OnSeatLost(3);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.m_waitRemotePlay);
    PlayOn();
    EXPECT_EQ(f.GameKind(), 0);
    // Nobody is recorded for a seat whose guest left.
    EXPECT_EQ(records.size(), 3u);
    f.m_coordinator = false;
    f.m_remoteSeat[3] = false;
}

TEST_F(WhistTableTest, TrickAreaShowsTheTrumpSymbolBesideItsLabel)
{
    CMainFrame& f = *m_frame;
    f.OnCommand(ID_NEW_WHIST);
    const int trump = m_table->Engine().GetTrump();
    ASSERT_GE(trump, 0);
    const QImage image = f.Surface().BackBuffer().Image().convertToFormat(QImage::Format_RGB32);
    const int H = f.Scale().cardH;
    // The middle row of every symbol is solid. The symbol stands on its light tile, right
    // of the label and parted from it by the table, however wide the font draws "Trump:".
    const int y = f.S(172) + f.S(10) + H + 5;
    // The plain table colour, sampled on the same row well to the right of the symbol; everything
    // below is told apart by comparing with it.
    const QColor table = image.pixelColor(f.S(330) + 50, y);
    int lastLabelInk = -1, tileStart = -1;
    // Scans from left to right and stops at the first light pixel, the edge of the tile. Pixels
    // before it that differ from the table belong to the label, and the last of them is kept.
    for (int x = f.S(280); x < f.S(380) && tileStart < 0; ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c.lightness() > 200)
            tileStart = x;
        else if (c != table)
            lastLabelInk = x;
    }
    ASSERT_GT(tileStart, 0);
    // A difference of 3 leaves two table pixels between them: ink at 300 and the tile at 303 part
    // at 301 and 302.
    EXPECT_GE(tileStart - lastLabelInk, 3);
    QColor symbol = table;
    // Takes the first darker pixel within 14 of the tile's edge as the symbol's colour; if there
    // is none, symbol keeps the table colour and the next check fails.
    for (int x = tileStart; x < tileStart + 14 && symbol == table; ++x)
        if (image.pixelColor(x, y).lightness() <= 200)
            symbol = image.pixelColor(x, y);
    EXPECT_NE(symbol, table);
    if (trump == kDiamonds || trump == kHearts) {
        EXPECT_GT(symbol.red(), 150);
    } else {
        EXPECT_LT(symbol.lightness(), 60);
    }
    // "Trump:" is written left of it.
    bool text = false;
    // The middle row alone need not cross any letter, so a band of 15 rows is searched for a
    // single pixel that is not table.
    for (int x = f.S(280); x < f.S(325) && !text; ++x)
        for (int y = f.S(180) + H; y < f.S(180) + H + 15 && !text; ++y)
            text = image.pixelColor(x, y) != table;
    EXPECT_TRUE(text);
}

} // namespace
