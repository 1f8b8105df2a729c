// The computer's bids and plays. No random choice: the skill weighs the suits at bid
// time.
#include "games/common/TrickTable.h"
#include "games/pitch/PitchEngine.h"

#include <algorithm>

// Returns the lowest held card of the suit from fromRank to toRank, both included, or kEmptyCard.
// Callers that must beat a card pass that card's own rank: it lies on the trick, so the seat
// cannot hold it and a match is higher.
CCard CAuctionPitchEngine::LowestFrom(int seat, int suit, int fromRank, int toRank) const
{
    if (suit < 0 || suit > 3)
        return kEmptyCard;
    for (int rank = fromRank < 0 ? 0 : fromRank; rank <= toRank && rank <= kAce; ++rank)
        if (Has(seat, suit, rank))
            return CCard(suit, rank);
    return kEmptyCard;
}

CCard CAuctionPitchEngine::HighestDownTo(int seat, int suit, int downTo) const
{
    if (suit < 0 || suit > 3)
        return kEmptyCard;
    for (int rank = kAce; rank >= downTo && rank >= 0; --rank)
        if (Has(seat, suit, rank))
            return CCard(suit, rank);
    return kEmptyCard;
}

// Rates a suit as trump on a scale where 20 is worth one point of the bid, since DecideBid divides
// by 20. An ace, jack and two with no other card of the suit give 20 + 20 + 20, plus 8 for length,
// so 68: a bid of 3 before side suits are added.
int CAuctionPitchEngine::TrumpStrength(int seat, int suit) const
{
    if (!ValidSeat(seat) || suit < 0 || suit > 3)
        return 0;
    const CPlayer& p = m_players[seat];
    const int skill = p.GetSkill();
    const int n = p.CountInSuit(suit);
    const bool ace = Has(seat, suit, kAce);
    const bool king = Has(seat, suit, kKing);
    const bool queen = Has(seat, suit, kQueen);
    const bool jack = Has(seat, suit, kJack);
    const bool two = Has(seat, suit, kTwo);
    const bool three = Has(seat, suit, kThree);

    int s = 0;
    if (ace)
        s += 20;
    else if (king)
        s += skill == 2 ? 15 : 20;
    int lowCards = 0;
    if (jack) {
        ++lowCards;
        if (skill == 2)
            s += n >= 3 ? 20 : n == 2 ? 15 : 0;
        else
            s += n >= 2 ? 20 : 0;
    }
    int low = 0;
    if (two) {
        ++lowCards;
        low = (m_lowestDealt || n >= 3) ? 20 : (n == 2 && !jack) ? 15 : 0;
    } else if (three) {
        ++lowCards;
        low = (m_lowestDealt || n >= 3) ? 15 : (n == 2 && !jack) ? 10 : 0;
    }
    s += low;
    // Two of the top three honours lift the low credit to 20 instead of adding to it: with low at
    // 15 this gives 5, with low at 20 nothing.
    if ((ace ? 1 : 0) + (king ? 1 : 0) + (queen ? 1 : 0) >= 2)
        s += 20 - low;
    s += n >= 5 ? 15 : n == 4 ? 12 : n == 3 ? 8 : 0;
    // The ten is itself in n, so this asks for one more card besides the ten, the jack and the low
    // card.
    if (skill > 0 && Has(seat, suit, kTen) && n - lowCards >= 2)
        s += 8;
    for (int other = 0; other < 4; ++other) {
        if (other == suit)
            continue;
        s += Has(seat, other, kAce) ? 5 : 0;
        s += Has(seat, other, kKing) ? 4 : 0;
        if (skill == 2 && p.CountInSuit(other) >= 2) {
            s += Has(seat, other, kQueen) ? 3 : 0;
            s += Has(seat, other, kJack) ? 2 : 0;
        }
    }
    return s;
}

