// How a computer seat chooses its card and the suit it names after an eight.
#include "games/crazy8/Crazy8Engine.h"

namespace {

// Also keeps the "no suit yet" value -1 from being used as an index or a card's suit.
bool IsSuit(int suit)
{
    return suit >= 0 && suit < 4;
}

} // namespace

bool CCrazy8Engine::Holds(int seat, int suit, int rank) const
{
    const CPlayer* p = GetPlayer(seat);
    return p && p->HasCard(CCard(suit, rank));
}

CCard CCrazy8Engine::LowestEight(int seat) const
{
    for (int s = 0; s < 4; ++s)
        if (Holds(seat, s, kEightRank))
            return CCard(s, kEightRank);
    return kEmptyCard;
}

// DrawCard marks at most one suit per seat, the one to follow when that seat last drew, so in play
// the first mark found is the only one.
int CCrazy8Engine::FirstLackSuit(int seat) const
{
    for (int s = 0; s < 4; ++s)
        if (IsLacking(seat, s))
            return s;
    return -1;
}

// Cards of the suit this seat cannot account for: knowing 9 of them leaves 4 in the stock or in
// other hands.
int CCrazy8Engine::Unseen(int seat, int suit) const
{
    const CPlayer* p = GetPlayer(seat);
    return p && IsSuit(suit) ? 13 - p->CountKnownInSuit(suit) : 0;
}

// The strict comparison lets the lower suit win a tie.
int CCrazy8Engine::FewestUnseenSuit(int seat) const
{
    int best = 0;
    for (int s = 1; s < 4; ++s)
        if (Unseen(seat, s) < Unseen(seat, best))
            best = s;
    return best;
}

// Insertion sort of the four suits by cards held, most first, with ties kept in suit order.
// Holding 2, 0, 3 and 2 cards of suits 0 to 3 gives counts 3, 2, 2, 0 and suits 2, 0, 3, 1. All
// four suits are placed even for an empty hand, which ChooseSkilled relies on when it searches the
// order.
void CCrazy8Engine::RankSuits(int seat, int counts[4], int suits[4]) const
{
    const CPlayer* p = GetPlayer(seat);
    int placed = 0;
    for (int i = 0; i < 4; ++i) {
        counts[i] = -1;
        suits[i] = -1;
    }
    for (int s = 0; s < 4; ++s) {
        const int c = p ? p->CountInSuit(s) : 0;
        int at = placed;
        for (int i = 0; i < placed; ++i)
            if (counts[i] < c) {
                at = i;
                break;
            }
        for (int i = placed; i > at; --i) {
            counts[i] = counts[i - 1];
            suits[i] = suits[i - 1];
        }
        counts[at] = c;
        suits[at] = s;
        ++placed;
    }
}

// Tries to follow the suit, then to match the top rank, and spends an eight only when both fail.
// An empty card means there is nothing to play.
CCard CCrazy8Engine::ChooseBasic(int seat) const
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    const int cs = m_currentSuit;
    if (IsSuit(cs)) {
        const int count = p->CountInSuit(cs);
        // Two cards of the suit must include one that is not the eight; a single card counts only
        // if it is not the eight. So a lone eight of the suit falls through to the rank match
        // below.
        if (count >= 2 || (count == 1 && !Holds(seat, cs, kEightRank))) {
            if (m_skipNext && Holds(seat, cs, kJack))
                return CCard(cs, kJack);
            if (m_drawTwo && Holds(seat, cs, kTwo))
                return CCard(cs, kTwo);
            if (m_changeDirections && m_playerCount != 2 && Holds(seat, cs, kKing))
                return CCard(cs, kKing);
            // With no action card to use, the highest card goes first and the Ace, tested after
            // the loop, last.
            for (int r = kKing; r >= kTwo; --r)
                if (r != kEightRank && Holds(seat, cs, r))
                    return CCard(cs, r);
            if (Holds(seat, cs, kAce))
                return CCard(cs, kAce);
        }
    }
    const CCard top = GetTopCard();
    if (top.IsValid() && p->CountOfRank(top.rank) > 0)
        for (int s = 0; s < 4; ++s)
            if (Holds(seat, s, top.rank))
                return CCard(s, top.rank);
    return LowestEight(seat);
}

