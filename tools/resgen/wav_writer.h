// Writes RIFF WAVE files, mono, from samples in -1..1: PCM 8-bit, PCM 16-bit or Microsoft ADPCM.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace art {

enum class WaveFormat { Pcm8, Pcm16, MsAdpcm };
constexpr int kSampleRate = 22050;
constexpr int kAdpcmBlockAlign = 512;

std::vector<int16_t> ToPcm16(const std::vector<float>& samples);
// `title`, if given, goes into a LIST/INFO chunk after the data, as sound editors write it.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, WaveFormat format, const std::string& title = {});

} // namespace art
