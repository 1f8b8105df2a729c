/*
 * Reads an AVI file held in memory and records its size, frame time, sound format and the places
 * of its pictures and sound. ParseAviMovie checks the outer header and starts a Parser, whose Walk
 * goes through the chunks in file order and calls itself for lists. Stream headers set the stream
 * numbers that movie chunks are then matched against, so pictures ahead of the headers are not
 * collected. The spans are offsets into the caller's buffer, which is still needed to read the
 * data they point to.
 */
#include "characters/AviFile.h"

#include <algorithm>
#include <cstring>

namespace {

// Little-endian and built byte by byte, so p needs no alignment: 10 27 00 00 (hex) gives 10000.
// The caller makes sure that four bytes are there.
uint32_t U32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

uint16_t U16(const uint8_t* p)
{
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

bool Is(const uint8_t* p, const char* id)
{
    return std::memcmp(p, id, 4) == 0;
}

// Two ASCII digits in front of a movie chunk's id name its stream.
int StreamOf(const uint8_t* id)
{
    // "01wb" gives 1, "LIST" gives -1. Callers must test for -1 first, because an unset
    // videoStream or audioStream is -1 too.
    if (id[0] < '0' || id[0] > '9' || id[1] < '0' || id[1] > '9')
        return -1;
    return (id[0] - '0') * 10 + (id[1] - '0');
}

// One Parser serves all nested Walk calls, so what a header list sets is still known in the movie
// list. It writes straight into movie, which can be left partly filled when parsing fails.
struct Parser
{
    const uint8_t* data;
    size_t size;
    AviMovie& movie;
    int videoStream = -1;
    int audioStream = -1;
    int streams = 0;
    int pendingType = 0; // of the strl being read: 1 video, 2 audio
    uint32_t rate = 0, scale = 0;

    // Walks the chunks of [begin, end); depth guards against nested lists without end.
    bool Walk(size_t begin, size_t end, int depth, bool inMovie)
    {
        if (depth > 4)
            return false;
        size_t at = begin;
        while (end - at >= 8) {
            const uint8_t* head = data + at;
            size_t length = U32(head + 4);
            const size_t body = at + 8;
            // Compared with the bytes left rather than by adding length to body, so a huge length
            // cannot overflow the sum.
            if (length > end - body) {
                // A file cut short keeps the pictures and sound before the cut.
                const bool movieList =
                    Is(head, "LIST") && end - body >= 4 && Is(data + body, "movi");
                if (!movieList)
                    return inMovie;
                length = end - body;
            }
            if (Is(head, "LIST")) {
                // The list type takes four bytes; with fewer, the nested walk would begin behind
                // its own end and the unsigned end - at would wrap.
                if (length < 4)
                    return false;
                const uint8_t* type = data + body;
                // The stream is counted after its list is read, so the first strl is stream 0.
                // Clearing pendingType makes a format without a matching header go unused.
                if (Is(type, "strl")) {
                    pendingType = 0;
                    if (!Walk(body + 4, body + length, depth + 1, false))
                        return false;
                    ++streams;
                } else if (Is(type, "hdrl") || Is(type, "movi") || Is(type, "rec ")) {
                    // A "rec " group inside the movie holds frames as well. List types not named
                    // here are skipped whole.
                    const bool frames = inMovie || !Is(type, "hdrl");
                    if (!Walk(body + 4, body + length, depth + 1, frames))
                        return false;
                }
            } else if (Is(head, "avih") && length >= 40) {
                if (movie.usecPerFrame <= 0)
                    movie.usecPerFrame = U32(data + body);
                movie.width = static_cast<int>(U32(data + body + 32));
                movie.height = static_cast<int>(U32(data + body + 36));
            } else if (Is(head, "strh") && length >= 32) {
                const uint8_t* h = data + body;
                // Only the first video and the first sound stream are taken; later ones leave
                // pendingType at 0.
                if (Is(h, "vids") && videoStream < 0) {
                    pendingType = 1;
                    videoStream = streams;
                    scale = U32(h + 20);
                    rate = U32(h + 24);
                } else if (Is(h, "auds") && audioStream < 0) {
                    pendingType = 2;
                    audioStream = streams;
                }
            } else if (Is(head, "strf")) {
                if (!ReadFormat(data + body, length))
                    return false;
            } else if (inMovie) {
                const int stream = StreamOf(head);
                const AviSpan span{body, length};
                // The third character tells the kind: "00dc" is a picture, "01wb" is sound. Empty
                // chunks are dropped and so add nothing to the playing time.
                if (stream >= 0 && stream == videoStream && (head[2] == 'd') && length > 0)
                    movie.frames.push_back(span);
                else if (stream >= 0 && stream == audioStream && head[2] == 'w' && length > 0)
                    movie.audio.push_back(span);
            }
            // Chunks start at even offsets: a length of 5 takes up 6 bytes.
            at = body + length + (length & 1);
            if (at > end) // the pad byte of the last chunk
                break;
        }
        return true;
    }

    bool ReadFormat(const uint8_t* f, size_t length)
    {
        if (pendingType == 1) {
            // BITMAPINFOHEADER: only Motion-JPEG is ours.
            if (length < 40 || !(Is(f + 16, "MJPG") || Is(f + 16, "mjpg")))
                return false;
        } else if (pendingType == 2) {
            if (length < 16)
                return false;
            const int tag = U16(f), channels = U16(f + 2), bits = U16(f + 14);
            const uint32_t rate = U32(f + 4);
            // Sound outside these limits does not fail the file; hasAudio stays false and the
            // movie is silent. A foreign video format above does fail it.
            if (tag == 1 && channels >= 1 && channels <= 2 && (bits == 8 || bits == 16) &&
                rate >= 4000 && rate <= 96000) {
                movie.hasAudio = true;
                movie.channels = channels;
                movie.sampleRate = static_cast<int>(rate);
                movie.bitsPerSample = bits;
            }
        }
        return true;
    }
};

} // namespace

size_t AviMovie::AudioBytes() const
{
    size_t n = 0;
    for (const AviSpan& s : audio)
        n += s.size;
    return n;
}

int64_t AviMovie::AudioUsecs() const
{
    if (!hasAudio)
        return 0;
    // 22050 Hz, one channel, 16 bits is 44100 bytes per second, so 22050 bytes last 500000
    // microseconds.
    const int64_t bytesPerSecond =
        static_cast<int64_t>(sampleRate) * channels * (bitsPerSample / 8);
    return bytesPerSecond > 0 ? static_cast<int64_t>(AudioBytes()) * 1000000 / bytesPerSecond : 0;
}

bool ParseAviMovie(const uint8_t* data, size_t size, AviMovie& movie)
{
    movie = AviMovie{};
    if (!data || size < 12 || !Is(data, "RIFF") || !Is(data + 8, "AVI "))
        return false;
    const size_t declared = static_cast<size_t>(U32(data + 4)) + 8;
    Parser parser{data, std::min(size, declared), movie};
    if (!parser.Walk(12, parser.size, 0, false) || parser.videoStream < 0)
        return false;
    if (parser.audioStream < 0)
        movie.hasAudio = false;
    // The video stream's own rate replaces the one from the main header: scale 1 and rate 15 give
    // 66666 microseconds.
    if (parser.scale > 0 && parser.rate > 0)
        movie.usecPerFrame =
            static_cast<int64_t>(parser.scale) * 1000000 / static_cast<int64_t>(parser.rate);
    // Frame times outside 1 to 100 per second are not ours; play at a plain rate.
    if (movie.usecPerFrame < 10000 || movie.usecPerFrame > 1000000)
        movie.usecPerFrame = 66666;
    // Walk collects sound pieces without knowing whether their format was accepted, so those of a
    // refused format are dropped here.
    if (!movie.hasAudio)
        movie.audio.clear();
    return !movie.frames.empty();
}