CCard CCrazy8Engine::ChooseSkilled(int seat)
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    const int skill = p->GetSkill();
    const int n = m_playerCount;
    const int opponent = n == 2 ? 1 - seat : -1;
    const int opponentCards = opponent >= 0 ? m_players[opponent].GetCardCount() : -1;
    const int cs = m_currentSuit;
    const CCard top = GetTopCard();

    // Endgame lock: the opponent holds none of the suit and nothing can be drawn.
    if (skill == 2 && n == 2 && GetStockCount() == 0 && IsSuit(cs) &&
        p->CountKnownInSuit(cs) == 13) {
        if (m_skipNext && Holds(seat, cs, kJack))
            return CCard(cs, kJack);
        if (m_drawTwo && Holds(seat, cs, kTwo))
            return CCard(cs, kTwo);
        for (int r = kKing; r >= kTwo; --r)
            if (r != kEightRank && Holds(seat, cs, r) && p->CountKnownOfRank(r) == 4)
                return CCard(cs, r);
        if (Holds(seat, cs, kAce) && p->CountKnownOfRank(kAce) == 4)
            return CCard(cs, kAce);
    }

    if (top.IsValid() && top.rank == kEightRank) {
        const CCard eight = LowestEight(seat);
        // Works out the suit by the same test ChooseSuit uses when the opponent is on one card. If
        // that is already the suit to follow, another eight would change nothing and is not spent.
        if (n == 2 && opponentCards == 1 && eight.IsValid()) {
            int s = FirstLackSuit(opponent);
            if (s < 0)
                s = FewestUnseenSuit(seat);
            if (s != cs)
                return eight;
        }
        return ChooseBasic(seat);
    }

    int counts[4];
    int order[4];
    RankSuits(seat, counts, order);
    bool opponentOnLast = false;
    // Against a single opponent, the suit it was marked as lacking moves to the front and the
    // others shift down: order 2, 0, 3, 1 with suit 3 marked becomes 3, 2, 0, 1.
    if (n == 2 && (p->GetCardCount() > 3 || opponentCards == 1)) {
        const int marked = FirstLackSuit(opponent);
        if (marked >= 0) {
            int at = 0;
            while (order[at] != marked)
                ++at;
            for (; at > 0; --at)
                order[at] = order[at - 1];
            order[0] = marked;
        }
        opponentOnLast = opponentCards == 1;
    }

    // Walks the suits in order of preference. The suit to follow can be played with its own cards,
    // the other suits only through a card of the top rank.
    for (int place = 0; place < 4; ++place) {
        const int t = order[place];
        if (t == cs && p->CountInSuit(cs) > 0) {
            const int r = m_random->Below(100);
            // Below(100) gives 0 to 99, so in 19 cases of 100 a random card of the suit is played
            // instead of the basic choice.
            if (r > 80) {
                int others = p->CountInSuit(cs) - (Holds(seat, cs, kEightRank) ? 1 : 0);
                if (others > 0) {
                    // Picks the k-th held card of the suit, counted from 0. With King, Nine and
                    // Three held, k = 1 passes the King and returns the Nine.
                    int k = m_random->Below(others);
                    // Counting Ace, King, Queen ... down to Two, the eight left out.
                    for (int i = 0; i < 13; ++i) {
                        const int rank = (kAce - i + 13) % 13;
                        if (rank == kEightRank || !Holds(seat, cs, rank))
                            continue;
                        if (k-- == 0)
                            return CCard(cs, rank);
                    }
                }
            } else {
                const CCard basic = ChooseBasic(seat);
                // ChooseBasic may answer with a rank match or an eight; those are ignored here so
                // that the order of suits decides.
                if (basic.IsValid() && basic.suit == cs && basic.rank != kEightRank)
                    return basic;
            }
        } else if (t != cs && top.IsValid() && Holds(seat, t, top.rank)) {
            return CCard(t, top.rank);
        }
        // With the opponent on its last card, an eight is played as soon as the first choice
        // fails, before lesser suits are tried.
        if (place == 0 && opponentOnLast) {
            const CCard eight = LowestEight(seat);
            if (eight.IsValid())
                return eight;
        }
    }

    const CCard eight = LowestEight(seat);
    if (skill == 2 && eight.IsValid() && GetStockCount() > 0) {
        bool shortHand = false;
        int othersHeld = 0;
        for (int i = 0; i < n; ++i)
            if (i != seat) {
                othersHeld += m_players[i].GetCardCount();
                shortHand = shortHand || m_players[i].GetCardCount() < 4;
            }
        // The ratio is the chance that the next card drawn is of the suit. With 5 unseen, 10 in
        // stock and 10 in other hands it is 5 / 20 = 0.25, so the eight is kept and the empty card
        // makes the caller draw. The stock is above 0 here, so the divisor is too.
        if (!shortHand) {
            const double ratio =
                static_cast<double>(Unseen(seat, cs)) / (GetStockCount() + othersHeld);
            if (ratio >= 0.25)
                return kEmptyCard;
        }
    }
    return eight;
}

