/*
 * Checks the thirty-one engine and the rule functions that sit on top of it. All but the card
 * value test start from a Table, which has already dealt a hand, and then overwrite hands, move
 * cards or charge lives until the position they need is reached. ChargeSeat is the shared way to
 * take a life, going through the engine's own charging. A seat leaves the game in steps: a charge
 * puts it out, MarkOutPlayers records that, and the next Deal passes it over, so the tests call
 * these in that order.
 */
#include <gtest/gtest.h>

#include <array>

#include "characters/Characters.h"
#include "games/thirtyone/ThirtyOneRules.h"
#include "thirtyone_fixture.h"

using thirtyone_test::Table;

namespace {

const CCard kAceH(kHearts, kAce), kKingH(kHearts, kKing), kQueenH(kHearts, kQueen),
    kTenH(kHearts, kTen);

// Gives the seat the only low hand and charges the hand's losers: the seat loses a life.
void ChargeSeat(Table& t, int seat)
{
    // The other three seats get the same ace and king of diamonds, worth 11 + 10 = 21 against 2 +
    // 3 = 5, so the chosen seat is the single lowest. SetHand is given the repeated cards on
    // purpose, as only the comparison of hands matters here.
    for (int i = 0; i < 4; ++i)
        if (i == seat)
            t.Hand(i, {CCard(kClubs, kTwo), CCard(kClubs, kThree)});
        else
            t.Hand(i, {CCard(kDiamonds, kAce), CCard(kDiamonds, kKing)});
    // Passing a knock makes only the lowest hand pay. MarkOutPlayers is left to the caller, so a
    // test can look at a seat between going out and being marked.
    t.engine.ChargeLosers(0, true);
}

} // namespace

TEST(ThirtyOneDeal, ThreeCardsEachAndTheUpcard)
{
    Table t(5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.engine.GetPlayer(i)->GetCardCount(), 3);
    EXPECT_EQ(t.engine.GetPileCount(), 1);
    EXPECT_EQ(t.engine.GetStockCount(), 52 - 12 - 1);
    // The upcard lies face up, so every seat must count it as known from the deal on.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(t.engine.GetPlayer(i)->IsKnown(t.engine.GetUpcard()));
}

TEST(ThirtyOneDeal, AFullDeckWhateverAnotherGameLeft)
{
    Table t;
    // The engine works on this same deck object, so a kind set from outside reaches the next Deal,
    // which has to restore all 52 cards: 52 - 12 - 1 = 39 in the stock.
    t.deck.SetKind(1);
    t.engine.Deal(1);
    EXPECT_EQ(t.deck.GetSize(), 52);
    EXPECT_EQ(t.engine.GetStockCount(), 39);
}

TEST(ThirtyOneValues, HandValues)
{
    EXPECT_EQ(CThirtyOneEngine::ValueOfThree(kAceH, kKingH, kQueenH), 31);
    // Only cards of one suit add up. With three suits the best single card counts, here 10.
    EXPECT_EQ(CThirtyOneEngine::ValueOfThree(CCard(kClubs, kTen), CCard(kDiamonds, kJack),
                                             CCard(kSpades, kQueen)),
              10);
    // Clubs give 9 + 5 = 14, which beats the lone ace of hearts at 11.
    EXPECT_EQ(CThirtyOneEngine::ValueOfThree(CCard(kClubs, kNine), CCard(kClubs, kFive), kAceH),
              14);
    EXPECT_EQ(CThirtyOneEngine::ValueOfThree(CCard(kClubs, kTwo), CCard(kClubs, kThree),
                                             CCard(kClubs, kFour)),
              9);
    EXPECT_EQ(CThirtyOneEngine::CardValue(kTwo), 2);
    EXPECT_EQ(CThirtyOneEngine::CardValue(kNine), 9);
    EXPECT_EQ(CThirtyOneEngine::CardValue(kKing), 10);
    EXPECT_EQ(CThirtyOneEngine::CardValue(kAce), 11);
}

TEST(ThirtyOneBlitz, BlitzOptions)
{
    struct Case
    {
        std::initializer_list<CCard> hand;
        int option;
        bool blitz;
    };
    const Case cases[] = {
        {{kAceH, kKingH, kQueenH}, 0, false},
        {{kAceH, kKingH, kQueenH}, 1, true},
        {{kAceH, kKingH, kTenH}, 0, true},
        {{kAceH, kKingH, kTenH}, 1, true},
        {{kAceH, kKingH, CCard(kClubs, kTen)}, 1, false},
    };
    for (const Case& c : cases) {
        Table t;
        // Each seat gets three different suits, so no background hand is worth more than a single
        // card and only seat 2 can hold a 31. Ranks count from 0 for the two, which keeps the
        // twelve cards distinct.
        for (int i = 0; i < 4; ++i)
            t.Hand(i, {CCard(kClubs, i), CCard(kDiamonds, i + 4), CCard(kSpades, i + 8)});
        t.Hand(2, c.hand);
        int seat = -1;
        EXPECT_EQ(t.engine.FindBlitz(c.option, &seat), c.blitz);
        if (c.blitz) {
            EXPECT_EQ(seat, 2);
        }
    }
}

