/*
 * Keeps the state of one four-seat trick hand and picks cards for computer seats against a single
 * trump suit, where an m_trump of -1 means no trump. A hand runs from DealHands through repeated
 * rounds of StartTrick, PutOnTrick and EndTrick, and the seat EndTrick returns leads the next
 * trick. LeadCore, FollowLast and FollowNotLast make the choices, trying narrower helpers in order
 * and taking an empty card to mean "no suggestion, go on". They weigh the seat's own record of
 * known cards together with the shared m_voidFlags, and change nothing on the table; only random
 * draws move on. Two free functions at the end check a state before it is loaded and name the
 * winner of the game.
 */
#include "games/spades/TrumpTrickEngine.h"

#include <algorithm>
#include <array>

#include "games/common/HandQueries.h"
#include "games/common/TrickTable.h"

CTrumpTrickEngine::CTrumpTrickEngine(CDeck& deck, CRandom& random, int trump)
    : m_deck(&deck), m_random(&random), m_trump(trump)
{
}

// Replaces all four player records, so any hands held before are gone, and starts the totals at
// zero. DealHands and SetHand do nothing to the hands until this has run.
void CTrumpTrickEngine::SetupPlayers(const SeatRecord seats[4])
{
    m_playerCount = 4;
    m_players.assign(4, CPlayer());
    for (int s = 0; s < 4; ++s) {
        m_totals[s] = 0;
        // A computer seat's player id is its character.
        SeatFromRecord(m_players[s], seats[s], seats[s].playerId);
    }
}

void CTrumpTrickEngine::ResetTotals()
{
    std::fill(std::begin(m_totals), std::end(m_totals), 0);
}

// Clears what belongs to one hand only. m_totals is left alone because it runs across hands, and
// the leader is set later by StartTrick.
void CTrumpTrickEngine::ResetHand(int dealer)
{
    for (auto& row : m_voidFlags)
        std::fill(std::begin(row), std::end(row), 0);
    std::fill(std::begin(m_trick), std::end(m_trick), kEmptyCard);
    std::fill(std::begin(m_tricks), std::end(m_tricks), 0);
    m_dealer = dealer;
}

CCard CTrumpTrickEngine::DealHands(int dealer)
{
    // Another game may have left the shared deck short or doubled: back to 52, shuffled.
    m_deck->SetKind(0);
    // This comes before the player check, so the trick, voids and counts are cleared even when
    // there is nobody to deal to.
    ResetHand(dealer);
    CCard last;
    if (!HasPlayers())
        return last;
    for (CPlayer& p : m_players)
        p.ClearCards();
    // With dealer 2 each round goes to seats 3, 0, 1, 2, so the dealer gets the 52nd card, and
    // that is the card returned.
    for (int round = 0; round < 13; ++round)
        for (int k = 1; k <= 4; ++k)
            m_deck->DealCards(&m_players[(dealer + k) % 4], &last, 1);
    return last;
}

void CTrumpTrickEngine::SetHand(int seat, const int flags[52])
{
    if (HasPlayers())
        m_players[seat].SetHand(flags);
}

void CTrumpTrickEngine::StartTrick(int leader)
{
    std::fill(std::begin(m_trick), std::end(m_trick), kEmptyCard);
    m_leader = leader;
}

int CTrumpTrickEngine::TrickWinner() const
{
    return TrickWinningSeat(m_trick, 4, m_leader, m_trump);
}

CCard CTrumpTrickEngine::WinningCard() const
{
    const int s = TrickWinner();
    return s < 0 ? kEmptyCard : m_trick[s];
}

// The cards stay on the trick until StartTrick clears them, so the finished trick can still be
// read. A negative winner adds to no count, which also keeps the index in range.
int CTrumpTrickEngine::EndTrick()
{
    const int winner = TrickWinner();
    if (winner >= 0)
        ++m_tricks[winner];
    return winner;
}

int CTrumpTrickEngine::GetTrickCount() const
{
    return CountOnTrick(m_trick, 4);
}

