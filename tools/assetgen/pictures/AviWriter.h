#pragma once

#include <cstdint>
#include <vector>

// A RIFF AVI with one Motion-JPEG video stream and one 16-bit mono PCM audio stream,
// interleaved frame by frame, with an idx1 index.
struct AviClip
{
    int width = 0, height = 0, fps = 15;
    int sampleRate = 22050;
    std::vector<std::vector<uint8_t>> jpegFrames;
    std::vector<int16_t> samples;
};

std::vector<uint8_t> EncodeAvi(const AviClip& clip);
