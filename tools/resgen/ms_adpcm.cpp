// The encoder tries every predictor and a range of starting steps for each block and keeps
// the one whose decoded output is closest; each nibble is chosen against the decoder's own
// state, so rounding never drifts.
#include "tools/resgen/ms_adpcm.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace art {

// Converts between 16-bit samples and blocks of 4-bit codes. Each block stands alone: a header
// with the predictor index, the starting step and two raw samples, then one nibble for each
// further sample. State holds the decoding arithmetic for both directions: TryBlock picks a nibble
// with choose and at once feeds it to step, so the next prediction rests on decoded output, as it
// will in DecodeMsAdpcm. EncodeMsAdpcm compares such trials by their summed squared error.
const int16_t kAdpcmCoefficients[7][2] = {{256, 0}, {512, -256}, {0, 0}, {192, 64},
                                          {240, 0}, {460, -208}, {392, -232}};

namespace {
// Step factors in 1/256, indexed by the raw nibble. Codes from -3 to 3 shrink the step and larger
// ones grow it: a step of 100 after nibble 7 becomes 100 * 614 / 256 = 239.
constexpr int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};

struct State {
    int coef1, coef2;
    int delta;
    int s1, s2;   // last and second-last output

    // Decodes one nibble (0..15) and returns the output sample.
    int step(int nibble) {
        int predicted = (s1 * coef1 + s2 * coef2) / 256;
        int signedNibble = nibble >= 8 ? nibble - 16 : nibble;
        int out = std::clamp(predicted + delta * signedNibble, -32768, 32767);
        // The floor of 16 keeps the divisor in choose above zero and lets the step grow again: 16
        // * 307 / 256 = 19, whereas very small steps would round back down.
        delta = std::max(16, (delta * kAdapt[nibble]) / 256);
        s2 = s1;
        s1 = out;
        return out;
    }
    // The nibble whose output lies closest to the wanted sample.
    int choose(int wanted) const {
        // This must stay the same formula as in step, or the nibble would be chosen for another
        // prediction.
        int predicted = (s1 * coef1 + s2 * coef2) / 256;
        double q = double(wanted - predicted) / delta;
        int n = std::clamp(int(std::lround(q)), -8, 7);
        // Keeps the low four bits in two's complement, so -3 becomes 13, which step turns back
        // into -3.
        return n & 15;
    }
};

struct BlockResult {
    int predictor = 0, delta = 16;
    double error = 1e300;
    std::vector<uint8_t> nibbles;
};

BlockResult TryBlock(const int16_t* s, int n, int predictor, int delta) {
    BlockResult r{predictor, delta, 0, {}};
    // s1 is the later sample, so it takes s[1]. A block of one sample uses that sample for both.
    State st{kAdpcmCoefficients[predictor][0], kAdpcmCoefficients[predictor][1], delta, n > 1 ? s[1] : s[0], s[0]};
    for (int i = 2; i < n; ++i) {
        int nib = st.choose(s[i]);
        // The error is a double because the square of a large 16-bit difference would overflow an
        // int.
        double e = st.step(nib) - s[i];
        r.error += e * e;
        r.nibbles.push_back(uint8_t(nib));
    }
    return r;
}
} // namespace

std::vector<uint8_t> EncodeMsAdpcm(const std::vector<int16_t>& pcm, int blockAlign) {
    const int perBlock = AdpcmSamplesPerBlock(blockAlign);
    std::vector<uint8_t> out;
    for (size_t start = 0; start < pcm.size(); start += perBlock) {
        int n = int(std::min<size_t>(perBlock, pcm.size() - start));
        const int16_t* s = pcm.data() + start;
        BlockResult best;
        for (int p = 0; p < 7; ++p) {
            // Steps grow by about a quarter: 16, 21, 27, 34 and so on. The limit of 8192 lets each
            // fit the header's two bytes.
            for (int d = 16; d <= 8192; d = d * 5 / 4 + 1) {
                BlockResult r = TryBlock(s, n, p, d);
                // The strict comparison keeps the earliest trial on a tie, so the output is
                // repeatable.
                if (r.error < best.error) best = std::move(r);
            }
        }
        out.push_back(uint8_t(best.predictor));
        out.push_back(uint8_t(best.delta));
        out.push_back(uint8_t(best.delta >> 8));
        int16_t first = s[0], second = n > 1 ? s[1] : s[0];
        // The second sample goes before the first, the order in which the decoder reads s1 and s2.
        out.push_back(uint8_t(second));
        out.push_back(uint8_t(uint16_t(second) >> 8));
        out.push_back(uint8_t(first));
        out.push_back(uint8_t(uint16_t(first) >> 8));
        for (size_t i = 0; i < best.nibbles.size(); i += 2) {
            // An odd last nibble is paired with 0. The decoder drops that filler only through its
            // samples limit, so the caller must pass the true count.
            uint8_t hi = best.nibbles[i], lo = i + 1 < best.nibbles.size() ? best.nibbles[i + 1] : 0;
            out.push_back(uint8_t(hi << 4 | lo));
        }
    }
    return out;
}

std::vector<int16_t> DecodeMsAdpcm(const std::vector<uint8_t>& data, int blockAlign, size_t samples) {
    std::vector<int16_t> out;
    for (size_t at = 0; at + kAdpcmHeaderBytes <= data.size() && out.size() < samples; at += blockAlign) {
        const uint8_t* b = data.data() + at;
        size_t len = std::min<size_t>(blockAlign, data.size() - at);
        // Limits the index to the table's seven rows, whatever the byte holds.
        int p = std::min<int>(b[0], 6);
        State st{kAdpcmCoefficients[p][0], kAdpcmCoefficients[p][1], int16_t(b[1] | b[2] << 8),
                 int16_t(b[3] | b[4] << 8), int16_t(b[5] | b[6] << 8)};
        // s2 is the older of the two header samples, so it is output first.
        out.push_back(int16_t(st.s2));
        if (out.size() < samples) out.push_back(int16_t(st.s1));
        for (size_t i = kAdpcmHeaderBytes; i < len && out.size() < samples; ++i) {
            out.push_back(int16_t(st.step(b[i] >> 4)));
            if (out.size() < samples) out.push_back(int16_t(st.step(b[i] & 15)));
        }
    }
    return out;
}

} // namespace art
