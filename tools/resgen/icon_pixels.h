// Writes an icon at several sizes as raw pixels, laid out as X11's _NET_WM_ICON property holds
// them, so the program can hand them to the window manager without decoding an image file.
#pragma once
#include "tools/resgen/canvas.h"

#include <vector>

namespace art {
// For each image: width and height, then its pixels top row first, each a little-endian
// 32-bit word A << 24 | R << 16 | G << 8 | B, not premultiplied.
std::vector<uint8_t> EncodeIconPixels(const std::vector<Image>& sizes);
} // namespace art
