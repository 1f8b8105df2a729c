#pragma once

#include "characters/Phrases.h"

// The phrase a seat says for its bid: 0 a pass, 1 to 4 the bid's own phrase.
inline int PitchBidPhrase(int bid)
{
    switch (bid) {
    case 1:
        return PHRASE_BID_ONE;
    case 2:
        return PHRASE_BID_TWO;
    case 3:
        return PHRASE_BID_THREE;
    case 4:
        return PHRASE_BID_FOUR;
    default:
        return PHRASE_PASS;
    }
}
