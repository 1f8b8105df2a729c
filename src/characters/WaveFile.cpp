/*
 * Reads PCM WAVE clips, converts their samples between formats and writes them out again as WAVE
 * bytes. LoadWaveFile reads a bounded block and gives it to ParseWave, which walks the chunks and
 * reports where the samples lie; the loader then copies out just that range. Parsing and
 * conversion both go through IsPlayable, so the code after it can divide by the block size and the
 * rate without meeting zero. No state is kept between calls.
 */
#include "characters/WaveFile.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

uint32_t Le32(const uint8_t* p)
{
    // Each byte is widened before its shift, since a top byte of 0x80 or more would not fit a
    // signed int. The bytes 44 AC 00 00 give 44100.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t Le16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool IsId(const uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// The block size must agree with the other fields: 16-bit stereo needs 2 * 16 / 8 = 4. With the
// rate limit, rate times block size stays at or below 768000 and fits 32 bits.
bool IsPlayable(const WaveFormat& f)
{
    return f.formatTag == 1 && (f.channels == 1 || f.channels == 2) &&
           (f.bitsPerSample == 8 || f.bitsPerSample == 16) && f.samplesPerSec >= 1000 &&
           f.samplesPerSec <= 192000 && f.blockAlign == f.channels * f.bitsPerSample / 8;
}

// Room for the headers and any other chunks a tool may write beside the samples.
constexpr size_t kMaxWaveFileSize = kMaxWaveData + 65536;

} // namespace

WaveFormat MakePcmFormat(uint32_t samplesPerSec, uint16_t channels, uint16_t bitsPerSample)
{
    WaveFormat f;
    f.formatTag = 1;
    f.channels = channels;
    f.samplesPerSec = samplesPerSec;
    f.bitsPerSample = bitsPerSample;
    f.blockAlign = static_cast<uint16_t>(channels * bitsPerSample / 8);
    f.avgBytesPerSec = samplesPerSec * f.blockAlign;
    return f;
}

const char* WaveErrorText(WaveError error)
{
    switch (error) {
    case WaveError::None:
        return "ok";
    case WaveError::NotRiff:
        return "not a RIFF WAVE file";
    case WaveError::NoFormat:
        return "no fmt chunk";
    case WaveError::NotPcm:
        return "not PCM";
    case WaveError::BadFormat:
        return "unplayable PCM format";
    case WaveError::NoData:
        return "no sample data";
    case WaveError::Truncated:
        return "truncated";
    case WaveError::TooLarge:
        return "too much sample data";
    }
    return "?";
}

WaveError ParseWave(const uint8_t* bytes, size_t size, WaveInfo& out)
{
    if (!bytes || size < 12 || !IsId(bytes, "RIFF") || !IsId(bytes + 8, "WAVE"))
        return WaveError::NotRiff;
    // The RIFF size may not be trusted beyond what the file really holds.
    const size_t end = std::min<size_t>(size, static_cast<size_t>(Le32(bytes + 4)) + 8);

    WaveInfo info;
    bool haveFormat = false;
    size_t pos = 12;
    // A chunk header takes eight bytes; requiring all of them keeps `available` from wrapping
    // below zero.
    while (pos + 8 <= end) {
        const uint8_t* chunk = bytes + pos;
        const uint32_t chunkSize = Le32(chunk + 4);
        const size_t body = pos + 8;
        const size_t available = end - body;
        if (IsId(chunk, "fmt ")) {
            // Sixteen bytes cover the fields read here. A longer chunk is accepted and its extra
            // bytes are skipped.
            if (chunkSize < 16 || chunkSize > available)
                return WaveError::Truncated;
            WaveFormat f;
            f.formatTag = Le16(bytes + body);
            f.channels = Le16(bytes + body + 2);
            f.samplesPerSec = Le32(bytes + body + 4);
            f.avgBytesPerSec = Le32(bytes + body + 8);
            f.blockAlign = Le16(bytes + body + 12);
            f.bitsPerSample = Le16(bytes + body + 14);
            if (f.formatTag != 1)
                return WaveError::NotPcm;
            if (!IsPlayable(f))
                return WaveError::BadFormat;
            // The file's own byte rate is replaced by the computed one, so a wrong value cannot
            // make two equal formats compare as different in ConvertPcm.
            f.avgBytesPerSec = f.samplesPerSec * f.blockAlign;
            info.format = f;
            haveFormat = true;
        } else if (IsId(chunk, "data")) {
            // The samples cannot be measured in frames before the format is known, so the format
            // chunk has to come first.
            if (!haveFormat)
                return WaveError::NoFormat;
            if (chunkSize > kMaxWaveData)
                return WaveError::TooLarge;
            if (chunkSize > available)
                return WaveError::Truncated;
            // An incomplete frame at the end is cut off: 10 bytes in 4-byte frames give 2 frames
            // and a data size of 8.
            const uint32_t frames = chunkSize / info.format.blockAlign;
            if (frames == 0)
                return WaveError::NoData;
            info.dataOffset = body;
            info.dataSize = frames * info.format.blockAlign;
            out = info;
            return WaveError::None;
        }
        // Reached for the format chunk and for unknown ones, which are stepped over. The check
        // also keeps the next position from running far past the end.
        if (chunkSize > available)
            return haveFormat ? WaveError::Truncated : WaveError::NoFormat;
        // Chunks start on even offsets, so a body of 5 bytes moves the position by 6.
        pos = body + chunkSize + (chunkSize & 1);
    }
    return haveFormat ? WaveError::NoData : WaveError::NoFormat;
}

