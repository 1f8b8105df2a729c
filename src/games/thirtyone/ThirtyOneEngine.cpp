/*
 * Holds the state and rules of a hand of 31: the shared deck is the stock, the inherited card pile
 * is the discard pile with the upcard on top, and each player keeps its own cards. Deal starts a
 * hand locally, while StartHand, SetHand and ShowUpcard build one from cards chosen elsewhere.
 * Turns then move cards between stock, hands and pile. At the end ChargeLosers values the hands
 * and takes lives, and MarkOutPlayers removes the seats that have run out; Save and Load carry the
 * whole state, deck included.
 */
#include "games/thirtyone/ThirtyOneEngine.h"

#include "characters/Characters.h"

CThirtyOneEngine::CThirtyOneEngine(CDeck& deck, CRandom& random) : m_deck(&deck), m_random(&random)
{
}

void CThirtyOneEngine::EnsureDeck()
{
    // Other games prune or change the shared deck; 31 always plays the full 52.
    bool full = m_deck->GetKind() == 0 && m_deck->GetSize() == 52 && m_deck->GetCopies() == 1;
    // Size alone is not enough: 52 cards could include duplicates and gaps, so each card must
    // occur exactly once.
    for (int i = 0; full && i < 52; ++i)
        full = m_deck->GetComposition(CCard::FromIndex(i)) == 1;
    if (!full)
        m_deck->SetKind(0);
}

// Amounts are filled from m_startingAmount, so a new starting amount must be set before this call
// or be followed by ResetAmounts.
void CThirtyOneEngine::SetupPlayers(const SeatRecord seats[4])
{
    m_playerCount = kSeats;
    m_players.assign(kSeats, CPlayer());
    for (int i = 0; i < kSeats; ++i) {
        CPlayer& p = m_players[i];
        m_amountLeft[i] = m_startingAmount;
        m_value[i] = 0;
        m_losers[i] = false;
        p.SetPlayerId(seats[i].playerId);
        p.SetCharacter(seats[i].character);
        // Ids of known characters take name and skill from the character table; any other seat
        // uses the name in its record and keeps the skill a new CPlayer has.
        if (seats[i].playerId < 20 && IsValidCharacter(seats[i].playerId)) {
            p.SetName(g_characters[seats[i].playerId].name);
            p.SetSkill(g_characters[seats[i].playerId].skill);
        } else {
            p.SetName(seats[i].name);
        }
    }
    m_deck->SetKind(0);
}

void CThirtyOneEngine::FreePlayers()
{
    m_players.clear();
    m_playerCount = 0;
}

// Also brings seats that were out back into the game, so it starts a new game with the same
// players.
void CThirtyOneEngine::ResetAmounts()
{
    for (int i = 0; i < m_playerCount; ++i) {
        m_amountLeft[i] = m_startingAmount;
        m_players[i].SetOut(false);
    }
}

// The part common to dealt and received hands: full shuffled deck, empty pile and hands, values
// and loser flags cleared. The amounts are kept, as they run through the whole game.
void CThirtyOneEngine::BeginHand(int dealer)
{
    m_refills = 0;
    EnsureDeck();
    m_deck->Shuffle();
    Clear();
    for (int i = 0; i < kSeats; ++i) {
        m_value[i] = 0;
        m_losers[i] = false;
    }
    for (CPlayer& p : m_players)
        p.ClearCards();
    m_dealer = dealer;
}

void CThirtyOneEngine::Deal(int dealer)
{
    BeginHand(dealer);
    // One card at a time, starting after the dealer: with four seats and dealer 2 the order is 3,
    // 0, 1, 2. Seats that are not active are passed over.
    for (int round = 0; round < 3; ++round)
        for (int i = 1; i <= m_playerCount; ++i) {
            const int seat = (dealer + i) % m_playerCount;
            if (IsActive(seat))
                m_deck->Deal(&m_players[seat], 1);
        }
    const CCard upcard = m_deck->DrawCard();
    for (CPlayer& p : m_players)
        p.NoteCardPlayed(upcard);
    Push(upcard);
    // A seat counts as just out only until the next hand begins, so the score sheet lists it as
    // "Out" for one hand and then drops it.
    for (int i = 0; i < m_playerCount; ++i)
        if (m_amountLeft[i] == kJustOut)
            m_amountLeft[i] = kLongOut;
}

