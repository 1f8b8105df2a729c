// Computer choices of a Hearts seat: passing, leading, following and moon defence. They
// read only the seat's own record, the trick, the hand points and the lead scores.
#include <algorithm>
#include <array>

#include "games/common/HandQueries.h"
#include "games/hearts/HeartsEngine.h"

namespace {

using hand_query::CountLowHigh;
using hand_query::Highest;
using hand_query::Lowest;
using hand_query::LowHigh;
using hand_query::SortSuits;

// The n-th held card of a suit counting down from the given rank (n = 1 the highest).
CCard NthFromTop(const CPlayer& p, int suit, int n, int from = kAce)
{
    // The held test comes first, so n drops only on cards the seat holds. With ace, jack and five
    // in the suit, n = 2 gives the jack; counting from the queen it gives the five.
    for (int r = from; r >= kTwo; --r)
        if (p.HasCard(CCard(suit, r)) && --n == 0)
            return CCard(suit, r);
    // Fewer than n held cards give the empty card. ChooseMoonDefence passes that on, and
    // ChooseFollow then goes on with its ordinary rules.
    return kEmptyCard;
}

// Relies on the ace ranking above the king and queen. ChooseLead uses it to keep these three cards
// back while the queen is unplayed.
bool IsSpadeHonour(CCard c)
{
    return c.suit == kSpades && c.rank >= kQueen;
}

} // namespace

// Rates how good a suit is to lead, 0 for a suit the seat does not hold. ChooseFollow also reads
// the rating: a suit worth 20 or more is its reason to win a pointless trick and gain the lead.
int CHeartsEngine::RateLeadSuit(int seat, int suit) const
{
    const CPlayer& p = m_players[seat];
    const int held = p.CountInSuit(suit);
    if (held == 0)
        return 0;
    // With all thirteen cards known, the suit gets the lowest rating a held suit can have; every
    // rating further down is at least 3.
    if (p.CountKnownInSuit(suit) == 13)
        return 1;
    const LowHigh lh = CountLowHigh(p, suit, 0.3);
    const bool expert = p.GetSkill() == 2;
    // Two sure low hearts rate 75 at every skill. The finer heart ratings are for skill 2; other
    // seats fall through to the ratings of the plain suits, so a lone sure low heart is worth 72
    // to an Expert and 45 to the rest.
    if (suit == kHearts) {
        if (lh.sureLow > 1)
            return 75;
        if (expert) {
            if (lh.sureLow == 1)
                return held == 1 ? 72 : lh.likelyLow == 0 ? 65 : 69;
            if (lh.likelyLow > 1)
                return 63;
            if (lh.likelyLow == 1)
                return 60;
        }
    }
    if (lh.sureLow > 1)
        return 50;
    if (lh.sureLow == 1)
        return held == 1 ? 45 : lh.likelyLow == 0 ? 35 : 40;
    if (lh.likelyLow > 1)
        return 30;
    if (lh.likelyLow == 1)
        return 20;
    // From here on the suit has no sure or likely low card. One card that is not surely high gives
    // 5, none gives 4, and anything between gives 10, or 3 in hearts.
    if (held - lh.sureHigh == 1)
        return 5;
    if (lh.sureHigh == held)
        return 4;
    return suit == kHearts ? 3 : 10;
}

// Rates the suit to throw from when the led suit cannot be followed. In the same state hearts rate
// 30 above another suit, for example 80 against 50, so their points go first.
int CHeartsEngine::RateDiscardSuit(int seat, int suit) const
{
    const CPlayer& p = m_players[seat];
    if (p.CountInSuit(suit) == 0)
        return 0;
    const bool hearts = suit == kHearts;
    if (p.CountKnownInSuit(suit) == 13 && p.GetSkill() != 0)
        return hearts ? 40 : 10;
    const LowHigh lh = CountLowHigh(p, suit, 0.3);
    const int low = lh.sureLow + lh.likelyLow;
    const int high = lh.sureHigh + lh.likelyHigh;
    // With at most one low card the high cards decide, and sure ones weigh more than likely ones.
    // A single likely high card meets none of these tests and takes the middle rating at the end.
    if (low <= 1) {
        if (lh.sureHigh > 1)
            return hearts ? 80 : 50;
        if (lh.sureHigh > 0)
            return hearts ? 70 : 40;
        if (high > 1)
            return hearts ? 60 : 30;
    }
    if (high == 0)
        return hearts ? 35 : 5;
    return hearts ? 50 : 20;
}

