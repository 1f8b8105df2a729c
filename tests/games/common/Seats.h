#pragma once

// Seats for the four-seat games' tests and benchmarks.
#include <set>

#include "cards/Random.h"
#include "cards/SeatRecord.h"
#include "characters/Characters.h"

namespace game_test {

// A computer seat whose id is its character.
inline SeatRecord ComputerSeat(int character)
{
    SeatRecord s;
    s.playerId = s.character = character;
    return s;
}

// Sets up the engine with the characters skill * 4 + seat, which all play at that skill.
template <typename Engine> void SeatBySkill(Engine& e, int skill)
{
    SeatRecord seats[4];
    for (int s = 0; s < 4; ++s)
        seats[s].playerId = seats[s].character = skill * 4 + s;
    e.SetupPlayers(seats);
}

// Four distinct computer characters drawn at random, each seat's id its character.
inline void DrawDistinctCharacters(CRandom& random, SeatRecord seats[4])
{
    std::set<int> used;
    for (int s = 0; s < 4; ++s) {
        int c;
        do {
            c = random.Below(kCharacterCount);
        } while (!used.insert(c).second);
        seats[s].playerId = c;
        seats[s].character = c;
    }
}

} // namespace game_test
