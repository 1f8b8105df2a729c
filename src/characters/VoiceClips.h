#pragma once

#include <string>
#include <string_view>
#include <vector>

// Names of the voice clip files. A phrase clip is the base name from the phrase book
// ("05023") with ".WAV"; a phrase with a number is spoken as its A half, the number's
// clips and its B half. Number clips belong to the speaking character: its two digits,
// then 136 (0 to 31 and the units), 137 (tens), 138 (hundreds) or 139 (thousands).

// Numbers that can be spoken: 0 to 2999.
constexpr int kMaxSpokenNumber = 2999;

// The clip names of a number after the character digits ("137040", "136005" for 45);
// empty for a number that cannot be spoken.
std::vector<std::string> NumberClipParts(int number);

// True for a base name of a phrase clip: five digits, character 01..12, clip 001..135.
bool IsPhraseBaseName(std::string_view baseName);

// "05023" gives "05023.WAV"; empty for a base name that is not one.
std::string PhraseClipFile(std::string_view baseName);

// The whole sequence of files for a phrase with a number; empty when the base name is
// not one or the number cannot be spoken.
std::vector<std::string> NumberPhraseClipFiles(std::string_view baseName, int number,
                                               bool numberOnly);

// The single clip of a spoken count ("01136015.WAV" for character 0 and 15): only counts
// 0 to 31 have one. Empty for an unknown character or a count without a clip.
std::string CountClipFile(int character, int number);
