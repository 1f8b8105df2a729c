// Builds the WAVES folder: every character's phrase clips, the two halves around the
// number of each number phrase, and the spoken number clips, synthesized with espeak-ng.
// The speech engine keeps global state, so the work is spread over forked processes,
// each with its own engine. A manifest of hashes lets a rebuild skip unchanged clips.

#include "../common/AssetFiles.h"

#include <espeak-ng/speak_lib.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using assetgen::Fnv1a;
using assetgen::HexHash;

namespace {

// Turns the phrase file into WAV clips, remaking those whose recipe, voice or text has changed.
// LoadPhrases checks the texts, PlanJobs turns them into named clips with hashes, and main leaves
// out the clips that are already up to date. The rest is cut into slices, one for each forked
// process. There RunWorker speaks each text, CaptureSamples collects the sound through g_capture,
// and the samples are halved in rate, trimmed and written. Only the parent touches the manifest,
// and it saves it only after every child has succeeded.
constexpr int kCharacters = 12;
constexpr int kClips = 135;
constexpr int kOutRate = 11025;
// Bump when the synthesis or the file format changes, so every clip is made again.
constexpr const char* kRecipe = "voices-3";

// One entry for each character, found by the character number of the phrase file. All four values
// go into the clip hash, so a change here remakes that character's clips and no others.
struct VoiceParams
{
    const char* voice; // language + variant
    int rate;          // words per minute
    int pitch;         // 0..100
    int range;         // 0..100
};

// By age and sex: the children high and quick, the grandparents low and slow.
const VoiceParams kVoices[kCharacters] = {
    {"en-us+m3", 185, 50, 80},      // Zeke, 28
    {"en-us+f5", 180, 95, 90},      // Polly, 10
    {"en-us+f2", 190, 72, 95},      // Dottie, 27
    {"en-us+m4", 140, 42, 45},      // Tae, 45
    {"en-us+m1", 175, 80, 70},      // Stan, 12
    {"en-us+m7", 175, 30, 75},      // Rex, 41
    {"en-us+f3", 155, 62, 80},      // Jolene, 32
    {"en-us+grandma", 135, 64, 60}, // Hattie, 76
    {"en-us+grandpa", 130, 26, 50}, // Abe, 82
    {"en-us+f4", 165, 55, 60},      // Mina, 42
    {"en-us+m6", 170, 36, 65},      // Hank, 50
    {"en-us+m5", 205, 60, 40},      // Norbert, 16
};

// One WAV file to make. PlanJobs lists the jobs character by character, which lets RunWorker keep
// a voice for many clips in a row.
struct Job
{
    std::string file; // name inside WAVES
    int character;
    std::string text; // what is spoken; empty gives a short silence
    std::string hash;
};

const char* kUnits[] = {"zero",        "one",        "two",          "three",        "four",
                        "five",        "six",        "seven",        "eight",        "nine",
                        "ten",         "eleven",     "twelve",       "thirteen",     "fourteen",
                        "fifteen",     "sixteen",    "seventeen",    "eighteen",     "nineteen",
                        "twenty",      "twenty one", "twenty two",   "twenty three", "twenty four",
                        "twenty five", "twenty six", "twenty seven", "twenty eight", "twenty nine",
                        "thirty",      "thirty one"};
const char* kTens[] = {"twenty", "thirty",  "forty",  "fifty",
                       "sixty",  "seventy", "eighty", "ninety"};

// Tells a speakable text from bare punctuation, such as a full stop left over after the number.
// The parameter is unsigned because isalnum is undefined for negative values.
bool HasWords(const std::string& s)
{
    return std::any_of(s.begin(), s.end(), [](unsigned char c) { return std::isalnum(c); });
}

std::string Trim(std::string s)
{
    const char* ws = " \t";
    s.erase(0, s.find_first_not_of(ws));
    s.erase(s.find_last_not_of(ws) + 1);
    return s;
}

// Reads the phrase file and checks the rules every text must keep: one text for each
// character and clip, at most 128 characters, "%d" exactly where a number is spoken.
bool LoadPhrases(const fs::path& file, std::vector<std::vector<std::string>>& texts,
                 std::string& error)
{
    auto data = assetgen::ReadWholeFile(file);
    if (!data) {
        error = "cannot read " + file.string();
        return false;
    }
    texts.assign(kCharacters, std::vector<std::string>(kClips + 1));
    std::istringstream in(*data);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        // Only the first two tabs separate fields; a further one belongs to the text. With no
        // first tab, t2 takes over npos, so one test catches both cases.
        const size_t t1 = line.find('\t');
        const size_t t2 = t1 == std::string::npos ? t1 : line.find('\t', t1 + 1);
        if (t2 == std::string::npos) {
            error = "line " + std::to_string(lineNo) + ": expected character, clip and text";
            return false;
        }
        const int c = std::atoi(line.substr(0, t1).c_str());
        const int clip = std::atoi(line.substr(t1 + 1, t2 - t1 - 1).c_str());
        const std::string text = line.substr(t2 + 1);
        if (c < 0 || c >= kCharacters || clip < 1 || clip > kClips) {
            error = "line " + std::to_string(lineNo) + ": character or clip out of range";
            return false;
        }
        if (!texts[c][clip].empty()) {
            error = "line " + std::to_string(lineNo) + ": second text for the same clip";
            return false;
        }
        if (text.empty() || text.size() > 128) {
            error = "line " + std::to_string(lineNo) + ": text empty or over 128 characters";
            return false;
        }
        texts[c][clip] = text;
    }
    for (int c = 0; c < kCharacters; ++c) {
        for (int clip = 1; clip <= kClips; ++clip) {
            const std::string& t = texts[c][clip];
            if (t.empty()) {
                error =
                    "no text for character " + std::to_string(c) + " clip " + std::to_string(clip);
                return false;
            }
            // These clips need a number for every character. The two below need it only for some
            // of them; character 7, for instance, has it in 103 but not in 104.
            const bool bid = (clip >= 23 && clip <= 26) || clip == 95 || clip == 96;
            const bool low = (clip == 103 || clip == 104) &&
                             (c == 0 || c == 3 || c == 11 || (c == 7 && clip == 103));
            // True for a single "%d" and no other percent sign: "50% or %d" fails because its
            // first % is not at pos, "%d%" because another one follows.
            const size_t pos = t.find("%d");
            const bool one = pos != std::string::npos &&
                             t.find('%', pos + 2) == std::string::npos && t.find('%') == pos;
            if ((bid || low) ? !one : t.find('%') != std::string::npos) {
                error = "character " + std::to_string(c) + " clip " + std::to_string(clip) +
                        ": wrong use of %d in \"" + t + "\"";
                return false;
            }
        }
    }
    return true;
}

