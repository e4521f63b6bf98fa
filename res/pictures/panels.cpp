// Pictures 133 and 134, the Total Score and Count Down panels: a raised blue frame with its
// title in white on the top band and a sunken white field at x 17..90, y 16..40, where the
// game writes the number.
#include "res/artwork.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"
#include "tools/resgen/pixel_text.h"

namespace res {
using namespace art;
using namespace colour;

namespace {
constexpr Rgb kNavy = rgb(0, 0, 96);
constexpr Rgb kBevelLight = rgb(112, 160, 255);
constexpr Rgb kBevelDark = rgb(0, 16, 128);
constexpr Rgb kPanelBlue = rgb(32, 80, 208);
constexpr Rgb kWellDark = rgb(0, 0, 112);
constexpr Rgb kWellLight = rgb(144, 184, 255);
// The field the digits are drawn in (right and bottom outside).
constexpr int kFieldX0 = 17, kFieldY0 = 16, kFieldX1 = 91, kFieldY1 = 41;

// Light on the top and left, dark on the bottom and right, meeting on the diagonals.
void Bevel(Painter& p, double x0, double y0, double x1, double y1, double w, Rgb topLeft, Rgb bottomRight) {
    FillContour(p, Polygon({{x0, y0}, {x1, y0}, {x1 - w, y0 + w}, {x0 + w, y0 + w}, {x0 + w, y1 - w}, {x0, y1}}),
                topLeft);
    FillContour(p, Polygon({{x1, y0}, {x1, y1}, {x0, y1}, {x0 + w, y1 - w}, {x1 - w, y1 - w}, {x1 - w, y0 + w}}),
                bottomRight);
}

void DrawPanel(Painter& p, const char* title) {
    const int w = p.width(), h = p.height();
    FillRect(p, 0, 0, w, h, kNavy);
    Bevel(p, 1, 1, w - 1, h - 1, 2, kBevelLight, kBevelDark);
    FillRect(p, 3, 3, w - 3, h - 3, kPanelBlue);
    Bevel(p, kFieldX0 - 2, kFieldY0 - 2, kFieldX1 + 2, kFieldY1 + 2, 2, kWellDark, kWellLight);
    FillRect(p, kFieldX0, kFieldY0, kFieldX1, kFieldY1, kWhite);
    // Corner studs on the bottom band.
    for (double x : {8.5, w - 8.5}) {
        FillContour(p, Ellipse(x, 49.5, 2.5, 2.5), kBevelDark);
        FillContour(p, Ellipse(x - 0.5, 49, 1.5, 1.5), kBevelLight);
    }
    // The title in white with a navy shadow, on the top band (rows 3..13).
    const int x = (w - PixelTextWidth(title)) / 2;
    DrawPixelText(p, title, x + 1, 5, kNavy);
    DrawPixelText(p, title, x, 4, kWhite);
}
} // namespace

void DrawScorePanel(Painter& p, int) { DrawPanel(p, "Total Score"); }
void DrawCountdownPanel(Painter& p, int) { DrawPanel(p, "Count Down"); }

} // namespace res