// Takes the chosen card out of the hand, tells every player it was played and sets the suit, but
// leaves the pile to the caller. After an eight, ChooseSuit must follow, or the eight's own suit
// stays in force.
CCard CCrazy8Engine::ComputerPlay(int seat)
{
    CPlayer* p = GetPlayer(seat);
    if (!p)
        return kEmptyCard;
    CCard card;
    if (p->GetSkill() == 0)
        card = ChooseBasic(seat);
    else if (p->GetSkill() == 1 || p->GetSkill() == 2)
        card = ChooseSkilled(seat);
    // Whatever the chooser said, only a held, playable card leaves the hand.
    if (card.IsValid() && (!p->HasCard(card) || !IsPlayable(card)))
        card = ChooseBasic(seat);
    if (!card.IsValid() || !p->HasCard(card) || !IsPlayable(card))
        return kEmptyCard;
    p->PlayCard(card);
    for (CPlayer& other : m_players)
        other.NoteCardPlayed(card);
    m_currentSuit = card.suit;
    return card;
}

// Called once the eight has left the hand, so the counts cover only the cards that remain. The
// named suit is stored as the suit to follow as well as returned.
int CCrazy8Engine::ChooseSuit(int seat)
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return m_currentSuit;
    const int skill = p->GetSkill();
    const bool skilled = skill == 1 || skill == 2;
    const int n = m_playerCount;
    const int opponent = n == 2 ? 1 - seat : -1;
    int suit;
    if (skilled && n == 2 && m_players[opponent].GetCardCount() == 1) {
        suit = FirstLackSuit(opponent);
        if (suit < 0)
            suit = FewestUnseenSuit(seat);
    } else {
        int counts[4];
        int suits[4];
        RankSuits(seat, counts, suits);
        suit = suits[0];
        // With one card left and an eight still unaccounted for, 4 times in 100 the seat names a
        // suit other than its longest: the opponent's marked suit, or a random one.
        if (skilled && n == 2 && p->GetCardCount() == 1 &&
            4 - p->CountKnownOfRank(kEightRank) > 0 && m_random->Below(100) > 95) {
            const int marked = FirstLackSuit(opponent);
            if (marked >= 0) {
                suit = marked;
            } else {
                int other;
                do
                    other = m_random->Below(4);
                while (other == suit);
                suit = other;
            }
        }
    }
    m_currentSuit = suit;
    return suit;
}
