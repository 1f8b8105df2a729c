/*
 * Turns the part of a saved game that all games share into bytes and back, and moves whole files
 * between memory and disk. A file begins with a magic text that names the game, then a version,
 * and the common table block has its own fixed field order. Reading trusts no value: fields are
 * range-checked before the caller's block is touched, and failures are recorded in the reader.
 * Writing goes through a temporary file that replaces the old save only once it is complete.
 */
#include "frame/SavedGame.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct GameFileInfo
{
    // The lengths differ: "@PIN" has four bytes and the others five, counting the two spaces after
    // "@31". Code must use the view's size and not assume five.
    std::string_view magic;
    const char* filterName;
    const char* extension;
};

// Indexed by game kind - 1.
constexpr GameFileInfo kFiles[kGameKinds] = {
    {"@CRAZ", "Crazy 8 Games", "cra"},  {"@SPAD", "Spades Games", "spa"},
    {"@PITC", "Pitch Games", "pit"},    {"@HEAR", "Hearts Games", "hrt"},
    {"@CRIB", "Cribbage Games", "cri"}, {"@EUCH", "Euchre Games", "euc"},
    {"@WHIS", "Whist Games", "whi"},    {"@HELL", "Oh Hell Games", "hel"},
    {"@31  ", "31 Games", "31"},        {"@PIN", "Pinochle Games", "pin"},
};

// Recognition order and how many bytes each comparison takes.
struct MagicProbe
{
    int kind;
    std::string_view bytes;
};
// No entry is the beginning of another, so at most one can match a given file. A new magic must
// keep that true, or the order starts to matter.
constexpr MagicProbe kProbes[] = {
    {kGameCrazy8, "@CRAZ"}, {kGameSpades, "@SPAD"},   {kGameAuctionPitch, "@PITC"},
    {kGameHearts, "@HEAR"}, {kGameCribbage, "@CRIB"}, {kGameEuchre, "@EUCH"},
    {kGameWhist, "@WHIS"},  {kGameThirtyOne, "@31"},  {kGamePinochle, "@PIN"},
    {kGameOhHell, "@HELL"},
};

// Both ends are included. With low above high nothing passes.
bool InRange(int32_t v, int32_t low, int32_t high)
{
    return v >= low && v <= high;
}

// Flags are stored as whole 32-bit integers, so a file can hold values such as 2, which are
// refused here.
bool IsFlag(int32_t v)
{
    return v == 0 || v == 1;
}

// A local player is a roster human (20 and up) or, before the roster answered, -1.
bool IsLocalPlayerId(int32_t id)
{
    return id == -1 || InRange(id, 0, 11) || id >= 20;
}

// The largest table is 1024 x 768; a layout saved at any size lies inside it.
bool IsLayout(const CommonHandLayout& l)
{
    return InRange(l.left, 0, 1024) && InRange(l.right, l.left, 1024) && InRange(l.top, 0, 768) &&
           InRange(l.bottom, l.top, 768) && InRange(l.stepX, 0, 1024) && InRange(l.stepY, 0, 768);
}

// A hand never holds more than the largest deck.
constexpr int32_t kMaxHandCards = 104;
// ReadCommonBlock refuses counts above these limits, so raise them if a game's passes or bids can
// go higher.
constexpr int32_t kMaxPasses = 64;
constexpr int32_t kMaxBids = 1000;

} // namespace

// Game kinds start at 1, hence the index of kind - 1. An unknown kind gives an empty view, which
// ReadSavedGameHeader turns into a failure.
std::string_view SavedGameMagic(int kind)
{
    return IsGameKind(kind) ? kFiles[kind - 1].magic : std::string_view();
}

const char* SavedGameFilterName(int kind)
{
    return IsGameKind(kind) ? kFiles[kind - 1].filterName : "";
}

const char* SavedGameExtension(int kind)
{
    return IsGameKind(kind) ? kFiles[kind - 1].extension : "";
}

// Only the leading bytes are judged, not the version or the contents. The size is tested before
// each compare, so short data is fine: the three bytes "@31" are recognised, while "@PI" gives 0.
int GameKindOfSavedFile(const uint8_t* data, size_t size)
{
    if (!data)
        return 0;
    for (const MagicProbe& probe : kProbes)
        if (size >= probe.bytes.size() &&
            std::memcmp(data, probe.bytes.data(), probe.bytes.size()) == 0)
            return probe.kind;
    return 0;
}

// The magic is written without a terminator or padding, so the version starts at byte 5 for Hearts
// but at byte 4 for Pinochle.
void WriteSavedGameHeader(CBlockWriter& out, int kind)
{
    const std::string_view magic = SavedGameMagic(kind);
    out.PutBytes(magic.data(), magic.size());
    out.PutInt32(kSavedGameVersion);
}