// Turns the best TrumpStrength into a bid and fits it to the auction as it stands. A pass returns
// 0 without calling SetBid. The bidding reaches the dealer last, so the dealer can trim its bid.
int CAuctionPitchEngine::DecideBid(int seat)
{
    if (!ValidSeat(seat))
        return 0;
    int strength[4];
    int bestSuit = 0;
    int strongest = 0;
    for (int suit = 0; suit < 4; ++suit) {
        strength[suit] = TrumpStrength(seat, suit);
        const int level = std::min(strength[suit] / 20, kPitchMaxBid);
        const int bestLevel = std::min(strength[bestSuit] / 20, kPitchMaxBid);
        if (level > bestLevel || (level == bestLevel && strength[suit] > strength[bestSuit]))
            bestSuit = suit;
        if (strength[suit] > strength[strongest])
            strongest = suit;
    }
    if (strength[strongest] == 0) {
        // Nothing stands out; a forced bid names the longest suit the seat holds, so the
        // pitch has a card of it.
        const CPlayer& p = m_players[seat];
        for (int suit = 0; suit < 4; ++suit)
            if (p.CountInSuit(suit) > p.CountInSuit(strongest))
                strongest = suit;
        bestSuit = strongest;
    }
    int b = std::min(strength[bestSuit] / 20, kPitchMaxBid);

    const bool dealer = seat == m_dealer;
    const bool nobodyBid = m_highBidder < 0;
    auto bid = [&](int amount, int suit) {
        SetBid(seat, amount);
        // The suit is named only if SetBid left this seat as high bidder at this amount, so a bid
        // that did not take hold cannot overwrite the maker's suit.
        if (m_highBidder == seat && m_highBid == amount)
            m_trump = suit;
        return amount;
    };

    if (b < 2 && m_minimumBid) {
        if (nobodyBid && dealer && m_stickDealer)
            return bid(2, b == 1 ? bestSuit : strongest);
        return 0;
    }
    // The dealer pays no more than it needs: over a high bid of 2, a hand worth 4 bids 2 if the
    // dealer may match and 3 if not. With no bid yet under the minimum bid, the cut would give the
    // forbidden 1, so b stays as it is.
    if (dealer && !(m_highBid == kPitchMaxBid && m_smudge)) {
        if (m_dealerMatch && m_highBid > 0) {
            if (b > m_highBid)
                b = m_highBid;
        } else if (b > m_highBid + 1 && (m_highBid + 1 > 1 || !m_minimumBid)) {
            b = m_highBid + 1;
        }
    }
    const bool matching = dealer && m_dealerMatch && m_highBid > 0 && b == m_highBid;
    if ((b > m_highBid || matching) && (b > 1 || !m_minimumBid))
        return bid(b, bestSuit);
    if (nobodyBid && dealer && m_stickDealer)
        return bid(m_minimumBid ? 2 : 1, strongest);
    return 0;
}

// Picks the card that sets trump; t must be a valid suit the seat holds. An ace or king goes out
// at once, otherwise a small trump, and the jack only when it is the sole card of the suit.
CCard CAuctionPitchEngine::Pitch(int seat, int t) const
{
    const CPlayer& p = m_players[seat];
    if (Has(seat, t, kAce))
        return CCard(t, kAce);
    if (Has(seat, t, kKing))
        return CCard(t, kKing);
    const int count = p.CountInSuit(t);
    auto lowestButJack = [&]() {
        for (int rank = kTwo; rank <= kAce; ++rank)
            if (rank != kJack && Has(seat, t, rank))
                return CCard(t, rank);
        return Has(seat, t, kJack) ? CCard(t, kJack) : kEmptyCard;
    };
    if (m_lowestDealt || count == 1)
        return lowestButJack();
    if (Has(seat, t, kTwo) || Has(seat, t, kThree)) {
        // Keep the low card home and lead the next one up, never the jack.
        int found = 0;
        // Holding 2, 6, 9 and jack this leads the 6. With just 2 and jack there is no second card
        // to find, so the 2 goes after all.
        for (int rank = kTwo; rank <= kAce; ++rank) {
            if (rank == kJack || !Has(seat, t, rank))
                continue;
            if (++found == 2)
                return CCard(t, rank);
        }
    }
    return lowestButJack();
}

