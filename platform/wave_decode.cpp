// Decodes RIFF WAVE images; see wave_decode.h. Microsoft ADPCM as its format defines it: each
// block starts with, per channel, a predictor, a step and two whole samples (the older first
// out), then 4-bit differences, high nibble first, channels interleaved.
#include "platform/wave_decode.h"
#include "platform/wave.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace platform {
namespace {

// DecodeWaveMono has ReadWaveInfo check the image, expands it to interleaved 16-bit samples,
// averages the channels of each frame and resamples the result. PCM is widened in its own loop,
// while ADPCM goes through DecodeAdpcm, which keeps one Channel per channel and reloads it at each
// block header, so no block depends on the one before.
int16_t S16(const unsigned char* p) { return int16_t(uint16_t(p[0] | (p[1] << 8))); }

// Indexed by the raw nibble, in 256ths of the current step: small differences shrink the step and
// large ones grow it, up to threefold for nibble 8, which stands for -8.
constexpr std::array<int, 16> kAdaptation = {230, 230, 230, 230, 307, 409, 512, 614,
                                             768, 614, 512, 409, 307, 230, 230, 230};
// The seven predictors every Microsoft ADPCM file has; a file may list more.
constexpr std::array<std::array<int, 2>, 7> kStandardCoefficients = {
    {{256, 0}, {512, -256}, {0, 0}, {192, 64}, {240, 0}, {460, -208}, {392, -232}}};

// Decoder state of one channel: sample1 is the latest sample and sample2 the one before it.
struct Channel {
    int coef1 = 0, coef2 = 0, delta = 0, sample1 = 0, sample2 = 0;
    // With coefficients 512 and -256, samples 100 and 50 and a step of 20, nibble 15 counts as -1:
    // the prediction is 150, the result 130, and the step becomes 230 * 20 / 256 = 17.
    int16_t Next(int nibble) {
        const int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
        const int predicted = (sample1 * coef1 + sample2 * coef2) / 256;
        const int value = std::clamp(predicted + signedNibble * delta, -32768, 32767);
        sample2 = sample1;
        sample1 = value;
        // The floor of 16 keeps the step from shrinking to zero, after which each difference would
        // add nothing.
        delta = std::max(16, kAdaptation[size_t(nibble)] * delta / 256);
        return int16_t(value);
    }
};

// Interleaved frames of `channels` samples.
bool DecodeAdpcm(const unsigned char* image, const WaveInfo& w, std::vector<int16_t>& out) {
    std::vector<std::array<int, 2>> coefficients(kStandardCoefficients.begin(), kStandardCoefficients.end());
    if (w.formatSize >= 22) {   // cbSize, samples per block, the coefficient count, the table
        const unsigned char* fmt = image + w.formatOffset;
        const size_t count = uint16_t(fmt[20] | (fmt[21] << 8));
        // A table that does not fit in the chunk is ignored and the standard seven stay in use.
        if (count > 0 && 22 + 4 * count <= w.formatSize) {
            coefficients.clear();
            for (size_t k = 0; k < count; ++k) coefficients.push_back({S16(fmt + 22 + 4 * k), S16(fmt + 24 + 4 * k)});
        }
    }
    const size_t channels = w.channels, header = 7 * channels;
    const unsigned char* data = image + w.dataOffset;
    const size_t total = size_t(w.frames) * channels;
    std::vector<Channel> state(channels);
    // A last block without a whole header is dropped, just as AdpcmFrames does not count it.
    for (size_t at = 0; at + header <= w.dataSize && out.size() < total; at += w.blockAlign) {
        const unsigned char* block = data + at;
        const size_t end = std::min<size_t>(w.blockAlign, w.dataSize - at);
        for (size_t c = 0; c < channels; ++c) {
            const size_t predictor = block[c];
            // One bad predictor index fails the whole image, because the samples already decoded
            // are not returned.
            if (predictor >= coefficients.size()) return false;
            state[c].coef1 = coefficients[predictor][0];
            state[c].coef2 = coefficients[predictor][1];
            state[c].delta = S16(block + channels + 2 * c);
            state[c].sample1 = S16(block + 3 * channels + 2 * c);
            state[c].sample2 = S16(block + 5 * channels + 2 * c);
        }
        for (size_t c = 0; c < channels; ++c) out.push_back(int16_t(state[c].sample2));
        for (size_t c = 0; c < channels; ++c) out.push_back(int16_t(state[c].sample1));
        // A block holds samplesPerBlock frames; nibbles past them are padding.
        const size_t blockFrames = std::max<size_t>(w.samplesPerBlock, 2);
        // The two header samples are frames already. The channel index carries over from nibble to
        // nibble, so a stereo byte holds one frame and a mono byte two.
        size_t frames = 2, c = 0;
        for (size_t i = header; i < end && frames < blockFrames; ++i) {
            for (const int nibble : {block[i] >> 4, block[i] & 15}) {
                if (frames >= blockFrames) break;
                out.push_back(state[c].Next(nibble));
                if (++c == channels) {
                    c = 0;
                    ++frames;
                }
            }
        }
    }
    // Taking the smaller size means this can only shorten the output, never pad it with silence.
    out.resize(std::min(out.size(), total));
    return true;
}

std::vector<int16_t> Resampled(const std::vector<int16_t>& in, uint32_t from, int to) {
    if (in.empty() || from == uint32_t(to)) return in;
    // Rounds down, so 3 samples at 22050 Hz become 6 at 44100 Hz. The product is taken in 64 bits
    // before dividing.
    const size_t n = size_t(uint64_t(in.size()) * uint64_t(to) / from);
    std::vector<int16_t> out(n);
    for (size_t i = 0; i < n; ++i) {
        const double at = double(i) * from / to;
        const size_t k = size_t(at);
        const double f = at - double(k);
        // Positions past the last sample repeat it: doubling the rate of 100, 200 gives 100, 150,
        // 200, 200.
        const int a = in[std::min(k, in.size() - 1)], b = in[std::min(k + 1, in.size() - 1)];
        out[i] = int16_t(std::lround(a + (b - a) * f));
    }
    return out;
}

} // namespace