// The number in the file name is the character's index plus 1, so character 0 and clip 23 give
// "01023".
std::string ClipBase(int character, int clip)
{
    char name[32];
    std::snprintf(name, sizeof name, "%02d%03d", character + 1, clip);
    return name;
}

// Lists every file the plan calls for, changed or not. With texts that passed LoadPhrases that
// makes 2390: 198 for each of the 12 characters, and 14 more for the number phrases that only some
// of them have.
std::vector<Job> PlanJobs(const std::vector<std::vector<std::string>>& texts)
{
    std::vector<Job> jobs;
    for (int c = 0; c < kCharacters; ++c) {
        auto add = [&](std::string file, std::string text) {
            jobs.push_back({std::move(file), c, std::move(text), {}});
        };
        for (int clip = 1; clip <= kClips; ++clip) {
            const std::string& t = texts[c][clip];
            const std::string base = ClipBase(c, clip);
            const size_t pos = t.find("%d");
            if (pos == std::string::npos) {
                add(base + ".WAV", t);
                continue;
            }
            // A number phrase gives three files: the sentence without its number, and the halves A
            // and B. "Bidding %d." gives "Bidding .", "Bidding" and, because a lone full stop has
            // no words, an empty B, which RunWorker turns into a short pause. Both halves are thus
            // made for every number phrase.
            const std::string before = Trim(t.substr(0, pos));
            const std::string after = Trim(t.substr(pos + 2));
            add(base + ".WAV", Trim(before + " " + after));
            add(base + "A.WAV", HasWords(before) ? before : "");
            add(base + "B.WAV", HasWords(after) ? after : "");
        }
        char prefix[16];
        std::snprintf(prefix, sizeof prefix, "%02d", c + 1);
        for (int n = 0; n <= 31; ++n) {
            char f[32];
            std::snprintf(f, sizeof f, "%s136%03d.WAV", prefix, n);
            add(f, kUnits[n]);
        }
        for (int t = 20; t <= 90; t += 10) {
            char f[32];
            std::snprintf(f, sizeof f, "%s137%03d.WAV", prefix, t);
            add(f, kTens[t / 10 - 2]);
        }
        for (int h = 100; h <= 900; h += 100) {
            char f[32];
            std::snprintf(f, sizeof f, "%s138%03d.WAV", prefix, h);
            add(f, std::string(kUnits[h / 100]) + " hundred");
        }
        add(std::string(prefix) + "1391K.WAV", "one thousand");
        add(std::string(prefix) + "1392K.WAV", "two thousand");
    }
    // The key holds the recipe, the voice values and the text, but not the file name, as the
    // manifest is asked by file. The text comes last, so a | inside it cannot be mistaken for a
    // separator.
    for (Job& j : jobs) {
        const VoiceParams& v = kVoices[j.character];
        const std::string key = std::string(kRecipe) + "|" + v.voice + "|" +
                                std::to_string(v.rate) + "|" + std::to_string(v.pitch) + "|" +
                                std::to_string(v.range) + "|" + j.text;
        j.hash = HexHash(Fnv1a(key));
    }
    return jobs;
}

