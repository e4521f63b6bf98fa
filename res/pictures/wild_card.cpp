// Picture 154, the wild card face: "WILD" in red capitals near the top, a jester's head in a
// red-framed panel in the middle, "CARD" near the bottom. It shares the plain face's edge.
#include "res/artwork.h"
#include "res/pictures/card.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"
#include "tools/resgen/stroke_text.h"

namespace res {
using namespace art;
using namespace colour;

namespace {
constexpr Rgb kSkin = rgb(255, 221, 186);
constexpr Rgb kSkinEdge = rgb(176, 104, 64);
constexpr Rgb kCheek = rgb(255, 150, 150);
constexpr Rgb kHatBlue = rgb(0, 64, 208);
constexpr Rgb kBellEdge = rgb(160, 96, 0);

// Points along a quadratic curve from a to b pulled towards c.
std::vector<Pt> Curve(Pt a, Pt c, Pt b, int n = 16) {
    std::vector<Pt> pts;
    for (int i = 0; i <= n; ++i) {
        double t = double(i) / n, u = 1 - t;
        pts.push_back({u * u * a.x + 2 * u * t * c.x + t * t * b.x, u * u * a.y + 2 * u * t * c.y + t * t * b.y});
    }
    return pts;
}

// One point of the hat: from the band's two ends (a, b) out to the tip, bulging on both sides.
Contour HatPoint(Pt a, Pt b, Pt tip, Pt pullA, Pt pullB) {
    Contour c = Curve(a, pullA, tip);
    auto back = Curve(tip, pullB, b);
    c.insert(c.end(), back.begin() + 1, back.end());
    return c;
}

void Bell(Painter& p, double x, double y) {
    FillContour(p, Ellipse(x, y, 3.6, 3.6), kBellEdge);
    FillContour(p, Ellipse(x, y, 2.6, 2.6), kYellow);
    FillContour(p, Ellipse(x - 0.8, y - 0.8, 1, 1), kWhite);
}

void Jester(Painter& p, double cx) {
    // Hat: red, blue and red points ending in bells.
    p.fill(Path{}.add(HatPoint({cx - 14, 60}, {cx - 6, 57}, {20, 44}, {cx - 20, 46}, {cx - 14, 48})), kRed);
    p.fill(Path{}.add(HatPoint({cx + 6, 57}, {cx + 14, 60}, {98 - 20, 44}, {cx + 14, 48}, {cx + 20, 46})), kRed);
    p.fill(Path{}.add(HatPoint({cx - 7, 57}, {cx + 7, 57}, {cx, 38.5}, {cx - 8, 46}, {cx + 8, 46})), kHatBlue);
    Bell(p, 20, 44);
    Bell(p, 98 - 20, 44);
    Bell(p, cx, 38.5);
    // Face.
    FillContour(p, Ellipse(cx, 74, 13.5, 15), kSkinEdge);
    FillContour(p, Ellipse(cx, 74, 12.5, 14), kSkin);
    // Band across the brow, with lozenges.
    FillContour(p, RoundRect(cx - 17, 56, cx + 17, 63, 3), kYellow);
    p.fill(Ring(RoundRect(cx - 17, 56, cx + 17, 63, 3), RoundRect(cx - 16, 57, cx + 16, 62, 2)), kBellEdge);
    for (double x = cx - 12; x <= cx + 12; x += 6)
        FillContour(p, Polygon({{x, 57.5}, {x + 2.2, 59.5}, {x, 61.5}, {x - 2.2, 59.5}}), kRed);
    // Eyes, cheeks, nose and smile.
    for (double dx : {-5.0, 5.0}) {
        FillContour(p, Ellipse(cx + dx, 70, 1.7, 2.4), kBlack);
        FillContour(p, Ellipse(cx + dx * 1.75, 77, 2.6, 2.2), kCheek);
    }
    FillContour(p, Ellipse(cx, 75, 2.2, 2.2), kRed);
    p.fill(Polyline(ArcPoints(cx, 78, 6.5, 5, 25, 155), 1.8), kDeepRed);
    // Ruff: alternating red and white points under the chin.
    for (int i = 0; i < 8; ++i) {
        double x0 = cx - 20 + i * 5, x1 = x0 + 5;
        FillContour(p, Polygon({{x0, 88}, {x1, 88}, {(x0 + x1) / 2, 99}}), i % 2 ? kWhite : kRed);
    }
    p.fill(Polyline({{cx - 20, 88}, {cx + 20, 88}}, 1.2), kDeepRed);
}
} // namespace

void DrawWildCard(Painter& p, int) {
    DrawCardEdge(p, kRed, 2);
    p.fill(Ring(RoundRect(4, 4, 94, 130, 5), RoundRect(5, 5, 93, 129, 4)), kPink);
    const double cx = kCardWidth / 2.0;
    TextStyle letters{11, 3, kRed, 1.6};
    DrawTextCentred(p, "WILD", cx, 18.5, letters);
    DrawTextCentred(p, "CARD", cx, 116.5, letters);
    FillContour(p, RoundRect(11, 31, 87, 103, 6), kRed);
    FillContour(p, RoundRect(13, 33, 85, 101, 4), kCream);
    {
        ClipGuard clip(p, {13, 33, 85, 101});
        Jester(p, cx);
    }
}

} // namespace res
