/*
 * Keeps the state of a game of Pitch and enforces its card play, scoring and saved form. SetupGame
 * seats the players; each hand then runs through Deal, SetBid for the auction, StartTrick,
 * PlayCard and EndTrick for each trick, and ScoreHand last. The methods share the players' cards,
 * the current trick with its leader, and the trump suit, which is -1 until named. The caller keeps
 * the order of these calls, as the methods mostly check only their arguments.
 */
#include "games/pitch/PitchEngine.h"

#include <initializer_list>

#include "games/common/TrickTable.h"

CAuctionPitchEngine::CAuctionPitchEngine(CDeck& deck, CRandom& random)
    : m_deck(&deck), m_random(&random)
{
}

int CAuctionPitchEngine::SetupGame(const SeatInfo seats[kPitchSeats])
{
    m_playerCount = kPitchSeats;
    for (int seat = 0; seat < kPitchSeats; ++seat) {
        // Only a seat below the human ids is a computer; its character names it.
        m_players[seat] = CPlayer();
        SeatFromRecord(m_players[seat], seats[seat],
                       seats[seat].playerId < 20 ? seats[seat].character : -1);
        m_totals[seat] = 0;
        m_handPoints[seat] = 0;
        m_trick[seat] = kEmptyCard;
    }
    return m_playerCount;
}

// Works on a normalised copy, so the engine holds the adjusted values and GetRules may return
// something other than what was passed in.
void CAuctionPitchEngine::SetRules(const CPitchRules& rules)
{
    CPitchRules r = rules;
    r.Normalise();
    SetLowestDealt(r.lowestDealt);
    SetSmudge(r.smudge);
    SetDealerMatch(r.dealerMatch);
    SetMinimumBid(r.minimumBid);
    SetWinningScore(r.winningScore);
    SetStickDealer(r.stickDealer);
}

CPitchRules CAuctionPitchEngine::GetRules() const
{
    // The values are matched by position, so this order must follow the order of the members in
    // CPitchRules.
    return CPitchRules{m_winningScore, m_lowestDealt, m_smudge,
                       m_dealerMatch,  m_minimumBid,  m_stickDealer};
}

void CAuctionPitchEngine::ResetTotals()
{
    for (int32_t& t : m_totals)
        t = 0;
}

// With the player count at 0, Validate refuses this state until SetupGame has run again.
void CAuctionPitchEngine::FreePlayers()
{
    for (CPlayer& p : m_players)
        p = CPlayer();
    m_playerCount = 0;
}

// Clears what belongs to one hand but leaves the totals and the last hand's points standing. High
// bid 0 and bidder -1 go together; Validate rejects one without the other.
void CAuctionPitchEngine::ResetHand(int dealer)
{
    m_highBid = 0;
    m_highBidder = -1;
    m_gameWinner = -1;
    for (int seat = 0; seat < kPitchSeats; ++seat) {
        for (int32_t& v : m_void[seat])
            v = 0;
        m_trick[seat] = kEmptyCard;
        m_players[seat].ClearCards();
    }
    m_dealer = ValidSeat(dealer) ? dealer : 0;
    m_trumpPlayed = 0;
}

void CAuctionPitchEngine::Deal(int dealer)
{
    // The shared deck may have been left as another game's; Pitch deals from all 52.
    m_deck->SetRandom(*m_random);
    if (m_deck->GetKind() != 0)
        m_deck->SetKind(0);
    // ResetHand empties the hands, so it must come before the cards go out. Each seat then gets
    // two packets of three, starting after the dealer: with four seats and dealer 2 the order is
    // 3, 0, 1, 2, twice.
    m_deck->Shuffle();
    ResetHand(dealer);
    for (int round = 0; round < 2; ++round)
        for (int i = 1; i <= kPitchSeats; ++i)
            m_deck->Deal(&m_players[(m_dealer + i) % kPitchSeats], 3);
}

void CAuctionPitchEngine::SetHand(int seat, const int flags[52])
{
    if (ValidSeat(seat))
        m_players[seat].SetHand(flags);
}

