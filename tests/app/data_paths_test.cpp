/*
 * Builds small folder trees in a temp folder and checks which paths the data lookup picks in them.
 * Each test gets a fresh tree, fills it with Touch(), names the expected results with At(), and
 * the tree is deleted afterwards. Lookups are expected to give back the spelling found on disk,
 * and "" when a single file or a medium is not found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "app/DataPaths.h"

namespace fs = std::filesystem;

namespace {

class DataPathsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // mkdtemp() writes the unique name over the X's, so the pattern has to be a writable
        // array.
        char pattern[] = "/tmp/vantrell-paths-XXXXXX";
        m_root = mkdtemp(pattern);
    }
    void TearDown() override { fs::remove_all(m_root); }

    std::string Touch(const std::string& relative)
    {
        const fs::path path = fs::path(m_root) / relative;
        fs::create_directories(path.parent_path());
        std::ofstream(path) << "x";
        return path.string();
    }
    std::string At(const std::string& relative) const
    {
        return (fs::path(m_root) / relative).string();
    }

    std::string m_root;
};

TEST_F(DataPathsTest, ExactNameFirstThenAnyLetterCase)
{
    Touch("dir/Front640.BMP");
    EXPECT_EQ(FindEntryNoCase(At("dir"), "front640.bmp"), At("dir/Front640.BMP"));
    // Both spellings exist from here on, so the exact one must win; made earlier, it would hide
    // the any-case match checked above.
    Touch("dir/front640.bmp");
    EXPECT_EQ(FindEntryNoCase(At("dir"), "front640.bmp"), At("dir/front640.bmp"));
    EXPECT_EQ(FindEntryNoCase(At("dir"), "front800.bmp"), "");
    EXPECT_EQ(FindEntryNoCase(At("missing"), "x"), "");

    Touch("prog/bitmaps/chr12_1a.bmp");
    EXPECT_EQ(FindDataFile(At("prog"), "BITMAPS/CHR12_1A.BMP"), At("prog/bitmaps/chr12_1a.bmp"));
    EXPECT_EQ(FindDataFile(At("prog"), "MUSIC/THEMEGM.MID"), "");
}

TEST_F(DataPathsTest, EachFolderIsChosenByItselfBesideTheProgramThenSharedThenMedium)
{
    Touch("usr/bin/BITMAPS/CHR12_1A.BMP");
    Touch("usr/share/vantrell/MUSIC/THEMEGM.MID");
    Touch("usr/share/vantrell/HELP/index.html");
    Touch("usr/share/vantrell/BITMAPS/CHR12_1A.BMP"); // loses to the program's own
    Touch("media/ann/DISC/WAVES/01001.WAV");

    const std::string medium = FindMediaRoot(MountedMediaRoots(m_root));
    EXPECT_EQ(medium, At("media/ann/DISC"));
    const DataFolders f = FindDataPaths(At("usr/bin"), medium);
    EXPECT_EQ(f.bitmaps, At("usr/bin/BITMAPS"));
    EXPECT_EQ(f.music, At("usr/share/vantrell/MUSIC"));
    EXPECT_EQ(f.help, At("usr/share/vantrell/HELP"));
    EXPECT_EQ(f.waves, At("media/ann/DISC/WAVES"));
}

TEST_F(DataPathsTest, MediaUnderMntAndFoldersFoundNowhere)
{
    Touch("mnt/cdrom/waves/01001.wav");
    Touch("mnt/other/README");
    const std::string medium = FindMediaRoot(MountedMediaRoots(m_root));
    EXPECT_EQ(medium, At("mnt/cdrom"));

    // No Touch() has made prog and it stays empty, so bitmaps and music can only come out as the
    // fallback.
    fs::create_directories(At("prog"));
    const DataFolders f = FindDataPaths(At("prog"), medium);
    EXPECT_EQ(f.waves, At("mnt/cdrom/waves"));
    // Nowhere: the program's own folder, so the first failed load names it.
    EXPECT_EQ(f.bitmaps, At("prog/BITMAPS"));
    EXPECT_EQ(f.music, At("prog/MUSIC"));

    EXPECT_EQ(FindMediaRoot({}), "");
}

} // namespace
