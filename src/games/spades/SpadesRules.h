#pragma once

#include <cstdint>

// The five Spades rule options with their stored defaults.
struct SpadesRules
{
    int32_t teamPlay = 1;
    int32_t winningScore = 500;
    int32_t minimumBid = 1; // 0 none, 1 or 2 the lowest bid
    int32_t spadeOnFirst = 0;
    int32_t nilOptions = 0; // 0 no nil, 1 nil without passing, 2 nil with passing

    // Values from the registry, a peer or a file into range, as the rules dialog shows
    // them: a winning score outside 1..10000 becomes the default, an unknown minimum bid
    // none, an unknown nil option nil with passing, which needs team play (else 1).
    void Normalise();
    bool operator==(const SpadesRules&) const = default;
};

// The seat after the dealer bids first and leads the first trick.
inline int SpadesFirstSeat(int dealer)
{
    return (dealer + 1) % 4;
}

// The seat making the n-th bid of a hand (n = 0 first), going round from the dealer's left.
inline int SpadesBidSeat(int dealer, int bidsMade)
{
    return (dealer + 1 + bidsMade) % 4;
}

// Whether a seat may bid b: 0 as nil whenever nil bidding is on; otherwise
// minimumBid <= b <= max(13 - partnerBid, minimumBid), and 1 beside a partner's 13 when
// there is no minimum and nil bidding is on. partnerBid is the partner's bid in team play
// once it has bid, else 0.
bool IsAllowedSpadesBid(int bid, int minimumBid, int nilOptions, int partnerBid);

// Whether the pair of partners with the given bids exchanges cards: nil with passing,
// and exactly one of them bid 0.
bool SpadesPairExchanges(int bidA, int bidB, int nilOptions);

// In the nil exchange a computer seat passes its highest cards or its lowest. For the
// pair of seats 1 and 3 the nil bidder passes low and its partner high; a computer seat 2
// passes high when it bid nil and low opposite a human nil bidder.
bool SpadesNilPassesHigh(int seat, int ownBid);
