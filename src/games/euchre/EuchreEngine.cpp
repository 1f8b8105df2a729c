/*
 * Plays a hand of Euchre on a deck shared with its owner, from the deal through the tricks to the
 * points. Deal, or StartHand with SetHand and SetTurnedCard, sets the hands and a provisional
 * trump, and SetMaker then settles who makes it and in which suit. StartTrick names the leader,
 * PlayCard fills one slot of m_trick per seat, and TrickWinner books the trick before the next
 * StartTrick empties the slots. ScoreHand reads the trick counts, so it must run after the last
 * trick and before the next hand clears them.
 */
#include "games/euchre/EuchreEngine.h"

#include "characters/Characters.h"

CEuchreEngine::CEuchreEngine(CDeck& deck, CRandom& random) : m_deck(&deck), m_random(&random)
{
}

int CEuchreEngine::NormaliseDeckSize(int size)
{
    return size == 24 || size == 28 || size == 32 ? size : 32;
}

int CEuchreEngine::LowestRank(int deckSize)
{
    // With four cards to a rank, nine to ace gives 6 x 4 = 24 cards, eight to ace 28 and seven to
    // ace 32.
    return deckSize == 24 ? kNine : deckSize == 28 ? kEight : kSeven;
}

bool CEuchreEngine::DeckMatches() const
{
    if (m_deck->GetKind() != 0 || m_deck->GetCopies() != 1 || m_deck->GetSize() != m_deckSize)
        return false;
    const int lowest = LowestRank(m_deckSize);
    // A matching size is not enough, since another game may have removed different ranks. Each
    // card from the lowest rank up must be there once, and the lower ones not at all.
    for (int i = 0; i < 52; ++i)
        if (m_deck->GetComposition(CCard::FromIndex(i)) != (i % 13 >= lowest ? 1 : 0))
            return false;
    return true;
}

void CEuchreEngine::PruneDeck()
{
    // All ranks back first: the shared deck may come from any game, pruned or not.
    if (m_deck->GetKind() != 0)
        m_deck->SetKind(0);
    else
        m_deck->RestoreAllRanks();
    // For a deck of 24 this drops two to eight, 7 x 4 = 28 of the 52 cards.
    for (int rank = kTwo; rank < LowestRank(m_deckSize); ++rank)
        m_deck->RemoveRank(rank);
}

void CEuchreEngine::SetupPlayers(const SeatRecord seats[4])
{
    m_playerCount = kSeats;
    m_players.assign(kSeats, CPlayer());
    for (int i = 0; i < kSeats; ++i) {
        m_totals[i] = 0;
        m_handPoints[i] = 0;
        CPlayer& p = m_players[i];
        p.SetPlayerId(seats[i].playerId);
        p.SetCharacter(seats[i].character);
        // A seat whose id is below 20 and a valid character takes name and skill from the
        // character table. Other seats use the name in their record and keep the skill a new
        // CPlayer starts with.
        if (seats[i].playerId < 20 && IsValidCharacter(seats[i].playerId)) {
            p.SetName(g_characters[seats[i].playerId].name);
            p.SetSkill(g_characters[seats[i].playerId].skill);
        } else {
            p.SetName(seats[i].name);
        }
    }
    PruneDeck();
}

void CEuchreEngine::SetDeckSize(int size)
{
    m_deckSize = NormaliseDeckSize(size);
    PruneDeck();
}

void CEuchreEngine::ResetTotals()
{
    for (int& t : m_totals)
        t = 0;
}

void CEuchreEngine::FreePlayers()
{
    // With the count at zero, IsSeat fails for every seat, so GetPlayer returns null until
    // SetupPlayers runs again.
    m_deck->RestoreAllRanks();
    m_players.clear();
    m_playerCount = 0;
}

void CEuchreEngine::SetTrump(int suit)
{
    // A suit out of range leaves the old pair in place, so m_trump stays within 0..3.
    if (suit < 0 || suit > 3)
        return;
    m_trump = suit;
    // Suits two apart share a colour: trump 1 gives 3, and trump 3 gives (3 + 2) % 4 = 1. Both
    // fields must change together, or the left bower would be the wrong jack.
    m_sameColorSuit = (suit + 2) % 4;
}

