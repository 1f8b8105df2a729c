// Computer choices of a Spades seat: the bid, the nil-exchange passes, leads and
// follows. They read only the engine's state and the seat's own record.
#include <algorithm>
#include <array>

#include "games/common/HandQueries.h"
#include "games/spades/SpadesEngine.h"

namespace {

using hand_query::Highest;
using hand_query::Lowest;
using hand_query::SortSuits;

// The nil-safety counters of one suit: held cards with no unseen card beyond them
// (bottom, top) and with at most 30 % of the unseen cards beyond them (low, high).
struct NilCounts
{
    int bottom = 0;
    int low = 0;
    int top = 0;
    int high = 0;
};

// Adds to n without clearing it: the suit ratings pass a fresh counter for each suit, IsNilSafe a
// running one.
void AddNilCounts(const CPlayer& p, int suit, NilCounts& n)
{
    const hand_query::LowHigh c = hand_query::CountLowHigh(p, suit, 0.3);
    n.bottom += c.sureLow;
    n.low += c.likelyLow;
    n.top += c.sureHigh;
    n.high += c.likelyHigh;
}

constexpr int kSideSuits[3] = {kClubs, kDiamonds, kHearts};

} // namespace

// Estimates tricks by setting held spades aside one by one, each counted at most once: first the
// run from the ace, then guarded honours, then low spades for ruffing in short suits. Higher skill
// adds steps, and the closing limits keep the result in proportion to the number of spades.
int CSpadesEngine::CountSpadeTricks(int seat) const
{
    const CPlayer& p = m_players[seat];
    const int skill = p.GetSkill();
    const int spades = p.CountInSuit(kSpades);
    bool has[13];
    for (int r = 0; r < 13; ++r)
        has[r] = p.HasCard(CCard(kSpades, r));

    // With ace, king and queen or jack, a skill 2 seat skips the general count. A six-card side
    // suit with its jack gives 10 points, so every spade is counted; a further three cards to a
    // jack make 15 and one trick more.
    if (skill == 2 && has[kAce] && has[kKing] && (has[kQueen] || has[kJack])) {
        int points = 0;
        for (int s : kSideSuits) {
            if (p.CountInSuit(s) > 5)
                points += 5;
            if (p.HasCard(CCard(s, kJack)) && p.CountInSuit(s) > 2)
                points += 5;
        }
        if (points >= 15)
            return spades + 1;
        if (points >= 10 || spades == 3)
            return spades;
        return spades - 1;
    }

    // Stays 0 unless both ace and king are held, so the raise for strong tops further down depends
    // on them.
    int topCount = 0;
    if (has[kAce] && has[kKing])
        for (int r = kTen; r <= kAce; ++r)
            topCount += has[r] ? 1 : 0;
    // The three counts overlap: a void adds to all of them, a singleton to two and a doubleton to
    // one. A void is therefore worth two low spades at skill 1 and up to three at skill 2.
    int voids = 0, shorts = 0, doubles = 0;
    for (int s : kSideSuits) {
        const int n = p.CountInSuit(s);
        voids += n == 0 ? 1 : 0;
        shorts += n <= 1 ? 1 : 0;
        doubles += n <= 2 ? 1 : 0;
    }
    bool aside[13] = {};
    int tricks = 0, run = 0;
    if (has[kAce])
        for (int r = kAce; r >= kTwo && has[r]; --r) {
            aside[r] = true;
            ++tricks;
            ++run;
        }
    // The unbroken run from the ace is a lower limit that the later reductions cannot undercut.
    const int floor = run;
    // A king needs at least two spades in hand, a queen three and a jack four. K Q 5 thus counts
    // 2, while a bare king counts nothing here.
    const int needs[3][2] = {{kKing, 1}, {kQueen, 2}, {kJack, 3}};
    for (const auto& n : needs)
        if (has[n[0]] && !aside[n[0]] && spades > n[1]) {
            aside[n[0]] = true;
            ++tricks;
        }
    // Returns false once every spade is set aside, which stops ruffs from counting more cards than
    // are held.
    auto setAsideLowest = [&]() {
        for (int r = kTwo; r <= kAce; ++r)
            if (has[r] && !aside[r]) {
                aside[r] = true;
                return true;
            }
        return false;
    };
    if (skill >= 1)
        for (int k = 0; k < voids + shorts; ++k)
            tricks += setAsideLowest() ? 1 : 0;
    if (skill == 2) {
        bool found = false;
        for (int k = 0; k < doubles; ++k)
            if (setAsideLowest()) {
                ++tricks;
                found = true;
            }
        // The whole doubles step costs one trick back, however many cards it set aside.
        if (found)
            --tricks;
        if (spades > 4) {
            // Each spade past the fourth adds a trick, capped at two below the length. Six spades
            // with 3 tricks go to 5 and come back to 4; the cap can also lower an earlier count.
            tricks += spades - 4;
            if (tricks >= spades - 1)
                tricks = spades - 2;
        }
        if (topCount >= 3 && tricks < spades - 1)
            tricks = spades - 1;
    }
    // All but three spades count at the least, so six small ones are worth 3.
    if (spades - tricks > 3)
        tricks = spades - 3;
    // Every spade may count as a trick only if they form an unbroken run from the ace.
    if (tricks == spades && run != spades)
        --tricks;
    return std::max(tricks, floor);
}

