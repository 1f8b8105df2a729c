/*
 * Runs the state of a four-seat Pinochle game: it deals, records bids, checks and plays cards,
 * takes tricks, scores the hand, and saves or restores it all. SetupGame comes first; a hand then
 * goes through Deal, SetBid, SetTrump and SetMeld, then StartTrick, four PlayCard calls and
 * EndTrick for each trick, and finally ScoreHand. Results are kept per seat, and a team's figure
 * is the sum of seats t and t + 2. Legality, the trick winner and what players learn about each
 * other all rest on CompareCards and RankOrder. The deck is held by reference, so its kind must
 * match the game type before dealing.
 */
#include "games/pinochle/PinochleEngine.h"

#include <algorithm>

#include "characters/Characters.h"
#include "games/common/TrickTable.h"

// Stops early when the deck runs out, so the return value can be less than count. With a null
// player the cards are drawn and dropped. lastCard, if given, receives the last card drawn, or a
// default CCard when none was.
int DealPinochleCards(CDeck& deck, CPinochlePlayer* player, CCard* lastCard, int count)
{
    CCard last;
    int dealt = 0;
    while (count > 0 && deck.GetRemaining() > 0) {
        const CCard card = deck.DrawCard();
        last = card;
        if (player)
            player->AddCard(card);
        ++dealt;
        --count;
    }
    if (lastCard)
        *lastCard = last;
    return dealt;
}

int DealPinochle(CDeck& deck, CPinochlePlayer* player, int count)
{
    CCard scratch;
    return DealPinochleCards(deck, player, &scratch, count);
}

CPinochleEngine::CPinochleEngine(CDeck& deck, CRandom& random) : m_deck(deck), m_random(random)
{
}

// The ten ranks above the king and below the ace, so strength must be compared through this
// function and not by the rank values. A rank outside the game gives 0, below the nine.
int CPinochleEngine::RankOrder(int rank)
{
    switch (rank) {
    case kNine:
        return 8;
    case kJack:
        return 9;
    case kQueen:
        return 10;
    case kKing:
        return 11;
    case kTen:
        return 12;
    case kAce:
        return 13;
    default:
        return 0;
    }
}

void CPinochleEngine::SetupGame(const SeatRecord seats[kSeats])
{
    m_playerCount = kSeats;
    m_trump = -1;
    m_players.assign(kSeats, CPinochlePlayer());
    for (int seat = 0; seat < kSeats; ++seat) {
        CPinochlePlayer& p = m_players[seat];
        const SeatRecord& r = seats[seat];
        p.SetPlayerId(r.playerId);
        p.SetCharacter(r.character);
        // Ids from 20 up take the name in the seat record, and character ids take name and skill
        // from the character table. Any other id keeps the defaults of a new player.
        if (r.playerId >= 20) {
            p.SetName(r.name);
        } else if (IsValidCharacter(r.playerId)) {
            p.SetName(g_characters[r.playerId].name);
            p.SetSkill(g_characters[r.playerId].skill);
        }
        m_bids[seat] = -1;
        m_trick[seat] = kEmptyCard;
        m_scores[seat] = m_points[seat] = m_cardsWon[seat] = 0;
    }
    m_winningScore = 5000;
    // Must follow the creation of the players, because it also sets the copies per card on each of
    // them.
    SetGameType(kDoublePack);
}

void CPinochleEngine::SetGameType(int type)
{
    m_gameType = type == kDoublePack ? kDoublePack : kPartnershipAuction;
    m_deck.SetKind(m_gameType);
    for (CPinochlePlayer& p : m_players)
        p.SetCopiesPerCard(GetCopies());
}

// Unlike StartHand, this clears the running scores too, but it leaves the players and their hands
// alone.
void CPinochleEngine::ResetScores()
{
    m_trump = -1;
    for (int seat = 0; seat < kSeats; ++seat) {
        m_scores[seat] = 0;
        m_bids[seat] = -1;
        m_trick[seat] = kEmptyCard;
        m_points[seat] = 0;
        m_cardsWon[seat] = 0;
    }
}