bool CTrumpTrickEngine::IsAnyoneVoid(int suit) const
{
    for (int s = 0; s < 4; ++s)
        if (m_voidFlags[s][suit])
            return true;
    return false;
}

void CTrumpTrickEngine::GetScores(int handPoints[4], int totals[4]) const
{
    for (int s = 0; s < 4; ++s) {
        handPoints[s] = m_handPoints[s];
        totals[s] = m_totals[s];
    }
}

// Tests the suit only, not whether the seat holds the card. With hearts led, a seat holding one
// heart is refused a club, but once it has no heart any card passes. Limits on what may be led
// have to be added by the caller.
bool CTrumpTrickEngine::IsFollowLegal(int seat, CCard card) const
{
    if (seat == m_leader)
        return true;
    const int led = GetLedSuit();
    if (led < 0 || card.suit == led)
        return true;
    return m_players[seat].CountInSuit(led) == 0;
}

void CTrumpTrickEngine::PutOnTrick(int seat, CCard card)
{
    PlayToTrick(m_trick, m_voidFlags, m_players.data(), 4, m_leader, seat, card);
}

// In team play seats of equal parity are partners, so seat 1 opposes 0 and 2 but not 3. In solo
// play every other seat is an opponent.
bool CTrumpTrickEngine::IsOpponent(int seat, int other) const
{
    if (other == seat)
        return false;
    return !m_teamPlay || (other % 2) != (seat % 2);
}

// The validity test stops an empty card from matching an unfilled place on the trick.
bool CTrumpTrickEngine::IsOnTrick(CCard card) const
{
    for (const CCard& c : m_trick)
        if (c == card && c.IsValid())
            return true;
    return false;
}

// Counts higher cards of the suit the seat cannot account for. With countTrick, higher cards lying
// on the trick count too, although the seat has seen them: for a jack with the queen on the trick,
// the king played earlier and the ace unseen, the result is 2, or 1 without countTrick.
int CTrumpTrickEngine::CountUnseenHigher(int seat, CCard card, bool countTrick) const
{
    const CPlayer& p = m_players[seat];
    int n = 0;
    for (int r = card.rank + 1; r <= kAce; ++r) {
        const CCard c(card.suit, r);
        if (!p.IsKnown(c) || (countTrick && IsOnTrick(c)))
            ++n;
    }
    return n;
}

// From a held card, up over the ranks the seat has seen, to the highest held card of
// that run: cards that are all equal to the seat.
CCard CTrumpTrickEngine::LowestUpThroughSeen(int seat, CCard start) const
{
    const CPlayer& p = m_players[seat];
    CCard best = start;
    // From a held 5 with 6 and 7 seen, 8 held and 9 unseen, the result is the 8. The first unseen
    // rank ends the run, since another player may hold it.
    for (int r = start.rank + 1; r <= kAce; ++r) {
        const CCard c(start.suit, r);
        if (!p.IsKnown(c))
            break;
        if (p.HasCard(c))
            best = c;
    }
    return best;
}

namespace {

// No suit (-1) holds no card, so these give the empty card for it.
using hand_query::Highest;
using hand_query::Lowest;

} // namespace