void CThirtyOneEngine::StartHand(int dealer)
{
    BeginHand(dealer);
    for (int i = 0; i < m_playerCount; ++i)
        if (m_amountLeft[i] == kJustOut)
            m_amountLeft[i] = kLongOut;
    // The hands and the upcard come from the coordinator; the stock counts them off so
    // that it empties (and is refilled) when the coordinator's does.
    m_deck->SkipCards(3 * CountActive() + 1);
}

void CThirtyOneEngine::SetHand(int seat, const int flags[52])
{
    if (IsSeat(seat))
        m_players[seat].SetHand(flags);
}

void CThirtyOneEngine::ShowUpcard(CCard card)
{
    if (!card.IsValid())
        return;
    for (CPlayer& p : m_players)
        p.NoteCardPlayed(card);
    Push(card);
}

// Refills as soon as the last card leaves instead of waiting for the next draw, so the next seat
// finds cards in the stock. The upcard goes back too, leaving the pile empty until the drawing
// seat discards.
CCard CThirtyOneEngine::DrawFromStock(int seat)
{
    if (!IsSeat(seat))
        return kEmptyCard;
    CCard card;
    m_deck->DealCards(&m_players[seat], &card, 1);
    if (m_deck->GetRemaining() == 0)
        RefillStock();
    return card;
}

// The counterpart of DrawFromStock for a card already known: the hand gets that card and the stock
// only counts one off, with the same refill at the same moment.
void CThirtyOneEngine::AddDrawnCard(int seat, CCard card)
{
    if (!IsSeat(seat))
        return;
    m_players[seat].AddCard(card);
    m_deck->SkipCards(1);
    if (m_deck->GetRemaining() == 0)
        RefillStock();
}

// The pile can be empty right after a refill, in which case nothing is taken and kEmptyCard comes
// back.
CCard CThirtyOneEngine::TakeUpcard(int seat)
{
    if (!IsSeat(seat) || IsEmpty())
        return kEmptyCard;
    const CCard card = PopTop();
    m_players[seat].AddPickedUpCard(card);
    return card;
}

// Refuses a card the seat does not hold, so a card cannot end up in the pile while still in
// another hand. The other players note the card; the discarding seat already knew it.
bool CThirtyOneEngine::Discard(int seat, CCard card)
{
    if (!IsSeat(seat) || !m_players[seat].HasCard(card))
        return false;
    Push(card);
    m_players[seat].PlayCard(card);
    for (int i = 0; i < m_playerCount; ++i)
        if (i != seat)
            m_players[i].NoteCardPlayed(card);
    return true;
}

// With A, B, C in the pile from bottom to top, C is returned first and A last, so A is the next
// card drawn.
void CThirtyOneEngine::RefillStock()
{
    // The pile goes back top card first, so the stock is drawn from the pile's bottom
    // card up, in the order the cards were discarded.
    while (!IsEmpty())
        m_deck->ReturnToTop(PopTop());
    ++m_refills;
}

// Ranks count from 0 for the two, so adding 2 gives the face value: rank 7, the nine, is worth 9.
// An unknown rank is worth 0.
int CThirtyOneEngine::CardValue(int rank)
{
    if (rank >= kTwo && rank <= kNine)
        return rank + 2;
    if (rank >= kTen && rank <= kKing)
        return 10;
    return rank == kAce ? 11 : 0;
}

// Only cards of one suit add up, and the best suit counts: king and nine of hearts with the four
// of clubs make 19, three kings just 10. Invalid cards are skipped.
int CThirtyOneEngine::ValueOfThree(CCard a, CCard b, CCard c)
{
    int best = 0;
    for (int s = 0; s < 4; ++s) {
        int sum = 0;
        for (const CCard& card : {a, b, c})
            if (card.IsValid() && card.suit == s)
                sum += CardValue(card.rank);
        best = sum > best ? sum : best;
    }
    return best;
}