TEST(ThirtyOneLosers, TiesBlitzesAndTheHighCardRule)
{
    struct Case
    {
        const char* what;
        std::vector<std::vector<CCard>> hands;
        // What each seat has left before the charge. A seat at 0 is on its last life but still
        // plays.
        std::vector<int> amounts;
        int blitzOption;
        bool knocked;
        std::vector<bool> losers;
    };
    const CCard c2(kClubs, kTwo), c3(kClubs, kThree), d2(kDiamonds, kTwo), d3(kDiamonds, kThree),
        s2(kSpades, kTwo), s3(kSpades, kThree), h4(kHearts, kFour), h5(kHearts, kFive),
        h6(kHearts, kSix), s9(kSpades, kNine);
    // The first two blitz cases share hands worth 5, 10, 31 and 9. Without a knock everyone but
    // the 31 pays; after a knock only the 5 does. In the high-card cases seats 0 and 1 tie at 11,
    // and only the starting amounts differ, which decides whether seat 0 is charged.
    const std::vector<Case> cases = {
        // Values 5, 5, 5 and 15: the three lowest lose.
        {"three tie lowest",
         {{c2, c3}, {d2, d3}, {s2, s3}, {h4, h5, h6}},
         {3, 3, 3, 3},
         0,
         true,
         {true, true, true, false}},
        {"all four tie",
         {{c2, c3}, {d2, d3}, {s2, s3}, {CCard(kHearts, kTwo), CCard(kHearts, kThree)}},
         {3, 3, 3, 3},
         0,
         true,
         {false, false, false, false}},
        {"blitz, nobody knocked",
         {{c2, c3}, {s9, CCard(kDiamonds, kKing)}, {kAceH, kKingH, kTenH}, {h4, h5}},
         {3, 3, 3, 3},
         0,
         false,
         {true, true, false, true}},
        {"blitz after a knock: only the lowest",
         {{c2, c3}, {s9, CCard(kDiamonds, kKing)}, {kAceH, kKingH, kTenH}, {h4, h5}},
         {3, 3, 3, 3},
         0,
         true,
         {true, false, false, false}},
        {"a second 31 is safe",
         {{c2, c3},
          {CCard(kSpades, kAce), CCard(kSpades, kKing), CCard(kSpades, kTen)},
          {kAceH, kKingH, kTenH},
          {h4, h5}},
         {3, 3, 3, 3},
         0,
         false,
         {true, false, false, true}},
        // Seats 0 and 1 hold the same ranks, ace high, and the lowest values; seats 2 and
        // 3 hold more but no ace. Nobody is on a last life, so seat 0 loses; its charge
        // puts it on its last life, and the high-card rule then saves seat 1.
        {"each seat sees the charges made before it",
         {{CCard(kClubs, kAce), d2, s3},
          {CCard(kDiamonds, kAce), c2, CCard(kHearts, kThree)},
          {CCard(kClubs, kKing), CCard(kClubs, kQueen), CCard(kClubs, kJack)},
          {CCard(kDiamonds, kKing), CCard(kDiamonds, kQueen), CCard(kDiamonds, kTen)}},
         {1, 1, 2, 2},
         0,
         true,
         {true, false, false, false}},
        {"high-card tie with a seat on its last life saves both",
         {{CCard(kClubs, kAce), d2, s3},
          {CCard(kDiamonds, kAce), c2, CCard(kHearts, kThree)},
          {CCard(kClubs, kKing), CCard(kClubs, kQueen), CCard(kClubs, kJack)},
          {CCard(kDiamonds, kKing), CCard(kDiamonds, kQueen), CCard(kDiamonds, kTen)}},
         {0, 1, 2, 2},
         0,
         true,
         {false, false, false, false}},
    };
    for (const Case& c : cases) {
        Table t(1, 3);
        // Amounts are lowered through real charges from the starting 3, so a target of 0 takes
        // three rounds. The loop ends only if each round charges the seat.
        for (int i = 0; i < 4; ++i)
            while (t.engine.GetAmountLeft(i) > c.amounts[i])
                ChargeSeat(t, i);
        // The case's hands go in after all charging is done, because ChargeSeat overwrites all
        // four hands.
        for (int i = 0; i < 4; ++i) {
            ASSERT_EQ(t.engine.GetAmountLeft(i), c.amounts[i]) << c.what;
            // Table::Hand takes an initializer list and these hands are vectors, so the flags are
            // filled here.
            int flags[52] = {};
            for (const CCard& card : c.hands[i])
                flags[card.Index()] = 1;
            t.engine.SetHand(i, flags);
        }
        t.engine.ChargeLosers(c.blitzOption, c.knocked);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(t.engine.IsLoser(i), c.losers[i]) << c.what << " seat " << i;
            EXPECT_EQ(t.engine.GetAmountLeft(i), c.amounts[i] - (c.losers[i] ? 1 : 0))
                << c.what << " seat " << i;
        }
    }
}

