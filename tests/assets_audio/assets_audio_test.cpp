// Checks the generated sound and text content beside the program: the voice clips, the
// phrase texts, the MIDI songs and the help pages.

#include <gtest/gtest.h>

#include <fluidsynth.h>

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// kAssets is the tree under test (WAVES, MUSIC, HELP); kData holds the phrases.txt that
// WAVES/PHRASES.TXT must equal byte for byte.
const fs::path kAssets = VANTRELL_ASSET_DIR;
const fs::path kData = VANTRELL_DATA_DIR;

// Binary mode keeps sizes and offsets as they are on disk. A file that cannot be opened gives an
// empty string, which both parsers refuse as too short.
std::string ReadFile(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The casts to unsigned char keep a byte of 0x80 or more from being sign-extended over the higher
// ones. Nothing is bounds-checked: the caller must know that at + 3 lies inside the string. Bytes
// 10 27 00 00 (hex) give 0x2710 = 10000.
uint32_t Le32(const std::string& s, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
}

uint16_t Le16(const std::string& s, size_t at)
{
    return static_cast<uint16_t>(static_cast<unsigned char>(s[at]) |
                                 static_cast<unsigned char>(s[at + 1]) << 8);
}

struct WaveInfo
{
    int format = 0, channels = 0, rate = 0, bits = 0;
    std::string samples;
};

// Walks the RIFF chunks the way the player does: "fmt " first, then "data".
std::optional<WaveInfo> ParseWave(const std::string& f, std::string& why)
{
    if (f.size() < 12 || f.compare(0, 4, "RIFF") != 0 || f.compare(8, 4, "WAVE") != 0) {
        why = "not a RIFF WAVE file";
        return std::nullopt;
    }
    // The stored size leaves out the 8 bytes of the id and of the size field itself: a file of
    // 1044 bytes stores 1036.
    if (Le32(f, 4) + 8 != f.size()) {
        why = "RIFF size does not match the file";
        return std::nullopt;
    }
    WaveInfo w;
    bool haveFmt = false;
    size_t at = 12;
    // Each turn needs a whole 8-byte chunk header; fewer bytes left over end the walk with "no
    // data chunk".
    while (at + 8 <= f.size()) {
        const std::string id = f.substr(at, 4);
        const uint32_t len = Le32(f, at + 4);
        if (at + 8 + len > f.size()) {
            why = "chunk " + id + " runs past the end";
            return std::nullopt;
        }
        // A fmt chunk under 16 bytes is passed over like an unknown one, so a data chunk after it
        // is refused as "data before fmt".
        if (id == "fmt " && len >= 16) {
            w.format = Le16(f, at + 8);
            w.channels = Le16(f, at + 10);
            w.rate = static_cast<int>(Le32(f, at + 12));
            w.bits = Le16(f, at + 22);
            haveFmt = true;
        } else if (id == "data") {
            if (!haveFmt) {
                why = "data before fmt";
                return std::nullopt;
            }
            w.samples = f.substr(at + 8, len);
            // The first data chunk ends the walk; chunks behind it are not looked at.
            return w;
        }
        // Chunks are padded to an even length and the pad byte is not counted in len: a 5-byte
        // chunk moves at on by 8 + 5 + 1 = 14.
        at += 8 + len + (len & 1);
    }
    why = "no data chunk";
    return std::nullopt;
}

// Root mean square of 16-bit samples, with all channels taken together. The cast to int16_t brings
// back the sign (0xffff is -1). An odd last byte is ignored, and no samples give 0.
double Rms16(const std::string& samples)
{
    double sum = 0;
    const size_t n = samples.size() / 2;
    for (size_t i = 0; i < n; ++i) {
        const auto v = static_cast<int16_t>(Le16(samples, 2 * i));
        sum += static_cast<double>(v) * v;
    }
    return n ? std::sqrt(sum / static_cast<double>(n)) : 0;
}

// texts is keyed by {character, clip}, characters counting from 0 and clips from 1. problems
// collects bad and repeated lines, so that one of them does not stop the load.
struct Phrases
{
    std::map<std::pair<int, int>, std::string> texts;
    std::vector<std::string> problems;
};

// A line is character, tab, clip, tab, text. Only the first two tabs split it, so the text may
// hold more. A field that does not start with a number makes std::stoi throw, which fails the test
// that is loading.
Phrases LoadPhrases(const fs::path& file)
{
    Phrases p;
    std::istringstream in(ReadFile(file));
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        const size_t t1 = line.find('\t'), t2 = line.find('\t', t1 + 1);
        if (t1 == std::string::npos || t2 == std::string::npos) {
            p.problems.push_back("bad line: " + line);
            continue;
        }
        const int c = std::stoi(line.substr(0, t1));
        const int clip = std::stoi(line.substr(t1 + 1, t2 - t1 - 1));
        // emplace() keeps the entry already there: of two lines for one clip the first text stays
        // and the second is recorded as a problem.
        if (!p.texts.emplace(std::make_pair(c, clip), line.substr(t2 + 1)).second)
            p.problems.push_back("twice: " + line);
    }
    return p;
}

