#pragma once

// A song written in the compact score notation of data/music, and its conversion to a
// Standard MIDI File in either arrangement.

#include <string>
#include <vector>

namespace music {

constexpr int kTicksPerQuarter = 480;

struct Instrument
{
    std::string role;
    int gmProgram = 0;
    int fmProgram = -1; // -1: the part is left out of the FM arrangement
    int volume = 100;
    int pan = 64;
    int channel = 0;
};

struct Chord
{
    int root = 0;           // pitch class
    int bass = 0;           // pitch class of the bass note (differs from root for slash chords)
    std::vector<int> tones; // semitones above the root, root first
};

struct Note
{
    int tick = 0;
    int length = 0;
    int pitch = 0;
    int velocity = 0;
};

// One bar-long pattern: its tokens spread evenly over the bar. A first-bar or last-bar
// pattern takes the place of the plain one in that bar (a crash, a fill).
struct Pattern
{
    std::vector<std::string> steps;
    int bars = 0; // 0 every bar, 1 only the section's first bar, 2 only its last bar
};

struct Section
{
    std::string name;
    int bars = 0;
    std::vector<std::pair<int, Chord>> chords; // start tick within the section, chord
    std::vector<std::pair<std::string, std::vector<std::string>>> notes; // role, tokens
    std::vector<std::pair<std::string, Pattern>> patterns;               // role, pattern
};

struct Song
{
    std::string name;
    int tempo = 120; // quarter notes per minute
    int meter = 4;   // quarter beats per bar
    double swing = 0;
    int repeat = 1;
    std::vector<Instrument> instruments;
    int drumVolume = 100;
    bool drumsInFm = true;
    std::vector<std::pair<std::string, Pattern>> patterns; // song-wide defaults
    std::vector<Section> sections;
    std::vector<std::string> form;

    int BarTicks() const { return meter * kTicksPerQuarter; }
};

// Parses a score; on failure returns false with a message naming the line.
bool ParseSong(const std::string& name, const std::string& text, Song& song, std::string& error);

// Builds the MIDI file of one arrangement (gm true: the General MIDI one).
std::string RenderMidi(const Song& song, bool gm, std::string& error);

// Length in seconds of the song's form, as the file plays it.
double SongSeconds(const Song& song);

} // namespace music
