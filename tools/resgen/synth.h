// Small building blocks for the sound recipes: notes made of decaying partials, filtered
// noise, envelopes. Everything is mono at 22,050 Hz in -1..1, and the noise comes from a
// fixed-seed generator, so a recipe gives the same samples on every run.
#pragma once
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace snd {

using Samples = std::vector<float>;
constexpr double kRate = 22050.0;

inline size_t At(double seconds) { return size_t(seconds * kRate + 0.5); }

// One sine component of a note: frequency as a multiple of the note's, its level, and how
// fast it dies away (seconds for the level to fall to 1/e; 0 = it does not decay).
struct Partial {
    double ratio, level, decay;
};

struct Note {
    double start = 0;      // seconds
    double frequency = 440;
    double length = 0.2;   // seconds until the release starts
    double level = 0.5;
    double attack = 0.004; // seconds
    double release = 0.03; // seconds of fade after `length`
};

// Adds a note of the given partials into `out` (which is not resized; the note is cut at its end).
void AddNote(Samples& out, const Note& note, std::initializer_list<Partial> partials);
// A sliding tone: the frequency moves exponentially from f0 to f1 over the note.
void AddGlide(Samples& out, const Note& note, double f1, std::initializer_list<Partial> partials);

class Noise {
public:
    explicit Noise(uint32_t seed) : s_(seed ? seed : 1) {}
    float next();   // uniform in -1..1
private:
    uint32_t s_;
};

// Two-pole resonant band-pass (RBJ), for tuned noise and clicks.
class BandPass {
public:
    BandPass(double centre, double q);
    float operator()(float x);
private:
    double b0, b2, a1, a2, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
};

// One-pole low-pass, to round off harsh edges.
class LowPass {
public:
    explicit LowPass(double cutoff);
    float operator()(float x);
private:
    double k, y = 0;
};

// Scales the whole sound so its highest peak is `peak`.
void Normalise(Samples& s, double peak);
// Raised-cosine fade in and out over the given times, so the sound starts and ends at rest.
void FadeEdges(Samples& s, double fadeIn, double fadeOut);

} // namespace snd
