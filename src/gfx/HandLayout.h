#pragma once

#include <cstdint>
#include <vector>

#include "cards/Card.h"
#include "cards/Player.h"
#include "gfx/DisplayScale.h"
#include "gfx/TableRect.h"

// Where a seat's hand lies and in which order its cards are shown. Seats: 0 bottom (the
// local player), 1 left, 2 top, 3 right. The frame keeps seat 0's layout while the player
// picks a card and hit-tests clicks against it (HandInput.h).

// Edges inclusive; stepX / stepY the offset from one card to the next.
struct HandLayout
{
    int32_t left = 0;
    int32_t right = 0;
    int32_t top = 0;
    int32_t bottom = 0;
    int32_t stepX = 0;
    int32_t stepY = 0;
    constexpr bool operator==(const HandLayout&) const = default;
};

// False (and out untouched) for a seat outside 0..3.
bool LayoutHand(int seat, int count, const DisplayScale& scale, HandLayout& out);

// Game kinds whose hand painting differs; numbers are the frame's game kinds.
enum class HandOrder
{
    Standard, // suits clubs, diamonds, spades, hearts; ace down to two
    Crazy8,   // as standard but the ace last in its suit
    Cribbage, // the four aces, then two to king, each rank in suit order
    Euchre,   // standard, with the two bowers leading the trump suit
};
HandOrder HandOrderForGame(int gameKind);

// All 52 cards in display order, left to right. For Euchre, trump and sameColor are the
// display trump suit and its same-colour suit, -1 while the bidding runs.
std::vector<CCard> HandDisplayOrder(HandOrder order, int euchreTrump = -1,
                                    int euchreSameColor = -1);

// The seat whose layout a hand uses: in Cribbage and two-handed Crazy 8's the opponent
// (seat 1) sits at the top.
int HandLayoutSeat(int seat, int gameKind, bool crazy8TwoPlayers);

// The area DrawHand clears and sends to the window.
TableRect HandArea(int seat, int gameKind, bool passMode, bool crazy8TwoPlayers,
                   const DisplayScale& scale);

// One card of a painted hand: its place and its hand index k, counted from the
// right-most card (k = 0 is drawn last and lies on top).
struct HandCardPlace
{
    CCard card;
    int x = 0;
    int y = 0;
    int k = 0;
};

// The cards of a hand in painting order. With showDealt the cards dealt to the player
// this hand are walked instead of those held.
std::vector<HandCardPlace> HandCardPlaces(const CPlayer& player, bool showDealt,
                                          const HandLayout& layout,
                                          const std::vector<CCard>& order);
