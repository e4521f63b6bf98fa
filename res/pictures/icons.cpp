// Icons 128 and 129. The program's icon is a fan of three card backs in a blue check pattern;
// the document's is a plain page with a folded corner. Both are drawn on a 32-unit grid and
// scaled to the painter, so one drawing gives every size and the scalable icon.
#include "res/artwork.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"

#include <cmath>

namespace res {
using namespace art;
using namespace colour;

namespace {
constexpr Rgb kCheckDark = rgb(0, 48, 176);
constexpr Rgb kCheckLight = rgb(64, 128, 255);
constexpr Rgb kOutline = rgb(16, 16, 48);

constexpr double kCardW = 15, kCardH = 21;
constexpr double kLift = 5;   // from the pivot to the bottom of each card

// Places card-local points (card 0..kCardW x 0..kCardH) rotated about the fan's pivot, which
// lies below the cards, then scales.
struct Placement {
    double angle, scale, pivotX, pivotY;
    Pt map(double x, double y) const {
        double lx = x - kCardW / 2, ly = y - kCardH - kLift;
        double r = angle * 3.14159265358979323846 / 180, c = std::cos(r), s = std::sin(r);
        return {(pivotX + lx * c - ly * s) * scale, (pivotY + lx * s + ly * c) * scale};
    }
    Contour map(const Contour& in) const {
        Contour out;
        for (Pt p : in) out.push_back(map(p.x, p.y));
        return out;
    }
};

void Card(Painter& p, const Placement& at, int checks) {
    FillContour(p, at.map(RoundRect(-0.8, -0.8, kCardW + 0.8, kCardH + 0.8, 2.2)), kOutline);
    FillContour(p, at.map(RoundRect(0, 0, kCardW, kCardH, 1.6)), kWhite);
    const double m = 1.8, fw = kCardW - 2 * m, fh = kCardH - 2 * m;
    FillContour(p, at.map(Rect(m, m, m + fw, m + fh)), kCheckLight);
    // Check squares: `checks` across, the dark ones drawn over the light ground.
    double cell = fw / checks;
    int rows = int(std::lround(fh / cell));
    double ch = fh / rows;
    Path dark;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < checks; ++c)
            if ((r + c) % 2 == 0) dark.add(at.map(Rect(m + c * cell, m + r * ch, m + (c + 1) * cell, m + (r + 1) * ch)));
    p.fill(dark, kCheckDark);
}
} // namespace

void DrawProgramIcon(Painter& p, int) {
    const double scale = p.width() / 32.0;
    // Fewer, larger checks where pixels are few.
    const int checks = p.width() <= 16 ? 2 : p.width() <= 32 ? 4 : 6;
    for (double angle : {-16.0, 0.0, 16.0}) Card(p, {angle, scale, 16, 30.9}, checks);
}

void DrawDocumentIcon(Painter& p, int) {
    const double s = p.width() / 32.0;
    auto S = [s](Contour c) {
        for (Pt& q : c) { q.x *= s; q.y *= s; }
        return c;
    };
    Contour page = Polygon({{5, 1}, {21, 1}, {28, 8}, {28, 31}, {5, 31}});
    FillContour(p, S(Polygon({{4, 0}, {21.4, 0}, {29, 7.6}, {29, 32}, {4, 32}})), kOutline);
    FillContour(p, S(page), kWhite);
    FillContour(p, S(Polygon({{21, 1}, {28, 8}, {21, 8}})), kFace);
    for (double y = 12; y <= 26; y += 3.5) FillContour(p, S(Rect(9, y, y < 14 ? 18 : 24, y + 1.2)), kShade);
}

} // namespace res
