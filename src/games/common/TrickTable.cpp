/*
 * Holds the rules and bookkeeping of a trick as free functions over arrays the caller owns,
 * indexed by seat. Playing to the trick records a shown void, places the card and then updates
 * every player's record. Saving and loading walk the same data in the same order, and the
 * remaining functions judge, count or check a trick without changing it.
 */
#include "games/common/TrickTable.h"

#include "characters/Characters.h"

void SeatFromRecord(CPlayer& player, const SeatRecord& seat, int rosterIndex)
{
    player.SetPlayerId(seat.playerId);
    player.SetCharacter(seat.character);
    // Only this branch sets a skill; a seat outside the roster keeps whatever skill the player
    // object already had.
    if (IsValidCharacter(rosterIndex)) {
        player.SetName(g_characters[rosterIndex].name);
        player.SetSkill(g_characters[rosterIndex].skill);
    } else {
        player.SetName(seat.name);
    }
}

int TrickWinningSeat(const CCard trick[], int seats, int leader, int trump)
{
    int best = -1;
    for (int i = 0; i < seats; ++i) {
        const int seat = (leader + i) % seats;
        const CCard c = trick[seat];
        if (!c.IsValid())
            continue;
        if (best < 0) {
            best = seat;
            continue;
        }
        const CCard b = trick[best];
        // The first card found from the leader sets the suit to beat. If a 9 is led, a 10 of that
        // suit takes over, a higher card of another plain suit does not, and a trump does; after
        // that only a higher trump wins.
        if ((c.suit == b.suit && c.rank > b.rank) || (c.suit == trump && b.suit != trump))
            best = seat;
    }
    return best;
}

void PlayToTable(CPlayer players[], int seats, int seat, CCard card)
{
    players[seat].PlayCard(card);
    for (int other = 0; other < seats; ++other)
        if (other != seat)
            players[other].NoteCardPlayed(card);
}

// The order and number of items must stay in step with LoadSeatTable, which is why a default
// player is written for each seat when there are none.
void SaveSeatTable(CBlockWriter& out, const int32_t voids[][4], const CCard trick[],
                   const CPlayer* players, int seats)
{
    for (int s = 0; s < seats; ++s)
        for (int suit = 0; suit < 4; ++suit)
            out.PutInt32(voids[s][suit]);
    for (int s = 0; s < seats; ++s)
        out.PutCard(trick[s]);
    for (int s = 0; s < seats; ++s) {
        if (players)
            players[s].Save(out);
        else
            CPlayer().Save(out);
    }
}

bool LoadSeatTable(CBlockReader& in, int32_t voids[][4], CCard trick[], CPlayer players[],
                   int seats)
{
    for (int s = 0; s < seats; ++s)
        for (int suit = 0; suit < 4; ++suit)
            voids[s][suit] = in.Int32();
    for (int s = 0; s < seats; ++s)
        trick[s] = in.Card();
    // A refused seat stops the load with the voids, the trick and the earlier seats already
    // overwritten, so the arguments are not usable after false.
    for (int s = 0; s < seats; ++s)
        if (!players[s].Load(in))
            return false;
    return true;
}

void PlayToTrick(CCard trick[], int32_t voids[][4], CPlayer players[], int seats, int leader,
                 int seat, CCard card)
{
    // The led suit is read before the card is placed. It is -1 while the leader's place is empty,
    // and then no void is noted.
    const int led = trick[leader].IsValid() ? trick[leader].suit : -1;
    if (seat != leader && led >= 0 && card.suit != led)
        voids[seat][led] = 1;
    trick[seat] = card;
    PlayToTable(players, seats, seat, card);
}

int CountOnTrick(const CCard trick[], int seats)
{
    int n = 0;
    for (int s = 0; s < seats; ++s)
        n += trick[s].IsValid() ? 1 : 0;
    return n;
}

bool EachCardOnce(const CCard trick[], const CPlayer players[], int seats, bool countPassed)
{
    int where[52] = {};
    for (int s = 0; s < seats; ++s) {
        const CPlayer& p = players[s];
        for (int i = 0; i < 52; ++i)
            where[i] += p.HasCard(CCard::FromIndex(i)) ? 1 : 0;
        if (countPassed)
            for (int k = 0; k < p.GetReceivedCount(); ++k)
                ++where[p.GetReceivedCards()[k].Index()];
        if (trick[s].IsValid())
            ++where[trick[s].Index()];
    }
    // Only duplicates fail; a card found nowhere is accepted, since cards from finished tricks are
    // in none of the places counted.
    for (int n : where)
        if (n > 1)
            return false;
    return true;
}

bool TrickFillsFromLeader(const CCard trick[], int seats, int leader)
{
    bool gap = false;
    for (int k = 0; k < seats; ++k) {
        // With leader 2 of four, cards at 2 and 3 pass, but cards at 2 and 0 with 3 empty fail. An
        // empty trick passes.
        const bool empty = trick[(leader + k) % seats].IsEmpty();
        if (gap && !empty)
            return false;
        gap = gap || empty;
    }
    return true;
}
