#pragma once

#include <vector>

#include "cards/Block.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"

// A game of Euchre for four seats: the pruned deck of 32, 28 or 24 cards, the turned
// card, trump with its bowers, the maker and a lone hand, legal plays, tricks and
// scoring in team or individual play. The deck is its owner's; the engine prunes it
// itself and gives the ranks back when the game ends.
class CEuchreEngine
{
public:
    static constexpr int kSeats = 4;
    static constexpr int kMaxScore = 10000;

    CEuchreEngine(CDeck& deck, CRandom& random);

    // Set-up and options.
    void SetupPlayers(const SeatRecord seats[4]);
    void SetTeamPlay(int teamPlay) { m_teamPlay = teamPlay != 0; }
    int GetTeamPlay() const { return m_teamPlay; }
    void SetWinningScore(int score) { m_winningScore = score; }
    int GetWinningScore() const { return m_winningScore; }
    // 32, 28 or 24; any other size is taken as 32.
    void SetDeckSize(int size);
    int GetDeckSize() const { return m_deckSize; }
    static int NormaliseDeckSize(int size);
    // The lowest rank in a deck of the given size.
    static int LowestRank(int deckSize);
    void ResetTotals();
    void FreePlayers();

    // Hands and tricks.
    void Deal(int dealer);
    void StartHand(int dealer);
    void SetHand(int seat, const int flags[52]);
    CCard GetTurnedCard() const { return m_turnedCard; }
    int SetTurnedCard(CCard card);
    void SetMaker(int seat, int suit);
    int GetMaker() const { return m_maker; }
    bool IsAlone() const { return m_alone != 0; }
    void SetAlone() { m_alone = 1; }
    int GetTrump() const { return m_trump; }
    int GetSameColorSuit() const { return m_sameColorSuit; }
    int GetDealer() const { return m_dealer; }
    int GetLeader() const { return m_leader; }
    bool IsPickedUp() const { return m_pickedUp != 0; }
    bool IsSittingOut(int seat) const;
    // Returns false (and changes nothing) unless the dealer holds the discard.
    bool DealerSwap(int seat, CCard discard);
    void StartTrick(int leader);
    int GetLedSuit() const;
    bool CanFollow(int seat) const;
    bool IsLegalPlay(int seat, CCard card) const;
    // Returns false (and changes nothing) unless the card is held and legal.
    bool PlayCard(int seat, CCard card);
    bool Beats(CCard a, CCard b) const;
    int WinningSeat() const;
    CCard WinningCard() const;
    int TrickWinner();
    int CardsInTrick() const;
    int GetTricks(int seat) const { return IsSeat(seat) ? m_tricks[seat] : 0; }
    CPlayer* GetPlayer(int seat) { return IsSeat(seat) ? &m_players[seat] : nullptr; }
    const CPlayer* GetPlayer(int seat) const { return IsSeat(seat) ? &m_players[seat] : nullptr; }
    int GetPlayerCount() const { return m_playerCount; }
    const CCard* GetTrick() const { return m_trick; }
    bool IsVoid(int seat, int suit) const;
    bool IsAnyoneVoid(int suit) const;
    static int Partner(int seat) { return (seat + 2) % 4; }
    void ScoreHand();
    // Two entries each in team play, four in individual play; returns how many.
    int GetScores(int handPoints[4], int totals[4]) const;
    int GetTotal(int index) const { return index >= 0 && index < 4 ? m_totals[index] : 0; }
    int GetHandPoints(int index) const { return index >= 0 && index < 4 ? m_handPoints[index] : 0; }

    // Card terms.
    bool IsRightBower(CCard c) const { return c.suit == m_trump && c.rank == kJack; }
    bool IsLeftBower(CCard c) const { return c.suit == m_sameColorSuit && c.rank == kJack; }
    int EffectiveSuit(CCard c) const { return IsLeftBower(c) ? m_trump : c.suit; }
    bool IsInDeck(CCard c) const { return c.IsValid() && c.rank >= LowestRank(m_deckSize); }

    // Computer play.
    bool DecideOrderUp(int seat);
    int DecideTrump(int seat);
    int EvaluateHand(int seat, int suit) const;
    CCard ChooseDiscard(int seat) const;
    CCard ChooseLead(int seat);
    CCard ChooseFollow(int seat);
    CCard ChooseLowCard(int seat);
    CCard SureWinner(int seat, int suit) const;
    CCard LikelyWinner(int seat, int suit) const;
    int CountHigherOut(int seat, CCard card, bool withTrick) const;
    bool InTrick(CCard card) const;
    // Times a computer choice was not a held, legal card and a legal one was played
    // instead; zero in a sound game.
    int GetChoiceFallbacks() const { return m_fallbacks; }

    // The engine block of a saved game (no deck block: the deck is pruned again from
    // the stored deck size). Load commits only a whole, consistent game.
    void Save(CBlockWriter& out) const;
    bool Load(CBlockReader& in);

private:
    bool IsSeat(int seat) const { return seat >= 0 && seat < m_playerCount; }
    void SetTrump(int suit);
    void ClearHand();
    void PruneDeck();
    bool DeckMatches() const;
    int EvaluatePlayer(const CPlayer& p, int suit) const;
    CCard ChooseDiscardFor(const CPlayer& p) const;
    // Position of a card in the trump order (0 lowest .. 13 right bower), -1 if not trump.
    int TrumpOrder(CCard c) const;
    // Order of a card within its effective suit, for comparisons inside one suit.
    int SuitOrder(CCard c) const;
    bool Held(int seat, CCard c) const;
    bool Seen(int seat, CCard c) const;
    CCard Buried() const;
    bool IsOpponent(int seat, int other) const;
    bool AllOpponentsVoidInTrump(int seat) const;
    int Limit() const { return m_deckSize == 24 ? 1 : 2; }
    CCard LowestPlainTrump(int seat) const;
    CCard HighestPlainTrump(int seat) const;
    CCard LowestSideCard(int seat) const;
    CCard LowestPlain(int seat, int suit) const;
    CCard CheapWalk(int seat, int suit) const;
    bool RandomDraw() { return m_random->Below(100) > 35; }
    CCard PlayChoice(int seat, CCard choice);

    CDeck* m_deck;
    CRandom* m_random;
    int m_dealer = 0;
    int m_leader = 0;
    int m_playerCount = 0;
    int m_totals[4] = {};
    int m_handPoints[4] = {};
    int m_tricks[4] = {};
    int m_voidFlags[4][4] = {};
    int m_pickedUp = 0;
    CCard m_trick[4];
    std::vector<CPlayer> m_players;
    int m_winningScore = 10;
    int m_trump = 0;
    int m_sameColorSuit = 2;
    int m_maker = -1;
    int m_alone = 0;
    int m_teamPlay = 1;
    int m_deckSize = 32;
    CCard m_turnedCard;
    int m_fallbacks = 0;
};