std::optional<std::vector<int16_t>> DecodeWaveMono(const void* image, size_t size, int rate) {
    const std::optional<WaveInfo> w = ReadWaveInfo(image, size);
    // A rate above zero is also what Resampled needs, since it divides by it and converts it to
    // unsigned.
    if (!w || rate <= 0) return std::nullopt;
    const auto* p = static_cast<const unsigned char*>(image);
    std::vector<int16_t> frames;
    if (w->formatTag == kWaveFormatPcm) {
        const size_t bytes = w->bitsPerSample / 8;
        frames.reserve(size_t(w->frames) * w->channels);
        // The frame count came from the data bytes present, so these reads stay inside the data
        // chunk.
        for (size_t i = 0; i < size_t(w->frames) * w->channels; ++i) {
            const unsigned char* s = p + w->dataOffset + i * bytes;
            // Eight-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and
            // 255 becomes 32512.
            frames.push_back(bytes == 1 ? int16_t((int(s[0]) - 128) * 256) : S16(s));
        }
    } else if (!DecodeAdpcm(p, *w, frames)) {
        return std::nullopt;
    }
    std::vector<int16_t> mono(frames.size() / w->channels);
    for (size_t i = 0; i < mono.size(); ++i) {
        // ReadWaveInfo allows at most 8 channels, so the sum fits an int easily and the average
        // fits 16 bits.
        int sum = 0;
        for (size_t c = 0; c < w->channels; ++c) sum += frames[i * w->channels + c];
        mono[i] = int16_t(sum / int(w->channels));
    }
    return Resampled(mono, w->sampleRate, rate);
}

} // namespace platform