// Gives up the least useful card. When following suit it stays in that suit; otherwise it tries
// short suits, then suits likely to be ruffed, then the lowest plain card, and touches trumps
// last.
CCard CTrumpTrickEngine::ChooseDiscard(int seat)
{
    const CPlayer& p = m_players[seat];
    const int led = GetLedSuit();
    const int trump = m_trump;
    if (led >= 0 && p.CountInSuit(led) > 0) {
        const CCard low = Lowest(p, led);
        // Skill is tested first, so a skill 0 seat uses up no random draw here.
        if (Skill(seat) >= 1 && Draw() > 35)
            return LowestUpThroughSeen(seat, low);
        return low;
    }
    if (Skill(seat) == 2) {
        // Shedding a singleton empties the suit for later ruffs. Suits with fewer than 5 cards
        // played are tried first, then those with fewer than 9, so a singleton 4 in a suit with 6
        // played waits for the second pass. Queens and higher are kept.
        for (int limit : {5, 9})
            for (int s = 0; s < 4; ++s) {
                if (s == trump || p.CountInSuit(s) != 1 || p.CountPlayedInSuit(s) >= limit)
                    continue;
                const CCard c = Lowest(p, s);
                if (c.rank <= kJack)
                    return c;
            }
        const int left = (seat + 1) % 4, right = (seat + 3) % 4;
        for (int s = 0; s < 4; ++s) {
            if (s == trump || p.CountInSuit(s) == 0)
                continue;
            // A neighbour void in the suit who may still hold a trump can ruff it, so cards up to
            // the queen are worth little there. Without a trump suit the void alone is enough.
            const bool voidSide =
                (m_voidFlags[left][s] && !(trump >= 0 && m_voidFlags[left][trump])) ||
                (m_voidFlags[right][s] && !(trump >= 0 && m_voidFlags[right][trump]));
            const CCard c = Lowest(p, s);
            if (voidSide && c.rank <= kQueen)
                return c;
        }
    }
    // Rank is the outer loop, so the lowest plain card of the whole hand goes, and equal ranks
    // fall to the lower suit number.
    for (int r = kTwo; r <= kAce; ++r)
        for (int s = 0; s < 4; ++s)
            if (s != trump && p.HasCard(CCard(s, r)))
                return CCard(s, r);
    const CCard low = Lowest(p, trump);
    if (low.IsEmpty())
        return low;
    if (Skill(seat) >= 1 && Draw() > 35)
        return LowestUpThroughSeen(seat, low);
    return low;
}

// Returns the trump to play, or the empty card when ruffing is impossible or the trumps are better
// saved.
CCard CTrumpTrickEngine::ChooseRuff(int seat) const
{
    const CPlayer& p = m_players[seat];
    const int trump = m_trump;
    const int led = GetLedSuit();
    const int trumps = p.CountInSuit(trump);
    if (trump < 0 || led < 0 || trumps == 0)
        return kEmptyCard;
    const CCard win = WinningCard();
    const bool winIsTrump = win.suit == trump;

    // Counts held trumps that no unseen trump can beat. With ace, king and jack held, the queen
    // seen and the ten unseen, the count is 3.
    int topTrumps = 0;
    for (int r = kAce; r >= kTwo; --r) {
        const CCard c(trump, r);
        if (p.HasCard(c))
            ++topTrumps;
        else if (!p.IsKnown(c))
            break;
    }
    // Looks only at opponents who have yet to play. One not known to be void in trumps can trump,
    // and one also void in the led suit can overruff.
    bool canTrump = false, canOverruff = false;
    for (int k = 1; k < 4; ++k) {
        const int o = (seat + k) % 4;
        if (!m_trick[o].IsEmpty() || !IsOpponent(seat, o))
            continue;
        if (!m_voidFlags[o][trump]) {
            canTrump = true;
            if (m_voidFlags[o][led])
                canOverruff = true;
        }
    }
    // When an overruff is impossible or unlikely, the cheapest trump that wins is enough. If none
    // beats a trump already winning, the search at the end finds none either.
    if (p.CountKnownInSuit(trump) == 13 || !canTrump ||
        (!canOverruff && p.CountPlayedInSuit(led) < 8)) {
        const CCard c = Lowest(p, trump, winIsTrump ? win.rank : -1);
        if (!c.IsEmpty())
            return c;
    }
    // Short side suits promise later ruffs, so each reserves trumps: 2 for a void with under 4
    // cards played, 1 for a void with 4 to 7 played or a singleton with under 4.
    int points = 0;
    for (int s = 0; s < 4; ++s) {
        if (s == trump || s == led)
            continue;
        const int held = p.CountInSuit(s), played = p.CountPlayedInSuit(s);
        if (held == 0 && played < 4)
            points += 2;
        else if (held == 0 && played < 8)
            points += 1;
        else if (held == 1 && played < 4)
            points += 1;
    }
    // Four trumps with one top trump and 2 points leave 1 to spare, so the seat ruffs; three
    // trumps would leave 0 and it declines.
    if (trumps - topTrumps - points <= 0)
        return kEmptyCard;
    // Against a possible overruff the seat ruffs high but keeps its top trumps. With 3, 7, jack
    // and ace held, the king unseen and no trump on the trick yet, k is 3 and the jack is played.
    // k drops only for held cards.
    int k = canOverruff ? trumps - topTrumps : 1;
    for (int r = winIsTrump ? win.rank + 1 : kTwo; r <= kAce; ++r)
        if (p.HasCard(CCard(trump, r)) && --k == 0)
            return CCard(trump, r);
    return kEmptyCard;
}

