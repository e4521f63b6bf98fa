// Scanline filling at sample resolution with the non-zero winding rule.
#include "tools/resgen/canvas.h"

#include <algorithm>
#include <cmath>

namespace art {
namespace {
// Paints paths onto a grid of samples finer than the pixels and averages that grid back into an
// image. Callers pass pixel coordinates; fill and pushClip multiply by ss_, so crossings and the
// clip stack are held in samples. For each sample row, fill sorts the points where edges cross the
// row's centre and overwrites the spans whose winding count is not zero, within the top clip.
// resolve only reads the samples, so painting can go on after it.
struct Crossing {
    double x;
    int winding;
};
} // namespace

Canvas::Canvas(int width, int height, Rgb background, int ss)
    : width_(width), height_(height), ss_(ss), samples_(size_t(width) * ss * height * ss, Sample{background, 255}) {
    // The bottom clip is the whole grid, and popClip leaves it in place, so clips_.back() has an
    // element to return.
    clips_.push_back({0, 0, double(width * ss), double(height * ss)});
}

Canvas Canvas::Transparent(int width, int height, int ss) {
    Canvas c(width, height, Rgb{}, ss);
    for (Sample& s : c.samples_) s.a = 0;
    return c;
}

void Canvas::pushClip(Box b) {
    const Box& c = clips_.back();
    // The new box is computed from c before the vector can grow and move its elements. Boxes that
    // do not overlap give x1 < x0 or y1 < y0, and fill then paints nothing.
    clips_.push_back({std::max(c.x0, b.x0 * ss_), std::max(c.y0, b.y0 * ss_),
                      std::min(c.x1, b.x1 * ss_), std::min(c.y1, b.y1 * ss_)});
}

void Canvas::popClip() {
    if (clips_.size() > 1) clips_.pop_back();
}

void Canvas::fill(const Path& path, Rgb colour) {
    const Box& clip = clips_.back();
    const int sw = width_ * ss_;
    double ymin = 1e30, ymax = -1e30;
    for (const Contour& c : path.contours)
        for (const Pt& p : c) { ymin = std::min(ymin, p.y * ss_); ymax = std::max(ymax, p.y * ss_); }
    // ceil(v - 0.5) is the first sample whose centre is at or past v: 2.5 gives 2 and 2.6 gives 3.
    // Both ends of a range use it, so shapes sharing an edge neither overlap nor leave a gap.
    int row0 = std::max(int(std::ceil(std::max(ymin, clip.y0) - 0.5)), 0);
    int row1 = std::min(int(std::ceil(std::min(ymax, clip.y1) - 0.5)), height_ * ss_);
    int col0 = std::max(int(std::ceil(clip.x0 - 0.5)), 0);
    int col1 = std::min(int(std::ceil(clip.x1 - 0.5)), sw);
    std::vector<Crossing> xs;
    for (int row = row0; row < row1; ++row) {
        double y = row + 0.5;   // sample centre, in samples
        xs.clear();
        for (const Contour& c : path.contours) {
            for (size_t i = 0; i < c.size(); ++i) {
                Pt a = c[i], b = c[(i + 1) % c.size()];
                double ay = a.y * ss_, by = b.y * ss_;
                // A level edge has no single crossing, and the division for t below would be by
                // zero.
                if (ay == by) continue;
                bool down = ay < by;
                double lo = down ? ay : by, hi = down ? by : ay;
                // The lower bound counts and the upper does not, so a vertex where two edges
                // continue downwards gives one crossing instead of two.
                if (y < lo || y >= hi) continue;
                double t = (y - ay) / (by - ay);
                xs.push_back({(a.x + t * (b.x - a.x)) * ss_, down ? 1 : -1});
            }
        }
        std::sort(xs.begin(), xs.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
        int wind = 0;
        Sample* line = &samples_[size_t(row) * sw];
        for (size_t i = 0; i + 1 < xs.size(); ++i) {
            wind += xs[i].winding;
            if (wind == 0) continue;
            int from = std::max(int(std::ceil(xs[i].x - 0.5)), col0);
            int to = std::min(int(std::ceil(xs[i + 1].x - 0.5)), col1);
            for (int col = from; col < to; ++col) line[col] = Sample{colour, 255};
        }
    }
}

Image Canvas::resolve() const {
    Image img{width_, height_, std::vector<Rgb>(size_t(width_) * height_),
              std::vector<uint8_t>(size_t(width_) * height_)};
    const int sw = width_ * ss_, n = ss_ * ss_;
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            // Colours are weighted by coverage, so a transparent background leaves no fringe.
            int r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < ss_; ++sy) {
                const Sample* s = &samples_[size_t(y * ss_ + sy) * sw + size_t(x) * ss_];
                for (int sx = 0; sx < ss_; ++sx) {
                    r += s[sx].c.r * s[sx].a; g += s[sx].c.g * s[sx].a; b += s[sx].c.b * s[sx].a;
                    a += s[sx].a;
                }
            }
            size_t i = size_t(y) * width_ + x;
            // Adding n / 2 rounds to nearest: with 4 x 4 samples, 8 of them opaque, (2040 + 8) /
            // 16 = 128.
            img.alpha[i] = uint8_t((a + n / 2) / n);
            // Dividing by the summed alpha undoes the weighting. A pixel with no coverage keeps
            // its initial colour, which also avoids dividing by zero.
            if (a > 0) img.pixels[i] = rgb((r + a / 2) / a, (g + a / 2) / a, (b + a / 2) / a);
        }
    }
    return img;
}

} // namespace art
