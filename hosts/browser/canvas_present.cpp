#include "hosts/browser/canvas_present.h"
#include <emscripten.h>
#include <algorithm>
#include <vector>

// The page puts the first `w` columns of `h` rows of RGBA pixels, `stride` pixels apart from
// `rgba`, at canvas pixel (x, y).
EM_JS(void, js_put_rgba, (const uint32_t* rgba, int stride, int x, int y, int w, int h),
      { sumbrix.present(rgba, stride, x, y, w, h); });

namespace platform {
namespace {

// One band's buffer, kept for every present: 256 KiB, where a copy of the whole canvas would be
// megabytes of memory first written at start-up (a page fault every 4 KiB).
constexpr size_t kBandPixels = 64 * 1024;

// 0xFFRRGGBB words to the canvas's R, G, B, A bytes (0xAABBGGRR as little-endian words).
void ToRgba(const Pixel* from, uint32_t* to, int count) {
    for (int i = 0; i < count; ++i) {
        const Pixel p = from[i];
        to[i] = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
}

} // namespace

void PresentOnCanvas(const ConstPixelRows& rows, int x, int y, int w, int h) {
    static std::vector<uint32_t> band;
    const int bandRows = std::max(1, int(kBandPixels / size_t(w)));
    band.resize(std::max(band.size(), size_t(w) * size_t(std::min(h, bandRows))));
    for (int top = 0; top < h; top += bandRows) {
        const int count = std::min(bandRows, h - top);
        for (int row = 0; row < count; ++row) ToRgba(rows.Row(y + top + row) + x, band.data() + size_t(row) * size_t(w), w);
        js_put_rgba(band.data(), w, x, y + top, w, count);
    }
}

} // namespace platform
