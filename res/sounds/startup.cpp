// Sound 132, the start-up tune (1.86 s): a bright rising arpeggio on a celesta-like voice,
// C E G C, landing on a ringing C major chord over a soft low C.
#include "res/artwork.h"
#include "tools/resgen/synth.h"

namespace res {
using namespace snd;

std::vector<float> StartupTune(size_t samples) {
    Samples s(samples, 0.0f);
    auto bell = [&](double at, double f, double len, double level) {
        AddNote(s, {at, f, len, level, 0.003, 0.12},
                {{1, 1.0, 0.9}, {2, 0.28, 0.35}, {3, 0.10, 0.18}, {4.07, 0.06, 0.09}});
    };
    const double C5 = 523.25, E5 = 659.26, G5 = 783.99, C6 = 1046.5;
    bell(0.00, C5, 0.30, 0.50);
    bell(0.13, E5, 0.30, 0.46);
    bell(0.26, G5, 0.30, 0.44);
    bell(0.39, C6, 1.30, 0.44);
    bell(0.52, E5, 1.17, 0.26);
    bell(0.52, G5, 1.17, 0.26);
    AddNote(s, {0.39, 130.81, 1.25, 0.30, 0.02, 0.2}, {{1, 1.0, 1.2}, {2, 0.3, 0.5}, {3, 0.08, 0.3}});
    Normalise(s, 0.80);
    FadeEdges(s, 0.002, 0.25);
    return s;
}

} // namespace res