// Counts whatever the seat holds, so between pickup and discard all four cards can add to a suit.
int CThirtyOneEngine::HandValue(int seat) const
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return 0;
    int best = 0;
    for (int s = 0; s < 4; ++s) {
        int sum = 0;
        for (int r = 0; r < 13; ++r)
            if (p->HasCard(CCard(s, r)))
                sum += CardValue(r);
        best = sum > best ? sum : best;
    }
    return best;
}

// LosesLife and IsSafe compare the stored values, so this must run first; seats that are out keep
// the 0 from BeginHand.
void CThirtyOneEngine::ComputeValues()
{
    for (int i = 0; i < m_playerCount; ++i)
        if (!m_players[i].IsOut())
            m_value[i] = HandValue(i);
}

int CThirtyOneEngine::GetValue(int seat) const
{
    return IsOutSeat(seat) ? 0 : m_value[seat];
}

bool CThirtyOneEngine::HasAceKingTen(int seat) const
{
    const CPlayer* p = GetPlayer(seat);
    if (!p)
        return false;
    for (int s = 0; s < 4; ++s)
        if (p->HasCard(CCard(s, kAce)) && p->HasCard(CCard(s, kKing)) && p->HasCard(CCard(s, kTen)))
            return true;
    return false;
}

// Returns the lowest-numbered seat with a qualifying 31. Option 1 accepts any 31, other options
// need ace, king and ten in one suit. *seat is written only on success.
bool CThirtyOneEngine::FindBlitz(int blitzOption, int* seat) const
{
    for (int i = 0; i < m_playerCount; ++i) {
        if (m_players[i].IsOut() || HandValue(i) != 31)
            continue;
        if (blitzOption == 1 || HasAceKingTen(i)) {
            if (seat)
                *seat = i;
            return true;
        }
    }
    return false;
}

// Negative means x ranks higher, positive y, 0 a tie. From the ace down, the first rank that only
// one of them holds decides; suits and pairs are ignored. K K 5 against K 5 2 is equal at king and
// five, then the two decides for y. A seat that is out loses to one that is in.
int CThirtyOneEngine::CompareHighCards(int x, int y) const
{
    const bool xOut = IsOutSeat(x);
    const bool yOut = IsOutSeat(y);
    if (xOut != yOut)
        return xOut ? 1 : -1;
    if (xOut)
        return 0;
    for (int r = kAce; r >= kTwo; --r) {
        const bool hx = m_players[x].CountOfRank(r) > 0;
        const bool hy = m_players[y].CountOfRank(r) > 0;
        if (hx != hy)
            return hx ? -1 : 1;
    }
    return 0;
}

// Works out which active seats tie on high cards, and spares all of them when at least one of
// those tied is on its last life. It compares ranks alone and does not look at the hand values.
bool CThirtyOneEngine::IsTieSaved(int seat) const
{
    int s[kSeats];
    bool in[kSeats] = {};
    int n = 0;
    for (int i = 0; i < m_playerCount; ++i)
        if (IsActive(i))
            s[n++] = i;
    if (n < 2)
        return false;
    const int active = n;
    for (int i = 0; i < active; ++i)
        in[i] = true;
    // Knock-out in the fixed order: each seat still in meets the later ones still in
    // until it is removed itself.
    for (int a = 0; a < active; ++a) {
        // in[a] is tested again at each step because seat a may itself be knocked out midway; it
        // must not remove others after that.
        for (int b = a + 1; in[a] && b < active; ++b) {
            if (!in[b])
                continue;
            const int c = CompareHighCards(s[a], s[b]);
            if (c < 0) {
                in[b] = false;
                --n;
            } else if (c > 0) {
                in[a] = false;
                --n;
            }
        }
    }
    // A single survivor means high cards separated the seats, so there is no tie to spare.
    if (n <= 1)
        return false;
    bool lastLife = false;
    bool seatIn = false;
    for (int i = 0; i < active; ++i)
        if (in[i]) {
            // An amount of 0 is still in the game; it is the next charge that puts the seat out.
            lastLife = lastLife || m_amountLeft[s[i]] == 0;
            seatIn = seatIn || s[i] == seat;
        }
    return lastLife && seatIn;
}

