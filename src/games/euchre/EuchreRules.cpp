/*
 * Guides a game of Euchre around the engine: options, bidding, turn order and the end of hand and
 * game. Apart from EuchreApplyBid and ApplyTo, which change the engine, the functions only read
 * it. The caller keeps bidsMade, the number of bids so far with passes included, and it decides
 * which bidding round applies.
 */
#include "games/euchre/EuchreRules.h"

#include "games/euchre/EuchreEngine.h"

void EuchreRules::Normalise()
{
    // ApplyTo passes the score on and SetWinningScore stores it unchecked, so out-of-range values
    // must be caught here first.
    if (winningScore < 1 || winningScore > CEuchreEngine::kMaxScore)
        winningScore = kDefaultWinningScore;
    teamPlay = teamPlay != 0;
    deckSize = CEuchreEngine::NormaliseDeckSize(deckSize);
}

void EuchreRules::ApplyTo(CEuchreEngine& engine) const
{
    engine.SetTeamPlay(teamPlay);
    engine.SetWinningScore(winningScore);
    engine.SetDeckSize(deckSize);
}

bool EuchreInSecondRound(int bidsMade)
{
    // Counts 0 to 3 belong to the first round and 4 to 7 to the second.
    return bidsMade >= 4;
}

bool EuchreBiddingOver(const CEuchreEngine& engine, int bidsMade)
{
    return engine.GetMaker() >= 0 || bidsMade >= 8;
}

bool EuchrePassedOut(const CEuchreEngine& engine, int bidsMade)
{
    return engine.GetMaker() < 0 && bidsMade >= 8;
}

bool EuchreApplyBid(CEuchreEngine& engine, int seat, int bid, int suit, int bidsMade)
{
    // A pass also returns false and changes nothing; bidsMade is the count before this bid.
    if (bid <= kEuchrePass || bid > kEuchreAlone || seat < 0 || seat > 3 ||
        engine.GetMaker() >= 0 || bidsMade >= 8)
        return false;
    if (EuchreInSecondRound(bidsMade)) {
        // The turned suit was refused by all four seats in the first round and may not be named
        // again.
        if (suit < 0 || suit > 3 || suit == engine.GetTurnedCard().suit)
            return false;
        engine.SetMaker(seat, suit);
    } else {
        engine.SetMaker(seat, -1);
    }
    // In individual play there is no partner to sit out, so the bid counts as an ordinary one.
    if (bid == kEuchreAlone && engine.GetTeamPlay())
        engine.SetAlone();
    return true;
}

EuchreFirstRoundBid EuchreFirstRoundBidKind(const CEuchreEngine& engine, int seat)
{
    if (seat == engine.GetDealer())
        return EuchreFirstRoundBid::kTakeUp;
    if (engine.GetTeamPlay() && seat == CEuchreEngine::Partner(engine.GetDealer()))
        return EuchreFirstRoundBid::kAssist;
    return EuchreFirstRoundBid::kOrderUp;
}

bool EuchreDealerSwaps(const CEuchreEngine& engine, int bidsMade)
{
    // Here bidsMade must already include the winning bid: the dealer's own first-round bid makes
    // it 4, the earliest second-round bid 5.
    return engine.GetMaker() >= 0 && bidsMade <= 4 && !engine.IsSittingOut(engine.GetDealer());
}

int EuchreFirstLeader(const CEuchreEngine& engine)
{
    const int first = (engine.GetDealer() + 1) % 4;
    // One step is enough, as only one seat can sit out. With dealer 0 and seat 3 alone, seat 1 is
    // skipped and seat 2 leads.
    return engine.IsSittingOut(first) ? (first + 1) % 4 : first;
}

int EuchreNextSeat(const CEuchreEngine& engine, int seat)
{
    const int next = (seat + 1) % 4;
    return engine.IsSittingOut(next) ? (next + 1) % 4 : next;
}

int EuchreTrickSize(const CEuchreEngine& engine)
{
    return engine.IsAlone() ? 3 : 4;
}

bool EuchreHandOver(const CEuchreEngine& engine, int trickWinner)
{
    const CPlayer* p = engine.GetPlayer(trickWinner);
    // The winner has played to every trick, while a partner sitting out still holds cards.
    return !p || p->GetCardCount() == 0;
}

int EuchreNextDealer(int dealer)
{
    return (dealer + 1) % 4;
}

int EuchreGameWinner(const CEuchreEngine& engine)
{
    const int target = engine.GetWinningScore();
    if (engine.GetTeamPlay()) {
        const int a = engine.GetTotal(0), b = engine.GetTotal(1);
        // Teams level at or above the target play on.
        if (a >= target && a > b)
            return 0;
        if (b >= target && b > a)
            return 1;
        return -1;
    }
    int best = 0;
    bool tie = false;
    for (int i = 1; i < 4; ++i) {
        if (engine.GetTotal(i) > engine.GetTotal(best)) {
            best = i;
            // A new best ends an earlier tie: 5, 5, 11, 3 has a winner at target 10, but 10, 12,
            // 12, 4 does not.
            tie = false;
        } else if (engine.GetTotal(i) == engine.GetTotal(best)) {
            tie = true;
        }
    }
    return !tie && engine.GetTotal(best) >= target ? best : -1;
}