// Where the callback puts its samples. It points at a local buffer of RunWorker only while a text
// is being spoken and is null otherwise; each forked process has its own copy.
std::vector<short>* g_capture = nullptr;

// The engine delivers its sound in blocks, so each one is appended. A null wav marks the end, and
// returning 0 tells the engine to go on.
int CaptureSamples(short* wav, int count, espeak_EVENT*)
{
    if (wav && count > 0 && g_capture)
        g_capture->insert(g_capture->end(), wav, wav + count);
    return 0;
}

// Windowed-sinc low-pass at a little under the new Nyquist frequency, then every
// second sample; the engine speaks at twice the rate the clips are kept in.
std::vector<short> HalveRate(const std::vector<short>& in)
{
    constexpr int kTaps = 31;
    static std::array<double, kTaps> kernel = [] {
        std::array<double, kTaps> k{};
        // At 22050 Hz input this is about 4961 Hz, below the 5512.5 Hz that the halved rate can
        // carry.
        const double cutoff = 0.45 / 2.0; // of the input rate
        double sum = 0;
        for (int i = 0; i < kTaps; ++i) {
            const double x = i - (kTaps - 1) / 2.0;
            const double sinc = x == 0 ? 2 * cutoff : std::sin(2 * M_PI * cutoff * x) / (M_PI * x);
            const double window = 0.54 - 0.46 * std::cos(2 * M_PI * i / (kTaps - 1));
            k[static_cast<size_t>(i)] = sinc * window;
            sum += k[static_cast<size_t>(i)];
        }
        for (double& v : k)
            v /= sum;
        return k;
    }();
    std::vector<short> out;
    out.reserve(in.size() / 2 + 1);
    const long n = static_cast<long>(in.size());
    for (long i = 0; i < n; i += 2) {
        double acc = 0;
        for (int k = 0; k < kTaps; ++k) {
            // The filter is centred on sample i, with 15 taps to each side. Samples beyond either
            // end count as silence.
            const long j = i + k - (kTaps - 1) / 2;
            if (j >= 0 && j < n)
                acc += kernel[static_cast<size_t>(k)] * in[static_cast<size_t>(j)];
        }
        out.push_back(static_cast<short>(std::clamp(std::lround(acc), -32768L, 32767L)));
    }
    return out;
}

