/*
 * Turns a mode, the song flags and a requested index into a table entry, an entry into a file
 * name, and the end of a tune into the next action. No state is kept between calls; only the
 * random generator passed in moves on.
 */
#include "characters/MusicSelection.h"

const char* const kSongNames[kSongCount] = {"THEME", "CLASS1", "POP1",   "POP2",  "RAG1", "RAG2",
                                            "JAZZ1", "JAZZ2",  "LATIN1", "FUNK1", "FUNK2"};

namespace {

const char* Suffix(bool waveTable)
{
    return waveTable ? "GM" : "FM";
}

std::string TuneFileName(const char* kind, int number, bool waveTable)
{
    // The range keeps the number a single digit: "LOSE", 3 and false give "LOSE3FM.MID".
    if (number < 1 || number > 3)
        return {};
    return std::string(kind) + static_cast<char>('0' + number) + Suffix(waveTable) + ".MID";
}

} // namespace

bool AnySongSelected(const int flags[kSongCount])
{
    for (int i = 1; i < kSongCount; ++i)
        if (flags[i])
            return true;
    return false;
}

int ModeForSongFlags(int mode, const int flags[kSongCount])
{
    if (mode == MUSIC_LOOP_SELECTED && !AnySongSelected(flags))
        return MUSIC_EVENTS_ONLY;
    return mode;
}

int ChooseSongEntry(int mode, int index, const int flags[kSongCount], CRandom& random)
{
    if (mode != MUSIC_PER_GAME && mode != MUSIC_LOOP_SELECTED)
        return -1;
    if (index < 0 || index >= kSongCount)
        return -1;
    // Decided before the flags are looked at, so mode 2 plays the theme even with no song
    // selected.
    if (index == 0)
        return 0;
    if (mode == MUSIC_PER_GAME)
        return index;
    // Drawn among the selected songs only, so the draw ends even with one flag set.
    int selected[kSongCount - 1];
    int count = 0;
    for (int i = 1; i < kSongCount; ++i)
        if (flags[i])
            selected[count++] = i;
    if (count == 0)
        return -1;
    // With flags 2, 5 and 9 set, selected starts 2, 5, 9 and count is 3; a draw of 1 gives entry
    // 5.
    return selected[random.Below(count)];
}

std::string SongFileName(int entry, bool waveTable)
{
    if (entry < 0 || entry >= kSongCount)
        return {};
    return std::string(kSongNames[entry]) + Suffix(waveTable) + ".MID";
}

std::string WinTuneFileName(int number, bool waveTable)
{
    return TuneFileName("WIN", number, waveTable);
}

std::string LoseTuneFileName(int number, bool waveTable)
{
    return TuneFileName("LOSE", number, waveTable);
}

SongEndAction ActionAfterSongEnd(int mode, bool gameSongPlaying)
{
    if (mode == MUSIC_OFF)
        return SongEndAction::Nothing;
    if (gameSongPlaying && mode == MUSIC_EVENTS_ONLY)
        return SongEndAction::Nothing;
    if (gameSongPlaying && mode == MUSIC_LOOP_SELECTED)
        return SongEndAction::PlayAnother;
    // Left for here are game songs in mode 1 and, in modes 1 to 3, the theme and the winning and
    // losing tunes. A losing tune in mode 3 therefore starts over until something stops or
    // replaces it.
    return SongEndAction::Repeat;
}
