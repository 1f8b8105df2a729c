// The computer's bids and plays. No random choice: the skill only decides when a seat
// starts playing to lose.
#include "games/common/TrickTable.h"
#include "games/ohhell/OhHellEngine.h"

namespace {

// Per hand size band: the fewest trumps a seat must hold for a trump of each rank (Two
// first) to count as a trick.
constexpr int kBands[4][13] = {
    // 1-2 cards: Ace to Four always, Three and Two with two trumps.
    {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    // 3-5: Ace to Jack always, Ten to Six with two, Five to Two with three.
    {3, 3, 3, 3, 2, 2, 2, 2, 2, 0, 0, 0, 0},
    // 6-9: Ace to Queen always, Jack and Ten with two, Nine to Five with three,
    // Four to Two with five.
    {5, 5, 5, 3, 3, 3, 3, 3, 2, 2, 0, 0, 0},
    // 10-13: Ace and King always, Queen to Ten with two, Nine to Seven with three,
    // Six to Four with four, Three and Two with seven.
    {7, 7, 4, 4, 4, 3, 3, 3, 2, 2, 2, 0, 0},
};

int BandOf(int n)
{
    return n <= 2 ? 0 : n <= 5 ? 1 : n <= 9 ? 2 : 3;
}

} // namespace

CCard COhHellEngine::LowestCard(int seat) const
{
    const CPlayer& p = m_players[seat];
    for (int rank = kTwo; rank <= kAce; ++rank)
        for (int suit = 0; suit < 4; ++suit)
            if (p.HasCard(CCard(suit, rank)))
                return CCard(suit, rank);
    return kEmptyCard;
}

CCard COhHellEngine::HighestInSuit(int seat, int suit) const
{
    const CPlayer& p = m_players[seat];
    for (int rank = kAce; rank >= kTwo; --rank)
        if (p.HasCard(CCard(suit, rank)))
            return CCard(suit, rank);
    return kEmptyCard;
}

CCard COhHellEngine::LowestInSuit(int seat, int suit) const
{
    const CPlayer& p = m_players[seat];
    for (int rank = kTwo; rank <= kAce; ++rank)
        if (p.HasCard(CCard(suit, rank)))
            return CCard(suit, rank);
    return kEmptyCard;
}

int COhHellEngine::EstimateTrumpTricks(int seat) const
{
    if (!ValidSeat(seat) || m_trump < 0 || m_trump > 3)
        return 0;
    const CPlayer& p = m_players[seat];
    const int held = p.CountInSuit(m_trump);
    const int* band = kBands[BandOf(m_cardsPerHand)];
    int tricks = 0;
    for (int rank = kTwo; rank <= kAce; ++rank)
        if (p.HasCard(CCard(m_trump, rank)) && held >= band[rank])
            ++tricks;
    return tricks;
}

int COhHellEngine::ChooseBid(int seat) const
{
    if (!ValidSeat(seat))
        return 0;
    const CPlayer& p = m_players[seat];
    const int n = m_cardsPerHand;
    const bool noTrump = m_trump < 0;
    const bool firstBidder = seat == OhHellFirstBidder(m_dealer);
    const int trumpTricks = EstimateTrumpTricks(seat);
    auto has = [&](int suit, int rank) { return p.HasCard(CCard(suit, rank)); };

    int side = 0;
    for (int suit = 0; suit < 4; ++suit) {
        if (suit == m_trump)
            continue;
        const int length = p.CountInSuit(suit);
        int share = 0;
        if (n >= kOhHellMaxCards) {
            // The held cards among the suit's top ranks, as many ranks as cards held.
            for (int j = 0; j < length && j < 13; ++j)
                share += has(suit, kAce - j) ? 1 : 0;
        } else if (n == 1) {
            if (firstBidder)
                for (int rank = kAce; rank >= kNine; --rank)
                    share += has(suit, rank) ? 1 : 0;
        } else if (n <= 5) {
            if (trumpTricks > 0 || firstBidder)
                share += (has(suit, kAce) ? 1 : 0) + (has(suit, kKing) ? 1 : 0);
        } else if (n <= 9) {
            share += (has(suit, kAce) ? 1 : 0) + (has(suit, kKing) ? 1 : 0);
            if (has(suit, kQueen) && length > 1 && trumpTricks > 0)
                ++share;
        } else {
            share += has(suit, kAce) ? 1 : 0;
            if (length > 1) {
                share += has(suit, kKing) ? 1 : 0;
                share += has(suit, kQueen) && length > 2 ? 1 : 0;
            }
        }
        if (!noTrump && share > 3)
            share = 3;
        side += share;
    }

    int bidsSoFar = 0;
    for (int32_t b : m_bids)
        if (b >= 0)
            bidsSoFar += b;
    const int bid = bidsSoFar + trumpTricks + side > n ? trumpTricks : trumpTricks + side;
    // A seat never asks for more tricks than it holds cards.
    return bid > n ? n : bid;
}

bool COhHellEngine::ShouldAvoidTricks(int seat) const
{
    if (!ValidSeat(seat))
        return false;
    const CPlayer& p = m_players[seat];
    const int bid = m_bids[seat];
    const int tricks = m_tricks[seat];
    if (tricks == bid)
        return true;
    if (p.GetSkill() < 2)
        return false;
    if (p.GetCardCount() == bid)
        return false;
    const int trumpTricks = EstimateTrumpTricks(seat);
    const int estimate = ChooseBid(seat);
    return trumpTricks + tricks >= bid || bid < estimate + tricks;
}

CCard COhHellEngine::SelectLead(int seat) const
{
    if (!ValidSeat(seat))
        return kEmptyCard;
    if (ShouldAvoidTricks(seat))
        return ChooseLosingLead(seat);
    const CPlayer& p = m_players[seat];
    for (int rank = kAce; rank >= kTwo; --rank)
        for (int suit = 0; suit < 4; ++suit)
            if (p.HasCard(CCard(suit, rank)))
                return CCard(suit, rank);
    return kEmptyCard;
}

CCard COhHellEngine::ChooseLosingLead(int seat) const
{
    if (!ValidSeat(seat))
        return kEmptyCard;
    const CPlayer& p = m_players[seat];

    // A low card of a suit that has hardly been played is the safest way in.
    for (int suit = 0; suit < 4; ++suit) {
        if (p.CountPlayedInSuit(suit) >= 2)
            continue;
        for (int rank = kTwo; rank <= kSeven; ++rank)
            if (p.HasCard(CCard(suit, rank)))
                return CCard(suit, rank);
    }

    // Otherwise rate each held card by how many unseen cards above it could take it,
    // weighted by the chance that those cards are out with a seat that can follow.
    const int held = p.GetCardCount();
    double a = 3.0 * held;
    double b = 4.0 * (kOhHellMaxCards - m_cardsPerHand);
    CCard choice = kEmptyCard;
    for (int suit = 0; suit < 4; ++suit) {
        for (int other = 0; other < kOhHellSeats; ++other) {
            if (other != seat && m_void[other][suit]) {
                a -= held;
                b += held;
            }
        }
        double best = -1.0;
        int unseen = 0;
        for (int rank = kAce; rank >= kTwo; --rank) {
            const CCard c(suit, rank);
            if (!p.IsKnown(c) && c != m_turned) {
                ++unseen;
            } else if (p.HasCard(c)) {
                const double rating = a / (a + b) * unseen;
                if (rating > best) {
                    best = rating;
                    choice = c;
                }
            }
        }
    }
    return choice.IsValid() ? choice : LowestCard(seat);
}

CCard COhHellEngine::SelectFollow(int seat) const
{
    if (!ValidSeat(seat))
        return kEmptyCard;
    if (ShouldAvoidTricks(seat))
        return ChooseLosingFollow(seat);
    const CPlayer& p = m_players[seat];
    const CCard w = WinningCard();
    const int led = LedSuit();
    if (led < 0)
        return SelectLead(seat);

    if (p.CountInSuit(led) > 0) {
        const CCard high = HighestInSuit(seat, led);
        return CardBeats(w, high) > 0 ? high : LowestInSuit(seat, led);
    }
    if (m_trump >= 0) {
        const CCard lowTrump = LowestInSuit(seat, m_trump);
        if (w.suit == m_trump) {
            const CCard highTrump = HighestInSuit(seat, m_trump);
            if (highTrump.IsValid() && CardBeats(w, highTrump) > 0)
                return highTrump;
        }
        if (lowTrump.IsValid())
            return lowTrump;
    }
    return LowestCard(seat);
}

CCard COhHellEngine::ChooseLosingFollow(int seat) const
{
    if (!ValidSeat(seat))
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    const CCard w = WinningCard();
    const int led = LedSuit();
    if (led < 0 || !w.IsValid())
        return ChooseLosingLead(seat);

    if (p.CountInSuit(led) > 0) {
        if (w.suit != led)
            return HighestInSuit(seat, led);
        for (int rank = w.rank - 1; rank >= kTwo; --rank)
            if (p.HasCard(CCard(led, rank)))
                return CCard(led, rank);
        for (int rank = w.rank + 1; rank <= kAce; ++rank)
            if (p.HasCard(CCard(led, rank)))
                return CCard(led, rank);
        return LowestInSuit(seat, led);
    }

    // Under a trump that already wins, a trump that stays below it is safe to shed.
    if (m_trump >= 0 && w.suit == m_trump) {
        int below = 0;
        CCard highestBelow = kEmptyCard;
        for (int rank = kTwo; rank < w.rank; ++rank) {
            if (p.HasCard(CCard(m_trump, rank))) {
                ++below;
                highestBelow = CCard(m_trump, rank);
            }
        }
        if ((below >= 2 || p.CountInSuit(m_trump) == 1) && highestBelow.IsValid())
            return highestBelow;
    }

    // Discard from the suit whose held card has the most unseen cards below it, the most
    // likely to win a later trick. The best starts below any real rating, so any held
    // card of a side suit is a candidate.
    int bestRating = -1;
    int bestSuit = -1;
    for (int suit = 0; suit < 4; ++suit) {
        if (suit == m_trump)
            continue;
        int unseen = 0;
        for (int rank = kTwo; rank <= kAce; ++rank) {
            const CCard c(suit, rank);
            if (p.HasCard(c)) {
                if (unseen > bestRating) {
                    bestRating = unseen;
                    bestSuit = suit;
                }
            } else if (p.GetPlayedCount(c) == 0 && c != m_turned) {
                ++unseen;
            }
        }
    }
    if (bestSuit >= 0)
        return HighestInSuit(seat, bestSuit);
    if (m_trump >= 0 && p.CountInSuit(m_trump) > 0)
        return LowestInSuit(seat, m_trump);
    return LowestCard(seat);
}

CCard COhHellEngine::ChooseLead(int seat)
{
    return PlayChecked(seat, SelectLead(seat));
}

CCard COhHellEngine::ChooseFollow(int seat)
{
    return PlayChecked(seat, SelectFollow(seat));
}

CCard COhHellEngine::PlayChecked(int seat, CCard card)
{
    if (!IsLegalPlay(seat, card))
        card = FirstLegalCard(seat);
    if (card.IsValid())
        PlayCard(seat, card);
    return card;
}

CCard COhHellEngine::FirstLegalCard(int seat) const
{
    // Only a hand with no card at all has nothing to play.
    return FirstLegalByIndex([&](CCard c) { return IsLegalPlay(seat, c); });
}
