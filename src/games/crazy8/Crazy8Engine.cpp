/*
 * Holds the state of a game: the hands, the discard pile, the suit to follow, the lack marks, the
 * direction and the scores, with the stock in a deck shared with other games. A hand starts in one
 * of two ways. Deal shuffles and hands out real cards; DealUnseen only moves the deck on, and the
 * cards are then supplied through SetHand, SetStarter, AddDrawnCard and PlayToPile. ScoreHand
 * closes the hand, and Save and Load carry the whole state, deck included, in one fixed order.
 */
#include "games/crazy8/Crazy8Engine.h"

#include "characters/Characters.h"

namespace {

constexpr int kCardsPerSeatTwo = 7;
constexpr int kCardsPerSeat = 5;
// Totals, hand scores and held points of a sound file stay far below this.
constexpr int kMaxScore = 1000000;

bool IsSuit(int suit)
{
    return suit >= 0 && suit < 4;
}

} // namespace

CCrazy8Engine::CCrazy8Engine(CDeck& deck, CRandom& random) : m_deck(&deck), m_random(&random)
{
}

void CCrazy8Engine::EnsureDeck()
{
    // Other games prune or change the shared deck; this one always plays the full 52.
    if (m_deck->GetKind() != 0 || m_deck->GetSize() != 52 || m_deck->GetCopies() != 1)
        m_deck->SetKind(0);
    // A deck can have 52 cards and still hold a duplicate in place of another card, so each card
    // is checked on its own.
    for (int i = 0; i < 52; ++i)
        if (m_deck->GetComposition(CCard::FromIndex(i)) != 1) {
            m_deck->SetKind(0);
            break;
        }
}

// The count is read from the last seat down, and seats 0 and 1 are taken as filled. A filled seat
// 3 gives four players whatever seat 2 holds.
void CCrazy8Engine::SetupPlayers(const SeatRecord seats[4])
{
    m_playerCount = seats[3].playerId != -1 ? 4 : seats[2].playerId != -1 ? 3 : 2;
    m_players.assign(m_playerCount, CPlayer());
    for (int i = 0; i < m_playerCount; ++i) {
        CPlayer& p = m_players[i];
        p.SetPlayerId(seats[i].playerId);
        p.SetCharacter(seats[i].character);
        // A built-in character takes its name and skill from the character table; any other player
        // keeps the name in the seat record and the default skill.
        if (seats[i].playerId < 20 && IsValidCharacter(seats[i].playerId)) {
            p.SetName(g_characters[seats[i].playerId].name);
            p.SetSkill(g_characters[seats[i].playerId].skill);
        } else {
            p.SetName(seats[i].name);
        }
        m_totals[i] = 0;
        m_handScores[i] = 0;
        m_heldPoints[i] = 0;
    }
    m_deck->SetKind(0);
}

// With the count at 0, Deal returns -1, NextPlayer returns 0 and ScoreHand does nothing.
void CCrazy8Engine::FreePlayers()
{
    m_players.clear();
    m_playerCount = 0;
}

void CCrazy8Engine::ResetTotals()
{
    for (int& t : m_totals)
        t = 0;
}

// Totals survive, as they belong to the match. The direction goes back to forward, so a King from
// the last hand has no effect on the next.
void CCrazy8Engine::ClearHandState()
{
    for (int i = 0; i < kMaxPlayers; ++i) {
        for (int s = 0; s < 4; ++s)
            m_lackSuit[i][s] = 0;
        m_handScores[i] = 0;
    }
    for (CPlayer& p : m_players)
        p.ClearCards();
    m_reversed = 0;
    m_discardPile.Clear();
}

