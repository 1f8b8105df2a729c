#pragma once

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "cards/Block.h"
#include "cards/Card.h"
#include "cards/Deck.h"
#include "cards/Player.h"
#include "cards/Random.h"
#include "cards/SeatRecord.h"

// Breakdown of a counted hand, in the order the count view and the saved
// tables have always used.
enum CribbageBreakdown
{
    kCribNobs = 0,
    kCribPairs,
    kCribRuns,
    kCribFlush,
    kCribFifteens,
    kCribBreakdownSize
};

// Counts four hand cards (fewer or more are counted as given, without a flush)
// and the starter. isCrib drops the four-card flush. Fills breakdown and returns
// the total. The engine's CountHand and the exhaustive tests share this.
int CribbageCountCards(const CCard* cards, int count, CCard starter, bool isCrib,
                       int breakdown[kCribBreakdownSize]);
// Number of subsets of the values that sum to exactly 15.
int CribbageCountFifteens(const int* values, int count);

// Runs among cards counted by run place (1 the ace to 13 the king): the points of the runs
// a gap closes, and the length and multiplier of the run still open after the king.
struct CribbageRunScan
{
    int closed = 0;
    int length = 0;
    int multiplier = 1;
};
CribbageRunScan CribbageScanRuns(const int perPlace[14]);

// State and rules of one two-player game of cribbage. The table drives it and
// awards the go, 31 and last-card points through AddScore (see CribbageRules.h).
class CCribbageEngine
{
public:
    static constexpr int kSequenceSlots = 8;
    static constexpr int kPlayerCount = 2;
    // Engine block without the deck block.
    static constexpr int kBlockSizeWithoutDeck =
        4 + 4 + 8 + 8 + 3 * CPlayer::kBlockSize + 8 + 4 + 4 + kSequenceSlots * 8 + 4 + 4;
    static constexpr int kBlockSize = kBlockSizeWithoutDeck + CDeck::kBlockSize;

    CCribbageEngine(CDeck& deck, CRandom& random);

    static int CardValue(CCard card);
    // Place in a run: Ace 1, Two 2 ... King 13; 0 for the empty card.
    static int RunPlace(CCard card);

    // Set-up and deal.
    void SetupPlayers(const SeatRecord seats[]);
    void FreePlayers();
    bool HasPlayers() const { return !m_hands.empty(); }
    void ResetScores();
    void Deal(int dealer);
    void ClearHand(int dealer);
    void SetHand(int player, const int flags[52]);
    CPlayer* GetHand(int player);
    const CPlayer* GetHand(int player) const;
    CPlayer& GetCrib() { return m_crib; }
    const CPlayer& GetCrib() const { return m_crib; }
    // Moves a card from the hand to the crib; false when the hand could not give it up.
    bool DiscardToCrib(int player, CCard card);
    void CutStarter();
    void SetStarter(CCard card);
    CCard GetStarter() const { return m_starter; }
    int GetDealer() const { return m_dealer; }

    // Pegging.
    void ResetSequence();
    bool CanPlayCard(int player, CCard card) const;
    bool CanPlay(int player) const;
    // Plays a held card that fits; false (and nothing changes) otherwise.
    bool PlayCard(int player, CCard card);
    int PeggingPairs() const;
    int PeggingRun() const;
    int PairsIfPlayed(CCard card) const;
    int RunIfPlayed(CCard card) const;
    int GetCount() const { return m_count; }
    const CCard* GetSequence() const { return m_sequence; }
    int GetSequenceLength() const { return m_sequenceLength; }
    int GetGoMarker() const { return m_goMarker; }
    void SetGoMarker(int marker);

    // Scoring and options.
    void AddScore(int player, int points);
    std::pair<int, int> GetScores() const { return {m_scores[0], m_scores[1]}; }
    int GetScore(int player) const { return player == 0 || player == 1 ? m_scores[player] : 0; }
    int CountHand(int who, CCard starter, int breakdown[kCribBreakdownSize]) const;
    // The four cards CountHand counts for who (0, 1 or -1 the crib), in card order.
    int GetCountedCards(int who, CCard out[6]) const;
    void SetGameLength(int length) { m_gameLength = length != 0 ? 1 : 0; }
    int GetGameLength() const { return m_gameLength; }
    int GetScoreCap() const { return m_gameLength == 1 ? 61 : 121; }

    // Computer play.
    bool ChooseDiscards(int player);
    double EvaluateSplit(int player, int split);
    CCard ChoosePlay(int player);
    int RunThreat(CCard card, int* need) const;
    static int DiscardRunChance(CCard a, CCard b, int* nearValue = nullptr);
    // The six held cards in split order (card index order); returns how many were found.
    int SplitCards(int player, CCard out[6]) const;
    static const int kSplits[15][6];

    // The engine block: fields in file order, the shared deck's block last.
    void Save(CBlockWriter& out) const;
    // Reads a whole block into a scratch copy, checks it and commits only a sound one;
    // a damaged block changes nothing (engine and deck) and returns false.
    bool Load(CBlockReader& in);

private:
    const CPlayer* Record(int who) const;

    CDeck& m_deck;
    CRandom& m_random;

    int32_t m_dealer = 0;
    int32_t m_playerCount = 0;
    int32_t m_scores[2] = {0, 0};
    int32_t m_reserved[2] = {0, 0};
    std::vector<CPlayer> m_hands;
    CPlayer m_crib;
    CCard m_starter;
    int32_t m_count = 0;
    int32_t m_goMarker = -1;
    CCard m_sequence[kSequenceSlots];
    int32_t m_sequenceLength = 0;
    int32_t m_gameLength = 0;
};