// Like RateDiscardSuit, but the two top ratings need a suit with no low card at all. One low and
// two surely high hearts rate 60 here and 80 there. Two low cards are enough protection to bring
// even hearts down to 5.
int CHeartsEngine::RatePassSuit(int seat, int suit) const
{
    const CPlayer& p = m_players[seat];
    if (p.CountInSuit(suit) == 0)
        return 0;
    const bool hearts = suit == kHearts;
    const LowHigh lh = CountLowHigh(p, suit, 0.4);
    const int low = lh.sureLow + lh.likelyLow;
    const int high = lh.sureHigh + lh.likelyHigh;
    if (low == 0 && lh.sureHigh > 1)
        return hearts ? 80 : 50;
    if (low == 0 && lh.sureHigh > 0)
        return hearts ? 70 : 40;
    if (low < 2 && high > 1)
        return hearts ? 60 : 30;
    if (high == 0 || low > 1)
        return 5;
    return hearts ? 50 : 20;
}

// Rates a lead from 0 to 3 by how few higher cards of its suit are still unplayed. The first lead
// of a suit other than hearts rates 0, even with an ace.
int CHeartsEngine::RateLead(int seat, CCard card) const
{
    const CPlayer& p = m_players[seat];
    const int played = p.CountPlayedInSuit(card.suit);
    if (played == 0 && card.suit != kHearts)
        return 0;
    int higher = 0;
    for (int r = card.rank + 1; r <= kAce; ++r)
        higher += p.GetPlayedCount(CCard(card.suit, r)) ? 0 : 1;
    if (higher == 0)
        return 3;
    // With five cards of the suit played and one higher card left, 12 - 5 = 7 gives 2. With ten
    // played, 12 - 10 = 2 is not enough, and 1 < 11 - 10 fails as well, so the same lead rates 0.
    if (higher == 1 && 12 - played > 2)
        return 2;
    if (higher < 11 - played)
        return 1;
    return 0;
}

