// Reads the header of a RIFF WAVE image: its format and how many samples it holds, without
// decoding it. Plain C++, so lengths are known with or without a sound device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

constexpr uint16_t kWaveFormatPcm = 1;
constexpr uint16_t kWaveFormatMsAdpcm = 2;

struct WaveInfo {
    uint16_t formatTag = 0;
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    size_t imageSize = 0;    // the whole RIFF image, as its header gives it
    size_t dataSize = 0;     // bytes of the "data" chunk present in the image
    uint32_t frames = 0;     // samples per channel
    size_t formatOffset = 0, formatSize = 0;   // the "fmt " chunk's body in the image
    size_t dataOffset = 0;                      // the "data" chunk's body in the image
    uint16_t samplesPerBlock = 0;               // ADPCM: samples per channel in a whole block
};

// The size a RIFF WAVE image declares in its first 12 bytes, or 0 if they are not RIFF/WAVE.
size_t WaveImageSize(const void* image);
// The format and length of a PCM (8 or 16 bit) or Microsoft ADPCM image of at most size bytes;
// nullopt for anything else or a header that does not hold together.
std::optional<WaveInfo> ReadWaveInfo(const void* image, size_t size);
// Its length in milliseconds, rounded up, so a wait of that long outlasts the sound.
int WaveLengthMs(const WaveInfo& info);

} // namespace platform