// The clips whose text may carry a "%d"; the text of any other clip must have no percent sign at
// all. Characters count from 0 here but from 1 in file names, so character 3 owns the files
// starting with 04.
bool IsNumberPhrase(int character, int clip)
{
    if ((clip >= 23 && clip <= 26) || clip == 95 || clip == 96)
        return true;
    if (clip == 103)
        return character == 0 || character == 3 || character == 7 || character == 11;
    if (clip == 104)
        return character == 0 || character == 3 || character == 11;
    return false;
}

// The result must fit in 31 characters or it is cut. A format with a single number leaves b
// unread, as the 1391K and 1392K names do. "%02d136%03d.WAV" with 12 and 5 gives 12136005.WAV.
std::string Name(const char* fmt, int a, int b)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, a, b);
    return buf;
}

// Every file the voice thread may be asked for, for one character.
std::vector<std::string> ExpectedClips(int character, const Phrases& phrases)
{
    std::vector<std::string> names;
    for (int clip = 1; clip <= 135; ++clip) {
        names.push_back(Name("%02d%03d.WAV", character + 1, clip));
        // A text with "%d" needs two halves besides the whole clip: for character 0, clip 23 these
        // are 01023A.WAV and 01023B.WAV next to 01023.WAV.
        auto it = phrases.texts.find({character, clip});
        if (it != phrases.texts.end() && it->second.find("%d") != std::string::npos) {
            names.push_back(Name("%02d%03dA.WAV", character + 1, clip));
            names.push_back(Name("%02d%03dB.WAV", character + 1, clip));
        }
    }
    // The number pieces: 32 names here, 8 tens, 9 hundreds and the last two make the 51 that the
    // clip count in the Voices test builds on.
    for (int n = 0; n <= 31; ++n)
        names.push_back(Name("%02d136%03d.WAV", character + 1, n));
    for (int t = 20; t <= 90; t += 10)
        names.push_back(Name("%02d137%03d.WAV", character + 1, t));
    for (int h = 100; h <= 900; h += 100)
        names.push_back(Name("%02d138%03d.WAV", character + 1, h));
    names.push_back(Name("%02d1391K.WAV", character + 1, 0));
    names.push_back(Name("%02d1392K.WAV", character + 1, 0));
    return names;
}

TEST(Phrases, EveryCharacterHasATextForEveryClipWithinTheRules)
{
    const Phrases p = LoadPhrases(kData / "phrases.txt");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(p.problems.empty()) << p.problems.front();
    // Together with the lookups below, the exact count rules out entries for characters or clips
    // outside the ranges.
    EXPECT_EQ(p.texts.size(), 12u * 135u);
    for (int c = 0; c < 12; ++c) {
        for (int clip = 1; clip <= 135; ++clip) {
            auto it = p.texts.find({c, clip});
            ASSERT_NE(it, p.texts.end()) << "character " << c << " clip " << clip;
            const std::string& t = it->second;
            EXPECT_FALSE(t.empty());
            EXPECT_LE(t.size(), 128u) << t;
            // For a number phrase the first '%' is compared with the first "%d": in "50% of %d"
            // they stand at 2 and 7, so that text is refused.
            const size_t pct = t.find('%');
            if (IsNumberPhrase(c, clip)) {
                EXPECT_EQ(t.find("%d"), pct) << t;
                EXPECT_EQ(t.find('%', pct + 1), std::string::npos) << t;
            } else {
                EXPECT_EQ(pct, std::string::npos) << "character " << c << " clip " << clip;
            }
        }
    }
    EXPECT_EQ(ReadFile(kAssets / "WAVES" / "PHRASES.TXT"), ReadFile(kData / "phrases.txt"));
}

