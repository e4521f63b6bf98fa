// Small RIFF WAVE images made in the tests: PCM 8 and 16 bit, and Microsoft ADPCM through a
// tiny encoder that also returns what a correct decoder must give back.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace testwave {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint32_t v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
    Put16(b, v & 0xFFFF);
    Put16(b, v >> 16);
}

struct Chunk {
    std::string id;   // four characters
    Bytes body;
};

// A RIFF WAVE image of these chunks, each padded to an even size.
inline Bytes Riff(const std::vector<Chunk>& chunks) {
    Bytes b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    for (const Chunk& c : chunks) {
        b.insert(b.end(), c.id.begin(), c.id.end());
        Put32(b, uint32_t(c.body.size()));
        b.insert(b.end(), c.body.begin(), c.body.end());
        if (c.body.size() & 1) b.push_back(0);
    }
    const uint32_t riff = uint32_t(b.size() - 8);
    for (int i = 0; i < 4; ++i) b[4 + i] = uint8_t(riff >> (8 * i));
    return b;
}

inline Bytes PcmFormat(uint16_t channels, uint32_t rate, uint16_t bits) {
    Bytes f;
    const uint16_t align = uint16_t(channels * bits / 8);
    Put16(f, 1);
    Put16(f, channels);
    Put32(f, rate);
    Put32(f, rate * align);
    Put16(f, align);
    Put16(f, bits);
    return f;
}

inline Bytes Pcm16Wave(const std::vector<int16_t>& samples, uint32_t rate = 22050) {
    Bytes data;
    for (int16_t s : samples) Put16(data, uint16_t(s));
    return Riff({{"fmt ", PcmFormat(1, rate, 16)}, {"data", data}});
}

// Descriptive chunks before and after the data, one of odd size, as real files carry them.
inline Bytes Pcm8Wave(const Bytes& samples, uint32_t rate = 22050) {
    return Riff({{"LIST", {'I', 'N', 'F', 'O', 'x'}}, {"fmt ", PcmFormat(1, rate, 8)}, {"data", samples},
                 {"DISP", {1, 0, 0, 0}}});
}

// A sine of the given length, amplitude and period in samples.
inline std::vector<int16_t> Sine(size_t n, double amplitude, double period) {
    std::vector<int16_t> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = int16_t(std::lround(amplitude * std::sin(2 * M_PI * double(i) / period)));
    return s;
}

struct Adpcm {
    Bytes image;
    std::vector<int16_t> decoded;   // what a decoder must produce, sample for sample
};

// Mono Microsoft ADPCM with 512-byte blocks (1012 samples each; the last block may be short,
// and then ends on a whole byte).
// Every block uses predictor 0 (the previous sample), whose arithmetic has no rounding, so the
// expected output is exact.
inline Adpcm AdpcmWave(const std::vector<int16_t>& samples, uint32_t rate = 22050) {
    static const int kAdapt[16] = {230, 230, 230, 230, 307, 409, 512, 614, 768, 614, 512, 409, 307, 230, 230, 230};
    static const int kCoef1[7] = {256, 512, 0, 192, 240, 460, 392};
    static const int kCoef2[7] = {0, -256, 0, 64, 0, -208, -232};
    constexpr uint16_t kAlign = 512, kPerBlock = 1012;

    Adpcm out;
    Bytes data;
    for (size_t start = 0; start < samples.size(); start += kPerBlock) {
        const size_t n = std::min<size_t>(kPerBlock, samples.size() - start);
        int delta = 16, s2 = samples[start], s1 = n > 1 ? samples[start + 1] : 0;
        data.push_back(0);   // predictor
        Put16(data, uint16_t(delta));
        Put16(data, uint16_t(int16_t(s1)));
        Put16(data, uint16_t(int16_t(s2)));
        out.decoded.push_back(int16_t(s2));
        out.decoded.push_back(int16_t(s1));   // a block always holds two whole samples
        uint8_t pending = 0;
        for (size_t i = 2; i < n; ++i) {
            const int predicted = s1;
            int nibble = int(std::lround(double(samples[start + i] - predicted) / delta));
            nibble = std::clamp(nibble, -8, 7);
            const int value = std::clamp(predicted + nibble * delta, -32768, 32767);
            delta = std::max(16, kAdapt[nibble & 15] * delta / 256);
            s2 = s1;
            s1 = value;
            out.decoded.push_back(int16_t(value));
            if (i % 2 == 0) pending = uint8_t((nibble & 15) << 4);
            else data.push_back(uint8_t(pending | (nibble & 15)));
        }
        if (n > 2 && n % 2 == 1) {   // the last byte's spare nibble 0 decodes as one more sample
            data.push_back(pending);
            out.decoded.push_back(int16_t(s1));
        }
    }
    Bytes fmt;
    Put16(fmt, 2);
    Put16(fmt, 1);
    Put32(fmt, rate);
    Put32(fmt, rate * kAlign / kPerBlock);
    Put16(fmt, kAlign);
    Put16(fmt, 4);
    Put16(fmt, 32);   // extra bytes: samples per block, the coefficient count and the table
    Put16(fmt, kPerBlock);
    Put16(fmt, 7);
    for (int k = 0; k < 7; ++k) {
        Put16(fmt, uint16_t(int16_t(kCoef1[k])));
        Put16(fmt, uint16_t(int16_t(kCoef2[k])));
    }
    Bytes fact;
    Put32(fact, uint32_t(samples.size()));
    out.image = Riff({{"fmt ", fmt}, {"fact", fact}, {"data", data}});
    return out;
}

} // namespace testwave
