// Picture 130, the plain card face: white, a thin red rounded edge, and a pale pink panel
// outlined in red where the game writes the value (its digits go in x 14..82, y 36..96).
#include "res/artwork.h"
#include "res/pictures/card.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"

namespace res {
using namespace art;
using namespace colour;

namespace {
// A small red lozenge, the card's corner mark.
void Lozenge(Painter& p, double cx, double cy) {
    FillContour(p, Polygon({{cx, cy - 6}, {cx + 4, cy}, {cx, cy + 6}, {cx - 4, cy}}), kRed);
}
} // namespace

void DrawCardFace(Painter& p, int) {
    DrawCardEdge(p, kRed, 2);
    p.fill(Ring(RoundRect(4, 4, 94, 130, 5), RoundRect(5, 5, 93, 129, 4)), kPink);
    Lozenge(p, 14, 17);
    Lozenge(p, 84, 117);
    p.fill(Path{}.add(RoundRect(9, 30, 89, 103, 9)), kRed);
    p.fill(Path{}.add(RoundRect(11, 32, 87, 101, 7)), kPink);
}

} // namespace res
