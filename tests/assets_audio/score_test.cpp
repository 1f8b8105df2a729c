// The score notation the songs are written in: what it refuses and what it turns into.

#include <gtest/gtest.h>

#include "music/Score.h"

#include <string>
#include <vector>

namespace {

const char* kHeader = "tempo 120\nmeter 4\ninst melody 73 - 100\ninst bass 33 33\n";

struct BadScore
{
    const char* what;
    const char* body;
    const char* message;
};

TEST(Score, RefusesScoresThatCannotBePlayed)
{
    const BadScore cases[] = {
        {"melody one beat short", "section A\nchords | C |\nnotes melody c5:2 e5:4\nform A\n",
         "lasts"},
        {"unknown chord", "section A\nchords | Cq7 |\nform A\n", "unknown chord Cq7"},
        {"form names a missing section", "section A\nchords | C |\nform A B\n", "section B"},
        {"no form", "section A\nchords | C |\n", "no form"},
        {"bad note", "section A\nchords | C |\nnotes melody h5:1\nform A\n", "bad note h5:1"},
        {"pattern for a part that does not exist",
         "pattern piano C . . .\nsection A\nchords | C |\nform A\n", "unknown part piano"},
        {"pattern that does not divide the bar",
         "pattern bass R . . . . . .\nsection A\nchords | C |\nform A\n", "divide"},
        {"repeat sign before any chord", "section A\nchords | . |\nform A\n", "before any"},
    };
    for (const BadScore& c : cases) {
        music::Song song;
        std::string error;
        bool ok = music::ParseSong("T", std::string(kHeader) + c.body, song, error);
        if (ok)
            ok = !music::RenderMidi(song, true, error).empty();
        EXPECT_FALSE(ok) << c.what;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
    }
}

// The bytes of the first track chunk after the tempo track.
std::string SecondTrack(const std::string& midi)
{
    size_t at = 14;
    for (int t = 0; t < 2; ++t) {
        const uint32_t len = static_cast<uint32_t>(static_cast<unsigned char>(midi[at + 4])) << 24 |
                             static_cast<unsigned char>(midi[at + 5]) << 16 |
                             static_cast<unsigned char>(midi[at + 6]) << 8 |
                             static_cast<unsigned char>(midi[at + 7]);
        if (t == 1)
            return midi.substr(at + 8, len);
        at += 8 + len;
    }
    return {};
}

TEST(Score, WritesNotesWithRunningStatusAndSwingAndEndsOnTheBar)
{
    // Two eighths on beat one: with swing the second one starts late.
    const std::string text = std::string(kHeader) + "swing 0.25\nsection A\nchords | C |\n"
                                                    "notes melody c5:8 d5:8 r:4 r:2\nform A\n";
    music::Song song;
    std::string error;
    ASSERT_TRUE(music::ParseSong("T", text, song, error)) << error;
    EXPECT_DOUBLE_EQ(music::SongSeconds(song), 2.0);
    const std::string gm = music::RenderMidi(song, true, error);
    ASSERT_FALSE(gm.empty()) << error;
    const std::string track = SecondTrack(gm);
    // After the set-up (name, controllers, program) come the notes: on c5, then the
    // off of c5 and the on of d5 without repeating the status byte.
    const std::string notes("\x90\x48", 2);
    const size_t on = track.find(notes);
    ASSERT_NE(on, std::string::npos);
    // c5 on with the downbeat accent; 300 ticks later (held into the late off-beat) its
    // off; d5 at once under the same status; 180 ticks later its off.
    const std::string expected =
        std::string("\x90\x48\x6c", 3) + std::string("\x82\x2c\x48\x00", 4) +
        std::string("\x00\x4a\x58", 3) + std::string("\x81\x34\x4a\x00", 4);
    EXPECT_EQ(track.substr(on, expected.size()), expected);
    // The track runs to the end of the bar (1920 ticks) and closes.
    EXPECT_EQ(track.substr(track.size() - 3), std::string("\xff\x2f\x00", 3));

    // The FM arrangement leaves out the part without an FM program.
    const std::string fm = music::RenderMidi(song, false, error);
    EXPECT_LT(fm.size(), gm.size());
}

// The keys of every note-on of a track, in order.
std::vector<int> NoteOns(const std::string& track)
{
    std::vector<int> ons;
    int status = 0;
    for (size_t i = 0; i < track.size();) {
        // Skip the delta.
        while (static_cast<unsigned char>(track[i]) & 0x80)
            ++i;
        ++i;
        int b = static_cast<unsigned char>(track[i]);
        if (b == 0xff) {
            i += 3 + static_cast<unsigned char>(track[i + 2]);
            continue;
        }
        if (b & 0x80) {
            status = b;
            ++i;
        }
        const int kind = status & 0xf0;
        const int d1 = static_cast<unsigned char>(track[i]);
        const int d2 = kind == 0xc0 ? 0 : static_cast<unsigned char>(track[i + 1]);
        i += kind == 0xc0 ? 1 : 2;
        if (kind == 0x90 && d2 > 0)
            ons.push_back(d1);
    }
    return ons;
}

TEST(Score, PatternsFollowTheChordsAndSlashBass)
{
    const std::string chords = "section A\nchords | C/E | Am |\nform A\n";
    music::Song song;
    std::string error;
    ASSERT_TRUE(music::ParseSong("T", std::string(kHeader) + "pattern bass R 5 3 8\n" + chords,
                                 song, error))
        << error;
    // E (the slash bass), G, E, C; then A, E, C, A.
    EXPECT_EQ(NoteOns(SecondTrack(music::RenderMidi(song, true, error))),
              (std::vector<int>{40, 43, 40, 48, 33, 40, 36, 45}));

    // A last-bar pattern replaces the plain one in the section's last bar only.
    ASSERT_TRUE(music::ParseSong(
        "T", std::string(kHeader) + "pattern bass R 5 3 8\n" + "lastbar bass R - - 5\n" + chords,
        song, error))
        << error;
    EXPECT_EQ(NoteOns(SecondTrack(music::RenderMidi(song, true, error))),
              (std::vector<int>{40, 43, 40, 48, 33, 40}));

    // An approach note leads into the next section's first chord, and the last section's
    // into the first one, where the file loops.
    ASSERT_TRUE(music::ParseSong("T",
                                 std::string(kHeader) + "pattern bass R - - b\n" +
                                     "section A\nchords | C |\nsection B\nchords | F |\n" +
                                     "form A B\n",
                                 song, error))
        << error;
    EXPECT_EQ(NoteOns(SecondTrack(music::RenderMidi(song, true, error))),
              (std::vector<int>{36, 40, 41, 35}));
}

} // namespace
