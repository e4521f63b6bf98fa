// Decodes a RIFF WAVE image (PCM 8 or 16 bit, Microsoft ADPCM; any number of channels) to
// signed 16-bit mono samples at a given rate: what a host's voice plays when it has no decoder
// of its own for the game's sounds (a browser decodes no ADPCM). Plain C++.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// The image's samples, channels averaged, resampled linearly to `rate`; nullopt for what
// ReadWaveInfo refuses or an ADPCM block that names a predictor the format does not have.
std::optional<std::vector<int16_t>> DecodeWaveMono(const void* image, size_t size, int rate);

} // namespace platform
