#pragma once

#include "games/spades/SpadesRules.h"
#include "games/spades/TrumpTrickEngine.h"

// Rules, scores and computer play of a game of Spades: bids with nil, team or solo
// scoring, spades always trump and broken by the first spade played.
class CSpadesEngine : public CTrumpTrickEngine
{
public:
    static constexpr int kBlockSize = 7068;

    CSpadesEngine(CDeck& deck, CRandom& random);

    void SetSpadeOnFirst(int value) { m_spadeOnFirst = value; }
    void SetMinimumBid(int value) { m_minimumBid = value; }
    void SetNilOptions(int value) { m_nilOptions = value; }
    // The five setters in the order a game start calls them.
    void ApplyRules(const SpadesRules& rules);
    int GetMinimumBid() const { return m_minimumBid; }
    int GetNilOptions() const { return m_nilOptions; }
    int GetSpadeOnFirst() const { return m_spadeOnFirst; }

    void Deal(int dealer);
    void StartHand(int dealer);
    void SetBid(int seat, int bid) { m_bids[seat] = bid; }
    int GetBid(int seat) const { return m_bids[seat]; }
    bool AreSpadesBroken() const { return m_spadesBroken != 0; }

    // Never refuses every held card: should the lead rule leave nothing, it is lifted.
    bool IsLegalPlay(int seat, CCard card) const;
    // False, changing nothing, when the seat does not hold the card or already played.
    bool PlayCard(int seat, CCard card);
    void GetNilFlags(int out[4]) const;
    void ScoreHand();
    // The bids the seat may make now (partner's bid in team play, minimum, nil).
    bool IsAllowedBid(int seat, int bid) const;

    // Computer play.
    int ComputeBid(int seat);
    void ChoosePassCards(int seat, bool high, CCard out[3]);
    CCard ChooseLead(int seat);
    CCard ChooseFollow(int seat);
    bool IsNilSafe(int seat) const;
    int CapBidForScore(int seat, int bid) const;
    int CountSpadeTricks(int seat) const;
    CCard ChooseNilLead(int seat) const;
    CCard ChooseNilFollow(int seat) const;
    int RateNilLeadSuit(int seat, int suit) const;
    int RateNilDiscardSuit(int seat, int suit) const;
    CCard ChooseSetNilLead(int seat) const;
    CCard ChooseSetNilFollow(int seat);
    CCard ChooseTrumpLead(int seat) const;

    void Save(CBlockWriter& out) const;
    // Reads into a scratch engine and commits only a whole, consistent block.
    bool Load(CBlockReader& in);

private:
    bool IsLegalStrict(int seat, CCard card) const;
    bool IsLiveNil(int seat) const;
    int NilTarget(int seat) const;
    int UnitScore(int bid, int tricks, bool nil) const;
    CCard Play(int seat, CCard card);

    int32_t m_bids[4] = {-1, -1, -1, -1};
    int32_t m_spadesBroken = 0;
    int32_t m_spadeOnFirst = 0;
    int32_t m_minimumBid = 1;
    int32_t m_nilOptions = 0;
};
