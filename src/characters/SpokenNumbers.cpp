/*
 * Writes the zero-based character plus one as two digits before the zeros, so character 11 gives
 * "120000".
 */
#include "characters/SpokenNumbers.h"

#include "characters/Characters.h"

std::string NumberOnlyBaseName(int character)
{
    if (!IsValidCharacter(character))
        return {};
    const int digits = character + 1;
    std::string name;
    name += static_cast<char>('0' + digits / 10);
    name += static_cast<char>('0' + digits % 10);
    return name + "0000";
}