void CPinochleEngine::FreePlayers()
{
    m_deck.SetKind(0);
    m_players.clear();
    m_playerCount = 0;
    std::fill(std::begin(m_reserved), std::end(m_reserved), 0);
    std::fill(std::begin(m_scores), std::end(m_scores), 0);
    std::fill(std::begin(m_points), std::end(m_points), 0);
    std::fill(std::begin(m_cardsWon), std::end(m_cardsWon), 0);
}

CPinochlePlayer* CPinochleEngine::GetPlayer(int seat)
{
    return ValidSeat(seat) && HasPlayers() ? &m_players[seat] : nullptr;
}

const CPinochlePlayer* CPinochleEngine::GetPlayer(int seat) const
{
    return ValidSeat(seat) && HasPlayers() ? &m_players[seat] : nullptr;
}

// Clears what belongs to one hand and keeps m_scores. A dealer out of range becomes seat 0.
// m_leader is not touched, so StartTrick has to set it before the first card.
void CPinochleEngine::StartHand(int dealer)
{
    m_dealer = ValidSeat(dealer) ? dealer : 0;
    std::fill(std::begin(m_spare), std::end(m_spare), 0);
    m_trump = -1;
    for (int seat = 0; seat < kSeats; ++seat) {
        m_trick[seat] = kEmptyCard;
        m_points[seat] = 0;
        if (HasPlayers())
            m_players[seat].ClearCards();
        m_bids[seat] = -1;
        m_cardsWon[seat] = 0;
    }
}

void CPinochleEngine::Deal(int dealer)
{
    if (!HasPlayers())
        return;
    // The deck is shared with the other games: make sure it is ours before dealing.
    if (m_deck.GetKind() != m_gameType || m_deck.GetSize() != (m_gameType == kDoublePack ? 80 : 48))
        m_deck.SetKind(m_gameType);
    m_deck.Shuffle();
    StartHand(dealer);
    // With hands of 20 or 12 cards, packets of 5 or 3 both make four passes, which uses up the 80
    // or 48 cards. Counting i from 1 serves the dealer last: dealer 2 gives the order 3, 0, 1, 2.
    const int packet = m_gameType == kDoublePack ? 5 : 3;
    for (int pass = 0; pass < GetHandSize() / packet; ++pass)
        for (int i = 1; i <= kSeats; ++i)
            DealPinochle(m_deck, &m_players[(m_dealer + i) % kSeats], packet);
}

void CPinochleEngine::SetHand(int seat, const int counts[52])
{
    if (CPinochlePlayer* p = GetPlayer(seat))
        p->SetHand(counts);
}

// -1 means no bid yet and 0 a pass; lower values are ignored. GetHighBidder skips both.
void CPinochleEngine::SetBid(int seat, int bid)
{
    if (ValidSeat(seat) && bid >= -1)
        m_bids[seat] = bid;
}

// The strict comparison keeps the lowest seat number if two bids are equal. The result is -1 when
// no seat has bid above 0, and GetHighBid then gives -1 as well.
int CPinochleEngine::GetHighBidder() const
{
    int best = -1;
    for (int seat = 0; seat < kSeats; ++seat)
        if (m_bids[seat] > 0 && (best < 0 || m_bids[seat] > m_bids[best]))
            best = seat;
    return best;
}

int CPinochleEngine::GetHighBid() const
{
    const int b = GetHighBidder();
    return b >= 0 ? m_bids[b] : -1;
}

// -1 means no trump; any other value outside 0 to 3 leaves the current trump unchanged.
void CPinochleEngine::SetTrump(int suit)
{
    if (suit >= -1 && suit < 4)
        m_trump = suit;
}