void CAuctionPitchEngine::SetBid(int seat, int bid)
{
    if (!ValidSeat(seat) || bid < 0 || bid > kPitchMaxBid)
        return;
    // A pass, or a bid that does not raise, leaves the auction as it was. A raise drops any suit
    // named by the previous high bidder, so a new maker's suit has to be set after this call.
    if (PitchBidRaises(m_highBid, seat == m_dealer, bid)) {
        m_highBid = bid;
        m_highBidder = seat;
        m_trump = -1;
    }
}

void CAuctionPitchEngine::StartTrick(int leader)
{
    for (CCard& c : m_trick)
        c = kEmptyCard;
    m_leader = ValidSeat(leader) ? leader : 0;
}

// The led suit is read from the leader's own card, so it is -1 until the leader has played.
int CAuctionPitchEngine::LedSuit() const
{
    return m_trick[m_leader].IsValid() ? m_trick[m_leader].suit : -1;
}

int CAuctionPitchEngine::CardsOnTrick() const
{
    return CountOnTrick(m_trick, kPitchSeats);
}

// Reports only what play has revealed: false means not yet known to be void, not that the seat
// holds the suit.
bool CAuctionPitchEngine::IsVoid(int seat, int suit) const
{
    return ValidSeat(seat) && suit >= 0 && suit < 4 && m_void[seat][suit] != 0;
}

bool CAuctionPitchEngine::IsLegalPlay(int seat, CCard card) const
{
    if (!ValidSeat(seat) || !card.IsValid() || !m_players[seat].HasCard(card))
        return false;
    const int led = LedSuit();
    if (seat == m_leader || led < 0)
        return true;
    // Trump may be played even by a seat that can follow. With hearts led and spades trump, a seat
    // holding a heart may play a heart or a spade but not a club; with no heart it may play
    // anything.
    return card.suit == led || card.suit == m_trump || m_players[seat].CountInSuit(led) == 0;
}

void CAuctionPitchEngine::PlayCard(int seat, CCard card)
{
    if (!ValidSeat(seat) || !card.IsValid())
        return;
    // The first card of the hand names trump. A computer maker has named its suit at bid
    // time and pitches that suit; should it hold none, the card it pitches still decides.
    if (seat == m_leader && !m_trumpPlayed)
        m_trump = card.suit;
    m_trumpPlayed = 1;
    const int led = LedSuit();
    // A trump on another suit proves nothing, since it is legal while still holding the led suit.
    // Only a discard that is neither led suit nor trump shows a void.
    if (seat != m_leader && led >= 0 && card.suit != led && card.suit != m_trump)
        m_void[seat][led] = 1;
    m_trick[seat] = card;
    PlayToTable(m_players.data(), kPitchSeats, seat, card);
}

int CAuctionPitchEngine::TrickWinner() const
{
    return TrickWinningSeat(m_trick, kPitchSeats, m_leader, m_trump);
}

CCard CAuctionPitchEngine::WinningCard() const
{
    const int seat = TrickWinner();
    return seat >= 0 ? m_trick[seat] : kEmptyCard;
}

// Credits the whole trick to the winner but leaves the cards in place; StartTrick clears them.
int CAuctionPitchEngine::EndTrick()
{
    const int winner = TrickWinner();
    if (winner >= 0)
        for (const CCard& c : m_trick)
            m_players[winner].AddWonCard(c);
    return winner;
}

