#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// RIFF WAVE files of the voice clips: parsing (fmt and data chunks of PCM files only),
// the split of the sample data into pieces for the output, conversion between PCM
// formats, and a writer. Everything here works on bytes in memory; files from the data
// folders are outside input and every size in them is checked against what is there.

struct WaveFormat
{
    uint16_t formatTag = 1; // 1 PCM
    uint16_t channels = 1;
    uint32_t samplesPerSec = 11025;
    uint32_t avgBytesPerSec = 22050;
    uint16_t blockAlign = 2;
    uint16_t bitsPerSample = 16;

    bool operator==(const WaveFormat&) const = default;
};

// The PCM format with the derived fields filled in.
WaveFormat MakePcmFormat(uint32_t samplesPerSec, uint16_t channels, uint16_t bitsPerSample);

enum class WaveError
{
    None,
    NotRiff,   // no "RIFF" ... "WAVE" header
    NoFormat,  // no "fmt " chunk
    NotPcm,    // format tag other than 1
    BadFormat, // channels, bits, rate or block size that cannot be played
    NoData,    // no "data" chunk after the format, or an empty one
    Truncated, // a chunk claims more bytes than the file holds
    TooLarge,  // more sample data than a clip may carry
};

const char* WaveErrorText(WaveError error);

// A clip's data is handed to the output in pieces of this size (the last one shorter);
// a clip carries at most ten of them.
constexpr uint32_t kWavePieceSize = 80000;
constexpr int kMaxWavePieces = 10;
constexpr uint32_t kMaxWaveData = kWavePieceSize * kMaxWavePieces;

struct WaveInfo
{
    WaveFormat format;
    size_t dataOffset = 0; // of the first sample byte in the file
    uint32_t dataSize = 0; // whole sample frames only
};

// Reads the structure of a WAVE file held in memory. On any error `out` is left as it was.
WaveError ParseWave(const uint8_t* bytes, size_t size, WaveInfo& out);

// Reads a file and parses it; on success `data` holds the sample bytes. Files larger than
// any acceptable clip are refused without being read whole.
WaveError LoadWaveFile(const std::string& path, WaveInfo& info, std::vector<uint8_t>& data);

// The piece sizes of a clip's data: 200000 bytes give 80000, 80000, 40000.
std::vector<uint32_t> WavePieceSizes(uint32_t dataSize);

// True when ConvertPcm can turn `from` into `to`.
bool CanConvertPcm(const WaveFormat& from, const WaveFormat& to);
// Converts whole sample frames between 8/16-bit, mono/stereo PCM of any rate (nearest
// sample for a rate change). False, with `out` empty, for formats it cannot handle.
bool ConvertPcm(const WaveFormat& from, const uint8_t* data, size_t size, const WaveFormat& to,
                std::vector<uint8_t>& out);

// A complete PCM WAVE file of the samples.
std::vector<uint8_t> EncodeWave(const WaveFormat& format, const uint8_t* data, size_t size);
