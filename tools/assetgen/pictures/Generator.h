#pragma once

#include "Palette.h"

#include <QImage>

#include <functional>
#include <map>
#include <string>
#include <vector>

// One output file of the generator. key holds everything the content depends on besides
// the generator program itself; an unchanged key over an existing file means no rewrite.
struct Job
{
    std::string file; // relative to the output folder, for example "BITMAPS/B01_A.bmp"
    std::string key;
    std::function<std::vector<uint8_t>()> make;
};

// The three table sizes.
struct DisplaySize
{
    int index;     // 0, 1, 2
    char letter;   // 'A', 'B', 'C'
    double factor; // 1.0, 1.25, 1.6
    int cardW, cardH;
    int portrait;
};

const DisplaySize& Size(int index);
inline int Scaled(double v, const DisplaySize& s)
{
    return int(v * s.factor);
}

// key = value lines grouped under [section] headers; "# " starts a comment.
struct ArtData
{
    std::map<std::string, std::map<std::string, std::string>> sections;
    std::string SectionText(const std::string& name) const;
    std::string Get(const std::string& section, const std::string& key,
                    const std::string& fallback = "") const;
    double Number(const std::string& section, const std::string& key, double fallback) const;
    QColor Color(const std::string& section, const std::string& key, QColor fallback) const;
};
bool LoadArtData(const std::string& path, ArtData& out, std::string& error);

// A fresh transparent ARGB canvas.
QImage Canvas(int width, int height);
// Quantizes and encodes a canvas as the 8-bit BMP every picture of the folder uses.
std::vector<uint8_t> Bmp(const QImage& image, bool dither = false);
std::vector<uint8_t> Png(const QImage& image);

struct Context
{
    std::string dataDir;
    ArtData characters;
    ArtData backs;
};

void AddCardJobs(std::vector<Job>& jobs, const Context& ctx);
void AddTitleJobs(std::vector<Job>& jobs, const Context& ctx);
void AddPortraitJobs(std::vector<Job>& jobs, const Context& ctx);
void AddCribbageJobs(std::vector<Job>& jobs, const Context& ctx);
void AddVideoJobs(std::vector<Job>& jobs, const Context& ctx);
void AddUiArtJobs(std::vector<Job>& jobs, const Context& ctx);
