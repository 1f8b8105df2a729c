/*
 * Keeps the state of one Oh Hell game: it deals, records bids and plays, finds trick winners, adds
 * up scores and saves or restores it all. A hand runs through Deal, a SetBid per seat, then for
 * each trick NewTrick, four PlayCard calls and TrickWinner, and at the end ScoreHand. The caller
 * has to keep that order. Trick questions read m_trick together with m_leader and m_trump, where
 * -1 means no trump. Load replaces the state only after Validate accepts the new one.
 */
#include "games/ohhell/OhHellEngine.h"

#include <initializer_list>

#include "games/common/TrickTable.h"

// The deck and generator are borrowed and must outlive the engine. Holding pointers rather than
// references keeps the class assignable, which Load relies on.
COhHellEngine::COhHellEngine(CDeck& deck, CRandom& random) : m_deck(&deck), m_random(&random)
{
}

void COhHellEngine::SetupPlayers(const SeatInfo seats[kOhHellSeats])
{
    for (int seat = 0; seat < kOhHellSeats; ++seat) {
        // Only a seat below the human ids is a computer; its character names it.
        m_players[seat] = CPlayer();
        SeatFromRecord(m_players[seat], seats[seat],
                       seats[seat].playerId < 20 ? seats[seat].character : -1);
        m_totals[seat] = 0;
        m_handScores[seat] = 0;
        m_tricks[seat] = 0;
        m_bids[seat] = -1;
        m_trick[seat] = kEmptyCard;
    }
    m_playerCount = kOhHellSeats;
    m_cardsPerHand = 0;
    m_firstHand = 1;
}

// Raising m_firstHand again makes the next ClearHand use n itself instead of stepping on from it.
void COhHellEngine::SetStartingCards(int n)
{
    m_firstHand = 1;
    m_startingCards = n;
    m_cardsPerHand = n;
}

void COhHellEngine::SetRules(const COhHellRules& rules)
{
    COhHellRules r = rules;
    r.Normalise();
    SetStartingCards(r.startingCards);
    SetEndingCards(r.endingCards);
    SetZeroOptions(r.zeroOptions);
}

COhHellRules COhHellEngine::GetRules() const
{
    return COhHellRules{m_startingCards, m_endingCards, m_zeroOptions};
}

// Seats and rules stay; what is left of the last hand goes at the next ClearHand.
void COhHellEngine::ResetGame()
{
    m_firstHand = 1;
    for (int32_t& t : m_totals)
        t = 0;
    m_cardsPerHand = m_startingCards;
}

void COhHellEngine::FreePlayers()
{
    for (CPlayer& p : m_players)
        p = CPlayer();
    m_playerCount = 0;
}

// Steps the hand size as well as clearing, so it may run only once per hand, and Deal already
// calls it. With sizes 1 to 13 the first call gives 1, the second 2; an extra call would skip a
// size.
void COhHellEngine::ClearHand(int dealer)
{
    for (int32_t& b : m_bids)
        b = -1;
    m_cardsPerHand =
        OhHellNextHandSize(m_cardsPerHand, m_startingCards, m_endingCards, m_firstHand != 0);
    m_firstHand = 0;
    for (int seat = 0; seat < kOhHellSeats; ++seat) {
        for (int32_t& v : m_void[seat])
            v = 0;
        m_trick[seat] = kEmptyCard;
        m_handScores[seat] = 0;
        m_tricks[seat] = 0;
        m_players[seat].ClearCards();
    }
    m_dealer = ValidSeat(dealer) ? dealer : 0;
}

CCard COhHellEngine::Deal(int dealer)
{
    // The shared deck may have been left as another game's; Oh Hell always uses all 52.
    m_deck->SetRandom(*m_random);
    if (m_deck->GetKind() != 0)
        m_deck->SetKind(0);
    m_deck->Shuffle();
    // Has to come before the dealing loop, which reads the hand size and dealer set here and needs
    // empty hands.
    ClearHand(dealer);
    for (int round = 0; round < m_cardsPerHand; ++round)
        for (int i = 1; i <= kOhHellSeats; ++i)
            m_deck->Deal(&m_players[(m_dealer + i) % kOhHellSeats], 1);
    // At 13 cards all 52 are dealt; at 12 the hands take 48 and the 49th is turned up.
    if (OhHellIsNoTrumpHand(m_cardsPerHand)) {
        m_trump = -1;
        m_turned = kEmptyCard;
    } else {
        m_turned = m_deck->DrawCard();
        m_trump = m_turned.IsValid() ? m_turned.suit : -1;
    }
    return m_turned;
}

