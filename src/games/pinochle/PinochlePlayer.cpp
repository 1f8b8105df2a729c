/*
 * Keeps one seat's view of a hand as copy counts, with suit and rank totals that move together
 * with the card counts. The seat's own cards go from held to played, while other seats' plays are
 * noted separately and use up what was known of their hands. InferCards combines the own hand, the
 * played cards and the known holdings into marks of what others cannot hold. The number of copies
 * sets the limits for all of this, so it has to be set before cards are added. Save and Load share
 * one fixed field order.
 */
#include "games/pinochle/PinochlePlayer.h"

#include <algorithm>

namespace {

constexpr int kPinochleRanks[6] = {kNine, kTen, kJack, kQueen, kKing, kAce};

} // namespace

// The card sets and both knowledge tables have no initial values of their own, so they must be
// cleared here before use.
CPinochlePlayer::CPinochlePlayer(const std::string& name) : m_name(name)
{
    ClearCards();
}

// Only adds marks and never removes any, which is why ClearCards wipes the table before calling
// it.
void CPinochlePlayer::MarkNines()
{
    if (m_copiesPerCard != 4)
        return;
    for (int seat = 0; seat < 4; ++seat)
        for (int suit = 0; suit < 4; ++suit)
            m_cannotHold[seat][CCard(suit, kNine).Index()] = 1;
}

void CPinochlePlayer::SetCopiesPerCard(int n)
{
    m_copiesPerCard = n == 4 ? 4 : 2;
    MarkNines();
}

void CPinochlePlayer::ClearCards()
{
    for (CardSet* set : {&m_held, &m_seen, &m_played, &m_dealt, &m_won})
        *set = CardSet{};
    for (auto& row : m_knownHeld)
        std::fill(std::begin(row), std::end(row), 0);
    for (auto& row : m_cannotHold)
        std::fill(std::begin(row), std::end(row), 0);
    m_cardCount = 0;
    m_playedFromHand = 0;
    MarkNines();
}

// The dealt count does not fall when a card is played, so it stops a copy from being dealt again:
// with two copies dealt and one played, held is 1 but dealt is 2 and a third is refused.
bool CPinochlePlayer::AddCard(CCard card)
{
    // Nothing below the nine (below the ten in the four-copy deck) is in a Pinochle deck.
    if (!card.IsValid() || card.rank < (m_copiesPerCard == 4 ? kTen : kNine) ||
        m_held.cards[card.Index()] >= m_copiesPerCard ||
        m_dealt.cards[card.Index()] >= m_copiesPerCard)
        return false;
    Bump(m_held, card, 1);
    Bump(m_seen, card, 1);
    Bump(m_dealt, card, 1);
    ++m_cardCount;
    return true;
}

// Starts the record afresh, knowledge of other seats included. A count of 3 in the two-copy deck
// adds two cards, a negative one adds none, and ranks the deck lacks are refused by AddCard.
void CPinochlePlayer::SetHand(const int counts[52])
{
    ClearCards();
    for (int i = 0; i < 52; ++i)
        for (int n = 0; n < counts[i] && n < m_copiesPerCard; ++n)
            AddCard(CCard::FromIndex(i));
}

// Dealt and seen counts stay as they are, because AddCard already counted the card as seen.
bool CPinochlePlayer::PlayCard(CCard card)
{
    if (!card.IsValid() || m_held.cards[card.Index()] <= 0)
        return false;
    Bump(m_held, card, -1);
    Bump(m_played, card, 1);
    --m_cardCount;
    ++m_playedFromHand;
    return true;
}

// For other seats only: using it together with PlayCard for the same card would count the play
// twice. With a bad seat the card still counts as seen and played.
void CPinochlePlayer::NoteCardPlayed(int seat, CCard card)
{
    if (!card.IsValid())
        return;
    Bump(m_seen, card, 1);
    Bump(m_played, card, 1);
    // A seat shown to hold two kings that plays one is still known to hold the other. A card never
    // shown leaves the count at zero.
    if (ValidSeat(seat) && m_knownHeld[seat][card.Index()] > 0)
        --m_knownHeld[seat][card.Index()];
}

void CPinochlePlayer::AddWonCard(CCard card)
{
    if (card.IsValid())
        Bump(m_won, card, 1);
}

// Stays at the size of the dealt hand while cards are played, unlike the card count.
int CPinochlePlayer::GetDealtCount() const
{
    return m_dealt.suits[0] + m_dealt.suits[1] + m_dealt.suits[2] + m_dealt.suits[3];
}

