// The voice generator run by hand on a private folder: a second run makes nothing, a
// changed text remakes only its own clips, and a broken phrase file is refused.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

std::string Slurp(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs the generator and returns its exit status; out receives what it printed.
int RunGenerator(const fs::path& outDir, const fs::path& dataDir, std::string& out)
{
    const std::string cmd = std::string("'") + VANTRELL_VOICEGEN + "' --out '" + outDir.string() +
                            "' --data '" + dataDir.string() + "' --jobs 4 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return -1;
    out.clear();
    char buf[512];
    while (fgets(buf, sizeof buf, pipe))
        out += buf;
    return pclose(pipe);
}

std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const size_t at = text.find(from);
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

TEST(VoiceGenerator, RemakesOnlyWhatChangedAndRefusesBrokenTexts)
{
    const fs::path root =
        fs::temp_directory_path() / ("vantrell-voices-" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "data");
    const std::string phrases = Slurp(fs::path(VANTRELL_DATA_DIR) / "phrases.txt");
    std::ofstream(root / "data" / "phrases.txt", std::ios::binary) << phrases;

    std::string out;
    ASSERT_EQ(RunGenerator(root / "out", root / "data", out), 0) << out;
    EXPECT_NE(out.find("2390 clips, 2390 to make"), std::string::npos) << out;
    ASSERT_EQ(RunGenerator(root / "out", root / "data", out), 0) << out;
    EXPECT_NE(out.find(", 0 to make"), std::string::npos) << out;

    const fs::path waves = root / "out" / "WAVES";
    const std::string zeke1 = Slurp(waves / "01001.WAV");
    const std::string polly1 = Slurp(waves / "02001.WAV");
    const std::string zekeBidA = Slurp(waves / "01023A.WAV");
    const auto zekeBidB = fs::last_write_time(waves / "01023B.WAV");

    // One plain text and one number text of Zeke's: the plain clip, and the number
    // phrase's whole clip and its first half, are made again; its second half (".") is
    // unchanged and stays, and nothing else is touched.
    std::string changed = Replace(phrases, "0\t1\tClubs, dude! Like a big gnarly wave of clubs!",
                                  "0\t1\tClubs, dude!");
    changed = Replace(changed, "0\t23\tTotally stoked. I'll bid %d.", "0\t23\tSo I bid %d.");
    ASSERT_NE(changed, phrases);
    std::ofstream(root / "data" / "phrases.txt", std::ios::binary | std::ios::trunc) << changed;
    ASSERT_EQ(RunGenerator(root / "out", root / "data", out), 0) << out;
    EXPECT_NE(out.find(", 3 to make"), std::string::npos) << out;
    EXPECT_NE(Slurp(waves / "01001.WAV"), zeke1);
    EXPECT_LT(Slurp(waves / "01001.WAV").size(), zeke1.size()); // the shorter text
    EXPECT_NE(Slurp(waves / "01023A.WAV"), zekeBidA);
    EXPECT_EQ(fs::last_write_time(waves / "01023B.WAV"), zekeBidB);
    EXPECT_EQ(Slurp(waves / "02001.WAV"), polly1);
    EXPECT_EQ(Slurp(waves / "PHRASES.TXT"), changed);

    // A percent sign where no number is spoken, and a missing "%d", are refused by name
    // and leave the clips already made alone.
    const struct
    {
        const char* from;
        const char* to;
        const char* message;
    } broken[] = {
        {"1\t1\tClubs! Clubs look like little clovers!", "1\t1\tClubs! 100%!",
         "character 1 clip 1"},
        {"5\t24\t%d! Yee-haw!", "5\t24\tYee-haw!", "character 5 clip 24"},
        {"1\t1\tClubs! Clubs look like little clovers!", "1\t1\t", "text empty"},
    };
    for (const auto& b : broken) {
        const std::string bad = Replace(changed, b.from, b.to);
        ASSERT_NE(bad, changed) << b.from;
        std::ofstream(root / "data" / "phrases.txt", std::ios::binary | std::ios::trunc) << bad;
        EXPECT_NE(RunGenerator(root / "out", root / "data", out), 0) << b.to;
        EXPECT_NE(out.find(b.message), std::string::npos) << out;
        EXPECT_EQ(Slurp(waves / "02001.WAV"), polly1);
    }
    fs::remove_all(root);
}

} // namespace
