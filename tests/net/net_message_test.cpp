/*
 * Pins down the 128-byte network frame at fixed offsets, then checks that decoding undoes encoding
 * and that damaged frames are refused. The tests encode a message from a Make function and either
 * read the raw bytes or decode them again; the error cases overwrite a field in between. Offsets
 * stand as plain numbers, so a changed layout shows up even when encoder and decoder still agree.
 * Word n starts at byte 4n: the type is word 0, and the message's own fields start at word 3, byte
 * 12.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "net/NetMessage.h"

namespace {

int32_t Word(const NetFrame& f, int index)
{
    int32_t v = 0;
    // Byte 3 goes in first and ends up highest, so 4, 0, 0, 0 reads as 4 on a host of either byte
    // order. The shift is unsigned because the sign bit may be set.
    for (int b = 3; b >= 0; --b)
        v = static_cast<int32_t>((static_cast<uint32_t>(v) << 8) | f[4 * index + b]);
    return v;
}

// Overwrites one field of an encoded frame, low byte first as Word reads it; -1 becomes four 0xFF
// bytes.
void SetWord(NetFrame& f, int index, int32_t value)
{
    for (int b = 0; b < 4; ++b)
        f[4 * index + b] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * b));
}

NetMessage RoundTrip(const NetMessage& m)
{
    const NetFrame f = EncodeNetMessage(m);
    return DecodeNetMessage(f.data(), f.size());
}

TEST(NetMessage, GoldenLayouts)
{
    {
        const NetFrame f = EncodeNetMessage(MakeHello("Ann", 7));
        EXPECT_EQ(Word(f, 0), MSG_HELLO);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[12])), "Ann");
        // The name field runs from byte 12 to 63, which puts the character at byte 64, word 16.
        EXPECT_EQ(Word(f, 16), 7);
        for (int i = 68; i < 128; ++i)
            EXPECT_EQ(f[i], 0) << i;
    }
    {
        const NetFrame f = EncodeNetMessage(MakeCard(MSG_CARD, CCard(kHearts, kQueen), 2));
        EXPECT_EQ(Word(f, 0), 4);
        EXPECT_EQ(Word(f, 3), 3);
        EXPECT_EQ(Word(f, 4), 10);
        EXPECT_EQ(Word(f, 5), 2);
    }
    {
        // The empty card packs as -1, -1 and comes back as the empty card.
        const NetFrame f = EncodeNetMessage(MakeCard(MSG_DRAW, kEmptyCard));
        EXPECT_EQ(Word(f, 3), -1);
        EXPECT_EQ(Word(f, 4), -1);
        EXPECT_TRUE(DecodeNetMessage(f.data(), f.size()).card.IsEmpty());
    }
    {
        // One count byte per card follows the seat, from byte 16, at the card's Index(): the two
        // of clubs at 0, the diamonds from 13.
        uint8_t hand[52] = {};
        hand[CCard(kSpades, kAce).Index()] = 1;
        hand[CCard(kClubs, kTwo).Index()] = 1;
        const NetFrame f = EncodeNetMessage(MakeHand(2, hand));
        EXPECT_EQ(Word(f, 3), 2);
        EXPECT_EQ(f[16 + 0], 1);
        EXPECT_EQ(f[16 + CCard(kSpades, kAce).Index()], 1);
        EXPECT_EQ(f[16 + 13], 0); // no diamonds: their 13 bytes are zero
    }
    {
        // A record takes 48 bytes: a 40-byte name, the player id and the character. The second
        // therefore starts at 12 + 48 = 60, and the own seat follows both at byte 108, word 27.
        SeatRecord a{"Coordinator", 20, -1};
        SeatRecord b{"Hungry Hank", 10, 10};
        const NetFrame f = EncodeNetMessage(MakeSeating(a, b, 3));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[12])), "Coordinator");
        EXPECT_EQ(Word(f, 13), 20);
        EXPECT_EQ(Word(f, 14), -1);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[60])), "Hungry Hank");
        EXPECT_EQ(Word(f, 25), 10);
        EXPECT_EQ(Word(f, 26), 10);
        EXPECT_EQ(Word(f, 27), 3);
    }
    {
        const CCard three[3] = {CCard(kSpades, kQueen), CCard(kHearts, kAce), CCard(kClubs, kTwo)};
        const NetFrame f = EncodeNetMessage(MakeThreeCards(1, three));
        EXPECT_EQ(Word(f, 3), 1);
        EXPECT_EQ(Word(f, 4), 2);
        EXPECT_EQ(Word(f, 5), 10);
        EXPECT_EQ(Word(f, 8), 0);
        EXPECT_EQ(Word(f, 9), 0);
    }
    {
        const NetFrame f = EncodeNetMessage(MakeChat("Bo", "hello there"));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[12])), "Bo");
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&f[32])), "hello there");
    }
    {
        // Eight values fill words 3 to 10, so the length is 12 + 8 * 4 = 44.
        const NetFrame f =
            EncodeNetMessage(MakeRules(MSG_HEARTS_RULES, {100, 1, 0, 2, 1, 0, 1, 0}));
        EXPECT_EQ(Word(f, 3), 100);
        EXPECT_EQ(Word(f, 6), 2);
        EXPECT_EQ(Word(f, 10), 0);
        EXPECT_EQ(NetMessageLength(MSG_HEARTS_RULES), 44);
    }
    EXPECT_EQ(Word(EncodeNetMessage(MakeAck(19)), 1), 19);
}

TEST(NetMessage, EveryWireTypeRoundTrips)
{
    const CCard three[3] = {CCard(0, 0), CCard(1, 1), CCard(2, 2)};
    uint8_t hand[52] = {};
    hand[51] = 1;
    const NetMessage messages[] = {
        MakeHello("Guest", 3),
        MakeEmpty(MSG_QUIT_GAME),
        MakeCard(MSG_CARD, CCard(1, 12), -1),
        MakeChoice(7, 2),
        MakeEmpty(MSG_GO),
        MakeEmpty(MSG_BID_TURN),
        MakeCard(MSG_DRAW, CCard(3, 0)),
        MakeHand(3, hand),
        MakeSeating({"A", 20, -1}, {"B", -1, -1}, 0),
        MakeGameSelected(10),
        MakeThreeCards(0, three),
        MakeCard(MSG_TAKE_DISCARD, CCard(2, 5)),
        MakeEmpty(MSG_KNOCK),
        MakeChat("Name", "Text"),
        MakePlayAgain(1),
        MakeAck(0),
    };
    for (const NetMessage& m : messages) {
        const NetMessage back = RoundTrip(m);
        ASSERT_EQ(back.type, m.type) << m.type << " " << back.error;
        EXPECT_EQ(back.name, m.name);
        EXPECT_EQ(back.text, m.text);
        EXPECT_EQ(back.card, m.card);
        // Equal frames after a second encoding cover the seats, counts and ids not compared by
        // name above.
        EXPECT_EQ(EncodeNetMessage(back), EncodeNetMessage(m)) << m.type;
    }
    for (int32_t type : {10, 13, 15, 18, 19, 20, 21, 24, 25, 26}) {
        std::vector<int32_t> values;
        for (int i = 0; i < RuleValueCount(type); ++i)
            values.push_back(1000 + i);
        const NetMessage back = RoundTrip(MakeRules(type, values));
        ASSERT_EQ(back.type, type);
        EXPECT_EQ(back.rules, values);
    }
}

TEST(NetMessage, LongTextsAreCutInsideTheirFields)
{
    // One byte of a field is kept for the closing zero: 52 leaves 51 for this name, 20 and 80
    // leave 19 and 79 for the chat.
    const NetMessage hello = RoundTrip(MakeHello(std::string(80, 'n'), 0));
    EXPECT_EQ(hello.name, std::string(51, 'n'));
    const NetMessage chat = RoundTrip(MakeChat(std::string(30, 'a'), std::string(200, 'b')));
    EXPECT_EQ(chat.name, std::string(19, 'a'));
    EXPECT_EQ(chat.text, std::string(79, 'b'));
    // Cut before a character, never inside one: "é" is two bytes.
    std::string accents;
    // Forty of them make 80 bytes. Nineteen would fit, but the tenth character needs bytes 19 and
    // 20, so nine characters, 18 bytes, stay.
    for (int i = 0; i < 40; ++i)
        accents += "\xc3\xa9";
    EXPECT_EQ(RoundTrip(MakeChat(accents, "x")).name, accents.substr(0, 18));
}

TEST(NetMessage, BadFramesDecodeAsErrors)
{
    struct Case
    {
        const char* what;
        NetMessage base;
        int word;
        int32_t value;
    };
    const CCard three[3] = {CCard(0, 0), CCard(1, 1), CCard(2, 2)};
    uint8_t hand[52] = {};
    // A row spoils one word of a frame that otherwise decodes, so the refusal can be traced to
    // that word. "hand count 5" writes bytes 16 to 19 and so gives card 0 a count of 5;
    // "half-empty card" has suit -1 but keeps rank 0.
    const Case cases[] = {
        {"type 0", MakeEmpty(MSG_GO), 0, 0},
        {"type 2", MakeEmpty(MSG_GO), 0, 2},
        {"local broken link", MakeEmpty(MSG_GO), 0, MSG_LINK_BROKEN},
        {"local closing", MakeEmpty(MSG_GO), 0, MSG_WINDOW_CLOSING},
        {"type 99", MakeEmpty(MSG_GO), 0, 99},
        {"card suit 4", MakeCard(MSG_CARD, CCard(0, 0)), 3, 4},
        {"card rank 13", MakeCard(MSG_CARD, CCard(0, 0)), 4, 13},
        {"half-empty card", MakeCard(MSG_DRAW, CCard(0, 0)), 3, -1},
        {"named suit 9", MakeCard(MSG_CARD, CCard(0, 0)), 5, 9},
        {"hand seat 4", MakeHand(0, hand), 3, 4},
        {"hand count 5", MakeHand(0, hand), 4, 5},
        {"seating own seat -1", MakeSeating({"A", 20, -1}, {"B", 1, 1}, 0), 27, -1},
        {"seating player id 15", MakeSeating({"A", 20, -1}, {"B", 1, 1}, 0), 13, 15},
        {"seating character 12", MakeSeating({"A", 20, -1}, {"B", 1, 1}, 0), 26, 12},
        {"game kind 0", MakeGameSelected(1), 3, 0},
        {"game kind 11", MakeGameSelected(1), 3, 11},
        {"three cards seat 5", MakeThreeCards(0, three), 3, 5},
        {"three cards twice the same", MakeThreeCards(0, three), 6, 0},
        {"three cards empty card", MakeThreeCards(0, three), 8, -1},
        {"hello character 12", MakeHello("A", 0), 16, 12},
        {"play again 2", MakePlayAgain(0), 3, 2},
        {"ack slot 20", MakeAck(0), 1, 20},
    };
    for (const Case& c : cases) {
        NetFrame f = EncodeNetMessage(c.base);
        SetWord(f, c.word, c.value);
        // The second card {1, 1} fills words 6 and 7. The row zeroes only its suit, giving {0, 1},
        // still a different card, so the rank must go too. The row is found by its label: change
        // both texts together.
        if (std::string(c.what) == "three cards twice the same")
            SetWord(f, 7, 0); // second card = first card {0, 0}
        const NetMessage m = DecodeNetMessage(f.data(), f.size());
        EXPECT_EQ(m.type, MSG_BAD_FRAME) << c.what;
        EXPECT_FALSE(m.error.empty()) << c.what;
    }

    // Texts that never end inside their fields.
    NetFrame chat = EncodeNetMessage(MakeChat("A", "B"));
    std::memset(&chat[32], 'x', 80);
    EXPECT_EQ(DecodeNetMessage(chat.data(), chat.size()).type, MSG_BAD_FRAME);
    NetFrame hello = EncodeNetMessage(MakeHello("A", 0));
    // The character after the name is 0, so a search for the end that ran past the field would
    // find one at byte 64.
    std::memset(&hello[12], 'x', kHelloNameField);
    EXPECT_EQ(DecodeNetMessage(hello.data(), hello.size()).type, MSG_BAD_FRAME);
    NetFrame seating = EncodeNetMessage(MakeSeating({"A", 20, -1}, {"B", 1, 1}, 0));
    std::memset(&seating[60], 'x', 40);
    EXPECT_EQ(DecodeNetMessage(seating.data(), seating.size()).type, MSG_BAD_FRAME);

    const NetFrame go = EncodeNetMessage(MakeEmpty(MSG_GO));
    // One byte short, then no data at all: the size has to be checked before anything is read.
    EXPECT_EQ(DecodeNetMessage(go.data(), 127).type, MSG_BAD_FRAME);
    EXPECT_EQ(DecodeNetMessage(nullptr, 0).type, MSG_BAD_FRAME);
}

} // namespace
