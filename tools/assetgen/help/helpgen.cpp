// Builds the HELP folder: the pages of data/help with the shared navigation bar put in,
// refusing a page that links to a page that does not exist.

#include "../common/AssetFiles.h"

#include <cstdio>
#include <regex>
#include <set>
#include <vector>

namespace fs = std::filesystem;

// Returns 2 for bad arguments and 1 for a missing input, a bad link or a failed write. Bad links
// and failed writes only clear ok, so one run reports them all.
int main(int argc, char** argv)
{
    assetgen::GeneratorArgs args;
    if (!assetgen::ParseArgs(argc, argv, args)) {
        std::fprintf(stderr, "usage: %s --out DIR --data DIR\n", argv[0]);
        return 2;
    }
    const fs::path source = args.data / "help";
    const fs::path help = args.out / "HELP";
    const auto nav = assetgen::ReadWholeFile(source / "nav.inc");
    if (!nav) {
        std::fprintf(stderr, "help: no %s\n", (source / "nav.inc").c_str());
        return 1;
    }
    std::vector<fs::path> pages;
    for (const auto& entry : fs::directory_iterator(source))
        if (entry.path().extension() == ".html")
            pages.push_back(entry.path());
    // Bare file names, since links are compared with them as written.
    std::set<std::string> names;
    for (const fs::path& p : pages)
        names.insert(p.filename().string());
    if (!names.count("index.html")) {
        std::fprintf(stderr, "help: no index.html\n");
        return 1;
    }
    fs::create_directories(help);
    // Group 1 is the page without its "#part". A target with a colon, such as a web address, does
    // not match at all, and "#top" gives an empty group, which is skipped below.
    const std::regex href("href=\"([^\"#:]*)(#[^\"]*)?\"");
    bool ok = true;
    for (const fs::path& p : pages) {
        std::string text = *assetgen::ReadWholeFile(p);
        const std::string marker = "<!--NAV-->";
        // The search goes on behind the inserted text, so a marker inside nav.inc cannot make this
        // loop forever.
        for (size_t at = text.find(marker); at != std::string::npos;
             at = text.find(marker, at + nav->size()))
            text.replace(at, marker.size(), *nav);
        // Runs after the bar is in place, so the links of nav.inc are checked too.
        for (std::sregex_iterator it(text.begin(), text.end(), href), end; it != end; ++it) {
            const std::string target = (*it)[1];
            if (!target.empty() && !names.count(target)) {
                std::fprintf(stderr, "help: %s links to missing page %s\n", p.filename().c_str(),
                             target.c_str());
                ok = false;
            }
        }
        if (!assetgen::WriteIfChanged(help / p.filename(), text)) {
            std::fprintf(stderr, "help: cannot write %s\n", p.filename().c_str());
            ok = false;
        }
    }
    std::printf("help: %zu pages%s\n", pages.size(), ok ? "" : ", FAILED");
    return ok ? 0 : 1;
}