void COhHellEngine::SetHand(int seat, const int flags[52])
{
    if (ValidSeat(seat))
        m_players[seat].SetHand(flags);
}

void COhHellEngine::SetBid(int seat, int bid)
{
    if (ValidSeat(seat))
        m_bids[seat] = bid;
}

// Must run before the lead, since LedSuit looks for the led card at m_leader. Voids are kept, as
// they hold for the whole hand.
void COhHellEngine::NewTrick(int leader)
{
    for (CCard& c : m_trick)
        c = kEmptyCard;
    m_leader = ValidSeat(leader) ? leader : 0;
}

int COhHellEngine::LedSuit() const
{
    return m_trick[m_leader].IsValid() ? m_trick[m_leader].suit : -1;
}

int COhHellEngine::CardsOnTrick() const
{
    return CountOnTrick(m_trick, kOhHellSeats);
}

bool COhHellEngine::IsLegalPlay(int seat, CCard card) const
{
    if (!ValidSeat(seat) || !card.IsValid() || !m_players[seat].HasCard(card))
        return false;
    const int led = LedSuit();
    // The leader may play any held card, trumps included; the others are bound only once a suit is
    // led.
    if (seat == m_leader || led < 0)
        return true;
    return card.suit == led || m_players[seat].CountInSuit(led) == 0;
}

// Only the seat and card are tested here; whether the play is legal is asked beforehand through
// IsLegalPlay, as PlayChecked does.
void COhHellEngine::PlayCard(int seat, CCard card)
{
    if (!ValidSeat(seat) || !card.IsValid())
        return;
    PlayToTrick(m_trick, m_void, m_players.data(), kOhHellSeats, m_leader, seat, card);
}

int COhHellEngine::WinningSeat() const
{
    return TrickWinningSeat(m_trick, kOhHellSeats, m_leader, m_trump);
}

CCard COhHellEngine::WinningCard() const
{
    const int seat = WinningSeat();
    return seat >= 0 ? m_trick[seat] : kEmptyCard;
}

// Counts the trick on each call, so call it once per full trick. The cards stay on the table until
// NewTrick.
int COhHellEngine::TrickWinner()
{
    const int winner = WinningSeat();
    if (winner >= 0)
        ++m_tricks[winner];
    return winner;
}

// Positive when b beats a, negative when a beats b. Trump comes first, then the led suit, then
// rank: a Two of trumps as b against the led Ace gives 1, and a Nine against a Six of the same
// suit gives 3.
int COhHellEngine::CardBeats(CCard a, CCard b) const
{
    if (m_trump >= 0) {
        if (b.suit == m_trump && a.suit != m_trump)
            return 1;
        if (a.suit == m_trump && b.suit != m_trump)
            return -1;
    }
    const int led = LedSuit();
    if (b.suit == led && a.suit != led)
        return 1;
    if (a.suit == led && b.suit != led)
        return -1;
    return b.rank - a.rank;
}

bool COhHellEngine::GetVoid(int seat, int suit) const
{
    return ValidSeat(seat) && suit >= 0 && suit < 4 && m_void[seat][suit] != 0;
}

// Adds to the totals, so a second call for the same hand would count it twice. A bid of 3 made
// scores 13; a zero bid made at 7 cards scores 10, or 12 with the zero option on.
void COhHellEngine::ScoreHand()
{
    for (int seat = 0; seat < kOhHellSeats; ++seat) {
        m_handScores[seat] =
            OhHellHandScore(m_bids[seat], m_tricks[seat], m_cardsPerHand, m_zeroOptions);
        m_totals[seat] += m_handScores[seat];
    }
}

void COhHellEngine::GetScores(int32_t handScores[kOhHellSeats], int32_t totals[kOhHellSeats]) const
{
    for (int seat = 0; seat < kOhHellSeats; ++seat) {
        handScores[seat] = m_handScores[seat];
        totals[seat] = m_totals[seat];
    }
}

void COhHellEngine::Save(CBlockWriter& out) const
{
    out.PutInt32(m_dealer);
    out.PutInt32(m_leader);
    out.PutInt32(m_playerCount);
    out.PutInt32(m_cardsPerHand);
    for (const int32_t* row : {m_bids, m_totals, m_handScores, m_tricks})
        for (int seat = 0; seat < kOhHellSeats; ++seat)
            out.PutInt32(row[seat]);
    SaveSeatTable(out, m_void, m_trick, m_players.data(), kOhHellSeats);
    out.PutInt32(m_reserved);
    out.PutInt32(m_trump);
    out.PutCard(m_turned);
    out.PutInt32(m_startingCards);
    out.PutInt32(m_endingCards);
    out.PutInt32(m_zeroOptions);
    out.PutInt32(m_firstHand);
}

