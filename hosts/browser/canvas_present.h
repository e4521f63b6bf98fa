// The framebuffer's changed rectangles put on the page's canvas.
#pragma once
#include "platform/raster.h"

namespace platform {

// Puts the device rectangle (x, y, w, h) of `rows` on the canvas at the same place. The canvas
// takes RGBA bytes and the framebuffer holds 0xFFRRGGBB words, so the rectangle is converted
// here, a band of rows at a time, and the page puts each band straight from the program's
// memory (no loop over pixels in script).
void PresentOnCanvas(const ConstPixelRows& rows, int x, int y, int w, int h);

} // namespace platform