// Each point goes to a seat, or is -1 when nobody earns it. Without a valid trump suit no point is
// counted.
CPitchPoints CAuctionPitchEngine::CountPoints() const
{
    CPitchPoints points;
    const int t = m_trump;
    if (t < 0 || t > 3)
        return points;
    auto wonBy = [&](CCard c) {
        for (int seat = 0; seat < kPitchSeats; ++seat)
            if (m_players[seat].HasWon(c))
                return seat;
        return -1;
    };
    auto dealtTo = [&](CCard c) {
        for (int seat = 0; seat < kPitchSeats; ++seat)
            if (m_players[seat].WasDealt(c))
                return seat;
        return -1;
    };
    // Cards left undealt match no seat, so the search moves up past them. If the trump 2 is
    // undealt and the 3 was dealt to seat 1 but won by seat 3, low goes to seat 1 under the
    // lowest-dealt rule and to seat 3 otherwise.
    for (int rank = kTwo; rank <= kAce && points.low < 0; ++rank)
        points.low = m_lowestDealt ? dealtTo(CCard(t, rank)) : wonBy(CCard(t, rank));
    points.jack = wonBy(CCard(t, kJack));
    for (int rank = kAce; rank >= kTwo && points.high < 0; --rank)
        points.high = wonBy(CCard(t, rank));

    int value[kPitchSeats] = {};
    for (int seat = 0; seat < kPitchSeats; ++seat)
        for (int i = 0; i < 52; ++i)
            if (m_players[seat].HasWon(CCard::FromIndex(i)))
                value[seat] += PitchGameValue(i % 13);
    // A tie counts only at the top, so a new best clears the flag. Values 10, 10, 14, 3 give the
    // point to seat 2; 10, 14, 14, 3 give it to nobody.
    int best = 0;
    bool shared = false;
    for (int seat = 1; seat < kPitchSeats; ++seat) {
        if (value[seat] > value[best]) {
            best = seat;
            shared = false;
        } else if (value[seat] == value[best]) {
            shared = true;
        }
    }
    points.game = shared ? -1 : best;
    return points;
}

void CAuctionPitchEngine::ScoreHand()
{
    const CPitchPoints points = CountPoints();
    m_highSeat = points.high;
    m_lowSeat = points.low;
    m_jackSeat = points.jack;
    m_gameSeat = points.game;
    // The running totals go in and the new ones are written back, so call this once per hand,
    // after the last trick.
    const CPitchScore score = PitchScoreHand(points, m_highBidder, m_highBid, m_totals, GetRules());
    for (int seat = 0; seat < kPitchSeats; ++seat) {
        m_handPoints[seat] = score.handPoints[seat];
        m_totals[seat] = score.totals[seat];
    }
    m_gameWinner = score.winner;
}

void CAuctionPitchEngine::GetScores(int32_t handPoints[kPitchSeats], int32_t totals[kPitchSeats],
                                    int* high, int* low, int* jack, int* game) const
{
    for (int seat = 0; seat < kPitchSeats; ++seat) {
        handPoints[seat] = m_handPoints[seat];
        totals[seat] = m_totals[seat];
    }
    *high = m_highSeat;
    *low = m_lowSeat;
    *jack = m_jackSeat;
    *game = m_gameSeat;
}

// The values carry no labels, so the order here must match Load exactly.
void CAuctionPitchEngine::Save(CBlockWriter& out) const
{
    for (int32_t v : {m_dealer, m_leader, m_playerCount, m_highBid, m_highBidder})
        out.PutInt32(v);
    for (int32_t v : m_totals)
        out.PutInt32(v);
    for (int32_t v : m_handPoints)
        out.PutInt32(v);
    for (const CCard& c : m_trick)
        out.PutCard(c);
    for (const auto& seatVoids : m_void)
        for (int32_t v : seatVoids)
            out.PutInt32(v);
    for (const CPlayer& p : m_players)
        p.Save(out);
    for (int32_t v : {m_trump, m_trumpPlayed, m_lowestDealt, m_smudge, m_dealerMatch, m_minimumBid,
                      m_stickDealer, m_highSeat, m_lowSeat, m_jackSeat, m_gameSeat, m_gameWinner,
                      m_winningScore})
        out.PutInt32(v);
}

