#pragma once

#include <cstdint>
#include <string>

// Who sits in a seat: the name (at most 39 characters on the wire and in files), the
// player id (0..11 a computer character, 20 and up a human of the roster, -1 empty)
// and the character whose pictures and voice represent the seat.
struct SeatRecord
{
    static constexpr int kNameField = 40;

    std::string name;
    int32_t playerId = -1;
    int32_t character = -1;
};
