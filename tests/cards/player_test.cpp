/*
 * Follows a CPlayer record through adding, playing, passing and receiving cards, then through its
 * save block. The marks kept per card and the counters have to move together, so most steps check
 * both. SampleRecord builds the record that both block tests save; GetInt reads numbers at fixed
 * offsets in the result and SetInt damages them. A load must take over the whole block or leave
 * the player as it was.
 */
#include <gtest/gtest.h>

#include "cards/Player.h"

namespace {

// Writes the value low byte first. The offset is not checked, so all four bytes must lie inside
// the vector; it need not be a multiple of four.
void SetInt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    for (int b = 0; b < 4; ++b)
        bytes[offset + b] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * b));
}

int32_t GetInt(const std::vector<uint8_t>& bytes, size_t offset)
{
    // Built up as an unsigned number so that the top byte can be shifted into place; the final
    // cast turns four bytes of 255 into -1.
    uint32_t v = 0;
    for (int b = 0; b < 4; ++b)
        v |= static_cast<uint32_t>(bytes[offset + b]) << (8 * b);
    return static_cast<int32_t>(v);
}

TEST(Player, NewRecord)
{
    CPlayer p;
    EXPECT_EQ(p.GetCardCount(), 0);
    EXPECT_EQ(p.GetSkill(), 1);
    EXPECT_EQ(p.GetPlayerId(), -1);
    EXPECT_EQ(p.GetCharacter(), -1);
    EXPECT_FALSE(p.IsOut());
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(p.GetPassedCards()[i].IsEmpty());
        EXPECT_TRUE(p.GetReceivedCards()[i].IsEmpty());
    }
}

TEST(Player, CardLifecycle)
{
    const CCard queen(kSpades, kQueen);
    CPlayer p("Ann");
    ASSERT_TRUE(p.AddCard(queen));
    EXPECT_FALSE(p.AddCard(queen)); // already held: nothing changes
    EXPECT_EQ(p.GetCardCount(), 1);
    EXPECT_EQ(p.CountInSuit(kSpades), 1);

    // Playing takes the card out of the hand and its suit count, but its history stays: known,
    // played and dealt still read 1.
    ASSERT_TRUE(p.PlayCard(queen));
    EXPECT_FALSE(p.HasCard(queen));
    EXPECT_EQ(p.IsKnown(queen), 1);
    EXPECT_EQ(p.GetPlayedCount(queen), 1);
    EXPECT_EQ(p.WasDealt(queen), 1);
    EXPECT_EQ(p.GetCardCount(), 0);
    EXPECT_EQ(p.GetTurnsPlayed(), 1);
    EXPECT_EQ(p.GetDealtCount(), 1);
    EXPECT_FALSE(p.PlayCard(queen)); // not held any more
    EXPECT_EQ(p.GetTurnsPlayed(), 1);
    EXPECT_EQ(p.CountInSuit(kSpades), 0);

    const CCard ten(kHearts, kTen);
    // The same card is noted twice, yet both suit counts below read 1: a repeated note does not
    // add another card to them.
    p.NoteCardPlayed(ten);
    p.NoteCardPlayed(ten);
    EXPECT_EQ(p.CountKnownInSuit(kHearts), 1);
    EXPECT_EQ(p.CountPlayedInSuit(kHearts), 1);

    const CCard jack(kClubs, kJack);
    ASSERT_TRUE(p.AddPickedUpCard(jack));
    EXPECT_EQ(p.GetPickedUpCount(), 1);
    // The picked-up mark lasts only while the card is held, so playing it clears the mark and the
    // count.
    ASSERT_TRUE(p.PlayCard(jack));
    EXPECT_EQ(p.GetPickedUpCount(), 0);
    EXPECT_EQ(p.IsPickedUp(jack), 0);
}

