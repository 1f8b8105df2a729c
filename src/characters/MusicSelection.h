#pragma once

#include <string>

#include "cards/Random.h"

// Which tune plays when, and its file name in the music folder. Modes: 0 off, 1 the song of
// the game, 2 a random choice among the selected songs, 3 winning and losing tunes only.
// Song flags [1..10] select the songs of table entries 1..10; [0] is not used.

constexpr int kSongCount = 11; // entry 0 is the title theme
extern const char* const kSongNames[kSongCount];

enum MusicMode
{
    MUSIC_OFF = 0,
    MUSIC_PER_GAME = 1,
    MUSIC_LOOP_SELECTED = 2,
    MUSIC_EVENTS_ONLY = 3
};

inline bool IsValidMusicMode(int mode)
{
    return mode >= MUSIC_OFF && mode <= MUSIC_EVENTS_ONLY;
}

bool AnySongSelected(const int flags[kSongCount]);

// Mode 2 with no song selected becomes mode 3, so a random draw always finds a song.
int ModeForSongFlags(int mode, const int flags[kSongCount]);

// The table entry PlaySong(index) plays: 0 the theme, 1..10 a song, -1 nothing (modes 0
// and 3, an index outside 0..10, or mode 2 with nothing selected).
int ChooseSongEntry(int mode, int index, const int flags[kSongCount], CRandom& random);

// "THEMEGM.MID", "RAG1FM.MID", "WIN2GM.MID"; empty for an entry or number outside the table.
std::string SongFileName(int entry, bool waveTable);
std::string WinTuneFileName(int number, bool waveTable);  // 1..3
std::string LoseTuneFileName(int number, bool waveTable); // 1..3

// What to do when a tune played to its end.
enum class SongEndAction
{
    Nothing,
    Repeat,     // the same tune again from its start
    PlayAnother // draw another selected song (mode 2)
};
SongEndAction ActionAfterSongEnd(int mode, bool gameSongPlaying);
