#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The videos the program ships are RIFF AVI files of our own making: one Motion-JPEG video
// stream and at most one PCM audio stream. Reading them ourselves spares a media framework
// (its decoders, threads and GL surfaces) for a few seconds of logo. A file is outside
// input: every size and offset is checked against the bytes there are.

struct AviSpan
{
    size_t offset = 0; // into the file's bytes
    size_t size = 0;
};

struct AviMovie
{
    int width = 0;
    int height = 0;
    int64_t usecPerFrame = 0;
    std::vector<AviSpan> frames; // JPEG pictures, in order

    bool hasAudio = false; // PCM of 8 or 16 bits
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<AviSpan> audio; // PCM pieces, in order

    int64_t VideoUsecs() const { return usecPerFrame * static_cast<int64_t>(frames.size()); }
    size_t AudioBytes() const;
    int64_t AudioUsecs() const;
};

// False when the bytes are not such a file (or hold no picture).
bool ParseAviMovie(const uint8_t* data, size_t size, AviMovie& movie);
