#pragma once

#include <vector>

#include "cards/Block.h"
#include "cards/CardPile.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"

// One match of Crazy 8's for two to four seats: hands, discard pile, the suit to
// follow, the optional rules, direction of play and scores. The stock is the deck the
// owner hands in; the engine sets it to the 52-card kind itself.
class CCrazy8Engine
{
public:
    static constexpr int kMaxPlayers = 4;
    static constexpr int kEightRank = kEight;

    CCrazy8Engine(CDeck& deck, CRandom& random);

    // Set-up and options.
    void SetupPlayers(const SeatRecord seats[4]);
    void SetDrawTwo(int value) { m_drawTwo = value != 0; }
    void SetSkipNext(int value) { m_skipNext = value != 0; }
    void SetChangeDirections(int value) { m_changeDirections = value != 0; }
    void SetOnlyDrawOne(int value) { m_onlyDrawOne = value != 0; }
    int GetDrawTwo() const { return m_drawTwo; }
    int GetSkipNext() const { return m_skipNext; }
    int GetChangeDirections() const { return m_changeDirections; }
    int GetOnlyDrawOne() const { return m_onlyDrawOne; }
    void FreePlayers();
    void ResetTotals();

    // Deals. Deal returns the starter's suit.
    int Deal(int dealer);
    void DealUnseen(int dealer);
    void SetHand(int seat, const int flags[52]);
    void SetStarter(CCard card);

    // Play.
    int GetPlayerCount() const { return m_playerCount; }
    CPlayer* GetPlayer(int seat) { return IsSeat(seat) ? &m_players[seat] : nullptr; }
    const CPlayer* GetPlayer(int seat) const { return IsSeat(seat) ? &m_players[seat] : nullptr; }
    CCard GetTopCard() const { return m_discardPile.PeekTop(); }
    const CCardPile& GetDiscardPile() const { return m_discardPile; }
    int GetCurrentSuit() const { return m_currentSuit; }
    // The suit named with an eight; anything but a real suit is ignored.
    void SetCurrentSuit(int suit);
    bool IsPlayable(CCard card) const;
    bool CanPlay(int seat) const;
    int NextPlayer(int seat) const;
    void ToggleDirection() { m_reversed = 1 - m_reversed; }
    int IsReversed() const { return m_reversed; }
    CCard DrawCard(int seat);
    void AddDrawnCard(int seat, CCard card);
    void PlayToPile(CCard card);
    void PushDiscard(CCard card) { m_discardPile.Push(card); }
    int GetStockCount() const { return m_deck->GetRemaining(); }
    bool IsLacking(int seat, int suit) const;

    // Computer play.
    CCard ComputerPlay(int seat);
    CCard ChooseBasic(int seat) const;
    CCard ChooseSkilled(int seat);
    void RankSuits(int seat, int counts[4], int suits[4]) const;
    int ChooseSuit(int seat);

    // Scoring.
    int CardPoints(int rank) const;
    void ScoreHand();
    int GetTotal(int seat) const { return IsSeat(seat) ? m_totals[seat] : 0; }
    int GetHandScore(int seat) const { return IsSeat(seat) ? m_handScores[seat] : 0; }
    int GetHeldPoints(int seat) const { return IsSeat(seat) ? m_heldPoints[seat] : 0; }

    // The engine block of a saved game, deck block included. Load reads everything into
    // a scratch engine, checks it and commits only a whole, consistent game.
    void Save(CBlockWriter& out) const;
    bool Load(CBlockReader& in);

private:
    bool IsSeat(int seat) const { return seat >= 0 && seat < m_playerCount; }
    bool Holds(int seat, int suit, int rank) const;
    CCard LowestEight(int seat) const;
    int FirstLackSuit(int seat) const;
    int FewestUnseenSuit(int seat) const;
    int Unseen(int seat, int suit) const;
    void ClearHandState();
    void EnsureDeck();

    CDeck* m_deck;
    CRandom* m_random;
    int m_playerCount = 0;
    std::vector<CPlayer> m_players;
    int m_lackSuit[kMaxPlayers][4] = {};
    int m_totals[kMaxPlayers] = {};
    int m_handScores[kMaxPlayers] = {};
    int m_heldPoints[kMaxPlayers] = {};
    CCardPile m_discardPile;
    int m_currentSuit = -1;
    int m_drawTwo = 0;
    int m_skipNext = 0;
    int m_changeDirections = 0;
    int m_onlyDrawOne = 0;
    int m_reversed = 0;
};
