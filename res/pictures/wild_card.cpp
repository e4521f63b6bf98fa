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
constexpr Rgb kHatShade = rgb(0, 32, 144);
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

// A scallop of the ruff: half an ellipse hanging from (x0..x1, y).
Contour Scallop(double x0, double x1, double y, double depth) {
    auto arc = ArcPoints((x0 + x1) / 2, y, (x1 - x0) / 2, depth, 0, 180);
    return Contour(arc.begin(), arc.end());
}

void Jester(Painter& p, double cx) {
    // Hat: two red points drooping to the sides and a blue one standing up, each with a
    // darker fold down one side and a bell at its tip.
    const Pt leftTip{19, 54}, rightTip{kCardWidth - 19, 54}, topTip{cx, 37.5};
    p.fill(Path{}.add(HatPoint({cx - 16, 61}, {cx - 4, 55}, leftTip, {cx - 30, 50}, {cx - 16, 34})), kRed);
    p.fill(Path{}.add(HatPoint({cx - 16, 61}, {cx - 12, 58}, leftTip, {cx - 30, 50}, {cx - 22, 44})), kDeepRed);
    p.fill(Path{}.add(HatPoint({cx + 4, 55}, {cx + 16, 61}, rightTip, {cx + 16, 34}, {cx + 30, 50})), kRed);
    p.fill(Path{}.add(HatPoint({cx + 12, 58}, {cx + 16, 61}, rightTip, {cx + 22, 44}, {cx + 30, 50})), kDeepRed);
    p.fill(Path{}.add(HatPoint({cx - 9, 56}, {cx + 9, 56}, topTip, {cx - 10, 44}, {cx + 10, 44})), kHatBlue);
    p.fill(Path{}.add(HatPoint({cx + 1, 56}, {cx + 9, 56}, topTip, {cx + 3, 46}, {cx + 10, 44})), kHatShade);
    Bell(p, leftTip.x, leftTip.y);
    Bell(p, rightTip.x, rightTip.y);
    Bell(p, topTip.x, topTip.y);
    // Face.
    FillContour(p, Ellipse(cx, 74, 14.5, 16), kSkinEdge);
    FillContour(p, Ellipse(cx, 74, 13.5, 15), kSkin);
    // Band across the brow, with red lozenges.
    FillContour(p, RoundRect(cx - 18, 55, cx + 18, 63, 3), kBellEdge);
    FillContour(p, RoundRect(cx - 17, 56, cx + 17, 62, 2), kYellow);
    for (double x = cx - 12; x <= cx + 12; x += 6)
        FillContour(p, Polygon({{x, 56.5}, {x + 2.2, 59}, {x, 61.5}, {x - 2.2, 59}}), kRed);
    // Eyes with a glint, rosy cheeks, a round red nose and a wide smile.
    for (double dx : {-5.5, 5.5}) {
        FillContour(p, Ellipse(cx + dx, 70, 2, 2.8), kBlack);
        FillContour(p, Ellipse(cx + dx + 0.6, 69, 0.8, 0.8), kWhite);
        FillContour(p, Ellipse(cx + dx * 1.7, 77.5, 2.8, 2.2), kCheek);
    }
    FillContour(p, Ellipse(cx, 75, 2.5, 2.5), kRed);
    FillContour(p, Ellipse(cx - 0.8, 74.2, 0.8, 0.8), kWhite);
    Contour smile = ArcPoints(cx, 78, 7.5, 6.5, 15, 165);
    auto upper = ArcPoints(cx, 79.5, 6.5, 3.5, 165, 15);
    smile.insert(smile.end(), upper.begin(), upper.end());
    FillContour(p, smile, kDeepRed);
    // Ruff: scallops in red and yellow round the neck, edged in brown.
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < 6; ++i) {
            double x0 = cx - 24 + row * 4 + i * 8, x1 = x0 + 8, y = 89 + row * 3;
            if (row == 1 && i == 5) continue;
            FillContour(p, Scallop(x0 - 0.6, x1 + 0.6, y, 5.6 + 0.6), kBellEdge);
            FillContour(p, Scallop(x0, x1, y, 5.6), (i + row) % 2 ? kYellow : kRed);
        }
    }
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
