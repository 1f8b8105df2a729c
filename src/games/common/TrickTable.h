#pragma once

#include "cards/Block.h"
#include "cards/Card.h"
#include "cards/Player.h"
#include "cards/SeatRecord.h"

// Steps the trick-taking engines share: seating a player, playing a card to the table,
// judging the trick and checking a loaded table.

// Fills a fresh seat from its record. A computer seat (rosterIndex a valid character)
// takes the roster's name and skill; any other keeps the name the record gives. Each
// game decides which index, if any, names its computer character.
void SeatFromRecord(CPlayer& player, const SeatRecord& seat, int rosterIndex);

// The seat now winning a trick that fills from the leader: the highest trump, else the
// highest card of the suit led; -1 while the trick is empty. A trump of -1 is none.
int TrickWinningSeat(const CCard trick[], int seats, int leader, int trump);

// The seat plays the card from its hand; every other seat notes it as seen.
void PlayToTable(CPlayer players[], int seats, int seat, CCard card);
// The same onto the trick, where a follower off the led suit shows itself void in it.
void PlayToTrick(CCard trick[], int32_t voids[][4], CPlayer players[], int seats, int leader,
                 int seat, CCard card);
// The cards on the trick.
int CountOnTrick(const CCard trick[], int seats);

// The part of an engine block that holds the table, in this order: the void flags, the
// trick and the seats' records. Without players (null) empty records stand in. Load
// reads into the caller's scratch engine and is false when a seat's record is refused.
void SaveSeatTable(CBlockWriter& out, const int32_t voids[][4], const CCard trick[],
                   const CPlayer* players, int seats);
bool LoadSeatTable(CBlockReader& in, int32_t voids[][4], CCard trick[], CPlayer players[],
                   int seats);

// Loader checks; the trick's cards must already be known to be valid or empty.
// No card in two places among the hands, the trick and, with countPassed, the cards a
// pass has on their way.
bool EachCardOnce(const CCard trick[], const CPlayer players[], int seats, bool countPassed);
// The cards on the trick run from the leader round the table without a gap.
bool TrickFillsFromLeader(const CCard trick[], int seats, int leader);

// The lowest legal card by deck index: the safety net under a computer's choice.
template <typename Legal> CCard FirstLegalByIndex(Legal isLegal)
{
    for (int i = 0; i < 52; ++i)
        if (isLegal(CCard::FromIndex(i)))
            return CCard::FromIndex(i);
    return kEmptyCard;
}
