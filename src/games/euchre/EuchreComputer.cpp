// The computer's bids, the dealer's discard, leads and follows in Euchre.
#include "games/euchre/EuchreEngine.h"

namespace {

// Trump ranks from low to high with the jack left out, since it ranks above the ace as the right
// bower. Index 11 is the ace, and the loops that count down from 11 depend on that length and
// order.
constexpr int kPlainTrumpRanks[] = {kTwo,   kThree, kFour, kFive,  kSix,  kSeven,
                                    kEight, kNine,  kTen,  kQueen, kKing, kAce};

} // namespace

// Places a card on one trump scale from 0 (two) to 13 (right bower), or gives -1 when it is no
// trump. The bowers are tested before the suit because the left bower carries another suit on its
// face and would otherwise be turned away.
int CEuchreEngine::TrumpOrder(CCard c) const
{
    if (!c.IsValid())
        return -1;
    if (IsRightBower(c))
        return 13;
    if (IsLeftBower(c))
        return 12;
    if (c.suit != m_trump)
        return -1;
    // The jack's place is closed up: ten stays 8 and queen drops from 10 to 9, so there is no gap
    // below the bowers.
    return c.rank <= kTen ? c.rank : c.rank - 1; // queen 9, king 10, ace 11
}

// Two results can be compared only when both cards have the same effective suit: a plain ace gives
// 12, and so does the left bower on the trump scale.
int CEuchreEngine::SuitOrder(CCard c) const
{
    return EffectiveSuit(c) == m_trump ? TrumpOrder(c) : c.rank;
}

bool CEuchreEngine::Seen(int seat, CCard c) const
{
    const CPlayer* p = GetPlayer(seat);
    return p && p->IsKnown(c);
}

// The turned card when nobody took it up, which means no hand can hold it. Once it has been picked
// up the result is the empty card, which matches no real card in the callers' comparisons.
CCard CEuchreEngine::Buried() const
{
    return m_pickedUp ? kEmptyCard : m_turnedCard;
}

// Without team play everyone but the seat itself is an opponent; with it the partner is left out
// as well.
bool CEuchreEngine::IsOpponent(int seat, int other) const
{
    return other != seat && (!m_teamPlay || other != Partner(seat));
}

// The seats on either side are opponents in both forms of the game; the seat opposite has to be
// void too when there are no teams.
bool CEuchreEngine::AllOpponentsVoidInTrump(int seat) const
{
    return IsVoid((seat + 1) % 4, m_trump) && IsVoid((seat + 3) % 4, m_trump) &&
           (m_teamPlay || IsVoid(Partner(seat), m_trump));
}

// Gives the empty card when the seat's trumps are bowers alone, so callers that must find a trump
// go on to test the bowers themselves.
CCard CEuchreEngine::LowestPlainTrump(int seat) const
{
    for (int r : kPlainTrumpRanks)
        if (r != kJack && Held(seat, CCard(m_trump, r)))
            return CCard(m_trump, r);
    return kEmptyCard;
}

CCard CEuchreEngine::HighestPlainTrump(int seat) const
{
    for (int i = 11; i >= 0; --i)
        if (Held(seat, CCard(m_trump, kPlainTrumpRanks[i])))
            return CCard(m_trump, kPlainTrumpRanks[i]);
    return kEmptyCard;
}

// Rank is the outer loop, so the lowest rank in any side suit wins and a tie goes to the lower
// suit number. The left bower counts as trump and is passed over.
CCard CEuchreEngine::LowestSideCard(int seat) const
{
    for (int r = kTwo; r <= kAce; ++r)
        for (int s = 0; s < 4; ++s) {
            const CCard c(s, r);
            if (s != m_trump && !IsLeftBower(c) && Held(seat, c))
                return c;
        }
    return kEmptyCard;
}

CCard CEuchreEngine::LowestPlain(int seat, int suit) const
{
    // The plain cards of a suit: for trump the bowers left out, for its same-colour suit
    // the jack (which is the left bower).
    for (int r = kTwo; r <= kAce; ++r) {
        const CCard c(suit, r);
        if ((suit == m_trump || suit == m_sameColorSuit) && r == kJack)
            continue;
        if (Held(seat, c))
            return c;
    }
    return kEmptyCard;
}

