// The computer's bid, trump and card for a Pinochle seat. No randomness here: the
// seat's skill changes the valuation and the lead.
#include <initializer_list>

#include "games/pinochle/PinochleEngine.h"

namespace {

// In Pinochle the ten ranks above the king and below the ace, so the rank constants are listed
// here in playing order.
constexpr int kLowToHigh[6] = {kNine, kJack, kQueen, kKing, kTen, kAce};

} // namespace

// Estimates what a suit is worth as trump apart from its meld, for DecideBid and DecideTrump to
// add to ComputeMeld. Copies count separately, since HasCard gives a number. A missing player or a
// suit outside 0..3 is worth 0.
int CPinochleEngine::TrumpStrength(int seat, int suit) const
{
    const CPinochlePlayer* p = GetPlayer(seat);
    if (!p || suit < 0 || suit > 3)
        return 0;
    const int n = p->CountInSuit(suit);
    const int a = p->HasCard(CCard(suit, kAce));
    const int t = p->HasCard(CCard(suit, kTen));
    const int aces = p->CountOfRank(kAce);
    const int tens = p->CountOfRank(kTen);
    const bool doublePack = m_gameType == kDoublePack;
    // The lowest skill ignores where its aces lie: in a single pack six cards of the suit give 140
    // and fewer give 100, with 20 more for four or more aces in the whole hand.
    if (p->GetSkill() <= 0) {
        int v = doublePack ? (n > 5 ? 280 : 200) : (n > 5 ? 140 : 100);
        if (aces > 3)
            v += doublePack ? 40 : 20;
        return v;
    }
    // Length counts only when the suit's ace is held. In a single pack, six cards with one ace and
    // one ten, plus one ace elsewhere, give 80 + 10 + 20 + 10 = 120.
    int length = 0;
    if (a > 0) {
        if (doublePack)
            length = n >= 13 ? 200 : n >= 10 ? 130 : n >= 8 ? 90 : n >= 6 ? 60 : n == 5 ? 40 : 0;
        else
            length = n >= 8 ? 100 : n >= 6 ? 80 : n == 5 ? 60 : n == 4 ? 40 : 0;
    }
    return length + 10 * (aces - a) + 20 * a + 5 * (tens - t) + 10 * t;
}

int CPinochleEngine::DecideBid(int seat)
{
    if (!GetPlayer(seat))
        return 0;
    // Takes the best suit's meld plus strength, and remembers whether that same suit holds a run.
    // On equal values the earlier suit stays.
    int best = 0;
    bool bestRun = false;
    for (int suit = 0; suit < 4; ++suit) {
        bool run = false;
        const int v = ComputeMeld(seat, suit, &run) + TrumpStrength(seat, suit);
        if (v > best) {
            best = v;
            bestRun = run;
        }
    }
    best += GetBidAllowance();
    // Zero means pass. The hand with its allowance must reach the minimum bid and also exceed the
    // present high bid.
    if (best < m_minimumBid)
        return 0;
    const int high = GetHighBid();
    if (high >= best)
        return 0;
    // With no bid made yet the seat opens at the minimum, however much the hand is worth.
    if (high <= 0)
        return m_minimumBid;
    const int left = (seat + 1) % kSeats;
    const int right = (seat + 3) % kSeats;
    // Raises by 10 while an opponent is still in, so a hand worth 250 answers 230 with 240.
    // Against the partner alone it goes on only with a run in its best suit.
    if (!HasPassed(left) || !HasPassed(right) || bestRun)
        return high + 10;
    return 0; // only the partner is still bidding
}

int CPinochleEngine::DecideTrump(int seat)
{
    const CPinochlePlayer* p = GetPlayer(seat);
    if (!p)
        return 0;
    // Uses the same valuation as DecideBid but without the allowance, which would be equal for all
    // suits. bestSuit stays -1 when no suit scores above zero.
    int best = 0;
    int bestSuit = -1;
    for (int suit = 0; suit < 4; ++suit) {
        const int v = ComputeMeld(seat, suit) + TrumpStrength(seat, suit);
        if (v > best) {
            best = v;
            bestSuit = suit;
        }
    }
    if (bestSuit >= 0)
        return bestSuit;
    // Nothing scores: name the longest suit held.
    bestSuit = 0;
    for (int suit = 1; suit < 4; ++suit)
        if (p->CountInSuit(suit) > p->CountInSuit(bestSuit))
            bestSuit = suit;
    return bestSuit;
}

