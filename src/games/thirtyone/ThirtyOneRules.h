#pragma once

class CThirtyOneEngine;

// The two rule options of 31 as stored under the "31" key.
struct ThirtyOneRules
{
    static constexpr int kDefaultStartingPoints = 3;
    static constexpr int kMinStartingPoints = 1;
    static constexpr int kMaxStartingPoints = 10000;

    int startingPoints = kDefaultStartingPoints;
    int blitzOption = 0; // 0 only ace, king and ten of one suit; 1 any 31

    // Values from the registry, a peer or a file: a starting amount out of range becomes
    // the default, any blitz option but 0 means any 31.
    void Normalise();
    bool operator==(const ThirtyOneRules&) const = default;
};

// The knock as the table keeps it during a hand.
struct ThirtyOneKnock
{
    bool knocked = false;
    int turnsSinceKnock = 0; // a stand counts as a turn
};

// Whether the hand ends before the turn of the seat to act: after a knock once every
// other active seat has had its one more turn; before any knock when a seat holds a
// qualifying blitz (blitzSeat receives it, -1 otherwise).
bool ThirtyOneHandOver(const CThirtyOneEngine& engine, int blitzOption, const ThirtyOneKnock& knock,
                       int* blitzSeat);

// After somebody else's knock a seat that would knock stands only with 31; any other
// seat plays a normal turn. Each call is one turn after the knock.
bool ThirtyOneStandsAfterKnock(bool wantsToKnock, int value);
void ThirtyOneCountTurnAfterKnock(ThirtyOneKnock& knock);
void ThirtyOneKnocks(ThirtyOneKnock& knock);

// The dealer and first seat of the next hand (seats that are out are passed over), and
// the dealer of a new game with the same players (always the next seat).
int ThirtyOneNextDealer(const CThirtyOneEngine& engine, int dealer);
int ThirtyOneLeader(const CThirtyOneEngine& engine, int dealer);
int ThirtyOnePlayAgainDealer(int dealer);

// The end of a hand: the losers are charged seat by seat. The phrases and the score
// sheet read the seats charged (CThirtyOneEngine::IsLoser); CThirtyOneEngine::MarkOutPlayers
// follows the sheet.
void ThirtyOneFinishHand(CThirtyOneEngine& engine, int blitzOption, const ThirtyOneKnock& knock);

// The score sheet offers "Quit Game" only to a single player who is out with two or more
// computers left: not on a guest, with no remote seat, and with seat 0 out. When it
// does not, and seat 0 is out on the coordinator with a remote seat, the sheet closes by
// itself so the others go on.
bool ThirtyOneOffersQuitGame(const CThirtyOneEngine& engine, const bool remoteSeat[4], bool guest);
bool ThirtyOneSheetClosesItself(const CThirtyOneEngine& engine, const bool remoteSeat[4],
                                bool guest);

// The game is over when fewer than two seats are left; the winner is the seat left.
bool ThirtyOneGameOver(const CThirtyOneEngine& engine);
int ThirtyOneWinner(const CThirtyOneEngine& engine);