// Scores a hand as if t were trump, without reading m_trump, so suits not yet chosen can be
// compared. Right bower, ace and nine of trump with one side ace give 30 for the run from the top,
// 30 for the ace as second trump, 25 for the nine as third and 20 for the side ace: 105.
int CEuchreEngine::EvaluatePlayer(const CPlayer& p, int t) const
{
    // Suits of the same colour lie two apart in the numbering, so this is the suit of the left
    // bower.
    const int b = (t + 2) % 4;
    // Indexed by trump strength, as in TrumpOrder: 0 is the two, 11 the ace, 12 the left bower and
    // 13 the right.
    bool held[14];
    int n = 0;
    for (int pos = 0; pos < 14; ++pos) {
        CCard c;
        if (pos <= 8)
            c = CCard(t, pos);
        else if (pos <= 11)
            c = CCard(t, pos + 1); // queen, king, ace
        else if (pos == 12)
            c = CCard(b, kJack);
        else
            c = CCard(t, kJack);
        held[pos] = p.HasCard(c);
        n += held[pos];
    }
    int s = 0;
    // Trumps in an unbroken run from the right bower down earn 30 each. Each card is cleared once
    // scored so that the steps below cannot count it again; n keeps the full number of trumps.
    for (int pos = 13; pos >= 0 && held[pos]; --pos) {
        s += 30;
        held[pos] = false;
    }
    auto highest = [&](int from, int to) {
        for (int pos = from; pos >= to; --pos)
            if (held[pos])
                return pos;
        return -1;
    };
    // A hand with a second trump gets credit for its best one outside the run, if that is a queen
    // or better: 30 for the ace or left bower, 20 for king or queen.
    if (n >= 2) {
        const int pos = highest(13, 9);
        if (pos >= 0) {
            s += pos >= 11 ? 30 : 20;
            held[pos] = false;
        }
    }
    // The third trump has to be at least a six, which is position 4.
    if (n >= 3) {
        const int pos = highest(13, 4);
        if (pos >= 0) {
            s += 25;
            held[pos] = false;
        }
    }
    // The fourth and fifth trumps earn 30 whatever their rank, as length itself is worth having.
    // Nothing is added if the run has already used them up.
    for (int need = 4; need <= 5; ++need)
        if (n >= need) {
            const int pos = highest(13, 0);
            if (pos >= 0) {
                s += 30;
                held[pos] = false;
            }
        }
    for (int suit = 0; suit < 4; ++suit) {
        if (suit == t)
            continue;
        // A side ace is worth more with two trumps behind it. CountInSuit goes by the printed
        // suit, so a left bower does not help here. A king counts only where the ace of its suit
        // is missing.
        if (p.HasCard(CCard(suit, kAce)))
            s += p.CountInSuit(t) >= 2 ? 20 : 12;
        else if (p.HasCard(CCard(suit, kKing)))
            s += 8;
    }
    return s;
}

int CEuchreEngine::EvaluateHand(int seat, int suit) const
{
    const CPlayer* p = GetPlayer(seat);
    return p && suit >= 0 && suit < 4 ? EvaluatePlayer(*p, suit) : 0;
}

// Picks the card the hand can best spare, with m_trump already set: a lone low side card, then the
// lowest side card, then the lowest plain trump, and the bowers last. The first step can give up a
// lone nine while a seven and an eight stay in another suit, because it leaves the hand void and
// able to trump there.
CCard CEuchreEngine::ChooseDiscardFor(const CPlayer& p) const
{
    const CCard left(m_sameColorSuit, kJack);
    if (p.GetSkill() > 0)
        for (int s = 0; s < 4; ++s) {
            if (s == m_trump)
                continue;
            // The left bower is printed in this suit but plays as trump, so it must not hide a
            // suit that really has one card.
            const int count = p.CountInSuit(s) - (s == m_sameColorSuit && p.HasCard(left) ? 1 : 0);
            if (count != 1)
                continue;
            for (int r = kTwo; r <= kAce; ++r) {
                const CCard c(s, r);
                if (c == left || !p.HasCard(c))
                    continue;
                // A lone jack or higher is kept; the search then moves on to the next suit.
                if (r <= kTen)
                    return c;
                break;
            }
        }
    for (int r = kTwo; r <= kAce; ++r)
        for (int s = 0; s < 4; ++s) {
            const CCard c(s, r);
            if (s != m_trump && c != left && p.HasCard(c))
                return c;
        }
    for (int r : kPlainTrumpRanks)
        if (r != kJack && p.HasCard(CCard(m_trump, r)))
            return CCard(m_trump, r);
    if (p.HasCard(left))
        return left;
    return p.HasCard(CCard(m_trump, kJack)) ? CCard(m_trump, kJack) : kEmptyCard;
}