// Lowers a bid that would score more than is needed to win or to pass the best projected opponent.
// Skill 0 looks only at the limit of 13 for the pair.
int CSpadesEngine::CapBidForScore(int seat, int bid) const
{
    const int partner = GetPartner(seat);
    if (m_teamPlay && m_bids[partner] >= 0 && bid + m_bids[partner] > 13)
        bid = 13 - m_bids[partner];
    if (Skill(seat) == 0)
        return std::clamp(bid, 0, 13);

    int n = 0, sum = 0;
    for (int s = 0; s < 4; ++s)
        if (s != seat && m_bids[s] >= 0) {
            ++n;
            sum += m_bids[s];
        }
    // Guess for each opponent still to bid. With a bid of 4 here and one other bid of 3, it is (13
    // - 3 - 4) / 2 - 1 + 3 = 5. The test for n == 3 also avoids a division by zero.
    const int others = n == 3 ? bid : (13 - sum - bid) / (3 - n) - n + 3;
    int estimate[4];
    for (int s = 0; s < 4; ++s) {
        if (s == seat)
            estimate[s] = bid;
        else if (m_bids[s] >= 0)
            estimate[s] = m_bids[s];
        else if (m_teamPlay && s == partner)
            estimate[s] = 1;
        else
            estimate[s] = others;
    }
    // Starts at the winning score and rises to the highest projection among the opponents.
    int target = m_winningScore;
    int projection[4];
    // Team totals are kept in entries 0 and 1, so each seat maps to its total by s % 2.
    for (int s = 0; s < 4; ++s)
        projection[s] = m_teamPlay ? m_totals[s % 2] : m_totals[s];
    for (int s = 0; s < 4; ++s) {
        const int unit = m_teamPlay ? s % 2 : s;
        projection[unit] += 10 * estimate[s] + 1;
        const bool opponent = m_teamPlay ? unit != seat % 2 : unit != seat;
        if (opponent && projection[unit] > target)
            target = projection[unit];
    }
    const int mine = m_teamPlay ? seat % 2 : seat;
    if (projection[mine] > target) {
        if (m_teamPlay) {
            const int base = m_totals[mine] + 10 * estimate[partner];
            bid = (target - 10 * estimate[partner] - m_totals[mine]) / 10 + (base % 10 > 0 ? 1 : 0);
        } else {
            const int total = m_totals[seat];
            // Rounds up to the tens still needed: with 463 points and a target of 500, 37 / 10
            // gives 3 and the remainder adds 1, so a bid of 4 reaches 503. The team branch does
            // the same after taking off the partner's estimated points.
            bid = (target - total) / 10 + (total % 10 > 0 ? 1 : 0);
        }
    }
    // A seat far ahead, or a partner's high bid, must not push the bid out of 0..13.
    return std::clamp(bid, 0, 13);
}