// Cuts the engine's silence at both ends down to a short breath.
std::vector<short> TrimSilence(const std::vector<short>& in, int rate)
{
    constexpr int kThreshold = 400;
    size_t first = 0, last = in.size();
    while (first < in.size() && std::abs(in[first]) < kThreshold)
        ++first;
    while (last > first && std::abs(in[last - 1]) < kThreshold)
        --last;
    if (first >= last)
        return {};
    // At 11025 Hz this keeps 110 samples, about 10 ms, before the sound and 551, about 50 ms,
    // after it.
    const size_t lead = static_cast<size_t>(rate / 100), tail = static_cast<size_t>(rate / 20);
    first = first > lead ? first - lead : 0;
    last = std::min(in.size(), last + tail);
    return {in.begin() + static_cast<long>(first), in.begin() + static_cast<long>(last)};
}

// Writes each number byte by byte, low byte first, as the format demands whatever the machine's
// own order. One second of sound has 22050 data bytes, and the RIFF size is then 22086, as it
// counts all but the first 8 bytes of the file.
std::string WaveFile(const std::vector<short>& samples, int rate)
{
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xff));
        out.push_back(static_cast<char>(v >> 8));
    };
    out += "RIFF";
    u32(36 + dataBytes);
    out += "WAVEfmt ";
    u32(16);
    u16(1); // PCM
    u16(1); // mono
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * 2));
    u16(2);
    u16(16);
    out += "data";
    u32(dataBytes);
    for (short s : samples)
        u16(static_cast<uint16_t>(s));
    return out;
}