CCard CPinochleEngine::ChooseDiscard(int seat, bool partnerWinning) const
{
    const CPinochlePlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    auto firstOfRank = [&](int rank) {
        for (int suit = 0; suit < 4; ++suit)
            if (p->HasCard(CCard(suit, rank)))
                return CCard(suit, rank);
        return kEmptyCard;
    };
    // On the partner's trick a king from any suit is given before a ten, and aces are kept back
    // unless nothing lower is left. Without either card the ordinary lowest-first search below
    // applies.
    if (partnerWinning) {
        for (int rank : {kKing, kTen}) {
            const CCard c = firstOfRank(rank);
            if (c.IsValid())
                return c;
        }
    }
    // The rank decides before the suit: a nine in the last suit goes before a jack in the first.
    for (int rank : kLowToHigh) {
        const CCard c = firstOfRank(rank);
        if (c.IsValid())
            return c;
    }
    return kEmptyCard;
}

CCard CPinochleEngine::ChooseFollow(int seat) const
{
    const CPinochlePlayer* p = GetPlayer(seat);
    const int wSeat = WinningSeat();
    // With no winning seat there is no trick to follow, so no card is chosen.
    if (!p || wSeat < 0)
        return kEmptyCard;
    // Everything below is measured against the card now winning the trick, which is looked up by
    // its seat.
    const CCard w = m_trick[wSeat];
    const int led = GetLedSuit();
    const int partner = (seat + 2) % kSeats;
    const int left = (seat + 1) % kSeats;
    const bool partnerWins = wSeat == partner;
    const bool trumped = w.suit == m_trump;
    const bool last = GetTrickCount() == 3;
    auto held = [&](int suit, int rank) { return p->HasCard(CCard(suit, rank)) > 0; };
    // A comparison result of 1 is taken to mean that the candidate beats the card now winning.
    auto beats = [&](int suit, int rank) { return CompareCards(w, CCard(suit, rank)) == 1; };
    // The order of the ranks passed in is the order of preference, so each caller decides which
    // winning card is spent first.
    auto firstBeating = [&](int suit, std::initializer_list<int> ranks) {
        for (int rank : ranks)
            if (held(suit, rank) && beats(suit, rank))
                return CCard(suit, rank);
        return kEmptyCard;
    };
    auto lowest = [&](int suit) {
        for (int rank : kLowToHigh)
            if (held(suit, rank))
                return CCard(suit, rank);
        return kEmptyCard;
    };
    auto cannot = [&](int s, int suit, int rank) { return p->GetCannotHold(s, CCard(suit, rank)); };
    auto kingOrTenToPartner = [&]() {
        if (held(led, kKing))
            return CCard(led, kKing);
        // The ten is offered only in a side suit; in trump only the king is given up this way.
        if (led != m_trump && held(led, kTen))
            return CCard(led, kTen);
        return kEmptyCard;
    };

    if (p->CountInSuit(led) > 0) {
        // Three cards are down and nobody plays after this seat, so a king or ten that wins now
        // cannot be overtaken and is preferred to a winning queen or jack.
        if (last) {
            CCard c = firstBeating(led, {kKing, kTen, kAce, kQueen, kJack});
            if (c.IsValid())
                return c;
            if (partnerWins && (c = kingOrTenToPartner()).IsValid())
                return c;
            return lowest(led);
        }
        // With seats still to play, a king is spent only if the left opponent can hold neither ace
        // nor ten of the suit, and a ten only if it cannot hold the ace. A winning ace is played
        // without such a test.
        if (held(led, kKing) && beats(led, kKing) && cannot(left, led, kAce) &&
            cannot(left, led, kTen))
            return CCard(led, kKing);
        if (held(led, kTen) && beats(led, kTen) && cannot(left, led, kAce))
            return CCard(led, kTen);
        if (held(led, kAce) && beats(led, kAce))
            return CCard(led, kAce);
        // When a side suit has been trumped, no card of that suit can win any more, so the search
        // is skipped. Otherwise the cheapest winner goes: over a queen, a king is tried before the
        // ten.
        if (!(trumped && led != m_trump)) {
            const CCard c = firstBeating(led, {kJack, kQueen, kKing, kTen, kAce});
            if (c.IsValid())
                return c;
        }
        // Points go to the partner only if the left opponent is not known to be void in the led
        // suit, or is known to be void in trump as well and so cannot ruff.
        if (partnerWins && (!p->IsKnownVoid(left, led) ||
                            (p->IsKnownVoid(left, led) && p->IsKnownVoid(left, m_trump)))) {
            const bool safe =
                w.rank == kAce || (w.rank == kTen && cannot(left, led, kAce)) ||
                (w.rank == kKing && cannot(left, led, kAce) && cannot(left, led, kTen));
            if (safe) {
                const CCard c = kingOrTenToPartner();
                if (c.IsValid())
                    return c;
            }
        }
        return lowest(led);
    }
    if (m_trump >= 0 && p->CountInSuit(m_trump) > 0) {
        // A held king is tried first, then the trumps from low to high. Over a winning queen of
        // trump, a hand with nine and ten plays the ten; if no trump wins, the lowest one goes.
        const CCard c = firstBeating(m_trump, {kKing, kNine, kJack, kQueen, kTen, kAce});
        return c.IsValid() ? c : lowest(m_trump);
    }
    return ChooseDiscard(seat, partnerWins);
}