// Before trump is set this returns the pitch. Afterwards it tries a trump lead, a sure winner, a
// likely winner and a low card in that order, stopping at the first valid card.
CCard CAuctionPitchEngine::SelectLead(int seat) const
{
    if (!ValidSeat(seat))
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    if (!m_trumpPlayed) {
        int t = m_trump;
        if (t < 0 || t > 3 || p.CountInSuit(t) == 0) {
            // A maker without a card of the suit it named (or a seat leading for a human
            // maker) pitches its strongest held suit; the pitched card names trump.
            t = -1;
            for (int suit = 0; suit < 4; ++suit)
                if (p.CountInSuit(suit) > 0 &&
                    (t < 0 || TrumpStrength(seat, suit) > TrumpStrength(seat, t)))
                    t = suit;
            if (t < 0)
                return kEmptyCard;
        }
        return Pitch(seat, t);
    }
    CCard c = ChooseTrumpLead(seat);
    for (int suit = 0; suit < 4 && !c.IsValid(); ++suit)
        if (suit != m_trump)
            c = SureWinner(seat, suit);
    for (int suit = 0; suit < 4 && !c.IsValid(); ++suit)
        if (suit != m_trump)
            c = LikelyWinner(seat, suit);
    if (!c.IsValid())
        c = ChooseLowCard(seat);
    return c;
}

// Leads trump to draw out a jack or two that this seat neither holds nor has seen played.
// kEmptyCard tells SelectLead to look at the other suits, as when the other seats are void in
// trump.
CCard CAuctionPitchEngine::ChooseTrumpLead(int seat) const
{
    if (!ValidSeat(seat) || m_trump < 0)
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    const int t = m_trump;
    bool allVoid = true;
    for (int i = 1; i < kPitchSeats; ++i)
        allVoid = allVoid && m_void[(seat + i) % kPitchSeats][t];
    if (allVoid)
        return kEmptyCard;
    const CCard jack(t, kJack);
    if (p.GetPlayedCount(jack) == 0 && !p.HasCard(jack)) {
        for (int rank : {kAce, kKing, kQueen})
            if (Has(seat, t, rank))
                return CCard(t, rank);
    }
    const CCard two(t, kTwo);
    if (p.GetPlayedCount(two) != 0 || p.HasCard(two))
        return kEmptyCard;
    const bool honoursSeen =
        p.IsKnown(CCard(t, kAce)) && p.IsKnown(CCard(t, kKing)) && p.IsKnown(CCard(t, kQueen));
    // The two is still out here. The search stops at the four so the three stays home, and the
    // jack goes only once ace, king and queen are known, so that no unseen trump beats it.
    for (int rank = kAce; rank >= kFour; --rank)
        if (Has(seat, t, rank) && (rank != kJack || honoursSeen))
            return CCard(t, rank);
    return kEmptyCard;
}

// The highest held card must outrank the highest card the seat does not know. Holding the king
// with the ace known and the queen not gives 11 > 10, so the king is returned. Trumping is not
// considered.
CCard CAuctionPitchEngine::SureWinner(int seat, int suit) const
{
    if (!ValidSeat(seat) || suit < 0 || suit > 3)
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    int unseen = -1;
    for (int rank = kAce; rank >= kTwo && unseen < 0; --rank)
        if (!p.IsKnown(CCard(suit, rank)))
            unseen = rank;
    const CCard high = HighestDownTo(seat, suit, kTwo);
    if (high.IsValid() && high.rank > unseen)
        return high;
    return kEmptyCard;
}

// Judges the highest held card alone and accepts up to three unknown cards above it. A jack under
// an unknown ace, king and queen counts 3 and is returned; a ten with the jack unknown too counts
// 4 and is not.
CCard CAuctionPitchEngine::LikelyWinner(int seat, int suit) const
{
    if (!ValidSeat(seat) || suit < 0 || suit > 3)
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    int unseenAbove = 0;
    for (int rank = kAce; rank >= kTwo; --rank) {
        const CCard c(suit, rank);
        if (p.HasCard(c))
            return unseenAbove <= 3 ? c : kEmptyCard;
        if (!p.IsKnown(c))
            ++unseenAbove;
    }
    return kEmptyCard;
}

