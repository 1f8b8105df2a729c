#pragma once

#include "cards/Card.h"

class CCrazy8Engine;

// The five rule options of Crazy 8's as stored under the "Crazy8" key.
struct Crazy8Rules
{
    static constexpr int kDefaultWinningScore = 100;
    static constexpr int kMinWinningScore = 1;
    static constexpr int kMaxWinningScore = 10000;

    int winningScore = kDefaultWinningScore;
    int drawTwo = 0;
    int skipNext = 0;
    int changeDirections = 0;
    int onlyDrawOne = 0;

    // Values from the registry, a peer or a file: a winning score out of range becomes
    // the default, any nonzero flag becomes 1.
    void Normalise();
    void ApplyTo(CCrazy8Engine& engine) const;
    bool operator==(const Crazy8Rules&) const = default;
};

// What a card does to the seats after it, once it lies on the pile.
struct Crazy8Effect
{
    int drawSeat = -1;    // the seat that must draw (draw-two)
    int drawCount = 0;    // cards there are for it: two, or what is left in the stock
    int skippedSeat = -1; // the seat that loses its turn (Jack)
    bool reverse = false; // the direction changes (King)
};

// The effect of the card the seat has just played (it is already on the pile and out
// of the hand). A Two draws even as the player's last card; a Jack or King does
// nothing as the last card; a King does nothing with two players.
Crazy8Effect Crazy8CardEffect(const CCrazy8Engine& engine, int seat, CCard card);

// The seat to act after the play, once the effect has been carried out (the direction
// already toggled for a King); -1 when the player went out and the hand is over.
int Crazy8SeatAfterPlay(const CCrazy8Engine& engine, int seat, const Crazy8Effect& effect);

// Which passes count toward the end of a hand.
enum class Crazy8Pass
{
    NoPlayStockEmpty, // cannot play at the start of the turn and the stock is empty
    StockRanDry,      // a computer's draw found the stock empty
    AfterDraw,        // the pass right after drawing a card (human or remote seat)
    OnlyDrawOneSpent, // a computer's pass after its one draw with OnlyDrawOne
};
bool Crazy8PassCounts(Crazy8Pass pass);

// The hand is over when a seat has gone out or as many counted passes in a row as
// there are seats have been made.
bool Crazy8HandOverByPasses(const CCrazy8Engine& engine, int passes);
int Crazy8SeatOut(const CCrazy8Engine& engine); // the seat with no cards, or -1
bool Crazy8HandOver(const CCrazy8Engine& engine, int passes);

// Whether the seat may draw now, given how many cards it drew in this turn.
bool Crazy8MayDraw(const CCrazy8Engine& engine, int drawsThisTurn);
// Whether the seat to act has any move at all (play or draw); when not, it passes.
bool Crazy8HasMove(const CCrazy8Engine& engine, int seat, int drawsThisTurn);

// An eight names a suit unless it was the player's last card.
bool Crazy8NamesSuit(const CCrazy8Engine& engine, int seat, CCard card);

// The first seat to play and the dealer of the next hand.
int Crazy8FirstSeat(int dealer, int playerCount);
int Crazy8NextDealer(int dealer, int playerCount);

// The seat that has won the match, or -1 while it goes on (nobody at the winning score,
// or the highest total tied).
int Crazy8MatchWinner(const CCrazy8Engine& engine, int winningScore);