// Works down a fixed ladder and returns at the first rule that fits: drawing trump, short side
// winners, forcing ruffs, more trump, then side suits. Its order is therefore its priority. The
// higher skills only unlock extra rules near the top.
CCard CPinochleEngine::ChooseLead(int seat) const
{
    const CPinochlePlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    const int partner = (seat + 2) % kSeats;
    const int left = (seat + 1) % kSeats;
    const int right = (seat + 3) % kSeats;
    const int c = GetCopies();
    const int trump = m_trump;
    const int skill = p->GetSkill();
    const int high = GetHighBidder();
    const bool ourBid = high == seat || high == partner;
    auto held = [&](int suit, int rank) { return p->HasCard(CCard(suit, rank)); };
    auto cannot = [&](int s, int suit, int rank) { return p->GetCannotHold(s, CCard(suit, rank)); };
    auto isVoid = [&](int s, int suit) { return p->IsKnownVoid(s, suit); };
    auto known = [&](int s, int suit, int rank) { return p->GetKnownHeld(s, CCard(suit, rank)); };
    auto played = [&](int suit, int rank) { return p->GetPlayedCount(CCard(suit, rank)); };
    auto first = [&](int suit, std::initializer_list<int> ranks) {
        for (int rank : ranks)
            if (held(suit, rank))
                return CCard(suit, rank);
        return kEmptyCard;
    };
    auto lowest = [&](int suit) {
        for (int rank : kLowToHigh)
            if (held(suit, rank))
                return CCard(suit, rank);
        return kEmptyCard;
    };
    auto noRuff = [&](int x) {
        // Trump itself is rejected only when both opponents are known to be out of it. A side suit
        // is rejected as soon as one opponent is void there but may still hold trump.
        if (x == trump)
            return !(isVoid(left, trump) && isVoid(right, trump));
        for (int opp : {left, right})
            if (isVoid(opp, x) && !isVoid(opp, trump))
                return false;
        return true;
    };
    auto mayHoldLow = [&](int s, int x) {
        return !(cannot(s, x, kNine) && cannot(s, x, kJack) && cannot(s, x, kQueen));
    };
    auto showsHigh = [&](int s, int x) {
        return known(s, x, kAce) + known(s, x, kKing) + known(s, x, kTen) > 0;
    };
    // Lead the ace when an opponent shows only high cards; else the ten once no ace is out.
    auto aceOrTen = [&](int x) {
        if ((showsHigh(left, x) && !mayHoldLow(left, x)) ||
            (showsHigh(right, x) && !mayHoldLow(right, x))) {
            if (held(x, kAce))
                return CCard(x, kAce);
        }
        if (cannot(left, x, kAce) && cannot(right, x, kAce) && held(x, kTen))
            return CCard(x, kTen);
        return kEmptyCard;
    };
    auto partnerHasAce = [&](int x) {
        // The left opponent plays before the partner, so it must be unable to hold the ace for the
        // partner's ace to be relied on.
        return cannot(left, x, kAce) && known(partner, x, kAce) > 0;
    };
    CCard card;

    if (trump >= 0) {
        // The side that won the bid draws trump while an opponent may still have some, and only
        // from skill 1 upwards.
        if (skill >= 1 && !(isVoid(left, trump) && isVoid(right, trump)) && ourBid) {
            if (partnerHasAce(trump) && (card = first(trump, {kKing, kQueen, kTen})).IsValid())
                return card;
            if (held(trump, kAce))
                return CCard(trump, kAce);
            // The ten is led once every ace of trump is accounted for. With two copies, one played
            // and one known with the partner gives 2 - 1 - 1 = 0.
            if (held(trump, kTen) && c - played(trump, kAce) - known(partner, trump, kAce) == 0)
                return CCard(trump, kTen);
        }
        if (skill >= 2) {
            for (int x = 0; x < 4; ++x) {
                if (!noRuff(x))
                    continue;
                const int inSuit = p->CountInSuit(x);
                // Leads an ace from a short suit, when at least as many aces are out elsewhere as
                // this seat has cards there. In a single pack with no ace played, a lone ace gives
                // 2 - 1 - 0 = 1 against a length of 1, so it goes.
                if (held(x, kAce) && c - held(x, kAce) - played(x, kAce) >= inSuit)
                    return CCard(x, kAce);
                if (played(x, kAce) == c && held(x, kTen) &&
                    c - held(x, kTen) - played(x, kTen) >= inSuit)
                    return CCard(x, kTen);
            }
            // Leads a low card into a side suit that an opponent is void in but may trump, which
            // can draw a trump at little cost. Kings, tens and aces are not used for this.
            for (int x = 0; x < 4; ++x) {
                if (x == trump)
                    continue;
                if (((isVoid(left, x) && !isVoid(left, trump)) ||
                     (isVoid(right, x) && !isVoid(right, trump))) &&
                    (card = first(x, {kNine, kJack, kQueen})).IsValid())
                    return card;
            }
        }
        // A suit has 12 cards in a single pack and 20 in a double pack, which has no nines. The
        // count still includes this seat's own trumps, so when it equals ourTrumps the opponents
        // have none left to draw.
        const int trumpsOut = (m_gameType == kDoublePack ? 20 : 12) - p->CountPlayedInSuit(trump);
        const int ourTrumps = p->CountInSuit(trump) + p->CountKnownHeldInSuit(partner, trump);
        if (ourTrumps != trumpsOut && ourBid) {
            if (partnerHasAce(trump) && (card = first(trump, {kKing, kQueen, kTen})).IsValid())
                return card;
            if ((card = aceOrTen(trump)).IsValid())
                return card;
            // A low trump is led only from a majority: with 4 of 12 played, 8 remain and the two
            // partners need at least 5 between them.
            if (ourTrumps > trumpsOut / 2 &&
                (card = first(trump, {kQueen, kJack, kNine})).IsValid())
                return card;
        }
    }
    for (int x = 0; x < 4; ++x) {
        if (x == trump)
            continue;
        if (partnerHasAce(x) && (card = first(x, {kKing, kQueen, kTen})).IsValid())
            return card;
        if ((card = aceOrTen(x)).IsValid())
            return card;
    }
    for (int x = 0; x < 4; ++x) {
        if (x == trump)
            continue;
        // Counts the aces, tens and kings still in other hands, starting from three ranks times
        // the copies. lowOut does the same for the lower ranks, from 8 in a double pack and 6 in a
        // single one.
        int highOut = 3 * c;
        for (int rank : {kAce, kTen, kKing})
            highOut -= played(x, rank) + held(x, rank);
        int lowOut = m_gameType == kDoublePack ? 8 : 6;
        for (int rank : {kQueen, kJack, kNine})
            lowOut -= played(x, rank) + held(x, rank);
        // The suit is worth cashing only if a high card can still be caught, at most two low ones
        // are out elsewhere and no ruff threatens. In a single pack with 2 highs played and 2
        // held, 6 - 4 = 2 remain to catch.
        if (highOut < 1 || lowOut > 2 || !noRuff(x))
            continue;
        if (held(x, kAce))
            return CCard(x, kAce);
        // A ten is led only when neither opponent can hold the ace, and a king only when the tens
        // are ruled out as well.
        if (cannot(left, x, kAce) && cannot(right, x, kAce)) {
            if (held(x, kTen))
                return CCard(x, kTen);
            if (cannot(left, x, kTen) && cannot(right, x, kTen) && held(x, kKing))
                return CCard(x, kKing);
        }
    }
    // With nothing better, the lowest card of the shortest side suit goes, the earlier suit on a
    // tie. Trump is touched only when no side suit is left.
    int shortest = -1;
    for (int x = 0; x < 4; ++x) {
        const int n = p->CountInSuit(x);
        if (x != trump && n > 0 && (shortest < 0 || n < p->CountInSuit(shortest)))
            shortest = x;
    }
    if (shortest >= 0)
        return lowest(shortest);
    if (trump >= 0 && (card = lowest(trump)).IsValid())
        return card;
    for (int x = 0; x < 4; ++x)
        if ((card = first(x, {kNine, kTen, kJack, kQueen, kKing, kAce})).IsValid())
            return card;
    return kEmptyCard;
}

CCard CPinochleEngine::FirstLegal(int seat) const
{
    // Searches suit by suit from the highest rank down, so it may give up an ace where a lower
    // card was also legal. With no legal card the result is kEmptyCard.
    for (int suit = 0; suit < 4; ++suit)
        for (int rank : {kAce, kTen, kKing, kQueen, kJack, kNine})
            if (IsLegalPlay(seat, CCard(suit, rank)))
                return CCard(suit, rank);
    return kEmptyCard;
}

CCard CPinochleEngine::ChooseCard(int seat) const
{
    // A negative led suit means that the trick is still empty and this seat leads.
    const CCard card = GetLedSuit() < 0 ? ChooseLead(seat) : ChooseFollow(seat);
    // The choice must be a card the seat holds and may play; should a rule ever name
    // anything else the seat plays its first legal card instead of being stuck.
    if (IsLegalPlay(seat, card))
        return card;
    return FirstLegal(seat);
}
