// Sound 163, the wheel's click (11 ms): a crisp tick, a burst of tuned noise over a short
// high ping, both dying away within a few milliseconds.
#include "res/artwork.h"
#include "tools/resgen/synth.h"

#include <cmath>

namespace res {
using namespace snd;

std::vector<float> WheelClick(size_t samples) {
    Samples s(samples, 0.0f);
    Noise noise(163);
    BandPass tuned(3200, 2.5);
    for (size_t i = 0; i < samples; ++i) {
        double t = i / kRate;
        s[i] = float(tuned(noise.next()) * std::exp(-t / 0.0012) * 2.0);
    }
    AddNote(s, {0, 1900, 0.006, 0.5, 0.0003, 0.004}, {{1, 1.0, 0.0018}});
    Normalise(s, 0.75);
    FadeEdges(s, 0.0003, 0.002);
    return s;
}

} // namespace res
