// Sound 151, the end of a set (0.75 s): a quick rising run, C D E G, as the row fills up
// again, landing on a bright C major chord that rings out.
#include "res/artwork.h"
#include "tools/resgen/synth.h"

namespace res {
using namespace snd;

std::vector<float> SetEndSound(size_t samples) {
    Samples s(samples, 0.0f);
    auto pluck = [&](double at, double f, double len, double level) {
        AddNote(s, {at, f, len, level, 0.003, 0.05}, {{1, 1.0, 0.35}, {2, 0.3, 0.15}, {3, 0.12, 0.08}});
    };
    const double run[] = {523.25, 587.33, 659.26, 783.99};
    for (int i = 0; i < 4; ++i) pluck(i * 0.065, run[i], 0.05, 0.5);
    for (double f : {523.25, 659.26, 783.99, 1046.5}) pluck(0.26, f, 0.38, 0.3);
    Normalise(s, 0.80);
    FadeEdges(s, 0.002, 0.10);
    return s;
}

} // namespace res
