/*
 * Forces both rule values into the range the game accepts.
 */
#include "games/whist/WhistRules.h"

void WhistRules::Normalise()
{
    teamPlay = teamPlay != 0 ? 1 : 0;
    if (winningScore < 1 || winningScore > 10000)
        winningScore = WhistRules{}.winningScore;
}
