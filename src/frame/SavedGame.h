#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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
// Checks the magic of the given kind and the version; marks the reader failed otherwise.
bool ReadSavedGameHeader(CBlockReader& in, int kind);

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