bool CAuctionPitchEngine::Load(CBlockReader& in)
{
    // Everything is read into a scratch engine on the same deck and random source. It replaces
    // this one only after all checks pass, so a failed load leaves the current game untouched.
    CAuctionPitchEngine e(*m_deck, *m_random);
    for (int32_t* v : {&e.m_dealer, &e.m_leader, &e.m_playerCount, &e.m_highBid, &e.m_highBidder})
        *v = in.Int32();
    for (int32_t& v : e.m_totals)
        v = in.Int32();
    for (int32_t& v : e.m_handPoints)
        v = in.Int32();
    for (CCard& c : e.m_trick)
        c = in.Card();
    for (auto& seatVoids : e.m_void)
        for (int32_t& v : seatVoids)
            v = in.Int32();
    for (CPlayer& p : e.m_players)
        if (!p.Load(in))
            return false;
    for (int32_t* v :
         {&e.m_trump, &e.m_trumpPlayed, &e.m_lowestDealt, &e.m_smudge, &e.m_dealerMatch,
          &e.m_minimumBid, &e.m_stickDealer, &e.m_highSeat, &e.m_lowSeat, &e.m_jackSeat,
          &e.m_gameSeat, &e.m_gameWinner, &e.m_winningScore})
        *v = in.Int32();
    if (!in.Ok())
        return false;
    // Rule values are normalised as they are wherever else they are read; the state of
    // the hand must be sound as it stands.
    CPitchRules rules = e.GetRules();
    rules.Normalise();
    e.SetRules(rules);
    if (!e.Validate()) {
        in.Fail();
        return false;
    }
    *this = e;
    return true;
}

bool CAuctionPitchEngine::Validate() const
{
    auto seatOrNone = [](int32_t v) { return v >= -1 && v < kPitchSeats; };
    // The bid and bidder must agree: bid 3 with bidder -1 is refused, and so is bid 0 with bidder
    // 2. Trump may be unnamed only while no card has been played.
    if (!ValidSeat(m_dealer) || !ValidSeat(m_leader) || m_playerCount != kPitchSeats ||
        m_highBid < 0 || m_highBid > kPitchMaxBid || !seatOrNone(m_highBidder) ||
        (m_highBidder < 0) != (m_highBid == 0) || m_trump < -1 || m_trump > 3 ||
        (m_trumpPlayed != 0 && m_trumpPlayed != 1) || (m_trumpPlayed && m_trump < 0) ||
        !seatOrNone(m_highSeat) || !seatOrNone(m_lowSeat) || !seatOrNone(m_jackSeat) ||
        !seatOrNone(m_gameSeat) || !seatOrNone(m_gameWinner))
        return false;
    for (int seat = 0; seat < kPitchSeats; ++seat) {
        // Totals can fall below 0 but never pass the winning score.
        if (m_totals[seat] < -1000000 || m_totals[seat] > m_winningScore ||
            m_handPoints[seat] < -kPitchMaxBid || m_handPoints[seat] > 4)
            return false;
        for (int32_t v : m_void[seat])
            if (v != 0 && v != 1)
                return false;
    }

    // Every card in at most one place, one hand or the trick, and the trick fills from
    // the leader round.
    int onTrick = 0;
    for (const CCard& c : m_trick) {
        if (!IsValidOrEmpty(c))
            return false;
        onTrick += c.IsValid() ? 1 : 0;
    }
    if (!EachCardOnce(m_trick, m_players.data(), kPitchSeats, false) ||
        !TrickFillsFromLeader(m_trick, kPitchSeats, m_leader))
        return false;
    // PlayCard sets the flag with every card, so a card on the trick without it cannot come from
    // real play.
    if (onTrick > 0 && !m_trumpPlayed)
        return false;

    // Every seat has played as many cards as the others, counting the trick.
    const int inPlay = m_players[0].GetCardCount() + (m_trick[0].IsValid() ? 1 : 0);
    // A seat's cards in hand plus its card on the trick must match for all seats: if seat 0 holds
    // 4 and has played one, a seat yet to play must hold 5.
    if (inPlay > kPitchHandSize)
        return false;
    for (int seat = 1; seat < kPitchSeats; ++seat)
        if (m_players[seat].GetCardCount() + (m_trick[seat].IsValid() ? 1 : 0) != inPlay)
            return false;
    return true;
}