// Offers a card expected to win if led, or the empty card. A plain suit is refused while trumps
// are unaccounted for and an opponent void in it might ruff.
CCard CTrumpTrickEngine::ChooseCash(int seat, int suit) const
{
    const CPlayer& p = m_players[seat];
    const int trump = m_trump;
    if (suit != trump && trump >= 0 && p.CountKnownInSuit(trump) < 13) {
        for (int o = 0; o < 4; ++o)
            if (IsOpponent(seat, o) && m_voidFlags[o][suit] && !m_voidFlags[o][trump])
                return kEmptyCard;
    }
    // Once every opponent is void in trumps, even the lowest one wins, so the higher ones are
    // kept.
    if (suit == trump) {
        bool allVoid = true;
        for (int o = 0; o < 4; ++o)
            if (IsOpponent(seat, o) && !m_voidFlags[o][trump])
                allVoid = false;
        if (allVoid)
            return Lowest(p, trump);
    }
    if (Skill(seat) == 2 && p.CountPlayedInSuit(suit) < 3 && p.HasCard(CCard(suit, kAce)) &&
        p.HasCard(CCard(suit, kQueen)) && !p.HasCard(CCard(suit, kKing)))
        return kEmptyCard;
    // The highest held card must beat every unseen one. With king and 9 held and the ace gone, the
    // king qualifies; while the ace is unseen, nothing does.
    int highestUnseen = -1;
    for (int r = kAce; r >= kTwo; --r)
        if (!p.IsKnown(CCard(suit, r))) {
            highestUnseen = r;
            break;
        }
    const CCard c = Highest(p, suit);
    return (!c.IsEmpty() && c.rank > highestUnseen) ? c : kEmptyCard;
}

CCard CTrumpTrickEngine::LeadCore(int seat, bool cashTrump)
{
    const CPlayer& p = m_players[seat];
    const int trump = m_trump;
    const int skill = Skill(seat);
    const int partner = GetPartner(seat), left = (seat + 1) % 4, right = (seat + 3) % 4;
    // With cashTrump false, trumps are passed over here and tried again only when the hand has no
    // other suit left.
    for (int s = 0; s < 4; ++s) {
        if (s == trump && !cashTrump)
            continue;
        const CCard c = ChooseCash(seat, s);
        if (!c.IsEmpty())
            return c;
    }
    // Leading a suit the partner is void in lets the partner ruff, which is pointless once the
    // partner is known to have no trumps.
    if (skill == 2 && m_teamPlay && !(trump >= 0 && m_voidFlags[partner][trump])) {
        for (int s = 0; s < 4; ++s)
            if (s != trump && m_voidFlags[partner][s] && p.CountInSuit(s) > 0)
                return Lowest(p, s);
    }
    // Leading a singleton leaves the seat void, so its trumps can ruff that suit later. A suit in
    // which any seat is already void is skipped.
    if (skill >= 1 && trump >= 0 && p.CountInSuit(trump) > 0) {
        for (int s = 0; s < 4; ++s) {
            if (s == trump || p.CountInSuit(s) != 1 || IsAnyoneVoid(s))
                continue;
            const CCard c = Lowest(p, s);
            if (c.rank != kAce)
                return c;
            break;
        }
    }
    // Rates suits for a lead with no clear winner. A void beside the seat invites a ruff and gives
    // -1; in solo play the seat opposite counts as well, being an opponent.
    std::array<int, 4> rating{};
    for (int s = 0; s < 4; ++s) {
        const int held = p.CountInSuit(s);
        if (m_voidFlags[left][s] || m_voidFlags[right][s] ||
            (!m_teamPlay && m_voidFlags[partner][s]))
            rating[s] = -1;
        else if (p.HasCard(CCard(s, kKing)) && held >= 2)
            rating[s] = 16;
        else if (held == 2 && p.CountPlayedInSuit(s) < 3)
            rating[s] = 12;
    }
    // The stable sort keeps suit order among equals: ratings 0, 12, -1, 12 give the order 1, 3, 0,
    // 2.
    std::array<int, 4> order = {0, 1, 2, 3};
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return rating[a] > rating[b]; });
    for (int s : order) {
        if (s == trump || p.CountInSuit(s) == 0)
            continue;
        if (rating[s] == 16) {
            const CCard c = Highest(p, s, kJack + 1);
            if (!c.IsEmpty())
                return c;
        }
        return Lowest(p, s);
    }
    const CCard c = ChooseCash(seat, trump);
    if (!c.IsEmpty())
        return c;
    return Lowest(p, trump);
}