bool CSpadesEngine::IsNilSafe(int seat) const
{
    const CPlayer& p = m_players[seat];
    NilCounts n; // accumulated over the suits, as the test has always done
    // The order of the suits matters, because each test sees the counts of the suits before it.
    for (int suit : {kClubs, kDiamonds, kSpades, kHearts}) {
        AddNilCounts(p, suit, n);
        const int held = p.CountInSuit(suit);
        // A nil tolerates at most three spades, none above the ten.
        if (suit == kSpades &&
            (held > 3 || p.HasCard(CCard(kSpades, kAce)) || p.HasCard(CCard(kSpades, kKing)) ||
             p.HasCard(CCard(kSpades, kQueen)) || p.HasCard(CCard(kSpades, kJack))))
            return false;
        // Fails if no low card has been counted so far, or if a suit of two or more has at most
        // one card left after taking off the high counts. held covers this suit alone, n all suits
        // up to here. An empty suit passes.
        if (held > 0 && (n.bottom + n.low == 0 || (held > 1 && held - n.top - n.high <= 1)))
            return false;
    }
    return true;
}

// Stores the bid as well as returning it, so seats that bid later take it into account. Nil is not
// sought for its own sake: it comes about only when the estimate, after the cap and the minimum,
// is 0.
int CSpadesEngine::ComputeBid(int seat)
{
    if (!HasPlayers())
        return -1;
    const CPlayer& p = m_players[seat];
    int points = 0, kingSuits = 0;
    for (int s : kSideSuits) {
        const int n = p.CountInSuit(s);
        const bool ace = p.HasCard(CCard(s, kAce)), king = p.HasCard(CCard(s, kKing));
        // Ace and king together are worth 2 in a suit of up to four cards; in a longer suit they
        // fall to the next branch and count 1.
        if (ace && king && n < 5) {
            points += 2;
            ++kingSuits;
        } else if (ace) {
            points += 1;
        } else if (king && n >= 2 && n <= 4) {
            points += 1;
            ++kingSuits;
        }
    }
    // Kings counted in all three side suits cost one trick: ace-king in one and guarded kings in
    // two give 4 - 1 = 3.
    int estimate = CountSpadeTricks(seat) + points - (kingSuits > 2 ? 1 : 0);
    int bid = CapBidForScore(seat, estimate);
    // Applied after the cap, so a seat close to winning still meets the minimum.
    if (bid < m_minimumBid)
        bid = m_minimumBid;
    // With nil on, a bid of 0 would put 100 points at stake, so an unsuitable hand bids 1 instead.
    if (bid == 0 && m_nilOptions != 0 && !IsNilSafe(seat))
        bid = 1;
    bid = std::clamp(bid, 0, 13);
    m_bids[seat] = bid;
    return bid;
}

void CSpadesEngine::ChoosePassCards(int seat, bool high, CCard out[3])
{
    if (!HasPlayers()) {
        out[0] = out[1] = out[2] = kEmptyCard;
        return;
    }
    CPlayer& p = m_players[seat];
    CPlayer& partner = m_players[GetPartner(seat)];
    int n = 0;
    // Keeps the first three held cards offered, so the order of the loops below is the order of
    // preference.
    auto take = [&](CCard c) {
        if (n < 3 && p.HasCard(c))
            out[n++] = c;
    };
    // High passes take spades from the ace down before any side card; low passes take side cards
    // from the two up and touch spades last. Equal ranks go clubs, diamonds, hearts.
    if (high) {
        for (int r = kAce; r >= kTwo; --r)
            take(CCard(kSpades, r));
        for (int r = kAce; r >= kTwo; --r)
            for (int s : kSideSuits)
                take(CCard(s, r));
    } else {
        for (int r = kTwo; r <= kAce; ++r)
            for (int s : kSideSuits)
                take(CCard(s, r));
        for (int r = kTwo; r <= kAce; ++r)
            take(CCard(kSpades, r));
    }
    for (int k = n; k < 3; ++k)
        out[k] = kEmptyCard;
    // Hands change only after the choice is complete, and the partner receives a card only if the
    // pass succeeded.
    for (int k = 0; k < n; ++k)
        if (p.PassCard(out[k]))
            partner.AddReceivedCard(out[k]);
}

