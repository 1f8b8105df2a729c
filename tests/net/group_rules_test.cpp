#include <gtest/gtest.h>

#include "net/GroupRules.h"

namespace {

struct SeatCase
{
    bool remote[4];
    bool partner;
    bool modem;
    int seat;
};

TEST(GroupRules, NextGuestsSeat)
{
    const SeatCase cases[] = {
        {{false, false, false, false}, true, false, 2},
        {{false, false, false, false}, false, false, 1},
        {{false, true, false, false}, false, false, 3},
        // Seats 1 and 3 taken, the answer is No: only seat 2 is left.
        {{false, true, false, true}, false, false, 2},
        {{false, false, false, true}, false, false, 1},
        // Seat 2 held: no question, the first free seat whatever the answer.
        {{false, false, true, false}, true, false, 1},
        {{false, true, true, false}, true, false, 3},
        {{false, true, true, true}, false, false, -1},
        // A modem guest answering No goes to the first free seat, a network guest to 3.
        {{false, true, false, false}, false, true, 2},
        {{false, false, false, true}, false, true, 1},
    };
    for (const SeatCase& c : cases)
        EXPECT_EQ(ChooseGuestSeat(c.remote, c.partner, c.modem), c.seat)
            << c.remote[1] << c.remote[2] << c.remote[3] << " partner " << c.partner;
    const bool seat2[4] = {false, false, true, false};
    EXPECT_FALSE(NeedsPartnerQuestion(seat2));
    const bool full[4] = {false, true, true, true};
    EXPECT_TRUE(GroupIsFull(full));
    EXPECT_FALSE(GroupIsFull(seat2));
}

TEST(GroupRules, CutKeepsWholeUtf8Sequences)
{
    EXPECT_EQ(CutUtf8("short", 19), "short");
    EXPECT_EQ(CutUtf8(std::string(30, 'a'), 19), std::string(19, 'a'));
    // 18 ASCII bytes then a two-byte letter: the letter does not fit in 19 and goes.
    const std::string name = std::string(18, 'a') + "\xC3\xA9";
    EXPECT_EQ(CutUtf8(name, 19), std::string(18, 'a'));
    EXPECT_EQ(CutUtf8(name, 20), name);
    // A three-byte sign split after its first or second byte.
    EXPECT_EQ(CutUtf8("ab\xE2\x82\xAC", 3), "ab");
    EXPECT_EQ(CutUtf8("ab\xE2\x82\xAC", 4), "ab");
    EXPECT_EQ(CutUtf8("ab\xE2\x82\xAC", 5), "ab\xE2\x82\xAC");
}

} // namespace
