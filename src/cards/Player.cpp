/*
 * Keeps a seat's state as 52-entry flag tables plus running counts, so the count queries need no
 * scan of the cards. Cards enter the hand through AddCard, which SetHand, AddPickedUpCard and
 * TakeReceivedCards also use, and leave it by RemoveCard, PassCard or PlayCard. Each of these
 * tests the card and its hand flag first, then moves flags and counts together. Save and Load must
 * keep the same field order, and Load checks a scratch player before it replaces this one.
 */
#include "cards/Player.h"

#include <algorithm>
#include <cstring>

CPlayer::CPlayer() : CPlayer(std::string())
{
}

CPlayer::CPlayer(const std::string& name) : m_name(name)
{
    std::fill(std::begin(m_passed), std::end(m_passed), kEmptyCard);
    std::fill(std::begin(m_received), std::end(m_received), kEmptyCard);
    // The flag tables and counts have no initialisers in the class, so this call gives them their
    // first values.
    ClearCards();
}

// Zeroes the totals but leaves old cards in the passed and received slots, where a count of 0
// marks them as stale. Name, skill, ids and the in-game flag survive.
void CPlayer::ClearCards()
{
    for (int32_t* set : {m_inHand, m_known, m_played, m_dealt, m_won, m_pickedUp})
        std::fill(set, set + 52, 0);
    for (Counts* c : {&m_handCounts, &m_knownCounts, &m_playedCounts, &m_dealtCounts, &m_wonCounts})
        *c = Counts{};
    m_passedCount = 0;
    m_receivedCount = 0;
    m_cardCount = 0;
    m_pickedUpCount = 0;
    m_playedCount = 0;
}

// A card already held is refused, so a duplicate can't raise the hand counts twice.
bool CPlayer::AddCard(CCard card)
{
    if (!card.IsValid() || m_inHand[card.Index()])
        return false;
    const int i = card.Index();
    m_inHand[i] = 1;
    m_known[i] = 1;
    m_dealt[i] = 1;
    Bump(m_handCounts, card, 1);
    Bump(m_knownCounts, card, 1);
    Bump(m_dealtCounts, card, 1);
    ++m_cardCount;
    return true;
}

// Takes the known and dealt flags away with the card, unlike PlayCard.
bool CPlayer::RemoveCard(CCard card)
{
    if (!card.IsValid() || !m_inHand[card.Index()])
        return false;
    const int i = card.Index();
    m_inHand[i] = 0;
    m_known[i] = 0;
    m_dealt[i] = 0;
    Bump(m_handCounts, card, -1);
    Bump(m_knownCounts, card, -1);
    Bump(m_dealtCounts, card, -1);
    --m_cardCount;
    return true;
}

bool CPlayer::AddPickedUpCard(CCard card)
{
    if (!AddCard(card))
        return false;
    m_pickedUp[card.Index()] = 1;
    ++m_pickedUpCount;
    return true;
}

// The known and dealt flags stay set: after 13 cards dealt and 5 played, GetCardCount gives 8 and
// GetDealtCount still 13.
bool CPlayer::PlayCard(CCard card)
{
    if (!card.IsValid() || !m_inHand[card.Index()])
        return false;
    const int i = card.Index();
    m_inHand[i] = 0;
    Bump(m_handCounts, card, -1);
    m_played[i] = 1;
    Bump(m_playedCounts, card, 1);
    --m_cardCount;
    ++m_playedCount;
    if (m_pickedUp[i]) {
        m_pickedUp[i] = 0;
        --m_pickedUpCount;
    }
    return true;
}

// Works for a card this seat never held. The two flags are tested apart, so noting a card twice
// adds nothing, and the turn count m_playedCount is left alone.
void CPlayer::NoteCardPlayed(CCard card)
{
    if (!card.IsValid())
        return;
    const int i = card.Index();
    if (!m_known[i]) {
        m_known[i] = 1;
        Bump(m_knownCounts, card, 1);
    }
    if (!m_played[i]) {
        m_played[i] = 1;
        Bump(m_playedCounts, card, 1);
    }
}

