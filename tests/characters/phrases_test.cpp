/*
 * Tests the phrase book with made-up texts that name their own character and clip, so a returned
 * phrase shows which line was picked. FixtureBook writes tab-separated lines and loads them.
 * ChoosePhrase then takes a clip from the event's range in g_phraseEvents, fills in the clip name
 * and returns the text. Further tests cover the range table itself, putting numbers into texts,
 * and the lines the loader turns away.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "characters/Phrases.h"

namespace {

// A small book: every clip's text is "c<character>-<clip>", number events carry a %d.
CPhraseBook FixtureBook()
{
    std::string file = "# fixture\n";
    for (int c = 0; c < kCharacterCount; ++c)
        for (int clip = 1; clip <= kClipCount; ++clip)
            file += std::to_string(c) + "\t" + std::to_string(clip) + "\tc" + std::to_string(c) +
                    "-" + std::to_string(clip) + (clip >= 23 && clip <= 26 ? " %d" : "") + "\n";
    CPhraseBook book;
    int rejected = 0;
    // The line starting with # counts neither as loaded nor as rejected.
    EXPECT_EQ(book.LoadTexts(file, &rejected), kCharacterCount * kClipCount);
    EXPECT_EQ(rejected, 0);
    return book;
}

TEST(Phrases, EventTableCoversEveryClipOnce)
{
    std::set<int> clips;
    for (const PhraseEventRange& r : g_phraseEvents)
        for (int clip = r.first; clip < r.first + r.count; ++clip)
            EXPECT_TRUE(clips.insert(clip).second) << clip;
    // With no overlaps, the right number of clips between 1 and kClipCount leaves no room for a
    // gap.
    EXPECT_EQ(clips.size(), static_cast<size_t>(kClipCount));
    EXPECT_EQ(*clips.begin(), 1);
    EXPECT_EQ(*clips.rbegin(), kClipCount);
}

TEST(Phrases, NoRepeatEventsNeverRepeatForOneCharacter)
{
    CPhraseBook book = FixtureBook();
    CRandom random(17);
    // Room for five digits and the closing zero.
    char clip[6];
    for (int event : {PHRASE_TRICK_WON, PHRASE_TOOK_HEARTS, PHRASE_CLEAN_TRICK}) {
        // One memory per character. If the book remembered only one phrase for everybody,
        // character 9 would overwrite what 3 said last and 3 could repeat itself.
        std::string last[2];
        for (int i = 0; i < 300; ++i) {
            const int character = i % 2 == 0 ? 3 : 9; // two characters interleaved
            const std::string text = book.ChoosePhrase(character, event, random, clip);
            EXPECT_NE(text, last[i % 2]) << event;
            last[i % 2] = text;
            const PhraseEventRange r = g_phraseEvents[event];
            // Skips the two character digits, which leaves the clip number.
            const int number = std::stoi(std::string(clip + 2));
            EXPECT_GE(number, r.first);
            EXPECT_LT(number, r.first + r.count);
        }
    }
}

TEST(Phrases, ClipNamesAndSingleClipEvents)
{
    CPhraseBook book = FixtureBook();
    CRandom random(2);
    char clip[6];
    for (int i = 0; i < 50; ++i) {
        book.ChoosePhrase(11, PHRASE_BID_NIL, random, clip);
        // The name is the character plus one in two digits, then the clip: character 11 with clip
        // 134 gives 12134, and character 4 with clip 124 gives 05124.
        EXPECT_TRUE(std::string(clip) == "12134" || std::string(clip) == "12135") << clip;
        EXPECT_EQ(book.ChoosePhrase(4, PHRASE_GO, random, clip), "c4-124");
        EXPECT_STREQ(clip, "05124");
    }
    // A character or event out of range gives an empty text and an empty clip name. The last call
    // shows that the clip buffer may be null.
    EXPECT_EQ(book.ChoosePhrase(12, PHRASE_GO, random, clip), "");
    EXPECT_STREQ(clip, "");
    EXPECT_EQ(book.ChoosePhrase(0, 54, random, clip), "");
    EXPECT_EQ(book.ChoosePhrase(-1, 0, random, nullptr), "");
}

TEST(Phrases, NumbersAreInsertedAsText)
{
    EXPECT_EQ(FormatPhraseNumber("O.K. I'll bid %d.", 4), "O.K. I'll bid 4.");
    // Any other '%' stays as it is: the text is never a format string.
    EXPECT_EQ(FormatPhraseNumber("100% sure: %d %s %n", 7), "100% sure: 7 %s %n");
    EXPECT_EQ(FormatPhraseNumber("no number", 3), "no number");
    // The two halves leave out the %d itself but keep the spaces around it.
    EXPECT_EQ(PhraseTextBefore("I bid %d tricks."), "I bid ");
    EXPECT_EQ(PhraseTextAfter("I bid %d tricks."), " tricks.");
}

TEST(Phrases, BadLinesAreSkipped)
{
    CPhraseBook book;
    int rejected = 0;
    const std::string longText(129, 'a');
    const std::string file = "0\t1\tfine\n"
                             "12\t1\tno such character\n"
                             "0\t136\tno such clip\n"
                             "0\t0\tclip zero\n"
                             "x\t1\tnot a number\n"
                             "0 1 no tabs\n"
                             "1\t2\t" +
                             longText +
                             "\n"
                             "1\t3\twindows line\r\n";
    EXPECT_EQ(book.LoadTexts(file, &rejected), 2);
    // The rejects are character 12, clips 136 and 0, the line with x, the line without tabs and
    // the text of 129 characters. The Windows line is kept, without its carriage return.
    EXPECT_EQ(rejected, 6);
    EXPECT_EQ(book.Text(0, 1), "fine");
    EXPECT_EQ(book.Text(1, 3), "windows line");
    EXPECT_EQ(book.Text(1, 2), "");
}

} // namespace