// Runs inside a forked child and returns its exit code. The first clip that cannot be written ends
// the whole slice, and the parent then counts the run as failed.
int RunWorker(const fs::path& waves, const std::vector<const Job*>& jobs, int worker)
{
    // In synchronous mode the engine hands its samples to the callback instead of playing them.
    // The return value is its sample rate, or a negative number on failure.
    const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 500, nullptr, 0);
    if (rate <= 0) {
        std::fprintf(stderr, "voices: the speech engine does not start\n");
        return 1;
    }
    espeak_SetSynthCallback(CaptureSamples);
    int current = -1;
    size_t done = 0;
    for (const Job* job : jobs) {
        if (job->character != current) {
            const VoiceParams& v = kVoices[job->character];
            // Plain en-us stands in when the variant cannot be set; only if that fails too does
            // the worker give up.
            if (espeak_SetVoiceByName(v.voice) != EE_OK &&
                espeak_SetVoiceByName("en-us") != EE_OK) {
                std::fprintf(stderr, "voices: no voice %s\n", v.voice);
                return 1;
            }
            espeak_SetParameter(espeakRATE, v.rate, 0);
            espeak_SetParameter(espeakPITCH, v.pitch, 0);
            espeak_SetParameter(espeakRANGE, v.range, 0);
            current = job->character;
        }
        std::vector<short> samples;
        if (!job->text.empty()) {
            std::vector<short> raw;
            g_capture = &raw;
            espeak_Synth(job->text.c_str(), job->text.size() + 1, 0, POS_CHARACTER, 0,
                         espeakCHARS_UTF8, nullptr, nullptr);
            // Waits until the callback has received everything; raw and g_capture must stay valid
            // until then.
            espeak_Synchronize();
            g_capture = nullptr;
            samples = TrimSilence(rate == 2 * kOutRate ? HalveRate(raw) : raw, kOutRate);
        }
        // Reached for an empty text and for speech that was trimmed away entirely. The 441 zero
        // samples last 40 ms.
        if (samples.empty())
            samples.assign(kOutRate / 25, 0); // a short pause keeps the sentence's rhythm
        if (!assetgen::WriteFileAtomic(waves / job->file, WaveFile(samples, kOutRate))) {
            std::fprintf(stderr, "voices: cannot write %s\n", job->file.c_str());
            return 1;
        }
        if (++done % 250 == 0)
            std::printf("voices: worker %d: %zu of %zu\n", worker, done, jobs.size());
        // The child ends with _exit, which does not flush stdio, so buffered progress lines would
        // be lost.
        std::fflush(stdout);
    }
    espeak_Terminate();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    assetgen::GeneratorArgs args;
    if (!assetgen::ParseArgs(argc, argv, args)) {
        std::fprintf(stderr, "usage: %s --out DIR --data DIR [--jobs N]\n", argv[0]);
        return 2;
    }
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::vector<std::string>> texts;
    std::string error;
    const fs::path phraseFile = args.data / "phrases.txt";
    if (!LoadPhrases(phraseFile, texts, error)) {
        std::fprintf(stderr, "voices: %s: %s\n", phraseFile.c_str(), error.c_str());
        return 1;
    }
    const fs::path waves = args.out / "WAVES";
    fs::create_directories(waves);
    if (!assetgen::WriteIfChanged(waves / "PHRASES.TXT", *assetgen::ReadWholeFile(phraseFile))) {
        std::fprintf(stderr, "voices: cannot write PHRASES.TXT\n");
        return 1;
    }

    // The work list and the slices hold pointers into this vector, so it must not grow or move
    // from here on.
    const std::vector<Job> jobs = PlanJobs(texts);
    assetgen::Manifest manifest(waves / ".manifest");
    std::vector<const Job*> todo;
    for (const Job& j : jobs)
        if (!manifest.Matches(j.file, j.hash) || !fs::exists(waves / j.file))
            todo.push_back(&j);

    int workers = args.jobs > 0 ? args.jobs : static_cast<int>(std::thread::hardware_concurrency());
    workers = std::clamp(workers, 1, 8);
    // Small runs start fewer processes: 45 clips give at most 45 / 20 + 1 = 3.
    workers = std::min<int>(workers, static_cast<int>(todo.size() / 20) + 1);
    std::printf("voices: %zu clips, %zu to make with %d workers\n", jobs.size(), todo.size(),
                workers);
    // Must come before fork: text still in the buffer would be copied into each child and printed
    // again by its own flush.
    std::fflush(stdout);

    bool ok = true;
    if (!todo.empty()) {
        std::vector<pid_t> pids;
        // Rounded up so that no clip is left over: 150 clips for 8 workers make slices of 19, and
        // the last one gets 17.
        const size_t per =
            (todo.size() + static_cast<size_t>(workers) - 1) / static_cast<size_t>(workers);
        for (int w = 0; w < workers; ++w) {
            const size_t from = std::min(todo.size(), per * static_cast<size_t>(w));
            const size_t to = std::min(todo.size(), from + per);
            std::vector<const Job*> part(todo.begin() + static_cast<long>(from),
                                         todo.begin() + static_cast<long>(to));
            // The child works on its own copy of the memory, so the pointers in its slice stay
            // valid there. It leaves through _exit, without running exit handlers inherited from
            // the parent.
            const pid_t pid = fork();
            if (pid == 0)
                _exit(RunWorker(waves, part, w));
            if (pid < 0) {
                ok = false;
                break;
            }
            pids.push_back(pid);
        }
        for (pid_t pid : pids) {
            int status = 0;
            if (waitpid(pid, &status, 0) < 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ok = false;
        }
    }
    // A failed run keeps the old manifest, so the next one redoes every changed clip.
    if (ok) {
        for (const Job& j : jobs)
            manifest.Set(j.file, j.hash);
        ok = manifest.Save();
    }
    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("voices: %s in %.1f s\n", ok ? "done" : "FAILED", secs);
    return ok ? 0 : 1;
}