void CPlayer::AddWonCard(CCard card)
{
    if (!card.IsValid() || m_won[card.Index()])
        return;
    m_won[card.Index()] = 1;
    Bump(m_wonCounts, card, 1);
}

// Slots fill in passing order and the count goes back to 0 in ClearCards, so a fifth card before
// that is refused with the hand unchanged.
bool CPlayer::PassCard(CCard card)
{
    if (!card.IsValid() || !m_inHand[card.Index()] || m_passedCount >= 4)
        return false;
    const int i = card.Index();
    m_inHand[i] = 0;
    m_known[i] = 0;
    m_dealt[i] = 0;
    Bump(m_handCounts, card, -1);
    Bump(m_knownCounts, card, -1);
    Bump(m_dealtCounts, card, -1);
    --m_cardCount;
    if (m_pickedUp[i]) {
        m_pickedUp[i] = 0;
        --m_pickedUpCount;
    }
    m_passed[m_passedCount++] = card;
    return true;
}

// Parks the card outside the hand; the hand's flags and counts don't change until
// TakeReceivedCards.
bool CPlayer::AddReceivedCard(CCard card)
{
    if (!card.IsValid() || m_receivedCount >= 4)
        return false;
    m_received[m_receivedCount++] = card;
    return true;
}

// Only the count is reset; the cards stay in their slots for the returned pointer, until
// AddReceivedCard writes over them from slot 0. A caller that needs their number must read
// GetReceivedCount first. AddCard skips a card already held.
const CCard* CPlayer::TakeReceivedCards()
{
    for (int i = 0; i < m_receivedCount; ++i)
        AddCard(m_received[i]);
    m_receivedCount = 0;
    return m_received;
}

// Clears the played, won and passed records too, not just the hand. Any non-zero flag means held:
// entry 27 is suit 27 / 13 = 2, rank 27 % 13 = 1.
void CPlayer::SetHand(const int flags[52])
{
    ClearCards();
    for (int i = 0; i < 52; ++i)
        if (flags[i])
            AddCard(CCard::FromIndex(i));
}

void CPlayer::GetHandBytes(uint8_t out[52]) const
{
    for (int i = 0; i < 52; ++i)
        out[i] = static_cast<uint8_t>(m_inHand[i]);
}

int CPlayer::GetDealtCount() const
{
    return m_dealtCounts.bySuit[0] + m_dealtCounts.bySuit[1] + m_dealtCounts.bySuit[2] +
           m_dealtCounts.bySuit[3];
}

namespace {

void PutCounts(CBlockWriter& out, const int32_t* bySuit, const int32_t* byRank)
{
    for (int s = 0; s < 4; ++s)
        out.PutInt32(bySuit[s]);
    for (int r = 0; r < 13; ++r)
        out.PutInt32(byRank[r]);
}

} // namespace

void CPlayer::Save(CBlockWriter& out) const
{
    for (const int32_t* set : {m_inHand, m_known, m_played, m_dealt, m_won, m_pickedUp})
        for (int i = 0; i < 52; ++i)
            out.PutInt32(set[i]);
    for (const CCard& c : m_passed)
        out.PutCard(c);
    for (const CCard& c : m_received)
        out.PutCard(c);
    out.PutInt32(m_passedCount);
    out.PutInt32(m_receivedCount);
    for (const Counts* c :
         {&m_handCounts, &m_knownCounts, &m_playedCounts, &m_dealtCounts, &m_wonCounts})
        PutCounts(out, c->bySuit, c->byRank);
    out.PutInt32(m_cardCount);
    out.PutInt32(m_skill);
    out.PutFixedString(m_name, kNameField);
    out.PutInt32(m_playerId);
    out.PutInt32(m_character);
    out.PutInt32(m_inGame);
    out.PutInt32(m_pickedUpCount);
    out.PutInt32(m_playedCount);
}