// Neither StartHand nor ResetScores clears m_meld, so a value stays until it is set again or a
// game is loaded. ScoreHand needs the current value for all four seats.
void CPinochleEngine::SetMeld(int seat, int value)
{
    if (ValidSeat(seat))
        m_meld[seat] = value;
}

bool CPinochleEngine::GetMeldFlag(int seat, int flag) const
{
    return ValidSeat(seat) && flag >= 0 && flag < kMeldFlags && m_meldFlags[seat][flag] != 0;
}

// An invalid leader empties the trick but keeps the previous leader.
void CPinochleEngine::StartTrick(int leader)
{
    std::fill(std::begin(m_trick), std::end(m_trick), kEmptyCard);
    if (ValidSeat(leader))
        m_leader = leader;
}

// Reads the leader's own place on the trick, so the answer is -1 until the leader has played.
int CPinochleEngine::GetLedSuit() const
{
    return m_trick[m_leader].IsValid() ? m_trick[m_leader].suit : -1;
}

int CPinochleEngine::GetTrickCount() const
{
    return CountOnTrick(m_trick, kSeats);
}

// Returns -1 when a is the better card, 1 when b is, and 0 when neither is. Trump is tested first,
// then the led suit, and rank only decides between cards equal in both: a trump nine beats the ace
// of a plain led suit. Two discards are also compared by rank, which does no harm because
// WinningSeat starts from the led card.
int CPinochleEngine::CompareCards(CCard a, CCard b) const
{
    const bool aTrump = a.suit == m_trump;
    const bool bTrump = b.suit == m_trump;
    if (aTrump && !bTrump)
        return -1;
    if (bTrump && !aTrump)
        return 1;
    const int led = GetLedSuit();
    const bool aLed = a.suit == led;
    const bool bLed = b.suit == led;
    if (aLed && !bLed)
        return -1;
    if (bLed && !aLed)
        return 1;
    const int ra = RankOrder(a.rank);
    const int rb = RankOrder(b.rank);
    if (ra > rb)
        return -1;
    if (rb > ra)
        return 1;
    return 0;
}

// Walks the seats in playing order from the leader and changes the winner only for a strictly
// better card. Of two identical cards, the one played first therefore wins. Empty places are
// skipped, so it also works in mid-trick; -1 means nothing has been led.
int CPinochleEngine::WinningSeat() const
{
    if (!m_trick[m_leader].IsValid())
        return -1;
    int winner = m_leader;
    for (int i = 1; i < kSeats; ++i) {
        const int seat = (m_leader + i) % kSeats;
        if (m_trick[seat].IsValid() && CompareCards(m_trick[winner], m_trick[seat]) == 1)
            winner = seat;
    }
    return winner;
}

int CPinochleEngine::TrickWinner() const
{
    const int w = WinningSeat();
    return w >= 0 ? w : m_leader;
}

// The rules are: follow suit, and beat the winning card when able; without the led suit, play
// trump, and beat a winning trump when able; with neither, play anything. It also refuses a card
// not in the hand and a second card from the same seat. Whose turn it is remains the caller's
// concern.
bool CPinochleEngine::IsLegalPlay(int seat, CCard card) const
{
    const CPinochlePlayer* p = GetPlayer(seat);
    if (!p || !card.IsValid() || p->HasCard(card) <= 0 || m_trick[seat].IsValid())
        return false;
    const int wSeat = WinningSeat();
    if (wSeat < 0)
        return true; // a lead
    const CCard w = m_trick[wSeat];
    const int led = GetLedSuit();
    const bool wTrump = w.suit == m_trump;
    // Compares ranks only, so it is meaningful just for the suit of the winning card. Both calls
    // below are reached only when that is so.
    auto holdsAbove = [&](int suit) {
        for (int rank = kNine; rank <= kAce; ++rank)
            if (p->HasCard(CCard(suit, rank)) && RankOrder(rank) > RankOrder(w.rank))
                return true;
        return false;
    };
    if (card.suit == led) {
        if (wTrump && led != m_trump)
            return true; // a trumped trick need not be headed
        // If a king (11) is winning and the hand holds the ten (12) and jack (9) of the suit, the
        // ten is legal and the jack is not. Against an ace nothing ranks higher, so any card of
        // the suit will do.
        if (holdsAbove(led))
            return RankOrder(card.rank) > RankOrder(w.rank);
        return true;
    }
    if (p->CountInSuit(led) > 0)
        return false;
    if (m_trump < 0 || p->CountInSuit(m_trump) == 0)
        return true;
    if (card.suit != m_trump)
        return false;
    // The first trump on a plain-suit trick may be of any rank.
    if (!wTrump)
        return true;
    if (holdsAbove(m_trump))
        return RankOrder(card.rank) > RankOrder(w.rank);
    return true;
}

