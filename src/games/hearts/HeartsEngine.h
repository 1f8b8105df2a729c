#pragma once

#include <cstdint>
#include <vector>

#include "cards/Block.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "games/hearts/HeartsRules.h"

// Rules, scores and computer play of a game of Hearts for four seats. The owner lends
// the deck and the random generator, so several engines can run side by side.
class CHeartsEngine
{
public:
    static constexpr int kBlockSize =
        12 + 16 + 16 + 12 + 64 + 32 + 4 * CPlayer::kBlockSize + 16 + 4 + 4 + 16;
    static constexpr CCard kTwoOfClubs{kClubs, kTwo};
    static constexpr CCard kQueenOfSpades{kSpades, kQueen};

    CHeartsEngine(CDeck& deck, CRandom& random);

    // Set-up and options.
    void SetupPlayers(const SeatRecord seats[4]);
    void SetDeuceLead(int value) { m_deuceLead = value; }
    void SetHeartsBrokenBeforeLed(int value) { m_heartsBrokenBeforeLed = value; }
    void SetEndingScore(int value) { m_endingScore = value; }
    void SetGoTo0(int value) { m_goTo0 = value; }
    void SetShootingAdd26(int value) { m_shootingAdd26 = value; }
    void SetPointCardsOnFirstTrick(int value) { m_pointCardsOnFirstTrick = value; }
    // The six setters in the order a game start calls them.
    void ApplyRules(const HeartsRules& rules);
    void FreePlayers() { m_players.clear(); }
    void ResetTotals();

    // Hands and tricks.
    void Deal(int dealer);
    void StartHand(int dealer);
    void SetHand(int seat, const int flags[52]);
    void StartTrick(int leader);
    bool IsLegalPlay(int seat, CCard card) const;
    // The seat's legal cards, never none while it holds a card; returns the count.
    int GetLegalCards(int seat, CCard out[13]) const;
    // False, changing nothing, when the seat does not hold the card or already played.
    bool PlayCard(int seat, CCard card);
    // Ends the trick: the winner takes its points and the first trick is over.
    int TrickWinner();
    // The seat and card now winning the trick; queries only.
    int WinningSeat() const;
    CCard WinningCard() const;
    int GetLedSuit() const;
    int FindTwoOfClubs() const;
    static bool IsPointCard(CCard card) { return card.suit == kHearts || card == kQueenOfSpades; }
    bool OnlyPointCards(int seat) const;
    bool AllPointsTaken() const;
    void ScoreHand();
    void GetScores(int handPoints[4], int totals[4]) const;

    CPlayer* GetPlayer(int seat) { return HasPlayers() ? &m_players[seat] : nullptr; }
    const CPlayer* GetPlayer(int seat) const { return HasPlayers() ? &m_players[seat] : nullptr; }
    const CCard* GetTrick() const { return m_trick; }
    bool IsVoid(int seat, int suit) const { return m_voidFlags[seat][suit] != 0; }
    int GetDealer() const { return m_dealer; }
    int GetLeader() const { return m_leader; }
    int GetPlayerCount() const { return m_playerCount; }
    int GetEndingScore() const { return m_endingScore; }
    int GetTotal(int seat) const { return m_totals[seat]; }
    int GetHandPoints(int seat) const { return m_handPoints[seat]; }
    int GetLeadScore(int seat) const { return m_leadScores[seat]; }
    bool IsHeartsBroken() const { return m_heartsBroken != 0; }
    bool IsFirstTrick() const { return m_firstTrick != 0; }
    int GetTrickCount() const;

    // Computer play.
    void ChoosePass(int seat, int target);
    CCard ChooseLead(int seat);
    CCard ChooseFollow(int seat);
    CCard ChooseMoonDefence(int seat) const;
    int RateLead(int seat, CCard card) const;
    int RateLeadSuit(int seat, int suit) const;
    int RateDiscardSuit(int seat, int suit) const;
    int RatePassSuit(int seat, int suit) const;

    // The engine block of a saved game. Load reads into a scratch engine, checks every
    // value and commits only a whole, consistent block; otherwise nothing changes.
    void Save(CBlockWriter& out) const;
    bool Load(CBlockReader& in);

private:
    bool HasPlayers() const { return m_players.size() == 4; }
    void ResetHand(int dealer);
    bool PointsAllowed(int seat) const;
    // Legality with the restrictions lifted up to the given level: 0 all rules, 1 points
    // allowed, 2 no lead restriction on hearts, 3 any held card.
    bool IsLegalAt(int seat, CCard card, int level) const;
    int LegalLevel(int seat) const;
    int TrickPoints() const;
    CCard PlayChosen(int seat, CCard card);

    CDeck* m_deck;
    CRandom* m_random;
    int32_t m_dealer = 0;
    int32_t m_leader = 0;
    int32_t m_playerCount = 0;
    int32_t m_totals[4] = {};
    int32_t m_handPoints[4] = {};
    int32_t m_endingScore = 100;
    int32_t m_deuceLead = 1;
    int32_t m_heartsBrokenBeforeLed = 1;
    int32_t m_voidFlags[4][4] = {};
    CCard m_trick[4];
    int32_t m_leadScores[4] = {};
    std::vector<CPlayer> m_players;
    int32_t m_heartsBroken = 0;
    int32_t m_goTo0 = 0;
    int32_t m_shootingAdd26 = 0;
    int32_t m_pointCardsOnFirstTrick = 1;
    int32_t m_firstTrick = 1;
};
