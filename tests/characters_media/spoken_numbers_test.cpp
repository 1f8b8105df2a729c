// The clip files each game's spoken numbers ask for, against the generated WAVES folder:
// a name the voice thread cannot find is a number the player never hears.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "characters/Phrases.h"
#include "characters/SpokenNumbers.h"
#include "characters/VoiceClips.h"
#include "games/pitch/PitchPhrases.h"

namespace fs = std::filesystem;

namespace {

const fs::path kWaves = fs::path(VANTRELL_ASSET_DIR) / "WAVES";

CPhraseBook& RealBook()
{
    static CPhraseBook book = [] {
        std::ifstream in(fs::path(VANTRELL_DATA_DIR) / "phrases.txt", std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        CPhraseBook b;
        EXPECT_GT(b.LoadTexts(s.str()), 0);
        return b;
    }();
    return book;
}

// Every clip base name ChoosePhrase hands out for the event (each event has at most a
// few clips, so enough draws see them all).
std::set<std::string> ClipsOf(int character, int event)
{
    std::set<std::string> clips;
    CRandom random(7);
    for (int i = 0; i < 200; ++i) {
        char clip[8] = {};
        RealBook().ChoosePhrase(character, event, random, clip);
        if (clip[0])
            clips.insert(clip);
    }
    return clips;
}

void ExpectAllExist(const std::vector<std::string>& files, const std::string& what)
{
    ASSERT_FALSE(files.empty()) << what << ": nothing would be spoken";
    for (const std::string& f : files)
        EXPECT_TRUE(fs::exists(kWaves / f)) << what << ": " << f;
}

TEST(SpokenNumbers, NumberOnlyBaseNameIsTheCharactersDigitsAndFourZeros)
{
    EXPECT_EQ(NumberOnlyBaseName(0), "010000");
    EXPECT_EQ(NumberOnlyBaseName(3), "040000");
    EXPECT_EQ(NumberOnlyBaseName(11), "120000");
    EXPECT_EQ(NumberOnlyBaseName(12), "");
    EXPECT_EQ(NumberOnlyBaseName(-1), "");
    // The bare number of a Pinochle bid: only the number's clips, in the speaker's voice.
    EXPECT_EQ(NumberPhraseClipFiles(NumberOnlyBaseName(3), 450, true),
              (std::vector<std::string>{"04138400.WAV", "04137050.WAV"}));
    EXPECT_EQ(NumberPhraseClipFiles(NumberOnlyBaseName(9), 1000, true),
              (std::vector<std::string>{"101391K.WAV"}));
    // Neither digits of an unknown character nor other zero clips are a base name.
    for (const char* bad : {"000000", "130000", "040001", "04000", "0400"})
        EXPECT_TRUE(NumberPhraseClipFiles(bad, 450, true).empty()) << bad;
}

// Each game's spoken numbers as the table asks for them: the phrase of the event with
// its number, or Pinochle's bare number.
TEST(SpokenNumbers, EveryGamesSpokenNumbersHaveTheirClips)
{
    struct Case
    {
        const char* game;
        int event; // -1: Pinochle's bare number under NumberOnlyBaseName
        std::vector<int> numbers;
    };
    std::vector<int> upTo13, lifeValues;
    for (int n = 0; n <= 13; ++n)
        upTo13.push_back(n);
    for (int n = 0; n <= 31; ++n)
        lifeValues.push_back(n);
    const std::vector<int> pinochleBids = {100, 250, 260, 300, 450, 990, 1000, 1010, 1500, 2990};
    const std::vector<Case> cases = {
        {"Spades bid", PHRASE_BID_COUNT, {1, 2, 7, 12, 13}},
        {"Oh Hell bid", PHRASE_BID_COUNT, upTo13},
        {"Pinochle bid phrase", PHRASE_BID_AMOUNT, pinochleBids},
        {"Pinochle bare bid", -1, pinochleBids},
        {"31 low score", PHRASE_LOW_SCORE, lifeValues},
    };
    for (const Case& c : cases) {
        for (int character = 0; character < kCharacterCount; ++character) {
            if (c.event < 0) {
                for (int n : c.numbers)
                    ExpectAllExist(NumberPhraseClipFiles(NumberOnlyBaseName(character), n, true),
                                   std::string(c.game) + " " + std::to_string(n));
                continue;
            }
            const std::set<std::string> clips = ClipsOf(character, c.event);
            ASSERT_FALSE(clips.empty()) << c.game << " character " << character;
            for (const std::string& clip : clips) {
                const int number = std::stoi(clip.substr(2));
                const std::string& text = RealBook().Text(character, number);
                const std::string what = std::string(c.game) + " " + clip;
                if (text.find("%d") == std::string::npos) {
                    // A text without the number is queued as the phrase alone.
                    ExpectAllExist({PhraseClipFile(clip)}, what);
                    continue;
                }
                for (int n : c.numbers)
                    ExpectAllExist(NumberPhraseClipFiles(clip, n, false),
                                   what + " " + std::to_string(n));
            }
        }
    }
}

// Auction Pitch says its bids as phrases of their own, one event per bid, as the table
// chooses them (a pass 0, bids 1 to 4).
TEST(SpokenNumbers, AuctionPitchBidPhrasesHaveTheirClips)
{
    const int events[5] = {PHRASE_PASS, PHRASE_BID_ONE, PHRASE_BID_TWO, PHRASE_BID_THREE,
                           PHRASE_BID_FOUR};
    for (int bid = 0; bid <= 4; ++bid) {
        EXPECT_EQ(PitchBidPhrase(bid), events[bid]) << bid;
        for (int character = 0; character < kCharacterCount; ++character) {
            const std::set<std::string> clips = ClipsOf(character, PitchBidPhrase(bid));
            EXPECT_FALSE(clips.empty()) << "Pitch bid " << bid << " character " << character;
            for (const std::string& clip : clips)
                ExpectAllExist({PhraseClipFile(clip)}, "Pitch " + clip);
        }
    }
}

} // namespace
