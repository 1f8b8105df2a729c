/*
 * Decides which bids are allowed, runs one auction and scores a finished hand, working on the
 * values passed in and keeping no state outside them. An auction goes from Start through repeated
 * Apply calls until its status is no longer kOpen. Scoring settles the maker first and then the
 * other seats, so the maker wins when both would reach the winning score.
 */
#include "games/pitch/PitchRules.h"

#include <initializer_list>

// Options end up as exactly 0 or 1, so two rule sets that hold 5 and 1 for the same switched-on
// option compare equal afterwards.
void CPitchRules::Normalise()
{
    if (winningScore <= 0)
        winningScore = 7;
    for (int32_t* option : {&lowestDealt, &smudge, &dealerMatch, &minimumBid, &stickDealer})
        *option = *option != 0 ? 1 : 0;
}

int PitchGameValue(int rank)
{
    switch (rank) {
    case 8: // ten
        return 10;
    case 12: // ace
        return 4;
    case 11: // king
        return 3;
    case 10: // queen
        return 2;
    case 9: // jack
        return 1;
    default:
        return 0;
    }
}

bool PitchIsAllowedBid(const CPitchRules& rules, int highBid, bool isDealer, int bid)
{
    if (bid == 0)
        return !(highBid == 0 && isDealer && rules.stickDealer);
    if (bid < 0 || bid > kPitchMaxBid || (bid == 1 && rules.minimumBid))
        return false;
    // floor is the highest bid that is too low: over a 3 the matching dealer gets 2, so 3 is
    // allowed, while the others need 4.
    int floor = highBid;
    if (isDealer && rules.dealerMatch)
        floor = highBid > 0 ? highBid - 1 : 0;
    return bid > floor;
}

CPitchAuction CPitchAuction::Start(int dealer)
{
    CPitchAuction a;
    a.dealer = dealer;
    a.current = PitchNextSeat(dealer);
    return a;
}

CPitchAuction::Status CPitchAuction::Apply(int bid)
{
    if (GetStatus() != kOpen)
        return GetStatus();
    // A bid that does not raise still uses up the seat's turn, just as a pass does.
    if (PitchBidRaises(highBid, current == dealer, bid)) {
        highBid = bid;
        highBidder = current;
    }
    ++bidsMade;
    current = PitchNextSeat(current);
    return GetStatus();
}

CPitchAuction::Status CPitchAuction::GetStatus() const
{
    if (highBidder >= 0 && highBid >= kPitchMaxBid)
        return kOver;
    if (bidsMade >= kPitchSeats)
        return highBidder >= 0 ? kOver : kPassedOut;
    return kOpen;
}

CPitchScore PitchScoreHand(const CPitchPoints& points, int maker, int bid,
                           const int32_t totals[kPitchSeats], const CPitchRules& rules)
{
    CPitchScore s;
    for (int seat = 0; seat < kPitchSeats; ++seat)
        s.totals[seat] = totals[seat];
    const int32_t order[4] = {points.high, points.low, points.jack, points.game};

    if (maker >= 0 && maker < kPitchSeats) {
        int took = 0;
        for (int32_t seat : order)
            took += seat == maker ? 1 : 0;
        if (took >= bid) {
            s.totals[maker] += took;
            s.handPoints[maker] = took;
        } else {
            s.totals[maker] -= bid;
            s.handPoints[maker] = -bid;
        }
        // Reaching the winning score by any margin wins; the excess is not kept.
        if (s.totals[maker] >= rules.winningScore) {
            // From 5, taking 3 with a winning score of 7 gives 8; the hand then shows 2 and the
            // total 7.
            s.handPoints[maker] -= s.totals[maker] - rules.winningScore;
            s.totals[maker] = rules.winningScore;
            s.winner = maker;
            return s;
        }
        // The 4 points are already added, so a total of at least 4 means the maker did not start
        // below zero.
        if (rules.smudge && bid == kPitchMaxBid && took == 4 && s.totals[maker] >= 4) {
            s.totals[maker] = rules.winningScore;
            s.winner = maker;
            return s;
        }
    }
    for (int32_t seat : order) {
        if (seat < 0 || seat >= kPitchSeats || seat == maker)
            continue;
        ++s.totals[seat];
        ++s.handPoints[seat];
        if (s.totals[seat] >= rules.winningScore) {
            s.winner = seat;
            return s;
        }
    }
    return s;
}
