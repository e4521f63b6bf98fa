// Sound 135, the refusal buzz (0.51 s): two short low "uh-uh" tones falling a fourth, a
// rounded square wave (odd harmonics only, the upper ones softened) so it is unmistakable
// without being harsh.
#include "res/artwork.h"
#include "tools/resgen/synth.h"

namespace res {
using namespace snd;

std::vector<float> RefusalBuzz(size_t samples) {
    Samples s(samples, 0.0f);
    auto buzz = [&](double at, double f, double len) {
        AddNote(s, {at, f, len, 0.5, 0.008, 0.03},
                {{1, 1.0, 0}, {3, 0.33, 0}, {5, 0.16, 0}, {7, 0.08, 0}, {9, 0.04, 0}, {2, 0.12, 0}});
    };
    buzz(0.00, 220.0, 0.17);
    buzz(0.25, 164.8, 0.22);
    LowPass lp(2500);
    for (float& v : s) v = lp(v);
    Normalise(s, 0.50);
    FadeEdges(s, 0.002, 0.01);
    return s;
}

} // namespace res
