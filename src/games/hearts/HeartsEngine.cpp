/*
 * Keeps the state of a Hearts hand and the running totals, and decides which cards may be played,
 * who takes a trick and what a hand costs. A hand begins with Deal(), or with StartHand() and
 * SetHand(). Each trick then runs through StartTrick(), the PlayCard() calls and TrickWinner(),
 * and ScoreHand() closes the hand. The trick is indexed by seat, not by order of play, so m_leader
 * is needed to read the led suit and the winner from it. Save() and Load() carry the same state in
 * one fixed field order.
 */
#include "games/hearts/HeartsEngine.h"

#include <algorithm>

#include "games/common/TrickTable.h"

namespace {

// Load() refuses a total further from zero than this, in either direction.
constexpr int kMaxTotal = 1000000;

bool IsSwitch(int32_t v)
{
    return v == 0 || v == 1;
}

} // namespace

CHeartsEngine::CHeartsEngine(CDeck& deck, CRandom& random) : m_deck(&deck), m_random(&random)
{
}

void CHeartsEngine::SetupPlayers(const SeatRecord seats[4])
{
    m_playerCount = 4;
    m_players.assign(4, CPlayer());
    for (int s = 0; s < 4; ++s) {
        m_totals[s] = 0;
        // A computer seat's player id is its character.
        SeatFromRecord(m_players[s], seats[s], seats[s].playerId);
    }
}

// The engine takes only the rules that bear on play and scoring. passOptions and quitAfterPoints
// are not handed on here, so they remain the caller's business.
void CHeartsEngine::ApplyRules(const HeartsRules& rules)
{
    SetDeuceLead(rules.deuceLead);
    SetHeartsBrokenBeforeLed(rules.heartsBrokenBeforeLed);
    SetEndingScore(rules.winningScore);
    SetGoTo0(rules.goTo0);
    SetShootingAdd26(rules.shootingAdd26);
    SetPointCardsOnFirstTrick(rules.pointCardsOnFirstTrick);
}

void CHeartsEngine::ResetTotals()
{
    std::fill(std::begin(m_totals), std::end(m_totals), 0);
}

// Leaves the totals and m_leader alone. The leader of the first trick has to come from
// StartTrick().
void CHeartsEngine::ResetHand(int dealer)
{
    m_heartsBroken = 0;
    m_firstTrick = 1;
    for (auto& row : m_voidFlags)
        std::fill(std::begin(row), std::end(row), 0);
    std::fill(std::begin(m_trick), std::end(m_trick), kEmptyCard);
    std::fill(std::begin(m_handPoints), std::end(m_handPoints), 0);
    std::fill(std::begin(m_leadScores), std::end(m_leadScores), 0);
    m_dealer = dealer;
}

void CHeartsEngine::Deal(int dealer)
{
    // Another game may have left the shared deck short or doubled: back to 52, shuffled.
    m_deck->SetKind(0);
    ResetHand(dealer);
    if (!HasPlayers())
        return;
    for (CPlayer& p : m_players)
        p.ClearCards();
    // One card at a time, starting after the dealer: with dealer 2 the order is 3, 0, 1, 2, so the
    // dealer gets the last card.
    for (int round = 0; round < 13; ++round)
        for (int k = 1; k <= 4; ++k)
            m_deck->Deal(&m_players[(dealer + k) % 4], 1);
}

// Resets the hand state without touching the deck or the players' cards, which SetHand() can
// supply.
void CHeartsEngine::StartHand(int dealer)
{
    ResetHand(dealer);
}

void CHeartsEngine::SetHand(int seat, const int flags[52])
{
    if (HasPlayers())
        m_players[seat].SetHand(flags);
}

// Needed before every trick: PlayCard() refuses a seat whose place still holds a card.
void CHeartsEngine::StartTrick(int leader)
{
    std::fill(std::begin(m_trick), std::end(m_trick), kEmptyCard);
    m_leader = leader;
}

int CHeartsEngine::GetLedSuit() const
{
    return m_trick[m_leader].suit;
}

