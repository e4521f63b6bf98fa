#include "hosts/browser/canvas_present.h"
#include "platform/raster.h"
#include <emscripten.h>
#include <algorithm>
#include <cstddef>
#include <vector>

namespace {

// One band's buffer, kept for every present: 256 KiB, where a copy of the whole canvas would be
// megabytes of memory first written at start-up (a page fault every 4 KiB).
constexpr size_t kBandPixels = 64 * 1024;

std::vector<uint32_t>& Band() {
    static std::vector<uint32_t> band(kBandPixels);
    return band;
}

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int sumbrix_band_rows(int width) {
    return std::max(1, int(kBandPixels / size_t(std::max(1, width))));
}

// `rows` rows (at most a band's) of `width` framebuffer pixels, `stride` apart from `pixels`, as
// the canvas's R, G, B, A bytes (0xAABBGGRR as little-endian words), rows one after the other.
extern "C" EMSCRIPTEN_KEEPALIVE const uint32_t* sumbrix_rgba_band(const uint32_t* pixels, int stride, int width, int rows) {
    std::vector<uint32_t>& band = Band();
    rows = std::min(rows, sumbrix_band_rows(width));
    band.resize(std::max(band.size(), size_t(width) * size_t(rows)));   // a row wider than a band: that row
    uint32_t* to = band.data();
    for (int row = 0; row < rows; ++row) {
        const platform::Pixel* from = pixels + ptrdiff_t(row) * stride;
        for (int i = 0; i < width; ++i, ++to) {
            const platform::Pixel p = from[i];
            *to = 0xFF000000u | (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
        }
    }
    return band.data();
}