// No one plays after this seat, so the winning card now is the one to beat and the cheapest card
// that beats it is enough.
CCard CTrumpTrickEngine::FollowLast(int seat)
{
    const CPlayer& p = m_players[seat];
    const int trump = m_trump;
    const int led = GetLedSuit();
    const int winner = TrickWinner();
    const CCard win = WinningCard();
    const int skill = Skill(seat);
    const bool holdsLed = p.CountInSuit(led) > 0;
    if (m_teamPlay && winner == GetPartner(seat))
        return ChooseDiscard(seat);
    // The trick has been ruffed and this seat must follow suit, so it cannot win and throws low.
    if (win.suit != led && holdsLed)
        return ChooseDiscard(seat);
    if (win.suit == led && holdsLed) {
        const CCard beat = Lowest(p, led, win.rank);
        if (beat.IsEmpty())
            return ChooseDiscard(seat);
        // Both answers take the trick. Over an 8, with 9 and jack held and the ten seen, it plays
        // the 9 or the jack, which hides what the seat holds.
        if (skill >= 1 && Draw() <= 50)
            return beat;
        return LowestUpThroughSeen(seat, beat);
    }
    if (trump >= 0 && p.CountInSuit(trump) > 0) {
        if (win.suit != trump) {
            if (skill >= 1 || Draw() <= 75)
                return Lowest(p, trump);
            return ChooseDiscard(seat);
        }
        // A skill 0 seat overruffs only on a draw of 75 or more, while it ruffs a plain winner on
        // 75 or less, so it misses the harder play more often.
        if (skill >= 1 || Draw() >= 75) {
            const CCard c = Lowest(p, trump, win.rank);
            return c.IsEmpty() ? ChooseDiscard(seat) : c;
        }
    }
    return ChooseDiscard(seat);
}

