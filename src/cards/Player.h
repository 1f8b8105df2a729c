/*
 * Answers what a seat holds, knows, was dealt, has played, won and picked up. The changing calls
 * update flag tables and counts, and the inline queries just read them. An exchange of cards has
 * two sides: PassCard moves a card from the hand to the passed slots, while AddReceivedCard holds
 * an incoming one aside until TakeReceivedCards adds it to the hand. ClearCards starts the card
 * records afresh, and Save and Load carry the whole seat as one fixed-size block.
 */
#pragma once

#include <cstdint>
#include <string>

#include "cards/Block.h"
#include "cards/Card.h"

// One seat's hand and card knowledge, shared by every engine but Pinochle's.
// Cards arrive here from saved files and peers, so every operation ignores a card
// that is not a real one instead of indexing with it.
class CPlayer
{
public:
    // Six tables of 52 take 1248 bytes, eight passed and received cards 64, their two counts 8,
    // five Counts 340, card count and skill 8, the name 30 and the last five integers 20: 1718 in
    // all.
    static constexpr int kBlockSize = 1718;
    // Includes the closing zero byte, so a saved name keeps at most 29 bytes.
    static constexpr int kNameField = 30;

    CPlayer();
    explicit CPlayer(const std::string& name);

    void SetName(const std::string& name) { m_name = name; }
    std::string GetName() const { return m_name; }
    // Not checked here, but Load refuses a block whose skill is outside 0..2.
    void SetSkill(int skill) { m_skill = skill; }
    int GetSkill() const { return m_skill; }
    void SetPlayerId(int id) { m_playerId = id; }
    int GetPlayerId() const { return m_playerId; }
    void SetCharacter(int character) { m_character = character; }
    int GetCharacter() const { return m_character; }

    void ClearCards();
    // Each returns whether it changed anything.
    bool AddCard(CCard card);
    bool RemoveCard(CCard card);
    bool AddPickedUpCard(CCard card);
    bool PlayCard(CCard card);
    void NoteCardPlayed(CCard card);
    void AddWonCard(CCard card);
    bool PassCard(CCard card);
    bool AddReceivedCard(CCard card);
    const CCard* TakeReceivedCards();
    const CCard* GetPassedCards() const { return m_passed; }
    const CCard* GetReceivedCards() const { return m_received; }
    int GetPassedCount() const { return m_passedCount; }
    int GetReceivedCount() const { return m_receivedCount; }

    void SetHand(const int flags[52]);
    void GetHandBytes(uint8_t out[52]) const;

    bool HasCard(CCard card) const { return Flag(m_inHand, card) != 0; }
    int IsKnown(CCard card) const { return Flag(m_known, card); }
    int WasDealt(CCard card) const { return Flag(m_dealt, card); }
    int HasWon(CCard card) const { return Flag(m_won, card); }
    int IsPickedUp(CCard card) const { return Flag(m_pickedUp, card); }
    // Yields the card's 0 or 1 flag, not a number of plays; GetTurnsPlayed gives a total.
    int GetPlayedCount(CCard card) const { return Flag(m_played, card); }

    int CountInSuit(int suit) const { return SuitCount(m_handCounts, suit); }
    int CountKnownInSuit(int suit) const { return SuitCount(m_knownCounts, suit); }
    int CountPlayedInSuit(int suit) const { return SuitCount(m_playedCounts, suit); }
    int CountWonInSuit(int suit) const { return SuitCount(m_wonCounts, suit); }
    int CountOfRank(int rank) const { return RankCount(m_handCounts, rank); }
    int CountKnownOfRank(int rank) const { return RankCount(m_knownCounts, rank); }
    int CountDealtOfRank(int rank) const { return RankCount(m_dealtCounts, rank); }
    int CountPlayedOfRank(int rank) const { return RankCount(m_playedCounts, rank); }
    int CountWonOfRank(int rank) const { return RankCount(m_wonCounts, rank); }
    int GetCardCount() const { return m_cardCount; }
    int GetDealtCount() const;
    // Goes up with each successful PlayCard and back to 0 in ClearCards; NoteCardPlayed doesn't
    // add to it.
    int GetTurnsPlayed() const { return m_playedCount; }
    int GetPickedUpCount() const { return m_pickedUpCount; }

    void SetOut(bool out) { m_inGame = out ? 0 : 1; }
    bool IsOut() const { return m_inGame == 0; }

    void Save(CBlockWriter& out) const;
    // Reads a player block; a short or damaged block changes nothing and returns false.
    bool Load(CBlockReader& in);

private:
    // Counts kept per suit (0..3) then per rank (4..16).
    struct Counts
    {
        int32_t bySuit[4];
        int32_t byRank[13];
    };

    // An empty or damaged card reads as 0, so the queries built on this need no check of their
    // own.
    static int Flag(const int32_t set[52], CCard card)
    {
        return card.IsValid() ? set[card.Index()] : 0;
    }
    static int SuitCount(const Counts& c, int suit)
    {
        return suit >= 0 && suit < 4 ? c.bySuit[suit] : 0;
    }
    static int RankCount(const Counts& c, int rank)
    {
        return rank >= 0 && rank < 13 ? c.byRank[rank] : 0;
    }
    // Suit and rank index the arrays unchecked, so the caller must have a valid card. A delta of 1
    // for card {2, 11} raises bySuit[2] and byRank[11].
    static void Bump(Counts& c, CCard card, int delta)
    {
        c.bySuit[card.suit] += delta;
        c.byRank[card.rank] += delta;
    }

    int32_t m_inHand[52];
    int32_t m_known[52];
    int32_t m_played[52];
    int32_t m_dealt[52];
    int32_t m_won[52];
    int32_t m_pickedUp[52];
    CCard m_passed[4];
    CCard m_received[4];
    int32_t m_passedCount = 0;
    int32_t m_receivedCount = 0;
    Counts m_handCounts;
    Counts m_knownCounts;
    Counts m_playedCounts;
    Counts m_dealtCounts;
    Counts m_wonCounts;
    int32_t m_cardCount = 0;
    int32_t m_skill = 1;
    std::string m_name;
    int32_t m_playerId = -1;
    int32_t m_character = -1;
    int32_t m_inGame = 1;
    int32_t m_pickedUpCount = 0;
    int32_t m_playedCount = 0;
};
