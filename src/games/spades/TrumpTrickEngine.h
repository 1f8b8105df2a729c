#pragma once

#include <cstdint>
#include <vector>

#include "cards/Block.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"

// What Spades and Whist share: four seats in two partnerships or solo, thirteen tricks
// a hand, one trump suit (always spades in Spades, turned up each hand in Whist), and
// the computer's play routines written against that trump suit.
class CTrumpTrickEngine
{
public:
    CTrumpTrickEngine(CDeck& deck, CRandom& random, int trump);

    void SetupPlayers(const SeatRecord seats[4]);
    void SetTeamPlay(int value) { m_teamPlay = value; }
    int GetTeamPlay() const { return m_teamPlay; }
    void SetWinningScore(int value) { m_winningScore = value; }
    int GetWinningScore() const { return m_winningScore; }
    void FreePlayers() { m_players.clear(); }
    void ResetTotals();

    void SetHand(int seat, const int flags[52]);
    void StartTrick(int leader);
    int GetLedSuit() const { return m_trick[m_leader].suit; }
    // The seat and card now winning the trick; queries change nothing.
    int TrickWinner() const;
    CCard WinningCard() const;
    // Counts the trick for its winner and returns the winner, the next leader.
    int EndTrick();
    int GetTrickCount() const;

    CPlayer* GetPlayer(int seat) { return HasPlayers() ? &m_players[seat] : nullptr; }
    const CPlayer* GetPlayer(int seat) const { return HasPlayers() ? &m_players[seat] : nullptr; }
    const CCard* GetTrick() const { return m_trick; }
    int GetTricks(int seat) const { return m_tricks[seat]; }
    bool IsVoid(int seat, int suit) const { return m_voidFlags[seat][suit] != 0; }
    bool IsAnyoneVoid(int suit) const;
    static int GetPartner(int seat) { return (seat + 2) % 4; }
    void GetScores(int handPoints[4], int totals[4]) const;
    int GetTotal(int seat) const { return m_totals[seat]; }
    int GetHandPoints(int seat) const { return m_handPoints[seat]; }
    int GetDealer() const { return m_dealer; }
    int GetLeader() const { return m_leader; }
    int GetPlayerCount() const { return m_playerCount; }
    int GetTrumpSuit() const { return m_trump; }

    // Shared computer routines; each gives the empty card when it has nothing to offer.
    CCard ChooseDiscard(int seat);
    CCard ChooseRuff(int seat) const;
    CCard ChooseCash(int seat, int suit) const;
    int CountUnseenHigher(int seat, CCard card, bool countTrick) const;
    bool IsOnTrick(CCard card) const;

protected:
    bool HasPlayers() const { return m_players.size() == 4; }
    // Clears what every hand starts without, deals thirteen cards each from the seat
    // after the dealer and returns the last card dealt.
    CCard DealHands(int dealer);
    void ResetHand(int dealer);
    // Follow-suit legality, with no lead restriction.
    bool IsFollowLegal(int seat, CCard card) const;
    // The seat's record plays the card onto the trick; the others see it.
    void PutOnTrick(int seat, CCard card);
    bool IsOpponent(int seat, int other) const;

    // The lead steps both games share after their own first steps: cashing (the trump
    // suit only when allowed), the partner's void, a singleton, the suit rating, trump.
    CCard LeadCore(int seat, bool cashTrump);
    // Follow steps for the last seat and for the others, once nil rules are done.
    CCard FollowLast(int seat);
    CCard FollowNotLast(int seat);
    // The card when it is held and legal under the engine's own rules, else the
    // lowest legal card; a computer seat never plays a card it may not play.
    template <typename Legal> CCard MakeLegal(int seat, CCard card, Legal isLegal) const;

    int Draw() { return m_random->Below(100); }
    CCard LowestUpThroughSeen(int seat, CCard start) const;
    int Skill(int seat) const { return m_players[seat].GetSkill(); }

    CDeck* m_deck;
    CRandom* m_random;
    int32_t m_dealer = 0;
    int32_t m_leader = 0;
    int32_t m_playerCount = 0;
    int32_t m_totals[4] = {};
    int32_t m_handPoints[4] = {};
    int32_t m_tricks[4] = {};
    int32_t m_voidFlags[4][4] = {};
    CCard m_trick[4];
    std::vector<CPlayer> m_players;
    int32_t m_winningScore = 0;
    int32_t m_teamPlay = 0;
    int32_t m_trump = -1;
};

template <typename Legal>
CCard CTrumpTrickEngine::MakeLegal(int seat, CCard card, Legal isLegal) const
{
    const CPlayer& p = m_players[seat];
    if (!card.IsValid() || !p.HasCard(card) || !isLegal(card)) {
        card = kEmptyCard;
        for (int r = kTwo; r <= kAce && card.IsEmpty(); ++r)
            for (int s = 0; s < 4 && card.IsEmpty(); ++s)
                if (p.HasCard(CCard(s, r)) && isLegal(CCard(s, r)))
                    card = CCard(s, r);
        if (card.IsEmpty())
            return kEmptyCard;
    }
    return card;
}

// Checks shared by both engine blocks before a load commits: seats, counts, tricks and
// every card in at most one place.
bool IsSoundTrickState(int dealer, int leader, const int32_t tricks[4],
                       const int32_t voidFlags[4][4], const CCard trick[4],
                       const std::vector<CPlayer>& players);

// The winner at the end of a hand, or -1 while the game goes on. Team play returns the
// team (0 for seats 0 and 2, 1 for seats 1 and 3); solo play the seat.
int TrickGameWinner(const int32_t totals[4], bool teamPlay, int winningScore);

// A hand ends after the trick whose winner has no card left (the thirteenth).
inline bool TrickHandOver(int winnerCardsLeft)
{
    return winnerCardsLeft == 0;
}

// Dealers move one seat on each hand and each new game.
inline int TrickNextDealer(int dealer)
{
    return (dealer + 1) % 4;
}