void CEuchreEngine::ClearHand()
{
    // Only the state of one hand goes. Totals, hand points, trump and the turned card stay, so the
    // last result can still be read.
    for (int i = 0; i < 4; ++i) {
        for (int s = 0; s < 4; ++s)
            m_voidFlags[i][s] = 0;
        m_trick[i] = kEmptyCard;
        m_tricks[i] = 0;
    }
    for (CPlayer& p : m_players)
        p.ClearCards();
    m_maker = -1;
    m_pickedUp = 0;
    m_alone = 0;
}

void CEuchreEngine::Deal(int dealer)
{
    if (!DeckMatches())
        PruneDeck();
    m_deck->Shuffle();
    ClearHand();
    if (m_playerCount == kSeats) {
        // Three cards each, then two, starting left of the dealer and ending with him: dealer 2
        // serves seats 3, 0, 1, 2.
        for (int count : {3, 2})
            for (int i = 1; i <= 4; ++i)
                m_deck->Deal(&m_players[(dealer + i) % 4], count);
    }
    // The 20 dealt cards leave at least 4 even in the smallest deck, so there is a card to turn.
    // Its suit becomes trump provisionally, for the first bidding round.
    SetTurnedCard(m_deck->DrawCard());
    m_dealer = dealer;
}

void CEuchreEngine::StartHand(int dealer)
{
    ClearHand();
    m_dealer = dealer;
}

void CEuchreEngine::SetHand(int seat, const int flags[52])
{
    if (IsSeat(seat))
        m_players[seat].SetHand(flags);
}

int CEuchreEngine::SetTurnedCard(CCard card)
{
    m_turnedCard = card;
    SetTrump(card.suit);
    return card.suit;
}

void CEuchreEngine::SetMaker(int seat, int suit)
{
    m_maker = seat;
    // A suit of -1 keeps the trump that SetTurnedCard already set.
    if (suit != -1)
        SetTrump(suit);
}

bool CEuchreEngine::IsSittingOut(int seat) const
{
    return m_alone && m_maker >= 0 && m_maker == Partner(seat);
}

bool CEuchreEngine::DealerSwap(int seat, CCard discard)
{
    CPlayer* p = GetPlayer(seat);
    // All checks come before the first change, so a refused swap leaves the hand and m_pickedUp as
    // they were.
    if (!p || !p->HasCard(discard) || !m_turnedCard.IsValid())
        return false;
    p->PassCard(discard);
    p->AddReceivedCard(m_turnedCard);
    p->TakeReceivedCards();
    m_pickedUp = 1;
    return true;
}

void CEuchreEngine::StartTrick(int leader)
{
    // Empty slots matter later: a seat that sits out keeps one, and GetLedSuit returns -1 until
    // the leader has played.
    for (CCard& c : m_trick)
        c = kEmptyCard;
    m_leader = leader;
}

int CEuchreEngine::GetLedSuit() const
{
    if (m_leader < 0 || m_leader > 3 || !m_trick[m_leader].IsValid())
        return -1;
    // A led left bower calls for trump, not for the suit printed on it.
    return EffectiveSuit(m_trick[m_leader]);
}

bool CEuchreEngine::Held(int seat, CCard c) const
{
    const CPlayer* p = GetPlayer(seat);
    return p && p->HasCard(c);
}

bool CEuchreEngine::CanFollow(int seat) const
{
    const CPlayer* p = GetPlayer(seat);
    const int led = GetLedSuit();
    if (!p || led < 0)
        return false;
    const CCard left(m_sameColorSuit, kJack);
    if (led == m_trump)
        return p->CountInSuit(m_trump) > 0 || p->HasCard(left);
    // CountInSuit goes by the printed suit, so the left bower must not count here. Two cards
    // always include a real one, while a single card follows only if it is not that jack.
    if (led == m_sameColorSuit) {
        const int count = p->CountInSuit(led);
        return count >= 2 || (count == 1 && !p->HasCard(left));
    }
    return p->CountInSuit(led) > 0;
}

