/*
 * Holds the state of a two-player cribbage game and applies its rules: dealing, the crib, the
 * starter, pegging, counting and saving. A hand runs from Deal through DiscardToCrib and
 * CutStarter to PlayCard, with ResetSequence between pegging rounds and CountHand at the end. The
 * pegging score reads the shared sequence and count, so PlayCard updates those first. The fifteen
 * and run counters are free functions that the computer player uses as well. Load checks a whole
 * saved block before it touches the engine.
 */
#include "games/cribbage/CribbageEngine.h"

#include <algorithm>

#include "games/common/TrickTable.h"

namespace {

// Counts the subsets that sum to 15. Each call only adds cards after the last one taken, so no
// subset is met twice. A branch ends at 15 or above, which is right because each value is at least
// 1. For 5, 10, 10 it finds two.
void Recurse15(const int* values, int count, int start, int sum, int& found)
{
    for (int j = start; j < count; ++j) {
        const int s = sum + values[j];
        if (s == 15)
            ++found;
        else if (s < 15)
            Recurse15(values, count, j + 1, s, found);
    }
}

// Run points of the tail walk shared by PeggingRun and RunIfPlayed: the places of
// `extra` (when real) and then of the sequence read from its last card back.
int TailRun(const CCard* sequence, int length, CCard extra)
{
    // After each card the places seen so far are tested for being one unbroken block. A gap does
    // not end the walk, since an earlier card may fill it: for 6, 5, 7 the tail 5, 7 is no run,
    // but all three are.
    bool places[14] = {};
    int distinct = 0;
    int walked = 0;
    int best = 0;
    auto add = [&](CCard c) {
        const int p = CCribbageEngine::RunPlace(c);
        if (!places[p]) {
            places[p] = true;
            ++distinct;
        }
        ++walked;
        if (distinct != walked)
            return false; // a repeated rank breaks this tail and every longer one
        int low = 1;
        while (low <= 13 && !places[low])
            ++low;
        int run = 0;
        while (low + run <= 13 && places[low + run])
            ++run;
        // The block starting at the lowest place covers all walked cards only if they form one
        // run. Later tails are longer, so the last hit is the best.
        if (run == walked)
            best = walked;
        return true;
    };
    if (extra.IsValid() && !add(extra))
        return 0;
    for (int i = length - 1; i >= 0; --i)
        if (!add(sequence[i]))
            break;
    return best >= 3 ? best : 0;
}

} // namespace

// Returns the number of combinations, not points; both scoring callers double it.
int CribbageCountFifteens(const int* values, int count)
{
    int found = 0;
    Recurse15(values, count, 0, 0, found);
    return found;
}

// Adds up the runs that a gap ends and hands back the one still open after the king, which the
// caller must add itself when its length is 3 or more. The multiplier says how many times a run
// can be formed from cards of equal rank.
CribbageRunScan CribbageScanRuns(const int perPlace[14])
{
    CribbageRunScan scan;
    int length = 0;
    int multiplier = 1;
    for (int place = 1; place <= 13; ++place) {
        const int c = perPlace[place];
        if (c == 0) {
            if (length >= 3)
                scan.closed += length * multiplier;
            length = 0;
            multiplier = 1;
        } else if (place == 1) {
            length = 1;
            if (c == 2 || c == 3)
                multiplier = c;
        } else {
            ++length;
            // One pair doubles the run and a second pair makes it 4, so 3, 3, 4, 4, 5 counts 3 * 4
            // = 12. Three of a kind brings 1 to 3. The pair points themselves are counted
            // elsewhere.
            if (c == 2)
                multiplier = multiplier == 1 ? multiplier + 1 : multiplier + 2;
            else if (c == 3)
                multiplier += 2;
        }
    }
    scan.length = length;
    scan.multiplier = multiplier;
    return scan;
}

