#pragma once

#include <initializer_list>
#include <string>

#include "cards/Card.h"
#include "cards/Player.h"

// Cards written as on paper for test fixtures: "QS" queen of spades, "TH" ten of hearts.
inline CCard Card(const char* text)
{
    const std::string ranks = "23456789TJQKA", suits = "CDSH";
    return CCard(static_cast<int32_t>(suits.find(text[1])),
                 static_cast<int32_t>(ranks.find(text[0])));
}

// A hand's card flags from a space-separated list: "AS KS 2C".
inline void HandFlags(const std::string& cards, int flags[52])
{
    for (int i = 0; i < 52; ++i)
        flags[i] = 0;
    for (size_t i = 0; i + 1 < cards.size(); i += 3)
        flags[Card(cards.c_str() + i).Index()] = 1;
}