TEST(Player, PassAndReceive)
{
    CPlayer p;
    const CCard a(kHearts, kAce), k(kHearts, kKing), two(kClubs, kTwo);
    p.AddCard(a);
    p.AddCard(k);
    // Unlike playing, passing wipes the known and dealt marks. The card is then found only in the
    // passed list.
    ASSERT_TRUE(p.PassCard(a));
    EXPECT_FALSE(p.PassCard(two)); // not held
    EXPECT_EQ(p.IsKnown(a), 0);
    EXPECT_EQ(p.WasDealt(a), 0);
    EXPECT_EQ(p.GetPassedCount(), 1);
    EXPECT_EQ(p.GetPassedCards()[0], a);
    EXPECT_EQ(p.GetCardCount(), 1);

    // A received card waits outside the hand until TakeReceivedCards moves it in and empties the
    // waiting list. The king that was kept and this two make 2 cards.
    ASSERT_TRUE(p.AddReceivedCard(two));
    EXPECT_FALSE(p.HasCard(two));
    p.TakeReceivedCards();
    EXPECT_TRUE(p.HasCard(two));
    EXPECT_EQ(p.GetReceivedCount(), 0);
    EXPECT_EQ(p.GetCardCount(), 2);
}

TEST(Player, OutsideCardsNeverIndex)
{
    CPlayer p;
    // Covers the empty card and a suit or rank beyond either end of its range. Each call has to
    // check both numbers before using them to reach a table.
    const CCard bad[] = {kEmptyCard, CCard(4, 0), CCard(0, 13), CCard(-5, 3), CCard(2, -2)};
    for (const CCard& c : bad) {
        EXPECT_FALSE(p.AddCard(c));
        EXPECT_FALSE(p.PlayCard(c));
        EXPECT_FALSE(p.PassCard(c));
        EXPECT_FALSE(p.RemoveCard(c));
        EXPECT_FALSE(p.AddReceivedCard(c));
        p.NoteCardPlayed(c);
        p.AddWonCard(c);
        // The two calls before this one have no result to test here, so these checks show that
        // they marked nothing.
        EXPECT_FALSE(p.HasCard(c));
        EXPECT_EQ(p.IsKnown(c), 0);
    }
    EXPECT_EQ(p.CountInSuit(4), 0);
    EXPECT_EQ(p.CountOfRank(-1), 0);
    EXPECT_EQ(p.GetCardCount(), 0);
}

TEST(Player, SetHandAndClearKeepIdentity)
{
    // One flag per card, placed by Index. Any nonzero flag means held: the 7 for the ten of hearts
    // still adds one card, so the hand has 3.
    int flags[52] = {};
    flags[CCard(kClubs, kTwo).Index()] = 1;
    flags[CCard(kSpades, kAce).Index()] = 1;
    flags[CCard(kHearts, kTen).Index()] = 7;
    CPlayer p("Bo");
    p.SetSkill(2);
    p.SetPlayerId(21);
    p.SetCharacter(4);
    p.SetOut(true);
    p.SetHand(flags);
    EXPECT_EQ(p.GetCardCount(), 3);
    EXPECT_TRUE(p.HasCard(CCard(kHearts, kTen)));
    uint8_t bytes[52];
    p.GetHandBytes(bytes);
    EXPECT_EQ(bytes[CCard(kSpades, kAce).Index()], 1);
    // Clears what belongs to the cards; name, skill, ids and the out flag must survive.
    p.ClearCards();
    EXPECT_EQ(p.GetCardCount(), 0);
    EXPECT_EQ(p.GetName(), "Bo");
    EXPECT_EQ(p.GetSkill(), 2);
    EXPECT_EQ(p.GetPlayerId(), 21);
    EXPECT_EQ(p.GetCharacter(), 4);
    EXPECT_TRUE(p.IsOut());
}

// Puts a card into each list that the block tests read. Cards must be added before they can be
// played or passed, and after those two steps only the queen of spades is in the hand. The name is
// deliberately longer than its field.
CPlayer SampleRecord()
{
    CPlayer p(std::string(40, 'x'));
    p.SetSkill(2);
    p.SetPlayerId(20);
    p.SetCharacter(7);
    p.AddCard(CCard(kSpades, kQueen));
    p.AddCard(CCard(kHearts, kTwo));
    p.AddCard(CCard(kClubs, kAce));
    p.PlayCard(CCard(kHearts, kTwo));
    p.PassCard(CCard(kClubs, kAce));
    p.AddReceivedCard(CCard(kDiamonds, kNine));
    p.AddWonCard(CCard(kDiamonds, kTen));
    p.NoteCardPlayed(CCard(kDiamonds, kJack));
    return p;
}