TEST(Voices, EveryClipExistsInTheSharedFormatAndTheFolderStaysSmall)
{
    // The texts decide which clips need A and B halves, so the list of files to look for follows
    // phrases.txt.
    const Phrases p = LoadPhrases(kData / "phrases.txt");
    ASSERT_TRUE(fs::exists(kAssets / "WAVES" / "01001.WAV")); // the folder's probe file
    std::optional<WaveInfo> first;
    uintmax_t bytes = 0;
    int checked = 0;
    for (int c = 0; c < 12; ++c) {
        for (const std::string& name : ExpectedClips(c, p)) {
            const fs::path file = kAssets / "WAVES" / name;
            ASSERT_TRUE(fs::exists(file)) << name;
            std::string why;
            auto w = ParseWave(ReadFile(file), why);
            ASSERT_TRUE(w) << name << ": " << why;
            EXPECT_EQ(w->format, 1) << name;
            EXPECT_EQ(w->channels, 1) << name;
            EXPECT_GT(w->samples.size(), 0u) << name;
            EXPECT_LE(w->samples.size(), 800000u) << name; // ten pieces of playback at most
            // The first clip sets the rate and bit depth that the rest must share. The rate itself
            // is left open; the depth is checked after the loop.
            if (!first)
                first = w;
            EXPECT_EQ(w->rate, first->rate) << name;
            EXPECT_EQ(w->bits, first->bits) << name;
            bytes += fs::file_size(file);
            ++checked;
        }
    }
    EXPECT_EQ(first->bits, 16);
    // 135 clips and 51 number pieces are 186 names a character, 2232 in all. The count must be
    // higher still because the A and B halves come on top.
    EXPECT_GT(checked, 12 * (135 + 51));
    EXPECT_LT(bytes, 150u * 1000 * 1000);
}

TEST(Voices, SpokenClipsAreAudibleAndCharactersSoundDifferent)
{
    // A phrase, a number and a half of a number phrase, for a child and a grandfather.
    std::set<std::string> distinct;
    for (const char* name :
         {"01001.WAV", "02001.WAV", "09001.WAV", "12136005.WAV", "041391K.WAV", "01023A.WAV"}) {
        std::string why;
        auto w = ParseWave(ReadFile(kAssets / "WAVES" / name), why);
        ASSERT_TRUE(w) << name << ": " << why;
        EXPECT_GT(Rms16(w->samples), 500.0) << name;
        // With one channel of 16 bits, size / 2 is the number of samples. At a rate of 22050 a
        // clip needs more than 4410 of them, a fifth of a second.
        EXPECT_GT(w->samples.size() / 2, static_cast<size_t>(w->rate) / 5) << name;
        distinct.insert(w->samples);
    }
    // The same recording under two names would leave fewer than six entries in the set.
    EXPECT_EQ(distinct.size(), 6u);
    // The clips above may differ by their words alone; this compares the same number piece for two
    // characters.
    EXPECT_NE(ReadFile(kAssets / "WAVES" / "02136005.WAV"),
              ReadFile(kAssets / "WAVES" / "09136005.WAV"));
}

// barTicks stays 0 until a time signature is met. trackEnds gets the tick at which each track
// ends, in file order.
struct MidiInfo
{
    int tracks = 0;
    int division = 0;
    double seconds = 0;
    std::vector<uint32_t> trackEnds;
    int notes = 0;
    int barTicks = 0;
};

