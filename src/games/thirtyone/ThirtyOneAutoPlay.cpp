/*
 * Drives complete hands of 31 by asking the engine for each seat's decision and applying it at
 * once. PlayGame deals, lets PlayHand find the leader, and stops at a winner or an unfinished
 * hand; PlayHandFrom holds the turn loop that both fresh and resumed hands go through. The knock
 * state in m_knock decides when the hand ends, and the observer is told of each move after the
 * engine has made it.
 */
#include "games/thirtyone/ThirtyOneAutoPlay.h"

CThirtyOneAutoPlay::CThirtyOneAutoPlay(CThirtyOneEngine& engine, const ThirtyOneRules& rules)
    : m_engine(engine), m_rules(rules)
{
    m_rules.Normalise();
}

bool CThirtyOneAutoPlay::PlayHand(int maxTurns)
{
    return PlayHandFrom(ThirtyOneLeader(m_engine, m_engine.GetDealer()), ThirtyOneKnock{},
                        maxTurns);
}

bool CThirtyOneAutoPlay::PlayHandFrom(int seat, const ThirtyOneKnock& knock, int maxTurns)
{
    // Stored first because the end test and the turn count below work on m_knock; inside the loop
    // the name `knock` means the seat's own decision.
    m_knock = knock;
    int blitzSeat = -1;
    bool ended = false;
    // A seat saved with four cards has already picked up, so it only discards here. This uses up
    // none of maxTurns.
    if (const CPlayer* p = m_engine.GetPlayer(seat); p && p->GetCardCount() == 4) {
        const CCard discard = m_engine.ChooseDiscard(seat);
        m_engine.Discard(seat, discard);
        Notify(ThirtyOneMove::kDiscard, seat, discard);
        seat = m_engine.NextActiveSeat(seat);
    }
    for (int turn = 0; turn < maxTurns; ++turn) {
        // The end is tested before a turn, so a hand that finishes on the last permitted turn
        // still returns false.
        if (ThirtyOneHandOver(m_engine, m_rules.blitzOption, m_knock, &blitzSeat)) {
            ended = true;
            break;
        }
        // Asked even after a knock, when the answer feeds the choice between standing and one more
        // normal turn.
        const bool knock = m_engine.ShouldKnock(seat);
        bool normalTurn = true;
        if (m_knock.knocked) {
            ThirtyOneCountTurnAfterKnock(m_knock);
            if (ThirtyOneStandsAfterKnock(knock, m_engine.HandValue(seat))) {
                Notify(ThirtyOneMove::kStand, seat);
                normalTurn = false;
            }
        } else if (knock) {
            ThirtyOneKnocks(m_knock);
            Notify(ThirtyOneMove::kKnock, seat);
            normalTurn = false;
        }
        if (normalTurn) {
            if (m_engine.ShouldTakeUpcard(seat, m_knock.knocked)) {
                const CCard card = m_engine.TakeUpcard(seat);
                Notify(ThirtyOneMove::kTakeUp, seat, card);
            } else {
                const CCard card = m_engine.DrawFromStock(seat);
                Notify(ThirtyOneMove::kDraw, seat, card);
            }
            const CCard discard = m_engine.ChooseDiscard(seat);
            m_engine.Discard(seat, discard);
            Notify(ThirtyOneMove::kDiscard, seat, discard);
        }
        seat = m_engine.NextActiveSeat(seat);
    }
    if (!ended)
        return false;
    Notify(ThirtyOneMove::kHandOver, blitzSeat, kEmptyCard, blitzSeat >= 0);
    // The order matters to observers: kHandOver shows the amounts before the charge, kCharged
    // after it, and seats are marked out only once both have been sent.
    ThirtyOneFinishHand(m_engine, m_rules.blitzOption, m_knock);
    Notify(ThirtyOneMove::kCharged, blitzSeat, kEmptyCard, blitzSeat >= 0);
    m_engine.MarkOutPlayers();
    ++m_handsPlayed;
    return true;
}

int CThirtyOneAutoPlay::PlayGame(int firstDealer, int maxHands, int maxTurnsPerHand)
{
    m_engine.SetStartingAmount(m_rules.startingPoints);
    m_engine.ResetAmounts();
    int dealer = firstDealer;
    for (int hand = 0; hand < maxHands; ++hand) {
        m_engine.Deal(dealer);
        Notify(ThirtyOneMove::kDeal, dealer, m_engine.GetUpcard());
        if (!PlayHand(maxTurnsPerHand))
            return -1;
        if (ThirtyOneGameOver(m_engine))
            return ThirtyOneWinner(m_engine);
        dealer = ThirtyOneNextDealer(m_engine, dealer);
    }
    return -1;
}
