// Sets text in the skeleton font of res/fonts/stroke_font.h.
#pragma once
#include "tools/resgen/painter.h"

#include <string_view>

namespace art {

struct TextStyle {
    double size = 10;        // capital height of the centre lines, in pixels
    double weight = 2;       // pen width in pixels; ink is size + weight tall
    Rgb colour{};
    double tracking = 1.8;   // extra space between letters, in font units (tenths of `size`)
    // Snap lines and arc centres to the pixel grid so straight stems stay sharp at small
    // sizes (an even weight then covers whole pixels).
    bool hint = false;
};

// Width of the ink, in pixels.
double TextWidth(std::string_view text, const TextStyle& style);
// Draws with the ink's top-left corner at (x, top): capitals fill top .. top + size + weight.
void DrawText(Painter& p, std::string_view text, double x, double top, const TextStyle& style);
// Centres the ink of capitals on (cx, cy).
void DrawTextCentred(Painter& p, std::string_view text, double cx, double cy, const TextStyle& style);

} // namespace art
