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

// At 16 px a rotated card is a smudge, so the small icon is set on whole pixels: three cards
// spread left to right, the middle one raised.
void PixelCard(Painter& p, int x0, int y0) {
    const int w = 8, h = 12;
    FillRect(p, x0 + 1, y0, x0 + w - 1, y0 + h, kOutline);
    FillRect(p, x0, y0 + 1, x0 + w, y0 + h - 1, kOutline);
    FillRect(p, x0 + 1, y0 + 1, x0 + w - 1, y0 + h - 1, kWhite);
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c)
            FillRect(p, x0 + 2 + 2 * c, y0 + 2 + 2 * r, x0 + 4 + 2 * c, y0 + 4 + 2 * r, (r + c) % 2 ? kCheckLight : kCheckDark);
}

void DrawSmallFan(Painter& p) {
    PixelCard(p, 0, 3);
    PixelCard(p, 8, 3);
    PixelCard(p, 4, 1);
}

void DrawSmallPage(Painter& p) {
    FillRect(p, 2, 0, 11, 1, kOutline);
    FillRect(p, 2, 0, 3, 16, kOutline);
    FillRect(p, 2, 15, 14, 16, kOutline);
    FillRect(p, 13, 4, 14, 16, kOutline);
    for (int i = 0; i < 4; ++i) FillRect(p, 10 + i, i, 11 + i, i + 1, kOutline);   // the fold's edge
    FillRect(p, 3, 1, 10, 15, kWhite);
    FillRect(p, 10, 4, 13, 15, kWhite);
    for (int i = 0; i < 3; ++i) FillRect(p, 10 + i, 1 + i, 11 + i, 4, kFace);
    for (int y = 6; y <= 12; y += 2) FillRect(p, 5, y, y == 6 ? 9 : 11, y + 1, kShade);
}
} // namespace

void DrawProgramIcon(Painter& p, int) {
    if (p.width() == 16) return DrawSmallFan(p);
    const double scale = p.width() / 32.0;
    // Fewer, larger checks where pixels are few.
    const int checks = p.width() <= 16 ? 2 : p.width() <= 32 ? 4 : 6;
    for (double angle : {-16.0, 0.0, 16.0}) Card(p, {angle, scale, 16, 30.9}, checks);
}

void DrawDocumentIcon(Painter& p, int) {
    if (p.width() == 16) return DrawSmallPage(p);
    const double s = p.width() / 32.0;
    auto S = [s](Contour c) {
        for (Pt& q : c) { q.x *= s; q.y *= s; }
        return c;
    };
    Contour page = Polygon({{5, 1}, {21, 1}, {28, 8}, {28, 31}, {5, 31}});
    FillContour(p, S(Polygon({{4, 0}, {21.4, 0}, {29, 7.6}, {29, 32}, {4, 32}})), kOutline);
    FillContour(p, S(page), kWhite);
    FillContour(p, S(Polygon({{21, 1}, {28, 8}, {21, 8}})), kFace);
    for (double y = 12; y <= 24; y += 4) FillContour(p, S(Rect(9, y, y < 14 ? 18 : 24, y + 1)), kShade);
}

} // namespace res
