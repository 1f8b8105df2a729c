// The picture generator rewrites only what its inputs changed.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// Runs the generator and returns how many files it wrote, or -1 when it failed.
int Generate(const fs::path& out, const fs::path& data)
{
    const std::string cmd = std::string("QT_QPA_PLATFORM=offscreen '") +
                            VANTRELL_PICTURES_GENERATOR + "' --out '" + out.string() +
                            "' --data '" + data.string() + "' 2>&1";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe)
        return -1;
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, pipe))
        text += buf;
    if (pclose(pipe) != 0)
        return -1;
    std::smatch m;
    if (!std::regex_search(text, m, std::regex("pictures: (\\d+) written")))
        return -1;
    return std::stoi(m[1]);
}

TEST(PictureGenerator, RewritesOnlyWhatChanged)
{
    const fs::path root =
        fs::temp_directory_path() / ("vantrell_pictures_" + std::to_string(getpid()));
    fs::remove_all(root);
    const fs::path data = root / "data", out = root / "out";
    fs::create_directories(data);
    fs::copy(VANTRELL_DATA_DIR "/art", data / "art", fs::copy_options::recursive);

    const int first = Generate(out, data);
    ASSERT_GT(first, 400);
    EXPECT_EQ(Generate(out, data), 0);

    // A lost file comes back alone.
    fs::remove(out / "BITMAPS" / "B07_B.bmp");
    EXPECT_EQ(Generate(out, data), 1);
    EXPECT_TRUE(fs::exists(out / "BITMAPS" / "B07_B.bmp"));

    // A changed back redraws that back in its three sizes and nothing else.
    {
        std::ifstream in(data / "art" / "backs.txt");
        std::string text((std::istreambuf_iterator<char>(in)), {});
        const size_t at = text.find("[back 3]");
        ASSERT_NE(at, std::string::npos);
        const size_t ink = text.find("ink = ", at);
        text.replace(ink, 13, "ink = #123456");
        std::ofstream(data / "art" / "backs.txt") << text;
    }
    EXPECT_EQ(Generate(out, data), 3);
    fs::remove_all(root);
}

} // namespace
