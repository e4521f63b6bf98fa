// Drawing into 32-bit pixels in plain C++: what a DC's shapes and pictures come down to on the
// view's framebuffer, the same on every host. Shapes and pictures are never anti-aliased.
#pragma once
#include "platform/win_types.h"
#include <cstddef>
#include <cstdint>

namespace platform {

using Pixel = uint32_t;   // 0xFFRRGGBB: opaque, red in the third byte
constexpr Pixel kWhitePixel = 0xFFFFFFFFu;

constexpr Pixel PixelOf(COLORREF c) {
    return 0xFF000000u | (Pixel(GetRValue(c)) << 16) | (Pixel(GetGValue(c)) << 8) | GetBValue(c);
}

// Rows of pixels `stride` pixels apart; writable or not.
struct PixelRows {
    Pixel* pixels = nullptr;
    int width = 0, height = 0;
    ptrdiff_t stride = 0;
    Pixel* Row(int y) const { return pixels + y * stride; }
};
struct ConstPixelRows {
    const Pixel* pixels = nullptr;
    int width = 0, height = 0;
    ptrdiff_t stride = 0;
    const Pixel* Row(int y) const { return pixels + y * stride; }
};

// The rectangle's pixels inside the rows set to `color` (right and bottom excluded).
void FillPixels(const PixelRows& to, const RECT& rect, Pixel color);

// The part `source` of a picture stretched onto the device rectangle `target` (which may reach
// outside the rows: only what is inside is written). Each pixel takes the source pixel under its
// centre, the source stepped in 1/65536ths of a pixel from the first centre on, so a picture
// comes out the same at every place and, at the same sizes, as Qt's raster engine draws it.
void StretchNearest(const PixelRows& to, const RECT& target, const ConstPixelRows& from, const RECT& source);
// The same, each pixel interpolated between the four source pixels around its centre.
void StretchSmooth(const PixelRows& to, const RECT& target, const ConstPixelRows& from, const RECT& source);

// A slanted line `width` pixels thick, in device pixels, without its end point: each step along
// its longer axis covers `width` pixels across it, centred on the line.
void DrawThickLine(const PixelRows& to, POINT from, POINT end, int width, Pixel color);

} // namespace platform