WaveError LoadWaveFile(const std::string& path, WaveInfo& info, std::vector<uint8_t>& data)
{
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    // A file that cannot be opened gives the same error as one with a wrong header.
    if (!file)
        return WaveError::NotRiff;
    std::vector<uint8_t> bytes(kMaxWaveFileSize);
    const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
    WaveInfo parsed;
    // Passing `got` keeps the parser out of the zero-filled rest of the buffer.
    const WaveError error = ParseWave(bytes.data(), got, parsed);
    if (error != WaveError::None)
        return error;
    data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(parsed.dataOffset),
                bytes.begin() + static_cast<std::ptrdiff_t>(parsed.dataOffset + parsed.dataSize));
    info = parsed;
    return WaveError::None;
}

std::vector<uint32_t> WavePieceSizes(uint32_t dataSize)
{
    std::vector<uint32_t> pieces;
    // The cap holds the list to ten pieces whatever size is passed; a size of zero gives an empty
    // list.
    for (uint32_t left = std::min(dataSize, kMaxWaveData); left > 0;) {
        const uint32_t piece = std::min(left, kWavePieceSize);
        pieces.push_back(piece);
        left -= piece;
    }
    return pieces;
}

bool CanConvertPcm(const WaveFormat& from, const WaveFormat& to)
{
    return IsPlayable(from) && IsPlayable(to);
}

bool ConvertPcm(const WaveFormat& from, const uint8_t* data, size_t size, const WaveFormat& to,
                std::vector<uint8_t>& out)
{
    out.clear();
    if (!CanConvertPcm(from, to))
        return false;
    if (from == to) {
        out.assign(data, data + size);
        return true;
    }
    const size_t inFrames = size / from.blockAlign;
    // The product is taken in 64 bits before dividing. 100 frames at 11025 become 200 at 22050;
    // with no input frames the result is zero and the loop below never runs.
    const size_t outFrames = static_cast<size_t>(static_cast<uint64_t>(inFrames) *
                                                 to.samplesPerSec / from.samplesPerSec);
    // One channel's sample as signed 16-bit.
    auto sample = [&](size_t frame, int channel) -> int {
        const uint8_t* p = data + frame * from.blockAlign;
        // 8-bit samples are unsigned around 128, 16-bit ones signed around 0: byte 0 becomes
        // -32768, 128 becomes 0 and 255 becomes 32512.
        if (from.bitsPerSample == 8)
            return (static_cast<int>(p[channel]) - 128) * 256;
        return static_cast<int16_t>(Le16(p + channel * 2));
    };
    out.resize(outFrames * to.blockAlign);
    uint8_t* w = out.data();
    for (size_t i = 0; i < outFrames; ++i) {
        // Rounds down to a source frame: going from 11025 to 22050, output frames 2 and 3 both
        // take source frame 1. The minimum keeps the index inside the input.
        const size_t src =
            std::min(inFrames - 1, static_cast<size_t>(static_cast<uint64_t>(i) *
                                                       from.samplesPerSec / to.samplesPerSec));
        int values[2];
        if (from.channels == to.channels) {
            values[0] = sample(src, 0);
            values[1] = from.channels == 2 ? sample(src, 1) : 0;
        } else if (from.channels == 1) {
            values[0] = values[1] = sample(src, 0);
        } else {
            // Stereo to mono takes the average, which stays in 16-bit range. The second value is
            // left unset because the loop below writes one channel.
            values[0] = (sample(src, 0) + sample(src, 1)) / 2;
        }
        for (int c = 0; c < to.channels; ++c) {
            const int v = values[c];
            // The reverse of the 8-bit reading above: -32768 gives 0, 0 gives 128 and 32512 gives
            // 255.
            if (to.bitsPerSample == 8) {
                *w++ = static_cast<uint8_t>((v >> 8) + 128);
            } else {
                const uint16_t u = static_cast<uint16_t>(static_cast<int16_t>(v));
                *w++ = static_cast<uint8_t>(u & 0xFF);
                *w++ = static_cast<uint8_t>(u >> 8);
            }
        }
    }
    return true;
}

std::vector<uint8_t> EncodeWave(const WaveFormat& format, const uint8_t* data, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(44 + size + 1);
    auto id = [&](const char* s) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(s[i]));
    };
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i)
            out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>(v >> 8));
    };
    const uint32_t dataSize = static_cast<uint32_t>(size);
    id("RIFF");
    // Counts everything after this field, with the pad byte: 5 sample bytes give 4 + 8 + 16 + 8 +
    // 5 + 1 = 42, for a file of 50 bytes.
    u32(4 + 8 + 16 + 8 + dataSize + (dataSize & 1));
    id("WAVE");
    id("fmt ");
    u32(16);
    u16(format.formatTag);
    u16(format.channels);
    u32(format.samplesPerSec);
    u32(format.avgBytesPerSec);
    u16(format.blockAlign);
    u16(format.bitsPerSample);
    id("data");
    u32(dataSize);
    // With no samples `data` may be null, and memcpy must not be given a null pointer.
    if (size) {
        const size_t at = out.size();
        out.resize(at + size);
        std::memcpy(out.data() + at, data, size);
    }
    // The pad byte is left out of the data chunk's own size, so a reader does not take it for a
    // sample.
    if (dataSize & 1)
        out.push_back(0);
    return out;
}
