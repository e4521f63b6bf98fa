// Picture 131, the card back: a red lattice on white with a red oval at the centre and a thin
// black edge. In the deck row only its left 16 columns show for most cards, so the edge and
// the lattice carry the look.
#include "res/artwork.h"
#include "res/pictures/card.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"

namespace res {
using namespace art;
using namespace colour;

void DrawCardBack(Painter& p, int) {
    DrawCardEdge(p, kBlack, 1);
    const Box field{6, 6, 92, 128};
    {
        ClipGuard clip(p, field);
        Path lattice;
        for (double d = -140; d < 240; d += 8) {
            lattice.add(Capsule({d, 0}, {d + 140, 140}, 1.5));
            lattice.add(Capsule({d + 140, 0}, {d, 140}, 1.5));
        }
        p.fill(lattice, kRed);
    }
    p.fill(Ring(RoundRect(4, 4, 94, 130, 4), RoundRect(6, 6, 92, 128, 2)), kRed);
    // The centre spot: a white halo, the red oval, a fine white ring inside it.
    const double cx = kCardWidth / 2.0, cy = kCardHeight / 2.0;
    FillContour(p, Ellipse(cx, cy, 21, 29), kWhite);
    FillContour(p, Ellipse(cx, cy, 17, 25), kRed);
    p.fill(Ring(Ellipse(cx, cy, 13, 21), Ellipse(cx, cy, 11.5, 19.5)), kWhite);
}

} // namespace res
