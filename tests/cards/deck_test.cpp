/*
 * Drives CDeck through its public calls with fixed seeds, so a failing shuffle can be repeated.
 * The tests treat the deck as an order table with two numbers, next and remaining: drawing moves
 * next forward and shrinks remaining, skipping shrinks remaining alone, and putting a card back
 * makes remaining grow. Results are often compared with the order slots read directly. The last
 * test saves a deck, draws the same cards from a loaded copy, and then checks that damaged blocks
 * are refused without touching the target.
 */
#include <gtest/gtest.h>

#include <map>

#include "cards/Deck.h"
#include "cards/Player.h"

namespace {

// Counts every card of the stock, from next to next + remaining - 1.
std::map<int, int> StockCounts(const CDeck& deck)
{
    // A card with no copy in the stock gets no entry, so the size of the map is the number of
    // different cards.
    std::map<int, int> counts;
    for (int i = deck.GetNext(); i < deck.GetNext() + deck.GetRemaining(); ++i)
        ++counts[deck.GetOrderSlot(i).Index()];
    return counts;
}

// Expected make-up of one deck kind: each card from lowestRank up to the ace occurs copies times,
// lower ones not at all. Kind 1 has six ranks from the nine, so 6 * 4 suits * 2 copies = 48; kinds
// 2 and 7 have five, so 5 * 4 * 4 = 80.
struct KindCase
{
    int kind;
    int size;
    int copies;
    int lowestRank;
};

class DeckKinds : public ::testing::TestWithParam<KindCase>
{
};

TEST_P(DeckKinds, ShuffleDealsEveryCopyOfTheKindOnce)
{
    const KindCase c = GetParam();
    CRandom random(7);
    CDeck deck(random);
    deck.SetKind(c.kind);
    for (int round = 0; round < 20; ++round) {
        deck.Shuffle();
        EXPECT_EQ(deck.GetSize(), c.size);
        EXPECT_EQ(deck.GetRemaining(), c.size);
        EXPECT_EQ(deck.GetNext(), 0);
        const auto counts = StockCounts(deck);
        for (int i = 0; i < 52; ++i) {
            const CCard card = CCard::FromIndex(i);
            const int expected = card.rank >= c.lowestRank ? c.copies : 0;
            // Two independent views must agree: the copies counted in the order table and the
            // deck's own answer for that card.
            EXPECT_EQ(counts.count(i) ? counts.at(i) : 0, expected) << i;
            EXPECT_EQ(deck.GetInStock(card), expected);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, DeckKinds,
                         ::testing::Values(KindCase{0, 52, 1, kTwo}, KindCase{1, 48, 2, kNine},
                                           KindCase{2, 80, 4, kTen}, KindCase{7, 80, 4, kTen}));

TEST(Deck, RemoveAndRestoreRanks)
{
    CRandom random(3);
    CDeck deck(random);
    deck.RemoveRank(kTwo);
    EXPECT_EQ(deck.GetSize(), 48);
    deck.RemoveRank(kTwo); // already gone: only a reshuffle
    EXPECT_EQ(deck.GetSize(), 48);
    EXPECT_EQ(deck.GetRemaining(), 48);
    // Nothing has been drawn since the reshuffle, so slots 0 to 47 are the whole stock.
    for (int i = 0; i < 48; ++i)
        EXPECT_NE(deck.GetOrderSlot(i).rank, kTwo);
    deck.RestoreAllRanks();
    EXPECT_EQ(deck.GetSize(), 52);

    // The 80-card deck restores its own ranks and never grows past its order table.
    deck.SetKind(2);
    deck.RemoveRank(kTen);
    // Four copies in four suits make 16 tens, and 80 - 16 = 64.
    EXPECT_EQ(deck.GetSize(), 64);
    deck.RestoreAllRanks();
    EXPECT_EQ(deck.GetSize(), 80);
    deck.SetKind(0);
    EXPECT_EQ(deck.GetSize(), 52);
}

TEST(Deck, DrawAndDealRunOutQuietly)
{
    CRandom random(11);
    CDeck deck(random);
    CPlayer player;
    CCard last;
    EXPECT_EQ(deck.DealCards(&player, &last, 50), 50);
    EXPECT_EQ(last, deck.GetOrderSlot(49));
    // Fifty of 52 cards are gone, so a request for five deals the two that are left. The next
    // request deals none and sets last to the empty card instead of keeping the previous one.
    EXPECT_EQ(deck.DealCards(&player, &last, 5), 2);
    EXPECT_EQ(player.GetCardCount(), 52);
    EXPECT_EQ(deck.DealCards(&player, &last, 5), 0);
    EXPECT_TRUE(last.IsEmpty());
    EXPECT_TRUE(deck.DrawCard().IsEmpty());
    EXPECT_EQ(deck.GetRemaining(), 0);
    EXPECT_EQ(deck.GetNext(), 52);
}

TEST(Deck, SkipAndReturnStayInBounds)
{
    CRandom random(5);
    CDeck deck(random);
    // Skipped cards leave the far end of the stock: remaining falls to 52 - 3 = 49 while next
    // stays at 0. A request for 500 is cut to the 49 still there.
    EXPECT_EQ(deck.SkipCards(3), 3);
    EXPECT_EQ(deck.GetRemaining(), 49);
    EXPECT_EQ(deck.GetNext(), 0);
    EXPECT_EQ(deck.SkipCards(500), 49);
    EXPECT_EQ(deck.GetRemaining(), 0);

    // On an untouched deck the card still becomes the next one drawn.
    deck.Shuffle();
    const CCard second = deck.GetOrderSlot(0);
    // With next at 0 there is no drawn slot to reuse. The ace is an extra card here, so remaining
    // becomes 53 and the former first card is drawn second.
    ASSERT_TRUE(deck.ReturnToTop(CCard(kHearts, kAce)));
    EXPECT_EQ(deck.GetRemaining(), 53);
    EXPECT_EQ(deck.DrawCard(), CCard(kHearts, kAce));
    EXPECT_EQ(deck.DrawCard(), second);

    const CCard drawn = deck.DrawCard();
    // Once something has been drawn, putting the same card back undoes the draw. The empty card is
    // refused.
    ASSERT_TRUE(deck.ReturnToTop(drawn));
    EXPECT_EQ(deck.DrawCard(), drawn);
    EXPECT_FALSE(deck.ReturnToTop(kEmptyCard));
}

TEST(Deck, InsertAtRandomNeverLandsOnTopAndKeepsTheMultiset)
{
    CRandom random(9);
    CDeck deck(random);
    for (int round = 0; round < 500; ++round) {
        deck.Shuffle();
        const CCard starter = deck.DrawCard();
        const CCard following = deck.PeekNext();
        ASSERT_TRUE(deck.InsertAtRandom(starter));
        // Drawing the starter left 51 cards and putting it back makes 52 again. An unchanged next
        // card shows that it did not land on top.
        EXPECT_EQ(deck.GetRemaining(), 52);
        EXPECT_EQ(deck.PeekNext(), following);
        const auto counts = StockCounts(deck);
        // Fifty-two different cards in a stock of 52 mean that none was lost or doubled.
        EXPECT_EQ(counts.size(), 52u);
    }
    // With nothing or one card left there is nothing to divide by and nothing to loop on.
    deck.Shuffle();
    while (deck.GetRemaining() > 1)
        deck.DrawCard();
    const CCard last = deck.DrawCard();
    // The stock is empty at this point, so the card put back is the only one and comes straight
    // out again.
    ASSERT_TRUE(deck.InsertAtRandom(last));
    EXPECT_EQ(deck.DrawCard(), last);
    deck.Shuffle();
    while (deck.GetRemaining() > 2)
        deck.DrawCard();
    const CCard a = deck.DrawCard();
    const CCard b = deck.PeekNext();
    // One card is left, so the only place not on top is under it: b must come first, then a.
    ASSERT_TRUE(deck.InsertAtRandom(a));
    EXPECT_EQ(deck.DrawCard(), b);
    EXPECT_EQ(deck.DrawCard(), a);
}

// The starter of a two-player Crazy 8's deal goes back under 1 to remaining - next
// cards: 15 drawn, 37 left, so 1 to 22 above it, each depth reachable.
TEST(Deck, InsertAtRandomDepthIsBoundByTheCardsTakenFromTheOrder)
{
    // Counts the seeds that led to each depth. Spread evenly, 2000 seeds give about 90 for each of
    // the 22 depths, so a depth that never occurs points to a wrong range.
    std::map<int, int> depths;
    for (uint64_t seed = 1; seed <= 2000; ++seed) {
        CRandom random(seed);
        CDeck deck(random);
        for (int i = 0; i < 14; ++i)
            deck.DrawCard();
        const CCard starter = deck.DrawCard();
        const int span = deck.GetRemaining() - deck.GetNext();
        ASSERT_EQ(span, 22);
        ASSERT_TRUE(deck.InsertAtRandom(starter));
        int depth = -1;
        // The search starts at next, so slots already drawn cannot be mistaken for the starter's
        // new place.
        for (int i = deck.GetNext(); i < deck.GetNext() + deck.GetRemaining(); ++i)
            if (deck.GetOrderSlot(i) == starter)
                depth = i - deck.GetNext();
        ASSERT_GE(depth, 1) << "seed " << seed;
        ASSERT_LE(depth, span) << "seed " << seed;
        ++depths[depth];
    }
    EXPECT_EQ(depths.size(), 22u);
}

TEST(Deck, BlockRoundTripsAndDamageIsRefused)
{
    CRandom random(21);
    CDeck deck(random);
    deck.SetKind(1);
    for (int i = 0; i < 7; ++i)
        deck.DrawCard();
    CBlockWriter out;
    deck.Save(out);
    ASSERT_EQ(out.Size(), static_cast<size_t>(CDeck::kBlockSize));

    CRandom other(99);
    CDeck copy(other);
    CBlockReader in(out.Bytes());
    ASSERT_TRUE(copy.Load(in));
    EXPECT_TRUE(in.AtEnd());
    // Seven of 48 cards were drawn before saving, which leaves 41. The copy was built from another
    // seed, so equal draws show that order and position came from the block.
    for (int i = 0; i < 41; ++i)
        EXPECT_EQ(copy.DrawCard(), deck.DrawCard());

    // One number to overwrite in an otherwise valid block, so that a refusal can be traced to that
    // field.
    struct Damage
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // The numbers from 936 on are next, remaining, size and copies, four bytes each. Seven cards
    // were drawn, so a remaining of 100 would make the stock end at slot 107.
    const Damage damages[] = {
        {"order card suit 9", 104, 9},   {"next past the order", 936, 105},
        {"negative remaining", 940, -1}, {"stock past the order", 940, 100},
        {"size 500", 944, 500},          {"copies 3", 948, 3},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = out.Bytes();
        // Stores the value low byte first. Going through an unsigned number turns -1 into four
        // bytes of 255.
        for (int b = 0; b < 4; ++b)
            bytes[d.offset + b] = static_cast<uint8_t>(static_cast<uint32_t>(d.value) >> (8 * b));
        CRandom r(1);
        CDeck target(r);
        // Remembers the top card of an untouched 52-card deck, to show below that a refused load
        // changed neither the order nor the count.
        const CCard before = target.PeekNext();
        CBlockReader bad(bytes);
        EXPECT_FALSE(target.Load(bad)) << d.what;
        EXPECT_EQ(target.GetRemaining(), 52) << d.what;
        EXPECT_EQ(target.PeekNext(), before) << d.what;
    }
    std::vector<uint8_t> shortBlock(out.Bytes().begin(), out.Bytes().end() - 1);
    CBlockReader truncated(shortBlock);
    EXPECT_FALSE(copy.Load(truncated));
}

} // namespace