int CPinochlePlayer::GetKnownHeld(int seat, CCard card) const
{
    return ValidSeat(seat) && card.IsValid() ? m_knownHeld[seat][card.Index()] : 0;
}

// With 1 known and n = 2, adding gives 3 and raising gives 2; in the two-copy deck the clamp
// brings both to 2.
void CPinochlePlayer::AddKnownHeld(int seat, CCard card, int n, bool add)
{
    if (!ValidSeat(seat) || !card.IsValid())
        return;
    int32_t& known = m_knownHeld[seat][card.Index()];
    if (add)
        known += n;
    else if (known < n)
        known = n;
    known = std::clamp(known, 0, static_cast<int32_t>(m_copiesPerCard));
}

int CPinochlePlayer::CountKnownHeldInSuit(int seat, int suit) const
{
    if (!ValidSeat(seat) || suit < 0 || suit >= 4)
        return 0;
    int total = 0;
    for (int rank : kPinochleRanks)
        total += m_knownHeld[seat][CCard(suit, rank).Index()];
    return total;
}

// False means only that nothing rules the card out, not that the seat holds it.
bool CPinochlePlayer::GetCannotHold(int seat, CCard card) const
{
    return ValidSeat(seat) && card.IsValid() && m_cannotHold[seat][card.Index()] != 0;
}

void CPinochlePlayer::SetCannotHold(int seat, CCard card)
{
    if (ValidSeat(seat) && card.IsValid())
        m_cannotHold[seat][card.Index()] = 1;
}

void CPinochlePlayer::MarkVoid(int seat, int suit)
{
    if (!ValidSeat(seat) || suit < 0 || suit >= 4)
        return;
    for (int rank : kPinochleRanks)
        m_cannotHold[seat][CCard(suit, rank).Index()] = 1;
}

// Derived from the single marks, so a void can also build up card by card. In the four-copy deck
// the nines are marked from the start and the other five ranks decide.
bool CPinochlePlayer::IsKnownVoid(int seat, int suit) const
{
    if (!ValidSeat(seat) || suit < 0 || suit >= 4)
        return false;
    for (int rank : kPinochleRanks)
        if (!m_cannotHold[seat][CCard(suit, rank).Index()])
            return false;
    return true;
}

// Works from cards to whole suits. If this seat holds one copy and another seat is known to hold
// the second of two, the total is 2 and the seats with no known copy are marked. A total that
// differs from the number of copies proves nothing and marks nobody.
void CPinochlePlayer::InferCards(int ownSeat)
{
    if (!ValidSeat(ownSeat))
        return;
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank : kPinochleRanks) {
            if (rank == kNine && m_copiesPerCard != 2)
                continue;
            const CCard card(suit, rank);
            const int i = card.Index();
            int total = m_held.cards[i] + m_played.cards[i];
            for (int seat = 0; seat < 4; ++seat)
                if (seat != ownSeat)
                    total += m_knownHeld[seat][i];
            if (total == m_copiesPerCard)
                for (int seat = 0; seat < 4; ++seat)
                    if (seat != ownSeat && m_knownHeld[seat][i] == 0)
                        m_cannotHold[seat][i] = 1;
        }
    }
    // Six ranks of two copies make 12 cards in a suit; five ranks of four make 20.
    const int suitSize = m_copiesPerCard == 2 ? 12 : 20;
    for (int suit = 0; suit < 4; ++suit) {
        int total = m_played.suits[suit] + m_held.suits[suit];
        for (int seat = 0; seat < 4; ++seat)
            if (seat != ownSeat)
                total += CountKnownHeldInSuit(seat, suit);
        if (total != suitSize)
            continue;
        // Every copy of the suit is accounted for. This seat's own cards are counted in
        // its hand, not in what it knows of itself, so it is never marked void here.
        for (int seat = 0; seat < 4; ++seat)
            if (seat != ownSeat && CountKnownHeldInSuit(seat, suit) == 0)
                MarkVoid(seat, suit);
    }
}

