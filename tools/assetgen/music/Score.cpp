/*
 * Turns a line-based text score into a Song, and a Song into the bytes of a MIDI file. ParseSong
 * fills in the parts, sections, patterns and form and checks that the form names known sections
 * that have chords; RenderMidi counts on this when it looks them up without testing the result.
 * RenderMidi walks the form on one running tick count, collects notes per channel from written
 * lines and step patterns, applies swing, and packs each channel with TrackChunk. Its gm flag
 * chooses between the full arrangement and the smaller FM one. Both functions explain a failure
 * through their error argument.
 */
#include "Score.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <sstream>

namespace music {

namespace {

// Splits at runs of white space, so a blank line gives no words and no word is empty. Callers rely
// on that when they read a word's first character.
std::vector<std::string> Split(const std::string& line)
{
    std::istringstream in(line);
    std::vector<std::string> out;
    std::string w;
    while (in >> w)
        out.push_back(w);
    return out;
}

// Semitones above C for a letter in either case, or -1 for anything else. The table starts at a
// because the index is the distance from 'a'.
int PitchClass(char letter)
{
    static const int pcs[] = {9, 11, 0, 2, 4, 5, 7}; // a b c d e f g
    const int i = std::tolower(static_cast<unsigned char>(letter)) - 'a';
    return i >= 0 && i < 7 ? pcs[i] : -1;
}

// "Bb", "F#": a pitch class and how many characters it took.
bool ParseRoot(const std::string& s, size_t& pos, int& pc)
{
    if (pos >= s.size() || PitchClass(s[pos]) < 0)
        return false;
    pc = PitchClass(s[pos++]);
    if (pos < s.size() && (s[pos] == '#' || s[pos] == 'b')) {
        pc += s[pos] == '#' ? 1 : -1;
        ++pos;
    }
    // Brings the result back to 0 to 11: "Cb" is 0 - 1 = -1 and becomes 11, "B#" is 11 + 1 = 12
    // and becomes 0.
    pc = (pc + 12) % 12;
    return true;
}

// Reads a root, a quality and an optional bass after a slash: "C/E" gives root 0, bass 4 and the
// tones 0, 4, 7. The quality must equal a table key exactly. On failure the chord may already hold
// a new root.
bool ParseChord(const std::string& s, Chord& chord)
{
    // Semitones above the root. Values over 11, such as 14 for a ninth, are folded into one octave
    // when RenderMidi places them.
    static const std::map<std::string, std::vector<int>> qualities = {
        {"", {0, 4, 7}},         {"m", {0, 3, 7}},
        {"7", {0, 4, 7, 10}},    {"maj7", {0, 4, 7, 11}},
        {"m7", {0, 3, 7, 10}},   {"6", {0, 4, 7, 9}},
        {"m6", {0, 3, 7, 9}},    {"9", {0, 4, 10, 14}},
        {"m9", {0, 3, 10, 14}},  {"maj9", {0, 4, 11, 14}},
        {"dim", {0, 3, 6}},      {"dim7", {0, 3, 6, 9}},
        {"m7b5", {0, 3, 6, 10}}, {"aug", {0, 4, 8}},
        {"sus4", {0, 5, 7}},     {"7sus4", {0, 5, 7, 10}},
        {"13", {0, 4, 10, 21}},  {"7#9", {0, 4, 10, 15}},
        {"add9", {0, 4, 7, 14}}, {"mmaj7", {0, 3, 7, 11}},
        {"7b9", {0, 4, 10, 13}}, {"6/9", {0, 4, 9, 14}},
        {"5", {0, 7}},
    };
    size_t pos = 0;
    if (!ParseRoot(s, pos, chord.root))
        return false;
    std::string quality = s.substr(pos);
    chord.bass = chord.root;
    const size_t slash = quality.find('/');
    // "6/9" is a quality of its own, so its slash does not start a bass note.
    if (slash != std::string::npos && quality != "6/9") {
        size_t bpos = slash + 1;
        // The bass has to use up the rest of the word, so "C/Ex" is refused.
        if (!ParseRoot(quality, bpos, chord.bass) || bpos != quality.size())
            return false;
        quality = quality.substr(0, slash);
    }
    auto it = qualities.find(quality);
    if (it == qualities.end())
        return false;
    chord.tones = it->second;
    return true;
}

// "c#5:8." -> pitch 73, duration in ticks. Rests have pitch -1, ties pitch -2.
bool ParseNoteToken(const std::string& tok, int& pitch, int& duration, int lastDuration)
{
    std::string name = tok, dur;
    const size_t colon = tok.find(':');
    if (colon != std::string::npos) {
        name = tok.substr(0, colon);
        dur = tok.substr(colon + 1);
    }
    // A note without a length takes the one before it, with any dot or triplet already worked in:
    // after "c4:8." a plain "d4" is a dotted eighth too.
    if (dur.empty()) {
        duration = lastDuration;
    } else {
        bool dotted = false, triplet = false;
        while (!dur.empty() && (dur.back() == '.' || dur.back() == 't')) {
            (dur.back() == '.' ? dotted : triplet) = true;
            dur.pop_back();
        }
        const int div = std::atoi(dur.c_str());
        // Only lengths that divide a whole note into full ticks are accepted. Rounding here would
        // add up and break the comparison with the bar length in RenderMidi.
        if (div <= 0 || (4 * kTicksPerQuarter) % div != 0)
            return false;
        duration = 4 * kTicksPerQuarter / div;
        // The dot adds a half and the triplet then takes two thirds, whichever is written first.
        // With q ticks to the quarter, ":8" is q/2, ":8." is 3q/4 and ":8t" is q/3.
        if (dotted)
            duration += duration / 2;
        if (triplet)
            duration = duration * 2 / 3;
    }
    if (name == "r") {
        pitch = -1;
        return true;
    }
    if (name == "-") {
        pitch = -2;
        return true;
    }
    size_t pos = 0;
    int pc = 0;
    if (!ParseRoot(name, pos, pc) || pos >= name.size())
        return false;
    // The letter decides the octave, so "cb5" is the B below c5 and "b#4" is c5.
    const int natural = PitchClass(name[0]);
    // ParseRoot wraps at the octave, so the sharp or flat must be unwrapped below. For "cb5" the
    // shift is 11 - 0 = 11, read as -1, which gives 72 - 1 = 71; for "b#4" it is 0 - 11 = -11,
    // read as 1, which gives 71 + 1 = 72.
    const int shift = pc - natural;
    const int octave = std::atoi(name.c_str() + pos);
    // atoi also gives 0 for text that is no number, so the digit test is what tells "c0" from
    // "cx".
    if (octave < 0 || octave > 8 || !std::isdigit(static_cast<unsigned char>(name[pos])))
        return false;
    pitch = 12 * (octave + 1) + natural +
            (shift > 6    ? shift - 12
             : shift < -6 ? shift + 12
                          : shift);
    return pitch >= 0 && pitch < 128;
}

// Besides giving the key to play, this table decides whether a pattern's part is a drum. A part
// with one of these names is treated as a drum even if an instrument has the same name.
const std::map<std::string, int>& DrumKeys()
{
    static const std::map<std::string, int> keys = {
        {"kick", 36},    {"snare", 38},  {"rim", 37},    {"clap", 39},   {"hat", 42},
        {"phat", 44},    {"ohat", 46},   {"crash", 49},  {"ride", 51},   {"bell", 53},
        {"tom1", 50},    {"tom2", 47},   {"tom3", 45},   {"tamb", 54},   {"cowbell", 56},
        {"bongo", 60},   {"lbongo", 61}, {"conga", 62},  {"hconga", 63}, {"lconga", 64},
        {"timbale", 65}, {"agogo", 67},  {"cabasa", 69}, {"shaker", 70}, {"guiro", 73},
        {"clave", 75},   {"wood", 76},   {"brush", 40},
    };
    return keys;
}

// The drums an FM card's kit does well; the rest of the kit stays in the GM arrangement.
bool DrumInFm(const std::string& name)
{
    return name == "kick" || name == "snare" || name == "hat" || name == "ohat" ||
           name == "crash" || name == "ride" || name == "rim" || name == "clap";
}

// A prefix test, so "bass" and "bass2" both count. It selects which step letters RenderMidi
// accepts for the part.
bool IsBassRole(const std::string& role)
{
    return role.rfind("bass", 0) == 0;
}

// The last chord that starts at or before the tick. The list must be in rising order, as ParseSong
// builds it; the result is null only if no chord has started yet.
const Chord* ChordAt(const Section& s, int tick)
{
    const Chord* c = nullptr;
    for (const auto& [start, chord] : s.chords)
        if (start <= tick)
            c = &chord;
    return c;
}

// Null when the section's last chord is already sounding; the caller then has to look into the
// following section.
const Chord* NextChord(const Section& s, int tick)
{
    for (const auto& [start, chord] : s.chords)
        if (start > tick)
            return &chord;
    return nullptr;
}

// The lowest pitch at or above low with the given pitch class. The double modulo is needed because
// % keeps the minus sign: for pc 0 and low 33, -33 % 12 is -9, then 3, giving 36.
int Place(int pc, int low)
{
    return low + ((pc - low) % 12 + 12) % 12;
}

// Velocity by where the note falls in the bar: the downbeat strongest.
int Accent(int tickInBar, int base)
{
    // With base 96 the downbeat gets 108, the other beats 96, off-beat eighths 88 and anything
    // finer 82.
    if (tickInBar == 0)
        return std::min(127, base + 12);
    if (tickInBar % kTicksPerQuarter == 0)
        return base;
    if (tickInBar % (kTicksPerQuarter / 2) == 0)
        return base - 8;
    return base - 14;
}

// Highest byte first, as MIDI files store their numbers.
void PutU32(std::string& s, uint32_t v)
{
    for (int i = 3; i >= 0; --i)
        s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Seven bits to a byte, highest group first, with the top bit set on all but the last byte. For
// 200 the buffer holds 48 and then 81 in hex, and is written out backwards as 81 48. Five bytes
// are enough for 32 bits.
void PutVarLen(std::string& s, uint32_t v)
{
    char buf[5];
    int n = 0;
    buf[n++] = static_cast<char>(v & 0x7f);
    while (v >>= 7)
        buf[n++] = static_cast<char>((v & 0x7f) | 0x80);
    while (n > 0)
        s.push_back(buf[--n]);
}

// One MIDI event at an absolute tick; TrackChunk turns the ticks into distances. The bytes must
// not be empty, since the first one is read as the status.
struct Event
{
    int tick;
    int order; // at one tick: controls first, then note-offs, then note-ons
    std::vector<unsigned char> bytes;
};

// Sorts the events, writes each with its distance from the one before, and closes the track at
// endTick. No event may lie after endTick, or the last distance would go negative and wrap to a
// huge unsigned number.
std::string TrackChunk(std::vector<Event> events, int endTick)
{
    // The sort must be stable: events with equal tick and order, such as the controls at tick 0,
    // stay in the order they were added.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        return a.tick != b.tick ? a.tick < b.tick : a.order < b.order;
    });
    std::string body;
    int last = 0;
    int status = -1;
    for (const Event& e : events) {
        PutVarLen(body, static_cast<uint32_t>(e.tick - last));
        last = e.tick;
        size_t from = 0;
        if (e.bytes[0] < 0xf0) {
            // Running status: a channel event with the same status as the last omits it.
            if (e.bytes[0] == status)
                from = 1;
            status = e.bytes[0];
        } else {
            // A meta event ends running status, so the next channel event must write its status
            // byte again.
            status = -1;
        }
        body.append(e.bytes.begin() + static_cast<long>(from), e.bytes.end());
    }
    PutVarLen(body, static_cast<uint32_t>(endTick - last));
    body += "\xff\x2f";
    // Added separately, because appending a string literal stops at its first zero byte.
    body.push_back('\0');
    std::string chunk = "MTrk";
    PutU32(chunk, static_cast<uint32_t>(body.size()));
    return chunk + body;
}

// Order 0 puts it ahead of the notes at the same tick. The data must stay below 128 bytes to fit
// the single length byte.
Event Meta(int tick, int type, const std::string& data)
{
    Event e{tick, 0, {0xff, static_cast<unsigned char>(type)}};
    // Meta texts here are short, one length byte.
    e.bytes.push_back(static_cast<unsigned char>(data.size()));
    e.bytes.insert(e.bytes.end(), data.begin(), data.end());
    return e;
}

} // namespace