int CHeartsEngine::GetTrickCount() const
{
    return CountOnTrick(m_trick, 4);
}

int CHeartsEngine::FindTwoOfClubs() const
{
    if (!HasPlayers())
        return -1;
    for (int s = 0; s < 4; ++s)
        if (m_players[s].HasCard(kTwoOfClubs))
            return s;
    return -1;
}

// Also true for an empty hand, where both sides are 0.
bool CHeartsEngine::OnlyPointCards(int seat) const
{
    const CPlayer& p = m_players[seat];
    return p.CountInSuit(kHearts) + (p.HasCard(kQueenOfSpades) ? 1 : 0) == p.GetCardCount();
}

// Thirteen hearts at 1 and the queen of spades at 13 make 26. The current trick counts only after
// TrickWinner() has credited it.
bool CHeartsEngine::AllPointsTaken() const
{
    return m_handPoints[0] + m_handPoints[1] + m_handPoints[2] + m_handPoints[3] == 26;
}

bool CHeartsEngine::PointsAllowed(int seat) const
{
    return OnlyPointCards(seat) || m_pointCardsOnFirstTrick != 0 || m_firstTrick == 0;
}

// The level says how many rules are waived. Level 0 applies them all, 1 drops the ban on point
// cards in the first trick, 2 also drops the two of clubs and unbroken hearts rules, and 3 asks
// only that the card be in the hand.
bool CHeartsEngine::IsLegalAt(int seat, CCard card, int level) const
{
    const CPlayer& p = m_players[seat];
    if (!p.HasCard(card))
        return false;
    if (level >= 3)
        return true;
    // Binds whichever seat holds the two of clubs, leader or not, for as long as it holds it.
    if (level < 2 && m_deuceLead && p.HasCard(kTwoOfClubs) && card != kTwoOfClubs)
        return false;
    if (level < 1 && !PointsAllowed(seat) && IsPointCard(card))
        return false;
    // The leader may open with a heart before they are broken only when the rule is off
    // or it holds nothing else.
    if (level < 2 && m_heartsBrokenBeforeLed && !m_heartsBroken && seat == m_leader &&
        card.suit == kHearts && p.CountInSuit(kHearts) < p.GetCardCount())
        return false;
    if (seat == m_leader)
        return true;
    const int led = GetLedSuit();
    if (led < 0 || card.suit == led)
        return true;
    return p.CountInSuit(led) == 0;
}

// Finds the strictest level that leaves the seat a card to play. Say diamonds are led and the seat
// holds a diamond and the two of clubs, with m_deuceLead on: the diamond breaks the deuce rule and
// the deuce fails to follow suit, so levels 0 and 1 offer nothing and the answer is 2. Only an
// empty hand gives 3, because level 2 asks for no more than following suit where possible.
int CHeartsEngine::LegalLevel(int seat) const
{
    const CPlayer& p = m_players[seat];
    for (int level = 0; level < 3; ++level)
        for (int i = 0; i < 52; ++i) {
            const CCard c = CCard::FromIndex(i);
            if (p.HasCard(c) && IsLegalAt(seat, c, level))
                return level;
        }
    return 3;
}

bool CHeartsEngine::IsLegalPlay(int seat, CCard card) const
{
    if (!HasPlayers() || seat < 0 || seat > 3 || !card.IsValid() || !m_players[seat].HasCard(card))
        return false;
    // Quick answer for the usual case; the level search only runs when full rules refuse.
    if (IsLegalAt(seat, card, 0))
        return true;
    return IsLegalAt(seat, card, LegalLevel(seat));
}

// Cards come out in index order, and the limit on n keeps the writes inside out.
int CHeartsEngine::GetLegalCards(int seat, CCard out[13]) const
{
    if (!HasPlayers())
        return 0;
    const int level = LegalLevel(seat);
    int n = 0;
    for (int i = 0; i < 52 && n < 13; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (IsLegalAt(seat, c, level))
            out[n++] = c;
    }
    return n;
}

