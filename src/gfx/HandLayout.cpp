/*
 * Works out where a seat's cards lie on the table, in which order they are shown and which area
 * belongs to them. The seat from HandLayoutSeat goes to LayoutHand, which gives the start point
 * and step; HandDisplayOrder gives the card order, and HandCardPlaces walks that order to place
 * the cards the player has. HandArea does its own seat mapping and so takes the original seat. No
 * function keeps state between calls.
 */
#include "gfx/HandLayout.h"

namespace {
constexpr int kCrazy8Kind = 1;
constexpr int kCribbageKind = 5;
constexpr int kEuchreKind = 6;
} // namespace

bool LayoutHand(int seat, int count, const DisplayScale& s, HandLayout& out)
{
    if (seat < 0 || seat > 3)
        return false;
    // A count of 0 takes the branches without overlap below, so the divisions by count and count -
    // 1 are not reached and the hand has no extent.
    if (count < 0)
        count = 0;
    const int W = s.cardW;
    const int H = s.cardH;
    const double f = s.factor;
    HandLayout l;
    if (seat == 0 || seat == 2) {
        if (seat == 0) {
            l.top = static_cast<int>(410 * f - H);
            l.bottom = s.S(410);
        } else {
            l.top = s.S(5);
            l.bottom = l.top + H;
        }
        l.left = s.S(110);
        l.stepY = 0;
        if (count * W <= 420 * f) {
            l.stepX = W;
            l.right = l.left + count * W;
        } else {
            l.right = s.S(530);
            const int span = l.right - l.left - W;
            // Seat 0 divides the span by the gaps between cards and pulls right back to the end of
            // the last card. With W 71, left 110 and right 530 the span is 349: 8 cards get a step
            // of 49, the remainder 6 moves right to 524, and the last card covers 453 to 524. Seat
            // 2 divides by count, giving 43, so its last card ends short of right.
            if (seat == 0) {
                l.stepX = span / (count - 1);
                l.right -= span % (count - 1);
            } else {
                l.stepX = span / count;
            }
        }
    } else {
        l.left = seat == 1 ? s.S(5) : s.S(570);
        l.right = l.left + W;
        l.top = s.S(5);
        l.stepX = 0;
        if (count * H > 420 * f) {
            l.bottom = s.S(420);
            l.stepY = (l.bottom - l.top - H) / count;
        } else {
            l.bottom = l.top + count * H;
            l.stepY = H;
        }
    }
    out = l;
    return true;
}

HandOrder HandOrderForGame(int gameKind)
{
    switch (gameKind) {
    case kCrazy8Kind:
        return HandOrder::Crazy8;
    case kCribbageKind:
        return HandOrder::Cribbage;
    case kEuchreKind:
        return HandOrder::Euchre;
    default:
        return HandOrder::Standard;
    }
}

std::vector<CCard> HandDisplayOrder(HandOrder order, int trump, int sameColor)
{
    std::vector<CCard> out;
    out.reserve(52);
    if (order == HandOrder::Cribbage) {
        for (int suit = 0; suit < 4; ++suit)
            out.emplace_back(suit, kAce);
        for (int rank = kTwo; rank <= kKing; ++rank)
            for (int suit = 0; suit < 4; ++suit)
                out.emplace_back(suit, rank);
        return out;
    }
    const bool bowers =
        order == HandOrder::Euchre && trump >= 0 && trump < 4 && sameColor >= 0 && sameColor < 4;
    for (int suit = 0; suit < 4; ++suit) {
        if (bowers && suit == trump) {
            out.emplace_back(trump, kJack);
            out.emplace_back(sameColor, kJack);
        }
        const int high = order == HandOrder::Crazy8 ? kKing : kAce;
        for (int rank = high; rank >= kTwo; --rank) {
            // Both jacks already stand at the head of the trump suit; skipping them here keeps the
            // list at 52 cards. This needs trump and sameColor to be different suits.
            if (bowers && rank == kJack && (suit == trump || suit == sameColor))
                continue;
            out.emplace_back(suit, rank);
        }
        if (order == HandOrder::Crazy8)
            out.emplace_back(suit, kAce);
    }
    return out;
}

int HandLayoutSeat(int seat, int gameKind, bool crazy8TwoPlayers)
{
    if (seat == 1 && (gameKind == kCribbageKind || (gameKind == kCrazy8Kind && crazy8TwoPlayers)))
        return 2;
    return seat;
}

TableRect HandArea(int seat, int gameKind, bool passMode, bool crazy8TwoPlayers,
                   const DisplayScale& s)
{
    const int W = s.cardW;
    const int H = s.cardH;
    switch (seat) {
    case 0: {
        const int top = passMode ? s.S(398) - H - 2 : s.S(410) - H - 2;
        int right = s.S(535);
        if (gameKind == kCribbageKind)
            right = passMode ? s.S(425) : s.S(320);
        return {s.S(108), top, right, s.S(414)};
    }
    case 1:
        if (gameKind == kCribbageKind)
            return {s.S(108), s.S(3), s.S(421), s.S(10) + H};
        if (gameKind == kCrazy8Kind && crazy8TwoPlayers)
            return {s.S(108), s.S(3), s.S(535), s.S(10) + H};
        // A side column without overlap may reach 420 * factor below S(5), lower than the S(420)
        // of an overlapped one, so the area runs on to S(430).
        return {s.S(4), s.S(3), s.S(8) + W, s.S(430)};
    case 2:
        return {s.S(108), s.S(3), s.S(535), s.S(10) + H};
    case 3:
        return {s.S(570), s.S(3), s.S(572) + W, s.S(430)};
    default:
        return {};
    }
}

std::vector<HandCardPlace> HandCardPlaces(const CPlayer& player, bool showDealt,
                                          const HandLayout& layout, const std::vector<CCard>& order)
{
    std::vector<HandCardPlace> out;
    const int count = showDealt ? player.GetDealtCount() : player.GetCardCount();
    int x = layout.left;
    int y = layout.top;
    // Five cards get k 4, 3, 2, 1, 0. The count down ends at 0 only if order lists each counted
    // card exactly once.
    int k = count - 1;
    for (const CCard& card : order) {
        const bool inWalk = showDealt ? player.WasDealt(card) != 0 : player.HasCard(card);
        if (!inWalk)
            continue;
        out.push_back({card, x, y, k});
        x += layout.stepX;
        y += layout.stepY;
        --k;
    }
    return out;
}
