/*
 * Holds the fixed table of computer opponents and the words for their skill levels.
 */
#include "characters/Characters.h"

// Each row's id equals its position, and callers index by character number, so the order must
// stay. Check an index with IsValidCharacter first.
const CharacterRecord g_characters[kCharacterCount] = {
    {"Zany Zeke", 0, 28, 0, "Long Beach, CA"},    {"Perky Polly", 1, 10, 0, "Buxton. ME"},
    {"Ditsy Dottie", 2, 27, 0, "Miami, FL"},      {"Tae Kim", 3, 45, 0, "Seoul, Korea"},
    {"Smooth Stan", 4, 12, 1, "Topeka, KS"},      {"Rowdy Rex", 5, 41, 1, "San Antonio, TX"},
    {"Jolene Jasper", 6, 32, 1, "Charlotte, NC"}, {"Nana Hattie", 7, 76, 1, "Cambridge, MA"},
    {"Grandpa Abe", 8, 82, 2, "Mankato, MN"},     {"Mina Kim", 9, 42, 2, "Seoul, Korea"},
    {"Hungry Hank", 10, 50, 2, "Brooklyn, NY"},   {"Nerdy Norbert", 11, 16, 2, "Pittsburg, PA"},
};

const char* SkillName(int skill)
{
    switch (skill) {
    case 0:
        return "Beginner";
    case 1:
        return "Intermediate";
    case 2:
        return "Expert";
    default:
        return "";
    }
}