bool ReadSavedGameHeader(CBlockReader& in, int kind)
{
    const std::string_view magic = SavedGameMagic(kind);
    if (!in.Check(!magic.empty()))
        return false;
    // Must hold the longest magic, now five bytes. Zero-filling gives the compare defined bytes
    // even if the read comes up short.
    char bytes[8] = {};
    in.Bytes(bytes, magic.size());
    // The two bytes after "@31" were never checked; only the three that identify it are.
    const size_t significant = kind == kGameThirtyOne ? 3 : magic.size();
    // The outcome is not tested here; Ok() reports it at the end.
    in.Check(std::memcmp(bytes, magic.data(), significant) == 0);
    in.Int32(); // the version: written as 1, never looked at
    return in.Ok();
}

// The order of these calls is the file format. ReadCommonBlock must take the fields in exactly the
// same order and width.
void WriteCommonBlock(CBlockWriter& out, const CommonTableBlock& b)
{
    out.PutFixedString(b.localName, 40);
    out.PutInt32(b.localPlayerId);
    out.PutInt32(b.localCharacter);
    for (int32_t f : b.faceUp)
        out.PutInt32(f);
    out.PutInt32(b.dealer);
    out.PutInt32(b.cardBack);
    out.PutInt32(0); // reserved
    out.PutInt32(b.voicesOn);
    // The player id, the face-up flags and the dealer go out a second time, and this is the copy
    // the reader keeps.
    out.PutInt32(b.localPlayerId);
    for (int32_t f : b.faceUp)
        out.PutInt32(f);
    out.PutInt32(b.dealer);
    out.PutInt32(b.handLayout.left);
    out.PutInt32(b.handLayout.right);
    out.PutInt32(b.handLayout.top);
    out.PutInt32(b.handLayout.bottom);
    out.PutInt32(b.handLayout.stepX);
    out.PutInt32(b.handLayout.stepY);
    out.PutInt32(b.handCount);
    out.PutInt32(b.pickMode);
    out.PutInt32(b.pickupMode);
    out.PutInt32(b.passMode);
    for (int32_t s : b.selected)
        out.PutInt32(s);
    out.PutInt32(b.selectedCount);
    out.PutInt32(b.passes);
    out.PutInt32(b.currentSeat);
    out.PutInt32(b.leader);
    out.PutInt32(b.trickCount);
    out.PutInt32(b.bidCount);
}

// Everything is read into a local block and copied to out at the very end, so a refused file
// leaves the caller's block as it was.
bool ReadCommonBlock(CBlockReader& in, CommonTableBlock& out)
{
    if (!in.Check(in.Remaining() >= kCommonBlockSize))
        return false;
    CommonTableBlock b;
    b.localName = in.FixedString(40);
    b.localPlayerId = in.Int32();
    b.localCharacter = in.Int32();
    int32_t faceUp[4];
    for (int32_t& f : faceUp)
        f = in.Int32();
    const int32_t dealer = in.Int32();
    b.cardBack = in.Int32();
    in.Int32(); // reserved
    b.voicesOn = in.Int32();
    // The repeated fields are read a second time into the same members: the second copy
    // is the one that counts, but both must be sound.
    const int32_t playerIdAgain = in.Int32();
    for (int32_t& f : b.faceUp)
        f = in.Int32();
    b.dealer = in.Int32();
    b.handLayout.left = in.Int32();
    b.handLayout.right = in.Int32();
    b.handLayout.top = in.Int32();
    b.handLayout.bottom = in.Int32();
    b.handLayout.stepX = in.Int32();
    b.handLayout.stepY = in.Int32();
    b.handCount = in.Int32();
    b.pickMode = in.Int32();
    b.pickupMode = in.Int32();
    b.passMode = in.Int32();
    for (int32_t& s : b.selected)
        s = in.Int32();
    b.selectedCount = in.Int32();
    b.passes = in.Int32();
    b.currentSeat = in.Int32();
    b.leader = in.Int32();
    b.trickCount = in.Int32();
    b.bidCount = in.Int32();
    // Values from a failed read mean nothing, so this comes before the range checks.
    if (!in.Ok())
        return false;

    // The lower bound of a layout's right edge is its own left edge: left 300 with right 200 fails
    // although both lie within 0 to 1024.
    bool ok = IsLocalPlayerId(b.localPlayerId) && IsLocalPlayerId(playerIdAgain) &&
              InRange(b.localCharacter, -1, 11) && InRange(dealer, 0, 3) &&
              InRange(b.dealer, 0, 3) && InRange(b.cardBack, 0, 15) && IsFlag(b.voicesOn) &&
              IsLayout(b.handLayout) && InRange(b.handCount, 0, kMaxHandCards) &&
              IsFlag(b.pickMode) && IsFlag(b.pickupMode) && IsFlag(b.passMode) &&
              InRange(b.selectedCount, 0, 13) && InRange(b.passes, 0, kMaxPasses) &&
              InRange(b.currentSeat, 0, 3) && InRange(b.leader, 0, 3) &&
              InRange(b.trickCount, 0, 4) && InRange(b.bidCount, 0, kMaxBids);
    for (int i = 0; i < 4; ++i)
        ok = ok && IsFlag(faceUp[i]) && IsFlag(b.faceUp[i]);
    for (int32_t s : b.selected)
        ok = ok && IsFlag(s);
    // The selection indexes the hand, so a pass in progress never holds more than 13 cards.
    if (b.passMode)
        ok = ok && b.handCount <= 13;
    if (!in.Check(ok))
        return false;
    // The id's first copy had to stay in the block until it was checked. With 20 first and 23
    // second, both pass and 23 is kept.
    b.localPlayerId = playerIdAgain;
    out = b;
    return true;
}

