// What the card pictures share: the card's size and its rounded outline.
#pragma once
#include "tools/resgen/painter.h"

namespace res {
inline constexpr int kCardWidth = 98, kCardHeight = 134;
inline constexpr double kCardRadius = 7;
// The card's edge: a rounded line of the given colour and width just inside the picture.
void DrawCardEdge(art::Painter& p, art::Rgb colour, double width);
} // namespace res