TEST(Player, BlockLayoutAndRoundTrip)
{
    const CPlayer p = SampleRecord();
    CBlockWriter out;
    p.Save(out);
    const std::vector<uint8_t>& b = out.Bytes();
    ASSERT_EQ(b.size(), static_cast<size_t>(CPlayer::kBlockSize));
    // A table of 52 four-byte numbers takes 208 bytes, so the tables start at multiples of 208:
    // 416 is 2 * 208, 832 is 4 * 208, and the passed cards follow at 6 * 208 = 1248.
    EXPECT_EQ(GetInt(b, 0 + 4 * CCard(kSpades, kQueen).Index()), 1);   // inHand
    EXPECT_EQ(GetInt(b, 416 + 4 * CCard(kHearts, kTwo).Index()), 1);   // played
    EXPECT_EQ(GetInt(b, 832 + 4 * CCard(kDiamonds, kTen).Index()), 1); // won
    EXPECT_EQ(GetInt(b, 1248), kClubs);                                // passed[0]
    EXPECT_EQ(GetInt(b, 1252), kAce);
    // Four passed cards of 8 bytes each take 32 bytes, so the received cards start at 1248 + 32 =
    // 1280 and the counts at 1312.
    EXPECT_EQ(GetInt(b, 1280), kDiamonds);       // received[0]
    EXPECT_EQ(GetInt(b, 1312), 1);               // passedCount
    EXPECT_EQ(GetInt(b, 1316), 1);               // receivedCount
    EXPECT_EQ(GetInt(b, 1320 + 4 * kSpades), 1); // handCounts
    EXPECT_EQ(GetInt(b, 1660), 1);               // cardCount
    EXPECT_EQ(GetInt(b, 1664), 2);               // skill
    EXPECT_EQ(b[1668 + 28], 'x');
    EXPECT_EQ(b[1668 + 29], 0); // a 40-character name keeps 29 and a zero
    // The name field is 30 bytes long, 1668 + 30 = 1698, so the numbers after it do not lie on
    // multiples of four.
    EXPECT_EQ(GetInt(b, 1698), 20);
    EXPECT_EQ(GetInt(b, 1702), 7);
    EXPECT_EQ(GetInt(b, 1706), 1);
    EXPECT_EQ(GetInt(b, 1714), 1);

    CPlayer loaded;
    CBlockReader in(b);
    ASSERT_TRUE(loaded.Load(in));
    EXPECT_EQ(loaded.GetName(), std::string(29, 'x'));
    CBlockWriter again;
    loaded.Save(again);
    // Comparing all bytes also covers the fields that are not read one by one above.
    EXPECT_EQ(again.Bytes(), b);
}

TEST(Player, DamagedBlocksAreRefusedWithoutChange)
{
    CBlockWriter out;
    SampleRecord().Save(out);
    struct Damage
    {
        const char* what;
        size_t offset;
        int32_t value;
    };
    // A card count of 5 and a hand count of 3 are possible numbers in themselves; they are refused
    // because the hand flags show one card. A passed count of 5 exceeds the four places in the
    // list.
    const Damage damages[] = {
        {"flag 2", 4, 2},
        {"card count off", 1660, 5},
        {"hand count off", 1320, 3},
        {"passed count 5", 1312, 5},
        {"passed card suit 7", 1248, 7},
        {"skill 3", 1664, 3},
        {"character 12", 1702, 12},
        {"player id 15", 1698, 15},
        {"negative played count", 1714, -1},
    };
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = out.Bytes();
        SetInt(bytes, d.offset, d.value);
        // The target has a name and a card of its own, so a load that wrote something before
        // refusing would be noticed.
        CPlayer target("Keep");
        target.AddCard(CCard(kHearts, kAce));
        CBlockReader in(bytes);
        EXPECT_FALSE(target.Load(in)) << d.what;
        EXPECT_EQ(target.GetName(), "Keep") << d.what;
        EXPECT_TRUE(target.HasCard(CCard(kHearts, kAce))) << d.what;
    }
    // A name that does not end inside its field, and a short block.
    std::vector<uint8_t> unterminated = out.Bytes();
    // Fills the whole field, leaving no zero to end the name.
    for (int i = 0; i < CPlayer::kNameField; ++i)
        unterminated[1668 + i] = 'n';
    CPlayer target;
    CBlockReader in1(unterminated);
    EXPECT_FALSE(target.Load(in1));
    // The cut at 1700 falls inside the number that starts at 1698.
    std::vector<uint8_t> shortBlock(out.Bytes().begin(), out.Bytes().begin() + 1700);
    CBlockReader in2(shortBlock);
    EXPECT_FALSE(target.Load(in2));
}

} // namespace