namespace {

// Closes on every path out.
struct FileDescriptor
{
    int fd = -1;
    explicit FileDescriptor(int d) : fd(d) {}
    ~FileDescriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    // A copy would close the same number twice, and the second close could hit a file opened in
    // between.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    // Hands the descriptor to the caller, who must close it; the destructor then does nothing.
    int Release()
    {
        const int d = fd;
        fd = -1;
        return d;
    }
};

// One write may take only part of the data: of 1000 bytes it may accept 600, and the loop then
// offers the other 400. An interrupted call is repeated, while a result of zero counts as failure
// so the loop cannot spin forever.
bool WriteAll(int fd, const uint8_t* data, size_t size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// "/games/a.hrt" gives "/games", "/a.hrt" gives "/", and a bare "a.hrt" gives the current folder.
std::string FolderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

} // namespace

SavedFileRead ReadSavedGameFile(const std::string& path, std::vector<uint8_t>& out)
{
    // O_NONBLOCK keeps the open from hanging on a named pipe that has no writer. The type is then
    // checked on the open descriptor, so it describes the very file that is read.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.fd < 0)
        return SavedFileRead::kCannotOpen;
    struct stat st = {};
    if (::fstat(file.fd, &st) != 0)
        return SavedFileRead::kCannotOpen;
    if (!S_ISREG(st.st_mode))
        return SavedFileRead::kNotRegular;
    // The extra byte reveals a file over the limit: it comes back cut to kLargestSavedGame + 1
    // bytes, still with kOk, and the caller can tell by the size.
    std::vector<uint8_t> bytes(kLargestSavedGame + 1);
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(file.fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return SavedFileRead::kCannotOpen;
        if (n == 0)
            break;
        got += static_cast<size_t>(n);
    }
    bytes.resize(got);
    out = std::move(bytes);
    return SavedFileRead::kOk;
}

// "/games/a.hrt" becomes "/games/.a.hrt.saving". Staying in the same folder keeps both names on
// one file system, which rename needs.
std::string SavedGameTemporaryPath(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    return path.substr(0, nameAt) + "." + path.substr(nameAt) + ".saving";
}

// The old save stays whole until the rename swaps in the finished file, so a failure at any
// earlier step costs only the new data.
SavedFileWrite WriteSavedGameFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    // A link is followed, so the game lands where the link points and the link stays.
    std::string target = path;
    char resolved[PATH_MAX];
    struct stat old = {};
    const bool existed = ::stat(path.c_str(), &old) == 0;
    if (existed && !S_ISREG(old.st_mode))
        return SavedFileWrite::kCannotCreate;
    if (existed && ::realpath(path.c_str(), resolved))
        target = resolved;
    const std::string temporary = SavedGameTemporaryPath(target);
    // Left by a save that was stopped before its rename.
    ::unlink(temporary.c_str());

    // O_EXCL insists on a fresh file. An existing save passes on its permission bits, less those
    // the process's umask removes.
    FileDescriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC,
                               existed ? (old.st_mode & 07777) : 0666));
    if (file.fd < 0)
        return SavedFileWrite::kCannotCreate;
    // The data must be on disk before the rename, or a power loss could leave the final name on an
    // incomplete file.
    bool ok = WriteAll(file.fd, bytes.data(), bytes.size()) && ::fsync(file.fd) == 0;
    // The close stands on the left so that it runs even after a failed write, and its own error
    // also counts. Release keeps the destructor from closing again.
    ok = ::close(file.Release()) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temporary.c_str());
        return SavedFileWrite::kFailed;
    }
    // The rename itself reaches the disk with the folder.
    FileDescriptor folder(::open(FolderOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // The result is ignored because the new save is already in place under its final name.
    if (folder.fd >= 0)
        ::fsync(folder.fd);
    return SavedFileWrite::kSaved;
}
