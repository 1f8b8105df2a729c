#pragma once

#include <cstdint>

// The twelve computer opponents. Index = character number.
struct CharacterRecord
{
    const char* name;
    int32_t id;
    int32_t age;
    int32_t skill; // 0 Beginner, 1 Intermediate, 2 Expert
    const char* homeTown;
};

constexpr int kCharacterCount = 12;
extern const CharacterRecord g_characters[kCharacterCount];

inline bool IsValidCharacter(int character)
{
    return character >= 0 && character < kCharacterCount;
}

// "Beginner", "Intermediate" or "Expert"; "" for anything else.
const char* SkillName(int skill);
