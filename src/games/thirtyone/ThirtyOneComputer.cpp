// The computer's knock, pickup and discard decisions in 31.
#include "games/thirtyone/ThirtyOneEngine.h"

#include <algorithm>

// Returns how many cards were written, at most four; entries past that count are left unset.
// Callers check the count before using the array, and the rising rank order is what lets
// PickDiscard settle ties in favour of the lower card.
int CThirtyOneEngine::SortedCards(int seat, CCard out[4]) const
{
    const CPlayer* p = GetPlayer(seat);
    int n = 0;
    if (!p)
        return 0;
    // By rank from two up, within a rank clubs, diamonds, spades, hearts.
    for (int r = 0; r < 13; ++r)
        for (int s = 0; s < 4; ++s)
            if (p->HasCard(CCard(s, r)) && n < 4)
                out[n++] = CCard(s, r);
    return n;
}

// Compares the hand with a threshold that rises with the turns played and shifts with skill and
// the number of seats left. A 31 knocks at once, before the threshold is worked out.
bool CThirtyOneEngine::ShouldKnock(int seat)
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return false;
    // Drawn before the early returns, so a seated player uses one random number per call whatever
    // its cards are.
    const int r = m_random->Rand();
    const int value = HandValue(seat);
    if (value == 31)
        return true;
    CCard c[4];
    if (SortedCards(seat, c) != 3)
        return false;
    const CCard up = GetUpcard();
    if (up.IsValid() && (ValueOfThree(c[0], c[1], up) == 31 || ValueOfThree(c[0], c[2], up) == 31 ||
                         ValueOfThree(c[1], c[2], up) == 31))
        return false; // it can make 31 by taking the upcard

    // The stock is refilled from the pile unshuffled, so a hand between seats whose
    // thresholds it never reaches can cycle for ever; a real hand is over long before this.
    const int turns = p->GetTurnsPlayed();
    if (turns >= kLongHandTurns)
        return true;
    // With a skill outside 0 to 2 the threshold stays at 31, which a hand reaching this point
    // cannot meet, so such a seat knocks only on 31 or in a very long hand.
    int t = 31;
    switch (p->GetSkill()) {
    case 0:
        t = 20 + r % 8;
        break;
    case 1: {
        const int base = turns == 0    ? 20
                         : turns <= 2  ? 22
                         : turns <= 5  ? 23
                         : turns <= 10 ? 24
                                       : 25;
        t = base + r % 2;
        break;
    }
    case 2: {
        const int base = turns == 0 ? 20 : turns <= 2 ? 22 : turns <= 5 ? 23 : 24;
        t = base + r % 4;
        break;
    }
    default:
        break;
    }
    // Fewer opponents call for a better hand. Skill 1 after three turns starts from 23 or 24; with
    // two seats left that becomes 26 or 27, with three 25 or 26.
    if (p->GetSkill() == 1 || p->GetSkill() == 2) {
        switch (CountActive()) {
        case 2:
            t += 3;
            break;
        case 3:
            t += 2;
            break;
        case 4:
            break;
        default:
            t = 31;
        }
    }
    return value >= t;
}

// Takes the upcard only if it improves the hand by enough; a false answer makes the caller draw
// from the stock.
bool CThirtyOneEngine::ShouldTakeUpcard(int seat, bool knocked)
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return false;
    const int r = m_random->Rand();
    const CCard up = GetUpcard();
    CCard c[4];
    if (!up.IsValid() || SortedCards(seat, c) != 3)
        return false;
    // If the upcard would be the very card thrown away again, taking it gains nothing.
    if (PickDiscard(c[0], c[1], c[2], up, seat) == up)
        return false;
    const int d = ValueOfThree(c[0], c[1], c[2]);
    const int e = std::max(
        {ValueOfThree(c[0], c[1], up), ValueOfThree(c[0], c[2], up), ValueOfThree(c[1], c[2], up)});
    if (e - d <= 0)
        return false;
    if (e == 31)
        return true;
    // A hand of 31 cannot have gained, so it has returned already and h is at least 1. With d =
    // 20, r % 11 is capped at 7: a gain of 7 is always enough, a gain of 3 only when the remainder
    // is 3 or less. After a knock the bar is 0 to 2, so a gain of 2 is always enough. Skill 2
    // takes any improving card worth ten or more.
    const int h = knocked ? 3 : 31 - d;
    return e - d >= std::min(r % h, 7) || (p->GetSkill() == 2 && CardValue(up.rank) > 9);
}