CCard CEuchreEngine::ChooseDiscard(int seat) const
{
    const CPlayer* p = GetPlayer(seat);
    return p ? ChooseDiscardFor(*p) : kEmptyCard;
}

// Judges the hand with m_trump as the suit on offer, and records the maker itself when the answer
// is yes. The caller only has to pass the result on.
bool CEuchreEngine::DecideOrderUp(int seat)
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return false;
    int strength;
    if (seat == m_dealer && m_turnedCard.IsValid()) {
        // As if it had taken up the turned card.
        CPlayer trial = *p;
        // Works on a copy, so the real hand is untouched. The discard is picked before the turned
        // card goes in, the same order the real swap uses.
        const CCard discard = ChooseDiscardFor(trial);
        trial.AddCard(m_turnedCard);
        trial.RemoveCard(discard);
        strength = EvaluatePlayer(trial, m_trump);
    } else {
        strength = EvaluatePlayer(*p, m_trump);
    }
    // For the dealer's partner a high turned card strengthens the side even though it goes to the
    // other hand. With strength 50 a turned jack gives 80 and the bid is made; with strength 40 a
    // turned queen gives 55 and the seat passes.
    int bonus = 0;
    if (p->GetSkill() > 0 && seat == Partner(m_dealer)) {
        if (m_turnedCard.rank == kJack)
            bonus = 30;
        else if (m_turnedCard.rank >= kQueen)
            bonus = 15;
    }
    if (m_teamPlay && bonus + strength >= 65) {
        SetMaker(seat, -1);
        // The bonus does not count towards going alone. The seat also stays with its partner when
        // two points would be enough to win: at a winning score of 10, a total of 7 allows it and
        // a total of 8 does not.
        if (strength >= 100 && m_totals[seat % 2] + 2 < m_winningScore)
            SetAlone();
        return true;
    }
    // In effect the rule for play without teams, since a team hand this strong has already
    // returned above. The dealer needs less because its strength includes the turned card.
    if (strength >= 85 || (seat == m_dealer && strength >= 70)) {
        SetMaker(seat, -1);
        return true;
    }
    return false;
}

// Weighs each suit but the one turned down and names the strongest, or returns -1 to pass. The
// comparison is strict, so equal suits go to the lower number.
int CEuchreEngine::DecideTrump(int seat)
{
    if (!GetPlayer(seat))
        return -1;
    int best = -1, bestStrength = -1;
    for (int s = 0; s < 4; ++s) {
        if (s == m_turnedCard.suit)
            continue;
        const int strength = EvaluateHand(seat, s);
        if (strength > bestStrength) {
            best = s;
            bestStrength = strength;
        }
    }
    bool alone = false;
    // A team bids from 70. A weaker team hand falls to the next test and passes there, as it is
    // below 85 too; without teams 85 is the real limit.
    if (m_teamPlay && bestStrength >= 70)
        alone = bestStrength >= 100 && m_totals[seat % 2] + 2 < m_winningScore;
    else if (bestStrength < 85)
        return -1;
    SetMaker(seat, best);
    if (alone)
        SetAlone();
    return best;
}

bool CEuchreEngine::InTrick(CCard card) const
{
    // The trick can have empty places, and the validity test keeps them from matching an empty
    // card.
    for (const CCard& c : m_trick)
        if (c.IsValid() && c == card)
            return true;
    return false;
}