// MIDI stores numbers with the high byte first, unlike WAV. As with Le32(), the caller checks the
// bounds.
uint32_t Be32(const std::string& s, size_t at)
{
    return static_cast<uint32_t>(static_cast<unsigned char>(s[at])) << 24 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 1])) << 16 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 2])) << 8 |
           static_cast<uint32_t>(static_cast<unsigned char>(s[at + 3]));
}

// A strict reader: chunk sizes, running status, meta and sysex lengths, notes that are
// let go again, and an end-of-track as the last event of every track.
std::optional<MidiInfo> ParseMidi(const std::string& f, std::string& why)
{
    if (f.size() < 14 || f.compare(0, 4, "MThd") != 0 || Be32(f, 4) != 6) {
        why = "bad header";
        return std::nullopt;
    }
    MidiInfo m;
    const int format = static_cast<unsigned char>(f[8]) << 8 | static_cast<unsigned char>(f[9]);
    m.tracks = static_cast<unsigned char>(f[10]) << 8 | static_cast<unsigned char>(f[11]);
    m.division = static_cast<unsigned char>(f[12]) << 8 | static_cast<unsigned char>(f[13]);
    // Bit 15 of the division would mean SMPTE frames instead of ticks per quarter, and the tempo
    // sums at the end would not hold.
    if (format != 1 || m.tracks < 2 || m.division <= 0 || (m.division & 0x8000)) {
        why = "unexpected format, track count or division";
        return std::nullopt;
    }
    // Shared by all tracks and sorted by tick, so a tempo change in any track counts for the whole
    // song. A second one at the same tick replaces the first.
    std::map<uint32_t, uint32_t> tempo; // tick -> microseconds per quarter
    size_t at = 14;
    for (int t = 0; t < m.tracks; ++t) {
        if (at + 8 > f.size() || f.compare(at, 4, "MTrk") != 0) {
            why = "missing track " + std::to_string(t);
            return std::nullopt;
        }
        const size_t end = at + 8 + Be32(f, at + 4);
        if (end > f.size()) {
            why = "track runs past the file";
            return std::nullopt;
        }
        size_t p = at + 8;
        uint32_t tick = 0;
        int status = 0;
        bool ended = false;
        std::map<int, int> held; // channel * 128 + key -> count
        // Reading stops at the end of the track, not of the file, so a damaged event cannot run on
        // into the next track. No byte has the value -1, so it can mark the end.
        auto byte = [&]() -> int { return p < end ? static_cast<unsigned char>(f[p++]) : -1; };
        // Seven bits a byte, with the high bit set while more follow: 82 2c (hex) is 2 * 128 + 44
        // = 300. The result is -1 when the track runs out or a fourth byte still asks for more.
        auto varlen = [&]() -> int64_t {
            int64_t v = 0;
            for (int i = 0; i < 4; ++i) {
                const int b = byte();
                if (b < 0)
                    return -1;
                v = (v << 7) | (b & 0x7f);
                if (!(b & 0x80))
                    return v;
            }
            return -1;
        };
        while (p < end) {
            if (ended) {
                why = "events after end of track";
                return std::nullopt;
            }
            const int64_t delta = varlen();
            if (delta < 0) {
                why = "bad delta";
                return std::nullopt;
            }
            tick += static_cast<uint32_t>(delta);
            int b = byte();
            if (b == 0xff) {
                const int type = byte();
                const int64_t len = varlen();
                if (type < 0 || len < 0 || p + static_cast<size_t>(len) > end) {
                    why = "bad meta event";
                    return std::nullopt;
                }
                // The value has its high byte first: 07 a1 20 (hex) is 500000 microseconds per
                // quarter, 120 quarters a minute.
                if (type == 0x51 && len == 3)
                    tempo[tick] = static_cast<uint32_t>(static_cast<unsigned char>(f[p])) << 16 |
                                  static_cast<unsigned char>(f[p + 1]) << 8 |
                                  static_cast<unsigned char>(f[p + 2]);
                // The second byte gives the beat unit as a power of two: 3 and 2 mean 3/4, which
                // at 480 ticks a quarter is 3 * 480 * 4 / 4 = 1440 ticks a bar. The last signature
                // read wins.
                if (type == 0x58 && len == 4)
                    m.barTicks = static_cast<unsigned char>(f[p]) * m.division * 4 /
                                 (1 << static_cast<unsigned char>(f[p + 1]));
                if (type == 0x2f)
                    ended = true;
                p += static_cast<size_t>(len);
                // Meta and sysex events cancel running status, so the next channel event must
                // bring its own status byte.
                status = 0;
                continue;
            }
            if (b == 0xf0 || b == 0xf7) {
                const int64_t len = varlen();
                if (len < 0 || p + static_cast<size_t>(len) > end) {
                    why = "bad sysex";
                    return std::nullopt;
                }
                p += static_cast<size_t>(len);
                status = 0;
                continue;
            }
            int d1;
            // Without the high bit, b is already the first data byte under the last status. If the
            // track runs out right after a delta, b is -1, which takes this branch too and is
            // refused below because d1 is -1 as well.
            if (b & 0x80) {
                status = b;
                d1 = byte();
            } else {
                if (!status) {
                    why = "running status without a status";
                    return std::nullopt;
                }
                d1 = b;
            }
            const int kind = status & 0xf0;
            // Program change (c0) and channel pressure (d0) carry one data byte; for the other
            // kinds a second one is read.
            const int d2 = (kind == 0xc0 || kind == 0xd0) ? 0 : byte();
            if (d1 < 0 || d1 > 127 || d2 < 0 || d2 > 127) {
                why = "bad data byte";
                return std::nullopt;
            }
            // Keeps the same key on two channels apart: channel 9, key 36 is 9 * 128 + 36 = 1188.
            const int key = (status & 0x0f) * 128 + d1;
            if (kind == 0x90 && d2 > 0) {
                ++held[key];
                ++m.notes;
            } else if (kind == 0x80 || kind == 0x90) {
                // A note-on with velocity 0 counts as a note-off and lands here. The count is
                // tested before it is lowered: 1 passes and becomes 0, while 0 is refused.
                if (held[key]-- <= 0) {
                    why = "note off without note on";
                    return std::nullopt;
                }
            }
        }
        if (!ended) {
            why = "track " + std::to_string(t) + " has no end of track";
            return std::nullopt;
        }
        // Notes are counted, not flagged, so a key struck twice must also be let go twice.
        for (const auto& [key, n] : held)
            if (n != 0) {
                why = "a note still sounds at the end";
                return std::nullopt;
            }
        m.trackEnds.push_back(tick);
        at = end;
    }
    // Seconds through the tempo map up to the longest track's end.
    uint32_t last = 0, us = 500000;
    double secs = 0;
    // At least two tracks have been read by now, so the list is not empty.
    const uint32_t endTick = *std::max_element(m.trackEnds.begin(), m.trackEnds.end());
    // Each step adds the stretch before a change at the tempo in force until then, starting from
    // the MIDI default of 500000. At division 480, 960 ticks of it are 960 * 500000 / 480 / 1e6 =
    // 1 second. Changes after the end do not count.
    for (const auto& [tick, value] : tempo) {
        if (tick > endTick)
            break;
        secs += static_cast<double>(tick - last) * us / m.division / 1e6;
        last = tick;
        us = value;
    }
    // The stretch after the last change; without changes this is the whole song.
    secs += static_cast<double>(endTick - last) * us / m.division / 1e6;
    m.seconds = secs;
    return m;
}

