// Decoding a RIFF WAVE image to the voice's samples: each format sample for sample, channels
// averaged, other rates converted, what cannot be decoded refused.
#include "platform/wave.h"
#include "platform/wave_decode.h"
#include "harness/wave_builder.h"

#include <gtest/gtest.h>
#include <cmath>

namespace wave_decode_test {
using testwave::Bytes;

// The wanted rate, 22050, is the rate of these images, so no conversion comes between and the
// samples can be compared for exact equality. For ADPCM the expected samples are the builder's own
// decoding, as the compression does not give the sine back unchanged.
TEST(WaveDecode, EachFormatSampleForSample) {
    const auto sine = testwave::Sine(3000, 12000, 50);
    Bytes pcm8(2000);
    // 37 is odd, so the products modulo 256 run through all 256 byte values before repeating; 2000
    // samples cover each one.
    for (size_t i = 0; i < pcm8.size(); ++i) pcm8[i] = uint8_t(i * 37);
    std::vector<int16_t> pcm8Expected;
    for (uint8_t u : pcm8) pcm8Expected.push_back(int16_t((int(u) - 128) * 256));
    // 8-bit samples are unsigned around 128: 0 becomes -32768, 128 becomes 0 and 255 becomes
    // 32512.
    const auto adpcmEven = testwave::AdpcmWave(sine);
    const auto adpcmOdd = testwave::AdpcmWave(testwave::Sine(2025, 30000, 23));
    const struct {
        const char* name;
        Bytes image;
        std::vector<int16_t> expected;
    } cases[] = {
        {"pcm16", testwave::Pcm16Wave(sine), sine},
        {"pcm8", testwave::Pcm8Wave(pcm8), pcm8Expected},
        {"ms adpcm", adpcmEven.image, adpcmEven.decoded},
        {"ms adpcm, last block ends on a spare nibble", adpcmOdd.image, adpcmOdd.decoded},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto samples = platform::DecodeWaveMono(c.image.data(), c.image.size(), 22050);
        ASSERT_TRUE(samples);
        // The length the player waits for is the length that is heard.
        EXPECT_EQ(samples->size(), platform::ReadWaveInfo(c.image.data(), c.image.size())->frames);
        EXPECT_EQ(*samples, c.expected);
    }
}

TEST(WaveDecode, StereoIsAveragedAndOtherRatesConverted) {
    Bytes data;
    for (int i = 0; i < 1000; ++i) {
        // One frame is left 1000, right -3000; the mean is (1000 - 3000) / 2 = -1000.
        testwave::Put16(data, uint16_t(int16_t(1000)));
        testwave::Put16(data, uint16_t(int16_t(-3000)));
    }
    const Bytes stereo = testwave::Riff({{"fmt ", testwave::PcmFormat(2, 22050, 16)}, {"data", data}});
    const auto mono = platform::DecodeWaveMono(stereo.data(), stereo.size(), 22050);
    ASSERT_TRUE(mono);
    EXPECT_EQ(*mono, std::vector<int16_t>(1000, -1000));

    const Bytes slow = testwave::Pcm16Wave(testwave::Sine(11025, 8000, 25), 11025);
    const auto twice = platform::DecodeWaveMono(slow.data(), slow.size(), 22050);
    ASSERT_TRUE(twice);
    ASSERT_EQ(twice->size(), 22050u);
    // Every other sample is the source's; the ones between lie between their neighbours.
    const auto source = testwave::Sine(11025, 8000, 25);
    // The bound keeps source[i / 2 + 1] in range: the last i is 22046, which reads source[11024],
    // the final sample. The last output pair has no right-hand neighbour and is not compared.
    for (size_t i = 0; i + 2 < twice->size(); i += 2) {
        ASSERT_EQ((*twice)[i], source[i / 2]) << i;
        // The halving here drops the fraction, so a decoder that rounds may differ by one:
        // neighbours 3 and 4 give 3 here and 4 when rounded.
        ASSERT_LE(std::abs((*twice)[i + 1] - (source[i / 2] + source[i / 2 + 1]) / 2), 1) << i;
    }
}

TEST(WaveDecode, WhatCannotBeDecodedIsRefused) {
    const Bytes garbage(100, 0x55);
    // Little-endian fields: tag 3 (IEEE float), 1 channel, 22050 Hz, 88200 bytes a second, 4-byte
    // blocks, 32 bits.
    const Bytes floatWave = testwave::Riff({{"fmt ", {3, 0, 1, 0, 0x22, 0x56, 0, 0, 0x88, 0x58, 1, 0, 4, 0, 32, 0}},
                                            {"data", Bytes(4000)}});
    auto badPredictor = testwave::AdpcmWave(testwave::Sine(3000, 12000, 50)).image;
    const size_t data = platform::ReadWaveInfo(badPredictor.data(), badPredictor.size())->dataOffset;
    // A mono MS ADPCM block starts with its predictor's index. The header stays valid, so only the
    // decoding itself can refuse this image.
    badPredictor[data] = 7;   // the format lists predictors 0 to 6
    for (const Bytes* image : {&garbage, &floatWave, static_cast<const Bytes*>(&badPredictor)})
        EXPECT_FALSE(platform::DecodeWaveMono(image->data(), image->size(), 22050));
    const Bytes good = testwave::Pcm16Wave(std::vector<int16_t>(220));
    // The image is sound here; the output rate of 0 is what must be refused.
    EXPECT_FALSE(platform::DecodeWaveMono(good.data(), good.size(), 0));
}

} // namespace wave_decode_test
