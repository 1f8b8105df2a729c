#pragma once

class CEuchreEngine;

// The three rule options of Euchre as stored under the "Euchre" key.
struct EuchreRules
{
    static constexpr int kDefaultWinningScore = 10;

    int winningScore = kDefaultWinningScore;
    int teamPlay = 1;
    int deckSize = 32;

    // Values from the registry, a peer or a file: a winning score outside 1 to 10000
    // becomes the default, any nonzero team play 1, a deck size other than 24, 28 or 32
    // the full 32.
    void Normalise();
    // SetTeamPlay, SetWinningScore and SetDeckSize in the order the table calls them.
    void ApplyTo(CEuchreEngine& engine) const;
    bool operator==(const EuchreRules&) const = default;
};

// Bid values on the table and the wire.
enum EuchreBid
{
    kEuchrePass = 0,
    kEuchreMake = 1,  // order up, take up, assist, or name trump
    kEuchreAlone = 2, // the same and going alone
};

// The bidding of a hand: bidsMade counts the bids of both rounds (0 to 8); the first
// round is bids 0 to 3, the second 4 to 7.
bool EuchreInSecondRound(int bidsMade);
bool EuchreBiddingOver(const CEuchreEngine& engine, int bidsMade);
bool EuchrePassedOut(const CEuchreEngine& engine, int bidsMade);
// Records one seat's bid; a second-round bid must name a suit other than the turned
// card's. Going alone needs team play. Returns false for a bid that cannot stand, which
// then counts as a pass.
bool EuchreApplyBid(CEuchreEngine& engine, int seat, int bid, int suit, int bidsMade);

// What a first-round bid is called, for the question to the human and the phrase of a
// computer seat: the dealer takes it up, the dealer's partner assists (team play), every
// other seat orders it up.
enum class EuchreFirstRoundBid
{
    kOrderUp,
    kTakeUp,
    kAssist,
};
EuchreFirstRoundBid EuchreFirstRoundBidKind(const CEuchreEngine& engine, int seat);

// The dealer takes up the turned card when trump was made in the first round (bidsMade
// counting the making bid) and the dealer is not the partner of a lone maker.
bool EuchreDealerSwaps(const CEuchreEngine& engine, int bidsMade);
// The seat after the dealer leads, or the one after it when it sits out.
int EuchreFirstLeader(const CEuchreEngine& engine);
// The next seat to play, passing over a seat that sits out.
int EuchreNextSeat(const CEuchreEngine& engine, int seat);
// Cards in a full trick: three in a lone hand, else four.
int EuchreTrickSize(const CEuchreEngine& engine);
// The hand is over when the seat that took the last trick has no cards left.
bool EuchreHandOver(const CEuchreEngine& engine, int trickWinner);
int EuchreNextDealer(int dealer);

// After a scored hand: in team play 0 (seats 0 and 2) or 1 (seats 1 and 3), in
// individual play the winning seat; -1 while the game goes on.
int EuchreGameWinner(const CEuchreEngine& engine);