// Picks three cards and moves them from the seat to the target at once. High spades go first when
// few spades guard them, then one card a round from the suit RatePassSuit orders first.
void CHeartsEngine::ChoosePass(int seat, int target)
{
    if (!HasPlayers())
        return;
    CPlayer& p = m_players[seat];
    CPlayer& to = m_players[target];
    int passed = 0;
    int fromSuit[4] = {};
    // The one way a card leaves here. It counts a card only when PassCard accepted it and stops at
    // three, so the giver's and the target's records stay in step and callers need no count of
    // their own.
    auto pass = [&](CCard c) {
        if (passed < 3 && p.PassCard(c)) {
            to.AddReceivedCard(c);
            ++passed;
            ++fromSuit[c.suit];
        }
    };

    // Five or more spades are enough cover to keep the honours. With fewer, the queen goes, then
    // the ace, or the king if there is no ace: a hand with all three passes queen and ace and
    // keeps the king.
    if (p.CountInSuit(kSpades) < 5) {
        const CCard ace(kSpades, kAce), king(kSpades, kKing);
        if (p.HasCard(kQueenOfSpades) || p.HasCard(ace) || p.HasCard(king)) {
            if (p.HasCard(kQueenOfSpades))
                pass(kQueenOfSpades);
            if (p.HasCard(ace))
                pass(ace);
            else if (p.HasCard(king))
                pass(king);
        }
    }

    // Each round passes one card. A hand with eleven or more spades, or an Expert whose
    // skips leave nothing, would find no card: the skips are lifted one by one (first the
    // Expert's, then the spade skip) so the passing always ends.
    const int skill = p.GetSkill();
    while (passed < 3 && p.GetCardCount() > 0) {
        const std::array<int, 4> order = SortSuits([&](int s) { return RatePassSuit(seat, s); });
        CCard chosen;
        for (int relax = 0; relax < 3 && chosen.IsEmpty(); ++relax) {
            for (int k = 0; k < 4 && chosen.IsEmpty(); ++k) {
                const int s = order[k];
                if (s == kSpades && relax < 2)
                    continue;
                // An Expert takes at most two cards from one suit, counting the honours passed
                // above, and no second heart while hearts stand second or third in the order.
                if (skill == 2 && relax < 1) {
                    if (fromSuit[s] >= 2)
                        continue;
                    if (s == kHearts && fromSuit[kHearts] > 0 && (k == 1 || k == 2))
                        continue;
                }
                const CCard e = Highest(p, s);
                if (e.IsEmpty())
                    continue;
                if (skill == 0) {
                    chosen = e;
                    break;
                }
                // The second highest card goes instead when it is within five ranks of the
                // highest. From king and nine the nine is passed; from king and seven, six ranks
                // apart, the king.
                const CCard f = Highest(p, s, e.rank);
                chosen = (!f.IsEmpty() && e.rank - f.rank <= 5) ? f : e;
            }
        }
        if (chosen.IsEmpty())
            break;
        pass(chosen);
    }
}

// ChooseLead and ChooseFollow end here, and this is where the choice is really played. The
// returned card can differ from the one handed in, so callers must use the result.
CCard CHeartsEngine::PlayChosen(int seat, CCard card)
{
    if (!IsLegalPlay(seat, card)) {
        // A rule chain can land on a card the present restrictions refuse: play the lowest
        // legal card instead, so a computer seat always plays a held, legal card.
        CCard legal[13];
        const int n = GetLegalCards(seat, legal);
        if (n == 0)
            return kEmptyCard;
        // Equal ranks are settled by suit, so the same hand and trick give the same substitute.
        // The count was tested above, so there is an element to read.
        card = *std::min_element(legal, legal + n, [](CCard a, CCard b) {
            return a.rank != b.rank ? a.rank < b.rank : a.suit < b.suit;
        });
    }
    PlayCard(seat, card);
    return card;
}

// Chooses and plays a lead: the two of clubs under the deuce rule, then a low spade to draw out
// the queen, then the lowest suitable card of the suits as rated by RateLeadSuit.
CCard CHeartsEngine::ChooseLead(int seat)
{
    if (!HasPlayers())
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    if (p.GetCardCount() == 0)
        return kEmptyCard;
    if (m_deuceLead && p.HasCard(kTwoOfClubs))
        return PlayChosen(seat, kTwoOfClubs);

    const int heldSpades = p.CountInSuit(kSpades);
    const int playedSpades = p.CountPlayedInSuit(kSpades);
    const bool queenOut = !p.GetPlayedCount(kQueenOfSpades);
    const bool noHonours = !p.HasCard(CCard(kSpades, kAce)) && !p.HasCard(CCard(kSpades, kKing)) &&
                           !p.HasCard(kQueenOfSpades);
    // Leads spades while others still hold some and the queen is unplayed, if the seat has no
    // honour to lose or at least 0.6 of the unplayed spades. Five held with five played is 5/8 =
    // 0.625 and enough; four held is not. The first test also keeps the divisor above zero.
    if (13 - heldSpades - playedSpades > 0 && queenOut &&
        (noHonours || static_cast<double>(heldSpades) / (13 - playedSpades) >= 0.6)) {
        const CCard c = Lowest(p, kSpades);
        if (!c.IsEmpty() && c.rank <= kJack)
            return PlayChosen(seat, c);
    }

    // A hand of nothing but hearts does not count as closed, or it would find no suit to lead.
    const bool heartsClosed =
        m_heartsBrokenBeforeLed && !m_heartsBroken && p.CountInSuit(kHearts) < p.GetCardCount();
    const std::array<int, 4> order = SortSuits([&](int s) { return RateLeadSuit(seat, s); });
    for (int s : order) {
        if (s == kHearts && heartsClosed)
            continue;
        for (int r = kTwo; r <= kAce; ++r) {
            const CCard c(s, r);
            if (p.HasCard(c) && !(queenOut && IsSpadeHonour(c)))
                return PlayChosen(seat, c);
        }
    }
    // What is left is spade honours, perhaps with hearts that may not be led yet. The queen is
    // tried last.
    for (int r : {kAce, kKing, kQueen})
        if (p.HasCard(CCard(kSpades, r)))
            return PlayChosen(seat, CCard(kSpades, r));
    return PlayChosen(seat, kEmptyCard);
}

