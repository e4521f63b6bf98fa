// Shape builders: every closed contour is wound clockwise on screen, so holes are reversed.
#include "tools/resgen/shapes.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace art {
namespace {
constexpr double kDegree = std::numbers::pi / 180.0;

// Enough segments that a curve's chord error stays below a twentieth of a pixel.
int SegmentsFor(double radius, double sweepDegrees) {
    double r = std::max(radius, 0.5);
    // A chord spanning angle s strays r * (1 - cos(s / 2)) from its arc; this solves for s at
    // 0.05. Radius 10 gives about 0.2 radians, so a full circle takes 32 segments.
    double step = 2.0 * std::acos(std::max(-1.0, 1.0 - 0.05 / r));
    int n = int(std::ceil(std::abs(sweepDegrees) * kDegree / step));
    // The minimum of 4 also keeps ArcPoints from dividing by zero when both angles are equal.
    return std::clamp(n, 4, 720);
}
} // namespace

Contour Rect(double x0, double y0, double x1, double y1) {
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// Both end points are included. A rising angle runs clockwise on screen because y points down, so
// callers pass a0 < a1 to keep the usual winding.
std::vector<Pt> ArcPoints(double cx, double cy, double rx, double ry, double a0, double a1) {
    int n = SegmentsFor(std::max(rx, ry), a1 - a0);
    std::vector<Pt> pts;
    pts.reserve(n + 1);
    for (int i = 0; i <= n; ++i) {
        double a = (a0 + (a1 - a0) * i / n) * kDegree;
        pts.push_back({cx + rx * std::cos(a), cy + ry * std::sin(a)});
    }
    return pts;
}

Contour RoundRect(double x0, double y0, double x1, double y1, double r) {
    // Opposite corners may meet but not overlap: a 20 x 10 box asked for radius 8 gets 5.
    r = std::min({r, (x1 - x0) / 2, (y1 - y0) / 2});
    if (r <= 0) return Rect(x0, y0, x1, y1);
    Contour c;
    auto corner = [&](double cx, double cy, double a0) {
        auto arc = ArcPoints(cx, cy, r, r, a0, a0 + 90);
        c.insert(c.end(), arc.begin(), arc.end());
    };
    // The corners follow clockwise from the top left; the straight sides come from joining one
    // arc's end to the next arc's start.
    corner(x0 + r, y0 + r, 180);
    corner(x1 - r, y0 + r, 270);
    corner(x1 - r, y1 - r, 0);
    corner(x0 + r, y1 - r, 90);
    return c;
}

Contour Ellipse(double cx, double cy, double rx, double ry) {
    auto pts = ArcPoints(cx, cy, rx, ry, 0, 360);
    // The point at 360 degrees repeats the one at 0, and the contour closes by itself.
    pts.pop_back();
    return pts;
}

Contour Polygon(std::initializer_list<Pt> pts) { return Contour(pts); }

Contour Reversed(Contour c) {
    std::reverse(c.begin(), c.end());
    return c;
}

Contour Translated(Contour c, double dx, double dy) {
    for (Pt& p : c) { p.x += dx; p.y += dy; }
    return c;
}

Path Ring(const Contour& outer, const Contour& inner) {
    Path p;
    // Both contours must arrive wound the same way; after the reversal their windings cancel to 0
    // inside the inner one.
    p.add(outer).add(Reversed(inner));
    return p;
}

Contour Capsule(Pt a, Pt b, double width) {
    double r = width / 2;
    double dx = b.x - a.x, dy = b.y - a.y;
    // Coinciding points give an angle of 0, and the two half circles then form a full disc.
    double along = std::atan2(dy, dx) / kDegree;
    // Half circle around b from one side to the other, then half circle around a.
    Contour c = ArcPoints(b.x, b.y, r, r, along - 90, along + 90);
    auto back = ArcPoints(a.x, a.y, r, r, along + 90, along + 270);
    c.insert(c.end(), back.begin(), back.end());
    return c;
}

Path Polyline(const std::vector<Pt>& pts, double width) {
    Path p;
    // A lone point has no segment to draw, so it becomes a dot. Otherwise the capsules overlap at
    // shared points, where their round ends form the joins; their equal winding keeps the overlaps
    // filled.
    if (pts.size() == 1) p.add(Ellipse(pts[0].x, pts[0].y, width / 2, width / 2));
    for (size_t i = 1; i < pts.size(); ++i) p.add(Capsule(pts[i - 1], pts[i], width));
    return p;
}

void FillRect(Painter& p, double x0, double y0, double x1, double y1, Rgb c) {
    p.fill(Path{}.add(Rect(x0, y0, x1, y1)), c);
}

void FillContour(Painter& p, Contour c, Rgb colour) { p.fill(Path{}.add(std::move(c)), colour); }

} // namespace art
