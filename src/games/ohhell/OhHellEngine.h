#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "cards/Block.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "games/ohhell/OhHellRules.h"

// One four-seat game of Oh Hell: deal, trump, bids, tricks and hand scores, and the
// computer's bids and plays. The owner passes in the deck and the random generator, so
// several games can run side by side.
class COhHellEngine
{
public:
    static constexpr int kBlockSize = 208 + 4 * CPlayer::kBlockSize;

    using SeatInfo = SeatRecord;

    COhHellEngine(CDeck& deck, CRandom& random);

    // Set-up.
    void SetupPlayers(const SeatInfo seats[kOhHellSeats]);
    void SetStartingCards(int n);
    void SetEndingCards(int n) { m_endingCards = n; }
    int GetEndingCards() const { return m_endingCards; }
    int GetStartingCards() const { return m_startingCards; }
    void SetZeroOptions(int n) { m_zeroOptions = n; }
    int GetZeroOptions() const { return m_zeroOptions; }
    void SetRules(const COhHellRules& rules);
    COhHellRules GetRules() const;
    void ResetGame();
    void FreePlayers();

    // Hands and tricks.
    CCard Deal(int dealer);
    void ClearHand(int dealer);
    void SetHand(int seat, const int flags[52]);
    void SetTrump(int suit) { m_trump = suit; }
    int GetTrump() const { return m_trump; }
    CCard GetTurnedCard() const { return m_turned; }
    void SetBid(int seat, int bid);
    int GetBid(int seat) const { return ValidSeat(seat) ? m_bids[seat] : -1; }
    int GetTricks(int seat) const { return ValidSeat(seat) ? m_tricks[seat] : 0; }
    void NewTrick(int leader);
    bool IsLegalPlay(int seat, CCard card) const;
    void PlayCard(int seat, CCard card);
    const CCard* GetTrick() const { return m_trick; }
    int LedSuit() const;
    int TrickWinner();
    int WinningSeat() const;
    CCard WinningCard() const;
    int CardBeats(CCard a, CCard b) const;
    bool GetVoid(int seat, int suit) const;
    void ScoreHand();
    void GetScores(int32_t handScores[kOhHellSeats], int32_t totals[kOhHellSeats]) const;
    int GetTotal(int seat) const { return ValidSeat(seat) ? m_totals[seat] : 0; }
    int GetHandScore(int seat) const { return ValidSeat(seat) ? m_handScores[seat] : 0; }
    CPlayer* GetPlayer(int seat) { return ValidSeat(seat) ? &m_players[seat] : nullptr; }
    const CPlayer* GetPlayer(int seat) const
    {
        return ValidSeat(seat) ? &m_players[seat] : nullptr;
    }
    int GetDealer() const { return m_dealer; }
    int GetLeader() const { return m_leader; }
    int GetPlayerCount() const { return m_playerCount; }
    int GetCardsPerHand() const { return m_cardsPerHand; }
    bool IsFirstHand() const { return m_firstHand != 0; }
    int CardsOnTrick() const;

    // Computer play. ChooseLead and ChooseFollow play the card they choose; the Select
    // forms only choose, so a caller can look before the card is played.
    int EstimateTrumpTricks(int seat) const;
    int ChooseBid(int seat) const;
    bool ShouldAvoidTricks(int seat) const;
    CCard ChooseLead(int seat);
    CCard ChooseFollow(int seat);
    CCard SelectLead(int seat) const;
    CCard SelectFollow(int seat) const;
    CCard ChooseLosingLead(int seat) const;
    CCard ChooseLosingFollow(int seat) const;

    // The engine block of the saved game. Load reads into a scratch engine, checks every
    // range and commits only a whole, consistent block; a bad one changes nothing.
    void Save(CBlockWriter& out) const;
    bool Load(CBlockReader& in);

private:
    // A safety net under the choices: every computer play is a held, legal card.
    CCard FirstLegalCard(int seat) const;
    // Plays the chosen card, or the first legal one when the choice is not legal.
    CCard PlayChecked(int seat, CCard card);
    static bool ValidSeat(int seat) { return seat >= 0 && seat < kOhHellSeats; }
    bool Validate() const;
    CCard LowestCard(int seat) const;
    CCard HighestInSuit(int seat, int suit) const;
    CCard LowestInSuit(int seat, int suit) const;

    CDeck* m_deck;
    CRandom* m_random;

    int32_t m_dealer = 0;
    int32_t m_leader = 0;
    int32_t m_playerCount = 0;
    int32_t m_cardsPerHand = 0;
    int32_t m_bids[kOhHellSeats] = {-1, -1, -1, -1};
    int32_t m_totals[kOhHellSeats] = {};
    int32_t m_handScores[kOhHellSeats] = {};
    int32_t m_tricks[kOhHellSeats] = {};
    int32_t m_void[kOhHellSeats][4] = {};
    CCard m_trick[kOhHellSeats];
    std::array<CPlayer, kOhHellSeats> m_players;
    int32_t m_reserved = 0;
    int32_t m_trump = -1;
    CCard m_turned;
    int32_t m_startingCards = 1;
    int32_t m_endingCards = 13;
    int32_t m_zeroOptions = 0;
    int32_t m_firstHand = 1;
};
