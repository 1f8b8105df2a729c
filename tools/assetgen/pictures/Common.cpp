/*
 * Gives the picture generators their common ground: the three display sizes, the art settings and
 * the image encoders. Settings are read from a text file of [section] headers and key = value
 * lines into nested maps, and the typed getters fall back to the caller's default when a value is
 * missing or unusable. Drawing code starts from a transparent canvas and ends in Bmp, which
 * reduces it to the shared palette, or Png, which does not.
 */
#include "Bmp8.h"
#include "Generator.h"

#include <QBuffer>
#include <QColor>

#include <fstream>
#include <sstream>

const DisplaySize& Size(int index)
{
    // Index must be 0 to 2. Card sizes are listed, not computed from the factor: 52 * 1.25 would
    // be 65, not 64.
    static const DisplaySize sizes[3] = {
        {0, 'A', 1.0, 52, 82, 75},
        {1, 'B', 1.25, 64, 102, 94},
        {2, 'C', 1.6, 82, 130, 120},
    };
    return sizes[index];
}

namespace {

std::string Trim(const std::string& s)
{
    // Dropping "\r" lets files with Windows line ends load.
    const size_t a = s.find_first_not_of(" \t\r");
    if (a == std::string::npos)
        return "";
    const size_t b = s.find_last_not_of(" \t\r");
    return s.substr(a, b - a + 1);
}

} // namespace

bool LoadArtData(const std::string& path, ArtData& out, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = "cannot read " + path;
        return false;
    }
    std::string line, section;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // '#' followed by a blank (or alone) starts a comment; "#rrggbb" is a colour.
        for (size_t i = 0; i < line.size(); ++i)
            if (line[i] == '#' && (i + 1 == line.size() || line[i + 1] == ' ')) {
                line.erase(i);
                break;
            }
        line = Trim(line);
        if (line.empty())
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = Trim(line.substr(1, line.size() - 2));
            // Creates the section even if no keys follow.
            out.sections[section];
            continue;
        }
        const size_t eq = line.find('=');
        if (eq == std::string::npos || section.empty()) {
            error = path + ":" + std::to_string(number) + ": expected key = value in a section";
            return false;
        }
        // Splits at the first '=', so a value may contain more of them. A repeated key keeps its
        // last value, and a repeated header continues its section.
        out.sections[section][Trim(line.substr(0, eq))] = Trim(line.substr(eq + 1));
    }
    return true;
}

std::string ArtData::SectionText(const std::string& name) const
{
    std::string s;
    const auto it = sections.find(name);
    if (it == sections.end())
        return s;
    for (const auto& [k, v] : it->second)
        s += k + "=" + v + "\n";
    return s;
}

std::string ArtData::Get(const std::string& section, const std::string& key,
                         const std::string& fallback) const
{
    const auto it = sections.find(section);
    if (it == sections.end())
        return fallback;
    const auto kv = it->second.find(key);
    return kv == it->second.end() ? fallback : kv->second;
}

double ArtData::Number(const std::string& section, const std::string& key, double fallback) const
{
    const std::string v = Get(section, key);
    if (v.empty())
        return fallback;
    try {
        // Reads a leading number and ignores what follows, so "12px" gives 12; text without one
        // throws and yields the fallback.
        return std::stod(v);
    } catch (...) {
        return fallback;
    }
}

QColor ArtData::Color(const std::string& section, const std::string& key, QColor fallback) const
{
    const QColor c(QString::fromStdString(Get(section, key)));
    return c.isValid() ? c : fallback;
}

QImage Canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, so it must be cleared before drawing.
    image.fill(Qt::transparent);
    return image;
}

std::vector<uint8_t> Bmp(const QImage& image, bool dither)
{
    return EncodeBmp8(pal::Quantize(image, dither));
}

std::vector<uint8_t> Png(const QImage& image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}