// Rates how well a suit suits a lead by a seat protecting its nil, from 50 with two sure low cards
// down to 0 for a suit not held. Sure low cards outrank likely ones.
int CSpadesEngine::RateNilLeadSuit(int seat, int suit) const
{
    const CPlayer& p = m_players[seat];
    const int held = p.CountInSuit(suit);
    if (held == 0)
        return 0;
    // No unseen card is left in the suit, so it rates just above one that is not held.
    if (p.CountKnownInSuit(suit) == 13)
        return 1;
    NilCounts n;
    AddNilCounts(p, suit, n);
    if (n.bottom >= 2)
        return 50;
    if (n.bottom == 1)
        return held == 1 ? 45 : n.low >= 1 ? 40 : 35;
    if (n.low >= 2)
        return 30;
    if (n.low == 1)
        return 20;
    // A single card below the top ones gets 5; a suit of nothing but top cards gets 4.
    if (held - n.top == 1)
        return 5;
    if (n.top == held)
        return 4;
    return 10;
}

// Turns the lead rating round: suits full of top cards rate highest, since a discard is the chance
// to be rid of them.
int CSpadesEngine::RateNilDiscardSuit(int seat, int suit) const
{
    const CPlayer& p = m_players[seat];
    const int held = p.CountInSuit(suit);
    if (held == 0)
        return 0;
    if (p.CountKnownInSuit(suit) == 13)
        return 1;
    NilCounts n;
    AddNilCounts(p, suit, n);
    if (n.top == held)
        return 50;
    // A lone card that is not a top one also lands here, as 0 equals 1 - 1.
    if (n.top == held - 1)
        return 45;
    if (n.bottom >= 1)
        return 10;
    if (n.low == 0)
        return 40;
    if (n.low == 1)
        return 35;
    return 30;
}

CCard CSpadesEngine::ChooseNilLead(int seat) const
{
    const CPlayer& p = m_players[seat];
    for (int s : SortSuits([&](int s) { return RateNilLeadSuit(seat, s); })) {
        if (s == kSpades && !m_spadesBroken)
            continue;
        const CCard c = Lowest(p, s);
        if (!c.IsEmpty())
            return c;
    }
    // Reached when no side suit has a card, so spades are led even if unbroken.
    return Lowest(p, kSpades);
}

// Sheds the highest card that still loses the trick, keeping low cards for later.
CCard CSpadesEngine::ChooseNilFollow(int seat) const
{
    const CPlayer& p = m_players[seat];
    const int led = GetLedSuit();
    const CCard win = WinningCard();
    const bool holdsLed = p.CountInSuit(led) > 0;
    // The led suit has been trumped, so any card of it loses and the highest can go. A void seat
    // can shed a spade under the winning one.
    if (win.suit == kSpades && led != kSpades) {
        if (holdsLed)
            return Highest(p, led);
        const CCard c = Highest(p, kSpades, win.rank);
        if (!c.IsEmpty())
            return c;
    } else if (holdsLed) {
        const CCard below = Highest(p, led, win.rank);
        // With nothing below the winner, the cheapest card above it is played.
        return below.IsEmpty() ? Lowest(p, led, win.rank) : below;
    }
    for (int s : SortSuits([&](int s) { return RateNilDiscardSuit(seat, s); })) {
        // A spade could win the trick, so it is left until no side card remains.
        if (s == kSpades)
            continue;
        const CCard c = Highest(p, s);
        if (!c.IsEmpty())
            return c;
    }
    return Lowest(p, kSpades);
}

// With several live nils against the seat, the highest seat number is chosen; -1 means there is
// none.
int CSpadesEngine::NilTarget(int seat) const
{
    int target = -1;
    for (int s = 0; s < 4; ++s)
        if (s != seat && !(m_teamPlay && s == GetPartner(seat)) && IsLiveNil(s))
            target = s;
    return target;
}

