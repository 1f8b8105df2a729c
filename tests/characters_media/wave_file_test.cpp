/*
 * Checks the WAVE parser, the loader, the split into pieces and the conversion between PCM
 * formats. Most inputs are built in memory: Builder collects chunks, can lie about a chunk's size,
 * and File puts the RIFF header in front. Each malformed input is meant to have one fault, so the
 * error code shows which check caught it. The remaining tests use tones from the shared fixtures,
 * on disk where the loader is tested.
 */
#include <gtest/gtest.h>

#include "characters/WaveFile.h"
#include "media_fixtures.h"

namespace {

using Bytes = std::vector<uint8_t>;

// RIFF numbers have their low byte first: 0x01020304 is stored as 04 03 02 01.
void Put32(Bytes& b, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void PutId(Bytes& b, const char* id)
{
    for (int i = 0; i < 4; ++i)
        b.push_back(static_cast<uint8_t>(id[i]));
}

// A RIFF WAVE file put together from chunks, with the RIFF size given or computed.
struct Builder
{
    // Holds what follows the WAVE id; the 12 bytes before it are added in File.
    Bytes body;
    // A negative claimedSize stands for the true size. Any other value is written as it is, while
    // the content stays the same, which makes a chunk that lies about its length.
    void Chunk(const char* id, const Bytes& content, int64_t claimedSize = -1)
    {
        PutId(body, id);
        Put32(body, claimedSize < 0 ? static_cast<uint32_t>(content.size())
                                    : static_cast<uint32_t>(claimedSize));
        for (uint8_t c : content)
            body.push_back(c);
        // Chunks start at even offsets. The padding byte is not part of the size written above.
        if (content.size() & 1)
            body.push_back(0);
    }
    void Format(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align, uint16_t bits)
    {
        Bytes f;
        auto u16 = [&](uint16_t v) {
            f.push_back(static_cast<uint8_t>(v));
            f.push_back(static_cast<uint8_t>(v >> 8));
        };
        u16(tag);
        u16(channels);
        Put32(f, rate);
        // The byte rate is worked out from the given align, so a wrong align does not also cause a
        // mismatch between the two.
        Put32(f, rate * align);
        u16(align);
        u16(bits);
        Chunk("fmt ", f);
    }
    Bytes File() const
    {
        Bytes out;
        PutId(out, "RIFF");
        // The RIFF size leaves out its own 8-byte header but includes the 4 bytes of the WAVE id.
        Put32(out, static_cast<uint32_t>(body.size() + 4));
        PutId(out, "WAVE");
        for (uint8_t c : body)
            out.push_back(c);
        return out;
    }
};

// Callers that want only the error can leave info out.
WaveError Parse(const Bytes& b, WaveInfo* info = nullptr)
{
    WaveInfo local;
    return ParseWave(b.data(), b.size(), info ? *info : local);
}

TEST(WaveFile, ReadsPcmWithOtherChunks)
{
    Builder b;
    b.Chunk("LIST", Bytes(7, 'x')); // odd size: padded
    b.Format(1, 1, 11025, 2, 16);
    b.Chunk("data", Bytes(1000, 0x11));
    WaveInfo info;
    ASSERT_EQ(Parse(b.File(), &info), WaveError::None);
    EXPECT_EQ(info.format, MakePcmFormat(11025, 1, 16));
    EXPECT_EQ(info.dataSize, 1000u);
    // The offset counts from the start of the file: 12 for the header, 16 for the padded LIST, 24
    // for the format and 8 for the data header make 60.
    EXPECT_EQ(b.File()[info.dataOffset], 0x11);
}

TEST(WaveFile, RefusesMalformedFiles)
{
    // The builder is passed by value, so a data chunk added for one case does not stay in the
    // next.
    auto withData = [](Builder b, uint32_t bytes, int64_t claimed = -1) {
        b.Chunk("data", Bytes(bytes, 0), claimed);
        return b.File();
    };
    Builder pcm;
    pcm.Format(1, 1, 11025, 2, 16);
    Builder ieee;
    ieee.Format(3, 1, 11025, 4, 32);
    Builder badAlign;
    // Two channels of 16 bits need a block of 4 bytes, not 2.
    badAlign.Format(1, 2, 11025, 2, 16);
    Builder manyChannels;
    // The block size of 12 is right for six channels, so only their number can be refused.
    manyChannels.Format(1, 6, 11025, 12, 16);
    Builder noFormat;
    Builder shortFormat;
    // A PCM format takes 16 bytes; at 14 the bits per sample are left out.
    shortFormat.Chunk("fmt ", Bytes(14, 1));

    Bytes notWave = withData(pcm, 100);
    notWave[8] = 'A';
    Bytes riffTooShort = withData(pcm, 100);
    // A size of 20 ends the RIFF at byte 28, while the format's content runs from byte 20 to 36.
    riffTooShort[4] = 20; // the RIFF ends inside the format chunk

    // The case over the limit holds just 16 bytes and still expects TooLarge, so the limit is
    // tested before the claimed size is compared with the file.
    const struct
    {
        const char* what;
        Bytes file;
        WaveError error;
    } cases[] = {
        {"empty", {}, WaveError::NotRiff},
        {"header only", Bytes{'R', 'I', 'F', 'F'}, WaveError::NotRiff},
        {"not WAVE", notWave, WaveError::NotRiff},
        {"not PCM", withData(ieee, 100), WaveError::NotPcm},
        {"block size wrong", withData(badAlign, 100), WaveError::BadFormat},
        {"six channels", withData(manyChannels, 120), WaveError::BadFormat},
        {"no fmt chunk", withData(noFormat, 100), WaveError::NoFormat},
        {"fmt chunk too short", withData(shortFormat, 100), WaveError::Truncated},
        {"no data chunk", pcm.File(), WaveError::NoData},
        {"empty data", withData(pcm, 0), WaveError::NoData},
        {"data claims more than held", withData(pcm, 100, 5000), WaveError::Truncated},
        {"data over the limit", withData(pcm, 16, kMaxWaveData + 2), WaveError::TooLarge},
        {"RIFF size cuts the file", riffTooShort, WaveError::Truncated},
    };
    for (const auto& c : cases) {
        WaveInfo info;
        // A value no case could produce shows that a failed parse does not touch the caller's
        // info.
        info.dataSize = 12345;
        EXPECT_EQ(Parse(c.file, &info), c.error) << c.what;
        EXPECT_EQ(info.dataSize, 12345u) << c.what << ": left as it was";
    }
    // The limit itself is still allowed.
    EXPECT_EQ(Parse(withData(pcm, kMaxWaveData)), WaveError::None);
}

TEST(WaveFile, EveryTruncationIsRefusedOrShorter)
{
    const Bytes whole = media_test::ToneWave(600);
    // The lengths run from nothing to one byte short of the whole, and each must give an error; no
    // shortened data is accepted.
    for (size_t n = 0; n < whole.size(); ++n) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_NE(Parse(cut), WaveError::None) << n;
    }
    EXPECT_EQ(Parse(whole), WaveError::None);
}

TEST(WaveFile, LoadsFilesAndRefusesHugeOnes)
{
    const auto dir = media_test::TempFolder("wavefile");
    media_test::WriteBytes(dir / "ok.wav", media_test::ToneWave(3000));
    Bytes huge = media_test::ToneWave(kMaxWaveData + 4000);
    media_test::WriteBytes(dir / "huge.wav", huge);

    WaveInfo info;
    Bytes data;
    ASSERT_EQ(LoadWaveFile((dir / "ok.wav").string(), info, data), WaveError::None);
    EXPECT_EQ(data.size(), 3000u);
    EXPECT_GT(media_test::Peak16(data.data(), data.size()), 1000);
    // The last load left 3000 bytes here. Clearing them lets the check below show that the refused
    // file added none.
    data.clear();
    EXPECT_EQ(LoadWaveFile((dir / "huge.wav").string(), info, data), WaveError::TooLarge);
    EXPECT_TRUE(data.empty());
    // A file that cannot be opened gives the same error as one that is empty.
    EXPECT_EQ(LoadWaveFile((dir / "missing.wav").string(), info, data), WaveError::NotRiff);
    std::filesystem::remove_all(dir);
}

TEST(WaveFile, PieceSizes)
{
    using Sizes = std::vector<uint32_t>;
    EXPECT_EQ(WavePieceSizes(200000), (Sizes{80000, 80000, 40000}));
    EXPECT_EQ(WavePieceSizes(80000), (Sizes{80000}));
    EXPECT_EQ(WavePieceSizes(1), (Sizes{1}));
    EXPECT_EQ(WavePieceSizes(0), Sizes{});
    // The largest clip is exactly ten full pieces, 800000 bytes.
    EXPECT_EQ(WavePieceSizes(kMaxWaveData), Sizes(10, 80000));
}

TEST(WaveFile, ConvertsBetweenPcmFormats)
{
    const WaveFormat mono8 = MakePcmFormat(11025, 1, 8);
    const WaveFormat stereo16 = MakePcmFormat(22050, 2, 16);
    const Bytes eight = {0, 128, 255};
    Bytes out;
    // Each source frame appears twice at double the rate: output frames 0 and 1 come from the
    // first byte, 2 and 3 from the second, 4 and 5 from the third.
    ASSERT_TRUE(ConvertPcm(mono8, eight.data(), eight.size(), stereo16, out));
    ASSERT_EQ(out.size(), 6u * 4u); // twice the frames, four bytes each
    auto sample = [&](size_t frame, int channel) {
        const size_t i = frame * 4 + static_cast<size_t>(channel) * 2;
        return static_cast<int16_t>(static_cast<uint16_t>(out[i] | out[i + 1] << 8));
    };
    // Eight-bit samples are unsigned with silence at 128, so 0 becomes (0 - 128) * 256 and 255
    // becomes 127 * 256.
    EXPECT_EQ(sample(0, 0), -32768);
    EXPECT_EQ(sample(1, 1), -32768);
    EXPECT_EQ(sample(2, 0), 0);
    EXPECT_EQ(sample(5, 1), 127 * 256);

    // Stereo to mono averages the channels.
    const Bytes lr = {0x00, 0x10, 0x00, 0x30}; // 4096 and 12288
    ASSERT_TRUE(ConvertPcm(MakePcmFormat(8000, 2, 16), lr.data(), lr.size(),
                           MakePcmFormat(8000, 1, 16), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0] | out[1] << 8, 8192);

    WaveFormat odd = MakePcmFormat(8000, 1, 24);
    // 24-bit samples are not supported. The output still holds the two bytes from the conversion
    // above, and a refusal must empty it.
    EXPECT_FALSE(ConvertPcm(odd, lr.data(), lr.size(), mono8, out));
    EXPECT_TRUE(out.empty());
}

} // namespace
