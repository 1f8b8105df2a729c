#pragma once

#include <array>
#include <cstdint>

#include "games/cribbage/CribbageEngine.h"

// The two rule values of the registry key "Cribbage", as the running game keeps them.
struct CribbageRules
{
    int32_t boardOption = 0;     // 0 Standard, 1 Race Track, 2 S-Shaped
    int32_t cribbageOptions = 0; // 0 play to 121, 1 play to 61

    // Any board but 0 and 1 is the S-Shaped one; any nonzero game option is the short game.
    void Normalise()
    {
        if (boardOption != 0 && boardOption != 1)
            boardOption = 2;
        cribbageOptions = cribbageOptions != 0 ? 1 : 0;
    }
    bool operator==(const CribbageRules&) const = default;
};

// The pegging referee: the go, 31 and last-card decisions, written once for the
// table and the tests. Each call may add points; the caller runs its game-over test
// right after any call that reports points.

// What happened after a pegged card (besides the points PlayCard already gave).
struct CribbageAfterCard
{
    int thirtyOne = 0;        // 2 when the card made 31
    int lastCard = 0;         // 1 when it was the last card of both hands and not a 31
    bool otherSaysGo = false; // the other player cannot play: it says go now
    int next = 0;             // the player to move next
};

// Call after `player` pegged a card with CCribbageEngine::PlayCard.
CribbageAfterCard CribbageAfterPlay(CCribbageEngine& engine, int player);

// Outcome of a turn where nobody can play.
struct CribbageStuck
{
    int goScorer = -1; // the player who scored 1 for the go, -1 for none (after a 31)
    int next = 0;      // the player who leads the new sequence
};

// True when neither player can play and both hands are not yet empty: the
// sequence must be closed with CribbageCloseSequence.
bool CribbageNobodyCanPlay(const CCribbageEngine& engine);
// Scores the go for whoever did not say it, resets the sequence and picks the leader:
// the go-sayer, or the other player when the go-sayer cannot play.
CribbageStuck CribbageCloseSequence(CCribbageEngine& engine, int current);
// The current player cannot play but the other can: it says go and the other moves.
// Returns the player to move.
int CribbageSayGo(CCribbageEngine& engine, int current);
// Both hands are empty: the pegging is over and the counting starts.
bool CribbagePeggingDone(const CCribbageEngine& engine);

// The counting order after the pegging: the non-dealer's hand, the dealer's hand,
// then the crib (-1). The crib belongs to the dealer.
std::array<int, 3> CribbageCountOrder(int dealer);
inline int CribbageCountOwner(int who, int dealer)
{
    return who == -1 ? dealer : who;
}

// The game ends the moment a score reaches the cap of the game length.
inline bool CribbageHasWon(int score, int gameLength)
{
    return score >= (gameLength == 1 ? 61 : 121);
}
// The player who has won, or -1.
int CribbageWinner(const CCribbageEngine& engine);
// The loser deals the first hand of the next game.
inline int CribbageNextGameDealer(int winner)
{
    return winner == 0 ? 1 : 0;
}