bool CPinochleEngine::PlayCard(int seat, CCard card)
{
    if (!IsLegalPlay(seat, card))
        return false;
    // The winning card and led suit must be read before the card is placed, as both could change
    // with it. For the leader the suit is still -1, and a lead tells the others nothing.
    const int wSeat = WinningSeat();
    const CCard w = wSeat >= 0 ? m_trick[wSeat] : kEmptyCard;
    const int led = GetLedSuit();
    m_trick[seat] = card;
    if (seat != m_leader && led >= 0) {
        // Since the play was legal, a card off the led suit proves the seat has none of that suit.
        // If it is not a trump either, the seat has no trump left.
        if (card.suit != led) {
            for (CPinochlePlayer& r : m_players) {
                r.MarkVoid(seat, led);
                if (card.suit != m_trump)
                    r.MarkVoid(seat, m_trump);
            }
        } else if (w.suit == led && CompareCards(card, w) == 1) {
            // The seat could not head the trick: it holds nothing of the suit above W.
            for (int rank = kNine; rank <= kAce; ++rank)
                if (RankOrder(rank) > RankOrder(w.rank))
                    for (CPinochlePlayer& r : m_players)
                        r.SetCannotHold(seat, CCard(led, rank));
        }
    }
    m_players[seat].PlayCard(card);
    // The seat that played is updated by its own PlayCard; the other three note the card first and
    // then draw their inferences.
    for (int other = 0; other < kSeats; ++other) {
        if (other == seat)
            continue;
        m_players[other].NoteCardPlayed(seat, card);
        m_players[other].InferCards(other);
    }
    return true;
}

// Double-Pack counts ten for each ace, ten and king whatever the count mode. In Partnership
// Auction mode 1 uses the same values and mode 0 the graded ones below.
int CPinochleEngine::CounterValue(int rank) const
{
    if (m_gameType == kDoublePack || m_countMode == 1) {
        return rank == kAce || rank == kTen || rank == kKing ? 10 : 0;
    }
    switch (rank) {
    case kAce:
        return 11;
    case kTen:
        return 10;
    case kKing:
        return 4;
    case kQueen:
        return 3;
    case kJack:
        return 2;
    default:
        return 0;
    }
}

// Needs all four cards and returns -1 otherwise. The trick stays on the table afterwards, so
// StartTrick must follow before another call, or the same cards would be counted twice. The
// returned seat can be passed to it as leader.
int CPinochleEngine::EndTrick()
{
    if (!HasPlayers() || GetTrickCount() != kSeats)
        return -1;
    const int w = TrickWinner();
    for (const CCard& c : m_trick) {
        m_players[w].AddWonCard(c);
        m_points[w] += CounterValue(c.rank);
        ++m_cardsWon[w];
    }
    // An empty hand after the trick means it was the last one, which earns its winner a bonus.
    if (m_players[w].GetCardCount() == 0)
        m_points[w] += m_gameType == kDoublePack ? 20 : 10;
    return w;
}