// Returns the suit of the starter, or -1 when no players are set up. The hands are cleared after
// the shuffle and before the first card is dealt.
int CCrazy8Engine::Deal(int dealer)
{
    EnsureDeck();
    m_deck->Shuffle();
    ClearHandState();
    const int n = m_playerCount;
    if (n == 0)
        return -1;
    const int k = n == 2 ? kCardsPerSeatTwo : kCardsPerSeat;
    for (int round = 0; round < k; ++round)
        for (int i = 1; i <= n; ++i)
            m_deck->Deal(&m_players[((dealer + i) % n + n) % n], 1);

    CCard starter = m_deck->DrawCard();
    // An eight cannot start the pile; it goes back into the stock at a random place and another
    // card is drawn.
    while (starter.IsValid() && starter.rank == kEightRank) {
        m_deck->InsertAtRandom(starter);
        starter = m_deck->DrawCard();
    }
    for (int i = 0; i < n; ++i) {
        m_players[i].NoteCardPlayed(starter);
        m_heldPoints[i] = 0;
    }
    m_discardPile.Push(starter);
    m_currentSuit = starter.suit;
    return starter.suit;
}

// Keeps the stock count right without knowing the cards: two players skip 14 cards and four skip
// 20, and SetStarter skips one more. The hands are cleared here, so SetHand has to come
// afterwards.
void CCrazy8Engine::DealUnseen(int dealer)
{
    (void)dealer;
    EnsureDeck();
    m_deck->Shuffle();
    const int k = m_playerCount == 2 ? kCardsPerSeatTwo : kCardsPerSeat;
    m_deck->SkipCards(m_playerCount * k);
    ClearHandState();
}

void CCrazy8Engine::SetHand(int seat, const int flags[52])
{
    if (IsSeat(seat))
        m_players[seat].SetHand(flags);
}

void CCrazy8Engine::SetStarter(CCard card)
{
    for (int i = 0; i < m_playerCount; ++i) {
        m_players[i].NoteCardPlayed(card);
        m_heldPoints[i] = 0;
    }
    m_discardPile.Push(card);
    m_currentSuit = card.suit;
    m_deck->SkipCards(1);
}

void CCrazy8Engine::SetCurrentSuit(int suit)
{
    if (IsSuit(suit))
        m_currentSuit = suit;
}

// The suit tested is m_currentSuit and not that of the top card, because after an eight the two
// can differ.
bool CCrazy8Engine::IsPlayable(CCard card) const
{
    if (!card.IsValid())
        return false;
    const CCard top = GetTopCard();
    return card.suit == m_currentSuit || (top.IsValid() && card.rank == top.rank) ||
           card.rank == kEightRank;
}

// Asks the same three questions as IsPlayable, but of the whole hand by counts. The two must
// change together, or a seat could be sent to play with no card that passes.
bool CCrazy8Engine::CanPlay(int seat) const
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return false;
    const CCard top = GetTopCard();
    return (IsSuit(m_currentSuit) && p->CountInSuit(m_currentSuit) > 0) ||
           (top.IsValid() && p->CountOfRank(top.rank) > 0) || p->CountOfRank(kEightRank) > 0;
}

int CCrazy8Engine::NextPlayer(int seat) const
{
    if (m_playerCount <= 0)
        return 0;
    if (!m_reversed)
        return (seat + 1) % m_playerCount;
    // Going backwards, seat 0 is followed by the last seat, 3 in a game of four.
    return seat - 1 < 0 ? m_playerCount - 1 : seat - 1;
}

bool CCrazy8Engine::IsLacking(int seat, int suit) const
{
    return IsSeat(seat) && IsSuit(suit) && m_lackSuit[seat][suit] != 0;
}

// Rewrites all four marks of the seat, so only the suit of its latest draw is remembered. The
// marks are set even if no card comes; callers test the returned card to learn that the stock is
// empty.
CCard CCrazy8Engine::DrawCard(int seat)
{
    if (!IsSeat(seat))
        return kEmptyCard;
    // Only a real suit to follow is remembered; before the first deal there is none.
    for (int s = 0; s < 4; ++s)
        m_lackSuit[seat][s] = s == m_currentSuit ? 1 : 0;
    CCard card;
    m_deck->DealCards(&m_players[seat], &card, 1);
    return card;
}

void CCrazy8Engine::AddDrawnCard(int seat, CCard card)
{
    if (!IsSeat(seat))
        return;
    m_players[seat].AddCard(card);
    m_deck->SkipCards(1);
}

// For a card played outside ComputerPlay, which has already set the suit and told the players by
// itself. After an eight the suit is the card's own until SetCurrentSuit gives the named one.
void CCrazy8Engine::PlayToPile(CCard card)
{
    if (!card.IsValid())
        return;
    m_discardPile.Push(card);
    m_currentSuit = card.suit;
    for (CPlayer& p : m_players)
        p.NoteCardPlayed(card);
}