// Chooses a card for a seat that plays after the lead; an empty trick is handed to SelectLead. The
// first test that finds a card decides, so the order of the tests is the strategy. Legality is
// left to PlayChecked.
CCard CAuctionPitchEngine::SelectFollow(int seat) const
{
    if (!ValidSeat(seat))
        return kEmptyCard;
    const int led = LedSuit();
    if (led < 0)
        return SelectLead(seat);
    const CPlayer& p = m_players[seat];
    const int t = m_trump;
    if (t < 0 || t > 3)
        return ChooseLowCard(seat);
    const int c = CardsOnTrick();
    const CCard w = WinningCard();
    const bool wonByTrump = w.suit == t;
    int points = 0;
    for (const CCard& card : m_trick)
        if (card.IsValid())
            points += PitchGameValue(card.rank);
    auto onTrick = [&](int rank) {
        for (const CCard& card : m_trick)
            if (card == CCard(t, rank))
                return true;
        return false;
    };
    // The three counts as the low while the two is not known to this seat, since the two may still
    // turn up below it.
    const bool lowOnTrick = onTrick(kTwo) || (onTrick(kThree) && !p.IsKnown(CCard(t, kTwo)));
    const bool jackOnTrick = onTrick(kJack);
    const bool trumpLowHeld =
        Has(seat, t, kTwo) || (Has(seat, t, kThree) && p.GetPlayedCount(CCard(t, kTwo)) == 0);
    auto trumpLow = [&]() { return Has(seat, t, kTwo) ? CCard(t, kTwo) : CCard(t, kThree); };
    CCard card;

    if (c >= 3) {
        // If a side card is winning, no trump has been played, so for the last seat even the two
        // takes the trick and brings Low home.
        if (!m_lowestDealt && !wonByTrump && trumpLowHeld)
            return trumpLow();
        if (jackOnTrick && (card = LowestFrom(seat, t, w.rank)).IsValid())
            return card;
        if (lowOnTrick && !m_lowestDealt) {
            if (Has(seat, t, kTen) && w.rank < kTen)
                return CCard(t, kTen);
            if ((card = LowestFrom(seat, t, w.rank)).IsValid())
                return card;
        }
        if (Has(seat, led, kTen) && w.suit == led && w.rank < kTen)
            return CCard(led, kTen);
        if (points > 0 && led != t) {
            const CCard high = HighestDownTo(seat, w.suit, w.rank);
            if (high.IsValid())
                return high;
        }
        if (points > 5 && (card = LowestFrom(seat, t, wonByTrump ? w.rank : kTwo)).IsValid())
            return card;
        if (p.CountInSuit(led) > 0) {
            // Win with a card that carries Game points itself: against a nine the search starts at
            // the ten, against a queen at the king.
            if (led != t && w.suit == led &&
                (card = LowestFrom(seat, led, std::max<int>(kTen, w.rank + 1))).IsValid())
                return card;
            if ((card = LowestFrom(seat, led, led == t ? kFour : kTwo, kNine)).IsValid())
                return card;
            if (w.suit == led && (card = LowestFrom(seat, led, w.rank)).IsValid())
                return card;
            if ((card = LowestFrom(seat, led, wonByTrump ? w.rank : kTwo)).IsValid())
                return card;
        }
        return ChooseLowCard(seat);
    }

    // Whether a seat still to play after this one may hold trump.
    const int next = PitchNextSeat(seat);
    const int afterNext = PitchNextSeat(next);
    // After one card two seats are still to play, and both must be void in trump to remove the
    // danger; after two cards only the next seat matters.
    const bool danger = c == 1 ? !(m_void[next][t] && m_void[afterNext][t]) : !m_void[next][t];
    bool othersVoid = true;
    for (int other = 0; other < kPitchSeats; ++other)
        if (other != seat)
            othersVoid = othersVoid && m_void[other][t];

    if (jackOnTrick && (card = HighestDownTo(seat, t, w.rank)).IsValid())
        return card;
    // Low can be cashed now, as no later seat can overtrump. If the other seats are all void in
    // trump there is no hurry, because none can take it later either.
    if (!danger && !m_lowestDealt && !othersVoid && trumpLowHeld && !wonByTrump)
        return trumpLow();
    if (lowOnTrick && !m_lowestDealt) {
        card = danger ? HighestDownTo(seat, t, w.rank) : LowestFrom(seat, t, w.rank);
        if (card.IsValid())
            return card;
    }
    if (points > 0 && (card = HighestDownTo(seat, w.suit, w.rank)).IsValid())
        return card;
    if (points > 5) {
        int from = wonByTrump ? w.rank : kTwo;
        // Trumping with the two or three could lose Low to a later trump, so under danger the
        // search starts at the four.
        if (danger && from < kFour)
            from = kFour;
        if ((card = LowestFrom(seat, t, from)).IsValid())
            return card;
    }
    return ChooseLowCard(seat);
}

