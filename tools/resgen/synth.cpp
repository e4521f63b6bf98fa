// Plain additive synthesis: each partial is a sine with its own exponential decay, shaped by
// a short linear attack and a cosine release.
#include "tools/resgen/synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace snd {
namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;

double Envelope(const Note& n, double t) {
    if (t < 0) return 0;
    // No attack means full level from the first sample, without dividing by zero.
    double a = n.attack > 0 ? std::min(1.0, t / n.attack) : 1.0;
    if (t > n.length) {
        // The floor does the same for a release of 0. Halfway through the release r is 0.5 and the
        // factor is 0.5.
        double r = (t - n.length) / std::max(n.release, 1e-6);
        a *= r >= 1 ? 0.0 : 0.5 + 0.5 * std::cos(std::numbers::pi * r);
    }
    return a;
}

void Render(Samples& out, const Note& note, double f1, std::initializer_list<Partial> partials) {
    size_t first = At(note.start);
    size_t last = std::min(out.size(), At(note.start + note.length + note.release));
    // Each partial accumulates its own phase instead of using frequency times t, so a gliding
    // pitch bends without jumps in the wave.
    std::vector<double> phase(partials.size(), 0.0);
    double span = note.length + note.release;
    for (size_t i = first; i < last; ++i) {
        double t = double(i - first) / kRate;
        // Equal ratios in equal times: a glide from 440 to 880 passes 622 Hz at its middle, not
        // 660.
        double f = f1 == note.frequency ? f1 : note.frequency * std::pow(f1 / note.frequency, std::min(1.0, t / span));
        double env = Envelope(note, t) * note.level;
        double v = 0;
        size_t k = 0;
        for (const Partial& p : partials) {
            double fk = f * p.ratio;
            // Partials at or above half the sample rate would fold back as false tones, so they
            // are silent. Their phase still advances, ready for a glide that brings them back into
            // range.
            if (fk < kRate / 2) {
                double decay = p.decay > 0 ? std::exp(-t / p.decay) : 1.0;
                v += p.level * decay * std::sin(phase[k]);
            }
            phase[k] += kTwoPi * fk / kRate;
            ++k;
        }
        // Adds rather than assigns, so overlapping notes mix.
        out[i] += float(v * env);
    }
}
} // namespace

void AddNote(Samples& out, const Note& note, std::initializer_list<Partial> partials) {
    Render(out, note, note.frequency, partials);
}

void AddGlide(Samples& out, const Note& note, double f1, std::initializer_list<Partial> partials) {
    Render(out, note, f1, partials);
}

float Noise::next() {
    // A 32-bit xorshift: a non-zero state never becomes zero, which is why the constructor
    // replaces a seed of 0.
    s_ ^= s_ << 13;
    s_ ^= s_ >> 17;
    s_ ^= s_ << 5;
    return float(double(s_) / 2147483648.0 - 1.0);
}

BandPass::BandPass(double centre, double q) {
    double w = kTwoPi * centre / kRate, alpha = std::sin(w) / (2 * q);
    double a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
}

float BandPass::operator()(float x) {
    // There is no x1 term because the middle feed-forward coefficient of this filter is zero; x1
    // is kept only to become x2.
    double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
    x2 = x1;
    x1 = x;
    y2 = y1;
    y1 = y;
    return float(y);
}

// A cutoff of 1000 Hz gives k of about 0.25, so each sample moves the output a quarter of the way
// to the input.
LowPass::LowPass(double cutoff) : k(1 - std::exp(-kTwoPi * cutoff / kRate)) {}

float LowPass::operator()(float x) {
    y += k * (x - y);
    return float(y);
}

void Normalise(Samples& s, double peak) {
    float top = 0;
    for (float v : s) top = std::max(top, std::abs(v));
    // Silence is left as it is, since it has no peak to divide by.
    if (top > 0)
        for (float& v : s) v = float(v * peak / top);
}

void FadeEdges(Samples& s, double fadeIn, double fadeOut) {
    // A fade longer than the sound is shortened to fit it; where both fades overlap, their factors
    // multiply.
    size_t in = std::min(s.size(), At(fadeIn)), out = std::min(s.size(), At(fadeOut));
    for (size_t i = 0; i < in; ++i) s[i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * i / in));
    for (size_t i = 0; i < out; ++i)
        s[s.size() - 1 - i] *= float(0.5 - 0.5 * std::cos(std::numbers::pi * i / out));
}

} // namespace snd
