#include <gtest/gtest.h>

#include <climits>

#include "games/hearts/HeartsRules.h"

// A stored passing option from the registry, a peer or a file, brought into range and
// played over eight hands: anything but 0, 1 and 3 is the left, right, across, none cycle.
TEST(HeartsPassOptions, StoredValuesPlayTheirCycle)
{
    constexpr int L = kPassLeft, R = kPassRight, A = kPassAcross, N = kPassNone;
    struct Case
    {
        int32_t stored;
        int32_t kept;
        int sequence[8];
    };
    const Case cases[] = {
        {0, 0, {L, L, L, L, L, L, L, L}},         {1, 1, {L, R, A, L, R, A, L, R}},
        {2, 2, {L, R, A, N, L, R, A, N}},         {3, 3, {N, N, N, N, N, N, N, N}},
        {4, 2, {L, R, A, N, L, R, A, N}},         {7, 2, {L, R, A, N, L, R, A, N}},
        {-1, 2, {L, R, A, N, L, R, A, N}},        {INT32_MAX, 2, {L, R, A, N, L, R, A, N}},
        {INT32_MIN, 2, {L, R, A, N, L, R, A, N}},
    };
    for (const Case& c : cases) {
        HeartsRules rules;
        rules.passOptions = c.stored;
        rules.Normalise();
        EXPECT_EQ(rules.passOptions, c.kept) << c.stored;
        int direction = kPassNotYet;
        for (int hand = 0; hand < 8; ++hand) {
            direction = NextHeartsPassDirection(rules.passOptions, direction);
            EXPECT_EQ(direction, c.sequence[hand]) << "stored " << c.stored << " hand " << hand;
        }
    }
}
