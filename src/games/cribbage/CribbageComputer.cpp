// The computer's crib discards and pegging choices.
#include <cmath>
#include <cstdlib>

#include "games/cribbage/CribbageEngine.h"

// The fifteen ways to keep four of six cards: the first four entries of a row index the kept
// cards, the last two the discards. The indices refer to the order SplitCards returns, so both
// must be used together.
const int CCribbageEngine::kSplits[15][6] = {
    {0, 1, 2, 3, 4, 5}, {0, 1, 2, 4, 3, 5}, {0, 1, 2, 5, 3, 4}, {0, 1, 3, 4, 2, 5},
    {0, 1, 3, 5, 2, 4}, {0, 1, 4, 5, 2, 3}, {0, 2, 3, 4, 1, 5}, {0, 2, 3, 5, 1, 4},
    {0, 2, 4, 5, 1, 3}, {0, 3, 4, 5, 1, 2}, {1, 2, 3, 4, 0, 5}, {1, 2, 3, 5, 0, 4},
    {1, 2, 4, 5, 0, 3}, {1, 3, 4, 5, 0, 2}, {2, 3, 4, 5, 0, 1},
};

namespace {

bool IsLow(CCard c)
{
    return c.rank == kTwo || c.rank == kThree || c.rank == kFour || c.rank == kAce;
}

// The hand in pegging order: King down to Two (clubs first within a rank), then Aces.
int PeggingOrder(const CPlayer& hand, CCard out[13])
{
    // The order settles ties in ChoosePlay, which replaces its best card only for a strictly
    // higher rating: of two equal cards the one listed first is played.
    int n = 0;
    for (int rank = kKing; rank >= kTwo; --rank)
        for (int suit = 0; suit < 4; ++suit)
            if (hand.HasCard(CCard(suit, rank)) && n < 13)
                out[n++] = CCard(suit, rank);
    for (int suit = 0; suit < 4; ++suit)
        if (hand.HasCard(CCard(suit, kAce)) && n < 13)
            out[n++] = CCard(suit, kAce);
    return n;
}

} // namespace

int CCribbageEngine::SplitCards(int player, CCard out[6]) const
{
    // Cards come out in index order and stop at six. A smaller result means the hand is not ready
    // to be split, and both callers refuse it.
    const CPlayer* p = GetHand(player);
    int n = 0;
    if (!p)
        return 0;
    for (int i = 0; i < 52 && n < 6; ++i)
        if (p->HasCard(CCard::FromIndex(i)))
            out[n++] = CCard::FromIndex(i);
    return n;
}

// Rates how well two cards could grow into a run: 2 for neighbours, 1 for a gap of one, 0
// otherwise, pairs included. The optional nearValue gets the value of a card that would help, at
// most 10, or 0. For 6 and 7 the result is 2 with 8; for 6 and 8 it is 1 with 7.
int CCribbageEngine::DiscardRunChance(CCard a, CCard b, int* nearValue)
{
    int chance = 0;
    int near = 0;
    const bool aceA = a.rank == kAce;
    const bool aceB = b.rank == kAce;
    // The ace is the highest rank but the lowest card of a run, so the rank difference used below
    // would be wrong for it.
    if (aceA || aceB) {
        const int other = aceA ? b.rank : a.rank;
        if (other == kTwo) {
            chance = 2;
            near = 3;
        } else if (other == kThree) {
            chance = 1;
            near = 2;
        }
    } else {
        const int diff = std::abs(a.rank - b.rank);
        const int high = CardValue(a.rank > b.rank ? a : b);
        const int low = CardValue(a.rank > b.rank ? b : a);
        if (diff == 1) {
            chance = 2;
            near = std::min(high + 1, 10);
        } else if (diff == 2) {
            chance = 1;
            near = std::min(low + 1, 10);
        }
    }
    if (nearValue)
        *nearValue = near;
    return chance;
}