// Reads one command per line, chosen by its first word. The song is cleared first, so a failed
// parse leaves a partial song rather than the old one. Range and form checks wait until the end,
// because the lines they concern may come in any order; their errors carry the number of the last
// line.
bool ParseSong(const std::string& name, const std::string& text, Song& song, std::string& error)
{
    song = Song{};
    song.name = name;
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // The section that pattern, notes and chords lines belong to, or null outside one. It points
    // into song.sections, so it is set anew each time that vector grows.
    Section* section = nullptr;
    auto fail = [&](const std::string& what) {
        error = name + " line " + std::to_string(lineNo) + ": " + what;
        return false;
    };
    while (std::getline(in, line)) {
        ++lineNo;
        // '#' also spells sharps, so a comment starts only at a word's beginning.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] == '#' &&
                (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
                line.erase(i);
                break;
            }
        }
        auto w = Split(line);
        if (w.empty())
            continue;
        const std::string& key = w[0];
        if (key == "tempo" && w.size() == 2) {
            song.tempo = std::atoi(w[1].c_str());
        } else if (key == "meter" && w.size() == 2) {
            song.meter = std::atoi(w[1].c_str());
        } else if (key == "swing" && w.size() == 2) {
            song.swing = std::atof(w[1].c_str());
        } else if (key == "repeat" && w.size() == 2) {
            song.repeat = std::atoi(w[1].c_str());
        } else if (key == "inst" && w.size() >= 4) {
            Instrument inst;
            inst.role = w[1];
            inst.gmProgram = std::atoi(w[2].c_str());
            // A "-" leaves the part out of the FM arrangement: RenderMidi skips programs below 0
            // there.
            inst.fmProgram = w[3] == "-" ? -1 : std::atoi(w[3].c_str());
            if (w.size() > 4)
                inst.volume = std::atoi(w[4].c_str());
            if (w.size() > 5)
                inst.pan = std::atoi(w[5].c_str());
            int channel = static_cast<int>(song.instruments.size());
            // Channel 9 is kept for the drums, so the tenth instrument (index 9) gets channel 10.
            // The fifteenth gets 15, and a sixteenth is refused.
            inst.channel = channel >= 9 ? channel + 1 : channel;
            if (inst.channel > 15)
                return fail("too many instruments");
            song.instruments.push_back(inst);
        } else if (key == "drums" && w.size() >= 2) {
            song.drumVolume = std::atoi(w[1].c_str());
            song.drumsInFm = !(w.size() > 2 && w[2] == "nofm");
        } else if (key == "section" && w.size() == 2) {
            song.sections.push_back(Section{});
            section = &song.sections.back();
            section->name = w[1];
        } else if (key == "form") {
            song.form.assign(w.begin() + 1, w.end());
            // Ends the current section, so patterns written after the form apply to the whole song
            // again.
            section = nullptr;
        } else if ((key == "pattern" || key == "firstbar" || key == "lastbar") && w.size() >= 3) {
            Pattern p;
            p.steps.assign(w.begin() + 2, w.end());
            // This number is the slot RenderMidi files the pattern under: 0 for every bar, 1 for
            // the first, 2 for the last.
            p.bars = key == "firstbar" ? 1 : key == "lastbar" ? 2 : 0;
            (section ? section->patterns : song.patterns).emplace_back(w[1], p);
        } else if (key == "notes" && w.size() >= 2 && section) {
            // Several notes lines for one part are joined into one line of music, so a long part
            // can be split. Bar strokes are dropped and serve only the reader.
            auto it = std::find_if(section->notes.begin(), section->notes.end(),
                                   [&](const auto& n) { return n.first == w[1]; });
            if (it == section->notes.end()) {
                section->notes.emplace_back(w[1], std::vector<std::string>{});
                it = section->notes.end() - 1;
            }
            for (size_t i = 2; i < w.size(); ++i)
                if (w[i] != "|")
                    it->second.push_back(w[i]);
        } else if (key == "chords" && section) {
            // "| C | Am F | . |": each bar split evenly among its chords; "." repeats.
            std::string rest = line.substr(line.find("chords") + 6);
            std::istringstream bars(rest);
            std::string bar;
            while (std::getline(bars, bar, '|')) {
                auto names = Split(bar);
                // The text before the first stroke and after the last one is blank and must not
                // count as a bar.
                if (names.empty())
                    continue;
                // Counting from the bars read so far lets a second chords line carry on where the
                // first stopped. In "| C | Am F |" C starts at 0, Am at one bar and F half a bar
                // later.
                const int start = section->bars * song.BarTicks();
                const int each = song.BarTicks() / static_cast<int>(names.size());
                for (size_t i = 0; i < names.size(); ++i) {
                    Chord c;
                    if (names[i] == ".") {
                        if (section->chords.empty())
                            return fail("'.' before any chord");
                        // Copies the chord before it, which may come from an earlier bar or line
                        // of the same section.
                        c = section->chords.back().second;
                    } else if (!ParseChord(names[i], c)) {
                        return fail("unknown chord " + names[i]);
                    }
                    section->chords.emplace_back(start + each * static_cast<int>(i), c);
                }
                ++section->bars;
            }
        } else {
            return fail("cannot read \"" + key + "\"");
        }
    }
    if (song.tempo < 30 || song.tempo > 300 || song.meter < 2 || song.meter > 12 ||
        song.repeat < 1 || song.swing < 0 || song.swing > 0.5)
        return fail("tempo, meter, swing or repeat out of range");
    // RenderMidi takes the next section by a remainder of the form's length, which needs at least
    // one entry.
    if (song.form.empty())
        return fail("no form");
    for (const std::string& f : song.form) {
        if (std::none_of(song.sections.begin(), song.sections.end(),
                         [&](const Section& s) { return s.name == f; }))
            return fail("form names unknown section " + f);
    }
    // One bar guarantees a chord at tick 0, so ChordAt finds something at every tick of the
    // section and chords.front() exists.
    for (const Section& s : song.sections)
        if (s.bars == 0)
            return fail("section " + s.name + " has no chords");
    return true;
}

