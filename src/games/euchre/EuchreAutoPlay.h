#pragma once

#include <functional>

#include "games/euchre/EuchreEngine.h"
#include "games/euchre/EuchreRules.h"

// Plays whole games of Euchre with every seat a computer seat, through the same engine
// calls and table rules as the table's computer turns. Simulations and benchmarks run
// on it; an observer sees every step.
struct EuchreMove
{
    enum Kind
    {
        kDeal,
        kBid,       // seat, bid (0 pass, 1 make, 2 alone), suit named in the second round
        kPassedOut, // everyone passed twice
        kSwap,      // the dealer's discard
        kPlay,
        kTrick, // seat took the trick
        kHandScored,
    };
    Kind kind = kDeal;
    int seat = -1;
    CCard card;
    int bid = 0;
    int suit = -1;
};

class CEuchreAutoPlay
{
public:
    using Observer = std::function<void(const CEuchreEngine&, const EuchreMove&)>;

    CEuchreAutoPlay(CEuchreEngine& engine, const EuchreRules& rules);

    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // Deals with the given dealer, bids, plays the hand and scores it; false when it was
    // passed out.
    bool PlayHand(int dealer);
    // Hands until the game is won; returns EuchreGameWinner, or -1 after maxHands.
    int PlayGame(int firstDealer, int maxHands);
    int GetHandsPlayed() const { return m_handsPlayed; }

private:
    void Notify(EuchreMove::Kind kind, int seat, CCard card = kEmptyCard, int bid = 0,
                int suit = -1)
    {
        if (!m_observer)
            return;
        EuchreMove move;
        move.kind = kind;
        move.seat = seat;
        move.card = card;
        move.bid = bid;
        move.suit = suit;
        m_observer(m_engine, move);
    }

    CEuchreEngine& m_engine;
    EuchreRules m_rules;
    Observer m_observer;
    int m_handsPlayed = 0;
};
