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
#include "games/pitch/PitchRules.h"

// One game of Auction Pitch for four players, each for himself: the deal, the bids,
// trump set by the maker's first card, tricks, the four points of a hand and the end of
// the game, with the computer's bids and plays. The owner passes in the deck and the
// random generator, so several games can run side by side.
class CAuctionPitchEngine
{
public:
    static constexpr int kBlockSize = 148 + 4 * CPlayer::kBlockSize + 13 * 4;

    using SeatInfo = SeatRecord;

    CAuctionPitchEngine(CDeck& deck, CRandom& random);

    // Set-up and options.
    int SetupGame(const SeatInfo seats[kPitchSeats]);
    void SetLowestDealt(int v) { m_lowestDealt = v; }
    void SetSmudge(int v) { m_smudge = v; }
    void SetDealerMatch(int v) { m_dealerMatch = v; }
    void SetMinimumBid(int v) { m_minimumBid = v; }
    void SetWinningScore(int v) { m_winningScore = v; }
    void SetStickDealer(int v) { m_stickDealer = v; }
    void SetRules(const CPitchRules& rules);
    CPitchRules GetRules() const;
    void ResetTotals();
    void FreePlayers();

    // Hands, bids and tricks.
    void Deal(int dealer);
    void ResetHand(int dealer);
    void SetHand(int seat, const int flags[52]);
    void SetBid(int seat, int bid);
    int GetHighBid() const { return m_highBid; }
    int GetHighBidder() const { return m_highBidder; }
    int GetTrump() const { return m_trumpPlayed ? m_trump : -1; }
    bool IsTrumpPlayed() const { return m_trumpPlayed != 0; }
    void StartTrick(int leader);
    int LedSuit() const;
    bool IsLegalPlay(int seat, CCard card) const;
    void PlayCard(int seat, CCard card);
    CCard WinningCard() const;
    int TrickWinner() const;
    int EndTrick();
    void ScoreHand();
    void GetScores(int32_t handPoints[kPitchSeats], int32_t totals[kPitchSeats], int* high,
                   int* low, int* jack, int* game) const;
    CPitchPoints GetPoints() const
    {
        return CPitchPoints{m_highSeat, m_lowSeat, m_jackSeat, m_gameSeat};
    }
    int GetGameWinner() const { return m_gameWinner; }
    int GetTotal(int seat) const { return ValidSeat(seat) ? m_totals[seat] : 0; }
    int GetHandPoints(int seat) const { return ValidSeat(seat) ? m_handPoints[seat] : 0; }
    CPlayer* GetPlayer(int seat) { return ValidSeat(seat) ? &m_players[seat] : nullptr; }
    const CPlayer* GetPlayer(int seat) const
    {
        return ValidSeat(seat) ? &m_players[seat] : nullptr;
    }
    int GetPlayerCount() const { return m_playerCount; }
    const CCard* GetTrick() const { return m_trick; }
    bool IsVoid(int seat, int suit) const;
    int GetDealer() const { return m_dealer; }
    int GetLeader() const { return m_leader; }
    int CardsOnTrick() const;

    // The seats that took High, Low, Jack and Game as the cards now lie; ScoreHand uses it.
    CPitchPoints CountPoints() const;

    // Computer play. DecideBid records the bid; ChooseLead and ChooseFollow play the card
    // they choose; the Select forms and ChooseLowCard only choose.
    int DecideBid(int seat);
    int TrumpStrength(int seat, int suit) const;
    CCard ChooseLead(int seat);
    CCard ChooseFollow(int seat);
    CCard SelectLead(int seat) const;
    CCard SelectFollow(int seat) const;
    CCard ChooseLowCard(int seat) const;
    CCard ChooseTrumpLead(int seat) const;
    CCard SureWinner(int seat, int suit) const;
    CCard LikelyWinner(int seat, int suit) const;
    // The suit a computer maker named at bid time (-1 when none).
    int GetNamedTrump() const { return m_trump; }

    // The engine block of the saved game. Load reads into a scratch engine, checks every
    // range and commits only a whole, consistent block; a bad one changes nothing.
    void Save(CBlockWriter& out) const;
    bool Load(CBlockReader& in);

private:
    // A safety net under the choices: every computer play is a held, legal card.
    CCard FirstLegalCard(int seat) const;
    // Plays the chosen card, or the first legal one when the choice is not legal.
    CCard PlayChecked(int seat, CCard card);
    static bool ValidSeat(int seat) { return seat >= 0 && seat < kPitchSeats; }
    bool Validate() const;
    bool Has(int seat, int suit, int rank) const
    {
        return m_players[seat].HasCard(CCard(suit, rank));
    }
    CCard Pitch(int seat, int suit) const;
    CCard LowestFrom(int seat, int suit, int fromRank, int toRank = 12) const;
    CCard HighestDownTo(int seat, int suit, int downTo) const;

    CDeck* m_deck;
    CRandom* m_random;

    int32_t m_dealer = 0;
    int32_t m_leader = 0;
    int32_t m_playerCount = 0;
    int32_t m_highBid = 0;
    int32_t m_highBidder = -1;
    int32_t m_totals[kPitchSeats] = {};
    int32_t m_handPoints[kPitchSeats] = {};
    CCard m_trick[kPitchSeats];
    int32_t m_void[kPitchSeats][4] = {};
    std::array<CPlayer, kPitchSeats> m_players;
    int32_t m_trump = -1;
    int32_t m_trumpPlayed = 0;
    int32_t m_lowestDealt = 0;
    int32_t m_smudge = 0;
    int32_t m_dealerMatch = 0;
    int32_t m_minimumBid = 0;
    int32_t m_stickDealer = 0;
    int32_t m_highSeat = -1;
    int32_t m_lowSeat = -1;
    int32_t m_jackSeat = -1;
    int32_t m_gameSeat = -1;
    int32_t m_gameWinner = -1;
    int32_t m_winningScore = 7;
};