// Scores a hand or crib with its starter, fills the breakdown and returns the sum. Invalid cards
// are skipped, and an empty starter simply does not count. J, 5, 5, 5 with the last 5 turned up in
// the jack's suit gives 1 for nobs, 12 for pairs and 16 for eight fifteens, 29 in all.
int CribbageCountCards(const CCard* cards, int count, CCard starter, bool isCrib,
                       int breakdown[kCribBreakdownSize])
{
    CCard all[7];
    int n = 0;
    for (int i = 0; i < count && n < 6; ++i)
        if (cards[i].IsValid())
            all[n++] = cards[i];
    // Remembered before the starter is added, because nobs and the four-card flush look at the
    // hand alone.
    const int handCards = n;
    if (starter.IsValid())
        all[n++] = starter;

    int nobs = 0;
    if (starter.IsValid())
        for (int i = 0; i < handCards; ++i)
            if (all[i].rank == kJack && all[i].suit == starter.suit)
                nobs = 1;

    int pairs = 0;
    // Two points for each pair of cards, so three of a kind gives 6 and four give 12.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (all[i].rank == all[j].rank)
                pairs += 2;

    int flush = 0;
    if (handCards == 4 && all[1].suit == all[0].suit && all[2].suit == all[0].suit &&
        all[3].suit == all[0].suit) {
        // A crib scores a flush only when the starter matches as well; a hand without that still
        // gets 4.
        if (starter.IsValid() && starter.suit == all[0].suit)
            flush = 5;
        else if (!isCrib)
            flush = 4;
    }

    int values[7];
    for (int i = 0; i < n; ++i)
        values[i] = CCribbageEngine::CardValue(all[i]);
    const int fifteens = 2 * CribbageCountFifteens(values, n);

    int perPlace[14] = {};
    for (int i = 0; i < n; ++i)
        ++perPlace[CCribbageEngine::RunPlace(all[i])];
    const CribbageRunScan scan = CribbageScanRuns(perPlace);
    int runs = scan.closed;
    if (scan.length >= 3)
        runs += scan.length * scan.multiplier;

    breakdown[kCribNobs] = nobs;
    breakdown[kCribPairs] = pairs;
    breakdown[kCribRuns] = runs;
    breakdown[kCribFlush] = flush;
    breakdown[kCribFifteens] = fifteens;
    return nobs + pairs + runs + flush + fifteens;
}

// Deck and generator are held by reference, so they must outlive the engine.
CCribbageEngine::CCribbageEngine(CDeck& deck, CRandom& random) : m_deck(deck), m_random(random)
{
}

// The value for the count, where ten to king are all 10. Ranks start at the two, hence rank + 2,
// and the ace is the top rank and needs its own case.
int CCribbageEngine::CardValue(CCard card)
{
    if (!card.IsValid())
        return 0;
    if (card.rank == kAce)
        return 1;
    return card.rank <= kNine ? card.rank + 2 : 10;
}

// The place in a run, from ace 1 to king 13. Unlike CardValue it keeps ten, jack, queen and king
// apart. An invalid card gets 0, which the run scan ignores.
int CCribbageEngine::RunPlace(CCard card)
{
    if (!card.IsValid())
        return 0;
    return card.rank == kAce ? 1 : card.rank + 2;
}

// Needs a record for each of the two seats. It resets the scores but not the crib, starter or
// sequence, which ClearHand does at the deal.
void CCribbageEngine::SetupPlayers(const SeatRecord seats[])
{
    m_hands.assign(kPlayerCount, CPlayer());
    m_playerCount = kPlayerCount;
    m_scores[0] = m_scores[1] = 0;
    // A computer seat's player id is its character (the roster lies below the human ids).
    for (int i = 0; i < kPlayerCount; ++i)
        SeatFromRecord(m_hands[i], seats[i], seats[i].playerId);
    // Cribbage always deals from the standard 52.
    m_deck.SetKind(0);
}

void CCribbageEngine::FreePlayers()
{
    m_hands.clear();
    m_playerCount = 0;
}

void CCribbageEngine::ResetScores()
{
    m_scores[0] = m_scores[1] = 0;
}

// Null for a bad seat number, and for every number while no players are set up.
CPlayer* CCribbageEngine::GetHand(int player)
{
    return player >= 0 && player < static_cast<int>(m_hands.size()) ? &m_hands[player] : nullptr;
}

const CPlayer* CCribbageEngine::GetHand(int player) const
{
    return player >= 0 && player < static_cast<int>(m_hands.size()) ? &m_hands[player] : nullptr;
}

const CPlayer* CCribbageEngine::Record(int who) const
{
    return who == -1 ? &m_crib : GetHand(who);
}

