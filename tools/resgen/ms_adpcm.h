// Microsoft ADPCM (format tag 2), mono: 4 bits a sample in blocks that each start with a
// 7-byte header (predictor, step, two whole samples).
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace art {

constexpr int kAdpcmHeaderBytes = 7;
constexpr int AdpcmSamplesPerBlock(int blockAlign) { return (blockAlign - kAdpcmHeaderBytes) * 2 + 2; }
// The seven standard predictor pairs, as every decoder expects them in the format header.
extern const int16_t kAdpcmCoefficients[7][2];

// The data chunk's bytes. The last block is cut short after its last sample.
std::vector<uint8_t> EncodeMsAdpcm(const std::vector<int16_t>& pcm, int blockAlign);
// What a decoder makes of them (integer steps as SDL and Windows decode them).
std::vector<int16_t> DecodeMsAdpcm(const std::vector<uint8_t>& data, int blockAlign, size_t samples);

} // namespace art