bool COhHellEngine::Load(CBlockReader& in)
{
    // The scratch engine shares this one's deck and generator, so the final assignment leaves both
    // pointers as they were.
    COhHellEngine e(*m_deck, *m_random);
    e.m_dealer = in.Int32();
    e.m_leader = in.Int32();
    e.m_playerCount = in.Int32();
    e.m_cardsPerHand = in.Int32();
    for (int32_t* row : {e.m_bids, e.m_totals, e.m_handScores, e.m_tricks})
        for (int seat = 0; seat < kOhHellSeats; ++seat)
            row[seat] = in.Int32();
    if (!LoadSeatTable(in, e.m_void, e.m_trick, e.m_players.data(), kOhHellSeats))
        return false;
    e.m_reserved = in.Int32();
    e.m_trump = in.Int32();
    e.m_turned = in.Card();
    e.m_startingCards = in.Int32();
    e.m_endingCards = in.Int32();
    e.m_zeroOptions = in.Int32();
    e.m_firstHand = in.Int32();
    if (!in.Ok())
        return false;
    // Rule values are normalised as they are wherever else they are read; the state of
    // the hand must be sound as it stands.
    COhHellRules rules = e.GetRules();
    // Needed before Validate, which holds the hand size against these two: a stored ending size of
    // 20 has become 13 by then.
    rules.Normalise();
    e.m_startingCards = rules.startingCards;
    e.m_endingCards = rules.endingCards;
    e.m_zeroOptions = rules.zeroOptions;
    if (!e.Validate()) {
        in.Fail();
        return false;
    }
    *this = e;
    return true;
}

bool COhHellEngine::Validate() const
{
    const int n = m_cardsPerHand;
    if (!ValidSeat(m_dealer) || !ValidSeat(m_leader) || m_playerCount != kOhHellSeats || n < 1 ||
        n > kOhHellMaxCards || m_trump < -1 || m_trump > 3 || !IsValidOrEmpty(m_turned) ||
        (m_firstHand != 0 && m_firstHand != 1))
        return false;
    // The size only ever runs from the starting size to the ending one.
    const int low = m_startingCards < m_endingCards ? m_startingCards : m_endingCards;
    const int high = m_startingCards < m_endingCards ? m_endingCards : m_startingCards;
    if (n < low || n > high)
        return false;
    int tricksDone = 0;
    for (int seat = 0; seat < kOhHellSeats; ++seat) {
        // A bid of -1 is a seat that has not bid yet, so a save made during the bidding passes.
        if (m_bids[seat] < -1 || m_bids[seat] > n || m_tricks[seat] < 0 || m_tricks[seat] > n ||
            m_totals[seat] < 0 || m_totals[seat] > 1000000 || m_handScores[seat] < 0 ||
            m_handScores[seat] > kOhHellMaxCards + 10)
            return false;
        for (int32_t v : m_void[seat])
            if (v != 0 && v != 1)
                return false;
        tricksDone += m_tricks[seat];
    }
    if (tricksDone > n)
        return false;

    // Every card in at most one place, one hand or the trick, and the trick fills from
    // the leader round.
    int onTrick = 0;
    for (const CCard& c : m_trick) {
        if (!IsValidOrEmpty(c))
            return false;
        onTrick += c.IsValid() ? 1 : 0;
    }
    if (!EachCardOnce(m_trick, m_players.data(), kOhHellSeats, false) ||
        !TrickFillsFromLeader(m_trick, kOhHellSeats, m_leader))
        return false;

    // Each seat holds what it was dealt less one card per finished trick and the card it
    // has on the trick (a full trick may or may not be counted as finished yet).
    for (int seat = 0; seat < kOhHellSeats; ++seat) {
        const int held = m_players[seat].GetCardCount();
        const int onThis = m_trick[seat].IsValid() ? 1 : 0;
        // Take n = 5 with two tricks counted: a seat yet to play has 3 + 0 + 2, one that has
        // played 2 + 1 + 2. Once TrickWinner counts the full trick, 2 held + 3 done makes 5 and
        // the card on the table must be left out.
        const bool open = held + onThis + tricksDone == n;
        const bool counted = onTrick == kOhHellSeats && held + tricksDone == n;
        if (!open && !counted)
            return false;
    }
    return true;
}
