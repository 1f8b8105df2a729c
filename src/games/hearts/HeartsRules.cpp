/*
 * Holds the Hearts decisions that need no engine or table: rule ranges, the pass cycle, who
 * receives a pass, who leads, and when a hand or game is over. The functions keep no state, so the
 * caller stores the direction and dealer and hands them back for the next step.
 */
#include "games/hearts/HeartsRules.h"

namespace {

int32_t Switch(int32_t value)
{
    return value != 0 ? 1 : 0;
}

} // namespace

void HeartsRules::Normalise()
{
    if (winningScore < kHeartsMinWinningScore || winningScore > kHeartsMaxWinningScore)
        winningScore = HeartsRules{}.winningScore;
    deuceLead = Switch(deuceLead);
    heartsBrokenBeforeLed = Switch(heartsBrokenBeforeLed);
    // Any other passing option plays the left, right, across, none cycle; keep it as that
    // one, so a saved game or a guest gets a value they read the same way.
    if (passOptions < 0 || passOptions > 3)
        passOptions = 2;
    goTo0 = Switch(goTo0);
    shootingAdd26 = Switch(shootingAdd26);
    pointCardsOnFirstTrick = Switch(pointCardsOnFirstTrick);
    quitAfterPoints = Switch(quitAfterPoints);
}

// Option 1 runs left, right, across and back to left; option 2 and unknown values add a hand
// without a pass. Starting from 0, both begin with left.
int NextHeartsPassDirection(int passOptions, int current)
{
    switch (passOptions) {
    case 3:
        return kPassNone;
    case 0:
        return kPassLeft;
    case 1:
        if (current == kPassLeft)
            return kPassRight;
        if (current == kPassRight)
            return kPassAcross;
        if (current == kPassNone)
            return kPassNone;
        return kPassLeft;
    default:
        if (current == kPassLeft)
            return kPassRight;
        if (current == kPassRight)
            return kPassAcross;
        if (current == kPassAcross)
            return kPassNone;
        return kPassLeft;
    }
}

int HeartsPassTarget(int seat, int direction)
{
    // Across from seat 3 is (3 + 2) % 4 = 1. A right pass goes three seats on, which is one seat
    // back.
    const int step = direction == kPassLeft ? 1 : direction == kPassAcross ? 2 : 3;
    return (seat + step) % 4;
}

int HeartsFirstLeader(int dealer, bool deuceLead, int twoOfClubsHolder)
{
    // A holder outside 0 to 3 means nobody has the card, and the seat after the dealer leads even
    // under the deuce rule.
    if (deuceLead && twoOfClubsHolder >= 0 && twoOfClubsHolder < 4)
        return twoOfClubsHolder;
    return (dealer + 1) % 4;
}

bool HeartsHandOver(int winnerCardsLeft, bool quitAfterPoints, bool allPointsTaken)
{
    return winnerCardsLeft == 0 || (quitAfterPoints && allPointsTaken);
}

// The seat that reached the score and the winner are usually different. At 100, totals of 104, 60,
// 71 and 80 give seat 1; with a second 60 the game goes on.
int HeartsGameWinner(const int32_t totals[4], int winningScore)
{
    bool reached = false;
    int lowest = 0;
    for (int s = 0; s < 4; ++s) {
        reached = reached || totals[s] >= winningScore;
        if (totals[s] < totals[lowest])
            lowest = s;
    }
    if (!reached)
        return -1;
    for (int s = 0; s < 4; ++s)
        if (s != lowest && totals[s] == totals[lowest])
            return -1;
    return lowest;
}