// Counts the cards of the same effective suit that beat this one and that the seat has not seen.
// Trumps that could beat a plain card are not included, so 0 for a side ace does not mean it
// cannot be trumped.
int CEuchreEngine::CountHigherOut(int seat, CCard card, bool withTrick) const
{
    const CPlayer* p = GetPlayer(seat);
    if (!p || !card.IsValid())
        return 0;
    int count = 0;
    if (EffectiveSuit(card) == m_trump) {
        if (IsRightBower(card))
            return 0;
        const CCard buried = Buried();
        // The dealer's partner and the lowest skill count a turned-down card as if it could still
        // be played; other seats leave it out.
        const bool countBuried = Partner(seat) == m_dealer || p->GetSkill() == 0;
        auto out = [&](CCard c) { return !Seen(seat, c) && (c != buried || countBuried); };
        count += out(CCard(m_trump, kJack));
        // Only the right bower beats the left, so the rest is counted for plain trumps alone.
        if (!IsLeftBower(card)) {
            count += out(CCard(m_sameColorSuit, kJack));
            for (int r : kPlainTrumpRanks)
                if (TrumpOrder(CCard(m_trump, r)) > TrumpOrder(card))
                    count += out(CCard(m_trump, r));
        }
        return count;
    }
    for (int r = card.rank + 1; r <= kAce; ++r) {
        const CCard c(card.suit, r);
        if (card.suit == m_sameColorSuit && r == kJack)
            continue;
        // With withTrick, a higher card lying in the current trick counts although it has been
        // seen. For a king whose ace is on the table the result is 1 with it and 0 without.
        if (!Seen(seat, c) || (withTrick && InTrick(c)))
            ++count;
    }
    return count;
}

// Finds a held card of the suit that no unseen card should beat, or gives the empty card. It works
// by finding the highest card still unaccounted for, called fear here, and asking whether the seat
// holds something above it.
CCard CEuchreEngine::SureWinner(int seat, int suit) const
{
    if (!GetPlayer(seat))
        return kEmptyCard;
    const CCard right(m_trump, kJack), left(m_sameColorSuit, kJack), buried = Buried();
    if (suit == m_trump) {
        // While the right bower may be in another hand no other trump is certain.
        if (!Seen(seat, right) && right != buried)
            return kEmptyCard;
        CCard fear;
        if (Seen(seat, right) && !Seen(seat, left) && left != buried) {
            fear = left;
        } else if (Seen(seat, right) && Seen(seat, left)) {
            // With both bowers seen, the danger is the highest unseen plain trump; if there is
            // none, fear stays empty. A held king then fails while the ace is unseen and succeeds
            // once it has been seen.
            for (int i = 11; i >= 0 && !fear.IsValid(); --i) {
                const CCard c(m_trump, kPlainTrumpRanks[i]);
                if (!Seen(seat, c) && c != buried)
                    fear = c;
            }
        }
        if (Held(seat, right))
            return right;
        if (Held(seat, left))
            return left;
        if (fear == left || fear == right)
            return kEmptyCard;
        const CCard high = HighestPlainTrump(seat);
        if (high.IsValid() && (!fear.IsValid() || TrumpOrder(high) > TrumpOrder(fear)))
            return high;
        return kEmptyCard;
    }
    // An opponent who is out of the suit but may have trumps could take even the ace.
    for (int i = 0; i < 4; ++i)
        if (i != seat && IsOpponent(seat, i) && IsVoid(i, suit) && !IsVoid(i, m_trump))
            return kEmptyCard;
    int fear = -1;
    for (int r = kAce; r >= kTwo && fear < 0; --r) {
        if (suit == m_sameColorSuit && r == kJack)
            continue;
        if (!Seen(seat, CCard(suit, r)))
            fear = r;
    }
    // Only ranks above the highest unseen one qualify. When every rank has been seen fear is -1,
    // so the highest held card is taken.
    for (int r = kAce; r > fear; --r) {
        if (suit == m_sameColorSuit && r == kJack)
            continue;
        if (Held(seat, CCard(suit, r)))
            return CCard(suit, r);
    }
    return kEmptyCard;
}

