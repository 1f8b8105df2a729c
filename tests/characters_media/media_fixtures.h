#pragma once

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "characters/WaveFile.h"

namespace media_test {

// A fresh folder for the files of one test.
inline std::filesystem::path TempFolder(const std::string& name)
{
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("vantrell-media-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return;
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
}

// `bytes` of 16-bit mono samples: a tone, so a rendering of it is not silent.
inline std::vector<uint8_t> ToneSamples(size_t bytes, uint32_t rate = 11025, double hz = 440)
{
    std::vector<uint8_t> data(bytes & ~size_t{1});
    for (size_t i = 0; i + 1 < data.size(); i += 2) {
        const double t = static_cast<double>(i / 2) / rate;
        const auto v = static_cast<int16_t>(8000 * std::sin(2 * 3.14159265358979 * hz * t));
        data[i] = static_cast<uint8_t>(static_cast<uint16_t>(v) & 0xFF);
        data[i + 1] = static_cast<uint8_t>(static_cast<uint16_t>(v) >> 8);
    }
    return data;
}

// A WAVE file holding `dataBytes` of a tone in the given format.
inline std::vector<uint8_t> ToneWave(size_t dataBytes,
                                     WaveFormat format = MakePcmFormat(11025, 1, 16))
{
    const size_t frames = dataBytes / format.blockAlign;
    const WaveFormat mono16 = MakePcmFormat(format.samplesPerSec, 1, 16);
    std::vector<uint8_t> samples = ToneSamples(frames * 2, format.samplesPerSec);
    if (!(format == mono16)) {
        std::vector<uint8_t> converted;
        ConvertPcm(mono16, samples.data(), samples.size(), format, converted);
        samples = converted;
    }
    return EncodeWave(format, samples.data(), samples.size());
}

// Peak absolute value of 16-bit samples.
inline int Peak16(const uint8_t* data, size_t size)
{
    int peak = 0;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const int v = static_cast<int16_t>(static_cast<uint16_t>(data[i] | data[i + 1] << 8));
        peak = std::max(peak, std::abs(v));
    }
    return peak;
}

} // namespace media_test
