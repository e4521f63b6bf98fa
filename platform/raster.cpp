// Fills, stretched pictures and thick lines on 32-bit pixels.
#include "platform/raster.h"
#include "platform/rect_ops.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#if defined(__SANITIZE_THREAD__)
// ThreadSanitizer's own entry points (its runtime exports them; GCC ships no header for them).
extern "C" {
void AnnotateIgnoreReadsBegin(const char* file, int line);
void AnnotateIgnoreReadsEnd(const char* file, int line);
void AnnotateIgnoreWritesBegin(const char* file, int line);
void AnnotateIgnoreWritesEnd(const char* file, int line);
}
#endif

namespace platform {
namespace {

// Under ThreadSanitizer, the pixels these loops read and write are not followed: checking each
// of them made the headless suite three times as slow, and only the UI thread draws (a present's
// helper thread reads them while the UI thread waits for it). Everything around them is
// followed as before. Nothing happens in other builds.
#if defined(__SANITIZE_THREAD__)
struct PixelsUnfollowed {
    PixelsUnfollowed() {
        AnnotateIgnoreReadsBegin(__FILE__, __LINE__);
        AnnotateIgnoreWritesBegin(__FILE__, __LINE__);
    }
    ~PixelsUnfollowed() {
        AnnotateIgnoreWritesEnd(__FILE__, __LINE__);
        AnnotateIgnoreReadsEnd(__FILE__, __LINE__);
    }
    PixelsUnfollowed(const PixelsUnfollowed&) = delete;
    PixelsUnfollowed& operator=(const PixelsUnfollowed&) = delete;
};
#else
struct PixelsUnfollowed {};
#endif

// The part of r inside rows of width x height pixels.
RECT Clipped(const RECT& r, int width, int height) { return Intersect(r, RECT{0, 0, width, height}); }

// Where the samples of one axis start and how far apart they are, in 1/65536ths of a source
// pixel: the step is the ratio cut down to a whole 1/65536th, and the first sample sits under the
// centre of the first pixel written (`first`, at or after the target's start), rounded up and
// less a 65536th, so that a sample on a pixel boundary takes the pixel before it.
struct Steps {
    uint32_t start = 0;
    uint32_t step = 0;
};

Steps AxisSteps(int targetStart, int targetLength, int first, int sourceStart, int sourceLength) {
    const double ratio = double(sourceLength) / double(targetLength);
    Steps s;
    s.step = uint32_t(int(65536.0 * ratio));
    const int offset = int(std::ceil((first + 0.5 - targetStart) * ratio * 65536.0)) - 1;
    s.start = uint32_t(sourceStart) * 65536u + uint32_t(offset);
    return s;
}

} // namespace

// Rows are written whole where they can be: the first one pixel by pixel, the others copied from
// it (a copy is also one check for a sanitizer, not one per pixel).
void FillPixels(const PixelRows& to, const RECT& rect, Pixel color) {
    const RECT r = Clipped(rect, to.width, to.height);
    if (IsEmpty(r)) return;
    [[maybe_unused]] const PixelsUnfollowed unfollowed;
    Pixel* first = to.Row(r.top) + r.left;
    const size_t count = size_t(r.right - r.left);
    std::fill_n(first, count, color);
    for (int y = r.top + 1; y < r.bottom; ++y) std::memcpy(to.Row(y) + r.left, first, count * sizeof(Pixel));
}

void StretchNearest(const PixelRows& to, const RECT& target, const ConstPixelRows& from, const RECT& source) {
    const int tw = target.right - target.left, th = target.bottom - target.top;
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return;
    const RECT r = Clipped(target, to.width, to.height);
    if (IsEmpty(r)) return;
    const Steps xs = AxisSteps(target.left, tw, r.left, source.left, sw);
    const Steps ys = AxisSteps(target.top, th, r.top, source.top, sh);
    // The steps are cut down, so no sample passes the source's far edge; the clamp keeps it so.
    const int lastColumn = source.right - 1, lastRow = source.bottom - 1;
    [[maybe_unused]] const PixelsUnfollowed unfollowed;
    const size_t count = size_t(r.right - r.left);
    // Each source column once a pixel (the picture at its own width) makes a row one copy.
    const bool straight = xs.step == 65536u && int(xs.start >> 16) + int(count) - 1 <= lastColumn;
    uint32_t sy = ys.start;
    int previous = -1;   // the source row of the row above
    for (int y = r.top; y < r.bottom; ++y, sy += ys.step) {
        const int row = std::min(int(sy >> 16), lastRow);
        Pixel* dst = to.Row(y) + r.left;
        if (row == previous) {   // the same source row again (a picture stretched downwards)
            std::memcpy(dst, to.Row(y - 1) + r.left, count * sizeof(Pixel));
            continue;
        }
        previous = row;
        const Pixel* src = from.Row(row);
        if (straight) {
            std::memcpy(dst, src + (xs.start >> 16), count * sizeof(Pixel));
            continue;
        }
        uint32_t sx = xs.start;
        for (size_t i = 0; i < count; ++i, sx += xs.step) dst[i] = src[std::min(int(sx >> 16), lastColumn)];
    }
}

void StretchSmooth(const PixelRows& to, const RECT& target, const ConstPixelRows& from, const RECT& source) {
    const int tw = target.right - target.left, th = target.bottom - target.top;
    const int sw = source.right - source.left, sh = source.bottom - source.top;
    if (tw <= 0 || th <= 0 || sw <= 0 || sh <= 0) return;
    const RECT r = Clipped(target, to.width, to.height);
    const double rx = double(sw) / tw, ry = double(sh) / th;
    const auto channel = [](Pixel p, int shift) { return double((p >> shift) & 0xFF); };
    [[maybe_unused]] const PixelsUnfollowed unfollowed;
    for (int y = r.top; y < r.bottom; ++y) {
        const double fy = std::clamp(source.top + (y - target.top + 0.5) * ry - 0.5, double(source.top),
                                     double(source.bottom - 1));
        const int y0 = int(fy), y1 = std::min(y0 + 1, int(source.bottom) - 1);
        const double wy = fy - y0;
        for (int x = r.left; x < r.right; ++x) {
            const double fx = std::clamp(source.left + (x - target.left + 0.5) * rx - 0.5, double(source.left),
                                         double(source.right - 1));
            const int x0 = int(fx), x1 = std::min(x0 + 1, int(source.right) - 1);
            const double wx = fx - x0;
            const Pixel a = from.Row(y0)[x0], b = from.Row(y0)[x1], c = from.Row(y1)[x0], d = from.Row(y1)[x1];
            Pixel out = 0xFF000000u;
            for (int shift : {16, 8, 0}) {
                const double top = channel(a, shift) * (1 - wx) + channel(b, shift) * wx;
                const double bottom = channel(c, shift) * (1 - wx) + channel(d, shift) * wx;
                out |= Pixel(std::lround(top * (1 - wy) + bottom * wy)) << shift;
            }
            to.Row(y)[x] = out;
        }
    }
}

void DrawThickLine(const PixelRows& to, POINT from, POINT end, int width, Pixel color) {
    const int dx = end.x - from.x, dy = end.y - from.y;
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0) return;
    const bool alongX = std::abs(dx) >= std::abs(dy);
    const int before = (width - 1) / 2;   // pixels across the line before its centre
    for (int i = 0; i < steps; ++i) {     // the end point is left out
        const int x = from.x + int(std::lround(double(dx) * i / steps));
        const int y = from.y + int(std::lround(double(dy) * i / steps));
        const RECT across = alongX ? RECT{x, y - before, x + 1, y - before + width}
                                   : RECT{x - before, y, x - before + width, y + 1};
        FillPixels(to, across, color);
    }
}

} // namespace platform