// A looser test than SureWinner: it accepts a small number of higher cards still out, and weighs
// what the dealer may have picked up.
CCard CEuchreEngine::LikelyWinner(int seat, int suit) const
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    // How many higher cards may still be out: none with 24 cards, one with a larger deck, where
    // some cards are more likely to be undealt. A king with its ace unseen therefore passes in a
    // deck of 32 but not in one of 24.
    const int b = m_deckSize == 24 ? 0 : 1;
    const bool partnerDeals = Partner(seat) == m_dealer;
    auto turnedBeats = [&](CCard c) {
        // The dealer holds the turned card: would it take this card?
        const int ts = EffectiveSuit(m_turnedCard);
        const int cs = EffectiveSuit(c);
        if (ts == m_trump && cs != m_trump)
            return true;
        return ts == cs && SuitOrder(m_turnedCard) > SuitOrder(c);
    };
    const bool dealerMayHoldIt =
        !Seen(seat, m_turnedCard) && m_pickedUp && !partnerDeals && p->GetSkill() > 0;
    if (suit == m_trump) {
        const CCard right(m_trump, kJack), left(m_sameColorSuit, kJack);
        if (Held(seat, right))
            return right;
        // The long test in brackets is the opposite of dealerMayHoldIt together with
        // turnedBeats(left).
        if (Held(seat, left) && CountHigherOut(seat, left, false) <= b &&
            (Seen(seat, m_turnedCard) || !turnedBeats(left) || !m_pickedUp || partnerDeals ||
             p->GetSkill() == 0))
            return left;
    }
    for (int r = kAce; r >= kTwo; --r) {
        const CCard c(suit, r);
        if ((suit == m_trump || suit == m_sameColorSuit) && r == kJack)
            continue;
        if (!Held(seat, c))
            continue;
        // Lower cards of the suit have at least as many above them, so the search can stop here.
        if (CountHigherOut(seat, c, false) > b)
            return kEmptyCard;
        // A turned trump in the dealer's hand beats every side card, so then no side card is
        // returned at all.
        if (dealerMayHoldIt && turnedBeats(c))
            continue;
        return c;
    }
    return kEmptyCard;
}

CCard CEuchreEngine::CheapWalk(int seat, int g) const
{
    // From the lowest plain card up through cards the seat has seen; the highest held
    // card on the way is as cheap as the lowest.
    const CCard start = LowestPlain(seat, g);
    const CCard right(m_trump, kJack), left(m_sameColorSuit, kJack);
    // The seat has bowers at most. Holding both, it loses nothing by playing the right, as no card
    // ranks between them.
    if (!start.IsValid()) {
        if (Held(seat, right) && Held(seat, left))
            return right;
        return Held(seat, left) ? left : Held(seat, right) ? right : kEmptyCard;
    }
    CCard chosen = start;
    bool reachedAce = start.rank == kAce;
    for (int r = start.rank + 1; r <= kAce; ++r) {
        if ((g == m_trump || g == m_sameColorSuit) && r == kJack)
            continue;
        const CCard c(g, r);
        // An unseen card breaks the chain, because it may lie between two held ones. Holding nine
        // and queen of trump, the seat may play the queen if the ten has been seen, but keeps to
        // the nine if it has not.
        if (!Seen(seat, c))
            break;
        if (Held(seat, c))
            chosen = c;
        reachedAce = r == kAce;
    }
    // In trump the chain runs on past the ace into the bowers, the left first, so the right is
    // reached only through a held left.
    if (g == m_trump && reachedAce && Held(seat, left))
        return Held(seat, right) ? right : left;
    return chosen;
}

// Chooses the card to give up when the trick is not worth winning. It follows suit if it must,
// otherwise throws a side card, and parts with trump last; the card is returned and not yet
// played.
CCard CEuchreEngine::ChooseLowCard(int seat)
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    const int g = GetLedSuit();
    const CCard right(m_trump, kJack), left(m_sameColorSuit, kJack);
    if (g >= 0 && CanFollow(seat)) {
        // Skilled seats sometimes play a higher card of equal worth, so their low plays give less
        // away.
        if (p->GetSkill() > 0 && RandomDraw())
            return CheapWalk(seat, g);
        const CCard low = LowestPlain(seat, g);
        if (low.IsValid())
            return low;
        return Held(seat, left) ? left : Held(seat, right) ? right : kEmptyCard;
    }
    // The highest skill throws a lone side card up to the queen to become void, unless five or
    // more cards of that suit have been played. A lone king or ace is kept.
    if (p->GetSkill() == 2)
        for (int s = 0; s < 4; ++s) {
            if (s == m_trump || p->CountInSuit(s) != 1 || p->CountPlayedInSuit(s) >= 5)
                continue;
            for (int r = kTwo; r <= kQueen; ++r) {
                const CCard c(s, r);
                if (Held(seat, c) && !IsLeftBower(c))
                    return c;
            }
        }
    const CCard side = LowestSideCard(seat);
    if (side.IsValid())
        return side;
    if (p->GetSkill() > 0 && RandomDraw())
        return CheapWalk(seat, m_trump);
    const CCard low = LowestPlainTrump(seat);
    if (low.IsValid())
        return low;
    return Held(seat, left) ? left : Held(seat, right) ? right : kEmptyCard;
}

