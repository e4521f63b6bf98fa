// Sets text in the pixel font of res/fonts/pixel_font.h, one whole pixel per dot.
#pragma once
#include "tools/resgen/painter.h"

#include <string_view>

namespace art {

// Width in pixels, with one blank column between letters.
int PixelTextWidth(std::string_view text);
// Draws with the top of the capitals at row `top`.
void DrawPixelText(Painter& p, std::string_view text, int x, int top, Rgb colour);

} // namespace art