// Chooses and plays a card to a trick under way. The moon defence has the first word; after that
// the choice depends on whether the seat can follow, whether it plays last and whether the trick
// holds points.
CCard CHeartsEngine::ChooseFollow(int seat)
{
    if (!HasPlayers())
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    if (p.GetCardCount() == 0)
        return kEmptyCard;
    const int led = GetLedSuit();
    if (led < 0)
        return ChooseLead(seat);
    const CCard win = WinningCard();
    const int count = GetTrickCount();
    const int points = TrickPoints();
    const bool allowed = PointsAllowed(seat);
    // Refuses point cards while PointsAllowed forbids them. The empty card fails too, so an absent
    // defence falls through to the ordinary rules.
    auto passes = [&](CCard c) { return !c.IsEmpty() && (allowed || !IsPointCard(c)); };
    const bool holdsLed = p.CountInSuit(led) > 0;
    const bool holdsQueen = p.HasCard(kQueenOfSpades);
    const bool highSpadeWins = win.suit == kSpades && win.rank >= kKing;

    const CCard defence = ChooseMoonDefence(seat);
    if (passes(defence))
        return PlayChosen(seat, defence);

    // Highest card of the led suit below (or above) the winner passing the points test.
    auto highestBelow = [&]() {
        for (int r = win.rank - 1; r >= kTwo; --r)
            if (passes(CCard(led, r)) && p.HasCard(CCard(led, r)))
                return CCard(led, r);
        return kEmptyCard;
    };
    // A bound of -1 admits every rank. The queen of spades is left out even without the points
    // test; callers that accept her name her themselves.
    auto highestExceptQueen = [&](int above, bool test) {
        for (int r = kAce; r > above; --r) {
            const CCard c(led, r);
            if (p.HasCard(c) && c != kQueenOfSpades && (!test || passes(c)))
                return c;
        }
        return kEmptyCard;
    };
    const CCard ledQueen(led, kQueen);

    // The discard when the led suit is missing: the queen first, or without her the ace or king of
    // spades that could catch her. Skill 0 then throws its highest heart before any suit is rated.
    // Nothing is found when every held card is a refused point card.
    auto asVoid = [&]() -> CCard {
        if (holdsQueen && allowed)
            return kQueenOfSpades;
        if (!holdsQueen) {
            if (p.HasCard(CCard(kSpades, kAce)))
                return CCard(kSpades, kAce);
            if (p.HasCard(CCard(kSpades, kKing)))
                return CCard(kSpades, kKing);
        }
        if (p.GetSkill() == 0 && allowed) {
            const CCard h = Highest(p, kHearts);
            if (!h.IsEmpty())
                return h;
        }
        const std::array<int, 4> discard =
            SortSuits([&](int s) { return RateDiscardSuit(seat, s); });
        for (int s : discard)
            for (int r = kAce; r >= kTwo; --r)
                if (p.HasCard(CCard(s, r)) && passes(CCard(s, r)))
                    return CCard(s, r);
        return kEmptyCard;
    };

    CCard c;
    if (!holdsLed) {
        c = asVoid();
    } else if (count == 3 && points == 0) {
        if (led == kSpades && highSpadeWins && holdsQueen && allowed) {
            c = kQueenOfSpades;
        } else {
            // Last to play on a pointless trick, the seat can win at no cost, and does so with its
            // highest card if it has a good suit to lead next. The points test can be dropped: a
            // led heart would have made points nonzero.
            int bestLead = 0;
            for (int s = 0; s < 4; ++s)
                bestLead = std::max(bestLead, RateLeadSuit(seat, s));
            if (bestLead >= 20)
                c = highestExceptQueen(-1, false);
            if (c.IsEmpty())
                c = highestBelow();
            if (c.IsEmpty())
                c = highestExceptQueen(win.rank, true);
            if (c.IsEmpty() && p.HasCard(ledQueen))
                c = ledQueen;
            if (c.IsEmpty())
                c = asVoid();
        }
    } else if (count == 3) {
        // As the last player the seat knows the winner: it stays below if it can, and otherwise
        // gives up its highest card, since it takes the trick with any card.
        c = highestBelow();
        if (c.IsEmpty())
            c = highestExceptQueen(-1, true);
        if (c.IsEmpty() && allowed && p.HasCard(ledQueen))
            c = ledQueen;
    } else {
        // Early in clubs or diamonds, with fewer than four cards of the suit played and fewer than
        // four held, the highest card is spent while no points lie on the trick.
        if ((led == kClubs || led == kDiamonds) && p.CountPlayedInSuit(led) < 4 && points == 0 &&
            p.CountInSuit(led) < 4) {
            c = Highest(p, led);
        } else if (led == kSpades && highSpadeWins && holdsQueen && allowed) {
            c = kQueenOfSpades;
        } else {
            // Plays just under the winner, or failing that the lowest card above it. Against a
            // nine, jack and king give the jack.
            for (int r = win.rank - 1; r >= kTwo && c.IsEmpty(); --r)
                if (p.HasCard(CCard(led, r)))
                    c = CCard(led, r);
            for (int r = win.rank + 1; r <= kAce && c.IsEmpty(); ++r)
                if (p.HasCard(CCard(led, r)) && CCard(led, r) != kQueenOfSpades)
                    c = CCard(led, r);
            // With the led suit held, this is reached when its one card is the queen of spades
            // above the winner. If she is refused and another suit comes back, PlayChosen settles
            // what is legal.
            if (c.IsEmpty())
                c = asVoid();
        }
    }
    return PlayChosen(seat, c);
}

