#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cards/Block.h"

// Game kinds, in menu order. 0 is the title screen; the same number is the game code
// sent to network players.
enum GameKind : int
{
    kGameNone = 0,
    kGameCrazy8 = 1,
    kGameSpades = 2,
    kGameAuctionPitch = 3,
    kGameHearts = 4,
    kGameCribbage = 5,
    kGameEuchre = 6,
    kGameWhist = 7,
    kGameOhHell = 8,
    kGameThirtyOne = 9,
    kGamePinochle = 10,
};
inline constexpr int kGameKinds = 10;

inline bool IsGameKind(int kind)
{
    return kind >= 1 && kind <= kGameKinds;
}

// The bytes a saved game of this kind starts with ("@31" is followed by two blanks,
// "@PIN" has four bytes). Empty for kinds outside 1..10.
std::string_view SavedGameMagic(int kind);

// The game a saved file belongs to, from its first bytes: the magics are tried in the
// order the files have always been told apart ("@31" needs only its three bytes, "@PIN"
// four). 0 when nothing matches, also for a file shorter than the magic it would need.
int GameKindOfSavedFile(const uint8_t* data, size_t size);

// File-dialog names and default extensions by game kind ("Hearts Games", "hrt").
const char* SavedGameFilterName(int kind);
const char* SavedGameExtension(int kind);

// Every saved game: the magic, then version 1.
inline constexpr int32_t kSavedGameVersion = 1;
void WriteSavedGameHeader(CBlockWriter& out, int kind);
// Checks the magic of the given kind and reads past the version word, which files have
// never been told apart by; marks the reader failed when the magic differs or the file is
// short.
bool ReadSavedGameHeader(CBlockReader& in, int kind);

// The largest file any game writes (Pinochle's, 14,004 bytes); a Crazy 8's game of four
// with the whole deck on the pile stays below it.
inline constexpr size_t kLargestSavedGame = 14004;

enum class SavedFileRead
{
    kOk,
    kCannotOpen, // missing, unreadable, or a read error
    kNotRegular, // a FIFO, device, socket or folder: never one of ours
};

// Reads a saved game's bytes: only a regular file is read, it is opened without blocking
// (a FIFO without a writer would hold the window), and no more than one byte past the
// largest saved game is taken, so a loader sees an oversized file as too long.
SavedFileRead ReadSavedGameFile(const std::string& path, std::vector<uint8_t>& out);

// Where a save to path writes before it renames: beside it, under a fixed name, so a save
// killed before the rename leaves a file the next save to the same path removes.
std::string SavedGameTemporaryPath(const std::string& path);

// Writes the file whole or not at all: every write, the flush to the disk and the rename
// are checked, and on any failure the temporary is removed and the file at path is left
// exactly as it was. A stray temporary of an earlier save is removed first.
enum class SavedFileWrite
{
    kSaved,
    kCannotCreate, // the temporary could not be made (no such folder, no permission)
    kFailed,       // a write, the flush, the close or the rename failed
};
SavedFileWrite WriteSavedGameFile(const std::string& path, const std::vector<uint8_t>& bytes);

// The table state every game writes after its engine block: 220 bytes.
inline constexpr size_t kCommonBlockSize = 220;

struct CommonHandLayout
{
    int32_t left = 0, right = 0, top = 0, bottom = 0, stepX = 0, stepY = 0;
};

struct CommonTableBlock
{
    std::string localName; // at most 39 bytes
    int32_t localPlayerId = -1;
    int32_t localCharacter = -1;
    int32_t faceUp[4] = {0, 0, 0, 0};
    int32_t dealer = 0;
    int32_t cardBack = 0;
    int32_t voicesOn = 0;
    CommonHandLayout handLayout;
    int32_t handCount = 0;
    int32_t pickMode = 0;
    int32_t pickupMode = 0;
    int32_t passMode = 0;
    int32_t selected[13] = {};
    int32_t selectedCount = 0;
    int32_t passes = 0;
    int32_t currentSeat = 0;
    int32_t leader = 0;
    int32_t trickCount = 0;
    int32_t bidCount = 0;
};

// Writes the 220 bytes (the repeated fields twice, the reserved word as 0).
void WriteCommonBlock(CBlockWriter& out, const CommonTableBlock& block);

// Reads the 220 bytes into out. Every value is checked (ids, seats, flags, counts, card
// back, layout inside the largest table); on any fault, or when the block is short, the
// reader is marked failed, false comes back and out is left as it was.
bool ReadCommonBlock(CBlockReader& in, CommonTableBlock& out);
