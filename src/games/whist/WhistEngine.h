#pragma once

#include "games/spades/TrumpTrickEngine.h"
#include "games/whist/WhistRules.h"

// Rules, scores and computer play of a game of Whist: the dealer's last card turns
// trump, no bidding, tricks over the book score.
class CWhistEngine : public CTrumpTrickEngine
{
public:
    static constexpr int kBlockSize = 7040;

    CWhistEngine(CDeck& deck, CRandom& random);

    // The setters in the order a game start calls them.
    void ApplyRules(const WhistRules& rules);
    void SetTrump(int suit) { m_trump = suit; }
    int GetTrump() const { return m_trump; }

    // Deals and returns the trump card, the dealer's last card.
    CCard Deal(int dealer);
    void StartHand(int dealer) { ResetHand(dealer); }

    bool IsLegalPlay(int seat, CCard card) const;
    // False, changing nothing, when the seat does not hold the card or already played.
    bool PlayCard(int seat, CCard card);
    void ScoreHand();

    CCard ChooseLead(int seat);
    CCard ChooseFollow(int seat);
    CCard ChooseTrumpLead(int seat) const;

    void Save(CBlockWriter& out) const;
    // Reads into a scratch engine and commits only a whole, consistent block.
    bool Load(CBlockReader& in);

private:
    CCard Play(int seat, CCard card);
};
