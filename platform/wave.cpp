// Reads RIFF WAVE headers the way the wave player does: chunks in any order, each padded to an
// even size; "fmt " and "data" are needed, the others ("fact", "LIST", ...) are skipped.
#include "platform/wave.h"

#include "platform/sound.h"

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// Walks the chunk list once, noting where the format and the samples lie, then checks that the
// format's fields agree before the data size is turned into frames and milliseconds. Numbers are
// put together byte by byte as little-endian, so the image needs no alignment, and offsets count
// from its start.
uint16_t U16(const unsigned char* p) { return uint16_t(p[0] | (p[1] << 8)); }
uint32_t U32(const unsigned char* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24); }
bool Is(const unsigned char* p, const char* id) { return std::memcmp(p, id, 4) == 0; }

// An ADPCM block: a 7-byte header per channel holding two whole samples, then 4-bit samples.
uint32_t AdpcmFrames(const WaveInfo& w, uint16_t samplesPerBlock) {
    const size_t header = 7u * w.channels;
    const size_t full = w.dataSize / w.blockAlign, rest = w.dataSize % w.blockAlign;
    size_t frames = full * samplesPerBlock;
    // A cut-off last block counts once its header is whole. Mono with 256-byte blocks of 500
    // samples and 300 bytes of data gives 500 + 2 + (44 - 7) * 2 = 576 frames.
    if (rest >= header) frames += 2 + (rest - header) * 2 / w.channels;
    return uint32_t(frames);
}

bool FormatHoldsTogether(const WaveInfo& w, uint16_t& samplesPerBlock) {
    // Refusing zeros here is what lets the frame and length calculations divide by these fields.
    if (w.channels == 0 || w.channels > 8 || w.sampleRate == 0 || w.blockAlign == 0) return false;
    if (w.formatTag == kWaveFormatPcm)
        return (w.bitsPerSample == 8 || w.bitsPerSample == 16) && w.blockAlign == w.channels * w.bitsPerSample / 8;
    if (w.formatTag != kWaveFormatMsAdpcm || w.bitsPerSample != 4 || w.blockAlign < 7u * w.channels) return false;
    const uint16_t most = uint16_t((w.blockAlign - 7u * w.channels) * 2 / w.channels + 2);
    // Zero means the format chunk was too short to give the count or gave none, so the block is
    // taken as full.
    if (samplesPerBlock == 0) samplesPerBlock = most;
    return samplesPerBlock >= 2 && samplesPerBlock <= most;
}

} // namespace

// Takes no size, so the caller must know that 12 bytes are readable, as ReadWaveInfo checks first.
// The 8 added are the tag and the size field, which the declared size leaves out.
size_t WaveImageSize(const void* image) {
    const auto* p = static_cast<const unsigned char*>(image);
    if (!p || !Is(p, "RIFF") || !Is(p + 8, "WAVE")) return 0;
    return size_t(U32(p + 4)) + 8;
}

std::optional<WaveInfo> ReadWaveInfo(const void* image, size_t size) {
    const auto* p = static_cast<const unsigned char*>(image);
    if (!p || size < 12) return std::nullopt;
    const size_t declared = WaveImageSize(p);
    if (declared < 12) return std::nullopt;
    // Neither bytes beyond the buffer nor bytes after the declared image are read as chunks.
    const size_t end = std::min(size, declared);

    WaveInfo w;
    w.imageSize = declared;
    uint16_t samplesPerBlock = 0;
    bool haveFormat = false, haveData = false;
    for (size_t at = 12; at + 8 <= end;) {
        const unsigned char* chunk = p + at;
        const size_t len = U32(chunk + 4), body = at + 8, room = end - body;
        if (Is(chunk, "fmt ") && len >= 16 && room >= 16) {
            w.formatTag = U16(chunk + 8);
            w.channels = U16(chunk + 10);
            w.sampleRate = U32(chunk + 12);
            w.blockAlign = U16(chunk + 20);
            w.bitsPerSample = U16(chunk + 22);
            if (len >= 20 && room >= 20) samplesPerBlock = U16(chunk + 26);
            w.formatOffset = body;
            w.formatSize = std::min(len, room);
            haveFormat = true;
        } else if (Is(chunk, "data")) {
            w.dataSize = std::min(len, room);   // a cut-off image plays what it holds
            w.dataOffset = body;
            haveData = true;
        }
        // A chunk that overruns the end has to be the last one, since no next header can be found
        // after it.
        if (len > room) break;
        at = body + len + (len & 1);
    }
    if (!haveFormat || !haveData || !FormatHoldsTogether(w, samplesPerBlock)) return std::nullopt;
    w.frames = w.formatTag == kWaveFormatPcm ? uint32_t(w.dataSize / w.blockAlign) : AdpcmFrames(w, samplesPerBlock);
    w.samplesPerBlock = samplesPerBlock;
    return w;
}

// One frame at 22050 Hz gives 1 ms, not 0. The sample rate must not be zero, which ReadWaveInfo
// ensures.
int WaveLengthMs(const WaveInfo& info) {
    return int((uint64_t(info.frames) * 1000 + info.sampleRate - 1) / info.sampleRate);
}

int WaveLengthMs(const void* image, size_t size) {
    const auto info = ReadWaveInfo(image, size);
    return info ? WaveLengthMs(*info) : -1;
}

} // namespace platform
