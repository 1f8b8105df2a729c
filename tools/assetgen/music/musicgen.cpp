// Builds the MUSIC folder: every song of data/music in its General MIDI and its FM
// arrangement, as Standard MIDI Files.

#include "../common/AssetFiles.h"
#include "Score.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace fs = std::filesystem;

// Handles one song at a time: read the score, parse it, render both arrangements, write whichever
// file changed. The first failure ends the run with exit code 1 and leaves files written earlier
// in place; bad arguments give 2 before any folder is made.
int main(int argc, char** argv)
{
    assetgen::GeneratorArgs args;
    if (!assetgen::ParseArgs(argc, argv, args)) {
        std::fprintf(stderr, "usage: %s --out DIR --data DIR\n", argv[0]);
        return 2;
    }
    // Each name is both the score's file name and the stem of two outputs: THEME gives THEMEGM.MID
    // and THEMEFM.MID. Six characters at most keep that stem within eight.
    static const char* const kSongs[] = {"THEME", "CLASS1", "POP1",   "POP2",  "RAG1",  "RAG2",
                                         "JAZZ1", "JAZZ2",  "LATIN1", "FUNK1", "FUNK2", "WIN1",
                                         "WIN2",  "WIN3",   "LOSE1",  "LOSE2", "LOSE3"};
    const fs::path music = args.out / "MUSIC";
    fs::create_directories(music);
    int written = 0;
    for (const char* name : kSongs) {
        const fs::path score = args.data / "music" / (std::string(name) + ".txt");
        auto text = assetgen::ReadWholeFile(score);
        if (!text) {
            std::fprintf(stderr, "music: no score %s\n", score.c_str());
            return 1;
        }
        music::Song song;
        std::string error;
        if (!music::ParseSong(name, *text, song, error)) {
            std::fprintf(stderr, "music: %s\n", error.c_str());
            return 1;
        }
        for (bool gm : {true, false}) {
            const std::string midi = music::RenderMidi(song, gm, error);
            if (midi.empty()) {
                std::fprintf(stderr, "music: %s\n", error.c_str());
                return 1;
            }
            const fs::path file = music / (std::string(name) + (gm ? "GM" : "FM") + ".MID");
            auto old = assetgen::ReadWholeFile(file);
            // A missing file counts as changed. An identical one is left alone, so its
            // modification time stays and a second run on the same scores reports 0 files
            // rewritten.
            if (!old || *old != midi) {
                if (!assetgen::WriteFileAtomic(file, midi)) {
                    std::fprintf(stderr, "music: cannot write %s\n", file.c_str());
                    return 1;
                }
                ++written;
            }
        }
        std::printf("music: %-6s %5.1f s\n", name, music::SongSeconds(song));
    }
    std::printf("music: done, %d files rewritten\n", written);
    return 0;
}