TEST(Music, EverySongParsesLoopsOnABarAndLastsItsRange)
{
    struct Case
    {
        const char* name;
        double minSeconds, maxSeconds;
    };
    // Eleven songs of 30 to 90 seconds and six short WIN and LOSE pieces of 4 to 20, each checked
    // as a GM and an FM file.
    const Case cases[] = {{"THEME", 30, 90}, {"CLASS1", 30, 90}, {"POP1", 30, 90},
                          {"POP2", 30, 90},  {"RAG1", 30, 90},   {"RAG2", 30, 90},
                          {"JAZZ1", 30, 90}, {"JAZZ2", 30, 90},  {"LATIN1", 30, 90},
                          {"FUNK1", 30, 90}, {"FUNK2", 30, 90},  {"WIN1", 4, 20},
                          {"WIN2", 4, 20},   {"WIN3", 4, 20},    {"LOSE1", 4, 20},
                          {"LOSE2", 4, 20},  {"LOSE3", 4, 20}};
    for (const Case& c : cases) {
        for (const char* arrangement : {"GM", "FM"}) {
            const std::string name = std::string(c.name) + arrangement + ".MID";
            const fs::path file = kAssets / "MUSIC" / name;
            ASSERT_TRUE(fs::exists(file)) << name;
            std::string why;
            auto m = ParseMidi(ReadFile(file), why);
            ASSERT_TRUE(m) << name << ": " << why;
            EXPECT_GE(m->seconds, c.minSeconds) << name;
            EXPECT_LE(m->seconds, c.maxSeconds) << name;
            EXPECT_GT(m->notes, 8) << name;
            // A clean loop: every track ends together, on a bar line.
            ASSERT_GT(m->barTicks, 0) << name;
            // The remainder needs barTicks above 0, which the ASSERT has made sure of. With 1920
            // ticks a bar, an end at 61440 passes as 32 bars and one at 61000 does not.
            for (uint32_t e : m->trackEnds) {
                EXPECT_EQ(e, m->trackEnds.front()) << name;
                EXPECT_EQ(e % static_cast<uint32_t>(m->barTicks), 0u) << name;
            }
        }
    }
}

