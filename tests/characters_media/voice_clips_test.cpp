/*
 * Checks how numbers and phrases turn into names of voice clips, without opening a sound file.
 * NumberClipParts splits a number into clip numbers; the phrase and count functions put a
 * two-digit character number before them and .WAV after. Input out of range gives an empty list or
 * an empty name.
 */
#include <gtest/gtest.h>

#include "characters/VoiceClips.h"

namespace {

using Clips = std::vector<std::string>;

TEST(NumberClips, DecompositionTable)
{
    // Numbers up to 31 have a clip of their own; from 32 on, tens and units are separate, so 45 is
    // 40 and 5. After hundreds or thousands the rest follows the same rule: 115 is 100 and 15. The
    // last row is the smallest int.
    const struct
    {
        int number;
        Clips parts;
    } cases[] = {
        {0, {"136000"}},
        {12, {"136012"}},
        {31, {"136031"}},
        {32, {"137030", "136002"}},
        {40, {"137040"}},
        {45, {"137040", "136005"}},
        {115, {"138100", "136015"}},
        {1000, {"1391K"}},
        {1031, {"1391K", "137030", "136001"}},
        {1999, {"1391K", "138900", "137090", "136009"}},
        {2000, {"1392K"}},
        {2999, {"1392K", "138900", "137090", "136009"}},
        {-1, {}},
        {3000, {}},
        {-2147483647 - 1, {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NumberClipParts(c.number), c.parts) << c.number;
}

TEST(NumberClips, PhraseHalvesAroundTheNumber)
{
    EXPECT_EQ(NumberPhraseClipFiles("05023", 12, false),
              (Clips{"05023A.WAV", "05136012.WAV", "05023B.WAV"}));
    EXPECT_EQ(NumberPhraseClipFiles("01095", 45, false),
              (Clips{"01095A.WAV", "01137040.WAV", "01136005.WAV", "01095B.WAV"}));
    EXPECT_EQ(NumberPhraseClipFiles("05023", 12, true), (Clips{"05136012.WAV"}));
    // One recording says its own number before the B half.
    EXPECT_EQ(NumberPhraseClipFiles("04023", 5, false),
              (Clips{"04136007.WAV", "04023B.WAV", "04136005.WAV"}));
}

TEST(NumberClips, NothingForBadInput)
{
    // These bases are empty, of the wrong length, not all digits, or have a character outside 01
    // to 12 or a phrase outside 001 to 135.
    for (const char* base : {"", "0102", "00023", "13023", "01000", "01136", "0a023", "050233"})
        EXPECT_TRUE(NumberPhraseClipFiles(base, 3, false).empty()) << base;
    EXPECT_TRUE(NumberPhraseClipFiles("05023", -1, false).empty());
    EXPECT_TRUE(NumberPhraseClipFiles("05023", 3000, false).empty());
    EXPECT_EQ(PhraseClipFile("12135"), "12135.WAV");
    EXPECT_EQ(PhraseClipFile("12136"), "");
}

// The first argument counts characters from 0, so 11 gives the prefix 12. The second must be 0 to
// 31, the numbers with a single clip.
TEST(NumberClips, CountClips)
{
    EXPECT_EQ(CountClipFile(0, 15), "01136015.WAV");
    EXPECT_EQ(CountClipFile(11, 31), "12136031.WAV");
    EXPECT_EQ(CountClipFile(11, 0), "12136000.WAV");
    EXPECT_EQ(CountClipFile(12, 5), "");
    EXPECT_EQ(CountClipFile(-1, 5), "");
    EXPECT_EQ(CountClipFile(0, 32), "");
    EXPECT_EQ(CountClipFile(0, -1), "");
}

} // namespace