// A seat keeps its life if the tie rule spares it or it has the highest value. When every hand is
// equal all are highest, so nobody loses and the hand is a draw.
bool CThirtyOneEngine::IsSafe(int seat) const
{
    if (IsOutSeat(seat))
        return false;
    if (IsTieSaved(seat))
        return true;
    int highest = 0;
    for (int i = 0; i < m_playerCount; ++i)
        if (!m_players[i].IsOut() && m_value[i] > highest)
            highest = m_value[i];
    return m_value[seat] == highest;
}

// After a knock the lowest seats lose: with 24, 19, 19 and 28 both 19s are charged. On a blitz
// without a knock everyone loses who is not spared by IsSafe, so 31, 28 and 19 cost the 28 a life
// as well.
bool CThirtyOneEngine::LosesLife(int seat, int blitzOption, bool knocked) const
{
    if (IsOutSeat(seat) || IsSafe(seat))
        return false;
    int lowest = 31;
    for (int i = 0; i < m_playerCount; ++i)
        if (!m_players[i].IsOut() && m_value[i] < lowest)
            lowest = m_value[i];
    int blitzSeat = -1;
    if (knocked || !FindBlitz(blitzOption, &blitzSeat))
        return m_value[seat] == lowest;
    return seat != blitzSeat || m_value[seat] == lowest;
}

void CThirtyOneEngine::ChargeLosers(int blitzOption, bool knocked)
{
    // Must come first: the comparisons below would otherwise use the zeros left by BeginHand.
    ComputeValues();
    for (int i = 0; i < kSeats; ++i) {
        m_losers[i] = IsActive(i) && LosesLife(i, blitzOption, knocked);
        if (m_losers[i])
            --m_amountLeft[i];
    }
}

bool CThirtyOneEngine::AnyLoser() const
{
    for (bool loser : m_losers)
        if (loser)
            return true;
    return false;
}

// Separate from ChargeLosers so the charged state can be shown while the seats still count as in.
void CThirtyOneEngine::MarkOutPlayers()
{
    for (int i = 0; i < m_playerCount; ++i)
        if (m_amountLeft[i] == kJustOut)
            m_players[i].SetOut(true);
}

int CThirtyOneEngine::CountActive() const
{
    int n = 0;
    for (int i = 0; i < m_playerCount; ++i)
        n += IsActive(i);
    return n;
}

// Returns the given seat itself when no other is in, so callers get a usable seat in any case. The
// double modulo keeps the index in range for a negative start: -1 leads to seat 0 first.
int CThirtyOneEngine::NextActiveSeat(int seat) const
{
    for (int step = 1; step <= m_playerCount; ++step) {
        const int next = ((seat + step) % m_playerCount + m_playerCount) % m_playerCount;
        if (next != seat && !m_players[next].IsOut())
            return next;
    }
    return seat;
}

// Load reads in exactly this order, so the two must change together. Four player records are
// written even when fewer are set up, blank ones filling the gap. The loser flags are not written.
void CThirtyOneEngine::Save(CBlockWriter& out) const
{
    CCardPile::Save(out);
    out.PutInt32(m_dealer);
    out.PutInt32(m_reserved);
    out.PutInt32(m_playerCount);
    for (int v : m_value)
        out.PutInt32(v);
    for (int a : m_amountLeft)
        out.PutInt32(a);
    out.PutInt32(m_startingAmount);
    for (int i = 0; i < kSeats; ++i)
        (i < m_playerCount ? m_players[i] : CPlayer()).Save(out);
    out.PutInt32(m_refills);
    m_deck->Save(out);
}

