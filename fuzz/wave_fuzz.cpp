// Any bytes through the WAVE reader: it must refuse or read, never read out of bounds, and
// what it accepts must be playable in pieces and convertible to the usual output format.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "characters/WaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    WaveInfo info;
    if (ParseWave(data, size, info) != WaveError::None)
        return 0;
    if (info.dataSize == 0 || info.dataSize > kMaxWaveData ||
        info.dataOffset + info.dataSize > size || info.dataSize % info.format.blockAlign != 0)
        std::abort();
    uint64_t total = 0;
    for (uint32_t piece : WavePieceSizes(info.dataSize))
        total += piece;
    if (total != info.dataSize)
        std::abort();
    std::vector<uint8_t> out;
    if (!ConvertPcm(info.format, data + info.dataOffset, info.dataSize, MakePcmFormat(11025, 1, 16),
                    out))
        std::abort();
    return 0;
}