// Clears the table for a new hand and keeps the scores. Any dealer but 1 becomes 0, so m_dealer
// can be used as an index.
void CCribbageEngine::ClearHand(int dealer)
{
    if (m_hands.empty()) {
        m_hands.assign(kPlayerCount, CPlayer());
        m_playerCount = kPlayerCount;
    }
    m_reserved[0] = m_reserved[1] = 0;
    for (CPlayer& p : m_hands)
        p.ClearCards();
    m_crib.ClearCards();
    m_starter = kEmptyCard;
    ResetSequence();
    m_dealer = dealer == 1 ? 1 : 0;
}

void CCribbageEngine::Deal(int dealer)
{
    if (m_deck.GetKind() != 0 || m_deck.GetSize() != 52)
        m_deck.SetKind(0);
    m_deck.Shuffle();
    ClearHand(dealer);
    // Read after ClearHand, which has just set m_dealer. The other player gets the first card of
    // each round.
    const int first = 1 - m_dealer;
    for (int round = 0; round < 6; ++round) {
        m_deck.Deal(&m_hands[first], 1);
        m_deck.Deal(&m_hands[m_dealer], 1);
    }
}

void CCribbageEngine::SetHand(int player, const int flags[52])
{
    if (CPlayer* p = GetHand(player))
        p->SetHand(flags);
}

// The crib test comes before PassCard, because PassCard changes the hand; a full crib must leave
// the card where it is.
bool CCribbageEngine::DiscardToCrib(int player, CCard card)
{
    CPlayer* p = GetHand(player);
    // Only a card the hand really gave up reaches the crib.
    if (!p || m_crib.GetCardCount() >= 4 || !p->PassCard(card))
        return false;
    m_crib.AddCard(card);
    return true;
}

// A jack gives the dealer 2 points on each call, so it must be called once per hand. Both players
// then know the card.
void CCribbageEngine::SetStarter(CCard card)
{
    if (!card.IsValid() || m_hands.empty())
        return;
    m_starter = card;
    if (card.rank == kJack)
        AddScore(m_dealer, 2);
    for (CPlayer& p : m_hands)
        p.NoteCardPlayed(card);
}

void CCribbageEngine::CutStarter()
{
    SetStarter(m_deck.DrawCard());
}

// The unused slots must be emptied too, as Load refuses a sequence with a card beyond its length.
void CCribbageEngine::ResetSequence()
{
    m_count = 0;
    m_goMarker = -1;
    std::fill(std::begin(m_sequence), std::end(m_sequence), kEmptyCard);
    m_sequenceLength = 0;
}

bool CCribbageEngine::CanPlayCard(int /*player*/, CCard card) const
{
    return card.IsValid() && m_count + CardValue(card) < 32;
}

// False means the player has to say go: no held card keeps the count at 31 or below, or the
// sequence is full.
bool CCribbageEngine::CanPlay(int player) const
{
    const CPlayer* p = GetHand(player);
    if (!p || m_sequenceLength >= kSequenceSlots)
        return false;
    for (int i = 0; i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        if (p->HasCard(c) && CanPlayCard(player, c))
            return true;
    }
    return false;
}

bool CCribbageEngine::PlayCard(int player, CCard card)
{
    CPlayer* p = GetHand(player);
    if (!p || m_sequenceLength >= kSequenceSlots || !p->HasCard(card) || !CanPlayCard(player, card))
        return false;
    // The card and count go in before the points are worked out, since PeggingRun and PeggingPairs
    // read the sequence with the new card at its end.
    m_sequence[m_sequenceLength++] = card;
    m_count += CardValue(card);
    p->PlayCard(card);
    m_hands[1 - player].NoteCardPlayed(card);
    // Points can add up: a 6 on 4 and 5 gives 2 for fifteen and 3 for the run, and a third 5 on
    // two fives gives 2 + 6. Nothing is added here for 31 or a go.
    const int points = (m_count == 15 ? 2 : 0) + PeggingRun() + PeggingPairs();
    if (points > 0)
        AddScore(player, points);
    return true;
}