TEST(Music, ReaderRefusesBrokenFiles)
{
    const std::string good = ReadFile(kAssets / "MUSIC" / "WIN1GM.MID");
    std::string why;
    // The untouched file has to pass first, or the refusals below would say nothing about the
    // damage.
    ASSERT_TRUE(ParseMidi(good, why)) << why;
    // The last track's end-of-track turned into an empty text event, and a file cut short.
    std::string noEnd = good;
    // The length 3 has to be given because the pattern ends in a zero byte, where a plain C string
    // would stop.
    const size_t eot = noEnd.rfind(std::string("\xff\x2f\x00", 3));
    ASSERT_NE(eot, std::string::npos);
    noEnd[eot + 1] = 0x01;
    EXPECT_FALSE(ParseMidi(noEnd, why));
    EXPECT_NE(why.find("end of track"), std::string::npos) << why;
    EXPECT_FALSE(ParseMidi(good.substr(0, good.size() / 2), why));
    std::string wrongWave = ReadFile(kAssets / "WAVES" / "01001.WAV");
    // Flips the lowest bit of the stored RIFF size, which then differs from the file by one.
    wrongWave[4] ^= 1;
    EXPECT_FALSE(ParseWave(wrongWave, why));
}

TEST(Music, ASongRendersToAudibleSound)
{
#if defined(__SANITIZE_THREAD__)
    // The synthesizer loads samples on OpenMP threads the race detector cannot see into.
    GTEST_SKIP() << "not under ThreadSanitizer";
#endif
    // The process id keeps test processes running at the same time from writing to one file.
    const std::string out =
        (fs::temp_directory_path() / ("vantrell-render-" + std::to_string(getpid()) + ".wav"))
            .string();
    fluid_settings_t* settings = new_fluid_settings();
    fluid_settings_setstr(settings, "audio.file.name", out.c_str());
    fluid_settings_setstr(settings, "audio.file.type", "wav");
    fluid_settings_setstr(settings, "audio.file.format", "s16");
    // The song advances with the samples rendered instead of the system clock, so rendering need
    // not take as long as the song plays.
    fluid_settings_setstr(settings, "player.timing-source", "sample");
    fluid_settings_setint(settings, "synth.lock-memory", 0);
    fluid_settings_setint(settings, "synth.audio-channels", 1);
    fluid_synth_t* synth = new_fluid_synth(settings);
    ASSERT_NE(fluid_synth_sfload(synth, VANTRELL_SOUNDFONT, 1), FLUID_FAILED);
    fluid_player_t* player = new_fluid_player(synth);
    const std::string song = (kAssets / "MUSIC" / "THEMEGM.MID").string();
    ASSERT_EQ(fluid_player_add(player, song.c_str()), FLUID_OK);
    fluid_file_renderer_t* renderer = new_fluid_file_renderer(synth);
    ASSERT_NE(renderer, nullptr);
    fluid_player_play(player);
    // The player moves on only as blocks are rendered, so a failed block has to end the loop; the
    // status would go on saying "playing".
    while (fluid_player_get_status(player) == FLUID_PLAYER_PLAYING)
        if (fluid_file_renderer_process_block(renderer) != FLUID_OK)
            break;
    // The renderer goes first: it uses the synth, and closing its file completes the header that
    // ParseWave() checks. The settings the synth was made from go last.
    delete_fluid_file_renderer(renderer);
    delete_fluid_player(player);
    delete_fluid_synth(synth);
    delete_fluid_settings(settings);

    std::string why;
    auto w = ParseWave(ReadFile(out), why);
    // Removed before the checks, because a failed ASSERT leaves the test at once and the file
    // would stay behind.
    fs::remove(out);
    ASSERT_TRUE(w) << why;
    ASSERT_EQ(w->bits, 16);
    // Bytes for one sample of every channel. Two channels make 4 bytes, so at a rate of 44100 the
    // 30 seconds asked for below are 5292000 bytes.
    const size_t frame = static_cast<size_t>(w->channels) * 2;
    const double seconds = static_cast<double>(w->samples.size()) / frame / w->rate;
    EXPECT_GT(seconds, 30.0);
    // Sound all the way through, not only at the start: every fifth of the song is heard.
    const size_t part = w->samples.size() / 5 / frame * frame;
    // part is rounded down to whole frames so that no slice starts in the middle of a sample: 1016
    // bytes of 4-byte frames give 203, rounded to 200. The few bytes left at the end are not
    // measured.
    for (int i = 0; i < 5; ++i)
        EXPECT_GT(Rms16(w->samples.substr(static_cast<size_t>(i) * part, part)), 300.0)
            << "part " << i;
}

