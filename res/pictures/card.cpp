/*
 * Paints a card's border as one filled ring.
 */
#include "res/pictures/card.h"

#include "tools/resgen/shapes.h"

namespace res {
void DrawCardEdge(art::Painter& p, art::Rgb colour, double width) {
    // Inner radius shrinks by width, keeping corners evenly thick: width 2 gives 5.
    p.fill(art::Ring(art::RoundRect(0, 0, kCardWidth, kCardHeight, kCardRadius),
                     art::RoundRect(width, width, kCardWidth - width, kCardHeight - width, kCardRadius - width)),
           colour);
}
} // namespace res