int CCribbageEngine::PeggingPairs() const
{
    if (m_sequenceLength <= 0)
        return 0;
    const CCard last = m_sequence[m_sequenceLength - 1];
    int k = 0;
    // Only cards of the same rank directly before the last one count, and a different rank ends
    // the search. One, two or three of them give 2, 6 or 12 points.
    for (int i = m_sequenceLength - 2; i >= 0 && m_sequence[i].rank == last.rank; --i)
        ++k;
    static const int kPoints[4] = {0, 2, 6, 12};
    return kPoints[std::min(k, 3)];
}

int CCribbageEngine::PairsIfPlayed(CCard card) const
{
    if (!card.IsValid())
        return 0;
    int k = 0;
    // Starts one card later than PeggingPairs, because the card in question is not on the table
    // yet. The computer uses this and RunIfPlayed to try cards without changing the sequence.
    for (int i = m_sequenceLength - 1; i >= 0 && m_sequence[i].rank == card.rank; --i)
        ++k;
    static const int kPoints[4] = {0, 2, 6, 12};
    return kPoints[std::min(k, 3)];
}

int CCribbageEngine::PeggingRun() const
{
    return TailRun(m_sequence, m_sequenceLength, kEmptyCard);
}

int CCribbageEngine::RunIfPlayed(CCard card) const
{
    if (!card.IsValid())
        return 0;
    return TailRun(m_sequence, m_sequenceLength, card);
}

void CCribbageEngine::SetGoMarker(int marker)
{
    if (marker >= -1 && marker <= 1)
        m_goMarker = marker;
}

void CCribbageEngine::AddScore(int player, int points)
{
    if ((player != 0 && player != 1) || points <= 0)
        return;
    // The score stops at the cap: with a cap of 121, 119 and 6 points become 121. Load depends on
    // this when it refuses higher scores.
    m_scores[player] = std::min(m_scores[player] + points, GetScoreCap());
}

int CCribbageEngine::GetCountedCards(int who, CCard out[6]) const
{
    const CPlayer* record = Record(who);
    int n = 0;
    if (!record)
        return 0;
    // Asks for dealt cards, not held ones, because a hand is counted after its cards have been
    // pegged away.
    for (int i = 0; i < 52 && n < 6; ++i)
        if (record->WasDealt(CCard::FromIndex(i)))
            out[n++] = CCard::FromIndex(i);
    return n;
}

int CCribbageEngine::CountHand(int who, CCard starter, int breakdown[kCribBreakdownSize]) const
{
    CCard cards[6];
    const int n = GetCountedCards(who, cards);
    return CribbageCountCards(cards, n, starter, who == -1, breakdown);
}

// The order of these writes is the format, and Load must read in the same order.
void CCribbageEngine::Save(CBlockWriter& out) const
{
    out.PutInt32(m_dealer);
    // Written as the full count even without players, since Load accepts no other number; the
    // missing hands are written as empty ones below to keep the layout.
    out.PutInt32(m_playerCount == 0 ? kPlayerCount : m_playerCount);
    out.PutInt32(m_scores[0]);
    out.PutInt32(m_scores[1]);
    out.PutInt32(m_reserved[0]);
    out.PutInt32(m_reserved[1]);
    for (int i = 0; i < kPlayerCount; ++i) {
        if (const CPlayer* p = GetHand(i))
            p->Save(out);
        else
            CPlayer().Save(out);
    }
    m_crib.Save(out);
    out.PutCard(m_starter);
    out.PutInt32(m_count);
    out.PutInt32(m_goMarker);
    for (const CCard& c : m_sequence)
        out.PutCard(c);
    out.PutInt32(m_sequenceLength);
    out.PutInt32(m_gameLength);
    m_deck.Save(out);
}