bool CPinochleEngine::TeamTookPoints(int seat) const
{
    if (!ValidSeat(seat))
        return false;
    return m_points[seat] > 0 || m_points[(seat + 2) % kSeats] > 0;
}

void CPinochleEngine::ScoreHand()
{
    const int b = GetHighBidder();
    // Without a bid above 0 nobody scores, the defenders included.
    if (b < 0)
        return;
    const int t = b % 2;
    const int bid = GetHighBid();
    const bool took = TeamTookPoints(t);
    // The bidding side's meld counts toward the bid only if one of the partners took a counter or
    // the last-trick bonus. With points 90 and 40 and meld 20 and 30 the total is 180, which makes
    // a bid of 170 but not one of 200.
    int total = m_points[t] + m_points[t + 2];
    if (took)
        total += m_meld[t] + m_meld[t + 2];
    const bool made = total >= bid;
    // Here the bidder's seat receives the whole team total. Double-Pack credits each partner
    // separately, which gives the same team sum. A failed bid costs the bidder the bid in both
    // games, and the side's points and meld are not added.
    if (m_gameType == kPartnershipAuction) {
        if (made)
            m_scores[b] += total;
        else
            m_scores[b] -= bid;
        // The defenders are the other two seats: 1 and 3 when t is 0, 0 and 2 when t is 1. They
        // score their points whether or not the bid was made, and either partner's points are
        // enough to count both melds.
        for (int d : {1 - t, 3 - t})
            m_scores[d] += m_points[d] + (TeamTookPoints(d) ? m_meld[d] : 0);
    } else {
        if (made) {
            // No test of took is needed: without points the total is 0, which cannot reach a
            // positive bid.
            m_scores[t] += m_meld[t] + m_points[t];
            m_scores[t + 2] += m_meld[t + 2] + m_points[t + 2];
        } else {
            m_scores[b] -= bid;
        }
        // In Double-Pack a defender's meld depends on that seat having won a trick itself, even
        // one without counters.
        for (int d : {1 - t, 3 - t})
            m_scores[d] += m_points[d] + (m_cardsWon[d] > 0 ? m_meld[d] : 0);
    }
}

// The order written here is the format that Load reads, so the two must change together. Each
// array is written whole before the next, not seat by seat. The meld flags are not saved.
void CPinochleEngine::Save(CBlockWriter& out) const
{
    out.PutInt32(m_playerCount);
    for (int seat = 0; seat < m_playerCount; ++seat)
        m_players[seat].Save(out);
    const int n = m_playerCount;
    for (const int32_t* field : {m_bids, m_meld, m_scores, m_points, m_cardsWon, m_reserved})
        for (int seat = 0; seat < n; ++seat)
            out.PutInt32(field[seat]);
    for (int seat = 0; seat < n; ++seat)
        out.PutCard(m_trick[seat]);
    out.PutInt32(m_leader);
    out.PutInt32(m_trump);
    out.PutInt32(m_winningScore);
    out.PutInt32(m_countMode);
    out.PutInt32(m_gameType);
    out.PutInt32(m_minimumBid);
    for (int32_t v : m_spare)
        out.PutInt32(v);
}

