// Sound 151, the end of a set (0.75 s): a quick rising flourish, C D E G C, the row filling
// up again, with the last note left to ring.
#include "res/artwork.h"
#include "tools/resgen/synth.h"

namespace res {
using namespace snd;

std::vector<float> SetEndSound(size_t samples) {
    Samples s(samples, 0.0f);
    const double notes[] = {523.25, 587.33, 659.26, 783.99, 1046.5};
    for (int i = 0; i < 5; ++i) {
        double at = i * 0.07, len = i == 4 ? 0.30 : 0.08;
        AddNote(s, {at, notes[i], len, 0.45, 0.003, 0.08}, {{1, 1.0, 0.5}, {2, 0.3, 0.2}, {3, 0.12, 0.1}});
    }
    Normalise(s, 0.80);
    FadeEdges(s, 0.002, 0.12);
    return s;
}

} // namespace res
