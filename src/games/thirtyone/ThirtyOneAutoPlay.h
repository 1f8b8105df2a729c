#pragma once

#include <functional>

#include "games/thirtyone/ThirtyOneEngine.h"
#include "games/thirtyone/ThirtyOneRules.h"

// Plays whole games of 31 with every seat a computer seat, through the same engine calls
// and table rules as the table's computer turns. Simulations and benchmarks run on it;
// an observer sees every move.
struct ThirtyOneMove
{
    enum Kind
    {
        kDeal,
        kKnock,
        kStand,
        kDraw,   // from the stock
        kTakeUp, // the upcard
        kDiscard,
        kHandOver, // before the losers are charged
        kCharged,  // after the charge, before seats are marked out
    };
    Kind kind = kDeal;
    int seat = -1;
    CCard card;
    bool blitz = false;
};

class CThirtyOneAutoPlay
{
public:
    using Observer = std::function<void(const CThirtyOneEngine&, const ThirtyOneMove&)>;

    CThirtyOneAutoPlay(CThirtyOneEngine& engine, const ThirtyOneRules& rules);

    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // Plays one dealt hand to its end and charges the losers; false when it did not end
    // within maxTurns turns.
    bool PlayHand(int maxTurns);
    // Plays a hand on from a turn it was saved at: `seat` to act with the knock as it
    // stood; a seat holding four cards is between its pickup and its discard.
    bool PlayHandFrom(int seat, const ThirtyOneKnock& knock, int maxTurns);
    // Plays hands until one seat is left; returns it, or -1 after maxHands hands.
    int PlayGame(int firstDealer, int maxHands, int maxTurnsPerHand = 5000);
    int GetHandsPlayed() const { return m_handsPlayed; }
    const ThirtyOneKnock& GetKnock() const { return m_knock; }

private:
    void Notify(ThirtyOneMove::Kind kind, int seat, CCard card = kEmptyCard, bool blitz = false)
    {
        if (!m_observer)
            return;
        ThirtyOneMove move;
        move.kind = kind;
        move.seat = seat;
        move.card = card;
        move.blitz = blitz;
        m_observer(m_engine, move);
    }

    CThirtyOneEngine& m_engine;
    ThirtyOneRules m_rules;
    Observer m_observer;
    ThirtyOneKnock m_knock;
    int m_handsPlayed = 0;
};