// Rates one row of kSplits as the worth of the four kept cards plus or minus what the two discards
// bring to the crib. A bad split number or a hand without exactly six cards gives -10. It may draw
// from m_random, so two calls for the same split can differ.
double CCribbageEngine::EvaluateSplit(int player, int split)
{
    const CPlayer* p = GetHand(player);
    CCard six[6];
    if (!p || split < 0 || split >= 15 || SplitCards(player, six) != 6)
        return -10.0;
    const int skill = p->GetSkill();
    CCard kept[4];
    for (int i = 0; i < 4; ++i)
        kept[i] = six[kSplits[split][i]];
    const CCard d1 = six[kSplits[split][4]];
    const CCard d2 = six[kSplits[split][5]];

    double rating = 0.0;
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            if (kept[i].rank == kept[j].rank)
                rating += 2.0;

    if (kept[1].suit == kept[0].suit && kept[2].suit == kept[0].suit &&
        kept[3].suit == kept[0].suit) {
        // A kept flush is noticed for certain from skill 2 up. Below that it takes one random
        // draw, of 25 or more at skill 1 and of 75 or more at lower skills.
        if (skill >= 2 || (skill == 1 && m_random.Below(100) >= 25) ||
            (skill <= 0 && m_random.Below(100) >= 75))
            rating += 4.0;
    }

    int values[4];
    for (int i = 0; i < 4; ++i)
        values[i] = CardValue(kept[i]);
    rating += 2.0 * CribbageCountFifteens(values, 4);

    int perPlace[14] = {};
    for (const CCard& c : kept)
        ++perPlace[RunPlace(c)];
    // Four cards hold at most one run, closed by a gap or open after the king; an open
    // single run rates two more.
    const CribbageRunScan scan = CribbageScanRuns(perPlace);
    rating += scan.closed;
    // Keeping J, Q and K with no pair rates 3 * 1 + 2 = 5 here, while J, J, Q, K rates 3 * 2 = 6
    // without the extra two, its pair having been added above.
    if (scan.length >= 3)
        rating += scan.length * scan.multiplier + (scan.multiplier == 1 ? 2 : 0);

    const bool ownCrib = player == m_dealer;
    const int sum = CardValue(d1) + CardValue(d2);
    const bool pair = d1.rank == d2.rank;
    if (ownCrib) {
        if (skill >= 1) {
            if (pair)
                rating += 3.0;
            // A five thrown with a ten-card already earns the 2 for fifteen, so the single point
            // per five is given only when the sum is something else.
            if (sum == 15)
                rating += 2.0;
            else
                rating += (d1.rank == kFive ? 1.0 : 0.0) + (d2.rank == kFive ? 1.0 : 0.0);
            rating += DiscardRunChance(d1, d2);
        }
    } else {
        // Cards given to the other player's crib only cost. At skill 2, throwing 7 and 8 loses 1 +
        // 1 for the cards, 2 for the fifteen and 2 + 1.5 for the run chance, 7.5 in all.
        for (const CCard& d : {d1, d2}) {
            if (d.rank == kFive)
                rating -= 4.0;
            if (skill >= 2) {
                if (d.rank == kSeven || d.rank == kEight)
                    rating -= 1.0;
                if (d.rank == kSix || d.rank == kNine)
                    rating -= 0.5;
                if (d.rank == kJack)
                    rating -= 0.2;
            }
        }
        if (skill >= 2 && sum == 15)
            rating -= 2.0;
        if (pair)
            rating -= 5.0;
        if (skill >= 1) {
            const int w = DiscardRunChance(d1, d2);
            if (w != 0)
                rating -= w + 1.5;
        }
    }
    return rating;
}

bool CCribbageEngine::ChooseDiscards(int player)
{
    // Taken once before anything is discarded: the first discard changes the hand, and the indices
    // of kSplits would no longer fit a fresh list.
    CCard six[6];
    if (SplitCards(player, six) != 6)
        return false;
    double best = -10.0;
    int bestSplit = 0;
    for (int split = 0; split < 15; ++split) {
        const double r = EvaluateSplit(player, split);
        // The first of equally rated splits wins, and split 0 stands if no rating is above -10.
        if (r > best) {
            best = r;
            bestSplit = split;
        }
    }
    const bool first = DiscardToCrib(player, six[kSplits[bestSplit][4]]);
    const bool second = DiscardToCrib(player, six[kSplits[bestSplit][5]]);
    return first && second;
}

