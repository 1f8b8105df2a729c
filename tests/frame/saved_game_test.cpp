/*
 * Checks the saved-game format and its file access without opening a window. Headers are tested
 * first, by the leading bytes that name the game; then the common table block is encoded, altered
 * at fixed byte offsets and read back, to show what the reader takes and what it refuses. The last
 * group saves and loads real files in a private folder, where a full disk, a leftover temporary, a
 * FIFO and a device must neither harm an existing game nor hang the program.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "frame/SavedGame.h"
#include "test_env.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Passes the string's own length, so a zero byte inside it is part of the data and not its end.
int KindOf(const std::string& bytes)
{
    return GameKindOfSavedFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST(SavedGameMagic, RecognisesEveryGameByItsFirstBytes)
{
    struct Case
    {
        std::string bytes;
        int kind;
    };
    // A literal given alone ends at its first zero byte, so "@CRAZ\1\0\0\0" arrives as 6 bytes.
    // The "@31" case with a zero inside therefore states its length of 5.
    const Case cases[] = {
        {"@CRAZ\1\0\0\0", kGameCrazy8},
        {"@SPAD\1", kGameSpades},
        {"@PITC", kGameAuctionPitch},
        {"@HEARxyz", kGameHearts},
        {"@CRIB", kGameCribbage},
        {"@EUCH", kGameEuchre},
        {"@WHIS", kGameWhist},
        {"@HELL", kGameOhHell},
        {"@31  ", kGameThirtyOne},
        {std::string("@31\0\xff", 5), kGameThirtyOne}, // any two bytes after "@31"
        {"@31", kGameThirtyOne},
        {"@PIN", kGamePinochle},
        {"@PIN\1\0\0\0", kGamePinochle},
        {"@PIX", 0}, // shares only "@PI" with Pinochle and Pitch
        {"@PI", 0},
        {"@HEA", 0}, // shorter than its magic
        {"@3", 0},
        {"", 0},
        {"@hear", 0}, // letter case counts
        {"BM\0\0\0", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KindOf(c.bytes), c.kind) << c.bytes;
    // A null pointer has to give 0 even when the length claims five bytes.
    EXPECT_EQ(GameKindOfSavedFile(nullptr, 5), 0);
}

TEST(SavedGameMagic, EveryKindWritesAHeaderItsOwnReaderAndTheDispatchAccept)
{
    // Kinds count from 1, as 0 stands for a file that is no saved game. AtEnd shows that the
    // reader takes exactly as many bytes as the writer put out, leaving the table block next in
    // line.
    for (int kind = 1; kind <= kGameKinds; ++kind) {
        CBlockWriter out;
        WriteSavedGameHeader(out, kind);
        EXPECT_EQ(GameKindOfSavedFile(out.Bytes().data(), out.Size()), kind);
        CBlockReader in(out.Bytes());
        EXPECT_TRUE(ReadSavedGameHeader(in, kind)) << kind;
        EXPECT_TRUE(in.AtEnd());
        EXPECT_NE(std::string(SavedGameExtension(kind)), "");
    }
    // The magics differ in length: five characters for kind 9, padded with spaces, but four for
    // kind 10.
    EXPECT_EQ(SavedGameMagic(9), "@31  ");
    EXPECT_EQ(SavedGameMagic(10), "@PIN");
    EXPECT_STREQ(SavedGameExtension(4), "hrt");
    EXPECT_STREQ(SavedGameFilterName(3), "Pitch Games");
}

TEST(SavedGameMagic, HeaderIgnoresTheVersionButRefusesAnotherGameAndShortFiles)
{
    // The four version bytes may hold anything, yet they must be consumed: after 5 + 4 bytes the
    // reader stands at the end.
    for (int32_t version : {0, 1, 2, -1}) {
        CBlockWriter v;
        v.PutBytes("@HEAR", 5);
        v.PutInt32(version);
        CBlockReader r(v.Bytes());
        EXPECT_TRUE(ReadSavedGameHeader(r, kGameHearts)) << version;
        EXPECT_TRUE(r.AtEnd());
    }

    CBlockWriter spades;
    WriteSavedGameHeader(spades, kGameSpades);
    CBlockReader rs(spades.Bytes());
    EXPECT_FALSE(ReadSavedGameHeader(rs, kGameHearts));

    // Seven bytes hold the whole magic but only two of the four version bytes, so the header is
    // refused although the game is known.
    const uint8_t shortFile[] = {'@', 'H', 'E', 'A', 'R', 1, 0};
    CBlockReader rshort(shortFile, sizeof shortFile);
    EXPECT_FALSE(ReadSavedGameHeader(rshort, kGameHearts));

    // The header reader, like the dispatch, takes any two bytes after "@31".
    const uint8_t thirtyOne[] = {'@', '3', '1', 'x', 'y', 1, 0, 0, 0};
    CBlockReader r31(thirtyOne, sizeof thirtyOne);
    EXPECT_TRUE(ReadSavedGameHeader(r31, kGameThirtyOne));
}

// Every value here lies within the reader's limits, and the parts agree: two cards are selected,
// the first and the last of a hand of 13, and selectedCount is 2. The refusal tests rely on this,
// since they spoil one value at a time.
CommonTableBlock SampleBlock()
{
    CommonTableBlock b;
    b.localName = "Marguerite";
    b.localPlayerId = 21;
    b.localCharacter = -1;
    b.faceUp[0] = 1;
    b.dealer = 3;
    b.cardBack = 15;
    b.voicesOn = 1;
    b.handLayout = {110, 522, 328, 410, 30, 0};
    b.handCount = 13;
    b.pickMode = 1;
    b.passMode = 1;
    b.selected[0] = 1;
    b.selected[12] = 1;
    b.selectedCount = 2;
    b.passes = 2;
    b.currentSeat = 2;
    b.leader = 1;
    b.trickCount = 3;
    b.bidCount = 4;
    return b;
}

std::vector<uint8_t> Encode(const CommonTableBlock& b)
{
    CBlockWriter out;
    WriteCommonBlock(out, b);
    return out.Bytes();
}

// Overwrites four bytes, low byte first: 22 becomes 16 00 00 00 in hex and -1 becomes four times
// ff. The cast to unsigned keeps the shifts free of the sign. The offset must leave room for all
// four bytes.
void PutAt(std::vector<uint8_t>& bytes, size_t offset, int32_t value)
{
    const auto v = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        bytes[offset + static_cast<size_t>(i)] = static_cast<uint8_t>(v >> (8 * i));
}

TEST(CommonTableBlock, Writes220BytesAtTheKnownOffsetsAndReadsThemBack)
{
    const std::vector<uint8_t> bytes = Encode(SampleBlock());
    ASSERT_EQ(bytes.size(), kCommonBlockSize);
    // Building the string from a bare pointer stops at the first zero, so this also shows that the
    // name is terminated. The name field is 40 bytes wide, and byte 39 is its last.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Marguerite");
    EXPECT_EQ(bytes[39], 0);
    // The values are stored low byte first and lie below 256, so one byte is enough to check each.
    // The 13 selected flags take four bytes each: 144 + 13 x 4 = 196, where their count follows.
    EXPECT_EQ(bytes[40], 21);   // playerId
    EXPECT_EQ(bytes[68], 15);   // card back
    EXPECT_EQ(bytes[72], 0);    // reserved
    EXPECT_EQ(bytes[80], 21);   // playerId again
    EXPECT_EQ(bytes[100], 3);   // dealer again
    EXPECT_EQ(bytes[104], 110); // layout left
    EXPECT_EQ(bytes[144], 1);   // selected[0]
    EXPECT_EQ(bytes[196], 2);   // selected count
    EXPECT_EQ(bytes[216], 4);   // bids

    CommonTableBlock back;
    CBlockReader in(bytes);
    ASSERT_TRUE(ReadCommonBlock(in, back));
    EXPECT_TRUE(in.AtEnd());
    EXPECT_EQ(back.localName, "Marguerite");
    EXPECT_EQ(back.localPlayerId, 21);
    EXPECT_EQ(back.handLayout.right, 522);
    EXPECT_EQ(back.selected[12], 1);
    EXPECT_EQ(back.bidCount, 4);
    // Encoding the result again also covers the fields that are not compared one by one above.
    EXPECT_EQ(Encode(back), bytes);
}

TEST(CommonTableBlock, TheSecondCopyOfTheRepeatedFieldsCounts)
{
    std::vector<uint8_t> bytes = Encode(SampleBlock());
    // Only the second copies change; offsets 40 and 64 still hold 21 and 3. The reader accepts the
    // disagreement and returns 22 and 0.
    PutAt(bytes, 80, 22); // playerId again
    PutAt(bytes, 100, 0); // dealer again
    CommonTableBlock back;
    CBlockReader in(bytes);
    ASSERT_TRUE(ReadCommonBlock(in, back));
    EXPECT_EQ(back.localPlayerId, 22);
    EXPECT_EQ(back.dealer, 0);
}

TEST(CommonTableBlock, RefusesEveryOutOfRangeValueAndLeavesTheTargetAlone)
{
    struct Case
    {
        size_t offset;
        int32_t value;
        const char* what;
    };
    // Most values sit just past a limit, such as seat 4 where 3 is the last. Some depend on the
    // rest of the sample: a layout left of 600 fails because right is 522, and a hand of 14
    // because the sample is in a pass.
    const Case cases[] = {
        {40, 12, "player id between characters and roster"},
        {44, 12, "character"},
        {48, 2, "face-up flag"},
        {64, 4, "dealer"},
        {68, 16, "card back"},
        {68, -1, "card back"},
        {76, 2, "voices flag"},
        {80, -5, "player id again"},
        {96, -1, "face-up again"},
        {100, -1, "dealer again"},
        {104, 600, "layout left past right"},
        {108, 2000, "layout right"},
        {120, -1, "layout step"},
        {128, 105, "hand count"},
        {128, 14, "hand count of a pass"},
        {132, 7, "pick mode"},
        {140, -1, "pass mode"},
        {148, 2, "selected flag"},
        {196, 14, "selected count"},
        {200, -1, "passes"},
        {204, 4, "current seat"},
        {208, -1, "leader"},
        {212, 5, "cards on the trick"},
        {216, -1, "bids"},
    };
    for (const Case& c : cases) {
        // A fresh block for each case, so that a refusal can only come from the one value changed.
        std::vector<uint8_t> bytes = Encode(SampleBlock());
        PutAt(bytes, c.offset, c.value);
        CommonTableBlock target;
        // A marker in the first field: had the reader filled the target before all its checks were
        // done, the name would read "Marguerite".
        target.localName = "untouched";
        CBlockReader in(bytes);
        EXPECT_FALSE(ReadCommonBlock(in, target)) << c.what;
        EXPECT_FALSE(in.Ok()) << c.what;
        EXPECT_EQ(target.localName, "untouched") << c.what;
    }
}

TEST(CommonTableBlock, RefusesAShortBlockAndANameWithoutItsZero)
{
    std::vector<uint8_t> bytes = Encode(SampleBlock());
    CommonTableBlock target;
    // With 219 of 220 bytes the last field, the bids at offset 216, is cut short.
    CBlockReader shortIn(bytes.data(), bytes.size() - 1);
    EXPECT_FALSE(ReadCommonBlock(shortIn, target));

    // Fills the name field to its last byte; the size stays right, so only the missing terminator
    // can cause the refusal.
    for (size_t i = 0; i < 40; ++i)
        bytes[i] = 'A';
    CBlockReader noZero(bytes);
    EXPECT_FALSE(ReadCommonBlock(noZero, target));
}

} // namespace

namespace {

// A file that cannot be opened gives an empty string, so the comparison in the test fails instead
// of an exception ending it.
std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteText(const std::string& path, const std::string& text)
{
    // The unnamed stream is closed at the end of this statement, so the text is in the file before
    // the caller goes on.
    std::ofstream(path, std::ios::binary) << text;
}

// Clearing the folder first matters because a test counts its entries, and files from an earlier
// run would be counted too.
std::string FreshFolder(const char* name)
{
    const std::string dir = vantrell_test::UsePrivateHome() + "/" + name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// At 9,000 bytes the game exceeds the 4,096-byte limit set below and the room beside the filler,
// but fits the 16 KB disk once the filler is gone.
const std::vector<uint8_t> kGame(9000, 0x5a);

TEST(SavedGameFile, WritesTheWholeFileAndReplacesTheOldOne)
{
    const std::string dir = FreshFolder("write");
    const std::string path = dir + "/game.hrt";
    WriteText(path, "previous game");
    // A save killed before its rename left its temporary behind.
    WriteText(SavedGameTemporaryPath(path), "half");
    ASSERT_EQ(WriteSavedGameFile(path, kGame), SavedFileWrite::kSaved);
    EXPECT_EQ(ReadAll(path), std::string(kGame.begin(), kGame.end()));
    EXPECT_FALSE(std::filesystem::exists(SavedGameTemporaryPath(path)));
    // One entry means game.hrt alone; the count would also catch a temporary left under some other
    // name.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    // A missing folder is reported as kCannotCreate, apart from kFailed for a write that breaks
    // off.
    EXPECT_EQ(WriteSavedGameFile(dir + "/no/such/folder.hrt", kGame),
              SavedFileWrite::kCannotCreate);
}

// A disk that fills up in the middle of the save: the previous game stays whole and no
// temporary is left. On a small tmpfs where the test may mount one, else with the file
// size limit that makes write() fail the same way.
TEST(SavedGameFile, AFullDiskKeepsThePreviousGame)
{
    const std::string dir = FreshFolder("full");
    // Mounting needs privileges; without them the call fails and the test takes the child process
    // below instead.
    const bool mounted = ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "size=16k") == 0;
    const std::string path = dir + "/game.spa";
    WriteText(path, "previous game");
    if (mounted) {
        // Leaves about 4 KB: the new game's 9,000 bytes do not fit.
        WriteText(dir + "/filler", std::string(8 * 1024, 'x'));
        EXPECT_EQ(WriteSavedGameFile(path, kGame), SavedFileWrite::kFailed);
        EXPECT_EQ(ReadAll(path), "previous game");
        EXPECT_FALSE(std::filesystem::exists(SavedGameTemporaryPath(path)));
        // Room again: the same save goes through.
        std::filesystem::remove(dir + "/filler");
        // Old and new game exist side by side until the rename. In 4 KB pages that is one for the
        // old and three for the new, which just fills the 16 KB.
        EXPECT_EQ(WriteSavedGameFile(path, kGame), SavedFileWrite::kSaved);
        EXPECT_EQ(ReadAll(path).size(), kGame.size());
        ::umount2(dir.c_str(), MNT_DETACH);
        return;
    }
    // The size limit would hold for the rest of the test run, so a child takes it on. It reports
    // through its exit code and leaves by _exit, which skips the test program's own shutdown.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writing past the limit raises SIGXFSZ, which ends a process by default. Ignored, it lets
        // write() return an error that the code under test can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit = {4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        ::_exit(WriteSavedGameFile(path, kGame) == SavedFileWrite::kFailed ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // A child killed by a signal counts as a failure too, not just one that exits with 1.
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(ReadAll(path), "previous game");
    EXPECT_FALSE(std::filesystem::exists(SavedGameTemporaryPath(path)));
}

TEST(SavedGameFile, ReadsOnlyRegularFilesAndNoMoreThanTheLargestGame)
{
    const std::string dir = FreshFolder("read");
    std::vector<uint8_t> bytes;
    WriteText(dir + "/game.hrt", "@HEAR\1");
    ASSERT_EQ(ReadSavedGameFile(dir + "/game.hrt", bytes), SavedFileRead::kOk);
    EXPECT_EQ(bytes.size(), 6U);

    WriteText(dir + "/huge.pin", std::string(100000, 'p'));
    ASSERT_EQ(ReadSavedGameFile(dir + "/huge.pin", bytes), SavedFileRead::kOk);
    // Reading stops one byte past the largest game, so a caller can tell a file that is too long
    // from one that is exactly full without loading all 100,000 bytes.
    EXPECT_EQ(bytes.size(), kLargestSavedGame + 1);

    // A FIFO without a writer must not block, a device must not be read without end.
    ASSERT_EQ(::mkfifo((dir + "/fifo.hrt").c_str(), 0600), 0);
    // Links are judged by what they point to: the one to the device is refused, the one to a
    // regular file is read.
    std::filesystem::create_symlink("/dev/zero", dir + "/zero.hrt");
    std::filesystem::create_symlink(dir + "/game.hrt", dir + "/link.hrt");
    struct Case
    {
        const char* name;
        SavedFileRead result;
    };
    // The empty name turns the path into the folder itself, which opens but is not a regular file.
    const Case cases[] = {
        {"fifo.hrt", SavedFileRead::kNotRegular}, {"zero.hrt", SavedFileRead::kNotRegular},
        {"", SavedFileRead::kNotRegular},         {"missing.hrt", SavedFileRead::kCannotOpen},
        {"link.hrt", SavedFileRead::kOk},
    };
    for (const Case& c : cases) {
        // Three marker bytes show that a refused read leaves the caller's buffer as it was.
        bytes.assign(3, 1);
        EXPECT_EQ(ReadSavedGameFile(dir + "/" + c.name, bytes), c.result) << c.name;
        if (c.result != SavedFileRead::kOk) {
            EXPECT_EQ(bytes.size(), 3U) << c.name;
        }
    }
}

} // namespace
