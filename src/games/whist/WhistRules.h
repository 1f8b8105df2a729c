#pragma once

#include <cstdint>

// The two Whist rule options with their stored defaults.
struct WhistRules
{
    int32_t teamPlay = 1;
    int32_t winningScore = 7;

    // A winning score outside 1..10000 becomes the default; team play becomes 0 or 1.
    void Normalise();
    bool operator==(const WhistRules&) const = default;
};

// The seat after the dealer leads the first trick of every hand.
inline int WhistFirstLeader(int dealer)
{
    return (dealer + 1) % 4;
}
