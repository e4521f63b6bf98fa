// Reading RIFF WAVE headers: the formats the game's sounds use, their lengths, and images that
// do not hold together.
#include "platform/sound.h"
#include "platform/wave.h"
#include "harness/wave_builder.h"

#include <gtest/gtest.h>

namespace {

using testwave::Bytes;

// One image and what its header must yield. The length is in whole milliseconds, rounded up, so a
// sound is never reported shorter than it plays: 2500 frames at 22050 Hz last 113.4 ms and count
// as 114.
struct LengthCase {
    const char* name;
    Bytes image;
    uint16_t formatTag;
    uint32_t frames;
    int lengthMs;
};

TEST(WaveInfoTest, FormatAndLengthOfEachKindOfSound) {
    // A mono ADPCM block holds two samples in its header and two in each byte after it, so its
    // frames come in pairs: 2025 samples are stored, and counted, as 2026.
    const LengthCase cases[] = {
        // The catalogue's sizes: 8-bit 16,539 samples is 750.07 ms, 16-bit 242 samples 10.97 ms.
        {"pcm8", testwave::Pcm8Wave(Bytes(16539, 128)), 1, 16539, 751},
        {"pcm16", testwave::Pcm16Wave(std::vector<int16_t>(242)), 1, 242, 11},
        {"pcm16 at 11025 Hz", testwave::Pcm16Wave(std::vector<int16_t>(11025), 11025), 1, 11025, 1000},
        {"adpcm, short last block", testwave::AdpcmWave(std::vector<int16_t>(2500)).image, 2, 2500, 114},
        {"adpcm, odd last block", testwave::AdpcmWave(std::vector<int16_t>(2025)).image, 2, 2026, 92},
        {"adpcm, whole blocks", testwave::AdpcmWave(std::vector<int16_t>(2024)).image, 2, 2024, 92},
        {"empty data", testwave::Pcm16Wave({}), 1, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // WaveImageSize is given no length, so it has to take the size from the RIFF header; the
        // builder's images must agree with it to the byte.
        EXPECT_EQ(platform::WaveImageSize(c.image.data()), c.image.size());
        const auto info = platform::ReadWaveInfo(c.image.data(), c.image.size());
        ASSERT_TRUE(info);
        EXPECT_EQ(info->formatTag, c.formatTag);
        EXPECT_EQ(info->channels, 1);
        EXPECT_EQ(info->frames, c.frames);
        EXPECT_EQ(platform::WaveLengthMs(c.image.data(), c.image.size()), c.lengthMs);
    }
}

// RIFF pads an odd-sized chunk to an even offset without counting the pad byte in its length. A
// walk that forgot the pad after LIST would miss "fmt ", and one that counted it would report 1002
// data bytes here.
TEST(WaveInfoTest, ChunksAroundTheDataAreSkipped) {
    // An odd-sized LIST before "fmt " and a DISP after "data", as Pcm8Wave lays them out.
    const Bytes image = testwave::Pcm8Wave(Bytes(1001, 200));
    const auto info = platform::ReadWaveInfo(image.data(), image.size());
    ASSERT_TRUE(info);
    EXPECT_EQ(info->bitsPerSample, 8);
    EXPECT_EQ(info->dataSize, 1001u);
    EXPECT_EQ(info->frames, 1001u);
}

TEST(WaveInfoTest, ACutOffImageCountsWhatItHolds) {
    const Bytes image = testwave::Pcm16Wave(std::vector<int16_t>(1000));
    // Only the length passed in shrinks. Of the 2000 data bytes 1900 remain, which is 950 frames,
    // while imageSize still gives what the header claims.
    const auto info = platform::ReadWaveInfo(image.data(), image.size() - 100);
    ASSERT_TRUE(info);
    EXPECT_EQ(info->frames, 950u);
    EXPECT_EQ(info->imageSize, image.size());
}

// Builds the 16-byte format chunk field by field, with the byte rate derived from rate and align,
// and adds 64 data bytes so that a refusal is not for want of data.
Bytes WithFormat(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t align, uint16_t bits) {
    Bytes fmt;
    testwave::Put16(fmt, tag);
    testwave::Put16(fmt, channels);
    testwave::Put32(fmt, rate);
    testwave::Put32(fmt, rate * align);
    testwave::Put16(fmt, align);
    testwave::Put16(fmt, bits);
    return testwave::Riff({{"fmt ", fmt}, {"data", Bytes(64)}});
}

TEST(WaveInfoTest, ImagesThatDoNotHoldTogetherHaveNoLength) {
    Bytes notWave = testwave::Pcm16Wave(std::vector<int16_t>(10));
    // Offset 8 follows the four bytes of "RIFF" and the four of the size; it is where the form
    // type starts.
    notWave[8] = 'A';   // "AAVE"
    Bytes notRiff = testwave::Pcm16Wave(std::vector<int16_t>(10));
    notRiff[0] = 'X';
    // Each image departs from a readable one in its identifiers, its chunks or its format fields.
    // Mono 16-bit PCM needs 2-byte blocks, for example, so 4 is refused, and a mono ADPCM block
    // needs 7 bytes for its header alone, so 6 is too few.
    const struct {
        const char* name;
        Bytes image;
    } cases[] = {
        {"not WAVE", notWave},
        {"not RIFF", notRiff},
        {"too short", Bytes{'R', 'I', 'F', 'F'}},
        {"no data chunk", testwave::Riff({{"fmt ", testwave::PcmFormat(1, 22050, 16)}})},
        {"no format chunk", testwave::Riff({{"data", Bytes(64)}})},
        {"format chunk too short", testwave::Riff({{"fmt ", Bytes(14)}, {"data", Bytes(64)}})},
        {"IEEE float", WithFormat(3, 1, 22050, 4, 32)},
        {"24-bit PCM", WithFormat(1, 1, 22050, 3, 24)},
        {"block size not the sample size", WithFormat(1, 1, 22050, 4, 16)},
        {"no channels", WithFormat(1, 0, 22050, 2, 16)},
        {"rate 0", WithFormat(1, 1, 0, 2, 16)},
        {"adpcm block smaller than its header", WithFormat(2, 1, 22050, 6, 4)},
        {"adpcm of 8 bits", WithFormat(2, 1, 22050, 256, 8)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(platform::ReadWaveInfo(c.image.data(), c.image.size()));
        // -1 means no readable sound, and is distinct from the 0 of a valid wave with empty data.
        EXPECT_EQ(platform::WaveLengthMs(c.image.data(), c.image.size()), -1);
    }
    EXPECT_EQ(platform::WaveImageSize(nullptr), 0u);
    EXPECT_EQ(platform::WaveImageSize(notRiff.data()), 0u);
    // A null image has no length even when the size given with it is not zero.
    EXPECT_EQ(platform::WaveLengthMs(nullptr, 100), -1);
}

TEST(WaveInfoTest, AChunkLengthPastTheEndStopsTheWalk) {
    // "data" claims more than the image holds; the walk must neither overrun nor loop.
    Bytes image = testwave::Riff({{"fmt ", testwave::PcmFormat(1, 22050, 16)}, {"data", Bytes(8)}});
    // The image ends with the data chunk's four-byte length and 8 data bytes, so the length lies
    // at size - 12 to size - 9, lowest byte first. Changing its two outer bytes turns 8 into
    // 0x7F0000FF, far past the end.
    image[image.size() - 12] = 0xFF;   // the data chunk's length, lowest byte
    image[image.size() - 9] = 0x7F;    // ... and highest
    const auto info = platform::ReadWaveInfo(image.data(), image.size());
    ASSERT_TRUE(info);
    // The claimed length is cut to the 8 bytes that are really there.
    EXPECT_EQ(info->dataSize, 8u);
}

} // namespace