// Reads everything into locals, checks it, and only then assigns. A block that is refused leaves
// the current game unchanged.
bool CPinochleEngine::Load(CBlockReader& in)
{
    const int32_t playerCount = in.Int32();
    // Only four seats were ever saved; anything else is not a Pinochle block.
    if (!in.Ok() || playerCount != kSeats) {
        in.Fail();
        return false;
    }
    std::vector<CPinochlePlayer> players(kSeats);
    for (CPinochlePlayer& p : players)
        if (!p.Load(in))
            return false;
    int32_t bids[kSeats], meld[kSeats], scores[kSeats], points[kSeats], cardsWon[kSeats],
        reserved[kSeats];
    for (int32_t* field : {bids, meld, scores, points, cardsWon, reserved})
        for (int seat = 0; seat < kSeats; ++seat)
            field[seat] = in.Int32();
    CCard trick[kSeats];
    for (CCard& c : trick)
        c = in.Card();
    const int32_t leader = in.Int32();
    const int32_t trump = in.Int32();
    const int32_t winningScore = in.Int32();
    const int32_t countMode = in.Int32();
    const int32_t gameType = in.Int32();
    const int32_t minimumBid = in.Int32();
    int32_t spare[16];
    for (int32_t& v : spare)
        v = in.Int32();
    if (!in.Ok())
        return false;

    // These limits protect later code too: m_leader, for one, is used as an index into m_trick
    // without a further check.
    bool ok = (gameType == kPartnershipAuction || gameType == kDoublePack) && leader >= 0 &&
              leader < kSeats && trump >= -1 && trump < 4 && winningScore >= 100 &&
              winningScore <= 100000 && (countMode == 0 || countMode == 1) && minimumBid > 0 &&
              minimumBid <= 100000;
    // Derived from the type just read, because m_gameType still belongs to the game in progress.
    const int copies = gameType == kDoublePack ? 4 : 2;
    const int handSize = gameType == kDoublePack ? 20 : 12;
    const int lowest = gameType == kDoublePack ? kTen : kNine;
    // These are the points in a whole hand. Double-Pack has 16 each of aces, tens and kings at 10,
    // making 480, plus 20 for the last trick. Partnership Auction has 240 in either count mode,
    // plus 10.
    const int maxPoints = gameType == kDoublePack ? 500 : 250;
    for (int seat = 0; ok && seat < kSeats; ++seat) {
        const CPinochlePlayer& p = players[seat];
        ok = p.GetCopiesPerCard() == copies && p.GetCardCount() <= handSize &&
             p.GetDealtCount() <= handSize && bids[seat] >= -1 && bids[seat] <= 1000000 &&
             meld[seat] >= 0 && meld[seat] <= 100000 && scores[seat] >= -100000000 &&
             scores[seat] <= 100000000 && points[seat] >= 0 && points[seat] <= maxPoints &&
             cardsWon[seat] >= 0 && cardsWon[seat] <= kSeats * handSize &&
             IsValidOrEmpty(trick[seat]) && (trick[seat].IsEmpty() || trick[seat].rank >= lowest);
    }
    // No card dealt or held more often than the deck holds it.
    for (int i = 0; ok && i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        int held = 0;
        int dealt = 0;
        for (const CPinochlePlayer& p : players) {
            held += p.HasCard(c);
            dealt += p.GetDealtCopies(c);
        }
        // Cards lying on the trick count together with those in the hands, so a card cannot be in
        // both places beyond its number of copies.
        for (const CCard& t : trick)
            held += t == c ? 1 : 0;
        ok = held <= copies && dealt <= copies;
    }
    if (!ok) {
        in.Fail();
        return false;
    }

    // Nothing from here on can fail, so the new state is taken over as a whole.
    m_playerCount = kSeats;
    m_players = std::move(players);
    std::copy(bids, bids + kSeats, m_bids);
    std::copy(meld, meld + kSeats, m_meld);
    std::copy(scores, scores + kSeats, m_scores);
    std::copy(points, points + kSeats, m_points);
    std::copy(cardsWon, cardsWon + kSeats, m_cardsWon);
    std::copy(reserved, reserved + kSeats, m_reserved);
    std::copy(trick, trick + kSeats, m_trick);
    m_leader = leader;
    m_trump = trump;
    m_winningScore = winningScore;
    m_countMode = countMode;
    m_gameType = gameType;
    m_deck.SetKind(gameType);
    m_minimumBid = minimumBid;
    std::copy(std::begin(spare), std::end(spare), m_spare);
    // The flags are not part of the saved block, so those of the previous game are cleared.
    for (auto& row : m_meldFlags)
        std::fill(std::begin(row), std::end(row), 0);
    return true;
}