// Reads everything into locals, checks it, and copies it over only at the end. A refused block
// marks the reader as failed and leaves the engine as it was.
bool CCribbageEngine::Load(CBlockReader& in)
{
    const int32_t dealer = in.Int32();
    const int32_t playerCount = in.Int32();
    int32_t scores[2];
    int32_t reserved[2];
    scores[0] = in.Int32();
    scores[1] = in.Int32();
    reserved[0] = in.Int32();
    reserved[1] = in.Int32();
    CPlayer hands[2];
    CPlayer crib;
    bool ok = in.Ok() && hands[0].Load(in) && hands[1].Load(in) && crib.Load(in);
    const CCard starter = in.Card();
    const int32_t count = in.Int32();
    const int32_t goMarker = in.Int32();
    CCard sequence[kSequenceSlots];
    for (CCard& c : sequence)
        c = in.Card();
    const int32_t sequenceLength = in.Int32();
    const int32_t gameLength = in.Int32();
    // The deck is read into a scratch deck of the standard kind with a scratch
    // generator, so a refused block leaves the real deck and its generator alone.
    CRandom scratchRandom;
    CDeck deck(scratchRandom);
    ok = ok && in.Ok() && deck.Load(in);
    if (!ok) {
        in.Fail();
        return false;
    }

    // The score limit depends on the game length just read, not on the engine's current one.
    const int cap = gameLength == 1 ? 61 : 121;
    ok = (dealer == 0 || dealer == 1) && playerCount == kPlayerCount &&
         (gameLength == 0 || gameLength == 1) && scores[0] >= 0 && scores[0] <= cap &&
         scores[1] >= 0 && scores[1] <= cap && IsValidOrEmpty(starter) && count >= 0 &&
         count <= 31 && goMarker >= -1 && goMarker <= 1 && sequenceLength >= 0 &&
         sequenceLength <= kSequenceSlots;
    // The deck is the standard 52, one of each card.
    ok = ok && deck.GetCopies() == 1 && deck.GetSize() == 52;
    for (int i = 0; ok && i < 52; ++i)
        ok = deck.GetComposition(CCard::FromIndex(i)) == 1;

    // Every card is in at most one place: a hand (held or pegged), the crib, the
    // starter or the stock.
    int seen[52] = {};
    auto mark = [&](CCard c) {
        if (c.IsValid())
            ++seen[c.Index()];
    };
    for (int i = 0; ok && i < 52; ++i) {
        const CCard c = CCard::FromIndex(i);
        for (const CPlayer* p : {&hands[0], &hands[1], &crib}) {
            if (p->WasDealt(c))
                mark(c);
            // A card still in hand must also be marked as dealt, or GetCountedCards would leave it
            // out of the count.
            ok = ok && (!p->HasCard(c) || p->WasDealt(c));
        }
    }
    // The crib is never pegged from, so its held and dealt counts must agree.
    ok = ok && hands[0].GetDealtCount() <= 6 && hands[1].GetDealtCount() <= 6 &&
         crib.GetDealtCount() <= 4 && crib.GetCardCount() == crib.GetDealtCount();
    mark(starter);
    // Only the undealt part of the deck is marked, since the dealt cards are already counted where
    // they now lie.
    for (int i = 0; ok && i < deck.GetRemaining(); ++i) {
        const CCard c = deck.GetOrderSlot(deck.GetNext() + i);
        ok = c.IsValid();
        mark(c);
    }
    for (int i = 0; ok && i < 52; ++i)
        ok = seen[i] <= 1;

    // The sequence: pegged cards of either hand, summing to the count.
    int sum = 0;
    int inSequence[52] = {};
    for (int i = 0; ok && i < kSequenceSlots; ++i) {
        const CCard c = sequence[i];
        if (i >= sequenceLength) {
            ok = c.IsEmpty();
            continue;
        }
        // The validity test comes first so that Index() is asked only of a real card. A pegged
        // card is one that was dealt to a hand but is no longer held, and it may appear once.
        ok = c.IsValid() && ++inSequence[c.Index()] == 1 &&
             ((hands[0].WasDealt(c) && !hands[0].HasCard(c)) ||
              (hands[1].WasDealt(c) && !hands[1].HasCard(c)));
        sum += CardValue(c);
    }
    ok = ok && sum == count;
    if (!ok) {
        in.Fail();
        return false;
    }

    m_dealer = dealer;
    m_playerCount = playerCount;
    m_scores[0] = scores[0];
    m_scores[1] = scores[1];
    m_reserved[0] = reserved[0];
    m_reserved[1] = reserved[1];
    m_hands.assign(hands, hands + 2);
    m_crib = crib;
    m_starter = starter;
    m_count = count;
    m_goMarker = goMarker;
    std::copy(std::begin(sequence), std::end(sequence), m_sequence);
    m_sequenceLength = sequenceLength;
    m_gameLength = gameLength;
    // The scratch generator ends with this function, so the deck must be given the real one before
    // it replaces m_deck.
    deck.SetRandom(m_deck.Random());
    m_deck = deck;
    return true;
}
