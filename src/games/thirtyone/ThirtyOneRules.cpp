/*
 * Holds the rules of 31 that need no window: when a hand or a game ends, who deals and leads, and
 * what the score sheet offers. The functions keep no state: they work from the engine's counts and
 * the ThirtyOneKnock passed in. A knock starts the count at 0, later turns raise it, and
 * ThirtyOneHandOver compares it with the seats still in before the next turn.
 */
#include "games/thirtyone/ThirtyOneRules.h"

#include "games/thirtyone/ThirtyOneEngine.h"

// A starting amount of 0 or 10001 becomes 3; a blitz option of -7 becomes 1.
void ThirtyOneRules::Normalise()
{
    if (startingPoints < kMinStartingPoints || startingPoints > kMaxStartingPoints)
        startingPoints = kDefaultStartingPoints;
    blitzOption = blitzOption != 0;
}

bool ThirtyOneHandOver(const CThirtyOneEngine& engine, int blitzOption, const ThirtyOneKnock& knock,
                       int* blitzSeat)
{
    if (blitzSeat)
        *blitzSeat = -1;
    // With four seats in, the hand goes on at 2 turns (4 > 3) and ends at 3 (4 <= 4). A blitz is
    // not looked for after a knock.
    if (knock.knocked)
        return engine.CountActive() <= knock.turnsSinceKnock + 1;
    return engine.FindBlitz(blitzOption, blitzSeat);
}

bool ThirtyOneStandsAfterKnock(bool wantsToKnock, int value)
{
    return wantsToKnock && value == 31;
}

void ThirtyOneCountTurnAfterKnock(ThirtyOneKnock& knock)
{
    // Does nothing before a knock, so callers may call it after any discard.
    if (knock.knocked)
        ++knock.turnsSinceKnock;
}

void ThirtyOneKnocks(ThirtyOneKnock& knock)
{
    knock.knocked = true;
    knock.turnsSinceKnock = 0;
}

int ThirtyOneNextDealer(const CThirtyOneEngine& engine, int dealer)
{
    return engine.NextActiveSeat(dealer);
}

int ThirtyOneLeader(const CThirtyOneEngine& engine, int dealer)
{
    return engine.NextActiveSeat(dealer);
}

int ThirtyOnePlayAgainDealer(int dealer)
{
    return (dealer + 1) % CThirtyOneEngine::kSeats;
}

void ThirtyOneFinishHand(CThirtyOneEngine& engine, int blitzOption, const ThirtyOneKnock& knock)
{
    engine.ChargeLosers(blitzOption, knock.knocked);
}

bool ThirtyOneGameOver(const CThirtyOneEngine& engine)
{
    return engine.CountActive() < 2;
}

int ThirtyOneWinner(const CThirtyOneEngine& engine)
{
    if (engine.CountActive() != 1)
        return -1;
    for (int i = 0; i < engine.GetPlayerCount(); ++i)
        if (engine.IsActive(i))
            return i;
    return -1;
}

namespace {

bool AnyRemote(const bool remoteSeat[4])
{
    return remoteSeat[1] || remoteSeat[2] || remoteSeat[3];
}

bool HumanStillIn(const CThirtyOneEngine& engine, const bool remoteSeat[4])
{
    // Remote seats are people too, so one still in counts like seat 0.
    if (engine.IsActive(0))
        return true;
    for (int s = 1; s < 4; ++s)
        if (remoteSeat[s] && engine.IsActive(s))
            return true;
    return false;
}

} // namespace

bool ThirtyOneOffersQuitGame(const CThirtyOneEngine& engine, const bool remoteSeat[4], bool guest)
{
    return !HumanStillIn(engine, remoteSeat) && engine.CountActive() > 1 && !guest &&
           !AnyRemote(remoteSeat);
}

bool ThirtyOneSheetClosesItself(const CThirtyOneEngine& engine, const bool remoteSeat[4],
                                bool guest)
{
    return !ThirtyOneOffersQuitGame(engine, remoteSeat, guest) && !engine.IsActive(0) && !guest &&
           AnyRemote(remoteSeat);
}