TEST(ThirtyOneLosers, SeatGoingOutIsSkippedFromTheNextHand)
{
    // With a starting amount of 1 the first charge leaves 0, the last life, and the second puts
    // the seat out.
    Table t(2, 1);
    ChargeSeat(t, 2);
    EXPECT_TRUE(t.engine.IsOnLastLife(2));
    ChargeSeat(t, 2);
    EXPECT_TRUE(t.engine.IsJustOut(2));
    // The seat stops being active with the charge itself, before MarkOutPlayers runs.
    EXPECT_FALSE(t.engine.IsActive(2));
    EXPECT_EQ(t.engine.CountActive(), 3);
    t.engine.MarkOutPlayers();
    EXPECT_EQ(t.engine.NextActiveSeat(1), 3);
    EXPECT_EQ(t.engine.GetValue(2), 0);
    t.engine.Deal(1);
    // The next Deal turns the amount of a marked seat into kLongOut, which separates it from one
    // that has just gone out. Three seats are dealt, hence 52 - 9 - 1 cards in the stock.
    EXPECT_EQ(t.engine.GetAmountLeft(2), CThirtyOneEngine::kLongOut);
    EXPECT_EQ(t.engine.GetPlayer(2)->GetCardCount(), 0);
    EXPECT_EQ(t.engine.GetStockCount(), 52 - 9 - 1);
}

TEST(ThirtyOneStock, RefillKeepsThePileOrder)
{
    Table t(8);
    // Move cards from the stock to the pile until one stock card is left.
    std::vector<CCard> pile = {t.engine.GetUpcard()};
    // Drawing straight from the deck keeps these cards out of any hand. The vector mirrors the
    // pile from the bottom up: the upcard plus 38 moved cards, 39 in all.
    while (t.engine.GetStockCount() > 1) {
        const CCard c = t.deck.DrawCard();
        t.engine.Push(c);
        pile.push_back(c);
    }
    // Taking the last stock card triggers the refill within the same call, so the stock isn't left
    // empty for the next seat.
    const CCard last = t.engine.DrawFromStock(1);
    EXPECT_TRUE(last.IsValid());
    EXPECT_EQ(t.engine.GetPileCount(), 0);
    EXPECT_EQ(t.engine.GetRefills(), 1);
    ASSERT_EQ(t.engine.GetStockCount(), static_cast<int>(pile.size()));
    // The refill takes the whole pile, upcard included. Until someone discards there is nothing to
    // pick up, and both calls answer with an invalid card.
    EXPECT_FALSE(t.engine.GetUpcard().IsValid());
    EXPECT_FALSE(t.engine.TakeUpcard(2).IsValid());
    // The stock is drawn from the pile's bottom card (the upcard) up.
    for (const CCard& expected : pile)
        EXPECT_EQ(t.engine.DrawFromStock(2), expected);
}

TEST(ThirtyOneMoves, TakeUpcardAndDiscard)
{
    Table t(9);
    const CCard up = t.engine.GetUpcard();
    EXPECT_EQ(t.engine.TakeUpcard(1), up);
    EXPECT_TRUE(t.engine.GetPlayer(1)->IsPickedUp(up));
    EXPECT_EQ(t.engine.GetPileCount(), 0);
    EXPECT_FALSE(t.engine.Discard(1, CCard(kHearts, kAce)) &&
                 !t.engine.GetPlayer(1)->HasCard(CCard(kHearts, kAce)));
    // Discarding puts the card back on the pile, clears its picked-up mark and counts the seat's
    // turn as played.
    EXPECT_TRUE(t.engine.Discard(1, up));
    EXPECT_EQ(t.engine.GetUpcard(), up);
    EXPECT_FALSE(t.engine.GetPlayer(1)->IsPickedUp(up));
    EXPECT_EQ(t.engine.GetPlayer(1)->GetTurnsPlayed(), 1);
}