// The one place where a computer's lead or follow is actually played. An illegal choice is
// replaced and counted in m_fallbacks; if the seat has no legal card, nothing is played and the
// empty card comes back.
CCard CEuchreEngine::PlayChoice(int seat, CCard choice)
{
    if (!IsLegalPlay(seat, choice)) {
        // Never leave the seat without a card: the first legal one in card order.
        ++m_fallbacks;
        choice = kEmptyCard;
        for (int i = 0; i < 52 && !choice.IsValid(); ++i)
            if (IsLegalPlay(seat, CCard::FromIndex(i)))
                choice = CCard::FromIndex(i);
    }
    if (choice.IsValid())
        PlayCard(seat, choice);
    return choice;
}

// Tries its rules in order of preference, and the first to give a valid card decides, so moving a
// rule changes the play. The steps run from certain winners through likely ones to plain low
// cards.
CCard CEuchreEngine::ChooseLead(int seat)
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    const int skill = p->GetSkill();
    const bool oppsVoid = AllOpponentsVoidInTrump(seat);
    CCard c;
    // At the highest skill, trumps are not led here once the opponents are out of them, which
    // saves them for later tricks.
    if (!(skill == 2 && oppsVoid))
        c = SureWinner(seat, m_trump);
    // With three or more trumps and few played so far, a low one draws the others out.
    if (!c.IsValid() && skill == 2 && !oppsVoid && p->CountPlayedInSuit(m_trump) < 3 &&
        p->CountInSuit(m_trump) >= 3)
        c = LowestPlainTrump(seat);
    for (int s = 0; s < 4 && !c.IsValid(); ++s)
        if (s != m_trump)
            c = SureWinner(seat, s);
    // The partner named trump and nobody is known to be out of it, so a low trump is led towards
    // the partner's strong hand. King, ace and bowers are held back.
    if (!c.IsValid() && skill == 2 && m_teamPlay && m_maker == Partner(seat) &&
        p->CountInSuit(m_trump) > 0 && !IsVoid((seat + 1) % 4, m_trump) &&
        !IsVoid((seat + 2) % 4, m_trump) && !IsVoid((seat + 3) % 4, m_trump))
        for (int r = kTwo; r <= kQueen && !c.IsValid(); ++r)
            if (r != kJack && Held(seat, CCard(m_trump, r)))
                c = CCard(m_trump, r);
    for (int s = 0; s < 4 && !c.IsValid(); ++s)
        if (s != m_trump)
            c = LikelyWinner(seat, s);
    if (!c.IsValid() && !oppsVoid)
        c = LikelyWinner(seat, m_trump);
    // Leads a lone side card up to the jack so that the seat can trump the suit later, which is
    // why it must hold a trump.
    if (!c.IsValid() && skill > 0)
        for (int s = 0; s < 4 && !c.IsValid(); ++s) {
            if (s == m_trump || p->CountInSuit(s) != 1 || IsAnyoneVoid(s) ||
                p->CountInSuit(m_trump) == 0)
                continue;
            for (int r = kTwo; r <= kJack; ++r) {
                const CCard card(s, r);
                if (Held(seat, card)) {
                    if (!IsLeftBower(card))
                        c = card;
                    break;
                }
            }
        }
    if (!c.IsValid())
        c = LowestSideCard(seat);
    if (!c.IsValid())
        c = HighestPlainTrump(seat);
    // Nothing but bowers can be left by now, and PlayChoice checks the result in any case.
    if (!c.IsValid())
        c = Held(seat, CCard(m_trump, kJack)) ? CCard(m_trump, kJack)
                                              : CCard(m_sameColorSuit, kJack);
    return PlayChoice(seat, c);
}

