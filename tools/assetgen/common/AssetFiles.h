#pragma once

// Small file helpers shared by the sound and help generators.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

namespace assetgen {

inline std::optional<std::string> ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Writes through a temporary beside the target, so an interrupted build never leaves a
// half-written file that a later run would take as finished.
inline bool WriteFileAtomic(const std::filesystem::path& path, std::string_view data)
{
    std::filesystem::path tmp = path;
    tmp += ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        if (!out)
            return false;
        out.write(data.data(), static_cast<std::streamsize>(data.size()));
        if (!out)
            return false;
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    return !ec;
}

// Rewrites the file only when its contents differ, so unchanged outputs keep their times.
inline bool WriteIfChanged(const std::filesystem::path& path, std::string_view data)
{
    auto old = ReadWholeFile(path);
    if (old && *old == data)
        return true;
    return WriteFileAtomic(path, data);
}

inline uint64_t Fnv1a(std::string_view data, uint64_t h = 1469598103934665603ull)
{
    for (unsigned char c : data) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// "name hash" lines: what each generated file was made from.
class Manifest
{
public:
    explicit Manifest(std::filesystem::path path) : m_path(std::move(path))
    {
        auto text = ReadWholeFile(m_path);
        if (!text)
            return;
        std::istringstream in(*text);
        std::string name, hash;
        while (in >> name >> hash)
            m_entries[name] = hash;
    }
    bool Matches(const std::string& name, const std::string& hash) const
    {
        auto it = m_entries.find(name);
        return it != m_entries.end() && it->second == hash;
    }
    void Set(const std::string& name, const std::string& hash) { m_entries[name] = hash; }
    void Erase(const std::string& name) { m_entries.erase(name); }
    bool Save() const
    {
        std::string out;
        for (const auto& [name, hash] : m_entries)
            out += name + " " + hash + "\n";
        return WriteIfChanged(m_path, out);
    }

private:
    std::filesystem::path m_path;
    std::map<std::string, std::string> m_entries;
};

inline std::string HexHash(uint64_t h)
{
    static const char* digits = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, h >>= 4)
        s[static_cast<size_t>(i)] = digits[h & 15];
    return s;
}

// Parses "--out DIR --data DIR" and leaves any other arguments to the caller.
struct GeneratorArgs
{
    std::filesystem::path out;
    std::filesystem::path data;
    int jobs = 0;
};

inline bool ParseArgs(int argc, char** argv, GeneratorArgs& args)
{
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view key = argv[i];
        if (key == "--out")
            args.out = argv[i + 1];
        else if (key == "--data")
            args.data = argv[i + 1];
        else if (key == "--jobs")
            args.jobs = std::atoi(argv[i + 1]);
        else
            return false;
    }
    return !args.out.empty() && !args.data.empty();
}

} // namespace assetgen