// A Two, Jack or King costs 25 only while its rule is on, and the King also needs more than two
// players, the same condition ChooseBasic uses before it favours one.
int CCrazy8Engine::CardPoints(int rank) const
{
    switch (rank) {
    case kTwo:
        return m_drawTwo ? 25 : 2;
    case kThree:
    case kFour:
    case kFive:
    case kSix:
    case kSeven:
        return rank + 2;
    case kEight:
        return 50;
    case kNine:
        return 9;
    case kTen:
        return 10;
    case kJack:
        return m_skipNext ? 25 : 10;
    case kQueen:
        return 10;
    case kKing:
        return m_changeDirections && m_playerCount != 2 ? 25 : 10;
    case kAce:
        return 1;
    default:
        return 0;
    }
}

// Adds to the totals, so it must run once per hand. The lowest held points win, and seats that tie
// for lowest split the gain.
void CCrazy8Engine::ScoreHand()
{
    const int n = m_playerCount;
    for (int i = 0; i < n; ++i) {
        int held = 0;
        for (int c = 0; c < 52; ++c)
            if (m_players[i].HasCard(CCard::FromIndex(c)))
                held += CardPoints(c % 13);
        m_heldPoints[i] = held;
    }
    int lowest = 30000;
    bool winner[kMaxPlayers] = {};
    int winners = 0;
    int sum = 0;
    for (int i = 0; i < n; ++i) {
        sum += m_heldPoints[i];
        if (m_heldPoints[i] < lowest) {
            for (bool& w : winner)
                w = false;
            winner[i] = true;
            winners = 1;
            lowest = m_heldPoints[i];
        } else if (m_heldPoints[i] == lowest) {
            winner[i] = true;
            ++winners;
        }
    }
    // If all seats tie nobody scores, and the hand scores stay at the 0 set when the hand was
    // cleared.
    if (winners == 0 || winners == n)
        return;
    // The losers' points less one winner's own, divided by the number of winners. Held points of
    // 10, 10, 40 and 25 sum to 85, so each winner gets (85 - 3 * 10) / 2 = 27, rounded down. A
    // loser always holds more than the lowest, so the share is never negative.
    const int share = (sum - (winners + 1) * lowest) / winners;
    for (int i = 0; i < n; ++i)
        if (winner[i]) {
            m_totals[i] += share;
            m_handScores[i] = share;
        }
}

// Load reads these fields back in exactly this order. The lack marks are written for all
// kMaxPlayers seats, the scores only for the seats in play.
void CCrazy8Engine::Save(CBlockWriter& out) const
{
    const int n = m_playerCount;
    out.PutInt32(n);
    for (int i = 0; i < n; ++i)
        m_players[i].Save(out);
    for (int i = 0; i < kMaxPlayers; ++i)
        for (int s = 0; s < 4; ++s)
            out.PutInt32(m_lackSuit[i][s]);
    for (int i = 0; i < n; ++i)
        out.PutInt32(m_totals[i]);
    for (int i = 0; i < n; ++i)
        out.PutInt32(m_handScores[i]);
    for (int i = 0; i < n; ++i)
        out.PutInt32(m_heldPoints[i]);
    m_discardPile.Save(out);
    out.PutInt32(m_currentSuit);
    out.PutInt32(m_drawTwo);
    out.PutInt32(m_skipNext);
    out.PutInt32(m_changeDirections);
    out.PutInt32(m_onlyDrawOne);
    out.PutInt32(m_reversed);
    m_deck->Save(out);
}