// Load reads the fields back in exactly this order, placeholders included, so a field added or
// moved here must change there and in kBlockSize too.
void CPinochlePlayer::Save(CBlockWriter& out) const
{
    const CardSet* sets[5] = {&m_held, &m_seen, &m_played, &m_dealt, &m_won};
    for (const CardSet* set : sets)
        for (int32_t v : set->cards)
            out.PutInt32(v);
    for (int i = 0; i < 52; ++i)
        out.PutInt32(0);
    for (int i = 0; i < 8; ++i)
        out.PutCard(kEmptyCard);
    out.PutInt32(0);
    for (const CardSet* set : sets) {
        for (int32_t v : set->suits)
            out.PutInt32(v);
        for (int32_t v : set->ranks)
            out.PutInt32(v);
    }
    out.PutInt32(m_cardCount);
    out.PutInt32(m_skill);
    out.PutFixedString(m_name, kNameField);
    out.PutInt32(m_playerId);
    out.PutInt32(m_character);
    out.PutInt32(1);
    out.PutInt32(0);
    out.PutInt32(m_playedFromHand);
    for (const auto& row : m_knownHeld)
        for (int32_t v : row)
            out.PutInt32(v);
    for (const auto& row : m_cannotHold)
        for (int32_t v : row)
            out.PutInt32(v);
    out.PutInt32(m_copiesPerCard);
}

// The number of copies comes last in the block, so the limits can be checked only after everything
// is read. Until the final assignment all values live in a scratch record, and a failure leaves
// this one untouched.
bool CPinochlePlayer::Load(CBlockReader& in)
{
    CPinochlePlayer p;
    CardSet* sets[5] = {&p.m_held, &p.m_seen, &p.m_played, &p.m_dealt, &p.m_won};
    for (CardSet* set : sets)
        for (int32_t& v : set->cards)
            v = in.Int32();
    // Placeholders are read and dropped to keep the later fields in place.
    for (int i = 0; i < 52; ++i)
        in.Int32(); // spare set, never used
    for (int i = 0; i < 8; ++i)
        in.Card();
    in.Int32();
    for (CardSet* set : sets) {
        for (int32_t& v : set->suits)
            v = in.Int32();
        for (int32_t& v : set->ranks)
            v = in.Int32();
    }
    p.m_cardCount = in.Int32();
    p.m_skill = in.Int32();
    p.m_name = in.FixedString(kNameField);
    p.m_playerId = in.Int32();
    p.m_character = in.Int32();
    in.Int32();
    in.Int32();
    p.m_playedFromHand = in.Int32();
    for (auto& row : p.m_knownHeld)
        for (int32_t& v : row)
            v = in.Int32();
    for (auto& row : p.m_cannotHold)
        for (int32_t& v : row)
            v = in.Int32();
    p.m_copiesPerCard = in.Int32();
    if (!in.Ok())
        return false;

    const int copies = p.m_copiesPerCard;
    // The first failed check clears ok, which also stops the loops after it.
    bool ok = copies == 2 || copies == 4;
    const int lowest = copies == 2 ? kNine : kTen;
    // Every count within the copies of the card, none for a card the deck lacks, and
    // the suit and rank totals as the cards give them.
    for (CardSet* set : sets) {
        CardSet sums{};
        for (int i = 0; ok && i < 52; ++i) {
            const CCard c = CCard::FromIndex(i);
            const int v = set->cards[i];
            ok = v >= 0 && v <= copies && (c.rank >= lowest || v == 0);
            if (ok && v > 0)
                Bump(sums, c, v);
        }
        for (int s = 0; ok && s < 4; ++s)
            ok = sums.suits[s] == set->suits[s];
        for (int r = 0; ok && r < 13; ++r)
            ok = sums.ranks[r] == set->ranks[r];
    }
    // Playing lowers held but not dealt, so no card can be held more often than it was dealt.
    int held = 0;
    for (int i = 0; ok && i < 52; ++i) {
        ok = p.m_held.cards[i] <= p.m_dealt.cards[i];
        held += p.m_held.cards[i];
    }
    ok = ok && held == p.m_cardCount && p.m_cardCount <= 20 && p.m_playedFromHand >= 0 &&
         p.m_playedFromHand <= 20;
    for (int seat = 0; ok && seat < 4; ++seat)
        for (int i = 0; ok && i < 52; ++i)
            ok = p.m_knownHeld[seat][i] >= 0 && p.m_knownHeld[seat][i] <= copies &&
                 (p.m_cannotHold[seat][i] == 0 || p.m_cannotHold[seat][i] == 1);
    // -1 is what a new record starts with for both player id and character; ids 12 to 19 are
    // refused.
    ok = ok && p.m_skill >= 0 && p.m_skill <= 2 && p.m_character >= -1 && p.m_character <= 11 &&
         (p.m_playerId == -1 || (p.m_playerId >= 0 && p.m_playerId <= 11) || p.m_playerId >= 20);
    if (!ok) {
        in.Fail();
        return false;
    }
    *this = p;
    return true;
}