bool CEuchreEngine::IsLegalPlay(int seat, CCard card) const
{
    const CPlayer* p = GetPlayer(seat);
    if (!p || !p->HasCard(card))
        return false;
    const int led = GetLedSuit();
    // The leader may play anything, and so may anyone while no card has been led.
    if (seat == m_leader || led < 0)
        return true;
    const bool left = IsLeftBower(card);
    if (led == m_trump && left)
        return true;
    // With two or more cards of the led suit at least one is a real follower, so the left bower,
    // being trump, may not be played instead.
    if (led != m_trump && left && p->CountInSuit(led) > 1)
        return false;
    if (card.suit == led)
        return true;
    // Holding no card printed in the led suit normally frees the hand. If trump was led, a held
    // left bower still has to follow, and only that card passes the earlier test.
    if (p->CountInSuit(led) == 0)
        return led != m_trump || !p->HasCard(CCard(m_sameColorSuit, kJack));
    // If the only card of the led suit is the left bower, the hand is really void and any card
    // will do. With trump 1, suit 3 led and just the jack of 3 held in that suit, a card of suit 0
    // is legal.
    return led == m_sameColorSuit && p->CountInSuit(led) == 1 &&
           p->HasCard(CCard(m_sameColorSuit, kJack));
}

bool CEuchreEngine::PlayCard(int seat, CCard card)
{
    if (!IsLegalPlay(seat, card))
        return false;
    m_trick[seat] = card;
    const int led = GetLedSuit();
    // Failing to follow shows everyone that the seat is void. The effective suit decides, so the
    // left bower played on its own printed suit marks a void there too.
    if (seat != m_leader && led >= 0 && EffectiveSuit(card) != led)
        m_voidFlags[seat][led] = 1;
    m_players[seat].PlayCard(card);
    for (int i = 0; i < kSeats; ++i)
        if (i != seat)
            m_players[i].NoteCardPlayed(card);
    return true;
}

bool CEuchreEngine::Beats(CCard a, CCard b) const
{
    // The bowers are settled before any suit is compared, because the left bower's printed suit
    // would otherwise make it lose to plain trumps.
    if (IsRightBower(a))
        return true;
    if (IsRightBower(b))
        return false;
    if (IsLeftBower(a))
        return true;
    if (IsLeftBower(b))
        return false;
    if (a.suit == m_trump && b.suit != m_trump)
        return true;
    if (b.suit == m_trump && a.suit != m_trump)
        return false;
    const int led = GetLedSuit();
    if (a.suit == led && b.suit != led)
        return true;
    if (b.suit == led && a.suit != led)
        return false;
    // Here both cards are trump, both are of the led suit, or neither is either, and the rank
    // decides.
    return a.rank > b.rank;
}

int CEuchreEngine::WinningSeat() const
{
    int best = -1;
    for (int i = 0; i < 4; ++i) {
        // Starting at the leader makes a led or trump card the first best, so a discard of a
        // higher rank cannot win. Empty slots are skipped, which covers a partner sitting out and
        // a trick still in progress.
        const int seat = (m_leader + i) % 4;
        if (!m_trick[seat].IsValid())
            continue;
        if (best < 0 || Beats(m_trick[seat], m_trick[best]))
            best = seat;
    }
    return best;
}

CCard CEuchreEngine::WinningCard() const
{
    const int seat = WinningSeat();
    return seat >= 0 ? m_trick[seat] : kEmptyCard;
}

int CEuchreEngine::TrickWinner()
{
    const int seat = WinningSeat();
    // Each call adds a trick, so call this once per finished trick; WinningSeat gives the same
    // answer without counting.
    if (seat >= 0)
        ++m_tricks[seat];
    return seat;
}

int CEuchreEngine::CardsInTrick() const
{
    int n = 0;
    for (const CCard& c : m_trick)
        n += c.IsValid();
    return n;
}

bool CEuchreEngine::IsVoid(int seat, int suit) const
{
    return seat >= 0 && seat < 4 && suit >= 0 && suit < 4 && m_voidFlags[seat][suit] != 0;
}

bool CEuchreEngine::IsAnyoneVoid(int suit) const
{
    for (int i = 0; i < 4; ++i)
        if (IsVoid(i, suit))
            return true;
    return false;
}