// Estimates whether playing this card would let the opponent complete a run with one more card.
// Returns 0 for no threat, and otherwise writes the place of the completing card to need; need is
// left untouched when there is no threat, so the caller sets it first. With a 6 on the table,
// playing a 7 gives threat 3 and need 5.
int CCribbageEngine::RunThreat(CCard card, int* need) const
{
    bool set[14] = {};
    set[RunPlace(card)] = true;
    int threat = 0;
    for (int j = m_sequenceLength - 1; j >= 0; --j) {
        // The set grows by one card per turn of the loop, so it holds the card to be played and
        // the tail of the sequence from j on. m is the number of cards in that tail plus one.
        set[RunPlace(m_sequence[j])] = true;
        const int m = m_sequenceLength - j + 1;
        int filled = 0;
        int below = 0;
        int gap = 0;
        int size = 0;
        int missing = 0;
        bool decided = false;
        for (int place = 1; place <= 13 && !decided; ++place) {
            if (set[place]) {
                ++filled;
                continue;
            }
            // As many filled places as cards means that no rank repeats and every card has been
            // passed. A 6 and an 8 arrive here at place 9 with the gap at 7, so 7 is the missing
            // card.
            if (filled == m) {
                size = filled;
                missing = gap ? gap : below ? below : place;
                decided = true;
            } else if (filled > 0) {
                // A second gap inside the cards cannot be closed by one card, so this tail is no
                // threat.
                if (gap) {
                    size = 0;
                    decided = true;
                } else {
                    gap = place;
                }
            } else {
                below = place;
            }
        }
        // Reached when the cards run up to the king, with no empty place above them to end the
        // loop.
        if (!decided && filled == m) {
            if (gap) {
                size = filled;
                missing = gap;
            } else {
                size = filled + 1;
                missing = below;
            }
        }
        if (size > threat) {
            threat = size + 1;
            if (need)
                *need = missing;
        }
    }
    return threat > 2 ? threat : 0;
}

