#pragma once

#include <cstdint>
#include <string>

#include "cards/Block.h"
#include "cards/Card.h"

// One Pinochle seat: its cards and what it has worked out about the other seats.
// The Pinochle decks hold every card two or four times, so every set counts copies.
// Cards reach this record from saved files and peers: every operation ignores a card
// or seat that is out of range instead of indexing with it.
class CPinochlePlayer
{
public:
    static constexpr int kBlockSize = 3382;
    static constexpr int kNameField = 30;

    explicit CPinochlePlayer(const std::string& name = std::string());

    void SetName(const std::string& name) { m_name = name; }
    std::string GetName() const { return m_name; }
    void SetSkill(int skill) { m_skill = skill; }
    int GetSkill() const { return m_skill; }
    void SetPlayerId(int id) { m_playerId = id; }
    int GetPlayerId() const { return m_playerId; }
    void SetCharacter(int character) { m_character = character; }
    int GetCharacter() const { return m_character; }

    // 2 or 4. With 4 (no nines in the deck) every seat is marked unable to hold a nine.
    void SetCopiesPerCard(int n);
    int GetCopiesPerCard() const { return m_copiesPerCard; }

    void ClearCards();
    // False when the card is not real or the hand already holds every copy.
    bool AddCard(CCard card);
    void SetHand(const int counts[52]);
    // This seat plays a copy it holds; false when it holds none.
    bool PlayCard(CCard card);
    // Another seat played the card.
    void NoteCardPlayed(int seat, CCard card);
    void AddWonCard(CCard card);

    int HasCard(CCard card) const { return Get(m_held, card); }
    int GetPlayedCount(CCard card) const { return Get(m_played, card); }
    int GetSeenCount(CCard card) const { return Get(m_seen, card); }
    int GetDealtCopies(CCard card) const { return Get(m_dealt, card); }
    int GetWonCount(CCard card) const { return Get(m_won, card); }
    int CountInSuit(int suit) const { return SuitOf(m_held, suit); }
    int CountPlayedInSuit(int suit) const { return SuitOf(m_played, suit); }
    int CountOfRank(int rank) const { return RankOf(m_held, rank); }
    int GetCardCount() const { return m_cardCount; }
    int GetDealtCount() const;
    int GetPlayedFromHand() const { return m_playedFromHand; }

    int GetKnownHeld(int seat, CCard card) const;
    // With add the count grows by n; without it is raised to n when below.
    void AddKnownHeld(int seat, CCard card, int n, bool add);
    int CountKnownHeldInSuit(int seat, int suit) const;
    bool GetCannotHold(int seat, CCard card) const;
    void SetCannotHold(int seat, CCard card);
    void MarkVoid(int seat, int suit);
    bool IsKnownVoid(int seat, int suit) const;
    // Draws what follows from the copies this record has accounted for.
    void InferCards(int ownSeat);

    void Save(CBlockWriter& out) const;
    // Reads a player block into a scratch record and commits only a sound one.
    bool Load(CBlockReader& in);

private:
    struct CardSet
    {
        int32_t cards[52];
        int32_t suits[4];
        int32_t ranks[13];
    };

    static int Get(const CardSet& set, CCard card)
    {
        return card.IsValid() ? set.cards[card.Index()] : 0;
    }
    static int SuitOf(const CardSet& set, int suit)
    {
        return suit >= 0 && suit < 4 ? set.suits[suit] : 0;
    }
    static int RankOf(const CardSet& set, int rank)
    {
        return rank >= 0 && rank < 13 ? set.ranks[rank] : 0;
    }
    static void Bump(CardSet& set, CCard card, int delta)
    {
        set.cards[card.Index()] += delta;
        set.suits[card.suit] += delta;
        set.ranks[card.rank] += delta;
    }
    static bool ValidSeat(int seat) { return seat >= 0 && seat < 4; }
    void MarkNines();

    CardSet m_held;
    CardSet m_seen;
    CardSet m_played;
    CardSet m_dealt;
    CardSet m_won;
    int32_t m_knownHeld[4][52];
    int32_t m_cannotHold[4][52];
    int32_t m_cardCount = 0;
    int32_t m_copiesPerCard = 2;
    int32_t m_skill = 1;
    std::string m_name;
    int32_t m_playerId = -1;
    int32_t m_character = -1;
    int32_t m_playedFromHand = 0;
};
