/*
 * Drives one engine through whole hands of Euchre: deal, bids, the dealer's swap, tricks and
 * scoring. The engine makes the decisions and the Euchre rule helpers settle whose turn it is and
 * when a stage ends, so the code here keeps just the seat, the bid count and the leader, and tells
 * the observer about each step once the engine has acted. PlayGame repeats PlayHand and moves the
 * deal round until a side has won.
 */
#include "games/euchre/EuchreAutoPlay.h"

CEuchreAutoPlay::CEuchreAutoPlay(CEuchreEngine& engine, const EuchreRules& rules)
    : m_engine(engine), m_rules(rules)
{
    m_rules.Normalise();
}

bool CEuchreAutoPlay::PlayHand(int dealer)
{
    m_engine.Deal(dealer);
    Notify(EuchreMove::kDeal, dealer, m_engine.GetTurnedCard());
    int bids = 0;
    int seat = (dealer + 1) % 4;
    while (!EuchreBiddingOver(m_engine, bids)) {
        // Stays -1 in the first round, where a seat takes or refuses the turned card and names no
        // suit.
        int suit = -1;
        bool made;
        if (EuchreInSecondRound(bids)) {
            suit = m_engine.DecideTrump(seat);
            made = suit >= 0;
        } else {
            made = m_engine.DecideOrderUp(seat);
        }
        ++bids;
        Notify(EuchreMove::kBid, seat, kEmptyCard,
               made ? (m_engine.IsAlone() ? kEuchreAlone : kEuchreMake) : kEuchrePass, suit);
        seat = (seat + 1) % 4;
    }
    if (EuchrePassedOut(m_engine, bids)) {
        Notify(EuchreMove::kPassedOut, dealer);
        return false;
    }
    if (EuchreDealerSwaps(m_engine, bids)) {
        // Chosen before the swap, from a hand that does not yet hold the turned card.
        const CCard discard = m_engine.ChooseDiscard(dealer);
        m_engine.DealerSwap(dealer, discard);
        Notify(EuchreMove::kSwap, dealer, discard);
    }

    int leader = EuchreFirstLeader(m_engine);
    m_engine.StartTrick(leader);
    seat = leader;
    // The cap ends the loop even if EuchreHandOver does not.
    for (int plays = 0; plays < 40; ++plays) {
        // Both calls also play the card, so CardsInTrick below already counts it.
        const CCard card = seat == leader ? m_engine.ChooseLead(seat) : m_engine.ChooseFollow(seat);
        Notify(EuchreMove::kPlay, seat, card);
        if (m_engine.CardsInTrick() < EuchreTrickSize(m_engine)) {
            seat = EuchreNextSeat(m_engine, seat);
            continue;
        }
        const int winner = m_engine.TrickWinner();
        Notify(EuchreMove::kTrick, winner, m_engine.WinningCard());
        if (EuchreHandOver(m_engine, winner))
            break;
        leader = winner;
        m_engine.StartTrick(leader);
        seat = leader;
    }
    m_engine.ScoreHand();
    ++m_handsPlayed;
    Notify(EuchreMove::kHandScored, m_engine.GetMaker());
    return true;
}

int CEuchreAutoPlay::PlayGame(int firstDealer, int maxHands)
{
    int dealer = firstDealer;
    for (int hand = 0; hand < maxHands; ++hand) {
        if (PlayHand(dealer)) {
            const int winner = EuchreGameWinner(m_engine);
            if (winner >= 0)
                return winner;
        }
        // A passed-out hand also moves the deal on and uses up one of maxHands.
        dealer = EuchreNextDealer(dealer);
    }
    return -1;
}