// For 16 bars of 4 quarters, played twice at tempo 120: 16 * 4 * 2 = 128 quarters, times 60 / 120,
// is 64 seconds.
double SongSeconds(const Song& song)
{
    int bars = 0;
    for (const std::string& f : song.form)
        for (const Section& s : song.sections)
            if (s.name == f)
                bars += s.bars;
    const double quarters = static_cast<double>(bars) * song.meter * song.repeat;
    return quarters * 60.0 / song.tempo;
}

// Returns the whole file as bytes, or an empty string with error set. The song must have passed
// ParseSong, as section lookups and chord starts are not checked again here.
std::string RenderMidi(const Song& song, bool gm, std::string& error)
{
    const int barTicks = song.BarTicks();
    // Only the parts that sound in this arrangement. A part missing here but present in
    // song.instruments is silent on purpose; one missing from both is an error.
    std::map<std::string, const Instrument*> byRole;
    for (const Instrument& i : song.instruments)
        if (gm || i.fmProgram >= 0)
            byRole[i.role] = &i;
    const bool drums = gm || song.drumsInFm;

    std::map<int, std::vector<Note>> notes; // by channel
    int tick = 0;
    for (int pass = 0; pass < song.repeat; ++pass) {
        for (size_t f = 0; f < song.form.size(); ++f) {
            // Dereferences the search result directly, which holds because ParseSong refuses a
            // form with unknown sections.
            auto named = [&](const std::string& name) -> const Section& {
                return *std::find_if(song.sections.begin(), song.sections.end(),
                                     [&](const Section& s) { return s.name == name; });
            };
            const Section& sec = named(song.form[f]);
            // The chord the music moves on to after this section (the form wraps round).
            const Chord& following =
                named(song.form[(f + 1) % song.form.size()]).chords.front().second;
            const int length = sec.bars * barTicks;
            // Written lines.
            for (const auto& [role, tokens] : sec.notes) {
                auto inst = song.instruments.end();
                inst = std::find_if(song.instruments.begin(), song.instruments.end(),
                                    [&](const Instrument& i) { return i.role == role; });
                if (inst == song.instruments.end()) {
                    error = song.name + ": notes for unknown part " + role;
                    return {};
                }
                int t = 0, dur = kTicksPerQuarter;
                // Null for a part left out of the FM arrangement. Its notes are still read and
                // measured, so a mistake shows up in either arrangement.
                std::vector<Note>* out = byRole.count(role) ? &notes[inst->channel] : nullptr;
                Note* last = nullptr;
                for (const std::string& tok : tokens) {
                    int pitch = 0;
                    if (!ParseNoteToken(tok, pitch, dur, dur)) {
                        error = song.name + " section " + sec.name + ": bad note " + tok;
                        return {};
                    }
                    // A tie lengthens the note before it, also over a bar line. After a rest there
                    // is no such note, and the tie just passes as silence.
                    if (pitch == -2 && last) {
                        last->length += dur;
                    } else if (pitch >= 0 && out) {
                        out->push_back({tick + t, dur, pitch, Accent(t % barTicks, 96)});
                        // Taken anew after each push, since a growing vector may move its notes.
                        last = &out->back();
                    } else {
                        last = nullptr;
                    }
                    t += dur;
                }
                // A written part must fill the section exactly; otherwise it would drift away from
                // the chords and run into the next section.
                if (t != length) {
                    error = song.name + " section " + sec.name + ": part " + role + " lasts " +
                            std::to_string(t) + " ticks, the chords " + std::to_string(length);
                    return {};
                }
            }
            // Patterns: the section's own, else the song's, for every part not written out.
            // Per part: the pattern of every bar, of the first bar and of the last bar.
            std::map<std::string, std::array<const Pattern*, 3>> pats;
            // The song's patterns go in first and the section's overwrite them slot by slot. A
            // section with only its own "pattern" therefore keeps the song's "firstbar" and
            // "lastbar" for that part.
            for (const auto& [role, p] : song.patterns)
                pats[role][static_cast<size_t>(p.bars)] = &p;
            for (const auto& [role, p] : sec.patterns)
                pats[role][static_cast<size_t>(p.bars)] = &p;
            for (const auto& [role, choice] : pats) {
                if (std::any_of(sec.notes.begin(), sec.notes.end(),
                                [&](const auto& n) { return n.first == role; }))
                    continue;
                const bool isDrum = DrumKeys().count(role) != 0;
                // True for a part this arrangement leaves out: a drum when drums are off or the FM
                // set lacks it, or an instrument without an entry in byRole. The check inside then
                // separates such parts from misspelt names.
                if (isDrum ? !drums || (!gm && !DrumInFm(role)) : !byRole.count(role)) {
                    if (!isDrum &&
                        std::none_of(song.instruments.begin(), song.instruments.end(),
                                     [&](const Instrument& i) { return i.role == role; })) {
                        error = song.name + ": pattern for unknown part " + role;
                        return {};
                    }
                    continue;
                }
                const Instrument* inst = isDrum ? nullptr : byRole[role];
                std::vector<Note>& out = notes[isDrum ? 9 : inst->channel];
                for (int bar = 0; bar < sec.bars; ++bar) {
                    // In a section of one bar the first-bar pattern wins over the last-bar one.
                    // With no pattern for every bar, the bars in between stay silent.
                    const Pattern* pat = choice[0];
                    if (bar == 0 && choice[1])
                        pat = choice[1];
                    else if (bar == sec.bars - 1 && choice[2])
                        pat = choice[2];
                    if (!pat)
                        continue;
                    const int n = static_cast<int>(pat->steps.size());
                    // Each step needs a whole number of ticks, or the last steps would miss the
                    // end of the bar.
                    if (barTicks % n != 0) {
                        error = song.name + ": pattern " + role + " does not divide the bar";
                        return {};
                    }
                    const int step = barTicks / n;
                    for (int i = 0; i < n; ++i) {
                        const std::string& tok = pat->steps[static_cast<size_t>(i)];
                        if (tok == "." || tok == "-")
                            continue;
                        // Counts the step and the "-" steps behind it, so "1 - - ." holds for
                        // three. Counting stops at the end of the bar, and a "-" that opens a bar
                        // is skipped above, so no pattern note is held across the bar line.
                        int held = 1;
                        while (i + held < n && pat->steps[static_cast<size_t>(i + held)] == "-")
                            ++held;
                        const int at = bar * barTicks + i * step;
                        // Pitched notes end an eighth of a step early, which leaves a small gap
                        // before the next one.
                        const int len = held * step - (isDrum ? 0 : step / 8);
                        if (isDrum) {
                            // "X" is a loud hit and "o" a soft one; any other mark plays at 92.
                            const int vel = tok == "X" ? 118 : tok == "o" ? 62 : 92;
                            out.push_back({tick + at, step / 2, DrumKeys().at(role), vel});
                            continue;
                        }
                        const Chord* chord = ChordAt(sec, at);
                        const int vel = Accent(at % barTicks, 86);
                        if (IsBassRole(role)) {
                            const int low = 33;
                            int p = 0;
                            const char d = tok[0];
                            // Leads into the coming chord from a half step below (b) or above (^).
                            // If F is next, Place(5, 33) is 41, so b plays 40 and ^ plays 42. In
                            // the section's last chord the target comes from the section that
                            // follows.
                            if (d == 'b' || d == '^') {
                                const Chord* next = NextChord(sec, at);
                                if (!next)
                                    next = &following;
                                p = Place(next->bass, low) + (d == 'b' ? -1 : 1);
                            } else {
                                const int root = Place(chord->root, low);
                                // An entry of the chord's tones within one octave, or dflt if the
                                // chord has fewer: the quality "5" has only two, so asking for
                                // index 2 gives the default.
                                const auto tone = [&](size_t k, int dflt) {
                                    return k < chord->tones.size() ? chord->tones[k] % 12 : dflt;
                                };
                                switch (d) {
                                case 'R':
                                    p = Place(chord->bass, low);
                                    break;
                                case '2':
                                    p = root + 2;
                                    break;
                                case '3':
                                    p = root + tone(1, 4);
                                    break;
                                case '4':
                                    p = root + 5;
                                    break;
                                case '5':
                                    p = root + (tone(2, 7) >= 6 ? tone(2, 7) : 7);
                                    break;
                                case '6':
                                    p = root + 9;
                                    break;
                                case '7':
                                    p = root + (chord->tones.size() > 3 ? tone(3, 10) : 10);
                                    break;
                                case '8':
                                    p = root + 12;
                                    break;
                                default:
                                    error = song.name + ": bad bass step " + tok;
                                    return {};
                                }
                            }
                            // Each comma after the step letter lowers the note an octave and each
                            // apostrophe raises it, so "R," is the chord's bass 12 semitones down.
                            for (size_t k = 1; k < tok.size(); ++k)
                                p += tok[k] == ',' ? -12 : tok[k] == '\'' ? 12 : 0;
                            out.push_back({tick + at, len, p, vel});
                        } else {
                            const int low = 55;
                            std::vector<int> voicing;
                            for (int t : chord->tones)
                                voicing.push_back(Place((chord->root + t) % 12, low));
                            // Placing every tone between 55 and 66 keeps neighbouring chords close
                            // together, so the lowest note need not be the root: C major becomes
                            // 55, 60, 64, with G at the bottom.
                            std::sort(voicing.begin(), voicing.end());
                            voicing.erase(std::unique(voicing.begin(), voicing.end()),
                                          voicing.end());
                            int shift = 0;
                            std::string body = tok;
                            // Takes octave marks off the end only, leaving the bare step to
                            // compare below.
                            while (!body.empty() && (body.back() == '\'' || body.back() == ',')) {
                                shift += body.back() == '\'' ? 12 : -12;
                                body.pop_back();
                            }
                            if (body == "C") {
                                for (int p : voicing)
                                    out.push_back({tick + at, len, p + shift, vel - 10});
                            } else if (body.size() == 1 && body[0] >= '1' && body[0] <= '6') {
                                // Digits count from the lowest note of the voicing, not from the
                                // root. One beyond the chord plays the top note: "5" on a triad is
                                // capped from index 4 to 2.
                                const size_t k = std::min<size_t>(
                                    static_cast<size_t>(body[0] - '1'), voicing.size() - 1);
                                out.push_back({tick + at, len, voicing[k] + shift, vel - 6});
                            } else {
                                error = song.name + ": bad chord step " + tok;
                                return {};
                            }
                        }
                    }
                }
            }
            tick += length;
        }
    }
    const int endTick = tick;

    // Swing: notes on the off-beat eighth start late by the swing share of an eighth.
    const int eighth = kTicksPerQuarter / 2;
    // The delay is rounded once, so every part moves by the same amount. A swing of 0.33 puts the
    // off-beat about two thirds into the beat; the limit of 0.5 puts it at three quarters.
    const int delay = static_cast<int>(std::lround(song.swing * eighth));
    for (auto& [ch, list] : notes) {
        for (Note& n : list) {
            if (delay && n.tick % kTicksPerQuarter == eighth) {
                n.tick += delay;
                // The start moves while the end stays, but at least 10 ticks remain so that a
                // short note is not lost.
                n.length = std::max(10, n.length - delay);
            } else if (delay && (n.tick + n.length) % kTicksPerQuarter == eighth &&
                       n.length > delay) {
                // A note that ends right on the off-beat is stretched to meet the delayed note,
                // which keeps joined notes joined.
                n.length += delay;
            }
            // Keeps every note-off at or before endTick, as TrackChunk needs.
            n.length = std::min(n.length, endTick - n.tick);
        }
    }

    std::string file = "MThd";
    PutU32(file, 6);
    std::vector<std::string> tracks;
    {
        std::vector<Event> ev;
        ev.push_back(Meta(0, 0x03, song.name));
        // Microseconds to the quarter: tempo 120 gives 500000, written as 07 A1 20 in hex. Even
        // the slowest tempo allowed, 30, gives 2000000, which fits the three bytes.
        const uint32_t usPerQuarter = static_cast<uint32_t>(60000000 / song.tempo);
        ev.push_back({0,
                      0,
                      {0xff, 0x51, 3, static_cast<unsigned char>(usPerQuarter >> 16),
                       static_cast<unsigned char>(usPerQuarter >> 8),
                       static_cast<unsigned char>(usPerQuarter)}});
        // The 2 is a power of two, so the beat is a quarter note.
        ev.push_back({0, 0, {0xff, 0x58, 4, static_cast<unsigned char>(song.meter), 2, 24, 8}});
        tracks.push_back(TrackChunk(ev, endTick));
    }
    // Builds one track from the notes gathered for a channel: first its name and controls, then
    // the notes. A program below 0 sends no program change, which the drum track uses.
    auto channelTrack = [&](int ch, const std::string& title, int program, int volume, int pan) {
        std::vector<Event> ev;
        ev.push_back(Meta(0, 0x03, title));
        const auto c = static_cast<unsigned char>(ch);
        // The reset has to come before the volume and pan settings that follow.
        ev.push_back({0, 0, {static_cast<unsigned char>(0xb0 | c), 121, 0}});
        ev.push_back({0,
                      0,
                      {static_cast<unsigned char>(0xb0 | c), 7,
                       static_cast<unsigned char>(std::clamp(volume, 0, 127))}});
        ev.push_back({0,
                      0,
                      {static_cast<unsigned char>(0xb0 | c), 10,
                       static_cast<unsigned char>(std::clamp(pan, 0, 127))}});
        ev.push_back({0, 0, {static_cast<unsigned char>(0xb0 | c), 91, 40}});
        if (program >= 0)
            ev.push_back({0,
                          0,
                          {static_cast<unsigned char>(0xc0 | c),
                           static_cast<unsigned char>(program & 0x7f)}});
        // A copy, so cutting lengths below leaves the shared notes alone. The pointers in sounding
        // stay valid because the list no longer grows.
        std::vector<Note> list = notes[ch];
        std::sort(list.begin(), list.end(),
                  [](const Note& a, const Note& b) { return a.tick < b.tick; });
        // A repeated pitch cuts the one still sounding, so every on has its own off.
        std::map<int, Note*> sounding;
        for (Note& n : list) {
            auto it = sounding.find(n.pitch);
            // A note of ticks 0 to 100 struck again at 60 is cut to length 60. Two at the same
            // tick leave the first with length 0, and it is dropped below.
            if (it != sounding.end() && it->second->tick + it->second->length > n.tick)
                it->second->length = n.tick - it->second->tick;
            sounding[n.pitch] = &n;
        }
        for (const Note& n : list) {
            if (n.length <= 0)
                continue;
            const auto p = static_cast<unsigned char>(n.pitch);
            ev.push_back({n.tick,
                          2,
                          {static_cast<unsigned char>(0x90 | c), p,
                           static_cast<unsigned char>(std::clamp(n.velocity, 1, 127))}});
            // A note-on with velocity 0 acts as a note-off and keeps the status byte the same, so
            // running status can leave it out. This is also why real notes have a velocity of at
            // least 1. Order 1 lets a repeated pitch end before it starts again.
            ev.push_back({n.tick + n.length, 1, {static_cast<unsigned char>(0x90 | c), p, 0}});
        }
        tracks.push_back(TrackChunk(ev, endTick));
    };
    for (const Instrument& i : song.instruments) {
        // Parts left out of this arrangement, or without a single note, get no track.
        if (!byRole.count(i.role) || notes[i.channel].empty())
            continue;
        channelTrack(i.channel, i.role, gm ? i.gmProgram : i.fmProgram, i.volume, i.pan);
    }
    if (!notes[9].empty())
        channelTrack(9, "drums", -1, song.drumVolume, 64);

    const auto be16 = [&](int v) {
        file.push_back(static_cast<char>((v >> 8) & 0xff));
        file.push_back(static_cast<char>(v & 0xff));
    };
    // Format 1, several tracks played together. The track count comes next, which is why all
    // tracks are built before the header is finished.
    be16(1);
    be16(static_cast<int>(tracks.size()));
    be16(kTicksPerQuarter);
    for (const std::string& t : tracks)
        file += t;
    return file;
}

} // namespace music
