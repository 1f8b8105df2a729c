/*
 * Answers the rule questions of a hand: what a played card does, who acts next, which passes end
 * the hand and who has won the match. Apart from ApplyTo, the functions that take an engine only
 * read it, so the table has to carry out the answers itself, drawing the cards or toggling the
 * direction.
 */
#include "games/crazy8/Crazy8Rules.h"

#include "games/crazy8/Crazy8Engine.h"

void Crazy8Rules::Normalise()
{
    if (winningScore < kMinWinningScore || winningScore > kMaxWinningScore)
        winningScore = kDefaultWinningScore;
    drawTwo = drawTwo != 0;
    skipNext = skipNext != 0;
    changeDirections = changeDirections != 0;
    onlyDrawOne = onlyDrawOne != 0;
}

// The winning score is not passed on: the engine has no setter for it, and Crazy8MatchWinner takes
// it as an argument.
void Crazy8Rules::ApplyTo(CCrazy8Engine& engine) const
{
    engine.SetDrawTwo(drawTwo);
    engine.SetSkipNext(skipNext);
    engine.SetChangeDirections(changeDirections);
    engine.SetOnlyDrawOne(onlyDrawOne);
}

Crazy8Effect Crazy8CardEffect(const CCrazy8Engine& engine, int seat, CCard card)
{
    Crazy8Effect effect;
    const CPlayer* player = engine.GetPlayer(seat);
    if (!player || !card.IsValid())
        return effect;
    const bool cardsLeft = player->GetCardCount() > 0;
    const int stock = engine.GetStockCount();
    if (card.rank == kTwo && engine.GetDrawTwo() && stock > 0) {
        effect.drawSeat = engine.NextPlayer(seat);
        // With one card left in the stock the count is 1, so a guest waits for one message, not
        // two.
        effect.drawCount = stock < 2 ? stock : 2;
    } else if (card.rank == kJack && engine.GetSkipNext() && cardsLeft) {
        effect.skippedSeat = engine.NextPlayer(seat);
    } else if (card.rank == kKing && engine.GetChangeDirections() && engine.GetPlayerCount() != 2 &&
               cardsLeft) {
        effect.reverse = true;
    }
    return effect;
}

int Crazy8SeatAfterPlay(const CCrazy8Engine& engine, int seat, const Crazy8Effect& effect)
{
    const CPlayer* player = engine.GetPlayer(seat);
    if (!player || player->GetCardCount() == 0)
        return -1;
    // With four seats going forward, a Jack from seat 1 skips 2 and gives 3 the turn; with two
    // seats its player moves again.
    return engine.NextPlayer(effect.skippedSeat >= 0 ? effect.skippedSeat : seat);
}

bool Crazy8PassCounts(Crazy8Pass pass)
{
    return pass == Crazy8Pass::NoPlayStockEmpty || pass == Crazy8Pass::StockRanDry;
}

int Crazy8SeatOut(const CCrazy8Engine& engine)
{
    for (int i = 0; i < engine.GetPlayerCount(); ++i)
        if (engine.GetPlayer(i)->GetCardCount() == 0)
            return i;
    return -1;
}

bool Crazy8HandOverByPasses(const CCrazy8Engine& engine, int passes)
{
    // The first test keeps an empty table with 0 passes from looking like a finished hand.
    return engine.GetPlayerCount() > 0 && passes >= engine.GetPlayerCount();
}

bool Crazy8HandOver(const CCrazy8Engine& engine, int passes)
{
    return Crazy8SeatOut(engine) >= 0 || Crazy8HandOverByPasses(engine, passes);
}

bool Crazy8MayDraw(const CCrazy8Engine& engine, int drawsThisTurn)
{
    return engine.GetStockCount() > 0 && (!engine.GetOnlyDrawOne() || drawsThisTurn == 0);
}

bool Crazy8HasMove(const CCrazy8Engine& engine, int seat, int drawsThisTurn)
{
    return engine.CanPlay(seat) || Crazy8MayDraw(engine, drawsThisTurn);
}

bool Crazy8NamesSuit(const CCrazy8Engine& engine, int seat, CCard card)
{
    const CPlayer* player = engine.GetPlayer(seat);
    return player && card.rank == kEight && player->GetCardCount() > 0;
}

int Crazy8FirstSeat(int dealer, int playerCount)
{
    return playerCount > 0 ? (dealer + 1) % playerCount : 0;
}

int Crazy8NextDealer(int dealer, int playerCount)
{
    return playerCount > 0 ? (dealer + 1) % playerCount : 0;
}

// Totals of 120, 130 and 130 at a score of 100: seat 0 qualifies, seat 1 replaces it, seat 2 ties
// it, and the result is -1. A higher total later clears the tie.
int Crazy8MatchWinner(const CCrazy8Engine& engine, int winningScore)
{
    int best = -1;
    bool tie = false;
    for (int i = 0; i < engine.GetPlayerCount(); ++i) {
        const int total = engine.GetTotal(i);
        if (best < 0) {
            if (total >= winningScore)
                best = i;
        } else if (total > engine.GetTotal(best)) {
            best = i;
            tie = false;
        } else if (total == engine.GetTotal(best)) {
            tie = true;
        }
    }
    return tie ? -1 : best;
}