// Checks only that the seat holds the card and has not yet played to this trick. The rules of play
// are not checked, so ask IsLegalPlay() first.
bool CHeartsEngine::PlayCard(int seat, CCard card)
{
    if (!HasPlayers() || seat < 0 || seat > 3 || !m_players[seat].HasCard(card) ||
        !m_trick[seat].IsEmpty())
        return false;
    // The lead is rated before PlayToTrick(), while the state is still that from before the play.
    if (seat == m_leader)
        m_leadScores[seat] += RateLead(seat, card) + (card == kQueenOfSpades ? 2 : 0);
    // Any heart played breaks hearts, a discard as much as a lead. The queen of spades does not.
    if (card.suit == kHearts)
        m_heartsBroken = 1;
    PlayToTrick(m_trick, m_voidFlags, m_players.data(), 4, m_leader, seat, card);
    return true;
}

int CHeartsEngine::WinningSeat() const
{
    return TrickWinningSeat(m_trick, 4, m_leader, -1);
}

// Without a winner the seat is negative and must not index the trick.
CCard CHeartsEngine::WinningCard() const
{
    const int s = WinningSeat();
    return s < 0 ? kEmptyCard : m_trick[s];
}

// Two hearts, the queen of spades and a club make 1 + 1 + 13 + 0 = 15.
int CHeartsEngine::TrickPoints() const
{
    int points = 0;
    for (const CCard& c : m_trick)
        points += c.suit == kHearts ? 1 : c == kQueenOfSpades ? 13 : 0;
    return points;
}

// Call once per trick, since a second call would credit the points again. The trick itself stays
// in place until StartTrick() clears it.
int CHeartsEngine::TrickWinner()
{
    const int winner = WinningSeat();
    if (winner >= 0)
        m_handPoints[winner] += TrickPoints();
    m_firstTrick = 0;
    return winner;
}

// Call once per hand, as it adds to the totals. If seat 2 shot the moon with totals 30, 40, 50,
// 60, they become 56, 66, 50, 86 when shooting adds, or 30, 40, 24, 60 when it subtracts.
void CHeartsEngine::ScoreHand()
{
    int shooter = -1;
    for (int s = 0; s < 4; ++s)
        if (m_handPoints[s] == 26)
            shooter = s;
    for (int s = 0; s < 4; ++s) {
        if (shooter < 0)
            m_totals[s] += m_handPoints[s];
        else if (m_shootingAdd26 && s != shooter)
            m_totals[s] += 26;
        else if (!m_shootingAdd26 && s == shooter)
            m_totals[s] -= 26;
    }
    // Only an exact hit counts, after the hand has been added: with an ending score of 100, 100
    // becomes 0 and 101 stays.
    if (m_goTo0)
        for (int32_t& total : m_totals)
            if (total == m_endingScore)
                total = 0;
}

// ScoreHand() leaves the hand points as taken, so a shooter still shows 26 here, which is how
// HeartsScoreSheet() recognises one.
void CHeartsEngine::GetScores(int handPoints[4], int totals[4]) const
{
    for (int s = 0; s < 4; ++s) {
        handPoints[s] = m_handPoints[s];
        totals[s] = m_totals[s];
    }
}

// Load() reads these fields back in exactly this order, so a change here needs the same change
// there.
void CHeartsEngine::Save(CBlockWriter& out) const
{
    out.Bytes().reserve(out.Size() + kBlockSize);
    out.PutInt32(m_dealer);
    out.PutInt32(m_leader);
    out.PutInt32(m_playerCount);
    for (int32_t v : m_totals)
        out.PutInt32(v);
    for (int32_t v : m_handPoints)
        out.PutInt32(v);
    out.PutInt32(m_endingScore);
    out.PutInt32(m_deuceLead);
    out.PutInt32(m_heartsBrokenBeforeLed);
    SaveSeatTable(out, m_voidFlags, m_trick, HasPlayers() ? m_players.data() : nullptr, 4);
    for (int32_t v : m_leadScores)
        out.PutInt32(v);
    out.PutInt32(m_heartsBroken);
    // Fills the reserved place that Load() skips. Without it every later field would be read from
    // the wrong position.
    out.PutInt32(0);
    out.PutInt32(m_goTo0);
    out.PutInt32(m_shootingAdd26);
    out.PutInt32(m_pointCardsOnFirstTrick);
    out.PutInt32(m_firstTrick);
}