TEST(ThirtyOneRules, HandEndAndRotation)
{
    Table t;
    ThirtyOneKnock knock;
    // Starts at a value that is no seat and not the "none" answer, so the -1 below proves the
    // function wrote it.
    int blitz = -2;
    for (int i = 0; i < 4; ++i)
        t.Hand(i, {CCard(kClubs, i), CCard(kDiamonds, i + 4), CCard(kSpades, i + 8)});
    EXPECT_FALSE(ThirtyOneHandOver(t.engine, 0, knock, &blitz));
    EXPECT_EQ(blitz, -1);
    t.Hand(3, {kAceH, kKingH, kTenH});
    EXPECT_TRUE(ThirtyOneHandOver(t.engine, 0, knock, &blitz));
    EXPECT_EQ(blitz, 3);
    // Seat 1 knocks with four seats in: seats 2, 3 and 0 play once more.
    ThirtyOneKnocks(knock);
    // Seat 3 still holds its 31 here, yet the hand goes on: after a knock only the count of
    // further turns ends it, three with four seats in.
    for (int turns = 0; turns < 3; ++turns) {
        EXPECT_FALSE(ThirtyOneHandOver(t.engine, 0, knock, &blitz));
        ThirtyOneCountTurnAfterKnock(knock);
    }
    EXPECT_TRUE(ThirtyOneHandOver(t.engine, 0, knock, &blitz));
    EXPECT_TRUE(ThirtyOneStandsAfterKnock(true, 31));
    EXPECT_FALSE(ThirtyOneStandsAfterKnock(true, 30));
    EXPECT_FALSE(ThirtyOneStandsAfterKnock(false, 31));

    // Seat 3 deals with seat 0 out: seat 1 deals next and seat 2 leads.
    Table u(4, 0);
    // A starting amount of 0 means one charge is enough to put the seat out.
    ChargeSeat(u, 0);
    u.engine.MarkOutPlayers();
    EXPECT_EQ(ThirtyOneNextDealer(u.engine, 3), 1);
    EXPECT_EQ(ThirtyOneLeader(u.engine, 1), 2);
    // No engine is passed, so this is plain rotation that wraps from 3 to 0 whoever was out.
    EXPECT_EQ(ThirtyOnePlayAgainDealer(3), 0);
    EXPECT_FALSE(ThirtyOneGameOver(u.engine));
    EXPECT_EQ(ThirtyOneWinner(u.engine), -1);

    ThirtyOneRules r;
    // Values out of range are replaced: 0 points become 3 and blitz option 4 becomes 1. The upper
    // limit of 10000 is itself allowed and stays.
    r.startingPoints = 0;
    r.blitzOption = 4;
    r.Normalise();
    EXPECT_EQ(r.startingPoints, 3);
    EXPECT_EQ(r.blitzOption, 1);
    r.startingPoints = 10000;
    r.Normalise();
    EXPECT_EQ(r.startingPoints, 10000);
}

TEST(ThirtyOneSetup, SeatsFromTheSeatRecords)
{
    Table t(1, 4);
    EXPECT_EQ(t.engine.GetPlayer(0)->GetName(), "Tester");
    // Seat 1 is set up from character 4, so its name and skill come from the character table.
    EXPECT_EQ(t.engine.GetPlayer(1)->GetName(), g_characters[4].name);
    EXPECT_EQ(t.engine.GetPlayer(1)->GetSkill(), 1);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(t.engine.GetAmountLeft(i), 4);
    EXPECT_EQ(t.engine.GetPlayerCount(), 4);
}

TEST(ThirtyOneRules, QuitGameAndTheSelfClosingSheet)
{
    struct Case
    {
        const char* what;
        std::vector<int> out; // seats that have gone out
        // Seats played over the network, indexed by seat.
        std::array<bool, 4> remote;
        bool guest;
        bool offersQuit, closesItself;
    };
    const Case cases[] = {
        {"player still in", {}, {false, false, false, false}, false, false, false},
        {"player out, three computers left", {0}, {false, false, false, false}, false, true, false},
        {"player out, one computer left",
         {0, 1, 2},
         {false, false, false, false},
         false,
         false,
         false},
        {"player out, a remote seat left", {0}, {false, false, true, false}, false, false, true},
        {"player out, the remote seat out too",
         {0, 2},
         {false, false, true, false},
         false,
         false,
         true},
        {"a guest", {0}, {false, false, false, false}, true, false, false},
    };
    for (const Case& c : cases) {
        Table t(1, 0);
        // Seats go out one at a time and are marked after each charge, as between real hands.
        for (int seat : c.out) {
            ChargeSeat(t, seat);
            t.engine.MarkOutPlayers();
        }
        // In these cases quitting is offered only when seat 0 is out, at least two seats remain,
        // no seat is remote and this isn't a guest. A remote seat makes the sheet close itself
        // instead, even when that seat is out too.
        EXPECT_EQ(ThirtyOneOffersQuitGame(t.engine, c.remote.data(), c.guest), c.offersQuit)
            << c.what;
        EXPECT_EQ(ThirtyOneSheetClosesItself(t.engine, c.remote.data(), c.guest), c.closesItself)
            << c.what;
    }
}
