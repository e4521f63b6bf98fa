// The emulated screen and the scaled presentation of the client area; see emulated_screen.h.
#include "platform/emulated_screen.h"
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace platform {
namespace {
SIZE g_screen = kDefaultScreen;

// floor(a / b) for b > 0, also for negative a.
int64_t FloorDiv(int64_t a, int64_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
int64_t CeilDiv(int64_t a, int64_t b) { return -FloorDiv(-a, b); }

// On one axis: the client pixel c under device pixel d is shown by the n device pixels from
// ceil(c * shown / clientLength). In units of 1/n framebuffer pixel the k-th of them covers
// [k * scale, (k + 1) * scale) of the client pixel's `scale` framebuffer pixels.
Presentation::Taps TapsOnAxis(int64_t d, int64_t shown, int64_t clientLength, int64_t scale) {
    Presentation::Taps taps;
    if (d < 0 || d >= shown || clientLength <= 0 || scale <= 0) return taps;
    const int64_t c = d * clientLength / shown;
    const int64_t first = CeilDiv(c * shown, clientLength);
    const int64_t n = CeilDiv((c + 1) * shown, clientLength) - first;
    const int64_t from = (d - first) * scale, to = from + scale;
    for (int64_t j = from / n; j * n < to && taps.count < 3; ++j) {
        if (taps.count == 0) taps.first = int(c * scale + j);
        taps.weight[taps.count++] = int(std::min((j + 1) * n, to) - std::max(j * n, from));
    }
    return taps;
}
} // namespace

void SetEmulatedScreen(SIZE screen) { g_screen = screen; }
SIZE EmulatedScreen() { return g_screen; }
SIZE EmulatedClientSize() { return ClientSizeOnScreen(g_screen); }

Presentation Presentation::Fit(SIZE client, int areaWidth, int areaHeight) {
    Presentation p;
    p.client = client;
    if (client.cx <= 0 || client.cy <= 0 || areaWidth <= 0 || areaHeight <= 0) return p;
    // Compare areaWidth / cx with areaHeight / cy without rounding.
    if (int64_t(areaWidth) * client.cy <= int64_t(areaHeight) * client.cx) {
        p.width = areaWidth;
        p.height = int(int64_t(client.cy) * areaWidth / client.cx);
    } else {
        p.height = areaHeight;
        p.width = int(int64_t(client.cx) * areaHeight / client.cy);
    }
    p.left = (areaWidth - p.width) / 2;
    p.top = (areaHeight - p.height) / 2;
    return p;
}

bool Presentation::WholeScale() const {
    return client.cx > 0 && client.cy > 0 && width % client.cx == 0 && height % client.cy == 0 &&
           width / client.cx == height / client.cy;
}

std::optional<POINT> Presentation::ToClient(int deviceX, int deviceY) const {
    const int64_t dx = int64_t(deviceX) - left, dy = int64_t(deviceY) - top;
    if (dx < 0 || dy < 0 || dx >= width || dy >= height) return std::nullopt;
    return POINT{LONG(dx * client.cx / width), LONG(dy * client.cy / height)};
}

RECT Presentation::ToDevice(const RECT& r) const {
    if (client.cx <= 0 || client.cy <= 0) return RECT{};
    return RECT{LONG(left + FloorDiv(int64_t(r.left) * width, client.cx)),
                LONG(top + FloorDiv(int64_t(r.top) * height, client.cy)),
                LONG(left + CeilDiv(int64_t(r.right) * width, client.cx)),
                LONG(top + CeilDiv(int64_t(r.bottom) * height, client.cy))};
}

int Presentation::RenderScale() const { return std::clamp(int(std::lround(Scale())), 1, 3); }

Presentation::Taps Presentation::ColumnTaps(int deviceX, int renderScale) const {
    return TapsOnAxis(int64_t(deviceX) - left, width, client.cx, renderScale);
}

Presentation::Taps Presentation::RowTaps(int deviceY, int renderScale) const {
    return TapsOnAxis(int64_t(deviceY) - top, height, client.cy, renderScale);
}

int WholeMultipleThatFits(SIZE client, int extraHeight, int availableWidth, int availableHeight) {
    if (client.cx <= 0 || client.cy <= 0) return 1;
    const int byWidth = availableWidth / client.cx;
    const int byHeight = (availableHeight - extraHeight) / client.cy;
    return std::max(1, std::min(byWidth, byHeight));
}

} // namespace platform