// Reads into a second engine on the same deck and random source, and copies it over this one only
// at the end, so a failed load leaves the current game as it was.
bool CHeartsEngine::Load(CBlockReader& in)
{
    CHeartsEngine e(*m_deck, *m_random);
    e.m_dealer = in.Int32();
    e.m_leader = in.Int32();
    e.m_playerCount = in.Int32();
    for (int32_t& v : e.m_totals)
        v = in.Int32();
    for (int32_t& v : e.m_handPoints)
        v = in.Int32();
    e.m_endingScore = in.Int32();
    e.m_deuceLead = in.Int32();
    e.m_heartsBrokenBeforeLed = in.Int32();
    e.m_players.assign(4, CPlayer());
    if (!LoadSeatTable(in, e.m_voidFlags, e.m_trick, e.m_players.data(), 4))
        return false;
    for (int32_t& v : e.m_leadScores)
        v = in.Int32();
    e.m_heartsBroken = in.Int32();
    in.Int32(); // reserved
    e.m_goTo0 = in.Int32();
    e.m_shootingAdd26 = in.Int32();
    e.m_pointCardsOnFirstTrick = in.Int32();
    e.m_firstTrick = in.Int32();
    if (!in.Ok())
        return false;

    // The dealer and leader index arrays of four, so they must be in range before anything uses
    // them.
    bool ok = e.m_dealer >= 0 && e.m_dealer < 4 && e.m_leader >= 0 && e.m_leader < 4 &&
              e.m_playerCount == 4 && IsSwitch(e.m_heartsBroken) && IsSwitch(e.m_firstTrick);
    // Each seat may pass its own limit while the sum is impossible: 20 and 10 are each within 26
    // but together make 30.
    int points = 0;
    for (int s = 0; s < 4; ++s) {
        ok = ok && e.m_totals[s] >= -kMaxTotal && e.m_totals[s] <= kMaxTotal &&
             e.m_handPoints[s] >= 0 && e.m_handPoints[s] <= 26 && e.m_leadScores[s] >= 0 &&
             e.m_leadScores[s] <= 1000 && IsValidOrEmpty(e.m_trick[s]);
        points += e.m_handPoints[s];
        for (int suit = 0; suit < 4; ++suit)
            ok = ok && IsSwitch(e.m_voidFlags[s][suit]) &&
                 e.m_players[s].CountKnownInSuit(suit) <= 13 &&
                 e.m_players[s].CountPlayedInSuit(suit) <= 13;
    }
    ok = ok && points <= 26;
    // Every card in at most one place, a hand, the trick or a pass on its way, and the
    // trick fills from the leader round the table without gaps.
    ok = ok && EachCardOnce(e.m_trick, e.m_players.data(), 4, true) &&
         TrickFillsFromLeader(e.m_trick, 4, e.m_leader);
    // Marks the reader as failed too, so that data which was read in full but makes no sense ends
    // like a short read.
    if (!ok) {
        in.Fail();
        return false;
    }
    // The options were not range checked above. They go through Normalise() and are set again from
    // the result.
    HeartsRules rules;
    rules.winningScore = e.m_endingScore;
    rules.deuceLead = e.m_deuceLead;
    rules.heartsBrokenBeforeLed = e.m_heartsBrokenBeforeLed;
    rules.goTo0 = e.m_goTo0;
    rules.shootingAdd26 = e.m_shootingAdd26;
    rules.pointCardsOnFirstTrick = e.m_pointCardsOnFirstTrick;
    rules.Normalise();
    e.ApplyRules(rules);
    *this = e;
    return true;
}