// Suggests a card that keeps one seat from taking all the points, or the empty card. It plays
// nothing; ChooseFollow checks and plays it. A seat at skill 0, or with points of its own, makes
// no suggestion.
CCard CHeartsEngine::ChooseMoonDefence(int seat) const
{
    if (!HasPlayers())
        return kEmptyCard;
    const CPlayer& p = m_players[seat];
    if (p.GetSkill() == 0 || m_handPoints[seat] > 0)
        return kEmptyCard;
    int threat = -1;
    for (int s = 0; s < 4; ++s) {
        if (m_handPoints[s] > 0) {
            // Two seats with points mean that nobody can take them all, so there is nothing to
            // defend.
            if (threat >= 0)
                return kEmptyCard;
            threat = s;
        }
    }
    const bool expert = p.GetSkill() == 2;
    // Level 1 means no seat has points yet. Nine points raise the threat to 3 for any defender; an
    // Expert already gets there at two points with a lead score of 2, or at a lead score of 5. The
    // tests below ask for 3 or more, so 3, 4 and 5 play alike.
    int level = 1;
    if (threat >= 0) {
        const int tp = m_handPoints[threat];
        const int ls = m_leadScores[threat];
        if (tp > 20)
            level = 5;
        else if (tp > 15)
            level = 4;
        else if (tp > 8 || (expert && tp >= 2 && ls > 1) || (expert && ls > 4))
            level = 3;
        else
            level = 2;
    }
    const int led = GetLedSuit();
    if (led < 0)
        return kEmptyCard;
    const int winner = WinningSeat();
    const CCard win = WinningCard();
    const int points = TrickPoints();
    const int count = GetTrickCount();
    const bool holdsLed = p.CountInSuit(led) > 0;
    const bool queenUnplayed = !p.GetPlayedCount(kQueenOfSpades);
    const bool threatWinning = threat >= 0 && winner == threat;

    // The threat has played and is losing the trick. A void seat can add the queen or a heart to
    // it, so that points go to someone else; if points already lie there, the ordinary rules are
    // enough.
    if (threat >= 0 && !m_trick[threat].IsEmpty() && !threatWinning) {
        if (points > 0 || holdsLed)
            return kEmptyCard;
        if (p.HasCard(kQueenOfSpades))
            return kQueenOfSpades;
        return Highest(p, kHearts);
    }
    // Left to ChooseFollow, which drops the queen under a winning king or ace.
    if (led == kSpades && p.HasCard(kQueenOfSpades) && win.suit == kSpades && win.rank >= kKing)
        return kEmptyCard;

    // Highest card of the led suit above the winner, keeping the top spades back while
    // the queen is out when spades were led.
    auto overtake = [&]() {
        for (int r = kAce; r > win.rank; --r) {
            const CCard c(led, r);
            if (!p.HasCard(c))
                continue;
            if (led == kSpades && queenUnplayed && c.rank >= kQueen)
                continue;
            return c;
        }
        return kEmptyCard;
    };
    if (level >= 3 && threatWinning && led != kHearts) {
        const CCard c = overtake();
        if (!c.IsEmpty())
            return c;
    }
    // Any heart above the winner is reason to play the highest one. If none can win, the second
    // highest goes and the top heart is kept for a later trick.
    if (level >= 3 && threatWinning && led == kHearts) {
        const CCard c = Lowest(p, kHearts, win.rank);
        if (!c.IsEmpty())
            return Highest(p, kHearts);
        if (p.CountInSuit(kHearts) >= 2)
            return NthFromTop(p, kHearts, 2);
    }
    // Taking a single point spoils a sweep cheaply. The seat must be last, or have one player
    // behind it when the queen is played or in its own hand, so that she cannot be added.
    if (expert && points == 1 &&
        (count == 3 || (count == 2 && (!queenUnplayed || p.HasCard(kQueenOfSpades))))) {
        const CCard c = overtake();
        if (!c.IsEmpty())
            return c;
    }
    if (level >= 3) {
        if (holdsLed) {
            // Gives up the second highest and keeps the top as a stopper. In spades with the queen
            // out, or 13 points on the trick, the count starts at the queen: ace, king, jack and
            // six give the six.
            const int from = (led == kSpades && (queenUnplayed || points >= 13)) ? kQueen : kAce;
            return NthFromTop(p, led, 2, from);
        }
        // A suit that nobody else holds, or that the threat is void in, cannot stop the threat, so
        // its highest card is thrown first. Hearts are kept as stoppers.
        for (int s = 0; s < 4; ++s) {
            if (s == kHearts || p.CountInSuit(s) == 0)
                continue;
            if (p.CountPlayedInSuit(s) + p.CountInSuit(s) == 13 ||
                (threat >= 0 && m_voidFlags[threat][s]))
                return Highest(p, s);
        }
        const std::array<int, 4> discard =
            SortSuits([&](int s) { return RateDiscardSuit(seat, s); });
        // Otherwise the second highest card of a suit goes and its top card stays. Hearts are
        // given up when nothing else is held.
        for (int s : discard) {
            if (s == kHearts || p.CountInSuit(s) == 0)
                continue;
            return p.CountInSuit(s) == 1 ? Highest(p, s) : NthFromTop(p, s, 2);
        }
        if (p.CountInSuit(kHearts) == 1)
            return Highest(p, kHearts);
        return NthFromTop(p, kHearts, 2);
    }
    return kEmptyCard;
}
