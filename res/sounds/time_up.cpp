// Sound 149, the run-out sound (2.12 s): three falling chimes, G E C, then a low C that rings
// out, on a bell voice with slightly inharmonic overtones.
#include "res/artwork.h"
#include "tools/resgen/synth.h"

namespace res {
using namespace snd;

std::vector<float> TimeUpSound(size_t samples) {
    Samples s(samples, 0.0f);
    auto chime = [&](double at, double f, double len, double level) {
        AddNote(s, {at, f, len, level, 0.002, 0.25},
                {{1, 1.0, 0.8}, {2.0, 0.45, 0.45}, {2.76, 0.22, 0.25}, {5.4, 0.08, 0.08}, {0.5, 0.12, 1.0}});
    };
    chime(0.00, 783.99, 0.30, 0.45);
    chime(0.22, 659.26, 0.30, 0.45);
    chime(0.44, 523.25, 0.30, 0.45);
    chime(0.70, 261.63, 1.15, 0.60);
    Normalise(s, 0.80);
    FadeEdges(s, 0.002, 0.30);
    return s;
}

} // namespace res