CCard CTrumpTrickEngine::FollowNotLast(int seat)
{
    const CPlayer& p = m_players[seat];
    const int trump = m_trump;
    const int led = GetLedSuit();
    const int winner = TrickWinner();
    const CCard win = WinningCard();
    const int skill = Skill(seat);
    const int count = GetTrickCount();
    const bool partnerWins = m_teamPlay && winner == GetPartner(seat);
    if (p.CountInSuit(led) > 0) {
        // A partner's card with at most one unseen card above it is trusted to hold, as with a
        // queen when the king is gone and only the ace is out.
        if (partnerWins && (CountUnseenHigher(seat, win, true) < 2 || (skill == 0 && Draw() >= 85)))
            return Lowest(p, led);
        if (win.suit == led) {
            const CCard queen(led, kQueen);
            if (skill == 2 && (m_teamPlay || count == 2) && p.CountPlayedInSuit(led) < 4 &&
                p.HasCard(CCard(led, kAce)) && p.HasCard(queen))
                return queen;
            // Looks for a card that beats the winner and that no unseen card of the suit can top.
            for (int r = kAce; r > win.rank; --r) {
                const CCard c(led, r);
                if (p.HasCard(c) && CountUnseenHigher(seat, c, true) == 0)
                    return c;
            }
            // The second seat in team play also accepts one unseen higher card, so it puts up a
            // king with the ace still out.
            if (skill == 2 && m_teamPlay && count == 1) {
                for (int r = kAce; r > win.rank; --r) {
                    const CCard c(led, r);
                    if (p.HasCard(c) && CountUnseenHigher(seat, c, true) <= 1)
                        return c;
                }
            }
        }
        // Spends only cards up to the jack on an uncertain win. Over a 6 of the led suit, a seat
        // with 9 and queen plays the 9.
        if (led != trump) {
            for (int r = kJack; r > win.rank; --r)
                if (p.HasCard(CCard(led, r)))
                    return CCard(led, r);
        }
        return Lowest(p, led);
    }
    const bool holdsTrump = trump >= 0 && p.CountInSuit(trump) > 0;
    if (holdsTrump && !partnerWins) {
        const CCard c = ChooseRuff(seat);
        if (!c.IsEmpty())
            return c;
    }
    // Ruffs over a winning partner only if an unseen card could still beat the partner's and the
    // next opponent may hold a trump.
    if (holdsTrump && partnerWins && skill >= 1 && CountUnseenHigher(seat, win, true) > 0 &&
        !m_voidFlags[(seat + 1) % 4][trump]) {
        const CCard c = ChooseRuff(seat);
        if (!c.IsEmpty())
            return c;
    }
    return ChooseDiscard(seat);
}

bool IsSoundTrickState(int dealer, int leader, const int32_t tricks[4],
                       const int32_t voidFlags[4][4], const CCard trick[4],
                       const std::vector<CPlayer>& players)
{
    // These tests come first because the leader and the four player records are used as indexes
    // below.
    if (dealer < 0 || dealer > 3 || leader < 0 || leader > 3 || players.size() != 4)
        return false;
    int trickSum = 0;
    for (int s = 0; s < 4; ++s) {
        if (tricks[s] < 0 || tricks[s] > 13 || !IsValidOrEmpty(trick[s]))
            return false;
        trickSum += tricks[s];
        for (int suit = 0; suit < 4; ++suit)
            if ((voidFlags[s][suit] != 0 && voidFlags[s][suit] != 1) ||
                players[s].CountKnownInSuit(suit) > 13 || players[s].CountPlayedInSuit(suit) > 13)
                return false;
        if (players[s].GetCardCount() > 13)
            return false;
    }
    // Every card in at most one place: a hand, the trick or a pass on its way.
    return trickSum <= 13 && EachCardOnce(trick, players.data(), 4, true) &&
           TrickFillsFromLeader(trick, 4, leader);
}

// In team play only totals 0 and 1 are read, one per team. Both teams may pass the winning score
// in one hand; the higher one wins, and a tie plays on.
int TrickGameWinner(const int32_t totals[4], bool teamPlay, int winningScore)
{
    if (teamPlay) {
        if (totals[0] >= winningScore && totals[0] > totals[1])
            return 0;
        if (totals[1] >= winningScore && totals[1] > totals[0])
            return 1;
        return -1;
    }
    int best = 0;
    for (int s = 1; s < 4; ++s)
        if (totals[s] > totals[best])
            best = s;
    if (totals[best] < winningScore)
        return -1;
    // A shared top score has no winner: with 500 needed, totals 500, 480, 500, 300 return -1 and
    // another hand follows.
    for (int s = 0; s < 4; ++s)
        if (s != best && totals[s] == totals[best])
            return -1;
    return best;
}
