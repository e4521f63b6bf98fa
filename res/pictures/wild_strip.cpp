// Picture 147, the wild value strip: 18 white boxes 38 px apart, framed and divided by 2-px
// green lines. Box b (1..18) starts with its left line at x = 38 (b - 1), so a click at
// x - left = 38 (b - 1) .. 38 b - 1 lands on the box whose label is the value the game gives:
// "1" to "9" in black, then "-1" to "-9" in red.
#include "res/artwork.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"
#include "tools/resgen/stroke_text.h"

#include <string>

namespace res {
using namespace art;
using namespace colour;

void DrawWildStrip(Painter& p, int) {
    constexpr int kPitch = 38, kBoxes = 18, kLine = 2;
    const int w = p.width(), h = p.height();
    FillRect(p, 0, 0, w, h, kGreen);
    for (int b = 0; b < kBoxes; ++b) {
        int x0 = b * kPitch + kLine, x1 = b + 1 < kBoxes ? (b + 1) * kPitch : w - kLine;
        FillRect(p, x0, kLine, x1, h - kLine, kWhite);
        int value = b < 9 ? b + 1 : 9 - (b + 1);
        TextStyle style{9, 2, value < 0 ? kRed : kBlack, 1.6, true};
        DrawTextCentred(p, std::to_string(value), (x0 + x1) / 2.0, h / 2.0, style);
    }
}

} // namespace res