bool CPlayer::Load(CBlockReader& in)
{
    CPlayer p; // read into a scratch record and commit only a sound one
    for (int32_t* set : {p.m_inHand, p.m_known, p.m_played, p.m_dealt, p.m_won, p.m_pickedUp})
        for (int i = 0; i < 52; ++i)
            set[i] = in.Int32();
    for (CCard& c : p.m_passed)
        c = in.Card();
    for (CCard& c : p.m_received)
        c = in.Card();
    p.m_passedCount = in.Int32();
    p.m_receivedCount = in.Int32();
    for (Counts* c :
         {&p.m_handCounts, &p.m_knownCounts, &p.m_playedCounts, &p.m_dealtCounts, &p.m_wonCounts}) {
        for (int32_t& v : c->bySuit)
            v = in.Int32();
        for (int32_t& v : c->byRank)
            v = in.Int32();
    }
    p.m_cardCount = in.Int32();
    p.m_skill = in.Int32();
    p.m_name = in.FixedString(kNameField);
    p.m_playerId = in.Int32();
    p.m_character = in.Int32();
    p.m_inGame = in.Int32();
    p.m_pickedUpCount = in.Int32();
    p.m_playedCount = in.Int32();
    if (!in.Ok())
        return false;

    // Every flag 0 or 1; the hand's counts follow from the hand itself.
    bool ok = true;
    for (const int32_t* set : {p.m_inHand, p.m_known, p.m_played, p.m_dealt, p.m_won, p.m_pickedUp})
        for (int i = 0; ok && i < 52; ++i)
            ok = set[i] == 0 || set[i] == 1;
    // These bounds keep later writes through the two counts inside the four slots.
    ok = ok && p.m_passedCount >= 0 && p.m_passedCount <= 4 && p.m_receivedCount >= 0 &&
         p.m_receivedCount <= 4;
    // With a passed count of 3, slots 0 to 2 must hold real cards; slot 3 may be empty or hold a
    // leftover.
    for (int i = 0; ok && i < 4; ++i)
        ok = IsValidOrEmpty(p.m_passed[i]) && IsValidOrEmpty(p.m_received[i]) &&
             (i >= p.m_passedCount || p.m_passed[i].IsValid()) &&
             (i >= p.m_receivedCount || p.m_received[i].IsValid());
    if (ok) {
        Counts hand{};
        int cards = 0;
        int pickedUp = 0;
        for (int i = 0; i < 52; ++i) {
            if (p.m_inHand[i]) {
                Bump(hand, CCard::FromIndex(i), 1);
                ++cards;
            }
            pickedUp += p.m_pickedUp[i];
        }
        // Counts is seventeen int32_t values with no padding, so comparing bytes compares values.
        ok = cards == p.m_cardCount && pickedUp == p.m_pickedUpCount &&
             std::memcmp(&hand, &p.m_handCounts, sizeof hand) == 0;
    }
    // The other counts can only grow by one per card event in a hand.
    for (const Counts* c :
         {&p.m_knownCounts, &p.m_playedCounts, &p.m_dealtCounts, &p.m_wonCounts}) {
        for (int32_t v : c->bySuit)
            ok = ok && v >= 0 && v <= 1024;
        for (int32_t v : c->byRank)
            ok = ok && v >= 0 && v <= 1024;
    }
    // Player ids 12 to 19 are refused; -1 is what a new player starts with.
    ok = ok && p.m_skill >= 0 && p.m_skill <= 2 && p.m_character >= -1 && p.m_character <= 11 &&
         (p.m_playerId == -1 || (p.m_playerId >= 0 && p.m_playerId <= 11) || p.m_playerId >= 20) &&
         (p.m_inGame == 0 || p.m_inGame == 1) && p.m_playedCount >= 0 && p.m_playedCount <= 1024;
    if (!ok) {
        // Failing the reader too lets a caller that tests Ok() after several records see the
        // damage.
        in.Fail();
        return false;
    }
    *this = p;
    return true;
}
