#include <gtest/gtest.h>

#include <set>

#include "characters/MusicSelection.h"

namespace {

struct Flags
{
    int v[kSongCount] = {};
};

Flags Only(std::initializer_list<int> songs)
{
    Flags f;
    for (int s : songs)
        f.v[s] = 1;
    return f;
}

TEST(MusicSelection, ModeTable)
{
    CRandom random(7);
    const Flags all = Only({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
    // Mode 1: the game's own song; Hearts (4) without the wave table is RAG1FM.
    EXPECT_EQ(ChooseSongEntry(MUSIC_PER_GAME, 4, all.v, random), 4);
    EXPECT_EQ(SongFileName(4, false), "RAG1FM.MID");
    EXPECT_EQ(SongFileName(10, true), "FUNK2GM.MID");
    EXPECT_EQ(SongFileName(0, true), "THEMEGM.MID");
    // The theme on the title screen in both playing modes.
    EXPECT_EQ(ChooseSongEntry(MUSIC_PER_GAME, 0, all.v, random), 0);
    EXPECT_EQ(ChooseSongEntry(MUSIC_LOOP_SELECTED, 0, all.v, random), 0);
    // Modes 0 and 3 play no song, not even the theme.
    for (int index = 0; index < kSongCount; ++index) {
        EXPECT_EQ(ChooseSongEntry(MUSIC_OFF, index, all.v, random), -1);
        EXPECT_EQ(ChooseSongEntry(MUSIC_EVENTS_ONLY, index, all.v, random), -1);
    }
    // Game kinds outside the table.
    EXPECT_EQ(ChooseSongEntry(MUSIC_PER_GAME, 11, all.v, random), -1);
    EXPECT_EQ(ChooseSongEntry(MUSIC_PER_GAME, -1, all.v, random), -1);
    EXPECT_EQ(SongFileName(11, true), "");
}

TEST(MusicSelection, LoopDrawsOnlySelectedSongs)
{
    CRandom random(11);
    const Flags jazz2 = Only({7});
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(ChooseSongEntry(MUSIC_LOOP_SELECTED, 3, jazz2.v, random), 7);
    // After it ends, mode 2 draws again, which with one song is JAZZ2 again.
    EXPECT_EQ(ActionAfterSongEnd(MUSIC_LOOP_SELECTED, true), SongEndAction::PlayAnother);
    EXPECT_EQ(SongFileName(7, true), "JAZZ2GM.MID");

    const Flags three = Only({1, 5, 10});
    std::set<int> seen;
    for (int i = 0; i < 200; ++i)
        seen.insert(ChooseSongEntry(MUSIC_LOOP_SELECTED, 2, three.v, random));
    EXPECT_EQ(seen, (std::set<int>{1, 5, 10}));
}

TEST(MusicSelection, NoSongSelectedPlaysNothing)
{
    CRandom random(3);
    const Flags none;
    EXPECT_FALSE(AnySongSelected(none.v));
    EXPECT_EQ(ModeForSongFlags(MUSIC_LOOP_SELECTED, none.v), MUSIC_EVENTS_ONLY);
    EXPECT_EQ(ModeForSongFlags(MUSIC_PER_GAME, none.v), MUSIC_PER_GAME);
    // Even if the mode was not adjusted, the draw ends with nothing.
    EXPECT_EQ(ChooseSongEntry(MUSIC_LOOP_SELECTED, 5, none.v, random), -1);
    // Flag 0 is not a song.
    EXPECT_EQ(ChooseSongEntry(MUSIC_LOOP_SELECTED, 5, Only({0}).v, random), -1);
}

TEST(MusicSelection, AfterTheEnd)
{
    EXPECT_EQ(ActionAfterSongEnd(MUSIC_OFF, false), SongEndAction::Nothing);
    EXPECT_EQ(ActionAfterSongEnd(MUSIC_OFF, true), SongEndAction::Nothing);
    EXPECT_EQ(ActionAfterSongEnd(MUSIC_EVENTS_ONLY, true), SongEndAction::Nothing);
    // Theme and tunes repeat until stopped, in mode 3 too.
    EXPECT_EQ(ActionAfterSongEnd(MUSIC_EVENTS_ONLY, false), SongEndAction::Repeat);
    EXPECT_EQ(ActionAfterSongEnd(MUSIC_LOOP_SELECTED, false), SongEndAction::Repeat);
    EXPECT_EQ(ActionAfterSongEnd(MUSIC_PER_GAME, true), SongEndAction::Repeat);
}

TEST(MusicSelection, TuneNames)
{
    EXPECT_EQ(WinTuneFileName(1, true), "WIN1GM.MID");
    EXPECT_EQ(LoseTuneFileName(3, false), "LOSE3FM.MID");
    EXPECT_EQ(WinTuneFileName(0, true), "");
    EXPECT_EQ(LoseTuneFileName(4, true), "");
}

} // namespace