void CEuchreEngine::ScoreHand()
{
    for (int& h : m_handPoints)
        h = 0;
    // Without a maker the hand points are zero and the totals stay unchanged.
    if (m_maker < 0)
        return;
    if (m_teamPlay) {
        const int makers = m_maker % 2;
        // Partners sit two apart, so a maker in seat 3 belongs to team 1 and the tricks of seats 1
        // and 3 are added. With 1 + 2 = 3 tricks team 1 gets one point; with only 2 the other team
        // gets two.
        const int made = m_tricks[makers] + m_tricks[makers + 2];
        if (made == 5)
            m_handPoints[makers] = m_alone ? 4 : 2;
        else if (made >= 3)
            m_handPoints[makers] = 1;
        else
            m_handPoints[1 - makers] = 2;
        // The points are added on each call, so a hand must be scored only once. In team play
        // entries 0 and 1 stand for teams, not seats.
        m_totals[0] += m_handPoints[0];
        m_totals[1] += m_handPoints[1];
    } else {
        const int made = m_tricks[m_maker];
        // In individual play all five tricks earn 4 whether or not m_alone is set, and a maker
        // with fewer than three gives each of the other three seats 2.
        if (made == 5)
            m_handPoints[m_maker] = 4;
        else if (made >= 3)
            m_handPoints[m_maker] = 1;
        else
            for (int i = 0; i < 4; ++i)
                if (i != m_maker)
                    m_handPoints[i] = 2;
        for (int i = 0; i < 4; ++i)
            m_totals[i] += m_handPoints[i];
    }
}

int CEuchreEngine::GetScores(int handPoints[4], int totals[4]) const
{
    const int n = m_teamPlay ? 2 : 4;
    // Only the first n entries are written; in team play the caller's last two keep their values.
    for (int i = 0; i < n; ++i) {
        handPoints[i] = m_handPoints[i];
        totals[i] = m_totals[i];
    }
    return n;
}

void CEuchreEngine::Save(CBlockWriter& out) const
{
    // Load reads the fields in exactly this order, so any change here must be made there as well.
    out.PutInt32(m_dealer);
    out.PutInt32(m_leader);
    out.PutInt32(m_playerCount);
    for (int v : m_totals)
        out.PutInt32(v);
    for (int v : m_handPoints)
        out.PutInt32(v);
    for (int v : m_tricks)
        out.PutInt32(v);
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 4; ++s)
            out.PutInt32(m_voidFlags[i][s]);
    out.PutInt32(m_pickedUp);
    for (const CCard& c : m_trick)
        out.PutCard(c);
    // Four player records are written even when fewer players exist, with blank ones filling up.
    for (int i = 0; i < kSeats; ++i)
        (i < m_playerCount ? m_players[i] : CPlayer()).Save(out);
    out.PutInt32(m_winningScore);
    out.PutInt32(m_trump);
    out.PutInt32(m_sameColorSuit);
    out.PutInt32(m_maker);
    out.PutInt32(m_alone);
    out.PutInt32(m_teamPlay);
    out.PutInt32(m_deckSize);
    out.PutCard(m_turnedCard);
}

