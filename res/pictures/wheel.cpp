// Pictures 137..162, the 14 frames of the operation wheel. A pink bevelled frame holds a
// window onto three reels turning upward together: a centre reel of plus and times signs
// between two reels of upward chevrons. The reels are drawn on a cylinder (things near the
// window's top and bottom are foreshortened), and each frame turns them a fixed 15 px of
// circumference, so frames 0..13 loop seamlessly: 14 x 15 = 210 px is one whole period of
// both reels (6 signs 35 px apart, 10 chevrons 21 px apart). Frame 0 has a red plus exactly in
// the centre of the window (PLUS), frame 7 a red times sign (TIMES).
#include "res/artwork.h"
#include "res/pictures/colours.h"
#include "tools/resgen/shapes.h"

#include <cmath>

namespace res {
using namespace art;
using namespace colour;

namespace {
// Window: x 8..101, y 8..121, so its centre lies on the pixel corner (55, 65).
constexpr double kWinX0 = 8, kWinY0 = 8, kWinX1 = 102, kWinY1 = 122;
constexpr double kCx = 55, kCy = 65;
constexpr double kRadius = 62;                 // of the cylinder, in px
constexpr double kStep = 15;                   // circumference turned per frame
constexpr double kSignPitch = 35, kChevronPitch = 21;
constexpr double kLeftReel = 22, kRightReel = 88;

constexpr Rgb kFramePink = rgb(255, 160, 200);
constexpr Rgb kFrameLight = rgb(255, 214, 232);
constexpr Rgb kFrameDark = rgb(200, 72, 136);
constexpr Rgb kFrameEdge = rgb(128, 24, 80);
constexpr Rgb kSignBlue = rgb(0, 48, 224);
constexpr Rgb kGroove = rgb(112, 168, 112);
constexpr Rgb kGrooveLight = rgb(240, 255, 240);
constexpr Rgb kShadow = rgb(104, 152, 104);

// A point on a reel: u is the distance along the circumference from the window's centre line.
Pt OnReel(double x, double u) { return {x, kCy + kRadius * std::sin(u / kRadius)}; }

// Maps a flat shape drawn around (0, 0) at reel position u onto the cylinder, with its edges
// cut finely enough to follow the curve.
Contour Wrap(const Contour& flat, double x, double u) {
    Contour out;
    for (size_t i = 0; i < flat.size(); ++i) {
        Pt a = flat[i], b = flat[(i + 1) % flat.size()];
        int n = 1 + int(std::abs(b.y - a.y));
        for (int k = 0; k < n; ++k) {
            double t = double(k) / n;
            Pt q = OnReel(x + a.x + t * (b.x - a.x), u + a.y + t * (b.y - a.y));
            out.push_back(q);
        }
    }
    return out;
}

Contour Turned(const Contour& c, double degrees) {
    double r = degrees * 3.14159265358979323846 / 180, cs = std::cos(r), sn = std::sin(r);
    Contour out;
    for (Pt p : c) out.push_back({p.x * cs - p.y * sn, p.x * sn + p.y * cs});
    return out;
}

// The plus sign: two bars 28 x 8, so its extent is whole pixels either side of the centre.
Path SignShape(bool times, double u, double shift = 0) {
    Contour across = Rect(-14, -4, 14, 4), down = Rect(-4, -14, 4, 14);
    if (times) {
        across = Turned(Rect(-13, -3.5, 13, 3.5), 45);
        down = Turned(Rect(-13, -3.5, 13, 3.5), -45);
    }
    Path p;
    p.add(Wrap(across, kCx + shift, u + shift)).add(Wrap(down, kCx + shift, u + shift));
    return p;
}

Path ChevronShape(double x, double u) {
    Contour flat = Polygon({{0, -7}, {9.5, 2.5}, {9.5, 8.5}, {0, -1}, {-9.5, 8.5}, {-9.5, 2.5}});
    return Path{}.add(Wrap(flat, x, u));
}

// The window's ground: pale green, shaded darker towards the top and bottom like a drum, with
// thin grooves between the three reels.
void Ground(Painter& p) {
    const int bands = 20;
    for (int i = bands; i >= 0; --i) {
        double half = (kWinY1 - kWinY0) / 2 * (i + 1) / (bands + 1);
        double t = double(i) / bands, fade = t * t * t;
        Rgb c = rgb(int(220 - 80 * fade), int(255 - 48 * fade), int(220 - 80 * fade));
        FillRect(p, kWinX0, kCy - half, kWinX1, kCy + half, c);
    }
    for (double x : {kCx - 20, kCx + 19}) {
        FillRect(p, x, kWinY0, x + 1, kWinY1, kGroove);
        FillRect(p, x + 1, kWinY0, x + 2, kWinY1, kGrooveLight);
    }
}

void Reels(Painter& p, int frame) {
    static const Rgb kSignColours[6] = {kRed, kSignBlue, kBlack, kRed, kMagenta, kBlack};
    static const Rgb kChevronColours[5] = {kRed, kYellow, kSignBlue, kGreen, kMagenta};
    const double turned = frame * kStep;
    const double reach = kRadius * 3.14159265358979323846 / 2;
    for (int i = -4; i <= 12; ++i) {
        double u = i * kSignPitch - turned;
        if (std::abs(u) > reach - 8) continue;
        int k = ((i % 6) + 6) % 6;
        p.fill(SignShape(k % 2 == 1, u, 1.5), kShadow);
        p.fill(SignShape(k % 2 == 1, u), kSignColours[k]);
    }
    for (int j = -6; j <= 18; ++j) {
        double u = j * kChevronPitch - turned;
        if (std::abs(u) > reach - 8) continue;
        Rgb c = kChevronColours[((j % 5) + 5) % 5];
        p.fill(ChevronShape(kLeftReel, u), c);
        p.fill(ChevronShape(kRightReel, u), c);
    }
}

void Frame(Painter& p) {
    const int w = p.width(), h = p.height();
    FillRect(p, 0, 0, w, h, kFrameEdge);
    FillContour(p, Polygon({{1, 1}, {w - 1.0, 1}, {w - 4.0, 4}, {4, 4}, {4, h - 4.0}, {1, h - 1.0}}), kFrameLight);
    FillContour(p, Polygon({{w - 1.0, 1}, {w - 1.0, h - 1.0}, {1, h - 1.0}, {4, h - 4.0}, {w - 4.0, h - 4.0}, {w - 4.0, 4}}),
                kFrameDark);
    FillRect(p, 4, 4, w - 4, h - 4, kFramePink);
    // The window is sunk into the frame: dark above and left, light below and right.
    FillContour(p, Polygon({{kWinX0 - 2, kWinY0 - 2}, {kWinX1 + 2, kWinY0 - 2}, {kWinX1, kWinY0}, {kWinX0, kWinY0},
                            {kWinX0, kWinY1}, {kWinX0 - 2, kWinY1 + 2}}), kFrameEdge);
    FillContour(p, Polygon({{kWinX1 + 2, kWinY0 - 2}, {kWinX1 + 2, kWinY1 + 2}, {kWinX0 - 2, kWinY1 + 2},
                            {kWinX0, kWinY1}, {kWinX1, kWinY1}, {kWinX1, kWinY0}}), kFrameLight);
}
} // namespace

void DrawWheelFrame(Painter& p, int frame) {
    Frame(p);
    ClipGuard clip(p, {kWinX0, kWinY0, kWinX1, kWinY1});
    Ground(p);
    Reels(p, frame);
}

} // namespace res