bool CThirtyOneEngine::Load(CBlockReader& in)
{
    // Everything is read into a temporary engine and a local deck, so a failed load leaves this
    // engine and the shared deck as they were.
    CThirtyOneEngine t(*m_deck, *m_random);
    if (!t.CCardPile::Load(in))
        return false;
    t.m_dealer = in.Int32();
    t.m_reserved = in.Int32();
    t.m_playerCount = in.Int32();
    for (int& v : t.m_value)
        v = in.Int32();
    for (int& a : t.m_amountLeft)
        a = in.Int32();
    t.m_startingAmount = in.Int32();
    if (!in.Ok() || !in.Check(t.m_playerCount == kSeats && t.m_dealer >= 0 && t.m_dealer < 4))
        return false;
    // The starting amount is a rules value: out of range it reads as the default.
    if (t.m_startingAmount < 1 || t.m_startingAmount > kMaxAmount)
        t.m_startingAmount = 3;
    t.m_players.assign(kSeats, CPlayer());
    for (CPlayer& p : t.m_players)
        if (!p.Load(in))
            return false;
    t.m_refills = in.Int32();
    CDeck deck(m_deck->Random()); // the 52-card kind, whatever the shared deck holds now
    if (!in.Ok() || !deck.Load(in))
        return false;

    bool ok = t.m_refills >= 0 && t.m_refills <= kMaxAmount && deck.GetCopies() == 1 &&
              deck.GetSize() == 52;
    for (int i = 0; ok && i < 52; ++i)
        ok = deck.GetComposition(CCard::FromIndex(i)) == 1;
    // From here the cards are tallied over hands, stock and pile; each of the 52 must turn up
    // exactly once, and at most one seat may be in the middle of its turn with four cards.
    int fourCards = 0;
    int seen[52] = {};
    int inStock[52] = {};
    for (int i = 0; ok && i < kSeats; ++i) {
        const CPlayer& p = t.m_players[i];
        const int amount = t.m_amountLeft[i];
        ok = t.m_value[i] >= 0 && t.m_value[i] <= 31 && p.GetSkill() >= 0 && p.GetSkill() <= 2 &&
             p.GetCharacter() >= -1 && p.GetCharacter() < kCharacterCount &&
             (amount == kLongOut || amount == kJustOut ||
              (amount >= 0 && amount <= t.m_startingAmount));
        // An out seat holds nothing; a seat in the game three cards, or four while it
        // is between its pickup and its discard (at the end of a hand one may just have
        // lost its last life).
        if (p.IsOut())
            ok = ok && amount < 0 && p.GetCardCount() == 0;
        else
            ok = ok && amount != kLongOut && (p.GetCardCount() == 3 || p.GetCardCount() == 4);
        fourCards += p.GetCardCount() == 4;
        for (int c = 0; c < 52; ++c)
            seen[c] += p.HasCard(CCard::FromIndex(c));
    }
    ok = ok && fourCards <= 1;
    for (int s = deck.GetNext(); ok && s < deck.GetNext() + deck.GetRemaining(); ++s) {
        const CCard c = deck.GetOrderSlot(s);
        ++seen[c.Index()];
        ++inStock[c.Index()];
    }
    for (int i = 0; ok && i < t.GetCount(); ++i)
        ++seen[t.GetAt(i).Index()];
    // Also checks the deck's own in-stock counts against the cards actually found in its undealt
    // slots, since the two are stored separately.
    for (int c = 0; ok && c < 52; ++c)
        ok = seen[c] == 1 && inStock[c] == deck.GetInStock(CCard::FromIndex(c));
    if (!in.Check(ok))
        return false;

    // Only the pile part is assigned through the base class, then the fields one by one. The deck
    // is copied into the shared object last, so m_deck keeps pointing at the one other users hold.
    static_cast<CCardPile&>(*this) = static_cast<const CCardPile&>(t);
    m_dealer = t.m_dealer;
    m_reserved = t.m_reserved;
    m_playerCount = t.m_playerCount;
    for (int i = 0; i < kSeats; ++i) {
        m_value[i] = t.m_value[i];
        m_amountLeft[i] = t.m_amountLeft[i];
        m_losers[i] = false;
    }
    m_startingAmount = t.m_startingAmount;
    m_players = std::move(t.m_players);
    m_refills = t.m_refills;
    *m_deck = deck;
    return true;
}
