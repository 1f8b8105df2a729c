#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "cards/Block.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "games/pinochle/PinochlePlayer.h"

// Deals from the top of the stock into a Pinochle record; lastCard gets the last card
// dealt (the empty card when none). Returns the number dealt.
int DealPinochleCards(CDeck& deck, CPinochlePlayer* player, CCard* lastCard, int count);
int DealPinochle(CDeck& deck, CPinochlePlayer* player, int count);

enum PinochleGameType
{
    kPartnershipAuction = 1,
    kDoublePack = 2
};

// Rules and scores of a game of Pinochle for four seats in two partnerships
// (0 and 2 against 1 and 3), with the computer's choices and the meld.
class CPinochleEngine
{
public:
    static constexpr int kSeats = 4;
    static constexpr int kMeldFlags = 46;
    static constexpr int kBlockSize =
        4 + kSeats * CPinochlePlayer::kBlockSize + 6 * 4 * kSeats + 8 * kSeats + 24 + 64;

    CPinochleEngine(CDeck& deck, CRandom& random);

    static int RankOrder(int rank);

    // Set-up and options.
    void SetupGame(const SeatRecord seats[kSeats]);
    void SetGameType(int type);
    void SetMinimumBid(int bid) { m_minimumBid = bid; }
    void SetWinningScore(int score) { m_winningScore = score; }
    void SetCount(int count) { m_countMode = count != 0 ? 1 : 0; }
    int GetMinimumBid() const { return m_minimumBid; }
    int GetWinningScore() const { return m_winningScore; }
    int GetCount() const { return m_countMode; }
    int GetGameType() const { return m_gameType; }
    int GetTrump() const { return m_trump; }
    int GetCopies() const { return m_gameType == kDoublePack ? 4 : 2; }
    int GetHandSize() const { return m_gameType == kDoublePack ? 20 : 12; }
    void ResetScores();
    void FreePlayers();
    bool HasPlayers() const { return m_playerCount == kSeats; }
    int GetDealer() const { return m_dealer; }
    CRandom& Random() { return m_random; }

    // Hands.
    void Deal(int dealer);
    void StartHand(int dealer);
    void SetHand(int seat, const int counts[52]);
    CPinochlePlayer* GetPlayer(int seat);
    const CPinochlePlayer* GetPlayer(int seat) const;

    // Auction and trump.
    void SetBid(int seat, int bid);
    int GetBid(int seat) const { return ValidSeat(seat) ? m_bids[seat] : -1; }
    bool HasPassed(int seat) const { return GetBid(seat) == 0; }
    int GetHighBidder() const;
    int GetHighBid() const;
    int GetBidAllowance() const { return m_gameType == kDoublePack ? 40 : 20; }
    void SetTrump(int suit);
    int DecideBid(int seat);
    int DecideTrump(int seat);
    int TrumpStrength(int seat, int suit) const;

    // Meld.
    int EvaluateMeld(int seat, int trump);
    int ComputeMeld(int seat, int trump, bool* hasRun = nullptr);
    void SetMeld(int seat, int value);
    int GetMeld(int seat) const { return ValidSeat(seat) ? m_meld[seat] : 0; }
    void ExposeMelds();
    bool GetMeldFlag(int seat, int flag) const;

    // Tricks.
    void StartTrick(int leader);
    int GetLedSuit() const;
    const CCard* GetTrick() const { return m_trick; }
    int GetLeader() const { return m_leader; }
    int GetTrickCount() const;
    int CompareCards(CCard a, CCard b) const;
    int TrickWinner() const;
    bool IsLegalPlay(int seat, CCard card) const;
    // Plays a held, legal card of a seat that has not played to this trick; false otherwise.
    bool PlayCard(int seat, CCard card);
    // Closes a full trick; the winner, or -1 when the trick is not full.
    int EndTrick();
    int CounterValue(int rank) const;

    // Computer card choice: always a held, legal card (the empty card only for an empty hand).
    CCard ChooseCard(int seat) const;
    CCard ChooseLead(int seat) const;
    CCard ChooseFollow(int seat) const;
    CCard ChooseDiscard(int seat, bool partnerWinning) const;

    // Scoring.
    void ScoreHand();
    bool TeamTookPoints(int seat) const;
    int GetScore(int seat) const { return ValidSeat(seat) ? m_scores[seat] : 0; }
    int GetPoints(int seat) const { return ValidSeat(seat) ? m_points[seat] : 0; }
    int GetCardsWon(int seat) const { return ValidSeat(seat) ? m_cardsWon[seat] : 0; }

    // The engine block with its four player blocks; no deck block.
    void Save(CBlockWriter& out) const;
    // Reads the whole block into scratch records, checks it and commits only a sound one;
    // a damaged block changes nothing and returns false.
    bool Load(CBlockReader& in);

private:
    static bool ValidSeat(int seat) { return seat >= 0 && seat < kSeats; }
    // The card now winning the trick and its seat (-1 when nothing is led).
    int WinningSeat() const;
    CCard FirstLegal(int seat) const;

    CDeck& m_deck;
    CRandom& m_random;

    int32_t m_dealer = 0;
    int32_t m_playerCount = 0;
    std::vector<CPinochlePlayer> m_players;
    int32_t m_bids[kSeats] = {-1, -1, -1, -1};
    int32_t m_meld[kSeats] = {};
    int32_t m_scores[kSeats] = {};
    int32_t m_points[kSeats] = {};
    int32_t m_cardsWon[kSeats] = {};
    int32_t m_reserved[kSeats] = {};
    CCard m_trick[kSeats];
    int32_t m_leader = 0;
    int32_t m_trump = -1;
    int32_t m_winningScore = 5000;
    int32_t m_countMode = 1;
    int32_t m_gameType = kDoublePack;
    int32_t m_minimumBid = 500;
    int32_t m_spare[16] = {};
    int32_t m_meldFlags[kSeats][kMeldFlags] = {};
    int32_t m_meldTrump[kSeats] = {-1, -1, -1, -1};
};