// Tries leaving out each card and keeps the three worth most. With 4 of clubs, 6 of spades, 9 and
// king of hearts, dropping the 4 or the 6 leaves 19 either way, and the 4 goes because it is worth
// less. Skills 1 and 2 get a second pass to look for another card when the first choice would help
// the next seat.
CCard CThirtyOneEngine::PickDiscard(CCard c1, CCard c2, CCard c3, CCard c4, int seat) const
{
    const CPlayer* p = GetPlayer(seat);
    const int skill = p ? p->GetSkill() : -1;
    const int passes = skill == 0 ? 1 : (skill == 1 || skill == 2) ? 2 : 0;
    const CCard cards[4] = {c1, c2, c3, c4};
    if (passes == 0)
        return c1;
    bool setAside[4] = {};
    int previousBest = 0;
    int previousChoice = -1;
    int chosen = 3;
    for (int pass = 0; pass < passes; ++pass) {
        int best = 0;
        int candidate = -1, tie1 = -1, tie2 = -1;
        for (int i = 3; i >= 0; --i) {
            if (setAside[i])
                continue;
            CCard rest[3];
            int k = 0;
            for (int j = 0; j < 4; ++j)
                if (j != i)
                    rest[k++] = cards[j];
            const int t = ValueOfThree(rest[0], rest[1], rest[2]);
            // Keeping 31 outranks the tie and feeding rules, so this card goes at once.
            if (t == 31)
                return cards[i];
            if (candidate < 0) {
                candidate = i;
                best = t;
            } else if (t > best) {
                candidate = i;
                best = t;
                tie1 = tie2 = -1;
            } else if (t == best) {
                if (tie1 < 0)
                    tie1 = i;
                else
                    tie2 = i;
            }
        }
        if (candidate < 0)
            break;
        auto cv = [&](int i) { return CardValue(cards[i].rank); };
        // Among cards that leave equally good hands the one worth least is thrown; on equal worth
        // the one found later, with the lower index, wins.
        if (tie1 < 0)
            chosen = candidate;
        else if (tie2 < 0)
            chosen = cv(candidate) < cv(tie1) ? candidate : tie1;
        else if (cv(candidate) < cv(tie1) && cv(candidate) < cv(tie2))
            chosen = candidate;
        else if (cv(tie1) < cv(candidate) && cv(tie1) < cv(tie2))
            chosen = tie1;
        else
            chosen = tie2;
        // The second choice must cost fewer than five points. If the first left 24 and this one
        // leaves 19, the first is thrown even though it feeds the next seat.
        if (pass > 0 && previousBest - best >= 5)
            return cards[previousChoice];

        // Do not feed the next seat the suit it has been picking up.
        const int next = NextActiveSeat(seat);
        int fed = 0;
        if (const CPlayer* n = GetPlayer(next))
            for (int r = 0; r < 13; ++r)
                if (n->IsPickedUp(CCard(cards[chosen].suit, r)))
                    fed += CardValue(r);
        // One picked-up card worth five or more in this suit is enough to reject the choice; a
        // lone 4 is not. After the last pass the choice stands regardless.
        if (fed < 5)
            return cards[chosen];
        setAside[chosen] = true;
        previousBest = best;
        previousChoice = chosen;
    }
    return cards[chosen];
}

CCard CThirtyOneEngine::ChooseDiscard(int seat)
{
    CCard c[4];
    const int n = SortedCards(seat, c);
    if (n == 0)
        return kEmptyCard;
    if (n < 4)
        return c[0];
    return PickDiscard(c[0], c[1], c[2], c[3], seat);
}

// Plays out the rest of the game without cards: each round gives every active seat a random value
// in a range set by its skill, and the lowest seats lose one from their amount.
void CThirtyOneEngine::SimulateRest()
{
    // Seat 0 is out whenever the score sheet offers this; were it still in, it draws
    // values too, so the loop always comes to an end.
    for (int rounds = 0; CountActive() > 1 && rounds < 1000000; ++rounds) {
        int lowest = 1000, highest = -1;
        for (int i = 0; i < m_playerCount; ++i) {
            if (!IsActive(i))
                continue;
            const int r = m_random->Rand();
            switch (m_players[i].GetSkill()) {
            case 0:
                m_value[i] = 20 + r % 8;
                break;
            case 1:
                m_value[i] = 23 + r % 7;
                break;
            case 2:
                m_value[i] = 25 + r % 6;
                break;
            default:
                m_value[i] = 20 + r % 5;
            }
            lowest = std::min(lowest, m_value[i]);
            highest = std::max(highest, m_value[i]);
        }
        // A round where all values are equal charges nobody. Otherwise at least one seat lies
        // above the lowest, so a round cannot put out every seat.
        if (lowest >= highest)
            continue;
        for (int i = 0; i < m_playerCount; ++i)
            if (IsActive(i) && m_value[i] == lowest) {
                --m_amountLeft[i];
                if (m_amountLeft[i] == kJustOut)
                    m_players[i].SetOut(true);
            }
    }
}