// Chooses by whether others still play after this seat. A last seat wins as cheaply as it can; an
// earlier one plays high to hold the trick. With a plain ten winning and nine, queen and ace in
// hand, the last seat plays the queen and an earlier one the ace.
CCard CEuchreEngine::ChooseFollow(int seat)
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    const int w = WinningSeat();
    const CCard wc = WinningCard();
    const int ws = EffectiveSuit(wc);
    const int led = GetLedSuit();
    const CCard right(m_trump, kJack), left(m_sameColorSuit, kJack);
    const int onTrick = CardsInTrick();
    // With a lone maker a trick has three cards, so the third to play is last. A defender who
    // plays second is handled as last too, and so wins with its cheapest sufficient card.
    const bool last =
        onTrick == 3 || (m_alone && onTrick == 2) || (m_alone && onTrick == 1 && seat != m_maker);
    const bool trumped = ws == m_trump && led != m_trump;
    const bool partnerWins = m_teamPlay && w == Partner(seat);
    const bool follow = CanFollow(seat);

    // Shared by both branches below. It trumps with the lowest card that will win and throws a low
    // card when none can. After a trump lead the seat has no trump to find here, so it ends in
    // ChooseLowCard.
    auto cannotFollow = [&]() -> CCard {
        if (trumped) {
            if (IsRightBower(wc))
                return ChooseLowCard(seat);
            if (IsLeftBower(wc))
                return Held(seat, right) ? right : ChooseLowCard(seat);
            for (int r : kPlainTrumpRanks) {
                const CCard c(m_trump, r);
                if (r != kJack && Held(seat, c) && TrumpOrder(c) > TrumpOrder(wc))
                    return c;
            }
        } else {
            const CCard low = LowestPlainTrump(seat);
            if (low.IsValid())
                return low;
        }
        // Reached when no plain trump will do; the left bower goes first so that the right is
        // saved.
        if (Held(seat, left))
            return left;
        if (Held(seat, right))
            return right;
        return ChooseLowCard(seat);
    };

    CCard c;
    if (!last) {
        // The partner's card is left to win only while fewer than Limit() higher cards are still
        // out; otherwise the seat may play over it.
        if (partnerWins && CountHigherOut(seat, wc, true) < Limit())
            c = ChooseLowCard(seat);
        else if (follow) {
            // A seat that has to follow a plain suit cannot beat a trump, so it gives up its
            // lowest.
            if (trumped) {
                c = ChooseLowCard(seat);
            } else if (led == m_trump) {
                if (IsRightBower(wc)) {
                    c = ChooseLowCard(seat);
                } else if (IsLeftBower(wc)) {
                    c = Held(seat, right) ? right : ChooseLowCard(seat);
                } else if (Held(seat, right)) {
                    c = right;
                } else if (Held(seat, left)) {
                    c = left;
                } else {
                    // Takes the highest plain trump that beats the winner, but spends it only if
                    // few enough higher ones are out to beat it in turn.
                    for (int i = 11; i >= 0 && !c.IsValid(); --i) {
                        const CCard t(m_trump, kPlainTrumpRanks[i]);
                        if (kPlainTrumpRanks[i] != kJack && Held(seat, t) &&
                            TrumpOrder(t) > TrumpOrder(wc) &&
                            CountHigherOut(seat, t, true) < Limit())
                            c = t;
                    }
                    if (!c.IsValid())
                        c = ChooseLowCard(seat);
                }
            } else {
                // The highest card of the suit, when it beats the winner.
                for (int r = kAce; r > wc.rank && !c.IsValid(); --r)
                    if (!(led == m_sameColorSuit && r == kJack) && Held(seat, CCard(led, r)))
                        c = CCard(led, r);
                if (!c.IsValid())
                    c = ChooseLowCard(seat);
            }
        } else {
            c = cannotFollow();
        }
    } else {
        if (partnerWins) {
            c = ChooseLowCard(seat);
        } else if (follow) {
            if (trumped || IsRightBower(wc)) {
                c = ChooseLowCard(seat);
            } else if (IsLeftBower(wc)) {
                c = Held(seat, right) ? right : ChooseLowCard(seat);
            } else {
                // Nobody is left to beat it, so the lowest card that wins is enough.
                for (int r = kTwo; r <= kAce && !c.IsValid(); ++r) {
                    if ((led == m_trump || led == m_sameColorSuit) && r == kJack)
                        continue;
                    const CCard t(led, r);
                    if (Held(seat, t) && SuitOrder(t) > SuitOrder(wc))
                        c = t;
                }
                // No plain trump wins, but the winner is below both bowers here, so either bower
                // takes the trick.
                if (!c.IsValid() && led == m_trump)
                    c = Held(seat, left) ? left : Held(seat, right) ? right : ChooseLowCard(seat);
                if (!c.IsValid())
                    c = ChooseLowCard(seat);
            }
        } else {
            c = cannotFollow();
        }
    }
    return PlayChoice(seat, c);
}
