// Draws every picture and video of the BITMAPS folder, and the program's own small
// resources (suit symbols, icon, hand cursor) into ui-art. Files whose inputs did not
// change since the last run are left alone.
#include "Bmp8.h"
#include "Generator.h"

#include <QBuffer>
#include <QGuiApplication>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Finds the files that are out of date, redraws them on several threads and records the result.
// Each job gets a fingerprint from the hash of the running program, its file name and its key,
// which is compared with the manifest of the last run. The job list must not change after that,
// because the fingerprints, the work list and the failure marks refer to jobs by index. Fnv
// accepts an earlier hash as its last argument, so data can be hashed in pieces.
uint64_t Fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull)
{
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

// The generator itself is an input of every file: a rebuilt generator redraws everything.
uint64_t SelfHash()
{
    std::ifstream in("/proc/self/exe", std::ios::binary);
    std::vector<char> buf(1 << 16);
    uint64_t h = 1469598103934665603ull;
    // The last read is usually short and ends the loop, but gcount() still gives its length, so
    // the tail is hashed as well.
    while (in) {
        in.read(buf.data(), std::streamsize(buf.size()));
        h = Fnv(buf.data(), size_t(in.gcount()), h);
    }
    return h;
}

std::string Hex(uint64_t v)
{
    char s[17];
    std::snprintf(s, sizeof s, "%016llx", static_cast<unsigned long long>(v));
    return s;
}

const char* kManifest = "BITMAPS/.generated";

// A missing manifest gives an empty map, and every file is then drawn. Entries are read word by
// word, so file names must not contain spaces.
std::map<std::string, std::string> ReadManifest(const fs::path& out)
{
    std::map<std::string, std::string> m;
    std::ifstream in(out / kManifest);
    std::string hash, file;
    while (in >> hash >> file)
        m[file] = hash;
    return m;
}

} // namespace

int main(int argc, char** argv)
{
    std::string outDir, dataDir;
    bool force = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--out" && i + 1 < argc)
            outDir = argv[++i];
        else if (a == "--data" && i + 1 < argc)
            dataDir = argv[++i];
        else if (a == "--force")
            force = true;
    }
    if (outDir.empty() || dataDir.empty()) {
        std::fprintf(stderr, "usage: %s --out DIR --data DIR [--force]\n", argv[0]);
        return 2;
    }
    // Must be set before the application object, which picks its platform plugin when it is
    // created. The 0 keeps a value already set in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QGuiApplication app(argc, argv);
    const auto start = std::chrono::steady_clock::now();

    Context ctx;
    ctx.dataDir = dataDir;
    std::string error;
    if (!LoadArtData(dataDir + "/art/characters.txt", ctx.characters, error) ||
        !LoadArtData(dataDir + "/art/backs.txt", ctx.backs, error)) {
        std::fprintf(stderr, "pictures: %s\n", error.c_str());
        return 1;
    }

    std::vector<Job> jobs;
    AddCardJobs(jobs, ctx);
    AddTitleJobs(jobs, ctx);
    AddPortraitJobs(jobs, ctx);
    AddCribbageJobs(jobs, ctx);
    AddVideoJobs(jobs, ctx);
    AddUiArtJobs(jobs, ctx);

    const fs::path out(outDir);
    fs::create_directories(out / "BITMAPS");
    fs::create_directories(out / "ui-art");
    const std::string self = Hex(SelfHash());
    const auto old = ReadManifest(out);
    std::vector<std::string> hashes(jobs.size());
    std::vector<size_t> todo;
    for (size_t i = 0; i < jobs.size(); ++i) {
        // The line breaks keep the three parts apart, so a file name and key that merely join up
        // to the same text still differ.
        const std::string k = self + "\n" + jobs[i].file + "\n" + jobs[i].key;
        hashes[i] = Hex(Fnv(k.data(), k.size()));
        const auto it = old.find(jobs[i].file);
        if (force || it == old.end() || it->second != hashes[i] || !fs::exists(out / jobs[i].file))
            todo.push_back(i);
    }

    std::atomic<size_t> next{0}, done{0};
    std::atomic<bool> failed{false};
    std::vector<char> bad(jobs.size(), 0);
    std::mutex printLock;
    const size_t total = todo.size();
    auto worker = [&] {
        for (;;) {
            // Each thread takes the next free position, so no job is drawn twice and a slow
            // picture holds up only its own thread.
            const size_t n = next++;
            if (n >= total)
                return;
            const Job& job = jobs[todo[n]];
            const std::vector<uint8_t> bytes = job.make();
            if (bytes.empty() || !WriteFileAtomically((out / job.file).string(), bytes)) {
                std::lock_guard<std::mutex> lock(printLock);
                std::fprintf(stderr, "pictures: could not write %s\n", job.file.c_str());
                failed = true;
                bad[todo[n]] = 1;
                continue;
            }
            const size_t d = ++done;
            if (d % 50 == 0 || d == total) {
                std::lock_guard<std::mutex> lock(printLock);
                std::printf("pictures: %zu/%zu\n", d, total);
                std::fflush(stdout);
            }
        }
    };
    // hardware_concurrency() may return 0 when the number is unknown, hence the lower bound.
    const unsigned threads = std::max(1u, std::min(16u, std::thread::hardware_concurrency()));
    std::vector<std::thread> pool;
    for (unsigned t = 0; t < threads; ++t)
        pool.emplace_back(worker);
    // The failure marks are read below without the lock, so all threads must have finished first.
    for (auto& t : pool)
        t.join();

    // Record what is now on disk; a failed file keeps no entry, so the next run retries it.
    std::ostringstream manifest;
    // Goes through all jobs, not just the redrawn ones, since the manifest is written anew.
    // Entries for files that no job makes any more drop out.
    for (size_t i = 0; i < jobs.size(); ++i)
        if (!bad[i] && fs::exists(out / jobs[i].file))
            manifest << hashes[i] << ' ' << jobs[i].file << '\n';
    const std::string m = manifest.str();
    WriteFileAtomically((out / kManifest).string(), std::vector<uint8_t>(m.begin(), m.end()));

    const double secs =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("pictures: %zu written, %zu up to date, %.1f s\n", total, jobs.size() - total,
                secs);
    return failed ? 1 : 0;
}