// Everything is read into a temporary engine and a separate deck, and copied over only after the
// last check. A false return therefore leaves this engine and the shared deck as they were.
bool CCrazy8Engine::Load(CBlockReader& in)
{
    const int n = in.Int32();
    if (!in.Ok() || !in.Check(n >= 2 && n <= kMaxPlayers))
        return false;

    CCrazy8Engine t(*m_deck, *m_random);
    t.m_playerCount = n;
    t.m_players.assign(n, CPlayer());
    for (CPlayer& p : t.m_players)
        if (!p.Load(in))
            return false;
    bool ok = true;
    for (int i = 0; i < kMaxPlayers; ++i)
        for (int s = 0; s < 4; ++s) {
            t.m_lackSuit[i][s] = in.Int32();
            ok = ok && (t.m_lackSuit[i][s] == 0 || t.m_lackSuit[i][s] == 1);
        }
    // Totals, hand scores, then held points, in the order Save wrote them.
    for (int* values : {t.m_totals, t.m_handScores, t.m_heldPoints})
        for (int i = 0; i < n; ++i) {
            values[i] = in.Int32();
            ok = ok && values[i] >= 0 && values[i] <= kMaxScore;
        }
    if (!in.Ok() || !in.Check(ok) || !t.m_discardPile.Load(in))
        return false;
    t.m_currentSuit = in.Int32();
    // The rule flags are stored as 0 or 1; anything else reads as on.
    t.m_drawTwo = in.Int32() != 0;
    t.m_skipNext = in.Int32() != 0;
    t.m_changeDirections = in.Int32() != 0;
    t.m_onlyDrawOne = in.Int32() != 0;
    t.m_reversed = in.Int32() != 0;
    // -1 is accepted as "no suit to follow yet".
    if (!in.Ok() || !in.Check(t.m_currentSuit >= -1 && t.m_currentSuit < 4))
        return false;

    CDeck deck(m_deck->Random()); // the 52-card kind, whatever the shared deck holds now
    if (!deck.Load(in))
        return false;
    ok = deck.GetCopies() == 1 && deck.GetSize() == 52 && !t.m_discardPile.IsEmpty();
    for (int i = 0; ok && i < 52; ++i)
        ok = deck.GetComposition(CCard::FromIndex(i)) == 1;

    // Every card exactly once across the hands, the stock and the pile.
    int seen[52] = {};
    int inStock[52] = {};
    for (int i = 0; ok && i < n; ++i) {
        const CPlayer& p = t.m_players[i];
        ok = p.GetSkill() >= 0 && p.GetSkill() <= 2 && p.GetCharacter() >= -1 &&
             p.GetCharacter() < kCharacterCount;
        for (int c = 0; c < 52; ++c)
            if (p.HasCard(CCard::FromIndex(c)))
                ++seen[c];
    }
    for (int s = deck.GetNext(); ok && s < deck.GetNext() + deck.GetRemaining(); ++s) {
        const CCard c = deck.GetOrderSlot(s);
        ok = c.IsValid();
        if (ok) {
            ++seen[c.Index()];
            ++inStock[c.Index()];
        }
    }
    for (int i = 0; ok && i < t.m_discardPile.GetCount(); ++i)
        ++seen[t.m_discardPile.GetAt(i).Index()];
    // Two players with 7 cards each, one card on the pile and 37 in stock account for all 52. A
    // missing or doubled card fails, as does a stock order that disagrees with the deck's own
    // record of what is in stock.
    for (int c = 0; ok && c < 52; ++c)
        ok = seen[c] == 1 && inStock[c] == deck.GetInStock(CCard::FromIndex(c));
    if (!in.Check(ok))
        return false;

    // Commit.
    m_playerCount = t.m_playerCount;
    m_players = std::move(t.m_players);
    for (int i = 0; i < kMaxPlayers; ++i) {
        for (int s = 0; s < 4; ++s)
            m_lackSuit[i][s] = t.m_lackSuit[i][s];
        // Only the first n seats were read, so the rest are set to 0 and keep no scores from an
        // earlier game.
        m_totals[i] = i < n ? t.m_totals[i] : 0;
        m_handScores[i] = i < n ? t.m_handScores[i] : 0;
        m_heldPoints[i] = i < n ? t.m_heldPoints[i] : 0;
    }
    m_discardPile = t.m_discardPile;
    m_currentSuit = t.m_currentSuit;
    m_drawTwo = t.m_drawTwo;
    m_skipNext = t.m_skipNext;
    m_changeDirections = t.m_changeDirections;
    m_onlyDrawOne = t.m_onlyDrawOne;
    m_reversed = t.m_reversed;
    *m_deck = deck;
    return true;
}
