#pragma once

#include "cards/Card.h"
#include "cards/Player.h"

// Whether the cards of a loaded trick hand agree with themselves: every card in one place
// only (a hand, the cards played, or one of the cards set aside), the hands as large as
// the tricks played leave them. A damaged file that passes each field's own range check
// is caught here, before the table plays on from it.
struct TrickHandView
{
    const CPlayer* players[4] = {};
    int seats = 4;
    const CCard* trick = nullptr; // by seat
    // A seat sitting out keeps its dealt hand and plays nothing.
    bool sittingOut[4] = {};
    int trickSize = 4; // cards in a whole trick
    int handSize = 13; // cards each seat was dealt
    // A whole trick may still lie on the table (saved before it was taken in).
    bool wholeTrickAllowed = false;
    // The seat that led the trick: the cards on it are those of the seats from it round,
    // with no gap.
    int leader = -1;
    // The deck in use, by card index; null for all 52.
    const bool* inDeck = nullptr;
    // Cards that lie apart (a turned card not taken up, a buried discard): in no hand and
    // never played.
    CCard apart[2] = {kEmptyCard, kEmptyCard};
};

// The number of whole tricks played, or -1 when the cards disagree.
int CheckTrickHand(const TrickHandView& view);

// Before the first lead, while seats pass cards to one another: nothing played, every card
// once either in a hand or on its way to the seat that receives it, and each seat's hand
// what it was dealt less what it has passed. `passed[s]` says whether seat s has passed
// its three cards by the saved moment (a seat that has not holds all it was dealt), and
// `receiver[s]` is the seat they go to: that seat holds them among its received cards,
// and no seat holds a received card nobody passed it.
bool CheckExchange(const CPlayer* const players[], int seats, int handSize, const bool passed[],
                   const int receiver[]);

// Whether any seat has played a card of the suit this hand.
bool AnyPlayedInSuit(const CPlayer* const players[], int seats, int suit);
