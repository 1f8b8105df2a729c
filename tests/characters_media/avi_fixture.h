/*
 * Builds a complete AVI file in memory, from the inside out. Pictures and sound are written first,
 * because the headers need the largest JPEG size and the index needs the place and size of each
 * chunk. Small lambdas append numbers low byte first and wrap data into chunks and lists. The
 * header list, the movi list and the index are then joined in that order and enclosed in the RIFF
 * header. The frame rate must not be zero, since it is a divisor.
 */
#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <cstdint>

namespace media_test {

// A small RIFF AVI of our own: Motion-JPEG frames and 16-bit mono PCM, interleaved one
// frame at a time, with an index. The same kind of file the program's videos are.
inline QByteArray MakeAvi(int width, int height, int fps, int frames, int sampleRate = 22050)
{
    QByteArray movi;
    struct Entry
    {
        QByteArray id;
        uint32_t offset;
        uint32_t size;
    };
    // One entry per chunk in the order of writing; idx1 is made from it at the end.
    QList<Entry> index;
    auto u32 = [](QByteArray& b, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [](QByteArray& b, uint16_t v) {
        b.append(static_cast<char>(v & 0xFF));
        b.append(static_cast<char>(v >> 8));
    };
    auto chunk = [&](QByteArray& b, const char* id, const QByteArray& data) {
        b.append(id, 4);
        u32(b, static_cast<uint32_t>(data.size()));
        b.append(data);
        // RIFF chunks start at even positions. The filler byte is not part of the stored size: 5
        // bytes of data are stored as size 5 and followed by one zero.
        if (data.size() & 1)
            b.append('\0');
    };
    auto list = [&](const char* type, const QByteArray& content) {
        QByteArray b("LIST");
        // The size covers the four-byte type and the content, but not the word LIST or the size
        // itself.
        u32(b, static_cast<uint32_t>(content.size() + 4));
        b.append(type, 4);
        b.append(content);
        return b;
    };

    // Whole samples only: 22050 / 24 gives 918, so a second of pictures carries 22032 samples and
    // the sound ends slightly early.
    const int samplesPerFrame = sampleRate / fps;
    uint32_t maxJpeg = 0;
    for (int f = 0; f < frames; ++f) {
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(QColor::fromHsv((f * 37) % 360, 200, 220));
        // A white bar moves to the right from frame to frame. The painter is a temporary that ends
        // with this statement, so painting is finished before the image is saved.
        QPainter(&image).fillRect(f * width / frames, 0, width / 8, height, Qt::white);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "JPG", 80);
        maxJpeg = std::max<uint32_t>(maxJpeg, static_cast<uint32_t>(jpeg.size()));
        // Offsets count from the type word of the movi list, four bytes before its content, so the
        // first chunk is at 4. The entry must be made before chunk() makes movi longer.
        index.append(
            {"00dc", static_cast<uint32_t>(movi.size() + 4), static_cast<uint32_t>(jpeg.size())});
        chunk(movi, "00dc", jpeg);
        QByteArray pcm;
        for (int s = 0; s < samplesPerFrame; ++s) {
            // Time runs on from the start of the file, not of the frame, so the 440 Hz tone
            // continues smoothly across chunks.
            const double t = static_cast<double>(f * samplesPerFrame + s) / sampleRate;
            u16(pcm,
                static_cast<uint16_t>(static_cast<int16_t>(4000 * std::sin(6.2832 * 440 * t))));
        }
        index.append(
            {"01wb", static_cast<uint32_t>(movi.size() + 4), static_cast<uint32_t>(pcm.size())});
        chunk(movi, "01wb", pcm);
    }

    QByteArray avih;
    // Microseconds per frame: 25 frames a second give 40000.
    u32(avih, static_cast<uint32_t>(1000000 / fps));
    // An upper estimate of bytes per second: each frame taken as large as the largest JPEG, plus
    // two bytes per sound sample.
    u32(avih, maxJpeg * static_cast<uint32_t>(fps) + static_cast<uint32_t>(sampleRate) * 2);
    u32(avih, 0);
    u32(avih, 0x10); // has an index
    u32(avih, static_cast<uint32_t>(frames));
    u32(avih, 0);
    // Two streams. Video is written first and audio second, which matches the 00 and 01 in the
    // chunk names.
    u32(avih, 2);
    u32(avih, maxJpeg);
    u32(avih, static_cast<uint32_t>(width));
    u32(avih, static_cast<uint32_t>(height));
    for (int i = 0; i < 4; ++i)
        u32(avih, 0);

    // Rate divided by scale gives units per second, and length counts the same units: frames for
    // video, samples for audio.
    auto streamHeader = [&](const char* type, const char* handler, uint32_t scale, uint32_t rate,
                            uint32_t length, uint32_t bufferSize, uint32_t sampleSize) {
        QByteArray h(type, 4);
        // The length is passed explicitly because the audio handler is four zero bytes, which
        // would otherwise be taken as an empty string.
        h.append(handler, 4);
        u32(h, 0);
        u16(h, 0);
        u16(h, 0);
        u32(h, 0);
        u32(h, scale);
        u32(h, rate);
        u32(h, 0);
        u32(h, length);
        u32(h, bufferSize);
        u32(h, 0xFFFFFFFF);
        u32(h, sampleSize);
        u16(h, 0);
        u16(h, 0);
        u16(h, static_cast<uint16_t>(width));
        u16(h, static_cast<uint16_t>(height));
        return h;
    };
    QByteArray videoFormat;
    // The size of this format header in bytes, including the four zero numbers at its end.
    u32(videoFormat, 40);
    u32(videoFormat, static_cast<uint32_t>(width));
    u32(videoFormat, static_cast<uint32_t>(height));
    u16(videoFormat, 1);
    u16(videoFormat, 24);
    videoFormat.append("MJPG", 4);
    u32(videoFormat, static_cast<uint32_t>(width * height * 3));
    for (int i = 0; i < 4; ++i)
        u32(videoFormat, 0);
    QByteArray audioFormat;
    u16(audioFormat, 1);
    u16(audioFormat, 1);
    u32(audioFormat, static_cast<uint32_t>(sampleRate));
    // Bytes per second: one channel of two-byte samples.
    u32(audioFormat, static_cast<uint32_t>(sampleRate * 2));
    u16(audioFormat, 2);
    u16(audioFormat, 16);
    u16(audioFormat, 0);

    QByteArray videoList, audioList;
    chunk(videoList, "strh",
          streamHeader("vids", "MJPG", 1, static_cast<uint32_t>(fps), static_cast<uint32_t>(frames),
                       maxJpeg, 0));
    chunk(videoList, "strf", videoFormat);
    chunk(audioList, "strh",
          streamHeader("auds", "\0\0\0\0", 1, static_cast<uint32_t>(sampleRate),
                       static_cast<uint32_t>(frames * samplesPerFrame),
                       static_cast<uint32_t>(samplesPerFrame * 2), 2));
    chunk(audioList, "strf", audioFormat);
    QByteArray hdrl;
    chunk(hdrl, "avih", avih);
    hdrl.append(list("strl", videoList));
    hdrl.append(list("strl", audioList));

    QByteArray idx1;
    for (const Entry& e : index) {
        idx1.append(e.id);
        // Marks each chunk as a key frame, which holds because every JPEG can be decoded without
        // the others.
        u32(idx1, 0x10);
        u32(idx1, e.offset);
        u32(idx1, e.size);
    }
    QByteArray body("AVI ");
    body.append(list("hdrl", hdrl));
    body.append(list("movi", movi));
    chunk(body, "idx1", idx1);
    QByteArray file("RIFF");
    // The size includes the word AVI at the start of the body, but not RIFF or the size field.
    u32(file, static_cast<uint32_t>(body.size()));
    file.append(body);
    return file;
}

} // namespace media_test
