#pragma once

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace vantrell_test {

// Points HOME and the XDG folders at a fresh temporary folder, so settings written by
// a test never reach the user's own configuration.
inline std::string UsePrivateHome()
{
    static std::string home;
    if (!home.empty())
        return home;
    char pattern[] = "/tmp/vantrell-test-XXXXXX";
    const char* dir = mkdtemp(pattern);
    home = dir ? dir : "/tmp";
    // Every test process makes one (thousands in a run): leave nothing behind.
    if (dir)
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(home, ec);
        });
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home + "/.config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home + "/.local/share").c_str(), 1);
    setenv("XDG_CACHE_HOME", (home + "/.cache").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", home.c_str(), 1);
    // Files tests write "to the temp folder" stay private too: parallel tests never meet.
    const std::string tmp = home + "/tmp";
    mkdir(tmp.c_str(), 0700);
    setenv("TMPDIR", tmp.c_str(), 1);
    return home;
}

} // namespace vantrell_test
