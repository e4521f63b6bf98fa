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

// Places card-local points (card 0..14 x 0..20) rotated about the fan's pivot, then scales.
struct Placement {
    double angle, scale, pivotX, pivotY;
    Pt map(double x, double y) const {
        // The card hangs with its bottom centre 4 units above the pivot.
        double lx = x - 7, ly = y - 24;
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
    FillContour(p, at.map(RoundRect(-0.8, -0.8, 14.8, 20.8, 2.2)), kOutline);
    FillContour(p, at.map(RoundRect(0, 0, 14, 20, 1.6)), kWhite);
    FillContour(p, at.map(Rect(1.8, 1.8, 12.2, 18.2)), kCheckLight);
    // Check squares: `checks` across, the dark ones drawn over the light ground.
    double cell = 10.4 / checks;
    int rows = int(std::lround(16.4 / cell));
    double ch = 16.4 / rows;
    Path dark;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < checks; ++c)
            if ((r + c) % 2 == 0) dark.add(at.map(Rect(1.8 + c * cell, 1.8 + r * ch, 1.8 + (c + 1) * cell, 1.8 + (r + 1) * ch)));
    p.fill(dark, kCheckDark);
}
} // namespace

void DrawProgramIcon(Painter& p, int) {
    const double scale = p.width() / 32.0;
    // Fewer, larger checks where pixels are few.
    const int checks = p.width() <= 16 ? 2 : p.width() <= 32 ? 4 : 6;
    for (double angle : {-24.0, 0.0, 24.0}) Card(p, {angle, scale, 16, 31}, checks);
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