// Picks a card and plays it at once, so the sequence, count and score have changed when it
// returns. An empty card means a go. With cards on the table it first looks for points, then for
// the least dangerous card, and last takes whatever fits.
CCard CCribbageEngine::ChoosePlay(int player)
{
    CPlayer* p = GetHand(player);
    if (!p)
        return kEmptyCard;
    CCard cards[13];
    const int n = PeggingOrder(*p, cards);
    const int skill = p->GetSkill();
    auto fits = [&](CCard c) { return m_count + CardValue(c) <= 31; };
    auto play = [&](CCard c) {
        // A choice is always a held card that fits; anything else is a go.
        return PlayCard(player, c) ? c : kEmptyCard;
    };

    if (n == 0)
        return kEmptyCard;
    if (n == 1)
        return fits(cards[0]) ? play(cards[0]) : kEmptyCard;

    int lowCards = 0;
    for (int i = 0; i < n; ++i)
        lowCards += IsLow(cards[i]) ? 1 : 0;

    // Leading to an empty sequence scores nothing, so the cards are rated by what they may set up
    // later.
    if (m_sequenceLength == 0) {
        double best = -10.0;
        int bestIndex = -1;
        for (int i = 0; i < n; ++i) {
            const CCard c = cards[i];
            const int value = CardValue(c);
            double r = 0.0;
            if (c.rank == kFour)
                r = 1.0;
            else if ((c.rank == kThree || c.rank == kTwo || c.rank == kAce) &&
                     (n <= 2 || lowCards > 2))
                r = 1.0;
            if (skill >= 2) {
                bool hasAce = false;
                bool hasTwo = false;
                bool hasThree = false;
                for (int j = 0; j < n; ++j) {
                    hasAce = hasAce || cards[j].rank == kAce;
                    hasTwo = hasTwo || cards[j].rank == kTwo;
                    hasThree = hasThree || cards[j].rank == kThree;
                }
                if (c.rank == kFour && hasAce)
                    r += 1.0;
                if ((c.rank == kTwo && hasThree) || (c.rank == kThree && hasTwo))
                    r += 1.5;
            }
            if (skill >= 1) {
                for (int j = 0; j < n; ++j) {
                    if (j == i)
                        continue;
                    const CCard o = cards[j];
                    if (o.rank == c.rank) {
                        // An ace, two or three earns the pair bonus only when it already has a
                        // rating above zero or at most two cards are left.
                        if (value > 3 || n <= 2 || r > 0.0)
                            r += 4.0;
                    } else if (c.rank == kAce && n <= 2) {
                        if (o.rank == kTwo || o.rank == kThree)
                            r += 3.0;
                    } else if (o.rank == kAce && n <= 2) {
                        if (c.rank == kTwo || c.rank == kThree)
                            r += 3.0;
                    } else if (std::abs(o.rank - c.rank) <= 2) {
                        if (value > 3 || n <= 2)
                            r += 3.0;
                    }
                }
            }
            r += 0.5 * (p->CountKnownOfRank(c.rank) - 1);
            // A card worth v makes fifteen with one worth 15 - v, whose rank is 13 - v since ranks
            // start at the two. For a 6 that is rank 7, the nine; for a ten-card it is rank 3, the
            // five. Known cards of that rank make the lead better.
            if (value > 5)
                r += 0.5 * p->CountKnownOfRank(13 - value);
            if (n > 2 && lowCards < 3 && (c.rank == kTwo || c.rank == kAce))
                r -= 2.0;
            // Set outright, overriding all bonuses, because any ten-card would answer a five with
            // fifteen. It still beats the starting -10, so a hand of fives can lead.
            if (c.rank == kFive)
                r = -1.0;
            if (r > best) {
                best = r;
                bestIndex = i;
            }
        }
        if (bestIndex >= 0)
            return play(cards[bestIndex]);
    } else {
        // Scoring pass.
        double best = 0.0;
        int bestIndex = -1;
        for (int i = 0; i < n; ++i) {
            const CCard c = cards[i];
            if (!fits(c))
                continue;
            const int total = m_count + CardValue(c);
            // Fifteen and thirty-one at 2.5 outrank a plain pair at 2 but give way to a run of
            // three.
            double r = PairsIfPlayed(c) + RunIfPlayed(c);
            if (total == 15)
                r += 2.5;
            if (total == 31)
                r += 2.5;
            if (r > best) {
                best = r;
                bestIndex = i;
            }
        }
        if (bestIndex >= 0 && best > 0.0)
            return play(cards[bestIndex]);

        // Safety pass.
        best = -10.0;
        bestIndex = -1;
        for (int i = 0; i < n; ++i) {
            const CCard c = cards[i];
            const int value = CardValue(c);
            const int total = m_count + value;
            double r = 0.0;
            // Any ten-card would turn a count of 5 into 15, and below a count of 21 into 31.
            if (total == 5)
                r -= 8.0;
            if (skill >= 1) {
                if (total == 21)
                    r -= 4.0;
                bool sameRank = false;
                for (int j = 0; j < n; ++j)
                    sameRank = sameRank || (j != i && cards[j].rank == c.rank);
                // If the opponent pairs this card, the second one in hand makes three of a kind,
                // provided the count has room for all three.
                if (sameRank && (value > 3 || n <= 2 || lowCards > 1) && m_count + 3 * value <= 31)
                    r += 2.0;
                int need = 0;
                const int threat = RunThreat(c, &need);
                if (threat > 0 && total + need <= 31)
                    r -= threat + 1;
            }
            if (skill >= 2) {
                // The opponent's pairing card would also land on 15 here, or on 31 below, and so
                // score twice.
                if (m_count + 2 * value == 15)
                    r -= 1.5;
                if (m_count + 2 * value == 31)
                    r -= 1.5;
            }
            if (fits(c) && r > best) {
                // The stored rating is cut toward zero: after a card at -1.5 the mark is -1, and a
                // later card must rate above that.
                best = std::trunc(r);
                bestIndex = i;
            }
        }
        if (bestIndex >= 0 && best > -10.0)
            return play(cards[bestIndex]);
    }

    // Fallback: by suit, King down to Two, then the Ace.
    for (int suit = 0; suit < 4; ++suit) {
        for (int rank = kKing; rank >= kTwo; --rank) {
            const CCard c(suit, rank);
            if (p->HasCard(c) && fits(c))
                return play(c);
        }
        const CCard ace(suit, kAce);
        if (p->HasCard(ace) && fits(ace))
            return play(ace);
    }
    return kEmptyCard;
}
