/*
 * Turns characters, phrases and numbers into file names by putting digits together, without
 * looking at the disk. NumberClipParts splits a number into clip names that carry no character,
 * and NumberPhraseClipFiles sets the character's two digits before each and adds the phrase
 * halves. Input that cannot be spoken gives an empty name or list.
 */
#include "characters/VoiceClips.h"

#include "characters/Characters.h"
#include "characters/Phrases.h"

namespace {

// Fills from the right, so 40 gives "040"; above 999 only the last three digits would remain.
std::string ThreeDigits(int value)
{
    std::string s(3, '0');
    for (int i = 2; i >= 0; --i) {
        s[static_cast<size_t>(i)] = static_cast<char>('0' + value % 10);
        value /= 10;
    }
    return s;
}

bool AllDigits(std::string_view s)
{
    for (char c : s)
        if (c < '0' || c > '9')
            return false;
    return !s.empty();
}

// Has no check of its own: the callers pass short strings that AllDigits has accepted.
int Number(std::string_view digits)
{
    int v = 0;
    for (char c : digits)
        v = v * 10 + (c - '0');
    return v;
}

} // namespace

std::vector<std::string> NumberClipParts(int number)
{
    std::vector<std::string> parts;
    if (number < 0 || number > kMaxSpokenNumber)
        return parts;
    if (number <= 31) {
        parts.push_back("136" + ThreeDigits(number));
        return parts;
    }
    int left = number;
    if (left >= 2000) {
        parts.push_back("1392K");
        left -= 2000;
    } else if (left >= 1000) {
        parts.push_back("1391K");
        left -= 1000;
    }
    // At most one hundreds clip and one tens clip are taken. 2345 gives 1392K, 138300, 137040 and
    // 136005; 1015 finds no match in either loop and ends with 136015.
    for (int h = 900; h >= 100; h -= 100) {
        if (left >= h) {
            parts.push_back("138" + ThreeDigits(h));
            left -= h;
            break;
        }
    }
    for (int t = 90; t >= 20; t -= 10) {
        if (left >= t) {
            parts.push_back("137" + ThreeDigits(t));
            left -= t;
            break;
        }
    }
    if (left > 0)
        parts.push_back("136" + ThreeDigits(left));
    return parts;
}

bool IsPhraseBaseName(std::string_view baseName)
{
    // A bare number is spoken under the character's digits and "0000": no phrase halves.
    if (baseName.size() == 6 && AllDigits(baseName) && baseName.substr(2) == "0000")
        return IsValidCharacter(Number(baseName.substr(0, 2)) - 1);
    if (baseName.size() != 5 || !AllDigits(baseName))
        return false;
    // The digits count characters from 01, so "05023" is character 4 and clip 23.
    const int character = Number(baseName.substr(0, 2)) - 1;
    const int clip = Number(baseName.substr(2));
    return IsValidCharacter(character) && clip >= 1 && clip <= kClipCount;
}

std::string PhraseClipFile(std::string_view baseName)
{
    if (!IsPhraseBaseName(baseName))
        return {};
    return std::string(baseName) + ".WAV";
}

std::vector<std::string> NumberPhraseClipFiles(std::string_view baseName, int number,
                                               bool numberOnly)
{
    std::vector<std::string> files;
    const std::vector<std::string> parts = NumberClipParts(number);
    // A number without clips empties the whole list, so the halves are never spoken around a gap.
    if (!IsPhraseBaseName(baseName) || parts.empty())
        return files;
    const std::string base(baseName);
    const std::string prefix = base.substr(0, 2);
    if (base == "04023") {
        // This character's recording says its own number first and the bid after.
        if (!numberOnly) {
            files.push_back(prefix + "136007.WAV");
            files.push_back(base + "B.WAV");
        }
        for (const std::string& part : parts)
            files.push_back(prefix + part + ".WAV");
        return files;
    }
    // For "05023" and 45 the list is 05023A, 05137040, 05136005 and 05023B, each with .WAV;
    // number-only leaves out the first and the last.
    if (!numberOnly)
        files.push_back(base + "A.WAV");
    for (const std::string& part : parts)
        files.push_back(prefix + part + ".WAV");
    if (!numberOnly)
        files.push_back(base + "B.WAV");
    return files;
}

std::string CountClipFile(int character, int number)
{
    // 31 is the highest count with a clip of its own; 32 would take two.
    if (!IsValidCharacter(character) || number < 0 || number > 31)
        return {};
    const int digits = character + 1;
    std::string name;
    name += static_cast<char>('0' + digits / 10);
    name += static_cast<char>('0' + digits % 10);
    return name + "136" + ThreeDigits(number) + ".WAV";
}
