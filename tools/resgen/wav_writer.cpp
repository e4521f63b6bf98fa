// "RIFF" size "WAVE", then "fmt " (and "fact" for ADPCM, which holds the sample count since
// the last block is short), then "data"; odd chunks get a pad byte.
#include "tools/resgen/wav_writer.h"

#include "tools/resgen/bytes.h"
#include "tools/resgen/ms_adpcm.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {
void Chunk(ByteWriter& w, const char* tag, const std::vector<uint8_t>& body) {
    w.tag(tag);
    // The size leaves out the pad byte: a body of 5 bytes records 5 but takes up 6.
    w.u32(uint32_t(body.size()));
    w.append(body);
    if (body.size() % 2) w.u8(0);
}
} // namespace

std::vector<int16_t> ToPcm16(const std::vector<float>& samples) {
    std::vector<int16_t> out;
    out.reserve(samples.size());
    // Clamping after the scaling clips loud samples instead of letting them wrap: 1.0 gives 32767,
    // and -1.1 gives -36044, held at -32768.
    for (float s : samples) out.push_back(int16_t(std::clamp(std::lround(s * 32767.0), -32768L, 32767L)));
    return out;
}

std::vector<uint8_t> EncodeWav(const std::vector<float>& samples, WaveFormat format, const std::string& title) {
    ByteWriter fmt, data;
    const uint32_t n = uint32_t(samples.size());
    switch (format) {
    case WaveFormat::Pcm8:
        // 8-bit WAV samples are unsigned with silence at 128, so 1.0 becomes 255 and -1.0 becomes
        // 1.
        for (float s : samples) data.u8(uint8_t(std::clamp(std::lround(s * 127.0) + 128, 0L, 255L)));
        break;
    case WaveFormat::Pcm16:
        for (int16_t v : ToPcm16(samples)) data.i16(v);
        break;
    case WaveFormat::MsAdpcm:
        data.append(EncodeMsAdpcm(ToPcm16(samples), kAdpcmBlockAlign));
        break;
    }
    if (format == WaveFormat::MsAdpcm) {
        // A block of 512 bytes, for example, would hold (512 - 7) * 2 + 2 = 1012 samples.
        const int perBlock = AdpcmSamplesPerBlock(kAdpcmBlockAlign);
        fmt.u16(2);
        fmt.u16(1);
        fmt.u32(kSampleRate);
        // Average bytes a second; multiplying before the integer division keeps the precision.
        fmt.u32(uint32_t(kSampleRate) * kAdpcmBlockAlign / perBlock);
        fmt.u16(kAdpcmBlockAlign);
        fmt.u16(4);
        // 2 + 2 + 7 * 4 = 32, which must match the fields written after it.
        fmt.u16(32);   // extra bytes: samples per block, count and the 7 coefficient pairs
        fmt.u16(uint16_t(perBlock));
        fmt.u16(7);
        for (auto& pair : kAdpcmCoefficients) { fmt.i16(pair[0]); fmt.i16(pair[1]); }
    } else {
        const int bytes = format == WaveFormat::Pcm8 ? 1 : 2;
        fmt.u16(1);
        fmt.u16(1);
        fmt.u32(kSampleRate);
        fmt.u32(uint32_t(kSampleRate) * bytes);
        // With one channel, a sample frame is just one sample's bytes.
        fmt.u16(uint16_t(bytes));
        fmt.u16(uint16_t(8 * bytes));
    }
    ByteWriter w;
    w.tag("RIFF");
    // Holds the place of the total size, which is known only at the end.
    w.u32(0);
    w.tag("WAVE");
    Chunk(w, "fmt ", fmt.take());
    if (format == WaveFormat::MsAdpcm) {
        ByteWriter fact;
        fact.u32(n);
        Chunk(w, "fact", fact.take());
    }
    Chunk(w, "data", data.take());
    if (!title.empty()) {
        ByteWriter info;
        info.tag("INFO");
        std::vector<uint8_t> name(title.begin(), title.end());
        // The terminating zero counts towards the size: "Hi" records 3 and then gets a pad byte.
        name.push_back(0);
        Chunk(info, "INAM", name);
        // The INAM chunk, with any pad byte, lies inside the LIST body, so the LIST size includes
        // it.
        Chunk(w, "LIST", info.take());
    }
    // Offset 4 follows the "RIFF" tag. The size excludes that tag and itself, 8 bytes, and must be
    // patched after the last chunk.
    w.patch32(4, uint32_t(w.size() - 8));
    return w.take();
}

} // namespace art
