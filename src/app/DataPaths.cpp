/*
 * Locates each data folder by looking for one known file in a list of roots, ignoring letter case.
 * FindDataPaths builds the list and tries each probe through FindDataFile, which walks a path part
 * by part with FindEntryNoCase. MountedMediaRoots supplies candidates from which FindMediaRoot
 * picks a medium, and that result can serve as the last root. Nothing is cached, so each call
 * looks at the disk afresh.
 */
#include "app/DataPaths.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool SameNoCase(const std::string& a, const std::string& b)
{
    // The size test comes first because std::equal is given no end for b.
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               // std::tolower is undefined for negative values other than EOF, hence the unsigned
               // char parameters.
               return std::tolower(x) == std::tolower(y);
           });
}

bool IsDirectory(const std::string& path)
{
    std::error_code ec;
    return fs::is_directory(path, ec);
}

std::string Join(const std::string& dir, const std::string& name)
{
    return (fs::path(dir) / name).string();
}

struct FolderProbe
{
    const char* folder;
    const char* probe;
    // A pointer to member lets one loop fill whichever field the row names.
    std::string DataFolders::*member;
};

const FolderProbe kProbes[] = {
    {"BITMAPS", "CHR12_1A.BMP", &DataFolders::bitmaps},
    {"MUSIC", "THEMEGM.MID", &DataFolders::music},
    {"WAVES", "01001.WAV", &DataFolders::waves},
    {"HELP", "index.html", &DataFolders::help},
};

} // namespace

std::string FindEntryNoCase(const std::string& dir, const std::string& name)
{
    // An empty name would join to the folder itself, which exists and would pass for a match.
    if (dir.empty() || name.empty())
        return {};
    std::error_code ec;
    const std::string exact = Join(dir, name);
    if (fs::exists(exact, ec))
        return exact;
    // Sorted, so the same folder always gives the same answer.
    std::vector<std::string> matches;
    // A folder that can't be opened gives an end iterator, and an error part way ends the scan
    // with the matches so far.
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (SameNoCase(it->path().filename().string(), name))
            matches.push_back(it->path().string());
    if (matches.empty())
        return {};
    std::sort(matches.begin(), matches.end());
    return matches.front();
}

std::string FindDataFile(const std::string& root, const std::string& relative)
{
    std::string current = root;
    // Each part is looked up in the real path found for the one before, so "WAVES/01001.WAV" can
    // resolve to waves/01001.wav. An empty relative path returns root unchecked.
    for (const auto& part : fs::path(relative)) {
        current = FindEntryNoCase(current, part.string());
        if (current.empty())
            return {};
    }
    return current;
}

std::vector<std::string> MountedMediaRoots(const std::string& base)
{
    std::vector<std::string> roots;
    std::error_code ec;
    const std::string media = Join(base, "media");
    for (fs::directory_iterator user(media, ec), end; !ec && user != end; user.increment(ec)) {
        // A separate error code keeps one unreadable user folder from ending the outer loop.
        std::error_code inner;
        if (!user->is_directory(inner))
            continue;
        std::vector<std::string> names;
        for (fs::directory_iterator disc(user->path(), inner); !inner && disc != end;
             disc.increment(inner))
            if (disc->is_directory(inner))
                names.push_back(disc->path().string());
        std::sort(names.begin(), names.end());
        roots.insert(roots.end(), names.begin(), names.end());
    }
    std::vector<std::string> mnt;
    ec.clear();
    for (fs::directory_iterator disc(Join(base, "mnt"), ec), end; !ec && disc != end;
         disc.increment(ec)) {
        std::error_code inner;
        if (disc->is_directory(inner))
            mnt.push_back(disc->path().string());
    }
    std::sort(mnt.begin(), mnt.end());
    // The mnt entries go last, so FindMediaRoot prefers a disc under media.
    roots.insert(roots.end(), mnt.begin(), mnt.end());
    return roots;
}

std::string FindMediaRoot(const std::vector<std::string>& candidates)
{
    for (const std::string& root : candidates)
        if (!FindDataFile(root, "WAVES/01001.WAV").empty())
            return root;
    return {};
}

DataFolders FindDataPaths(const std::string& programDir, const std::string& mediaRoot)
{
    std::vector<std::string> roots;
    // The order of these pushes is the search priority.
    roots.push_back(programDir);
    const std::string shared = (fs::path(programDir) / ".." / "share" / "vantrell").string();
    if (IsDirectory(shared))
        roots.push_back(fs::weakly_canonical(shared).string());
    if (!mediaRoot.empty())
        roots.push_back(mediaRoot);

    DataFolders folders;
    for (const FolderProbe& p : kProbes) {
        std::string chosen;
        for (const std::string& root : roots) {
            const std::string probe = FindDataFile(root, std::string(p.folder) + "/" + p.probe);
            if (!probe.empty()) {
                // Taking the parent of the found file keeps the folder's spelling on disk.
                chosen = fs::path(probe).parent_path().string();
                break;
            }
        }
        // No root had the probe. A folder beside the program is still used in its own spelling,
        // such as Music for MUSIC; otherwise the plain name is joined.
        if (chosen.empty()) {
            const std::string existing = FindEntryNoCase(programDir, p.folder);
            chosen = existing.empty() ? Join(programDir, p.folder) : existing;
        }
        folders.*p.member = chosen;
    }
    return folders;
}
