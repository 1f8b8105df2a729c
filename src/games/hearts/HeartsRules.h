#pragma once

#include <cstdint>

// The eight Hearts rule options with their stored defaults.
struct HeartsRules
{
    int32_t winningScore = 100;
    int32_t deuceLead = 1;
    int32_t heartsBrokenBeforeLed = 1;
    int32_t passOptions = 0; // 0 Left, 1 Left-Right-Across, 2 Left-Right-Across-None, 3 None
    int32_t goTo0 = 0;
    int32_t shootingAdd26 = 0;
    int32_t pointCardsOnFirstTrick = 1;
    int32_t quitAfterPoints = 0;

    // Brings values read from the registry, a peer or a file into range: a winning score
    // outside 1..10000 becomes the default, switches become 0 or 1, and an unknown
    // passing option becomes Left-Right-Across-None, the cycle it plays.
    void Normalise();
    bool operator==(const HeartsRules&) const = default;
};

constexpr int kHeartsMinWinningScore = 1;
constexpr int kHeartsMaxWinningScore = 10000;

// Pass directions of a hand.
enum HeartsPass : int32_t
{
    kPassNotYet = 0,
    kPassLeft = 1,
    kPassAcross = 2,
    kPassRight = 3,
    kPassNone = 4
};

// The direction of the next hand's pass from the current one (0 before the first pass).
int NextHeartsPassDirection(int passOptions, int current);
// The seat that receives a seat's pass; with no pass it is the seat on the right.
int HeartsPassTarget(int seat, int direction);
// The first leader of a hand: the seat after the dealer, or with the deuce rule the
// holder of the two of clubs when somebody holds it.
int HeartsFirstLeader(int dealer, bool deuceLead, int twoOfClubsHolder);
// Whether a hand ends after a trick.
bool HeartsHandOver(int winnerCardsLeft, bool quitAfterPoints, bool allPointsTaken);
// The winning seat once a total reached the winning score and the lowest total is not
// shared; -1 while the game goes on.
int HeartsGameWinner(const int32_t totals[4], int winningScore);
// Dealers move one seat on each hand and each new game.
inline int HeartsNextDealer(int dealer)
{
    return (dealer + 1) % 4;
}