CCard CSpadesEngine::ChooseSetNilLead(int seat) const
{
    const int target = NilTarget(seat);
    if (target < 0)
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    for (int s : kSideSuits) {
        if (m_voidFlags[target][s])
            continue;
        // k is 13 less the unseen cards below r, so k >= 9 allows at most four of them. With 2, 3
        // and 4 unseen, a held 5 sees k = 10 and is led if fewer than ten of the suit are held.
        int k = 13;
        for (int r = kTwo; r <= kAce; ++r) {
            const CCard c(s, r);
            if (p.HasCard(c) && k >= 9 && k > p.CountInSuit(s))
                return c;
            if (!p.IsKnown(c))
                --k;
        }
    }
    if (m_spadesBroken && !m_voidFlags[target][kSpades]) {
        int below = 0;
        for (int r = kTwo; r <= kAce; ++r) {
            const CCard c(kSpades, r);
            // Unlike in the side suits, at least one unseen spade must lie below the card.
            if (p.HasCard(c) && below >= 1 && below <= 4)
                return c;
            if (!p.IsKnown(c))
                ++below;
        }
    }
    return kEmptyCard;
}

// Tries to make a live nil seat take this trick, either by staying low before it plays or by
// ducking once it is winning. An empty card means no such play, and ChooseFollow goes on to its
// other choices.
CCard CSpadesEngine::ChooseSetNilFollow(int seat)
{
    const int target = NilTarget(seat);
    if (target < 0)
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    const int led = GetLedSuit();
    const CCard win = WinningCard();
    const bool holdsLed = p.CountInSuit(led) > 0;
    auto unseenFrom = [&](int suit, int from) {
        int u = 0;
        for (int r = from; r <= kAce; ++r)
            u += p.IsKnown(CCard(suit, r)) ? 0 : 1;
        return u;
    };
    if (m_trick[target].IsEmpty()) {
        // A target void in the led suit, or a trick already trumped, leaves no way to force it
        // over.
        if (m_voidFlags[target][led] || (led != kSpades && win.suit == kSpades))
            return kEmptyCard;
        int start = win.rank;
        if (holdsLed)
            start = std::max(Lowest(p, led).rank, win.rank);
        const int u = unseenFrom(win.suit, start);
        // Unseen cards under the start rank: 3 unseen from there up and 7 known in the suit leave
        // 13 - 3 - 7 = 3. The attempt needs at most four below and at least two from there up.
        const int below = 13 - u - p.CountKnownInSuit(win.suit);
        if (below > 4 || u < 2)
            return kEmptyCard;
        return holdsLed ? Lowest(p, led) : ChooseDiscard(seat);
    }
    if (TrickWinner() != target)
        return kEmptyCard;
    if (led != kSpades && win.suit == kSpades)
        return ChooseDiscard(seat);
    const int u = unseenFrom(win.suit, win.rank);
    const int below = 13 - u - p.CountKnownInSuit(win.suit);
    // Ducking is chosen when no one plays after this seat, when lower cards are still unseen, or
    // when fewer than four of the suit are.
    if (GetTrickCount() == 3 || below > 0 || 13 - p.CountKnownInSuit(win.suit) < 4) {
        const CCard c = holdsLed ? Lowest(p, led) : kEmptyCard;
        if (!c.IsEmpty() && (win.suit != led || c.rank < win.rank))
            return c;
        // A seat that can only go above the target leaves the choice to the ordinary follow rules.
        return holdsLed ? kEmptyCard : ChooseDiscard(seat);
    }
    return kEmptyCard;
}

