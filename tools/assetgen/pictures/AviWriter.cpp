/*
 * Builds a complete AVI file in a byte vector: headers for both streams, then video and audio
 * chunks in turn, then the index. EncodeAvi drives a small writer that appends little-endian
 * values and nests chunks, each opened with a zero size that is filled in when the chunk is
 * closed. Index entries are gathered while the chunks go out, because their offsets are known only
 * then.
 */
#include "AviWriter.h"

#include <algorithm>

namespace {

// Begin and End must pair up like brackets: an inner chunk is closed before the one around it, so
// the outer size takes in the inner chunk and its padding. Positions are kept as offsets, since
// the vector may move as it grows.
class Riff
{
public:
    std::vector<uint8_t> b;
    void U8(uint8_t v) { b.push_back(v); }
    void U16(uint32_t v)
    {
        U8(uint8_t(v));
        U8(uint8_t(v >> 8));
    }
    void U32(uint32_t v)
    {
        U16(v & 0xFFFF);
        U16(v >> 16);
    }
    void Four(const char* f) { b.insert(b.end(), f, f + 4); }
    // Starts a chunk or list and returns where its size goes.
    size_t Begin(const char* id, const char* listType = nullptr)
    {
        Four(id);
        const size_t at = b.size();
        U32(0);
        if (listType)
            Four(listType);
        return at;
    }
    void End(size_t at)
    {
        // The size leaves out the id and the size field itself, and is taken before the padding. A
        // chunk with 3 bytes of data records 3 but fills 4, so the next one starts at an even
        // offset.
        const uint32_t size = uint32_t(b.size() - at - 4);
        b[at] = uint8_t(size);
        b[at + 1] = uint8_t(size >> 8);
        b[at + 2] = uint8_t(size >> 16);
        b[at + 3] = uint8_t(size >> 24);
        if (b.size() % 2)
            U8(0);
    }
};

} // namespace

std::vector<uint8_t> EncodeAvi(const AviClip& clip)
{
    const uint32_t frames = uint32_t(clip.jpegFrames.size());
    size_t maxFrame = 0;
    for (const auto& f : clip.jpegFrames)
        maxFrame = std::max(maxFrame, f.size());
    // Whole samples only: 22050 Hz at 15 frames per second gives 1470. A remainder is not spread
    // over the frames but collects in the last one. fps must not be zero.
    const uint32_t samplesPerFrame = uint32_t(clip.sampleRate / clip.fps);
    const uint32_t audioBytesPerSec = uint32_t(clip.sampleRate) * 2;

    Riff r;
    const size_t riff = r.Begin("RIFF", "AVI ");
    const size_t hdrl = r.Begin("LIST", "hdrl");
    const size_t avih = r.Begin("avih");
    r.U32(uint32_t(1000000 / clip.fps));
    r.U32(uint32_t(maxFrame * size_t(clip.fps)) + audioBytesPerSec);
    r.U32(0);
    r.U32(0x10 | 0x100); // has index, interleaved
    r.U32(frames);
    r.U32(0);
    r.U32(2);
    r.U32(uint32_t(maxFrame + samplesPerFrame * 2 + 16));
    r.U32(uint32_t(clip.width));
    r.U32(uint32_t(clip.height));
    for (int i = 0; i < 4; ++i)
        r.U32(0);
    r.End(avih);

    // Video stream.
    const size_t vstrl = r.Begin("LIST", "strl");
    const size_t vstrh = r.Begin("strh");
    r.Four("vids");
    r.Four("MJPG");
    r.U32(0);
    r.U16(0);
    r.U16(0);
    r.U32(0);
    r.U32(1);
    r.U32(uint32_t(clip.fps));
    r.U32(0);
    r.U32(frames);
    r.U32(uint32_t(maxFrame));
    r.U32(0xFFFFFFFFu);
    r.U32(0);
    r.U16(0);
    r.U16(0);
    r.U16(uint32_t(clip.width));
    r.U16(uint32_t(clip.height));
    r.End(vstrh);
    const size_t vstrf = r.Begin("strf");
    r.U32(40);
    r.U32(uint32_t(clip.width));
    r.U32(uint32_t(clip.height));
    r.U16(1);
    r.U16(24);
    r.Four("MJPG");
    r.U32(uint32_t(clip.width * clip.height * 3));
    r.U32(0);
    r.U32(0);
    r.U32(0);
    r.U32(0);
    r.End(vstrf);
    r.End(vstrl);

    // Audio stream.
    const size_t astrl = r.Begin("LIST", "strl");
    const size_t astrh = r.Begin("strh");
    r.Four("auds");
    r.U32(0);
    r.U32(0);
    r.U16(0);
    r.U16(0);
    r.U32(0);
    r.U32(2);                // scale: bytes per sample block
    r.U32(audioBytesPerSec); // rate: bytes per second
    r.U32(0);
    r.U32(uint32_t(clip.samples.size()));
    r.U32(samplesPerFrame * 2);
    r.U32(0xFFFFFFFFu);
    r.U32(2);
    r.U16(0);
    r.U16(0);
    r.U16(0);
    r.U16(0);
    r.End(astrh);
    const size_t astrf = r.Begin("strf");
    r.U16(1); // PCM
    r.U16(1);
    r.U32(uint32_t(clip.sampleRate));
    r.U32(audioBytesPerSec);
    r.U16(2);
    r.U16(16);
    r.U16(0);
    r.End(astrf);
    r.End(astrl);
    r.End(hdrl);

    struct Entry
    {
        const char* id;
        uint32_t offset, size;
    };
    std::vector<Entry> index;
    const size_t movi = r.Begin("LIST", "movi");
    // Begin returned the position of the size field, so the type sits 4 bytes on. The first
    // frame's chunk follows that type and gets offset 4.
    const size_t moviStart = movi + 4; // offsets count from the "movi" type
    size_t sample = 0;
    for (uint32_t i = 0; i < frames; ++i) {
        const auto& jpeg = clip.jpegFrames[i];
        index.push_back({"00dc", uint32_t(r.b.size() - moviStart), uint32_t(jpeg.size())});
        const size_t v = r.Begin("00dc");
        r.b.insert(r.b.end(), jpeg.begin(), jpeg.end());
        r.End(v);
        // The audio that plays during this frame; the last frame takes what is left.
        const size_t end = i + 1 == frames
                               ? clip.samples.size()
                               : std::min(clip.samples.size(), sample + samplesPerFrame);
        // When the sound is shorter than the pictures, the later frames get no audio chunk and no
        // index entry.
        if (end > sample) {
            index.push_back(
                {"01wb", uint32_t(r.b.size() - moviStart), uint32_t((end - sample) * 2)});
            const size_t a = r.Begin("01wb");
            for (size_t s = sample; s < end; ++s)
                r.U16(uint16_t(clip.samples[s]));
            r.End(a);
            sample = end;
        }
    }
    r.End(movi);
    const size_t idx = r.Begin("idx1");
    for (const Entry& e : index) {
        r.Four(e.id);
        r.U32(0x10); // key frame: every JPEG frame and every audio block stands alone
        r.U32(e.offset);
        r.U32(e.size);
    }
    r.End(idx);
    r.End(riff);
    return r.b;
}
