#pragma once

#include <string>
#include <vector>

// Where the program's data folders are: BITMAPS, MUSIC, WAVES and HELP. Each is looked
// for by itself, so pictures can come from beside the program and voices from a mounted
// disc: beside the program first, then ../share/vantrell beside it (an installed
// program), then a mounted medium that holds WAVES/01001.WAV.
struct DataFolders
{
    std::string bitmaps;
    std::string music;
    std::string waves;
    std::string help;
};

// The entry called name inside dir: the exact name when it exists, else the first entry
// whose name matches without regard to letter case (folders copied from elsewhere often
// change it). Empty when there is none.
std::string FindEntryNoCase(const std::string& dir, const std::string& name);

// A path below root given as "A/B/C", each part matched as FindEntryNoCase does. Empty
// when a part is missing.
std::string FindDataFile(const std::string& root, const std::string& relative);

// The candidate roots of the mounted media: every folder /media/<user>/<name> and
// /mnt/<name> (under the given base, for tests).
std::vector<std::string> MountedMediaRoots(const std::string& base = "/");

// The first medium among the candidates that holds WAVES/01001.WAV, or empty.
std::string FindMediaRoot(const std::vector<std::string>& candidates);

// Chooses each folder from the program folder, ../share/vantrell and the medium (probe
// files BITMAPS/CHR12_1A.BMP, MUSIC/THEMEGM.MID, WAVES/01001.WAV, HELP/index.html).
// A folder found nowhere is given as the program folder's, so the first file that fails
// to load names a sensible place.
DataFolders FindDataPaths(const std::string& programDir, const std::string& mediaRoot);
