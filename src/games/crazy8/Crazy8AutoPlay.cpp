/*
 * Runs a hand as a loop of turns over one engine: deal, let the current seat play, draw or pass,
 * then score. The seat to move is kept in m_current, and a turn or pass that does not end the hand
 * sets the next one, while m_passes counts the run of passes that can end a blocked hand. The
 * engine holds the cards, the suit and the totals; this code orders the calls and reports each
 * step to the observer.
 */
#include "games/crazy8/Crazy8AutoPlay.h"

namespace {

Crazy8Move MakeMove(Crazy8Move::Kind kind, int seat, CCard card = kEmptyCard)
{
    Crazy8Move move;
    move.kind = kind;
    move.seat = seat;
    move.card = card;
    return move;
}

} // namespace

// The engine is held by reference and must outlive this object. The rules are a private copy, of
// which only winningScore is read here; the options in force are the engine's own.
CCrazy8AutoPlay::CCrazy8AutoPlay(CCrazy8Engine& engine, const Crazy8Rules& rules)
    : m_engine(engine), m_rules(rules)
{
    m_rules.Normalise();
}

bool CCrazy8AutoPlay::Turn(int seat)
{
    Crazy8Move move;
    move.seat = seat;
    // Read before ComputerPlay, which already changes the suit to that of the card it takes.
    move.topBefore = m_engine.GetTopCard();
    move.suitBefore = m_engine.GetCurrentSuit();
    CCard card = m_engine.ComputerPlay(seat);
    for (int attempt = 0; !card.IsValid(); ++attempt) {
        if (attempt >= 1 && m_engine.GetOnlyDrawOne()) {
            Crazy8Move pass = MakeMove(Crazy8Move::kPass, seat);
            pass.counted = Crazy8PassCounts(Crazy8Pass::OnlyDrawOneSpent);
            Notify(pass);
            m_current = m_engine.NextPlayer(seat);
            return true;
        }
        const CCard drawn = m_engine.DrawCard(seat);
        if (!drawn.IsValid()) {
            Crazy8Move pass = MakeMove(Crazy8Move::kPass, seat);
            pass.counted = Crazy8PassCounts(Crazy8Pass::StockRanDry);
            // Set back to 0 by a play or a new deal, so this counts passes in a row.
            ++m_passes;
            Notify(pass);
            if (Crazy8HandOverByPasses(m_engine, m_passes)) {
                m_endedByPasses = true;
                return false;
            }
            m_current = m_engine.NextPlayer(seat);
            return true;
        }
        Crazy8Move draw = MakeMove(Crazy8Move::kDraw, seat, drawn);
        Notify(draw);
        move.topBefore = m_engine.GetTopCard();
        move.suitBefore = m_engine.GetCurrentSuit();
        card = m_engine.ComputerPlay(seat);
    }

    m_passes = 0;
    // ComputerPlay took the card from the hand and set the suit but left the pile alone, so the
    // card is pushed here, before a suit is named.
    m_engine.PushDiscard(card);
    move.kind = Crazy8Move::kPlay;
    move.card = card;
    if (Crazy8NamesSuit(m_engine, seat, card))
        move.namedSuit = m_engine.ChooseSuit(seat);
    Notify(move);

    const Crazy8Effect effect = Crazy8CardEffect(m_engine, seat, card);
    for (int i = 0; i < effect.drawCount; ++i) {
        const CCard drawn = m_engine.DrawCard(effect.drawSeat);
        if (!drawn.IsValid())
            break;
        Notify(MakeMove(Crazy8Move::kDraw, effect.drawSeat, drawn));
    }
    if (effect.reverse)
        m_engine.ToggleDirection();
    m_current = Crazy8SeatAfterPlay(m_engine, seat, effect);
    // A negative seat means this play ended the hand, and PlayHand goes on to scoring.
    return m_current >= 0;
}

void CCrazy8AutoPlay::PlayHand(int dealer)
{
    m_engine.Deal(dealer);
    m_passes = 0;
    m_endedByPasses = false;
    m_current = Crazy8FirstSeat(dealer, m_engine.GetPlayerCount());
    Notify(MakeMove(Crazy8Move::kDeal, dealer, m_engine.GetTopCard()));
    // Every play empties a hand a little and every draw the stock, so a hand is short;
    // the bound only guards against a fault looping for ever.
    for (int turns = 0; turns < 10000; ++turns) {
        if (!Crazy8HasMove(m_engine, m_current, 0)) {
            // Cannot play and the stock is empty: a pass that counts.
            Crazy8Move pass = MakeMove(Crazy8Move::kPass, m_current);
            pass.counted = Crazy8PassCounts(Crazy8Pass::NoPlayStockEmpty);
            ++m_passes;
            Notify(pass);
            if (Crazy8HandOverByPasses(m_engine, m_passes)) {
                m_endedByPasses = true;
                break;
            }
            m_current = m_engine.NextPlayer(m_current);
            continue;
        }
        if (!Turn(m_current))
            break;
    }
    m_engine.ScoreHand();
    ++m_handsPlayed;
    Notify(MakeMove(Crazy8Move::kHandScored, -1));
}

// Totals are not cleared here, so the match starts from whatever the engine holds. With maxHands
// at 0 nothing is dealt and the result is -1.
int CCrazy8AutoPlay::PlayMatch(int firstDealer, int maxHands)
{
    int dealer = firstDealer;
    for (int hand = 0; hand < maxHands; ++hand) {
        PlayHand(dealer);
        const int winner = Crazy8MatchWinner(m_engine, m_rules.winningScore);
        if (winner >= 0)
            return winner;
        dealer = Crazy8NextDealer(dealer, m_engine.GetPlayerCount());
    }
    return -1;
}
