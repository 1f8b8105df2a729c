#pragma once

#include <vector>

#include "cards/Block.h"
#include "cards/CardPile.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"

// A game of 31 for four seats. The engine is the discard pile itself (its top card is
// the upcard); the stock is the deck its owner hands in, used as the 52-card deck.
class CThirtyOneEngine : public CCardPile
{
public:
    static constexpr int kSeats = 4;
    static constexpr int kJustOut = -1;
    static constexpr int kLongOut = -10;
    static constexpr int kMaxAmount = 10000;

    CThirtyOneEngine(CDeck& deck, CRandom& random);

    // Set-up and hands.
    void SetStartingAmount(int amount) { m_startingAmount = amount; }
    int GetStartingAmount() const { return m_startingAmount; }
    void SetupPlayers(const SeatRecord seats[4]);
    void FreePlayers();
    void ResetAmounts();
    void Deal(int dealer);
    void StartHand(int dealer);
    void SetHand(int seat, const int flags[52]);
    void ShowUpcard(CCard card);
    CPlayer* GetPlayer(int seat) { return IsSeat(seat) ? &m_players[seat] : nullptr; }
    const CPlayer* GetPlayer(int seat) const { return IsSeat(seat) ? &m_players[seat] : nullptr; }
    int GetPlayerCount() const { return m_playerCount; }
    int GetDealer() const { return m_dealer; }
    CCard GetUpcard() const { return PeekTop(); }
    int GetPileCount() const { return GetCount(); }
    int GetStockCount() const { return m_deck->GetRemaining(); }
    int GetRefills() const { return m_refills; }

    // Moves.
    CCard DrawFromStock(int seat);
    void AddDrawnCard(int seat, CCard card);
    CCard TakeUpcard(int seat);
    // Returns false (and changes nothing) unless the seat holds the card.
    bool Discard(int seat, CCard card);
    void RefillStock();

    // Values.
    static int CardValue(int rank);
    static int ValueOfThree(CCard a, CCard b, CCard c);
    int HandValue(int seat) const;
    void ComputeValues();
    int GetValue(int seat) const;
    bool HasAceKingTen(int seat) const;
    bool FindBlitz(int blitzOption, int* seat) const;

    // Who loses a life at the end of a hand.
    int CompareHighCards(int x, int y) const;
    bool IsTieSaved(int seat) const;
    bool IsSafe(int seat) const;
    // Whether the seat loses a life with the values and amounts as they stand now.
    bool LosesLife(int seat, int blitzOption, bool knocked) const;
    // Decides the losers of the hand once, from the values before anyone is charged;
    // that one set then serves the charge, the phrases and the score sheet.
    void DecideLosers(int blitzOption, bool knocked);
    bool IsLoser(int seat) const { return IsSeat(seat) && m_losers[seat]; }
    bool AnyLoser() const;
    void ChargeLosers();
    void MarkOutPlayers();

    bool IsActive(int seat) const { return IsSeat(seat) && m_amountLeft[seat] >= 0; }
    int CountActive() const;
    bool IsJustOut(int seat) const { return IsSeat(seat) && m_amountLeft[seat] == kJustOut; }
    bool IsOnLastLife(int seat) const { return IsSeat(seat) && m_amountLeft[seat] == 0; }
    int GetAmountLeft(int seat) const { return IsSeat(seat) ? m_amountLeft[seat] : kLongOut; }
    int NextActiveSeat(int seat) const;

    // Computer play. A computer seat that has played this many turns in one hand knocks.
    static constexpr int kLongHandTurns = 40;
    bool ShouldKnock(int seat);
    bool ShouldTakeUpcard(int seat, bool knocked);
    CCard ChooseDiscard(int seat);
    CCard PickDiscard(CCard c1, CCard c2, CCard c3, CCard c4, int seat) const;
    void SimulateRest();

    // The engine block of a saved game, deck block included; Load commits only a whole,
    // consistent game.
    void Save(CBlockWriter& out) const;
    bool Load(CBlockReader& in);

private:
    bool IsSeat(int seat) const { return seat >= 0 && seat < m_playerCount; }
    bool IsOutSeat(int seat) const { return !IsSeat(seat) || m_players[seat].IsOut(); }
    int SortedCards(int seat, CCard out[4]) const;
    void EnsureDeck();
    void BeginHand(int dealer);

    CDeck* m_deck;
    CRandom* m_random;
    int m_dealer = 0;
    int m_reserved = 0;
    int m_playerCount = 0;
    int m_value[kSeats] = {};
    int m_amountLeft[kSeats] = {};
    int m_startingAmount = 3;
    std::vector<CPlayer> m_players;
    int m_refills = 0;
    bool m_losers[kSeats] = {};
};