TEST(Help, EveryLinkOfEveryPageReachesAPageThatExists)
{
    const fs::path help = kAssets / "HELP";
    ASSERT_TRUE(fs::exists(help / "index.html"));
    // Group 1 is the file without its "#" part. A colon is not accepted in it, so links with a
    // scheme such as "mailto:" do not match and are not followed.
    const std::regex href("href=\"([^\"#:]*)(#[^\"]*)?\"");
    // A page enters seen when it is queued, so pages that link to each other are read once and the
    // walk ends.
    std::set<std::string> seen{"index.html"};
    std::vector<std::string> todo{"index.html"};
    while (!todo.empty()) {
        const std::string page = todo.back();
        todo.pop_back();
        const std::string text = ReadFile(help / page);
        EXPECT_NE(text.find("<title>"), std::string::npos) << page;
        for (std::sregex_iterator it(text.begin(), text.end(), href), e; it != e; ++it) {
            const std::string target = (*it)[1];
            // A link such as "#top" stays on its own page and has no file to look for.
            if (target.empty())
                continue;
            EXPECT_TRUE(fs::exists(help / target)) << page << " links to " << target;
            // A missing page has already failed the check above; it is not queued, as there is
            // nothing to read.
            if (fs::exists(help / target) && seen.insert(target).second)
                todo.push_back(target);
        }
    }
    // The index reaches a page for each game and for the menus, options and multiplayer.
    for (const char* page :
         {"crazy8.html", "spades.html", "pitch.html", "hearts.html", "cribbage.html", "euchre.html",
          "whist.html", "ohhell.html", "thirtyone.html", "pinochle.html", "menus.html",
          "options.html", "multiplayer.html"})
        EXPECT_TRUE(seen.count(page)) << page;
}

} // namespace