CCard CSpadesEngine::ChooseTrumpLead(int seat) const
{
    const CPlayer& p = m_players[seat];
    const int spades = p.CountInSuit(kSpades);
    // Spades must be open for a lead, by being broken or by the first-trick option.
    if (!(m_spadesBroken || (m_spadeOnFirst && p.GetCardCount() == 13)) || spades == 0)
        return kEmptyCard;
    const int left = (seat + 1) % 4, right = (seat + 3) % 4, partner = GetPartner(seat);
    if (p.CountKnownInSuit(kSpades) == 13)
        return kEmptyCard;
    // With both opponents out of spades, a lead would only draw the partner's.
    if (m_teamPlay && m_voidFlags[left][kSpades] && m_voidFlags[right][kSpades])
        return kEmptyCard;
    // Counts held spades from the ace down, passing over played ones and stopping at the first
    // that is neither. With the ace played, K Q held and the jack still out, the count is 2.
    int topSpades = 0;
    for (int r = kAce; r >= kTwo; --r) {
        const CCard c(kSpades, r);
        if (p.HasCard(c))
            ++topSpades;
        else if (!p.GetPlayedCount(c))
            break;
    }
    int n = 3;
    for (int o = 0; o < 4; ++o)
        if (o != seat && m_voidFlags[o][kSpades])
            --n;
    // Average of unseen spades over the seats not known to be void: 7 unseen among three seats
    // give 2, so a team player needs three spades to lead from the top. A solo player needs only
    // the top spade.
    const int share = n > 0 ? (13 - p.CountKnownInSuit(kSpades)) / n : 0;
    if (topSpades > 0 && (spades >= share + 1 || !m_teamPlay))
        return Highest(p, kSpades);
    // Counts held side cards with no unseen card above them, in suits an opponent may soon ruff.
    // Such winners are the reason to draw trumps first.
    int winners = 0;
    for (int s : kSideSuits) {
        const bool danger = p.CountPlayedInSuit(s) > 7 || m_voidFlags[left][s] ||
                            m_voidFlags[right][s] || (!m_teamPlay && m_voidFlags[partner][s]);
        if (!danger)
            continue;
        for (int r = kAce; r >= kTwo; --r) {
            const CCard c(s, r);
            if (!p.IsKnown(c))
                break;
            winners += p.HasCard(c) ? 1 : 0;
        }
    }
    if (winners > 0) {
        const CCard top = Highest(p, kSpades);
        if (CountUnseenHigher(seat, top, false) == 0)
            return top;
    }
    // Length alone also justifies a lead, but with a low spade.
    if (spades > share + 2)
        return Lowest(p, kSpades);
    return kEmptyCard;
}

// Tries the choosers in order of urgency, each one passing the decision on by returning an empty
// card: own nil, setting an opponent's nil, trumps, then the general lead. Play makes the result
// legal.
CCard CSpadesEngine::ChooseLead(int seat)
{
    if (!HasPlayers() || m_players[seat].GetCardCount() == 0)
        return kEmptyCard;
    const int skill = Skill(seat);
    CCard c;
    if (IsLiveNil(seat))
        c = ChooseNilLead(seat);
    if (c.IsEmpty() && skill >= 1)
        c = ChooseSetNilLead(seat);
    if (c.IsEmpty() && skill == 2)
        c = ChooseTrumpLead(seat);
    if (c.IsEmpty())
        c = LeadCore(seat, skill == 0 && m_spadesBroken);
    return Play(seat, c);
}

CCard CSpadesEngine::ChooseFollow(int seat)
{
    if (!HasPlayers() || m_players[seat].GetCardCount() == 0)
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    const int led = GetLedSuit();
    // Nothing has been led yet, so this seat opens the trick.
    if (led < 0)
        return ChooseLead(seat);
    const int skill = Skill(seat);
    const int winner = TrickWinner();
    const CCard win = WinningCard();
    const int partner = GetPartner(seat);
    CCard c;
    if (IsLiveNil(seat))
        c = ChooseNilFollow(seat);
    // Unlike on the lead, this is tried at every skill level.
    if (c.IsEmpty())
        c = ChooseSetNilFollow(seat);
    const bool last = GetTrickCount() == 3;
    // The partner's live nil is covered from above.
    auto coverPartner = [&]() {
        // Applies only while the partner is winning with the led suit; the cheapest higher card,
        // or the lowest spade from a void seat, takes the trick away.
        if (skill >= 1 && m_teamPlay && winner == partner && IsLiveNil(partner) &&
            win.suit == led) {
            if (p.CountInSuit(led) == 0)
                return Lowest(p, kSpades);
            return Lowest(p, led, win.rank);
        }
        return kEmptyCard;
    };
    // The last seat keeps its discard only if an opponent's nil still wins the trick with it: a
    // lower card of the led suit, any card of that suit once trumped, or an off-suit card that is
    // not a spade.
    if (c.IsEmpty() && last && skill >= 1 && IsLiveNil(winner) &&
        !(m_teamPlay && winner == partner)) {
        const CCard d = ChooseDiscard(seat);
        if ((d.suit == led && (win.suit != led || d.rank < win.rank)) ||
            (d.suit != led && d.suit != kSpades))
            c = d;
    }
    if (c.IsEmpty())
        c = coverPartner();
    if (c.IsEmpty())
        c = last ? FollowLast(seat) : FollowNotLast(seat);
    return Play(seat, c);
}