bool CEuchreEngine::Load(CBlockReader& in)
{
    // Everything is read into a temporary engine, so a block that fails any check leaves this game
    // as it was.
    CEuchreEngine t(*m_deck, *m_random);
    t.m_dealer = in.Int32();
    t.m_leader = in.Int32();
    t.m_playerCount = in.Int32();
    for (int& v : t.m_totals)
        v = in.Int32();
    for (int& v : t.m_handPoints)
        v = in.Int32();
    for (int& v : t.m_tricks)
        v = in.Int32();
    bool ok = true;
    for (int i = 0; i < 4; ++i)
        for (int s = 0; s < 4; ++s) {
            t.m_voidFlags[i][s] = in.Int32();
            ok = ok && (t.m_voidFlags[i][s] == 0 || t.m_voidFlags[i][s] == 1);
        }
    t.m_pickedUp = in.Int32();
    for (CCard& c : t.m_trick)
        c = in.Card();
    if (!in.Ok() || !in.Check(ok && t.m_playerCount == kSeats))
        return false;
    t.m_players.assign(kSeats, CPlayer());
    for (CPlayer& p : t.m_players)
        if (!p.Load(in))
            return false;
    t.m_winningScore = in.Int32();
    t.m_trump = in.Int32();
    t.m_sameColorSuit = in.Int32();
    t.m_maker = in.Int32();
    t.m_alone = in.Int32();
    t.m_teamPlay = in.Int32();
    t.m_deckSize = in.Int32();
    t.m_turnedCard = in.Card();
    if (!in.Ok())
        return false;

    // Rules values out of range read as their defaults.
    if (t.m_winningScore < 1 || t.m_winningScore > kMaxScore)
        t.m_winningScore = 10;
    t.m_teamPlay = t.m_teamPlay != 0;
    t.m_deckSize = NormaliseDeckSize(t.m_deckSize);

    const int lowest = LowestRank(t.m_deckSize);
    auto inDeck = [&](CCard c) { return c.IsValid() && c.rank >= lowest; };
    int trickTotal = 0;
    // The same-colour suit is stored but must agree with trump, and a lone hand needs a maker.
    ok = t.m_dealer >= 0 && t.m_dealer < 4 && t.m_leader >= 0 && t.m_leader < 4 &&
         (t.m_pickedUp == 0 || t.m_pickedUp == 1) && t.m_trump >= 0 && t.m_trump < 4 &&
         t.m_sameColorSuit == (t.m_trump + 2) % 4 && t.m_maker >= -1 && t.m_maker < 4 &&
         (t.m_alone == 0 || (t.m_alone == 1 && t.m_maker >= 0)) && inDeck(t.m_turnedCard);
    for (int i = 0; ok && i < 4; ++i) {
        ok = t.m_totals[i] >= 0 && t.m_totals[i] <= kMaxScore + 4 && t.m_handPoints[i] >= 0 &&
             t.m_handPoints[i] <= 4 && t.m_tricks[i] >= 0 && t.m_tricks[i] <= 5 &&
             (t.m_trick[i].IsEmpty() || inDeck(t.m_trick[i]));
        trickTotal += t.m_tricks[i];
    }
    // A hand has five tricks, so the four counts together cannot exceed that even if each is in
    // range.
    ok = ok && trickTotal <= 5;
    // Every card of the hands and the trick in the deck and in one place only.
    int seen[52] = {};
    for (int i = 0; ok && i < 4; ++i) {
        const CPlayer& p = t.m_players[i];
        ok = p.GetSkill() >= 0 && p.GetSkill() <= 2 && p.GetCharacter() >= -1 &&
             p.GetCharacter() < kCharacterCount && p.GetCardCount() <= 5;
        for (int c = 0; ok && c < 52; ++c)
            if (p.HasCard(CCard::FromIndex(c))) {
                ok = inDeck(CCard::FromIndex(c));
                ++seen[c];
            }
        // The turned card is not counted, because after DealerSwap it may rightly be in the
        // dealer's hand as well.
        if (t.m_trick[i].IsValid())
            ++seen[t.m_trick[i].Index()];
    }
    for (int c = 0; ok && c < 52; ++c)
        ok = seen[c] <= 1;
    if (!in.Check(ok))
        return false;

    m_dealer = t.m_dealer;
    m_leader = t.m_leader;
    m_playerCount = t.m_playerCount;
    for (int i = 0; i < 4; ++i) {
        m_totals[i] = t.m_totals[i];
        m_handPoints[i] = t.m_handPoints[i];
        m_tricks[i] = t.m_tricks[i];
        for (int s = 0; s < 4; ++s)
            m_voidFlags[i][s] = t.m_voidFlags[i][s];
        m_trick[i] = t.m_trick[i];
    }
    m_pickedUp = t.m_pickedUp;
    m_players = std::move(t.m_players);
    m_winningScore = t.m_winningScore;
    m_trump = t.m_trump;
    m_sameColorSuit = t.m_sameColorSuit;
    m_maker = t.m_maker;
    m_alone = t.m_alone;
    m_teamPlay = t.m_teamPlay;
    m_deckSize = t.m_deckSize;
    m_turnedCard = t.m_turnedCard;
    // The deck is not in the block: prune the shared deck to the stored size, from all
    // ranks, unless it already is exactly that deck.
    if (!DeckMatches())
        PruneDeck();
    return true;
}