// Finds the cheapest card to give up, for a lead as well as a follow. It holds back what costs
// points, the ten for Game and in trump the jack and the low card, and falls back on them when
// nothing else is left.
CCard CAuctionPitchEngine::ChooseLowCard(int seat) const
{
    if (!ValidSeat(seat))
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    const int t = m_trump;
    const int led = LedSuit();
    const CCard w = WinningCard();
    const bool seenTwo = t >= 0 && p.IsKnown(CCard(t, kTwo));

    if (led >= 0 && p.CountInSuit(led) > 0) {
        for (int rank = kTwo; rank <= kAce; ++rank) {
            if (rank == kTen)
                continue;
            if (led == t &&
                (rank == kJack || (rank == kTwo && !m_lowestDealt) || (rank == kThree && !seenTwo)))
                continue;
            if (Has(seat, led, rank))
                return CCard(led, rank);
        }
        if (Has(seat, led, kTen))
            return CCard(led, kTen);
        if (Has(seat, led, kJack) && w.rank < kJack)
            return CCard(led, kJack);
        for (int rank : {kThree, kTwo, kJack})
            if (Has(seat, led, rank))
                return CCard(led, rank);
        return kEmptyCard;
    }

    // Rank is the outer loop, so the lowest card across the side suits goes first, and even an ace
    // goes before a ten.
    for (int rank = kTwo; rank <= kAce; ++rank) {
        if (rank == kTen)
            continue;
        for (int suit = 0; suit < 4; ++suit)
            if (suit != t && Has(seat, suit, rank))
                return CCard(suit, rank);
    }
    for (int suit = 0; suit < 4; ++suit)
        if (suit != t && Has(seat, suit, kTen))
            return CCard(suit, kTen);
    if (t < 0)
        return kEmptyCard;
    for (int rank = kThree; rank <= kAce; ++rank) {
        if (rank == kTen || rank == kJack || (rank == kThree && !seenTwo))
            continue;
        if (Has(seat, t, rank))
            return CCard(t, rank);
    }
    for (int rank : {kTen, kJack, kThree, kTwo})
        if (Has(seat, t, rank))
            return CCard(t, rank);
    return kEmptyCard;
}

CCard CAuctionPitchEngine::ChooseLead(int seat)
{
    return PlayChecked(seat, SelectLead(seat));
}

CCard CAuctionPitchEngine::ChooseFollow(int seat)
{
    return PlayChecked(seat, SelectFollow(seat));
}

// Returns the card really played, which can differ from the one chosen, so callers must use the
// result and not their own choice.
CCard CAuctionPitchEngine::PlayChecked(int seat, CCard card)
{
    if (!IsLegalPlay(seat, card))
        card = FirstLegalCard(seat);
    if (card.IsValid())
        PlayCard(seat, card);
    return card;
}

CCard CAuctionPitchEngine::FirstLegalCard(int seat) const
{
    // Only a hand with no card at all has nothing to play.
    return FirstLegalByIndex([&](CCard c) { return IsLegalPlay(seat, c); });
}
