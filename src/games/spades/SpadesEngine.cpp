/*
 * Holds the rules side of a Spades game on top of the shared trick engine: what may be bid and
 * played, when spades open up, what a hand scores and how it all goes to and from a saved block.
 * ApplyRules sets the options, then Deal or StartHand clears the bids and the broken flag. Bids
 * and tricks gathered during play meet in ScoreHand, which has to run before the next hand wipes
 * them. The computer's choices reach the trick through Play, which makes them legal first.
 */
#include "games/spades/SpadesEngine.h"

#include <algorithm>

#include "games/common/TrickTable.h"

namespace {

// Bound on loaded totals and hand points in either sign, far enough inside 32 bits that adding
// later hands cannot overflow.
constexpr int kMaxTotal = 10000000;

} // namespace

CSpadesEngine::CSpadesEngine(CDeck& deck, CRandom& random)
    : CTrumpTrickEngine(deck, random, kSpades)
{
}

void CSpadesEngine::ApplyRules(const SpadesRules& rules)
{
    SetTeamPlay(rules.teamPlay);
    SetSpadeOnFirst(rules.spadeOnFirst);
    SetMinimumBid(rules.minimumBid);
    SetNilOptions(rules.nilOptions);
    SetWinningScore(rules.winningScore);
}

void CSpadesEngine::StartHand(int dealer)
{
    ResetHand(dealer);
    m_spadesBroken = 0;
    // -1 means "has not bid", because 0 is a real bid and may be a nil.
    std::fill(std::begin(m_bids), std::end(m_bids), -1);
}

void CSpadesEngine::Deal(int dealer)
{
    DealHands(dealer);
    m_spadesBroken = 0;
    std::fill(std::begin(m_bids), std::end(m_bids), -1);
}

bool CSpadesEngine::IsLegalStrict(int seat, CCard card) const
{
    const CPlayer& p = m_players[seat];
    if (seat == m_leader && card.suit == kSpades) {
        // Thirteen cards in hand mean the seat is still on its first trick.
        if (m_spadeOnFirst && p.GetCardCount() == 13)
            return true;
        // Unbroken spades may be led only from a hand of nothing else: 4 spades among 5 cards are
        // refused, 4 among 4 pass.
        if (!m_spadesBroken && p.CountInSuit(kSpades) < p.GetCardCount())
            return false;
    }
    return IsFollowLegal(seat, card);
}

bool CSpadesEngine::IsLegalPlay(int seat, CCard card) const
{
    if (!HasPlayers() || seat < 0 || seat > 3 || !card.IsValid())
        return false;
    if (IsLegalStrict(seat, card))
        return true;
    // The lead rule on spades gives way only if it would leave the seat nothing to play.
    const CPlayer& p = m_players[seat];
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (p.HasCard(c) && IsLegalStrict(seat, c))
            return false;
    }
    return IsFollowLegal(seat, card) || seat == m_leader;
}

// Checks possession and turn slot but not legality, so callers test IsLegalPlay beforehand.
bool CSpadesEngine::PlayCard(int seat, CCard card)
{
    if (!HasPlayers() || seat < 0 || seat > 3 || !m_players[seat].HasCard(card) ||
        !m_trick[seat].IsEmpty())
        return false;
    if (card.suit == kSpades) {
        // Has to be worked out before PutOnTrick, while the hand still counts 13 cards. A spade
        // led under this option leaves spades unbroken.
        const bool firstTrickLead =
            seat == m_leader && m_spadeOnFirst && m_players[seat].GetCardCount() == 13;
        if (seat == m_leader ? !firstTrickLead : GetLedSuit() != kSpades)
            m_spadesBroken = 1;
    }
    PutOnTrick(seat, card);
    return true;
}

bool CSpadesEngine::IsLiveNil(int seat) const
{
    return m_nilOptions != 0 && m_bids[seat] == 0 && m_tricks[seat] == 0;
}

void CSpadesEngine::GetNilFlags(int out[4]) const
{
    for (int s = 0; s < 4; ++s)
        out[s] = IsLiveNil(s) ? 1 : 0;
}

bool CSpadesEngine::IsAllowedBid(int seat, int bid) const
{
    const int partner = GetPartner(seat);
    // A partner who has not bid counts as 0, as does everyone in solo play.
    const int partnerBid = (m_teamPlay && m_bids[partner] >= 0) ? m_bids[partner] : 0;
    return IsAllowedSpadesBid(bid, m_minimumBid, m_nilOptions, partnerBid);
}

// A bid of 4 scores 42 with 6 tricks and -40 with 3. A bid of 0 that is not a nil earns one point
// a trick.
int CSpadesEngine::UnitScore(int bid, int tricks, bool nil) const
{
    if (nil)
        return tricks == 0 ? 100 : -100;
    if (tricks >= bid)
        return 10 * bid + (tricks - bid);
    return -10 * bid;
}

