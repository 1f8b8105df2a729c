#pragma once

#include <functional>

#include "games/crazy8/Crazy8Engine.h"
#include "games/crazy8/Crazy8Rules.h"

// Plays whole hands and matches with every seat a computer seat, through the same
// engine calls and table rules as the table's computer turns. Simulations and
// benchmarks run on it; an observer sees every move.
struct Crazy8Move
{
    enum Kind
    {
        kDeal,
        kPlay,
        kDraw, // a card drawn in the seat's own turn or for a Two
        kPass,
        kHandScored,
    };
    Kind kind = kDeal;
    int seat = -1;
    CCard card;
    int namedSuit = -1;   // the suit named with an eight, -1 for none
    bool counted = false; // a pass that counts toward the end of the hand
    // The pile top and suit to follow before a play, to judge it by.
    CCard topBefore;
    int suitBefore = -1;
};

class CCrazy8AutoPlay
{
public:
    using Observer = std::function<void(const CCrazy8Engine&, const Crazy8Move&)>;

    CCrazy8AutoPlay(CCrazy8Engine& engine, const Crazy8Rules& rules);

    void SetObserver(Observer observer) { m_observer = std::move(observer); }
    // Deals with the given dealer and plays the hand to its end, then scores it.
    void PlayHand(int dealer);
    // Deals hand after hand, moving the dealer on, until a seat wins; returns the
    // winner, or -1 when maxHands were played without one.
    int PlayMatch(int firstDealer, int maxHands);
    int GetHandsPlayed() const { return m_handsPlayed; }
    bool EndedByPasses() const { return m_endedByPasses; }

private:
    // One computer turn; returns false when the hand is over.
    bool Turn(int seat);
    void Notify(const Crazy8Move& move)
    {
        if (m_observer)
            m_observer(m_engine, move);
    }

    CCrazy8Engine& m_engine;
    Crazy8Rules m_rules;
    Observer m_observer;
    int m_current = 0;
    int m_passes = 0;
    int m_handsPlayed = 0;
    bool m_endedByPasses = false;
};
