#pragma once

#include <string>

// The base name a character's bare spoken number goes under: its two digits and "0000"
// ("040000" for character 3). Only the two digits choose the clips, so it is spoken
// number-only; empty for an unknown character.
std::string NumberOnlyBaseName(int character);