void CSpadesEngine::ScoreHand()
{
    // A seat that never bid scores as a bid of 0 rather than reaching the tables with -1.
    int bids[4];
    for (int s = 0; s < 4; ++s)
        bids[s] = std::max(0, static_cast<int>(m_bids[s]));
    if (m_teamPlay) {
        std::fill(std::begin(m_handPoints), std::end(m_handPoints), 0);
        for (int first = 0; first < 2; ++first) {
            const int partner = first + 2;
            // One nil splits the pair: bids 0 and 4 with 1 and 3 tricks give -100 and -40, so the
            // nil seat's trick does not help the partner. Otherwise the joint score goes to the
            // lower seat and the partner's entry stays 0. Team totals live in entries 0 and 1
            // only.
            if (m_nilOptions != 0 && (bids[first] == 0 || bids[partner] == 0)) {
                m_handPoints[first] = UnitScore(bids[first], m_tricks[first], bids[first] == 0);
                m_handPoints[partner] =
                    UnitScore(bids[partner], m_tricks[partner], bids[partner] == 0);
                m_totals[first] += m_handPoints[first] + m_handPoints[partner];
            } else {
                m_handPoints[first] = UnitScore(bids[first] + bids[partner],
                                                m_tricks[first] + m_tricks[partner], false);
                m_totals[first] += m_handPoints[first];
            }
        }
    } else {
        for (int s = 0; s < 4; ++s) {
            m_handPoints[s] = UnitScore(bids[s], m_tricks[s], m_nilOptions != 0 && bids[s] == 0);
            m_totals[s] += m_handPoints[s];
        }
    }
}

CCard CSpadesEngine::Play(int seat, CCard card)
{
    card = MakeLegal(seat, card, [&](CCard c) { return IsLegalPlay(seat, c); });
    if (!card.IsEmpty())
        PlayCard(seat, card);
    return card;
}

void CSpadesEngine::Save(CBlockWriter& out) const
{
    out.Bytes().reserve(out.Size() + kBlockSize);
    // Load reads the fields in exactly this order, so both must change together.
    out.PutInt32(m_dealer);
    out.PutInt32(m_leader);
    out.PutInt32(m_playerCount);
    for (const int32_t* row : {m_bids, m_totals, m_handPoints, m_tricks})
        for (int s = 0; s < 4; ++s)
            out.PutInt32(row[s]);
    SaveSeatTable(out, m_voidFlags, m_trick, HasPlayers() ? m_players.data() : nullptr, 4);
    out.PutInt32(m_winningScore);
    out.PutInt32(m_spadesBroken);
    out.PutInt32(m_teamPlay);
    out.PutInt32(m_spadeOnFirst);
    out.PutInt32(m_minimumBid);
    out.PutInt32(m_nilOptions);
}

bool CSpadesEngine::Load(CBlockReader& in)
{
    CSpadesEngine e(*m_deck, *m_random);
    e.m_dealer = in.Int32();
    e.m_leader = in.Int32();
    e.m_playerCount = in.Int32();
    for (int32_t* row : {e.m_bids, e.m_totals, e.m_handPoints, e.m_tricks})
        for (int s = 0; s < 4; ++s)
            row[s] = in.Int32();
    // The seat table is read through a raw pointer, so the four players have to exist first.
    e.m_players.assign(4, CPlayer());
    if (!LoadSeatTable(in, e.m_voidFlags, e.m_trick, e.m_players.data(), 4))
        return false;
    SpadesRules rules;
    rules.winningScore = in.Int32();
    e.m_spadesBroken = in.Int32();
    rules.teamPlay = in.Int32();
    rules.spadeOnFirst = in.Int32();
    rules.minimumBid = in.Int32();
    rules.nilOptions = in.Int32();
    if (!in.Ok())
        return false;
    bool ok = e.m_playerCount == 4 && (e.m_spadesBroken == 0 || e.m_spadesBroken == 1) &&
              IsSoundTrickState(e.m_dealer, e.m_leader, e.m_tricks, e.m_voidFlags, e.m_trick,
                                e.m_players);
    // A bid of -1 is accepted, since a game can be saved before everyone has bid.
    for (int s = 0; s < 4; ++s)
        ok = ok && e.m_bids[s] >= -1 && e.m_bids[s] <= 13 && e.m_totals[s] >= -kMaxTotal &&
             e.m_totals[s] <= kMaxTotal && e.m_handPoints[s] >= -kMaxTotal &&
             e.m_handPoints[s] <= kMaxTotal;
    if (!ok) {
        in.Fail();
        return false;
    }
    // Rule values are normalised instead of being tested above, so they do not cause a refusal
    // here.
    rules.Normalise();
    e.ApplyRules(rules);
    *this = e;
    return true;
}
